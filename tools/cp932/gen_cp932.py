#!/usr/bin/env python3
"""Code page 932 tables for the platform library.

The mapping was taken once from the C library's iconv converter ("CP932") with
--from-iconv and is kept in cp932.txt. Without options the script reads cp932.txt,
checks it and writes src/platform/codec/Cp932Tables.cpp; --check compares instead.

Forward table: 60 rows of 188 cells. Row = lead - 0x81 (0x81-0x9F) or lead - 0xC1
(0xE0-0xFC); cell = trail - 0x40 (0x40-0x7E) or trail - 0x41 (0x80-0xFC). 0 = unassigned.

Reverse table, 65,536 entries by code point. Several codes decode to the same code point
(the NEC special characters of lead 0x87, the NEC-selected IBM extensions of leads
0xED-0xEE and the IBM extensions of leads 0xFA-0xFC overlap each other and JIS X 0208).
The rule for such duplicates: the code of the first group in this order wins,
  1. JIS X 0208 (every lead not named below),
  2. NEC special characters (lead 0x87),
  3. IBM extensions (leads 0xFA-0xFC),
  4. NEC-selected IBM extensions (leads 0xED-0xEE),
and within one group the lowest code. This is also what the converter chooses when it
encodes (--from-iconv verifies that). Besides the double-byte codes the reverse table maps
U+0000-U+007F to themselves and U+FF61-U+FF9F to the single bytes 0xA1-0xDF; the
converter's one-way mappings (for example U+301C to 0x8160) are not taken over.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(HERE, "cp932.txt")
OUT = os.path.join(ROOT, "src", "platform", "codec", "Cp932Tables.cpp")

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))
ROWS, CELLS = 60, 188

# Counts the checked-in mapping must have; a changed converter shows here first.
EXPECTED_ASSIGNED = 9604
EXPECTED_DISTINCT = 9206  # code points; the other 398 codes are duplicates
EXPECTED_USER_AREA = 1880


def row_of(lead):
    return lead - 0x81 if lead <= 0x9F else lead - 0xC1


def cell_of(trail):
    return trail - 0x40 if trail <= 0x7E else trail - 0x41


def group(code):
    lead = code >> 8
    if lead == 0x87:
        return 1
    if 0xFA <= lead <= 0xFC:
        return 2
    if 0xED <= lead <= 0xEE:
        return 3
    return 0


def from_iconv():
    import ctypes
    import ctypes.util

    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    libc.iconv_open.restype = ctypes.c_void_p
    libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    libc.iconv.restype = ctypes.c_size_t
    libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                           ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                           ctypes.POINTER(ctypes.c_size_t)]
    fail = ctypes.c_size_t(-1).value

    def opener(to, frm):
        cd = libc.iconv_open(to, frm)
        if cd is None or cd == fail:
            sys.exit("iconv cannot convert %s -> %s" % (frm, to))
        return cd

    def run(cd, data):
        libc.iconv(cd, None, None, None, None)
        inb = ctypes.create_string_buffer(data, len(data))
        outb = ctypes.create_string_buffer(16)
        ip = ctypes.c_char_p(ctypes.addressof(inb))
        op = ctypes.c_char_p(ctypes.addressof(outb))
        il = ctypes.c_size_t(len(data))
        ol = ctypes.c_size_t(16)
        r = libc.iconv(cd, ctypes.byref(ip), ctypes.byref(il), ctypes.byref(op), ctypes.byref(ol))
        if r == fail or il.value:
            return None
        return outb.raw[:16 - ol.value]

    dec = opener(b"UTF-32BE", b"CP932")
    enc = opener(b"CP932", b"UTF-32BE")
    table = {}
    for lead in LEADS:
        for trail in TRAILS:
            out = run(dec, bytes([lead, trail]))
            if out is None or len(out) != 4:
                continue
            cp = int.from_bytes(out, "big")
            if cp > 0xFFFF:
                sys.exit("code %04X decodes beyond the BMP" % (lead << 8 | trail))
            table[lead << 8 | trail] = cp
    # The duplicate rule must agree with the converter's own encoder.
    reverse = build_reverse(table)
    for cp, code in sorted(reverse.items()):
        if cp < 0x80 or 0xFF61 <= cp <= 0xFF9F:
            continue
        got = run(enc, cp.to_bytes(4, "big"))
        want = bytes([code >> 8, code & 0xFF])
        if got != want:
            sys.exit("duplicate rule disagrees with iconv at U+%04X: %s vs %s" % (cp, got, want))
    with open(DATA, "w") as f:
        f.write("# Code page 932 double-byte codes: lead byte, then 188 code points by trail byte\n")
        f.write("# (0x40-0x7E, 0x80-0xFC); 0000 is unassigned. Taken from the C library's iconv.\n")
        for lead in LEADS:
            cells = ["%04X" % table.get(lead << 8 | t, 0) for t in TRAILS]
            f.write("%02X %s\n" % (lead, " ".join(cells)))


def read_data():
    table = {}
    leads_seen = []
    with open(DATA) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.split()
            lead = int(parts[0], 16)
            cells = [int(x, 16) for x in parts[1:]]
            if lead not in LEADS or len(cells) != CELLS:
                sys.exit("bad row %02X with %d cells" % (lead, len(cells)))
            leads_seen.append(lead)
            for trail, cp in zip(TRAILS, cells):
                if cp:
                    table[lead << 8 | trail] = cp
    if leads_seen != LEADS:
        sys.exit("rows missing or out of order")
    return table


def build_reverse(table):
    reverse = {}
    for code, cp in table.items():
        best = reverse.get(cp)
        if best is None or (group(code), code) < (group(best), best):
            reverse[cp] = code
    for cp in range(0x80):
        reverse[cp] = cp
    for cp in range(0xFF61, 0xFFA0):
        reverse[cp] = cp - 0xFF61 + 0xA1
    return reverse


def check(table):
    if len(table) != EXPECTED_ASSIGNED:
        sys.exit("expected %d assigned codes, found %d" % (EXPECTED_ASSIGNED, len(table)))
    if len(set(table.values())) != EXPECTED_DISTINCT:
        sys.exit("expected %d distinct code points" % EXPECTED_DISTINCT)
    fixed = {0x8160: 0xFF5E, 0x815F: 0xFF3C, 0x82A0: 0x3042, 0xF040: 0xE000, 0xF9FC: 0xE757}
    for code, cp in fixed.items():
        if table.get(code) != cp:
            sys.exit("fixed point %04X -> U+%04X not met" % (code, cp))
    user = [c for c in table if 0xF0 <= c >> 8 <= 0xF9]
    if len(user) != EXPECTED_USER_AREA:
        sys.exit("user area holds %d codes" % len(user))
    for i, code in enumerate(sorted(user)):
        if table[code] != 0xE000 + i:
            sys.exit("user area code %04X is not U+%04X" % (code, 0xE000 + i))


def render(table):
    reverse = build_reverse(table)
    out = []
    out.append("// Generated by tools/cp932/gen_cp932.py from tools/cp932/cp932.txt. Do not edit.\n")
    out.append('#include "platform/codec/Cp932Tables.h"\n\n')
    out.append("namespace Cp932 {\n\n")
    out.append("const uint16_t kToUnicode[kRows][kCells] = {\n")
    for lead in LEADS:
        cells = [table.get(lead << 8 | t, 0) for t in TRAILS]
        out.append("    {  // lead 0x%02X\n" % lead)
        for i in range(0, CELLS, 12):
            out.append("        " + ",".join("0x%04X" % c if c else "0" for c in cells[i:i + 12]) + ",\n")
        out.append("    },\n")
    out.append("};\n\n")
    out.append("const uint16_t kFromUnicode[65536] = {\n")
    for base in range(0, 0x10000, 16):
        vals = [reverse.get(cp, 0) for cp in range(base, base + 16)]
        if not any(vals):
            out.append("    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n")
        else:
            out.append("    " + ",".join("0x%04X" % v if v else "0" for v in vals) + ",  // U+%04X\n" % base)
    out.append("};\n\n")
    out.append("}  // namespace Cp932\n")
    return "".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--from-iconv", action="store_true", help="take the mapping from iconv again")
    ap.add_argument("--check", action="store_true", help="compare with the committed source")
    args = ap.parse_args()
    if args.from_iconv:
        from_iconv()
    table = read_data()
    check(table)
    text = render(table)
    if args.check:
        with open(OUT) as f:
            if f.read() != text:
                sys.exit("%s is out of date; run tools/cp932/gen_cp932.py" % OUT)
        return
    with open(OUT, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
