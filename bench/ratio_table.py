#!/usr/bin/env python3
"""Turns the JSON of spotwise_bench_opencv into the table of docs/performance.md.

Usage: spotwise_bench_opencv --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
           --benchmark_format=json > run.json
       ratio_table.py run.json

Each row pairs ours/NAME with the fastest of opencv/NAME and opencv/NAME:variant (median
processor times); point operations also get their ratio to memcpy of the pixel data.
"""
import json
import sys

POINT = {"adjustBrightness", "invert", "adjustContrast", "blendColour", "greyscale",
         "threshold", "averageBrightness"}


def medians(path):
    with open(path) as f:
        run = json.load(f)
    times = {}
    for b in run["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        name = b.get("run_name", b["name"])
        times[name] = b["cpu_time"]
    return times


def main():
    times = medians(sys.argv[1])
    copy = times.get("memcpy/pixels")
    print("| operation | ours (ms) | OpenCV (ms) | ratio | vs memcpy |")
    print("|---|---:|---:|---:|---:|")
    for name, ours in times.items():
        if not name.startswith("ours/"):
            continue
        op = name[len("ours/"):]
        peers = [t for n, t in times.items() if n == "opencv/" + op or n.startswith("opencv/" + op + ":")]
        peer = min(peers) if peers else None
        ratio = f"{ours / peer:.2f}" if peer else "-"
        vs_copy = f"{ours / copy:.2f}" if copy and op in POINT else ""
        peer_text = f"{peer:.2f}" if peer else "-"
        print(f"| {op} | {ours:.2f} | {peer_text} | {ratio} | {vs_copy} |")
    if copy:
        print(f"\nmemcpy of the pixel data: {copy:.3f} ms")


if __name__ == "__main__":
    main()
