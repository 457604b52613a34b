// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// One test per Windows session. The first start holds a mutex named in the session's own
// namespace (Local\) and opens a door, a message-only window of the program's own class; a
// second start finds the mutex taken, knocks at the door and ends. The running copy then
// brings its shown window to the front: the knocking start, being the one the user just
// started, lets it take the foreground (AllowSetForegroundWindow), which Windows otherwise
// refuses a program in the background.

#include "single_instance.h"

#include <QApplication>
#include <QWidget>

#include <windows.h>

namespace quiz::app {

namespace {

// The menu entry's reverse-DNS id names the mutex and the door's window class alike.
constexpr const wchar_t *kMutex = L"Local\\io.github.hyperbola_quiz.HyperbolaQuiz";
constexpr const wchar_t *kDoorClass = L"io.github.hyperbola_quiz.HyperbolaQuiz.Door";
constexpr UINT kBringForward = WM_APP + 1;
// What the door answers, so that no other window's answer is taken for it.
constexpr LRESULT kBroughtForward = 0x51a;
// A running copy that has not opened its door, or does not answer, in this time is taken for
// hung: the start goes on.
constexpr DWORD kAnswerMs = 5000;
constexpr DWORD kLookEveryMs = 50;

void bringShownWindowsForward() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!w->isVisible())
            continue; // hidden forms stay hidden
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
        w->activateWindow();
    }
}

LRESULT CALLBACK door(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == kBringForward) {
        bringShownWindowsForward();
        return kBroughtForward;
    }
    return DefWindowProcW(window, message, w, l);
}

// The running copy's door in this session, waiting for it to open if the copy is starting.
HWND findDoor() {
    for (DWORD waited = 0;; waited += kLookEveryMs) {
        if (HWND found = FindWindowExW(HWND_MESSAGE, nullptr, kDoorClass, nullptr))
            return found;
        if (waited >= kAnswerMs)
            return nullptr;
        Sleep(kLookEveryMs);
    }
}

bool openDoor() {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = door;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = kDoorClass;
    if (!RegisterClassExW(&c))
        return false;
    return CreateWindowExW(0, kDoorClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           c.hInstance, nullptr) != nullptr;
}

} // namespace

// Call once Qt runs and before any window is shown, as on Linux.
bool handedToRunningCopy() {
    // Held until the process ends, when Windows lets it go.
    if (!CreateMutexW(nullptr, FALSE, kMutex))
        return false;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        openDoor();
        return false;
    }
    HWND running = findDoor();
    if (!running)
        return false;
    DWORD owner = 0;
    GetWindowThreadProcessId(running, &owner);
    AllowSetForegroundWindow(owner);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(running, kBringForward, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                               kAnswerMs, &answer) != 0 &&
           answer == static_cast<DWORD_PTR>(kBroughtForward);
}

} // namespace quiz::app
