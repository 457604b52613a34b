// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the system gives a start, made sound before Qt opens anything, and named when it is
// what failed: the standard descriptors, the limits on descriptors, memory and threads, and
// settings Qt would take that leave no window.

#include <optional>
#include <string>

namespace quiz::app {

// Descriptors 0 to 2 that are closed are opened on /dev/null, so the first file the program
// opens (the X connection) cannot become its standard error. Call before anything else.
void openStandardDescriptors();

// Raises the soft limit on open descriptors to what a run needs, where the hard limit allows;
// the line to say where it does not.
std::optional<std::string> tooFewDescriptors();

// A QT_SCALE_FACTOR that is not a positive number is dropped: Qt would take 0 or -1 and
// leave a process with no window. The design's scale serves instead.
void dropRefusedScaleFactor();

// With XDG_RUNTIME_DIR unset or missing, the session's own runtime folder (/run/user/UID)
// where it exists: Qt would make one of its own in the temporary folder and warn in English.
void findTheRuntimeFolder();

// Under a limit on memory (ulimit -v), every thread allocates from one heap: how much address
// space a run takes is then the same on any number of cores. Call before any thread starts.
void keepToOneHeapUnderAMemoryLimit();

// Under a limit on memory, once Qt has started: the line to say now, when what is left could
// not carry a whole test to its results.
std::optional<std::string> tooLittleMemoryForARun();

// Qt paints large fills on its global thread pool: limited to one thread, started here, so
// that a start short of memory or threads fails now, and a run makes no more threads later.
void keepPaintingOnOneThread();

// Whether Qt says it could not start a thread, which it survives only to hang.
bool threadRefused(const std::string &qtSaid);

// After a failure: the line naming memory, threads or descriptors, if one of them is short now
// (measured: a mapping, a thread, the descriptors in use against the limit).
std::optional<std::string> shortOfResources();

// The line for a thread Qt could not start: what is short, as measured, or the refusal.
std::string noThreadLine();

} // namespace quiz::app
