#!/usr/bin/env python3
"""Generates the mixer item table of the mixer model from items.csv.

Checks every count and layout rule of the table first, then writes
src/mixer/model/SmdItemTable.h and SmdItemTable.cpp.

    gen_items.py            write the generated sources
    gen_items.py --check    regenerate in memory and fail when the committed sources differ
"""
import csv
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT_DIR = os.path.join(ROOT, 'src', 'mixer', 'model')

IMAGE_SIZE = 1984
BASE_END = 1034           # base items live in 0..1033; the preset banks follow
SLOT_COUNT = 1152
BANK_COUNT = 5
BANK_STRIDE = 190
BANK_SUFFIX = ['_PresetOff', '_Preset1', '_Preset2', '_Preset3', '_Preset4']

# Channel arrays: id -> (channel count, byte stride between channels).
STR_ARY = {1: (2, 6), 2: (3, 4), 3: (3, 10), 4: (6, 84), 5: (4, 1), 6: (2, 3), 7: (3, 3)}

# Detail bit of each image block and the base items that belong to it.
DETAIL_BITS = [
    (0x1, [(0, 4), 248]),
    (0x2, [(5, 8)]),
    (0x4, [(9, 13), 245]),
    (0x8, [14]),
    (0x10, [(193, 202), 226]),
    (0x20, [(203, 211), 224, 225, 246]),
    (0x40, [159, 160]),
    (0x80, [(15, 44), 227, 249, (261, 279)]),
    (0x100, [(45, 63), (229, 244)]),
    (0x200, [(64, 80), (250, 252)]),
    (0x400, [(81, 110), 228, 253, (280, 298)]),
    (0x800, [(111, 124)]),
    (0x1000, [(125, 141), (254, 256)]),
    (0x2000, [(142, 148)]),
    (0x4000, [(149, 158), 247]),
    (0x8000, [(161, 170)]),
    (0x10000, [(171, 192)]),
    (0x20000, [(212, 223)]),
    (0x40000, [(257, 260)]),
    (0x80000, [(299, 306)]),
    (0x100000, [(307, 314)]),
]

# Items not told to task 4.
TASK_2E = [0, 2, 4, 6, 7, 8, (9, 13), 151, 152, 155, 156, 159, 160, 202, 206, 210, 212, 218]

# Base items mirrored by every preset bank, in bank order.
BANK_MIRROR = [(15, 80), 227, (229, 244), (250, 252), (261, 279)]

TYPES = {  # value column -> (size, type, element count)
    'u8': (1, 1, 1), 's8': (1, 0, 1), 'u16': (2, 1, 1), 's16': (2, 0, 1),
    'u32': (4, 1, 1), 's32': (4, 0, 1), 'u8x64': (1, 1, 64),
}


def expand(names):
    out = []
    for e in names:
        if isinstance(e, tuple):
            out.extend(range(e[0], e[1] + 1))
        else:
            out.append(e)
    return out


class Fail(Exception):
    pass


def check(cond, text):
    if not cond:
        raise Fail(text)


def load(path):
    rows = []
    with open(path, newline='') as f:
        for r in csv.DictReader(f):
            size, typ, elems = TYPES[r['type']]
            rel = r['relation']
            rows.append({
                'no': int(r['no']), 'name': r['name'], 'size': size, 'type': typ,
                'elems': elems, 'ary': 0 if r['array'] == '-' else int(r['array']),
                'min': int(r['min']), 'max': int(r['max']), 'default': int(r['default']),
                'offset': int(r['offset']),
                'relation': 0 if rel == '-' else (0xFFFFFFFF if rel == 'item' else int(rel, 16)),
            })
    return rows


def build(rows):
    check(len(rows) == 315, 'expected 315 base items, found %d' % len(rows))
    check([r['no'] for r in rows] == list(range(315)), 'item numbers are not consecutive from 0')
    names = [r['name'] for r in rows]
    check(len(set(names)) == len(names), 'item names are not unique')

    detail = {}
    for bit, names in DETAIL_BITS:
        for n in expand(names):
            check(n not in detail, 'item %d has two detail bits' % n)
            detail[n] = bit
    check(sorted(detail) == list(range(315)), 'not every base item has exactly one detail bit')
    task2e = set(expand(TASK_2E))
    check(len(task2e) == 22, 'expected 22 items with task pattern 0x2E')

    used = bytearray(IMAGE_SIZE)

    def claim(r, offset):
        ch, stride = STR_ARY[r['ary']] if r['ary'] else (1, 0)
        for c in range(ch):
            for e in range(r['elems']):
                for b in range(r['size']):
                    o = offset + c * stride + e * r['size'] + b
                    check(0 <= o < IMAGE_SIZE, '%s: byte %d outside the image' % (r['name'], o))
                    check(not used[o], '%s overlaps another item at byte %d' % (r['name'], o))
                    used[o] = 1

    for r in rows:
        if r['type'] == 1:
            check(0 <= r['min'] <= r['default'] <= r['max'] <= 0xFFFFFFFF,
                  '%s: default outside min..max' % r['name'])
        else:
            check(-2**31 <= r['min'] <= r['default'] <= r['max'] < 2**31,
                  '%s: default outside min..max' % r['name'])
        check(r['offset'] % r['size'] == 0, '%s: misaligned' % r['name'])
        if r['ary']:
            check(r['ary'] in STR_ARY, '%s: unknown channel array' % r['name'])
            check(STR_ARY[r['ary']][1] % r['size'] == 0, '%s: stride breaks alignment' % r['name'])
        claim(r, r['offset'])
        r.update(alias=0xFFFF, task=0x2E if r['no'] in task2e else 0x3E, detail=detail[r['no']])
    check(sum(used[:BASE_END]) == 981, 'base items use %d bytes of 0..1033, expected 981'
          % sum(used[:BASE_END]))
    check(not any(used[BASE_END:]), 'a base item lies in the preset banks')

    mirror = expand(BANK_MIRROR)
    check(len(mirror) == 105 and len(set(mirror)) == 105, 'the bank list must hold 105 items')
    strip = [r for r in rows if r['offset'] < BANK_STRIDE]
    check(all(r['offset'] + r['size'] * r['elems'] <= BANK_STRIDE and r['ary'] == 0
              for r in (rows[n] for n in mirror)), 'a bank item lies outside the preset strip')
    unmirrored = sorted(r['name'] for r in strip if r['no'] not in mirror)
    check(unmirrored == ['Mic1CompEqLinkOnf'],
          'unexpected strip items without a bank copy: %s' % unmirrored)

    items = list(rows)
    for k in range(BANK_COUNT):
        for j, n in enumerate(mirror):
            b = dict(rows[n])
            b.update(no=512 + 128 * k + j, name=b['name'] + BANK_SUFFIX[k], ary=0, relation=0,
                     task=0, detail=0, offset=b['offset'] + BASE_END + BANK_STRIDE * k)
            claim(b, b['offset'])
            items.append(b)
        check(sum(1 for b in items if 512 + 128 * k <= b['no'] <= 616 + 128 * k) == 105,
              'bank %d does not hold 105 items' % k)
    check(len(items) == 840, 'expected 840 filled slots, found %d' % len(items))
    check(len({b['name'] for b in items}) == 840, 'bank names are not unique')
    check(all(b['no'] < SLOT_COUNT for b in items), 'an item number exceeds the table')
    return items


HEADER = '''// Generated by tools/mixer_items/gen_items.py from tools/mixer_items/items.csv. Do not edit.
#pragma once

#include "mixer/model/SmdTypes.h"

#include <cstdint>

// Every mixer item by name; the value is the item number (the table slot).
enum class SmdItem : uint16_t {
%(enum)s
};

constexpr unsigned int SMD_ITEM_COUNT = %(count)d;     // filled slots
constexpr unsigned int SMD_ITEM_SLOTS = %(slots)d;    // slots of sup_mixer_smdItemTbl

// The descriptors, one distinct object each, base items first, then the banks in order.
extern const T_SMD_ITEM sup_mixer_smdItems[SMD_ITEM_COUNT];
// Descriptor by item number; null for an empty slot.
extern const T_SMD_ITEM* const sup_mixer_smdItemTbl[SMD_ITEM_SLOTS];

// Descriptor of a named item, usable in constant expressions.
constexpr const T_SMD_ITEM* smdItem(SmdItem item)
{
    const unsigned int n = static_cast<uint16_t>(item);
    return n < 512 ? &sup_mixer_smdItems[n]
                   : &sup_mixer_smdItems[%(base)d + ((n - 512) / 128) * 105 + (n - 512) %% 128];
}
'''

SOURCE = '''// Generated by tools/mixer_items/gen_items.py from tools/mixer_items/items.csv. Do not edit.
#include "mixer/model/SmdItemTable.h"

// ItemNo, AliasNo, Size, Type, AryInfo, StrAryId, reserved, RelationPtn, TaskPtn, SubFlgPtn,
// Max, Min, Default, reserved, Adrs (offset in the image), Name
const T_SMD_ITEM sup_mixer_smdItems[SMD_ITEM_COUNT] = {
%(items)s
};

const T_SMD_ITEM* const sup_mixer_smdItemTbl[SMD_ITEM_SLOTS] = {
%(slots)s
};
'''


def i32(v):
    return str(v) if v >= -2**31 and v < 2**31 else str(v - 2**32)


def render(items):
    enum = ',\n'.join('    %s = %d' % (b['name'], b['no']) for b in items)
    lines = []
    for b in items:
        ary = 0x8000 | b['elems'] if b['elems'] > 1 else 0
        lims = [b['max'], b['min'], b['default']]
        lims = ['static_cast<int32_t>(%du)' % v if v >= 2**31 else i32(v) for v in lims]
        lines.append('    {%d, 0x%X, %d, %d, 0x%X, %d, 0, 0x%X, 0x%X, 0x%X, %s, %s, %s, 0, %d, "%s"},'
                     % (b['no'], b['alias'], b['size'], b['type'], ary, b['ary'], b['relation'],
                        b['task'], b['detail'], lims[0], lims[1], lims[2], b['offset'], b['name']))
    index = {b['no']: i for i, b in enumerate(items)}
    slots = []
    for n in range(SLOT_COUNT):
        slots.append('    &sup_mixer_smdItems[%d],' % index[n] if n in index else '    nullptr,')
    header = HEADER % {'enum': enum, 'count': len(items), 'slots': SLOT_COUNT, 'base': 315}
    source = SOURCE % {'items': '\n'.join(lines), 'slots': '\n'.join(slots)}
    return {'SmdItemTable.h': header, 'SmdItemTable.cpp': source}


def main(argv):
    check_only = '--check' in argv
    try:
        files = render(build(load(os.path.join(HERE, 'items.csv'))))
    except Fail as e:
        print('gen_items.py: %s' % e, file=sys.stderr)
        return 1
    stale = []
    for name, text in files.items():
        path = os.path.join(OUT_DIR, name)
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check_only:
            stale.append(name)
        else:
            with open(path, 'w') as f:
                f.write(text)
    if stale:
        print('gen_items.py: generated sources differ: %s' % ', '.join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
