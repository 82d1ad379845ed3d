#!/usr/bin/env python3
"""Measures a scene of the game as a player runs it, and prints one JSON line.

    python3 tools/perf/measure_game.py [--build build/release] [--scene Scenes/Game]

What it runs (each with --stats, whose summary it reads):
  * window, uncapped, with the bot playing (--autoplay), at each --sizes: frame time median / p95 /
    max, the floor (clear + present) and the frame as a multiple of it, draw calls and triangles a
    frame, physics steps and their time, peak memory; --repeat times, interleaved by size; the
    figures are the medians over the repetitions;
  * window, --frames 1, --startup-runs times: start-up to the first frame and its phases (median);
  * headless without GL, --frame-time 0.0166667, with the bot, --speed-frames frames: the median
    frame time and so the multiple of real time.

Without DISPLAY or WAYLAND_DISPLAY the window runs go through xvfb-run. Progress goes to stderr.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

STATS = {
    "frame_ms": re.compile(r"frame time: median ([0-9.]+) ms, p95 ([0-9.]+) ms, max ([0-9.]+) ms"),
    "floor": re.compile(r"floor \(clear \+ present\): median ([0-9.]+) ms, frame median / floor ([0-9.]+)"),
    "startup": re.compile(r"start-up to first frame: ([0-9.]+) ms \((.*)\)"),
    "physics": re.compile(r"physics steps: ([0-9]+) \(max [0-9]+ a frame\), ([0-9.]+) ms, ([0-9.]+) us a step"),
    "draws": re.compile(r"draw calls: [0-9]+, ([0-9.]+) a frame"),
    "triangles": re.compile(r"triangles: [0-9]+, ([0-9.]+) a frame"),
    "memory": re.compile(r"peak memory: ([0-9.]+) MiB"),
    "frames": re.compile(r"^\s*frames: ([0-9]+)", re.M),
}
PHASE = re.compile(r"(GL context|engine and types|scene load|shaders) ([0-9.]+) ms")


def log(*parts):
    print("[measure-game]", *parts, file=sys.stderr, flush=True)


def parse_stats(text):
    """The --stats summary of one run as a dict; raises ValueError naming what is missing."""
    at = text.rfind("stats: ")
    if at < 0:
        raise ValueError("no 'stats:' summary in the output")
    block = text[at:]
    out = {}
    m = STATS["frames"].search(block)
    out["frames"] = int(m.group(1)) if m else None
    m = STATS["frame_ms"].search(block)
    if not m:
        raise ValueError("no 'frame time' line in the summary")
    out["median_ms"], out["p95_ms"], out["max_ms"] = (float(g) for g in m.groups())
    m = STATS["floor"].search(block)
    if m:
        out["floor_ms"], out["frame_over_floor"] = float(m.group(1)), float(m.group(2))
    m = STATS["startup"].search(block)
    if m:
        out["startup_ms"] = float(m.group(1))
        out["startup_phases_ms"] = {k: float(v) for k, v in PHASE.findall(m.group(2))}
    m = STATS["physics"].search(block)
    if m:
        out["physics_steps"], out["physics_ms"], out["physics_us_a_step"] = (
            int(m.group(1)), float(m.group(2)), float(m.group(3)))
    for key in ("draws", "triangles"):
        m = STATS[key].search(block)
        if m:
            out[key + "_a_frame"] = float(m.group(1))
    m = STATS["memory"].search(block)
    if m:
        out["peak_memory_mib"] = float(m.group(1))
    return out


def window_prefix():
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return []
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        raise SystemExit("measure_game: no display and no xvfb-run (apt-get install xvfb)")
    return [xvfb, "-a", "-s", "-screen 0 1024x2048x24"]


def run(cmd, timeout):
    t0 = time.monotonic()
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=timeout)
    return p.returncode, p.stdout, time.monotonic() - t0


def median_of(rows, key):
    values = [r[key] for r in rows if r.get(key) is not None]
    return round(statistics.median(values), 3) if values else None


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build/release", help="build folder holding app/shadowgates")
    ap.add_argument("--scene", default="Scenes/Game")
    ap.add_argument("--sizes", default="810x1755,405x878")
    ap.add_argument("--frames", type=int, default=721, help="frames of each window run")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--startup-runs", type=int, default=5)
    ap.add_argument("--speed-frames", type=int, default=6060)
    ap.add_argument("--resources", help="resources folder (default: the binary's own)")
    ap.add_argument("--timeout", type=float, default=300)
    args = ap.parse_args(argv)

    binary = os.path.join(args.build, "app", "shadowgates")
    if not os.access(binary, os.X_OK):
        raise SystemExit(f"measure_game: no executable {binary} (build it: cmake --preset release && "
                         "cmake --build --preset release)")
    base = [binary, "--scene", args.scene]
    if args.resources:
        base += ["--resources", args.resources]
    prefix = window_prefix()

    def stats_of(cmd, what):
        code, text, _ = run(cmd, args.timeout)
        if code != 0:
            raise SystemExit(f"measure_game: {what} exited with {code}:\n{text[-2000:]}")
        try:
            return parse_stats(text)
        except ValueError as e:
            raise SystemExit(f"measure_game: {what}: {e}:\n{text[-2000:]}")

    sizes = [s for s in args.sizes.split(",") if s]
    window = {s: [] for s in sizes}
    for rep in range(1, args.repeat + 1):
        for size in sizes:
            r = stats_of(prefix + base + ["--size", size, "--frames", str(args.frames), "--uncapped", "--stats",
                                          "--autoplay"], f"window {size} run {rep}")
            window[size].append(r)
            log(f"window {size} run {rep}: median {r['median_ms']} ms, p95 {r['p95_ms']} ms, "
                f"{r.get('draws_a_frame')} draws a frame, {r.get('peak_memory_mib')} MiB")

    startups = []
    for i in range(args.startup_runs):
        r = stats_of(prefix + base + ["--size", sizes[0] if sizes else "810x1755", "--frames", "1", "--stats"],
                     f"start-up run {i + 1}")
        startups.append(r)
    if startups:
        log(f"start-up: median {median_of(startups, 'startup_ms')} ms over {len(startups)} runs")

    # The headless frame from the run's own clock (--stats): a difference of two runs' wall
    # times drowns in start-up noise unless the runs are long.
    headless = stats_of(base + ["--headless", "--frame-time", "0.0166667", "--frames", str(args.speed_frames),
                                "--autoplay", "--stats"], f"headless run of {args.speed_frames} frames")
    frame_us = headless["median_ms"] * 1000.0
    log(f"headless: {frame_us:.2f} us a frame (median)")

    summary = {
        "tool": "measure-game",
        "scene": args.scene,
        "window": {
            size: {
                "runs": len(rows),
                "frame_ms_median": median_of(rows, "median_ms"),
                "frame_ms_p95": median_of(rows, "p95_ms"),
                "frame_ms_max": median_of(rows, "max_ms"),
                "floor_ms": median_of(rows, "floor_ms"),
                "frame_over_floor": median_of(rows, "frame_over_floor"),
                "draws_a_frame": median_of(rows, "draws_a_frame"),
                "triangles_a_frame": median_of(rows, "triangles_a_frame"),
                "physics_us_a_step": median_of(rows, "physics_us_a_step"),
                "peak_memory_mib": max((r.get("peak_memory_mib") or 0) for r in rows) if rows else None,
            }
            for size, rows in window.items()
        },
        "startup_ms_median": median_of(startups, "startup_ms"),
        "startup_phases_ms_median": {
            k: round(statistics.median([r["startup_phases_ms"][k] for r in startups
                                        if k in r.get("startup_phases_ms", {})]), 3)
            for k in (startups[0].get("startup_phases_ms", {}) if startups else {})
        },
        "headless": {
            "frame_us_median": round(frame_us, 3),
            "frame_us_p95": round(headless["p95_ms"] * 1000.0, 3),
            "x_real_time": round(16666.7 / frame_us, 1) if frame_us > 0 else None,
            "frames": args.speed_frames,
        },
    }
    print(json.dumps(summary))
    return 0


if __name__ == "__main__":
    sys.exit(main())
