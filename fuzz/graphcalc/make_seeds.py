#!/usr/bin/env python3
"""Writes fuzz/corpus/graphcalc from the reference band cases of the native tests
(tests/framework_graph/EqReference.h), in the fuzzer's input layout, plus a compressor and
a few degenerate axes."""
import pathlib
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parents[2]
TYPES = {"Precise": 0, "Aggressive": 1, "Smooth": 2, "Legacy": 3}
FILTERS = {"PEQ": 0, "BandPass": 1, "LowShelf": 2, "HighShelf": 3, "HPF_6dBSlope": 4, "HPF_12dBSlope": 5,
           "HPF_18dBSlope": 6, "HPF_24dBSlope": 7, "LPF_6dBSlope": 8, "LPF_12dBSlope": 9, "FilterNone": 10}


def axis(lo, hi, length, kind):
    return struct.pack("<dddB", lo, hi, length, kind)


def seed(bands, x=(20, 20000, 480, 1), y=(-20, 20, 250, 0), rate=0, musical=0, comp=(-20, 0.75, 15, 0)):
    out = axis(*x) + axis(*y) + struct.pack("<bb", rate, musical)
    for i in range(10):
        on, ftype, f, g, q = bands[i] if i < len(bands) else (0, 10, 100, 20, 1)
        out += struct.pack("<Bbddd", on, ftype, f, g, q)
    return out + struct.pack("<dddd", *comp) + struct.pack("<dd", 10, 240)


def main():
    text = (ROOT / "tests/framework_graph/EqReference.h").read_text()
    rows = re.findall(r'\{"[^"]*", B::(\w+), B::(\w+), ([-\d.]+), ([-\d.]+), ([-\d.]+),', text)
    out = ROOT / "fuzz/corpus/graphcalc"
    out.mkdir(parents=True, exist_ok=True)
    seeds = []
    for musical, ftype, f, g, q in rows:
        seeds.append(seed([(1, FILTERS[ftype], float(f), float(g), float(q))], musical=TYPES[musical]))
    # The channel EQ's usual set-up: four bands and the HPF.
    seeds.append(seed([(1, 2, 100, 3, 2.3), (1, 0, 500, -4, 1), (1, 0, 3000, 5, 2), (1, 3, 8000, 2, 1.7),
                       (1, 5, 80, 0, 1)]))
    # The compressor graph's axes, a zero-width canvas and equal axis ends.
    seeds.append(seed([], x=(-80, 20, 480, 0), y=(-80, 20, 250, 0), comp=(-20, 0.75, 0, -1000)))
    seeds.append(seed([(1, 1, 20, -1, 1)], x=(20, 20000, 0, 1), y=(5, 5, 250, 0)))
    for i, data in enumerate(seeds):
        (out / f"seed{i + 1:02d}").write_bytes(data)


if __name__ == "__main__":
    main()
