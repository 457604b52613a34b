# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The same one-label window in tkinter, quitting once its first frame is on the X server.

Run with Debian's /usr/bin/python3 (python3-tk). Prints the same report line as the C++
subjects.
"""
import time
import tkinter


def status_kib(name):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return -1


root = tkinter.Tk()
root.title("Тест")
root.geometry("640x480")
label = tkinter.Label(root, text="Тест состоит из 5 вопросов.")
label.pack()
seen = False


def flushed():
    # XQueryPointer is a round trip: once it answers, the server has drawn the label.
    root.winfo_pointerxy()
    frame_ns = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    print(f"frame_ns {frame_ns} peak_rss_kib {status_kib('VmHWM')} "
          f"anon_kib {status_kib('RssAnon')}", flush=True)
    root.destroy()


def exposed(_event):
    global seen
    if not seen:
        seen = True
        # Tk redraws the label in an idle handler queued by this very expose; this one
        # is queued after it.
        root.after_idle(flushed)


label.bind("<Expose>", exposed)
root.mainloop()
