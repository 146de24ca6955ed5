#!/usr/bin/env python3
"""Samples the scripted runner's memory over an hour of bot play and prints its growth after the warm-up.

The runner plays the same hour as tests/playtest/hour_run.sh (god mode, the bot, a dump every minute).
Its resident memory is read from /proc every few milliseconds and each sample is placed in the game
minute it was taken in (the newest dump tells). The figure is the peak of the last ten minutes against
the peak of the ten minutes after the warm-up: a leak grows it, one busy moment does not.

  tools/memory_growth.py [--runner build/emberhold-playtest] [--minutes 60] [--warm-up 10] [--max-growth 5]

With --max-growth the exit status is 1 when the growth is at or above that many percent.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

FRAMES_PER_MINUTE = 3600
WINDOW_MINUTES = 10


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/statm") as f:
            return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024
    except (OSError, ValueError, IndexError):
        return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runner", default="build/emberhold-playtest")
    ap.add_argument("--minutes", type=int, default=60)
    ap.add_argument("--warm-up", type=int, default=10, help="game minutes left out before measuring")
    ap.add_argument("--seed", type=int, default=17)
    ap.add_argument("--interval", type=float, default=0.002, help="seconds between samples")
    ap.add_argument("--max-growth", type=float, default=None, help="fail at this many percent or more")
    ap.add_argument("--out", default=None, help="folder for the script, dumps and data (default: a temporary one)")
    args = ap.parse_args()
    if args.minutes < args.warm_up + 2 * WINDOW_MINUTES:
        ap.error(f"--minutes must be at least --warm-up + {2 * WINDOW_MINUTES}")

    out = args.out or tempfile.mkdtemp(prefix="emberhold-memory-")
    dumps = os.path.join(out, "dumps")
    # Old dumps would tell minutes this run has not reached yet.
    shutil.rmtree(dumps, ignore_errors=True)
    os.makedirs(dumps)
    script = os.path.join(out, "script.txt")
    with open(script, "w") as f:
        f.write("god on\nbot on\n")
        for i in range(1, args.minutes + 1):
            f.write(f"wait {FRAMES_PER_MINUTE}\ndump dumps/{i}.json\n")

    proc = subprocess.Popen([args.runner, "--script", script, "--seed", str(args.seed), "--data-dir",
                             os.path.join(out, "data"), "--out", out], stdout=subprocess.DEVNULL)
    peak_by_minute = {}
    minute = 0
    while proc.poll() is None:
        # The minute being played is the one after the newest dump.
        while minute < args.minutes and os.path.exists(os.path.join(out, "dumps", f"{minute + 1}.json")):
            minute += 1
        kib = rss_kib(proc.pid)
        if kib is not None:
            peak_by_minute[minute] = max(peak_by_minute.get(minute, 0), kib)
        time.sleep(args.interval)
    if proc.returncode != 0:
        print(f"memory_growth: the runner failed with status {proc.returncode}", file=sys.stderr)
        return 2

    def window_peak(first, last):
        values = [v for m, v in peak_by_minute.items() if first <= m < last]
        return max(values) if values else None

    base = window_peak(args.warm_up, args.warm_up + WINDOW_MINUTES)
    end = window_peak(args.minutes - WINDOW_MINUTES, args.minutes + 1)
    if not base or not end:
        print("memory_growth: too few samples; lower --interval", file=sys.stderr)
        return 2
    print("game minute  peak RSS (KiB)")
    for m in range(0, args.minutes + 1, 5):
        peak = window_peak(m, m + 5)
        if peak:
            print(f"{m:>5}-{m + 4:<5}  {peak}")
    growth = 100.0 * (end - base) / base
    overall = max(v for m, v in peak_by_minute.items() if m >= args.warm_up)
    print(f"after a {args.warm_up}-minute warm-up: {base} KiB, last {WINDOW_MINUTES} minutes: {end} KiB, "
          f"growth {growth:+.1f} % (highest after the warm-up {overall} KiB, {len(peak_by_minute)} minutes sampled)")
    if args.max_growth is not None and growth >= args.max_growth:
        print(f"memory_growth: growth {growth:.1f} % is at or above {args.max_growth} %", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
