#!/usr/bin/env python3
"""Plays every stage with the autopilot under a set of seeds, recording each attempt, plays every
recording back and prints how many stages were cleared, how many replays ended exactly as recorded
(the same result line, end-state hash included) and the top speed the hero reached within a second
after any bump (home runs, the red bumps that throw the hero off and end the attempt, counted apart).

    tools/replay_sweep/sweep.py [--bin build/bumpdrive] [--stages 1-50] [--seeds 101-105] [--jobs 5]

Exit status 1 when any replay ended differently or any run failed; the offending runs are listed.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def span(text):
    """'1-50' or '3' or '1,4,9-12' as a list of ints."""
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out.extend(range(int(lo), int(hi or lo) + 1))
    return out


def result_line(args):
    """Runs bumpdrive and returns its one JSON result line (a dict), or an error text."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    try:
        p = subprocess.run(args, capture_output=True, text=True, env=env, timeout=900)
    except subprocess.TimeoutExpired:
        return "timed out"
    for line in p.stdout.splitlines():
        if line.startswith("{") and '"outcome"' in line:
            return json.loads(line)
    return "exit %d: %s" % (p.returncode, (p.stderr or p.stdout).strip().splitlines()[-1:] or "")


def one(binary, folder, stage, seed):
    rec = os.path.join(folder, "s%d_%d.replay" % (stage, seed))
    played = result_line([binary, "--headless", "--stage", str(stage), "--seed", str(seed), "--autopilot",
                          "--record", rec])
    replayed = result_line([binary, "--headless", "--replay", rec]) if isinstance(played, dict) else None
    if os.path.exists(rec):
        os.remove(rec)
    return stage, seed, played, replayed


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", default=os.path.join(here, "..", "..", "build", "bumpdrive"))
    ap.add_argument("--stages", default="1-50")
    ap.add_argument("--seeds", default="101-105")
    ap.add_argument("--jobs", type=int, default=5)
    a = ap.parse_args()
    runs = [(st, sd) for st in span(a.stages) for sd in span(a.seeds)]
    rows = []
    with tempfile.TemporaryDirectory(prefix="replay_sweep_") as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
            for r in pool.map(lambda x: one(a.bin, folder, *x), runs):
                rows.append(r)
    failed, differ, clears, top = [], [], 0, None
    for stage, seed, played, replayed in rows:
        if not isinstance(played, dict):
            failed.append("stage %d seed %d: %s" % (stage, seed, played))
            continue
        if played["outcome"] == "clear":
            clears += 1
        if played != replayed:
            differ.append("stage %d seed %d: recorded %s, replayed %s" % (stage, seed, played, replayed))
        if top is None or played.get("bump_top_speed", 0) > top["bump_top_speed"]:
            top = played
    done = len(rows) - len(failed)
    print("attempts: %d (%d stages x %d seeds), jobs %d" % (len(rows), len(span(a.stages)), len(span(a.seeds)), a.jobs))
    print("cleared: %d of %d" % (clears, done))
    print("replays identical (outcome, times, end-state hash): %d of %d" % (done - len(differ), done))
    if top:
        print("top speed within 1 s after a bump (home runs apart): %.2f u/s (stage %d seed %d at %.2f s, after a %s bump at %.2f u/s)"
              % (top["bump_top_speed"], top["stage"], top["seed"], top["bump_top_at"], top["bump_top_with"] or "-",
                 top["bump_top_from"]))
        runs = [r[2] for r in rows if isinstance(r[2], dict)]
        home = [r for r in runs if r.get("home_run_speed", 0) > 0]
        if home:
            fast = max(home, key=lambda r: r["home_run_speed"])
            print("home runs: %d, top speed in one %.2f u/s (stage %d seed %d)"
                  % (len(home), fast["home_run_speed"], fast["stage"], fast["seed"]))
        speeds = sorted(r["bump_top_speed"] for r in runs)
        print("per attempt, top speed after a bump: median %.2f, p99 %.2f u/s"
              % (speeds[len(speeds) // 2], speeds[min(len(speeds) - 1, int(len(speeds) * 0.99))]))
    for line in failed + differ:
        print("  " + line)
    return 1 if failed or differ else 0


if __name__ == "__main__":
    sys.exit(main())
