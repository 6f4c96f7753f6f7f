#!/usr/bin/env python3
"""Runs every measurement of Tolvek's performance and writes the report.

    measure.py BUILD_DIR REPORT.md [--rounds N]

BUILD_DIR is a Release build with the bench targets built. The figures are
ratios against baselines measured in the same run, in alternating order
(A B A B ...), because absolute times drift on a shared machine.
"""

import argparse
import datetime
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PEER_DATE = "2026-03-10"
PALE_YELLOW = "FFFF80"
# Points of the main window (window coordinates, pixels) where its back colour
# shows once it is painted: left of the month's name, between the month view
# and the picture, above the clock, right of "EXIT". The bare window is that
# colour all over.
PAINT_POINTS = ["3,200", "225,300", "420,190", "585,300"]
SIZES = [0, 300, 10000]
PEER_SIZES = [300, 10000]
FRAME_MS = 1000.0 / 60


def median(values):
    return statistics.median(values) if values else float("nan")


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def probe(build, mode, argv, env, extra=()):
    """One launch under the probe: (start-up ms, peak KiB)."""
    cmd = [os.path.join(build, "bench", "startup_probe"), mode, *extra, "--", *argv]
    for _ in range(3):  # a launch that fails (a busy machine's time-out) is tried again
        out = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if out.returncode == 0:
            fields = dict(kv.split("=") for kv in out.stdout.split())
            return float(fields["ms"]), int(fields["rss_kb"])
    raise RuntimeError("probe failed: %s\n%s%s" % (" ".join(cmd), out.stdout, out.stderr))


# ---------------------------------------------------------------- benchmarks

def google_benchmarks(build, work, repetitions):
    """Every benchmark of every *_bench executable: its medians by name, in
    the order they ran."""
    results = {}
    folder = os.path.join(build, "bench")
    for exe in sorted(f for f in os.listdir(folder) if f.endswith("_bench")):
        out = os.path.join(work, exe + ".json")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        run([os.path.join(folder, exe), "--benchmark_repetitions=%d" % repetitions,
             "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2",
             "--benchmark_format=json", "--benchmark_out=" + out, "--benchmark_out_format=json"],
            env=env)
        with open(out) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("aggregate_name") != "median":
                continue
            name = b["run_name"].replace("/real_time", "")
            unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
            results[name] = {"real_ms": b["real_time"] * unit, "cpu_ms": b["cpu_time"] * unit,
                             "label": b.get("label", ""), "board_rows": b.get("board_rows"), "exe": exe}
    return results


# ------------------------------------------------------------------ at rest

def task_counts(pid):
    """Per thread: (name, voluntary context switches, processor ms)."""
    out = {}
    tick = os.sysconf("SC_CLK_TCK")
    for tid in os.listdir("/proc/%d/task" % pid):
        base = "/proc/%d/task/%s/" % (pid, tid)
        try:
            with open(base + "status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            with open(base + "stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        out[int(tid)] = (status["Name"].strip(), int(status["voluntary_ctxt_switches"]),
                         (int(fields[11]) + int(fields[12])) * 1000.0 / tick)
    return out


class AtRest:
    """The windows left alone while the other measures run: the program's
    main window, and the editor opened with a box focused (idle_driver)."""

    def __init__(self, build, root):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        env.pop("DISPLAY", None)
        self.procs = {}
        main = os.path.join(root, "rest-main")
        os.makedirs(main)
        for f in ("tolvek", "Tolvek.wav", "tolvek-print.so"):
            shutil.copy2(os.path.join(build, f), main)
        shutil.copy2(os.path.join(root, "data-300"), os.path.join(main, "Tolvek.Dat"))
        editor = os.path.join(root, "rest-editor")
        os.makedirs(editor)
        shutil.copy2(os.path.join(build, "Tolvek.wav"), editor)
        shutil.copy2(os.path.join(root, "data-300"), os.path.join(editor, "Tolvek.Dat"))
        quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        self.procs["main window"] = subprocess.Popen([os.path.join(main, "tolvek")], cwd=main, **quiet)
        self.procs["editor, a box focused"] = subprocess.Popen(
            [os.path.join(build, "bench", "idle_driver"), "editor", editor], cwd=editor, **quiet)
        time.sleep(45)  # past the caret's last blinks and Qt's pooled threads, which end 30 s idle
        self.began = time.time()
        self.first = {k: task_counts(p.pid) for k, p in self.procs.items()}

    def finish(self):
        seconds = time.time() - self.began
        res = {}
        for k, p in self.procs.items():
            last = task_counts(p.pid)
            threads = []
            for tid, (name, switches, cpu) in last.items():
                name0, switches0, cpu0 = self.first[k].get(tid, (name, 0, 0.0))
                threads.append({"main": tid == p.pid, "name": name, "wakeups": switches - switches0,
                                "cpu_ms": cpu - cpu0})
            # Changes of minute the window spanned: one tick each is the budget.
            changes = int(time.time() // 60) - int(self.began // 60)
            res[k] = {"minutes": seconds / 60, "changes": changes, "threads": threads}
            p.kill()
            p.wait()
        return res


# ---------------------------------------------------------- whole programs

def program_folder(build, root, n, date):
    """A program folder: the program, its sound and a data file of n records."""
    folder = os.path.join(root, "tolvek-%d" % n)
    os.makedirs(folder)
    shutil.copy2(os.path.join(build, "tolvek"), folder)
    shutil.copy2(os.path.join(build, "Tolvek.wav"), folder)
    shutil.copy2(os.path.join(build, "tolvek-print.so"), folder)
    if n:
        run([os.path.join(build, "bench", "board_driver"), "make", str(n), folder, date])
        os.remove(os.path.join(folder, "reminders.rem"))
    else:
        open(os.path.join(folder, "Tolvek.Dat"), "wb").close()
    shutil.copy2(os.path.join(folder, "Tolvek.Dat"), os.path.join(root, "data-%d" % n))
    return folder


def start_xvfb():
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-br",
                             "-nolisten", "tcp"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_fd)
    if not number.strip():
        proc.kill()
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number.decode().strip()


def startup(build, root, rounds, platform_name, display=None):
    """Alternating launches of the program (A) and the floor (F): the bare
    window with one line of text; and, once a round, the bare window without
    text (B), for comparison."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    extra = ["--settle-ms", "500"]
    if platform_name == "offscreen":
        env["QT_QPA_PLATFORM"] = "offscreen"
        mode = "idle"
    else:
        env["QT_QPA_PLATFORM"] = "xcb"
        env["DISPLAY"] = display
        mode = "x11"
        extra += ["--colour", PALE_YELLOW]
        for p in PAINT_POINTS:
            extra += ["--point", p]
    bare = [os.path.join(build, "bench", "bare_window")]
    floor = bare + ["--text"]
    res = {n: {"a_ms": [], "b_ms": [], "a_kb": [], "b_kb": [], "ratio": [], "mem_ratio": []} for n in SIZES}
    res["own"] = []  # each round: the start with 10 000 records over the start with 300
    res["bare"] = {"ms": [], "kb": [], "ratio": [], "mem_ratio": []}

    def program(n):
        folder = os.path.join(root, "tolvek-%d" % n)
        shutil.copy2(os.path.join(root, "data-%d" % n), os.path.join(folder, "Tolvek.Dat"))
        return [os.path.join(folder, "tolvek")]

    # One untimed launch of each warms the disk cache and the font cache.
    for argv in [program(n) for n in SIZES] + [bare, floor]:
        probe(build, mode, argv, env, extra)
    for _ in range(rounds):
        b_ms = b_kb = None
        for n in SIZES:
            a_ms, a_kb = probe(build, mode, program(n), env, extra)
            b_ms, b_kb = probe(build, mode, floor, env, extra)
            r = res[n]
            r["a_ms"].append(a_ms)
            r["b_ms"].append(b_ms)
            r["a_kb"].append(a_kb)
            r["b_kb"].append(b_kb)
            r["ratio"].append(a_ms / b_ms)
            r["mem_ratio"].append(a_kb / b_kb)
        res["own"].append(res[10000]["a_ms"][-1] / res[300]["a_ms"][-1])
        ms, kb = probe(build, mode, bare, env, extra)
        r = res["bare"]
        r["ms"].append(ms)
        r["kb"].append(kb)
        r["ratio"].append(ms / b_ms)  # against the floor just before
        r["mem_ratio"].append(kb / b_kb)
    return res


def peer(build, root, rounds):
    """The start-up logic as a process against `remind -q` on the same reminders."""
    driver = os.path.join(build, "bench", "board_driver")
    out = {}
    for n in PEER_SIZES:
        folder = os.path.join(root, "peer-%d" % n)
        os.makedirs(folder)
        run([driver, "make", str(n), folder, PEER_DATE])
        pristine = os.path.join(root, "peer-data-%d" % n)
        shutil.copy2(os.path.join(folder, "Tolvek.Dat"), pristine)
        rem = os.path.join(folder, "reminders.rem")
        # Both list the same reminders.
        ours = run([driver, "run", folder, PEER_DATE]).stdout.splitlines()
        theirs = run(["remind", "-q", rem, PEER_DATE]).stdout.splitlines()
        our_events = sorted(line.split("\t")[3] for line in ours)
        their_events = sorted(l.strip().split(" [")[0].rsplit(" Years", 1)[0].rsplit(" ", 1)[0]
                              if l.strip().endswith(" Years") else l.strip()
                              for l in theirs if l.strip() and not l.startswith("Reminders for"))
        r = {"ours": [], "remind": [], "true": [], "ratio": [], "listed": len(our_events),
             "same": our_events == their_events}
        for i in range(rounds * 2 + 1):
            shutil.copy2(pristine, os.path.join(folder, "Tolvek.Dat"))
            a, _ = probe(build, "exit", [driver, "run", folder, PEER_DATE], os.environ)
            b, _ = probe(build, "exit", ["/usr/bin/remind", "-q", rem, PEER_DATE], os.environ)
            t, _ = probe(build, "exit", ["/bin/true"], os.environ)
            if i == 0:
                continue  # warms the disk cache
            r["ours"].append(a)
            r["remind"].append(b)
            r["true"].append(t)
            r["ratio"].append(a / b)
        out[n] = r
    return out


# ------------------------------------------------------------------ report

def fmt(x, digits=2):
    return ("%." + str(digits) + "f") % x


def verdict(ok):
    return "**met**" if ok else "**missed**"


def report(path, bench, starts, peers, rest, rounds, repetitions, seconds):
    g = lambda name: bench.get(name, {}).get("real_ms", float("nan"))
    c = lambda name: bench.get(name, {}).get("cpu_ms", float("nan"))
    load = os.getloadavg()
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6core6"], stdout=subprocess.PIPE,
                        text=True).stdout.strip() or "?"
    L = []
    w = L.append
    w("# Performance")
    w("")
    w("Figures of one run of `bash bench/run.sh` (%s, %d rounds of process launches, %d repetitions of "
      "each benchmark, %.0f s). Machine: %d cores, %s, Qt %s, load average before the run %.1f. Times are "
      "medians; start-up and memory are ratios against a baseline measured in the same run, in "
      "alternating order, because absolute times drift on a shared machine."
      % (datetime.date.today().isoformat(), rounds, repetitions, seconds, os.cpu_count(),
         platform.platform(terse=True), qt, load[0]))
    w("")
    w("Reproduce with one command from the repository's root (it builds `build-bench` in Release and "
      "rewrites this file):")
    w("")
    w("```sh")
    w("bash bench/run.sh")
    w("```")
    w("")

    # --- budgets
    w("## Budgets")
    w("")
    w("| budget | figure | verdict |")
    w("|---|---|---|")
    sl, rd = g("BM_StartupLogic/10000"), g("BM_ReadAndDecode/10000")
    w("| start-up logic on 10 000 records (`BM_StartupLogic/10000`): at most 2 x reading and decoding the "
      "file once (`BM_ReadAndDecode/10000`, %s ms) | %s ms, %s x | %s |" % (fmt(rd, 3), fmt(sl, 3), fmt(sl / rd), verdict(sl <= 2 * rd)))
    for plat in ("offscreen", "xvfb"):
        s = starts.get(plat)
        if not s:
            continue
        r300, r10k = median(s[300]["ratio"]), median(s[10000]["ratio"])
        own = median(s["own"])
        mem = max(median(s[n]["mem_ratio"]) for n in SIZES)
        w("| start-up to first painted window, 300 records, %s: at most 1.1 x the floor | %s x | %s |"
          % (plat, fmt(r300), verdict(r300 <= 1.1)))
        w("| start-up, 10 000 records, %s: at most 1.15 x the floor | %s x | %s |"
          % (plat, fmt(r10k), verdict(r10k <= 1.15)))
        w("| start-up, 10 000 records, %s: at most 1.05 x the program's own start-up with 300 | %s x | %s |"
          % (plat, fmt(own), verdict(own <= 1.05)))
        w("| peak memory, %s: at most 1.15 x the floor's (largest of 0, 300, 10 000 records) | %s x | %s |"
          % (plat, fmt(mem), verdict(mem <= 1.15)))
    for window, r in rest.items():
        main = [t for t in r["threads"] if t["main"]][0]
        per_min = main["wakeups"] / r["minutes"]
        w("| at rest, %s: at most one wake-up of the main thread a minute (%.1f minutes, %d changes of "
          "minute) | %d wake-ups, %s a minute | %s |" % (window, r["minutes"], r["changes"], main["wakeups"],
                                                     fmt(per_min), verdict(main["wakeups"] <= max(1, r["changes"]))))
        busiest = max(r["threads"], key=lambda t: t["cpu_ms"])
        others = max([t["wakeups"] / r["minutes"] for t in r["threads"] if not t["main"]] or [0.0])
        busy = busiest["cpu_ms"] / (r["minutes"] * 60e3)
        w("| at rest, %s: no busy thread (processor time of the busiest thread; most wake-ups of any "
          "other thread) | %s %% (%s ms), %s a minute | %s |"
          % (window, fmt(busy * 100, 3), fmt(busiest["cpu_ms"], 0), fmt(others), verdict(busy < 0.001 and others <= 1.0)))
    if 10000 in peers:
        pr = median(peers[10000]["ratio"])
        w("| start-up logic on 10 000 reminders at least 3 x faster than `remind -q` on the same reminders | "
          "%s x remind's time (%s x faster) | %s |" % (fmt(pr), fmt(1 / pr, 1), verdict(pr <= 1 / 3)))
    for n in (299, 10000):
        cmds = [("opening the editor", "BM_EditorOpen/%d" % n), ("Add", "BM_EditorAdd/%d" % n),
                ("Delete", "BM_EditorDelete/%d" % n), ("Sort", "BM_EditorSortCommand/%d" % n)]
        for label, name in cmds:
            w("| editor command on %d records within one 60 Hz frame (16.7 ms) beyond the grid's painting: %s "
              "| %s ms (processor %s ms) | %s |" % (n, label, fmt(g(name)), fmt(c(name)), verdict(g(name) <= FRAME_MS)))
    if "offscreen" in starts:
        s = starts["offscreen"]
        # Against the start with 300 records, which plays the same sound: what
        # is left is the file's buffer and the board's longer list.
        grow = (median(s[10000]["a_kb"]) - median(s[300]["a_kb"])) / 1024
        file_mib = 10000 * 42 / 1024 / 1024
        w("| memory: one read of the file per command, its buffer the file's size (%d KiB at 10 000 records), "
          "freed when the command ends: peak of the start with 10 000 records beyond the start with 300 (both "
          "play the sound), offscreen; at most twice the file's size (the buffer, and the board's 482 rows "
          "against 15) | %s MiB | %s |" % (10000 * 42 // 1024, fmt(grow, 1), verdict(grow <= 2 * file_mib)))
    w("")

    # --- start-up
    w("## Start-up of the whole program")
    w("")
    w("From launching `tolvek` to its first painted main window, against the floor `bench/bare_window "
      "--text` (a bare Qt Widgets window of the main window's size and back colour, centred and shown, "
      "with one line of text: Qt loads its font database, which any window with text pays). Each row: "
      "median of the program's times (A), of the floor's (F), and the median of the ratios A/F of "
      "launches made one after the other. Peak memory is the largest resident set (wait4's ru_maxrss) "
      "up to half a second after the first paint (a sound the load starts is in it).")
    w("")
    for plat, title in (("offscreen", "Offscreen platform"), ("xvfb", "Under Xvfb (xcb platform)")):
        s = starts.get(plat)
        if not s:
            continue
        w("### " + title)
        w("")
        w("| records | program ms | floor ms | ratio | program MiB | floor MiB | memory ratio |")
        w("|---:|---:|---:|---:|---:|---:|---:|")
        for n in SIZES:
            r = s[n]
            w("| %d | %s | %s | %s | %s | %s | %s |" % (
                n, fmt(median(r["a_ms"]), 1), fmt(median(r["b_ms"]), 1), fmt(median(r["ratio"])),
                fmt(median(r["a_kb"]) / 1024, 1), fmt(median(r["b_kb"]) / 1024, 1), fmt(median(r["mem_ratio"]))))
        w("")
        w("For comparison, the bare window without text (`bare_window`), against the floor launched just "
          "before it:")
        w("")
        w("| window | ms | ratio to the floor | MiB | memory ratio |")
        w("|---|---:|---:|---:|---:|")
        f_ms = median([x for n in SIZES for x in s[n]["b_ms"]])
        f_kb = median([x for n in SIZES for x in s[n]["b_kb"]])
        r = s["bare"]
        w("| bare window, no text | %s | %s | %s | %s |" % (fmt(median(r["ms"]), 1), fmt(median(r["ratio"])),
                                                          fmt(median(r["kb"]) / 1024, 1), fmt(median(r["mem_ratio"]))))
        w("| floor: bare window with one line of text | %s | 1.00 | %s | 1.00 |" % (fmt(f_ms, 1), fmt(f_kb / 1024, 1)))
        for n in SIZES:
            r = s[n]
            w("| the program, %d records | %s | %s | %s | %s |" % (
                n, fmt(median(r["a_ms"]), 1), fmt(median(r["ratio"])), fmt(median(r["a_kb"]) / 1024, 1),
                fmt(median(r["mem_ratio"]))))
        w("")

    # --- at rest
    w("## At rest")
    w("")
    w("Both windows left alone while the other measures of this run go on: the program (`tolvek`, 300 "
      "records, offscreen) with its main window, and the editor opened by \"Edit\" with the focus in the "
      "Month box (`bench/idle_driver editor`: the program's windows and services, started as the program "
      "starts them). Counted from 45 s after the start to the end: the voluntary context switches of each "
      "thread (`/proc/PID/task/*/status`; a thread asleep in its event loop counts one a wake-up) and its "
      "processor time (`/proc/PID/task/*/stat`).")
    w("")
    w("| window | thread | wake-ups | a minute | processor ms |")
    w("|---|---|---:|---:|---:|")
    for window, r in rest.items():
        for t in sorted(r["threads"], key=lambda t: not t["main"]):
            w("| %s | %s%s | %d | %s | %s |" % (window, t["name"], " (main)" if t["main"] else "", t["wakeups"],
                                              fmt(t["wakeups"] / r["minutes"]), fmt(t["cpu_ms"], 0)))
    w("")

    # --- peer
    w("## Against a peer: `remind -q`")
    w("")
    w("The same generated reminders as a data file and as `remind` text (`REM Mar 15 +6 MSG text`; a warning "
      "of w days is `+max(1, w-1)`, monthly and weekly reminders repeat from their next occurrence, "
      "anniversaries print their age), for %s. Ours is `bench/board_driver run`: a process that opens the "
      "data file, rolls it forward, collects the due reminders and orders them into board rows, printed "
      "one a line; the data file is as daily use leaves it (rolled forward until nothing moves) and put back "
      "before each launch. Both run to their end; times from launch to exit. `/bin/true`, launched the same "
      "way in the same rounds, shows what starting any process costs on this machine." % PEER_DATE)
    w("")
    w("| reminders | listed by both | same list | ours ms | remind ms | ratio ours/remind | `/bin/true` ms |")
    w("|---:|---:|:-:|---:|---:|---:|---:|")
    for n in PEER_SIZES:
        r = peers[n]
        w("| %d | %d | %s | %s | %s | %s | %s |" % (
            n, r["listed"], "yes" if r["same"] else "**no**", fmt(median(r["ours"])), fmt(median(r["remind"])),
            fmt(median(r["ratio"])), fmt(median(r["true"]))))
    w("")

    # --- benchmarks
    w("## Benchmarks (Google Benchmark)")
    w("")
    w("`logic_bench` runs the start-up logic without any window on generated files: `BM_StartupLogic` on "
      "files as daily use leaves them (every reminder at its next occurrence, so the load writes nothing: "
      "every start of a day but the first), `BM_StartupLogicMoving` on the generated files as they are "
      "(about 15 % of the records move, so the load writes the new file and syncs it, as the day's first "
      "start does); `BM_ReadAndDecode` is the floor they are compared with in the same run: reading the "
      "file once and decoding every record once. `widget_bench` runs the windows on the offscreen "
      "platform. Median wall time (ms) and processor time of the benchmark's thread.")
    w("")
    w("Every benchmark of every `bench/*_bench` executable, in the order they ran.")
    w("")
    w("| executable | benchmark | wall ms | cpu ms | note |")
    w("|---|---|---:|---:|---|")
    for name, b in bench.items():
        note = b["label"] or ""
        if name.startswith("BM_StartupLogic/") or name.startswith("BM_StartupLogicMoving/"):
            floor = g("BM_ReadAndDecode/" + name.split("/")[1].split("_")[0])
            note = "%s x reading and decoding the file once; %d board rows" % (
                fmt(b["real_ms"] / floor, 1), int(b.get("board_rows") or 0))
        elif b.get("board_rows"):
            note = (note + "; " if note else "") + "%d board rows" % int(b["board_rows"])
        w("| %s | `%s` | %s | %s | %s |" % (b["exe"], name, fmt(b["real_ms"], 3), fmt(b["cpu_ms"], 3), note))
    w("")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "method.md")) as f:
        w(f.read().rstrip())
    w("")
    with open(path, "w") as f:
        f.write("\n".join(L))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("report")
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--repetitions", type=int, default=5)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    began = time.time()
    root = tempfile.mkdtemp(prefix="tolvek-perf-")
    xvfb = None
    try:
        today = datetime.date.today().isoformat()
        for n in SIZES:
            program_folder(build, root, n, today)
        rest = AtRest(build, root)  # left alone for the whole run
        print("benchmarks ...", flush=True)
        bench = google_benchmarks(build, root, args.repetitions)
        starts = {}
        print("start-up, offscreen ...", flush=True)
        starts["offscreen"] = startup(build, root, args.rounds, "offscreen")
        if shutil.which("Xvfb"):
            print("start-up, Xvfb ...", flush=True)
            xvfb, display = start_xvfb()
            starts["xvfb"] = startup(build, root, args.rounds, "xvfb", display)
        print("against remind ...", flush=True)
        peers = peer(build, root, args.rounds)
        print("at rest ...", flush=True)
        rest = rest.finish()
        report(args.report, bench, starts, peers, rest, args.rounds, args.repetitions, time.time() - began)
        print("wrote " + args.report)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
