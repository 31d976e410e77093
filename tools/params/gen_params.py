#!/usr/bin/env python3
"""Writes the value tables, the parameter expressions, the parameter attribute table and the
parameter and meter identifier enumerations from the data files beside this script.

Every count is checked before anything is written; a failed check ends the run with a message.

    gen_params.py [--root DIR]           write the generated sources below DIR (default: repo root)
    gen_params.py --check [--root DIR]   compare instead of writing; exit 1 when anything differs
"""

import argparse
import math
import os
import re
import struct
import sys
from decimal import Decimal, ROUND_HALF_UP

HERE = os.path.dirname(os.path.abspath(__file__))

N_PARAMS = 418
N_METERS = 53
N_RUNS = 36
N_NEAREST = 15
N_NONE = 43
N_EXPRESSIONS = 89
N_NUMBER_TABLES = 36
N_CHOICE_TABLES = 27
N_RANGE_TABLES = 25
N_ARRAY_EXPRESSIONS = 38
N_RANGE_EXPRESSIONS = 24
N_CHOICE_EXPRESSIONS = 27
MAX_ITEM = 314
MAX_CHANNEL = 5

INF = float("inf")


class DataError(Exception):
    pass


def fail(msg):
    raise DataError(msg)


def check(cond, msg):
    if not cond:
        fail(msg)


def data_lines(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for no, raw in enumerate(f, 1):
            line = raw.strip()
            if line and not line.startswith("#"):
                yield no, line


def f32(x):
    """The single-precision value that x is stored as."""
    if math.isinf(x):
        return x
    return struct.unpack("<f", struct.pack("<f", x))[0]


# ---------------------------------------------------------------- numeric tables

def rounded(x, decimals):
    """x rounded to the given decimals, halves away from zero; a value that sits on a
    half (within the accuracy of the computation) is refused, as its rounding is unsure."""
    d = Decimal(x) if not isinstance(x, Decimal) else x
    scaled = d.scaleb(decimals)
    frac = abs(scaled - scaled.to_integral_value(rounding="ROUND_DOWN"))
    if not isinstance(x, Decimal):
        check(abs(frac - Decimal("0.5")) > Decimal("1e-9"), f"rounding tie at {x}")
    return d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)


def parse_number(tok):
    tok = tok.strip()
    if tok == "-inf":
        return -INF
    if tok == "+inf":
        return INF
    return Decimal(tok)


def seg_by(m):
    a, b, s = Decimal(m[1]), Decimal(m[2]), Decimal(m[3])
    d = int(m[4]) if m[4] else None
    check(s > 0, "step must be positive")
    out, k = [], 0
    while a + k * s <= b:
        v = a + k * s
        out.append(rounded(v, d) if d is not None else v)
        k += 1
    check(out and out[-1] == b, f"{m[0]}: {b} is not reached in steps of {s}")
    return out


def seg_in(m):
    a, b, n, d = Decimal(m[1]), Decimal(m[2]), int(m[3]), int(m[4])
    return [rounded(float(a) + (float(b) - float(a)) * k / n, d) if k < n else rounded(b, d)
            for k in range(1, n + 1)]


def seg_formula(m):
    lo, hi, expr, d = int(m[1]), int(m[2]), m[3], int(m[4])
    env = {"__builtins__": {}, "log10": math.log10}
    return [rounded(float(eval(expr, env, {"i": i})), d) for i in range(lo, hi + 1)]


def seg_decades(m):
    mant = [Decimal(t) for t in m[1].split()]
    lo, hi = Decimal(m[2]), Decimal(m[3])
    check(all(a < b for a, b in zip(mant, mant[1:])), "mantissas must rise")
    check(mant[-1] <= mant[0] * 10, "mantissas must lie within one decade")
    out, p = [], -3
    while True:
        for x in mant:
            v = (x.scaleb(p)).normalize()
            if lo <= v <= hi and (not out or v > out[-1]):
                out.append(v)
        if mant[0].scaleb(p) > hi:
            break
        p += 1
    check(out[0] == lo and out[-1] == hi, f"decades do not run from {lo} to {hi}")
    return out


def seg_geometric(m, have):
    points = []
    for tok in m[1].split():
        p, v = tok.split(":")
        points.append((int(p), Decimal(v)))
    d = int(m[2])
    e, threshold = (int(m[3]), Decimal(m[4])) if m[3] else (d, None)
    check(points[0][0] == have, f"geometric part must start at position {have}")
    out = []
    for (p0, v0), (p1, v1) in zip(points, points[1:]):
        check(p1 > p0 and v1 > v0, "telling entries must rise")
        out.append(v0)
        for k in range(p0 + 1, p1):
            x = float(v0) * (float(v1) / float(v0)) ** ((k - p0) / (p1 - p0))
            dec = e if threshold is not None and x >= threshold else d
            out.append(rounded(x, dec))
    out.append(points[-1][1])
    return out, points


SEGMENTS = [
    (re.compile(r"^(-?[\d.]+)\.\.(-?[\d.]+) by ([\d.]+)(?: @(\d+))?$"), seg_by),
    (re.compile(r"^(-?[\d.]+)\.\.(-?[\d.]+) in (\d+) @(\d+)$"), seg_in),
    (re.compile(r"^i=(\d+)\.\.(\d+) (\S+) @(\d+)$"), seg_formula),
    (re.compile(r"^decades ([\d. ]+) from ([\d.]+) to ([\d.]+)$"), seg_decades),
]
GEOMETRIC = re.compile(r"^geometric ([\d.: ]+) @(\d+)(?: @(\d+) from ([\d.]+))?$")


class NumberTable:
    def __init__(self, name, kind, count, values, telling):
        self.name, self.kind, self.count, self.values, self.telling = name, kind, count, values, telling


def build_number_table(name, kind, count, body, tables):
    values, telling = [], []
    for seg in [s.strip() for s in body.split(";")]:
        if seg.startswith("copy ") or seg.startswith("head "):
            src = tables.get(seg[5:])
            check(src is not None, f"{name}: unknown table {seg[5:]}")
            values += src.values[: count if seg.startswith("head") else None]
            continue
        if seg.startswith("zeros "):
            values += [Decimal(0)] * int(seg[6:])
            continue
        if seg.startswith("set "):
            p, v = seg[4:].split()
            check(int(p) < len(values), f"{name}: set beyond the table")
            values[int(p)] = Decimal(v)
            telling.append((int(p), Decimal(v)))
            continue
        m = GEOMETRIC.match(seg)
        if m:
            part, points = seg_geometric(m, len(values))
            values += part
            telling += points
            continue
        for rx, fn in SEGMENTS:
            m = rx.match(seg)
            if m:
                values += fn(m)
                break
        else:
            values += [parse_number(t) for t in seg.split(",")]
    check(len(values) == count, f"{name}: {len(values)} entries, {count} declared")
    if kind == "int":
        check(all(not isinstance(v, float) and v == v.to_integral_value() for v in values),
              f"{name}: an int table holds only integers")
    # Ascending: only a run of leading zeros (positions the mixer never uses) may repeat.
    stored = [f32(float(v)) for v in values]
    zeros = 0
    while zeros < len(stored) and stored[zeros] == 0:
        zeros += 1
    start = zeros - 1 if zeros > 1 else 0
    for i in range(max(start, 0), len(stored) - 1):
        check(stored[i] < stored[i + 1], f"{name}: entries {i} and {i + 1} do not rise")
    for p, v in telling:
        check(values[p] == v, f"{name}: entry {p} is {values[p]}, not {v}")
    return NumberTable(name, kind, count, values, telling)


def load_tables():
    numbers, choices, ranges = {}, {}, {}
    expects = []
    for no, line in data_lines("tables.txt"):
        m = re.match(r"^(float|int) (\w+) (\d+) = (.*)$", line)
        if m:
            kind, name, count, body = m[1], m[2], int(m[3]), m[4]
            check(name not in numbers, f"line {no}: {name} twice")
            numbers[name] = build_number_table(name, kind, count, body, numbers)
            continue
        m = re.match(r"^choice (\w+) = (.*)$", line)
        if m:
            name, body = m[1], m[2]
            if body.startswith("copy "):
                choices[name] = list(choices[body[5:]])
            else:
                texts = []
                for tok in [t.strip() for t in body.split(",")]:
                    if tok == "null":
                        texts.append(None)
                    else:
                        check(re.fullmatch(r'"[ -!#-~]*"', tok) is not None, f"line {no}: bad text {tok}")
                        texts.append(tok[1:-1])
                choices[name] = texts
            continue
        m = re.match(r"^range (\w+) = (-?\d+), (-?\d+), (-?\d+) count (\d+)$", line)
        if m:
            first, step, end, count = int(m[2]), int(m[3]), int(m[4]), int(m[5])
            n = int((end - first) / step) if step else 0
            check(n == count, f"{m[1]}: holds {n} entries, {count} declared")
            ranges[m[1]] = (first, step, end, count)
            continue
        m = re.match(r"^expect (\w+) (.*)$", line)
        if m:
            for tok in m[2].split():
                p, v = tok.split(":")
                expects.append((m[1], int(p), parse_number(v)))
            continue
        fail(f"tables.txt line {no}: not understood: {line[:60]}")
    check(len(numbers) == N_NUMBER_TABLES, f"{len(numbers)} number tables, {N_NUMBER_TABLES} expected")
    check(len(choices) == N_CHOICE_TABLES, f"{len(choices)} choice lists, {N_CHOICE_TABLES} expected")
    check(len(ranges) == N_RANGE_TABLES, f"{len(ranges)} range tables, {N_RANGE_TABLES} expected")
    for name, p, v in expects:
        t = numbers.get(name)
        check(t is not None, f"expect: unknown table {name}")
        check(f32(float(t.values[p])) == f32(float(v)), f"{name}: entry {p} is {t.values[p]}, expected {v}")
    return numbers, choices, ranges


# ---------------------------------------------------------------- expressions

CONVERTERS = {
    "freq_text_conv": "TK46::freq_text_conv",
    "pan_text_conv": "Pexa::TextExpressions::pan_text_conv",
    "ratio_text_conv": "TK46::ratio_text_conv",
    "comp_attack_text_conv": "TK46::comp_attack_text_conv",
    "ducker_attack_text_conv": "TK46::ducker_attack_text_conv",
    "ducker_hold_text_conv": "TK46::ducker_hold_text_conv",
    "ducker_decay_text_conv": "TK46::ducker_decay_text_conv",
    "delay_time_text_conv": "TK46::delay_time_text_conv",
    "output_delay_time_text_conv": "TK46::output_delay_time_text_conv",
    "output_delay_frame_text_conv": "TK46::output_delay_frame_text_conv",
    "reverb_lpf_freq_text_conv": "TK46::reverb_lpf_freq_text_conv",
    "vt_lpf_cut_off_text_conv": "TK46::vt_lpf_cut_off_text_conv",
    "choice": "Pexa::TextExpressions::default_conv<char const*>",
}
FINDERS = {
    "nearest": "Pexa::find_by_binary_search_nearest",
    "nearest_or_infinity": "TK46::find_by_binary_search_nearest_or_infinity",
    "text": "Pexa::find_char_str",
}
INF_TYPES = {"0": "TK46::NoInfinity", "2": "TK46::MinusInfinity"}
SI_UNITS = {"0": "TK46::NoPrefix", "2": "TK46::KiloPrefix"}


def converter_type(text):
    parts = text.split()
    if parts[0] == "default":
        check(len(parts) == 5, f"bad converter {text}")
        d, unit, inf, si = parts[1:]
        check(d in ("0", "1", "2") and inf in INF_TYPES and si in SI_UNITS, f"bad converter {text}")
        chars = "" if unit == "-" else ", ".join(f"'{c}'" for c in unit)
        return f"TK46::tk46_default_text_conv<{d}, Pexa::type_string<{chars}>, {INF_TYPES[inf]}, {SI_UNITS[si]}>"
    check(text in CONVERTERS, f"unknown converter {text}")
    return CONVERTERS[text]


def load_expressions(numbers, choices, ranges):
    groups, pairs = [], {}
    for no, line in data_lines("expressions.txt"):
        if line.startswith("pair "):
            _, stem, first, second = line.split()
            pairs[stem] = (first, second)
            continue
        cells = [c.strip() for c in line.split("|")]
        check(len(cells) == 4, f"expressions.txt line {no}: four cells expected")
        groups.append(cells)
    exprs = {}
    kinds = {"array": 0, "range": 0, "choice": 0}
    for table, finder, conv, stems in groups:
        check(finder in FINDERS, f"unknown finder {finder}")
        tparts = table.split()
        for stem in stems.split():
            check(stem not in exprs, f"expression {stem} twice")
            first, second = pairs.pop(stem, (stem + "_TABLE", stem + "_TABLE"))
            for t in (first, second):
                if tparts[0] in ("float", "int"):
                    nt = numbers.get(t)
                    check(nt is not None, f"{stem}: no number table {t}")
                    check(nt.kind == tparts[0] and nt.count == int(tparts[1]),
                          f"{stem}: {t} is {nt.kind} {nt.count}, the group wants {table}")
                elif tparts[0] == "range":
                    check(t in ranges, f"{stem}: no range table {t}")
                else:
                    check(t in choices and len(choices[t]) == int(tparts[1]),
                          f"{stem}: {t} is no choice list of {tparts[1]}")
            if finder == "nearest_or_infinity":
                check(tparts[0] == "float", f"{stem}: the infinity finder works on float tables only")
            check((finder == "text") == (tparts[0] == "choice"), f"{stem}: finder {finder} does not fit {table}")
            kinds["array" if tparts[0] in ("float", "int") else tparts[0]] += 1
            exprs[stem] = (tparts, finder, conv, first, second)
    check(not pairs, f"pair lines for unknown expressions: {sorted(pairs)}")
    check(len(exprs) == N_EXPRESSIONS, f"{len(exprs)} expressions, {N_EXPRESSIONS} expected")
    check(kinds == {"array": N_ARRAY_EXPRESSIONS, "range": N_RANGE_EXPRESSIONS, "choice": N_CHOICE_EXPRESSIONS},
          f"expression kinds {kinds}")
    used = {t for e in exprs.values() for t in (e[3], e[4])}
    unused = (set(numbers) | set(choices) | set(ranges)) - used
    check(not unused, f"tables no expression uses: {sorted(unused)}")
    return exprs


# ---------------------------------------------------------------- attribute table

def expand_ids(text):
    a, _, b = text.partition("-")
    return list(range(int(a), int(b or a) + 1))


def load_attributes(exprs):
    runs, nearest, names, stems = [], [], [], []
    for no, line in data_lines("attributes.txt"):
        if line.startswith("run "):
            m = re.match(r"^run (\d+)-(\d+) (\w+)\.\.(\w+) items ([\d-]+) channels ([\d-]+)$", line)
            check(m is not None, f"attributes.txt line {no}: bad run")
            runs.append(m)
        elif line.startswith("nearest "):
            m = re.match(r"^nearest ([\d-]+) (\w+)(?:\.\.(\w+))? items (\d+) channels ([\d-]+) (\w+) (\S+)$", line)
            check(m is not None, f"attributes.txt line {no}: bad nearest row")
            nearest.append(m)
        elif line.startswith("group "):
            m = re.match(r"^group (\d+)-(\d+) \(([^)]*)\): (.*)$", line)
            check(m is not None, f"attributes.txt line {no}: bad group")
            check(int(m[1]) == len(names), f"group {m[1]} does not follow on from {len(names) - 1}")
            for entry in [e.strip() for e in m[4].split(",")]:
                em = re.fullmatch(r"(\w+)(?: \[(\w+)\])?", entry)
                check(em is not None, f"bad entry {entry}")
                names.append(em[1])
                stems.append(em[2] or "OFF_ON")
            check(int(m[2]) == len(names) - 1, f"group {m[1]}-{m[2]} ends at {len(names) - 1}")
        else:
            fail(f"attributes.txt line {no}: not understood")
    check(len(names) == N_PARAMS, f"{len(names)} identifiers, {N_PARAMS} expected")
    check(len(set(names)) == N_PARAMS, "identifier names repeat")
    check(stems.count("none") == N_NONE, f"{stems.count('none')} rows without expression, {N_NONE} expected")
    used = set(stems) - {"none"}
    check(used == set(exprs), f"stems and expressions differ: {sorted(used ^ set(exprs))}")

    check(len(runs) == N_RUNS, f"{len(runs)} runs, {N_RUNS} expected")
    item, channel = [None] * N_PARAMS, [None] * N_PARAMS
    nxt = 0
    for m in runs:
        a, b = int(m[1]), int(m[2])
        check(a == nxt, f"run {a}-{b} does not follow on from {nxt - 1}")
        check(names[a] == m[3] and names[b] == m[4], f"run {a}-{b}: names {m[3]}..{m[4]} do not match")
        items, chans = expand_ids(m[5]), expand_ids(m[6])
        n = b - a + 1
        if len(items) == n and len(chans) == 1:
            chans = chans * n
        elif len(chans) == n and len(items) == 1:
            items = items * n
        else:
            fail(f"run {a}-{b}: items {m[5]} and channels {m[6]} do not cover {n} identifiers")
        for k in range(n):
            item[a + k], channel[a + k] = items[k], chans[k]
        nxt = b + 1
    check(nxt == N_PARAMS, "runs do not cover every identifier")
    keys = set(zip(item, channel))
    check(len(keys) == N_PARAMS, "two identifiers share one item and channel")
    check(max(item) == MAX_ITEM and min(item) == 0, "items are not 0 to 314")
    check(max(channel) == MAX_CHANNEL and min(channel) == 0, "channels are not 0 to 5")

    mode = ["Direct"] * N_PARAMS
    for m in nearest:
        ids = expand_ids(m[1])
        first_name, last_name = m[2], m[3] or m[2]
        check(names[ids[0]] == first_name and names[ids[-1]] == last_name, f"nearest {m[1]}: names do not match")
        chans = expand_ids(m[5])
        check(len(chans) == len(ids), f"nearest {m[1]}: channels do not match")
        for k, i in enumerate(ids):
            check(item[i] == int(m[4]) and channel[i] == chans[k], f"nearest {i}: key differs from the runs")
            check(stems[i] == m[6], f"nearest {i}: expression {m[6]} differs from the list ({stems[i]})")
            mode[i] = "Nearest"
    check(mode.count("Nearest") == N_NEAREST, f"{mode.count('Nearest')} Nearest rows, {N_NEAREST} expected")
    return names, item, channel, mode, stems


def load_meters():
    names = [line for _, line in data_lines("meters.txt")]
    check(len(names) == N_METERS, f"{len(names)} meters, {N_METERS} expected")
    check(len(set(names)) == N_METERS, "meter names repeat")
    check(all(re.fullmatch(r"[A-Za-z]\w*", n) for n in names), "bad meter name")
    return names


# ---------------------------------------------------------------- C++ output

BANNER = "// Generated by tools/params/gen_params.py from the data files beside it. Do not edit.\n"


def cpp_float(v):
    if isinstance(v, float):
        return "kMinusInf" if v < 0 else "kPlusInf"
    s = format(v.normalize(), "f")
    if "." not in s:
        s += ".0"
    return s + "f"


def cpp_int(v):
    return str(int(v))


def wrap_values(items, indent="    ", width=100):
    lines, cur = [], indent
    for it in items:
        piece = it + ", "
        if len(cur) + len(piece) > width and cur.strip():
            lines.append(cur.rstrip())
            cur = indent
        cur += piece
    if cur.strip():
        lines.append(cur.rstrip().rstrip(","))
    elif lines:
        lines[-1] = lines[-1].rstrip(",")
    return "\n".join(lines)


def c_string(t):
    return "nullptr" if t is None else '"' + t.replace("\\", "\\\\").replace('"', '\\"') + '"'


def array_type(kind, n):
    return f"std::array<{'char const*' if kind == 'choice' else kind}, {n}>"


def gen_tables_header(numbers, choices, ranges):
    out = [BANNER, "#pragma once\n\n#include \"mixer/params/Range.h\"\n\n#include <array>\n\nnamespace TK46 {\n"]
    out.append("// Numbers behind the numeric expressions, in the unit their converter shows.")
    for t in numbers.values():
        out.append(f"extern const {array_type(t.kind, t.count)} {t.name};")
    out.append("\n// Choice lists, in the mixer's position order. A null entry has no text yet.")
    for name, texts in choices.items():
        out.append(f"extern const {array_type('choice', len(texts))} {name};")
    out.append("\n// Arithmetic sequences: first value, step, end value (one step past the last entry).")
    for name in ranges:
        out.append(f"extern const Pexa::Range<int> {name};")
    out.append("\n}  // namespace TK46\n")
    return "\n".join(out)


def gen_tables_source(numbers, choices, ranges):
    out = [BANNER, "#include \"mixer/params/TK46Tables.h\"\n\n#include <limits>\n\nnamespace TK46 {\n",
           "namespace {\nconstexpr float kMinusInf = -std::numeric_limits<float>::infinity();\n"
           "constexpr float kPlusInf = std::numeric_limits<float>::infinity();\n}  // namespace\n"]
    for t in numbers.values():
        fmt = cpp_float if t.kind == "float" else cpp_int
        out.append(f"constexpr {array_type(t.kind, t.count)} {t.name}{{{{\n{wrap_values([fmt(v) for v in t.values])}}}}};\n")
    for name, texts in choices.items():
        out.append(f"constexpr {array_type('choice', len(texts))} {name}{{{{{', '.join(c_string(t) for t in texts)}}}}};")
    out.append("")
    for name, (first, step, end, _) in ranges.items():
        out.append(f"constexpr Pexa::Range<int> {name}{{{first}, {step}, {end}}};")
    out.append("\n}  // namespace TK46\n")
    return "\n".join(out)


def expr_type(e, numbers, choices):
    tparts, finder, conv, first, _ = e
    if tparts[0] == "range":
        table = "Pexa::Range<int>"
    elif tparts[0] == "choice":
        table = array_type("choice", len(choices[first]))
    else:
        table = array_type(numbers[first].kind, numbers[first].count)
    return f"Pexa::BasicParameterExpression<{table}, {table}, {FINDERS[finder]}, {converter_type(conv)}>"


def gen_expressions_header(exprs, numbers, choices):
    out = [BANNER, "#pragma once\n",
           "#include \"mixer/params/BasicParameterExpression.h\"\n#include \"mixer/params/ParameterFinders.h\"\n"
           "#include \"mixer/params/TextConverters.h\"\n\n#include <array>\n\nnamespace TK46 {\n"]
    for stem, e in exprs.items():
        out.append(f"extern const {expr_type(e, numbers, choices)}\n    {stem}_EXPRESSION;")
    out.append(f"\n// Every expression above, in the order of this file.\nconstexpr unsigned kExpressionCount = {len(exprs)};")
    out.append("extern const std::array<Pexa::IParameterExpression const*, kExpressionCount> ALL_EXPRESSIONS;")
    out.append("\n}  // namespace TK46\n")
    return "\n".join(out)


def gen_expressions_source(exprs, numbers, choices):
    out = [BANNER, "#include \"mixer/params/TK46Expressions.h\"\n\n#include \"mixer/params/TK46Tables.h\"\n",
           "// Constants: no code runs to build them, so any static initialiser may read them.\n",
           "namespace TK46 {\n"]
    for stem, e in exprs.items():
        out.append(f"constexpr {expr_type(e, numbers, choices)}\n    {stem}_EXPRESSION{{&{e[3]}, &{e[4]}}};")
    out.append("\nconstexpr std::array<Pexa::IParameterExpression const*, kExpressionCount> ALL_EXPRESSIONS{{")
    out.append(wrap_values([f"&{s}_EXPRESSION" for s in exprs]))
    out.append("}};\n\n}  // namespace TK46\n")
    return "\n".join(out)


def gen_attrs_source(names, item, channel, mode, stems):
    out = [BANNER, "#include \"mixer/params/RQParamAttr.h\"\n\n#include \"framework/interfaces/RQParamID.h\"\n"
           "#include \"mixer/params/TK46Expressions.h\"\n",
           "static_assert(RQParamID::NumberOfIDs == RQ_PARAM_ATTRS_TK46_COUNT, \"one attribute row per parameter id\");\n",
           "constexpr std::array<RQParamAttr, RQ_PARAM_ATTRS_TK46_COUNT> RQ_PARAM_ATTRS_TK46{{"]
    for i in range(N_PARAMS):
        expr = "nullptr" if stems[i] == "none" else f"&TK46::{stems[i]}_EXPRESSION"
        out.append(f"    {{{item[i]}, {channel[i]}, RQParamAttr::{mode[i]}, {expr}}},  // {i} {names[i]}")
    out.append("}};\n")
    return "\n".join(out)


def gen_enum_header(cls, doc, names):
    body = ",\n".join(f"        {n} = {i}" for i, n in enumerate(names))
    return (f"{BANNER}#pragma once\n\n#include <QObject>\n\n// {doc}\n"
            f"class {cls} : public QObject\n{{\n    Q_OBJECT\n\npublic:\n"
            f"    enum ID {{\n        InvalidID = -1,\n{body},\n        NumberOfIDs = {len(names)}\n    }};\n"
            f"    Q_ENUM(ID)\n\n    explicit {cls}(QObject* parent = nullptr) : QObject(parent) {{}}\n}};\n")


def generate():
    numbers, choices, ranges = load_tables()
    exprs = load_expressions(numbers, choices, ranges)
    names, item, channel, mode, stems = load_attributes(exprs)
    meters = load_meters()
    return {
        "src/mixer/params/TK46Tables.h": gen_tables_header(numbers, choices, ranges),
        "src/mixer/params/TK46Tables.cpp": gen_tables_source(numbers, choices, ranges),
        "src/mixer/params/TK46Expressions.h": gen_expressions_header(exprs, numbers, choices),
        "src/mixer/params/TK46Expressions.cpp": gen_expressions_source(exprs, numbers, choices),
        "src/mixer/params/RQParamAttrsTK46.cpp": gen_attrs_source(names, item, channel, mode, stems),
        "src/framework/interfaces/RQParamID.h": gen_enum_header(
            "RQParamID", "Every mixer parameter the screens reach, numbered in attribute-table order.", names),
        "src/framework/interfaces/RQMeterID.h": gen_enum_header(
            "RQMeterID", "Every meter the screens reach, numbered as the meter store keys them.", meters),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    try:
        files = generate()
    except DataError as e:
        print(f"gen_params: {e}", file=sys.stderr)
        return 2
    stale = []
    for rel, text in files.items():
        path = os.path.join(args.root, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if args.check:
            stale.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print(f"wrote {rel}")
    if stale:
        print("gen_params: generated sources differ from the data files: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
