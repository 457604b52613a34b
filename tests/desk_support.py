# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What every test desk shares (the end-to-end desks, the screen-reader runs, the
benchmarks): an X server of its own, waiting for a state rather than for a time, and the
processes a process has started, ended before the desk's files go.

Standard library only.
"""

import contextlib
import ctypes
import os
import select
import shutil
import signal
import subprocess
import time

def _time_scale():
    """How much longer than on an 8-core machine a state may take to come here: deadlines only
    bound a failure, so a machine with fewer cores (taskset counts) waits longer before it calls
    one. QUIZ_TIME_SCALE overrides it, e.g. for the sanitizer builds' slower program."""
    try:
        return max(1.0, float(os.environ["QUIZ_TIME_SCALE"]))
    except (KeyError, ValueError):
        return max(1.0, 8 / len(os.sched_getaffinity(0)))


TIME_SCALE = _time_scale()


def scaled(seconds):
    """A deadline of seconds on a fast machine, as long as this one needs."""
    return seconds * TIME_SCALE


DEFAULT_TIMEOUT = 10.0  # seconds on a fast machine; wait_for scales it
SCREEN = (1280, 1024)


def tool(name):
    """The path of a Debian tool; its own binaries first, as a stand-in of the same name may
    sit earlier on PATH."""
    path = shutil.which(name, path="/usr/bin:/bin") or shutil.which(name)
    if not path:
        raise RuntimeError(f"{name} is not installed (see packaging/debian-packages.txt)")
    return path


class Timeout(AssertionError):
    pass


def pause_after_press():
    """A student's pause after pressing a button (Start, the advance button): a press within
    the double-click interval of one is taken for part of it and dropped. The program counts
    by the input's time stamps (the X server's, the compositor's), so a pause at least this
    long is enough however loaded the machine is."""
    time.sleep(0.6)


def wait_for(what, probe, timeout=DEFAULT_TIMEOUT, interval=0.02, pump=None):
    """Polls probe() until it returns something truthy and returns that; pump(), if given,
    runs between polls (a main loop that must turn for the state to come).

    probe may return a falsy value, raise AssertionError or have a tool it runs fail (a window
    going away under it) while the state is not there yet; on timeout the last complaint is
    raised with the Timeout.
    """
    timeout = scaled(timeout)
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            result = probe()
            if result:
                return result
            last = None
        except (AssertionError, subprocess.CalledProcessError) as error:
            last = error
        if time.monotonic() > deadline:
            detail = f": {last}" if last else ""
            raise Timeout(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        if pump:
            pump()
        time.sleep(interval)
        interval = min(interval * 1.5, 0.2)


def start_xvfb(stderr=subprocess.DEVNULL, env=None, size=SCREEN, timeout=DEFAULT_TIMEOUT):
    """Starts Xvfb on a display it picks itself, so parallel runs never collide on a number,
    and returns (process, display name ":N") once it accepts clients. -noreset: the server
    must not reset when its last client goes, under a test that starts and stops clients.
    stderr: where the server's messages go (a file object or DEVNULL)."""
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(
        [tool("Xvfb"), "-displayfd", str(write_fd), "-screen", "0", f"{size[0]}x{size[1]}x24",
         "-dpi", "96", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=stderr, env=env)
    os.close(write_fd)
    # Xvfb writes the number once it accepts clients; the number and its newline may come in
    # two writes, and closing the pipe before the second makes Xvfb fail on it and exit.
    answer = b""
    deadline = time.monotonic() + scaled(timeout)
    try:
        while not answer.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([read_fd], [], [], left)
            chunk = os.read(read_fd, 16) if ready else b""
            if not chunk:
                break
            answer += chunk
    finally:
        os.close(read_fd)
    answer = answer.strip()
    if not answer.isdigit():
        stop(proc)
        raise RuntimeError("Xvfb gave no display number")
    return proc, f":{answer.decode()}"


def stop(proc, timeout=5):
    """Stops a process this desk started: SIGTERM, then SIGKILL if it does not go."""
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


@contextlib.contextmanager
def xvfb(**kwargs):
    """start_xvfb as a context: yields the display's name and stops the server on the way
    out."""
    proc, display = start_xvfb(**kwargs)
    try:
        yield display
    finally:
        stop(proc)


def children(pid):
    """The processes whose parent is pid, by /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                # The name in parentheses may hold spaces and parentheses itself.
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        if parent == pid:
            found.append(int(entry))
    return found


def descendants(pid):
    """Every process below pid, each before its own children."""
    found = []
    for child in children(pid):
        found += [child] + descendants(child)
    return found


def started_at(pid):
    """When pid started (clock ticks after boot), which tells it from a later process given
    the same number; None once it has ended (a zombie has ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None
    return None if fields[0] in ("Z", "X") else fields[19]


_prctl = ctypes.CDLL(None, use_errno=True).prctl
_PR_SET_CHILD_SUBREAPER = 36


def keeps_its_orphans():
    """For Popen's preexec_fn: what the process leaves orphaned becomes its child rather
    than init's. A D-Bus daemon's activated services (xfwm4's xfconfd) and a compositor's
    double-forked helpers then stay in the desk's process tree, where end_tree finds them."""
    _prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def end_tree(proc, timeout=5):
    """Ends proc, a process the desk started, and every process below it, the youngest
    first while their parents still stand: SIGTERM, then SIGKILL for what is left after
    timeout. Returns once every one of them has ended, so that none writes into the desk's
    files after. A process that shows up below while the others end is ended too."""
    if proc is None:
        return
    seen = {}
    for sig in (signal.SIGTERM, signal.SIGKILL):
        signalled = set()
        deadline = time.monotonic() + scaled(timeout)
        while True:
            if proc.poll() is None:
                for pid in descendants(proc.pid):
                    seen.setdefault(pid, started_at(pid))
            running = [pid for pid, started in seen.items()
                       if started is not None and started_at(pid) == started]
            if not running or time.monotonic() > deadline:
                break
            for pid in reversed(running):
                if pid not in signalled:
                    signalled.add(pid)
                    with contextlib.suppress(ProcessLookupError):
                        os.kill(pid, sig)
            time.sleep(0.02)
        if not running:
            break
    stop(proc, timeout)
