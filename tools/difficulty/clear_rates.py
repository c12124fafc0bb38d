#!/usr/bin/env python3
"""Clear rate per stage for the model player at three skills.

Plays every stage TRIES times (seeds SEED_BASE+1 .. SEED_BASE+TRIES) at each skill with
`bumpdrive --headless --stage N --seed S --model-player SKILL`, several attempts side by side, and
writes the figures as a markdown table and the chart as an SVG turned into a PNG by rsvg-convert
(Debian package librsvg2-bin).

  tools/difficulty/clear_rates.py --exe build/bumpdrive --tries 10 --jobs 6 \
      --png docs/difficulty.png --table docs/difficulty.md
"""
import argparse
import concurrent.futures as futures
import json
import os
import subprocess
import sys

SKILLS = [("novice", "#d1495b"), ("average", "#edae49"), ("expert", "#00798c")]


def play(exe, stage, seed, skill):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [exe, "--headless", "--stage", str(stage), "--seed", str(seed), "--model-player", skill]
    out = subprocess.run(cmd, capture_output=True, text=True, env=env, check=False)
    for line in out.stdout.splitlines():
        try:
            r = json.loads(line)
        except ValueError:
            continue
        if "outcome" in r:
            return r
    sys.exit("no result from: %s\n%s" % (" ".join(cmd), out.stderr[-2000:]))


def parse_stages(text):
    stages = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        stages += list(range(int(a), int(b or a) + 1))
    return stages


def svg_chart(stages, rates, tries):
    w, h = 900, 420
    left, right, top, bottom = 60, 20, 40, 60
    pw, ph = w - left - right, h - top - bottom
    n = len(stages)

    def x(i):
        return left + (i + 0.5) * pw / n

    def y(rate):
        return top + ph * (1 - rate)

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif">' % (w, h),
           '<rect width="100%" height="100%" fill="white"/>',
           '<text x="%d" y="24" font-size="16" text-anchor="middle">Clear rate per stage, model player, %d tries each'
           '</text>' % (w // 2, tries)]
    for k in range(0, 11, 2):
        r = k / 10
        out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#ddd"/>' % (left, y(r), w - right, y(r)))
        out.append('<text x="%d" y="%.1f" font-size="12" text-anchor="end">%d%%</text>' % (left - 6, y(r) + 4, k * 10))
    for i, s in enumerate(stages):
        if s == 1 or s % 5 == 0:
            out.append('<text x="%.1f" y="%d" font-size="12" text-anchor="middle">%d</text>' % (x(i), h - bottom + 18, s))
    out.append('<text x="%d" y="%d" font-size="13" text-anchor="middle">stage</text>' % (left + pw // 2, h - 18))
    out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#444"/>' % (left, top, pw, ph))
    for k, (skill, colour) in enumerate(SKILLS):
        pts = " ".join("%.1f,%.1f" % (x(i), y(rates[skill][s])) for i, s in enumerate(stages))
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="2.5"/>' % (pts, colour))
        for i, s in enumerate(stages):
            out.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (x(i), y(rates[skill][s]), colour))
        lx = left + 20 + k * 130
        out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="3"/>' % (lx, h - 32, lx + 24, h - 32,
                                                                                             colour))
        out.append('<text x="%d" y="%d" font-size="13">%s</text>' % (lx + 30, h - 28, skill))
    out.append("</svg>")
    return "\n".join(out)


def sheet_row(r):
    """The sheet row (0 at the far end) and column (0 at the left) where an attempt ended, or None off
    the middle segments: a segment is 48 rows centred on its place, every other one mirrored."""
    piece = r.get("end_piece", "")
    if not piece.startswith("seg_"):
        return None
    row = int(24 - float(r.get("end_piece_z", 0)))
    col = int(float(r.get("end_piece_x", 0)) + 6)
    return row, col


def failure_report(results):
    """Failed attempts grouped by stage and segment, with the rows (and columns) they ended at."""
    groups = {}
    for (skill, stage, t), r in sorted(results.items(), key=lambda kv: (kv[0][1], kv[0][0], kv[0][2])):
        if r["outcome"] == "clear":
            continue
        where = sheet_row(r)
        key = (stage, r.get("end_piece", "?"))
        groups.setdefault(key, []).append("%s%s@%s" % (skill[0], r["outcome"][0],
                                                       "r%dc%d" % where if where else "z%.0f" % r.get("end_z", 0)))
    lines = ["failures (n: novice, a: average, e: expert; o: over, t: timeout; sheet row r, column c):"]
    for (stage, piece), what in sorted(groups.items()):
        lines.append("  stage %2d %-8s %2d: %s" % (stage, piece, len(what), " ".join(what)))
    by_piece = {}
    for (stage, piece), what in groups.items():
        by_piece.setdefault(piece, []).append((stage, len(what)))
    lines.append("failures by segment:")
    for piece, st in sorted(by_piece.items(), key=lambda kv: -sum(n for _, n in kv[1])):
        lines.append("  %-8s %3d  (stages %s)" % (piece, sum(n for _, n in st), " ".join("%d:%d" % x for x in sorted(st))))
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", default="build/bumpdrive")
    ap.add_argument("--stages", default="1-50", help="e.g. 1-50 or 1-5,10")
    ap.add_argument("--tries", type=int, default=10)
    ap.add_argument("--seed-base", type=int, default=1000)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--skills", default=",".join(s for s, _ in SKILLS))
    ap.add_argument("--png", help="chart to write (through rsvg-convert)")
    ap.add_argument("--table", help="markdown table to write")
    ap.add_argument("--json", help="raw results to write")
    ap.add_argument("--failures", action="store_true",
                    help="also print where the attempts that failed ended: stage, segment and sheet row")
    a = ap.parse_args()

    stages = parse_stages(a.stages)
    skills = [s for s in a.skills.split(",") if s]
    jobs = {}
    with futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        for skill in skills:
            for stage in stages:
                for t in range(1, a.tries + 1):
                    jobs[pool.submit(play, a.exe, stage, a.seed_base + t, skill)] = (skill, stage, t)
        results = {}
        for f in futures.as_completed(jobs):
            results[jobs[f]] = f.result()

    rates = {s: {} for s, _ in SKILLS}
    for skill in skills:
        for stage in stages:
            clears = sum(1 for t in range(1, a.tries + 1) if results[(skill, stage, t)]["outcome"] == "clear")
            rates[skill][stage] = clears / a.tries
    for skill, _ in SKILLS:
        for stage in stages:
            rates[skill].setdefault(stage, 0.0)

    lines = ["| stage | " + " | ".join(skills) + " |", "|---:|" + "---:|" * len(skills)]
    for stage in stages:
        lines.append("| %d | " % stage + " | ".join("%d/%d" % (round(rates[s][stage] * a.tries), a.tries) for s in skills) +
                     " |")
    means = " | ".join("%.0f%%" % (100 * sum(rates[s].values()) / len(stages)) for s in skills)
    lines.append("| all | " + means + " |")
    table = "\n".join(lines)
    print(table)
    if a.table:
        with open(a.table, "w") as f:
            f.write(table + "\n")
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"%s %d %d" % k: v for k, v in results.items()}, f, indent=0)
    if a.failures:
        print(failure_report(results))
    if a.png:
        svg = svg_chart(stages, rates, a.tries)
        subprocess.run(["rsvg-convert", "-f", "png", "-o", a.png], input=svg.encode(), check=True)


if __name__ == "__main__":
    main()
