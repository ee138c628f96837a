#!/usr/bin/env python3
"""Writes docs/performance.md from one interleaved run of spotwise_bench_opencv.

Usage: perf_report.py TEMPLATE RUN.json MACHINE.json [--desktop DESKTOP.json] [--soak SOAK.json]

Every figure in the document comes from the files given: the template holds the prose and
placeholders ({{machine}}, {{pairs:FAMILY}}, {{encoded}}, {{sizes}}, {{desktop}}, {{soak}}, and
inline {{ratio:OP}}, {{spread:OP}}, {{memcpy:OP}}, {{ours:OP}}, {{peer:OP}}). Each repetition of a
pair gives its own ratios (ours / peer and ours / memcpy, all three timed in the same
iterations); the document shows their median and their range over the repetitions.
"""
import json
import re
import statistics
import sys

FAMILY_TITLES = {
    "point": "Point operations",
    "geometry": "Geometry",
    "window": "Window filters",
    "effect": "Effect filters",
    "codec": "Codecs",
}

# Operations whose work is defined differently from the peer's: the reason stands beside the
# figure. The ratio is then a speed reference, not a target.
DIFFERENT = {
    "greyscale": "exact double weighting (peer: 14-bit fixed point)",
    "threshold": "exact double weighting (peer: 14-bit fixed point)",
    "averageBrightness": "exact double weighting per pixel (peer: mean per channel)",
    "rotate30": "per-pixel polar formula in single precision (peer: incremental affine map)",
    "medianFilter3": "median of whole packed colours (peer: per channel bytes)",
    "medianFilter5": "median of whole packed colours (peer: per channel bytes)",
    "maxFilter3": "brightest whole pixel by exact grey, first on ties (peer: per channel bytes)",
    "minFilter3": "darkest whole pixel by exact grey, first on ties (peer: per channel bytes)",
    "diffuse": "one random draw per pixel (peer: a plain 3 x 3 filter)",
    "adaptiveThreshold": "exact luminance and a 32-bit integral table (peer: fixed-point grey, box filter)",
    "sketch": "exact brightness and a sum of nine differences (peer: one 3 x 3 filter)",
    "gradientEdges": "a square root per byte (peer: one 3 x 3 filter)",
    "shearVertical20": "columns lifted by a per-column floor (peer: affine warp)",
    "mosaic": "3 x 3 tile means (peer: area resize down and up)",
}

POINT_MEMCPY_TARGET = 1.5


def load(path):
    with open(path) as f:
        return json.load(f)


def repetitions(run):
    """{kind: {family/op: [per-repetition counters]}} from the non-aggregate entries."""
    out = {}
    for b in run["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        name = b.get("run_name", b["name"]).split("/manual_time")[0]
        parts = name.split("/")
        if len(parts) != 3:
            continue
        kind, family, op = parts
        out.setdefault(kind, {}).setdefault((family, op), []).append(b)
    return out


def median(values):
    return statistics.median(values) if values else None


def fmt(v, digits=2):
    return "–" if v is None else f"{v:.{digits}f}"


class Pair:
    def __init__(self, family, op, reps):
        self.family = family
        self.op = op
        self.ours = median([r["ours_ms"] for r in reps])
        self.copy = median([r["memcpy_ms"] for r in reps])
        peers = [r for r in reps if "peer_ms" in r]
        self.peer = median([r["peer_ms"] for r in peers]) if peers else None
        self.ratios = [r["ours_ms"] / r["peer_ms"] for r in peers if r["peer_ms"] > 0]
        self.copies = [r["ours_ms"] / r["memcpy_ms"] for r in reps if r["memcpy_ms"] > 0]
        self.ratio = median(self.ratios)
        self.vs_copy = median(self.copies)
        self.ours_bytes = median([r["ours_bytes"] for r in reps if "ours_bytes" in r])
        self.peer_bytes = median([r["peer_bytes"] for r in reps if "peer_bytes" in r])
        self.count = len(reps)

    def spread(self):
        if not self.ratios:
            return "–"
        return f"{min(self.ratios):.2f}–{max(self.ratios):.2f}"

    def verdict(self):
        notes = []
        if self.op in DIFFERENT:
            notes.append("differs: " + DIFFERENT[self.op])
        elif self.ratio is not None:
            notes.append("at or below the peer" if self.ratio <= 1.0 else "above the peer")
        if self.family == "point" and self.vs_copy is not None:
            ok = self.vs_copy <= POINT_MEMCPY_TARGET
            notes.append(f"{'within' if ok else 'over'} {POINT_MEMCPY_TARGET}x memcpy")
        return "; ".join(notes)


def pairs_table(pairs, family):
    rows = [p for p in pairs.values() if p.family == family]
    lines = [
        "| operation | ours (ms) | OpenCV (ms) | ratio | ratio range | vs memcpy | note |",
        "|---|---:|---:|---:|---:|---:|---|",
    ]
    for p in rows:
        lines.append(
            f"| {p.op} | {fmt(p.ours)} | {fmt(p.peer)} | {fmt(p.ratio)} | {p.spread()} | "
            f"{fmt(p.vs_copy) if family != 'codec' else ''} | {p.verdict()} |"
        )
    return "\n".join(lines)


def encoded_table(pairs):
    lines = [
        "| encoder | ours (bytes) | OpenCV (bytes) | size ratio | time ratio |",
        "|---|---:|---:|---:|---:|",
    ]
    for p in pairs.values():
        if p.ours_bytes is None:
            continue
        size = p.ours_bytes / p.peer_bytes if p.peer_bytes else None
        lines.append(
            f"| {p.op} | {p.ours_bytes:,.0f} | "
            f"{'–' if p.peer_bytes is None else f'{p.peer_bytes:,.0f}'} | {fmt(size, 3)} | "
            f"{fmt(p.ratio)} |"
        )
    return "\n".join(lines)


def sizes_table(reps):
    if not reps:
        return "(no scaling run)"
    first = next(iter(reps.values()))[0]
    sizes = sorted(
        {k[len("ns_per_px_"):] for k in first if k.startswith("ns_per_px_")},
        key=lambda s: int(s.split("x")[0]),
    )
    head = " | ".join(f"{s} (ns/px)" for s in sizes)
    ratio_heads = " | ".join(f"{s} ÷ {sizes[1]}" for s in sizes if s != sizes[1])
    lines = [
        f"| operation | {head} | {ratio_heads} |",
        "|---|" + "---:|" * (2 * len(sizes) - 1),
    ]

    copy_done = False
    for (family, op), runs in reps.items():
        cost = {s: median([r["ns_per_px_" + s] for r in runs]) for s in sizes}
        rel = {
            s: median([r["ns_per_px_" + s] / r["ns_per_px_" + sizes[1]] for r in runs])
            for s in sizes
        }
        lines.append(
            f"| {op} | "
            + " | ".join(fmt(cost[s]) for s in sizes)
            + " | "
            + " | ".join(fmt(rel[s]) for s in sizes if s != sizes[1])
            + " |"
        )
        if not copy_done:
            copy_cost = {s: median([r["memcpy_ns_per_px_" + s] for r in runs]) for s in sizes}
            copy_rel = {
                s: median(
                    [r["memcpy_ns_per_px_" + s] / r["memcpy_ns_per_px_" + sizes[1]] for r in runs]
                )
                for s in sizes
            }
            copy_row = (
                "| memcpy | "
                + " | ".join(fmt(copy_cost[s], 3) for s in sizes)
                + " | "
                + " | ".join(fmt(copy_rel[s]) for s in sizes if s != sizes[1])
                + " |"
            )
            copy_done = True
    lines.append(copy_row)
    return "\n".join(lines)


def machine_text(machine, run, count):
    ctx = run.get("context", {})
    lines = [
        f"- Processor: {machine['cpu']}, {machine['cores']} cores visible to this run, "
        f"{ctx.get('mhz_per_cpu', 0)} MHz; vector units used here: {machine['vectors']}.",
        f"- Caches as the processor reports them (getconf): {machine['caches']}.",
        f"- Load average (1, 5, 15 min): {machine['load_before']} before the run, "
        f"{machine['load_after']} after it; {machine['cores']} cores in all.",
        f"- Software: {machine['os']}, {machine['compiler']}, OpenCV {machine['opencv']}, "
        f"Google Benchmark {machine['benchmark']}.",
        f"- Run: {machine['date']}, {count} repetitions of every pair "
        f"(`{machine['command']}`).",
    ]
    return "\n".join(lines)


def desktop_table(desktop):
    if not desktop:
        return "(no desktop run)"
    lines = ["| figure | measured | target | runs |", "|---|---:|---:|---|"]
    for f in desktop["figures"]:
        lines.append(f"| {f['name']} | {f['value']} | {f['target']} | {f['runs']} |")
    return "\n".join(lines)


def soak_text(soak):
    if not soak:
        return "(no soak run yet: `bash scripts/perf-soak.sh`)"
    per_minute = ", ".join(f"{v:.1f}" for v in soak["rss_mb_per_minute"])
    return (
        f"Soak: {soak['minutes']} minutes of comparison of two {soak['picture']} pictures "
        f"({soak['date']}, `{soak['command']}`): resident memory {soak['rss_start_mb']:.1f} MB "
        f"5 s after the start, {soak['rss_end_mb']:.1f} MB at the end, peak (VmHWM) "
        f"{soak['peak_mb']:.1f} MB. Samples (MB): {per_minute}."
    )


def main(argv):
    template_path, run_path, machine_path = argv[1:4]
    extra = {"--desktop": None, "--soak": None}
    rest = argv[4:]
    while rest:
        key, value = rest[0], rest[1]
        extra[key] = load(value) if value and value != "-" else None
        rest = rest[2:]
    run = load(run_path)
    machine = load(machine_path)
    reps = repetitions(run)
    pairs = {op: Pair(family, op, r) for (family, op), r in reps.get("pair", {}).items()}
    count = max((p.count for p in pairs.values()), default=0)
    text = open(template_path).read()

    def inline(m):
        kind, op = m.group(1), m.group(2)
        p = pairs.get(op)
        if p is None:
            return "–"
        return {
            "ratio": lambda: fmt(p.ratio),
            "spread": p.spread,
            "memcpy": lambda: fmt(p.vs_copy),
            "ours": lambda: fmt(p.ours),
            "peer": lambda: fmt(p.peer),
        }[kind]()

    text = text.replace("{{machine}}", machine_text(machine, run, count))
    for family in FAMILY_TITLES:
        text = text.replace("{{pairs:%s}}" % family, pairs_table(pairs, family))
    copies = [p.copy for p in pairs.values() if p.copy]
    text = text.replace("{{memcpy_ms}}", fmt(median(copies), 3))
    text = text.replace("{{encoded}}", encoded_table(pairs))
    text = text.replace("{{sizes}}", sizes_table(reps.get("sizes", {})))
    text = text.replace("{{desktop}}", desktop_table(extra["--desktop"]))
    text = text.replace("{{soak}}", soak_text(extra["--soak"]))
    text = re.sub(r"\{\{(ratio|spread|memcpy|ours|peer):(\w+)\}\}", inline, text)
    left = re.findall(r"\{\{[^}]*\}\}", text)
    if left:
        sys.exit(f"unfilled placeholders: {left}")
    sys.stdout.write(text)


if __name__ == "__main__":
    main(sys.argv)
