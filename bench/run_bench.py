#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmarks and prints one table.

Start-up: under one Xvfb of its own, the four subjects are started in turn, round after
round (a b c d, then d c b a, ...), each from its exec to its first frame on the X server.
Every subject prints `frame_ns <CLOCK_MONOTONIC ns> peak_rss_kib <VmHWM>` at that moment.
In-process: the Google Benchmark binary on the offscreen platform, repeated.

Only failures to start, paint or report make this exit non-zero; timings never do.
"""
import argparse
import json
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import desk_support  # noqa: E402

SUBJECTS = [
    # key, label, target
    ("quiz", "(a) hyperbola-quiz, exec to welcome window's first frame"),
    ("quiz_bus", "(a2) the same with a session bus: it connects to the accessibility bus"),
    ("qt", "(b) bare Qt 6 Widgets window, one label"),
    ("tk", "(c) python3 tkinter window, one label"),
    ("xlib", "(d) raw Xlib window, one string"),
]


class BenchError(Exception):
    pass


def start_xvfb(workdir):
    """Xvfb on a display it picks itself; returns (process, display name)."""
    log = open(os.path.join(workdir, "xvfb.log"), "w")
    try:
        return desk_support.start_xvfb(stderr=log, timeout=30)
    except RuntimeError as error:
        raise BenchError(f"{error}; see its log") from None


def start_session_bus(workdir, display=None):
    """A private D-Bus session bus with the accessibility bus running on it, as a desktop
    session has (Qt talks to the accessibility bus only if it is already there); returns
    ([processes], address). With a display the launcher announces the accessibility bus on
    that X server's root window, as in a real X11 session, and every client of the server
    finds it there; without one it leaves the root window alone."""
    read_fd, write_fd = os.pipe()
    log = open(os.path.join(workdir, "dbus.log"), "a")
    proc = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", f"--print-address={write_fd}"],
        pass_fds=[write_fd], stdout=log, stderr=log, stdin=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        address = f.readline().strip()
    if not address:
        proc.kill()
        raise BenchError("dbus-daemon gave no address")
    env = {k: v for k, v in os.environ.items() if not k.startswith(("DISPLAY", "DBUS_"))}
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    if display:
        env["DISPLAY"] = display
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                env=env, stdout=log, stderr=log, stdin=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while True:
        owned = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], env=env, capture_output=True, text=True).stdout
        if "boolean true" in owned:
            break
        if time.monotonic() > deadline or launcher.poll() is not None:
            stop_session_bus([launcher, proc])
            raise BenchError("the accessibility bus did not start")
        time.sleep(0.05)
    return [launcher, proc], address


def stop_session_bus(procs):
    for proc in procs:
        for pid in reversed(desk_support.descendants(proc.pid)):
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()


def child_env(display, runtime_dir):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "XDG_", "DBUS_", "WAYLAND_", "PYTHON"))}
    env.update({
        "DISPLAY": display,
        "XDG_RUNTIME_DIR": runtime_dir,
        # No session bus here, the same for every subject.
        "DBUS_SESSION_BUS_ADDRESS": "disabled:",
        "LANG": env.get("LANG", "C.UTF-8"),
    })
    return env


# A GNOME-like session as a student's desktop has it: the session bus, the desktop's name
# (which makes Qt look for the GTK 3 platform theme) and a dark GTK theme.
SESSION = {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_DESKTOP": "gnome",
           "XDG_SESSION_TYPE": "x11", "GTK_THEME": "Adwaita:dark"}

def run_once(argv, env, err_path):
    """One start: returns (ms to first frame, report words as a dict, wait4 ru_maxrss KiB)."""
    read_fd, write_fd = os.pipe()
    err_fd = os.open(err_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    actions = [
        (os.POSIX_SPAWN_DUP2, write_fd, 1),
        (os.POSIX_SPAWN_DUP2, err_fd, 2),
        (os.POSIX_SPAWN_CLOSE, read_fd),
    ]
    t0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
    os.close(write_fd)
    os.close(err_fd)
    out = b""
    while True:
        chunk = os.read(read_fd, 4096)
        if not chunk:
            break
        out += chunk
    os.close(read_fd)
    _, status, usage = os.wait4(pid, 0)
    code = os.waitstatus_to_exitcode(status)
    words = out.decode(errors="replace").split()
    report = dict(zip(words[0::2], words[1::2]))
    if code != 0 or not {"frame_ns", "peak_rss_kib", "anon_kib"} <= report.keys():
        with open(err_path, errors="replace") as f:
            err = f.read().strip()
        raise BenchError(f"{os.path.basename(argv[-1])}: exit status {code}, "
                         f"output {out!r}, errors {err!r}")
    return (int(report["frame_ns"]) - t0) / 1e6, report, usage.ru_maxrss


def startup(args, env, workdir, bus_address, keys=None, pairs=None):
    argvs = {
        "quiz": [args.quiz_start],
        "quiz_bus": [args.quiz_start],
        "qt": [args.bare_qt],
        "tk": ["/usr/bin/python3", args.bare_tk],
        "xlib": [args.bare_xlib],
    }
    envs = {k: env for k in argvs}
    envs["quiz_bus"] = dict(env, DBUS_SESSION_BUS_ADDRESS=bus_address)
    keys = keys or [k for k, _ in SUBJECTS]
    results = {k: [] for k in keys}
    for _ in range(args.warmup):
        for k in keys:
            run_once(argvs[k], envs[k], os.path.join(workdir, k + ".err"))
    for round_no in range(pairs or args.pairs):
        order = keys if round_no % 2 == 0 else list(reversed(keys))
        for k in order:
            ms, report, maxrss = run_once(argvs[k], envs[k], os.path.join(workdir, k + ".err"))
            if k.startswith("quiz") and (report.get("test_window") != "0"
                                or report.get("results_window") != "0"):
                raise BenchError("hyperbola-quiz made more than the welcome window before "
                                 f"its first frame: {report}")
            results[k].append((ms, int(report["peak_rss_kib"]), int(report["anon_kib"]),
                               maxrss, int(report.get("libraries", 0)),
                               int(report.get("gtk_theme", 0))))
    return results


def windows_bench(args, workdir):
    out_path = os.path.join(workdir, "windows.json")
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DISPLAY"))}
    env.update({"QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": workdir})
    if args.quick:
        extra = ["--benchmark_min_time=0", "--benchmark_repetitions=1"]
    else:
        extra = ["--benchmark_min_time=0.2", "--benchmark_repetitions=10"]
    proc = subprocess.run([args.windows, "--benchmark_format=json",
                           "--benchmark_out=" + out_path, "--benchmark_out_format=json",
                           *extra],
                          env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, check=False)
    if proc.returncode != 0:
        raise BenchError(f"windows benchmark failed ({proc.returncode}): {proc.stderr[-2000:]}")
    with open(out_path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        runs.setdefault(b["run_name"], []).append(b["real_time"] * scale)
    return runs


def cold_runs(args, workdir):
    """The run as a user meets it, each time in a fresh process: step -> list of ms."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DISPLAY"))}
    env.update({"QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": workdir})
    steps = {}
    for _ in range(1 if args.quick else 15):
        proc = subprocess.run([args.windows, "--cold"], env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, check=False)
        words = proc.stdout.split()
        if proc.returncode != 0 or not words or words[0] != "cold":
            raise BenchError(f"cold run failed ({proc.returncode}): {proc.stderr[-2000:]}")
        for name, value in zip(words[1::2], words[2::2]):
            steps.setdefault(name, []).append(float(value))
    return steps


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    # Debian 13 names the library for its 64-bit time_t.
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}\\n", "libqt6core6", "libqt6core6t64"],
                        capture_output=True, text=True, check=False).stdout.split()
    qt = qt[0] if qt else None
    return (f"{os.cpu_count()} logical CPUs, {model}; Linux {platform.release().split('-')[0]}; "
            f"Qt {qt or 'unknown'}; Xvfb 1280x1024x24, no window manager")


def fmt_ms(v):
    return f"{v:.2f}" if v < 100 else f"{v:.0f}"


def print_startup(results, pairs):
    def med_of(k, i):
        return statistics.median(r[i] for r in results[k])

    med = {k: med_of(k, 0) for k in results}
    rss = {k: med_of(k, 1) / 1024 for k in results}
    print(f"Start-up, exec to first frame on the X server ({pairs} rounds, order alternating)")
    print()
    print("| subject | median ms | min–max ms | × (b) | peak RSS MiB | × (b) | × (c) "
          "| of it private MiB | wait4 ru_maxrss MiB |")
    print("|---|---|---|---|---|---|---|---|---|")
    for k, label in SUBJECTS:
        times = [r[0] for r in results[k]]
        print(f"| {label} | {fmt_ms(med[k])} | {fmt_ms(min(times))}–{fmt_ms(max(times))} "
              f"| {med[k] / med['qt']:.2f} | {rss[k]:.1f} | {rss[k] / rss['qt']:.2f} "
              f"| {rss[k] / rss['tk']:.2f} | {med_of(k, 2) / 1024:.1f} "
              f"| {med_of(k, 3) / 1024:.1f} |")
    print()
    paired = sorted(a[0] / b[0] for a, b in zip(results["quiz"], results["qt"]))
    q = statistics.quantiles(paired, n=4) if len(paired) >= 2 else [paired[0]] * 3
    print(f"(a) / (b) round by round, each pair run back to back: median {q[1]:.2f}, "
          f"quartiles {q[0]:.2f}–{q[2]:.2f}.")
    print()
    bus = sorted(a[0] / b[0] for a, b in zip(results["quiz_bus"], results["quiz"]))
    q = statistics.quantiles(bus, n=4) if len(bus) >= 2 else [bus[0]] * 3
    print(f"(a2) / (a) round by round, the cost of talking to the accessibility bus at start: "
          f"median {q[1]:.2f}, quartiles {q[0]:.2f}–{q[2]:.2f}.")
    print()
    print("Peak RSS is the subject's own VmHWM at its first frame; private is RssAnon (heap and "
          "other anonymous memory), the rest is shared library and font file pages. wait4's "
          "ru_maxrss also counts the pages the child had before its exec (the driver's), so it "
          "overstates the small ones.")
    print()
    return med, rss


def print_session(results, pairs):
    def med_of(k, i):
        return statistics.median(r[i] for r in results[k])

    med = {k: med_of(k, 0) for k in results}
    rss = {k: med_of(k, 1) / 1024 for k in results}
    print(f"Start-up on a GNOME-like session (session bus, XDG_CURRENT_DESKTOP=GNOME, "
          f"GTK_THEME=Adwaita:dark), exec to first frame ({pairs} rounds, order alternating)")
    print()
    print("| subject | median ms | min–max ms | × (b) | peak RSS MiB | × (b) "
          "| of it private MiB | shared objects | GTK 3 theme loaded |")
    print("|---|---|---|---|---|---|---|---|---|")
    for k, label in SUBJECTS:
        if k not in results:
            continue
        times = [r[0] for r in results[k]]
        gtk = sum(r[5] for r in results[k])
        print(f"| {label} | {fmt_ms(med[k])} | {fmt_ms(min(times))}–{fmt_ms(max(times))} "
              f"| {med[k] / med['qt']:.2f} | {rss[k]:.1f} | {rss[k] / rss['qt']:.2f} "
              f"| {med_of(k, 2) / 1024:.1f} | {med_of(k, 4):.0f} "
              f"| {'every round' if gtk == len(times) else 'never' if gtk == 0 else f'{gtk} of {len(times)}'} |")
    print()
    paired = sorted(a[0] / b[0] for a, b in zip(results["quiz"], results["qt"]))
    q = statistics.quantiles(paired, n=4) if len(paired) >= 2 else [paired[0]] * 3
    print(f"(a) / (b) round by round on the session: median {q[1]:.2f}, "
          f"quartiles {q[0]:.2f}–{q[2]:.2f}.")
    print()
    return med, rss


def print_windows(runs, cold):
    if runs:
        print("In-process, offscreen platform (Google Benchmark, wall time per iteration; "
              "median and min–max over repetitions)")
        print()
        print("| benchmark | median ms | min–max ms |")
        print("|---|---|---|")
        for name, times in runs.items():
            print(f"| {name} | {statistics.median(times):.3f} | "
                  f"{min(times):.3f}–{max(times):.3f} |")
        print()
    if cold:
        n = len(next(iter(cold.values())))
        print(f"First use, cold: one run through the program in a fresh process, offscreen "
              f"({n} processes)")
        print()
        print("| step, to its repainted frame | median ms | min–max ms |")
        print("|---|---|---|")
        for name, times in cold.items():
            print(f"| {name} | {statistics.median(times):.3f} | "
                  f"{min(times):.3f}–{max(times):.3f} |")
        print()


def verdict(ok):
    return "met" if ok else "MISSED"


def print_targets(med, rss, runs, cold, session=None):
    print("Targets")
    print()
    if med:
        r_t = med["quiz"] / med["qt"]
        r_m = rss["quiz"] / rss["qt"]
        r_tk = rss["quiz"] / rss["tk"]
        print(f"- start-up ≤ 1.0 × (b) with no desktop: {r_t:.2f} × — {verdict(r_t <= 1.0)}")
        print(f"- peak RSS ≤ 1.05 × (b): {r_m:.2f} × — {verdict(r_m <= 1.05)}")
        print(f"- peak RSS ≤ 0.5 × (c): {r_tk:.2f} × — {verdict(r_tk <= 0.5)}")
    if session:
        s_med, s_rss = session
        r_s = s_med["quiz"] / s_med["qt"]
        print(f"- start-up on the GNOME-like session ≤ 0.5 × (b) there: {r_s:.2f} × — "
              f"{verdict(r_s <= 0.5)}")
        print(f"- peak RSS on the GNOME-like session ≤ 30 MiB: {s_rss['quiz']:.1f} MiB — "
              f"{verdict(s_rss['quiz'] <= 30)}")

    def med_of(prefix):
        vals = [statistics.median(t) for n, t in runs.items() if n.startswith(prefix)]
        return max(vals) if vals else None

    adv = med_of("BM_Advance")
    if adv is not None:
        print(f"- Advance to repainted frame ≤ 1 ms median (worst question): {adv:.3f} ms — "
              f"{verdict(adv <= 1.0)}")
    graph = med_of("BM_GraphPicture")
    if graph is not None:
        print(f"- graph picture ≤ 2 ms: {graph:.3f} ms — {verdict(graph <= 2.0)}")
    paint = med_of("BM_FirstPaint")
    if paint is not None:
        print(f"- no window's first paint over 5 ms, warm (worst window): {paint:.3f} ms — "
              f"{verdict(paint <= 5.0)}")
    if cold:
        firsts = {k: statistics.median(v) for k, v in cold.items()
                  if k in ("welcome_shown", "start_to_test_shown",
                           "advance_from_5_to_results_shown")}
        worst = max(firsts, key=firsts.get)
        print(f"- no window's first paint over 5 ms, cold (worst: {worst}): "
              f"{firsts[worst]:.3f} ms — {verdict(firsts[worst] <= 5.0)}")
    print()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--quiz-start", required=True)
    p.add_argument("--bare-qt", required=True)
    p.add_argument("--bare-xlib", required=True)
    p.add_argument("--bare-tk", required=True)
    p.add_argument("--windows", required=True)
    p.add_argument("--pairs", type=int, default=None, help="start-up rounds (default 100)")
    p.add_argument("--only", choices=["startup", "session", "windows"], help="run one part")
    p.add_argument("--quick", action="store_true",
                   help="3 rounds, one short repetition: only checks that everything runs")
    args = p.parse_args()
    args.pairs = args.pairs or (3 if args.quick else 100)
    args.warmup = 1 if args.quick else 3

    workdir = tempfile.mkdtemp(prefix="quiz-bench-")
    os.chmod(workdir, 0o700)
    xvfb = None
    bus = None
    try:
        xvfb, display = start_xvfb(workdir)
        env = child_env(display, workdir)
        bus, bus_address = start_session_bus(workdir)
        print(f"Machine: {machine()}")
        print()
        med, rss, runs, cold, session = None, None, {}, {}, None
        if args.only in (None, "startup"):
            results = startup(args, env, workdir, bus_address)
            med, rss = print_startup(results, args.pairs)
        if args.only in (None, "session"):
            # Its own bus, announced on the root window: from here on, the bare window pays
            # the connection to the accessibility bus as the program does.
            stop_session_bus(bus)
            bus = None
            bus, bus_address = start_session_bus(workdir, display)
            session_env = dict(env, DBUS_SESSION_BUS_ADDRESS=bus_address, **SESSION)
            results = startup(args, session_env, workdir, bus_address, keys=["quiz", "qt"])
            session = print_session(results, args.pairs)
            if not args.quick and not any(r[5] for r in results["qt"]):
                raise BenchError("the bare Qt window never loaded the GTK 3 platform theme: "
                                 "is qt6-gtk-platformtheme installed?")
        if args.only in (None, "windows"):
            runs = windows_bench(args, workdir)
            cold = cold_runs(args, workdir)
            print_windows(runs, cold)
        print_targets(med, rss, runs, cold, session)
        if args.quick:
            print("(quick mode: numbers are not meaningful)")
    finally:
        if bus is not None:
            stop_session_bus(bus)
        desk_support.stop(xvfb, timeout=10)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except BenchError as e:
        print(f"run_bench: {e}", file=sys.stderr)
        sys.exit(1)
