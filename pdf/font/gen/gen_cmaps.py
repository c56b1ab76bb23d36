#!/usr/bin/env python3
"""Compiles the predefined CJK CMaps (encoding CMaps and the CID-to-Unicode *-UCS2 CMaps of the
CNS1, GB1, Japan1 and Korea1 character collections) into compact varint blobs that
the engine parses lazily (see pdf/font/predefined_cmaps.cpp for the reader of this format).

usage: gen_cmaps.py CMAP_ROOT OUT.cpp

Blob layout, every number an unsigned LEB128 varint:
  wmode, usecmap (length, bytes), registry (length, bytes), ordering (length, bytes), supplement
  codespace: count, then (nbytes, lo, hi) each
  cid ranges:     groups, then per group nbytes, count, entries (lo - previous lo, hi - lo, zigzag(cid - previous cid))
  notdef ranges:  same as cid ranges
  unicode ranges: groups, then per group nbytes, count, entries (lo - previous lo, hi - lo, nchars,
                  nchars == 1: zigzag(code point - previous code point), else the code points)
"""
import glob
import os
import re
import sys

# The collections' folders under the cMap root are found by their ordering suffix.
ORDERINGS = ["CNS1", "GB1", "Japan1", "Korea1"]
# UTF-8 and UTF-32 CMaps are read through the UTF16 ones (predefined_cmaps.cpp); leaving them out halves the data.
SKIP_RE = re.compile(r"-UTF8-|-UTF32-")
ENCODING_RE = re.compile(r"(^|-)(H|V)$")


def wanted(coll, ordering, name):
    if name == coll + "-UCS2":
        return True
    # Names carrying the registry prefix of the collection's folder (its name minus the ordering)
    # are the collection's own CID CMaps, not encodings a document names.
    if SKIP_RE.search(name) or name.startswith(coll[:-len(ordering)]):
        return False
    return bool(ENCODING_RE.search(name))


TOKEN_RE = re.compile(rb"<[0-9A-Fa-f\s]*>|\[|\]|/[^\s/<>\[\]()]*|\([^)]*\)|[^\s/<>\[\]()]+")


def tokens(data):
    data = re.sub(rb"%[^\r\n]*", b"", data)
    return TOKEN_RE.findall(data)


def hexval(tok):
    h = re.sub(rb"\s", b"", tok[1:-1])
    return int(h, 16) if h else 0, max(1, (len(h) + 1) // 2)


def utf16_to_cps(tok):
    h = re.sub(rb"\s", b"", tok[1:-1]).decode()
    if len(h) % 4:
        h = "0" * (4 - len(h) % 4) + h
    units = [int(h[i:i + 4], 16) for i in range(0, len(h), 4)]
    out, i = [], 0
    while i < len(units):
        u = units[i]
        if 0xD800 <= u < 0xDC00 and i + 1 < len(units) and 0xDC00 <= units[i + 1] < 0xE000:
            out.append(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00))
            i += 2
        else:
            out.append(u)
            i += 1
    return out


class CMap:
    def __init__(self):
        self.wmode = 0
        self.usecmap = ""
        self.registry = ""
        self.ordering = ""
        self.supplement = 0
        self.codespace = []   # (nbytes, lo, hi)
        self.cid = []         # (nbytes, lo, hi, cid)
        self.notdef = []
        self.uni = []         # (nbytes, lo, hi, [cps])


def parse(data):
    cm = CMap()
    t = tokens(data)
    i, n = 0, len(t)
    while i < n:
        k = t[i]
        if k == b"usecmap" and i > 0:
            cm.usecmap = t[i - 1][1:].decode()
        elif k == b"/WMode" and i + 1 < n:
            cm.wmode = int(t[i + 1])
        elif k == b"/Registry" and i + 1 < n:
            cm.registry = t[i + 1][1:-1].decode()
        elif k == b"/Ordering" and i + 1 < n:
            cm.ordering = t[i + 1][1:-1].decode()
        elif k == b"/Supplement" and i + 1 < n:
            cm.supplement = int(t[i + 1])
        elif k == b"begincodespacerange":
            i += 1
            while t[i] != b"endcodespacerange":
                lo, nb = hexval(t[i])
                hi, _ = hexval(t[i + 1])
                cm.codespace.append((nb, lo, hi))
                i += 2
        elif k in (b"begincidrange", b"beginnotdefrange"):
            end = b"endcidrange" if k == b"begincidrange" else b"endnotdefrange"
            dst = cm.cid if k == b"begincidrange" else cm.notdef
            i += 1
            while t[i] != end:
                lo, nb = hexval(t[i])
                hi, _ = hexval(t[i + 1])
                dst.append((nb, lo, hi, int(t[i + 2])))
                i += 3
        elif k == b"begincidchar":
            i += 1
            while t[i] != b"endcidchar":
                lo, nb = hexval(t[i])
                cm.cid.append((nb, lo, lo, int(t[i + 1])))
                i += 2
        elif k == b"beginbfchar":
            i += 1
            while t[i] != b"endbfchar":
                lo, nb = hexval(t[i])
                cm.uni.append((nb, lo, lo, utf16_to_cps(t[i + 1])))
                i += 2
        elif k == b"beginbfrange":
            i += 1
            while t[i] != b"endbfrange":
                lo, nb = hexval(t[i])
                hi, _ = hexval(t[i + 1])
                if t[i + 2] == b"[":
                    j = i + 3
                    c = lo
                    while t[j] != b"]":
                        cm.uni.append((nb, c, c, utf16_to_cps(t[j])))
                        c += 1
                        j += 1
                    i = j + 1
                    continue
                cps = utf16_to_cps(t[i + 2])
                if len(cps) == 1:
                    cm.uni.append((nb, lo, hi, cps))
                else:  # several characters: only the last one steps, so each code is its own entry
                    for c in range(lo, hi + 1):
                        cm.uni.append((nb, c, c, cps[:-1] + [cps[-1] + c - lo]))
                i += 3
        i += 1
    return cm


def varint(v, out):
    assert v >= 0
    while True:
        b = v & 0x7F
        v >>= 7
        if v:
            out.append(b | 0x80)
        else:
            out.append(b)
            return


def zigzag(v):
    return (v << 1) if v >= 0 else ((-v) << 1) - 1


def put_str(s, out):
    b = s.encode()
    varint(len(b), out)
    out.extend(b)


def put_groups(entries, out, emit):
    entries = sorted(entries, key=lambda e: (e[0], e[1]))
    groups = []
    for e in entries:
        if not groups or groups[-1][0] != e[0]:
            groups.append((e[0], []))
        groups[-1][1].append(e)
    varint(len(groups), out)
    for nb, items in groups:
        varint(nb, out)
        varint(len(items), out)
        prev_lo, state = 0, [0]
        for e in items:
            varint(e[1] - prev_lo, out)
            varint(e[2] - e[1], out)
            emit(e, out, state)
            prev_lo = e[1]


def emit_cid(e, out, state):
    varint(zigzag(e[3] - state[0]), out)
    state[0] = e[3]


def emit_uni(e, out, state):
    cps = e[3]
    varint(len(cps), out)
    if len(cps) == 1:
        varint(zigzag(cps[0] - state[0]), out)
        state[0] = cps[0]
    else:
        for c in cps:
            varint(c, out)


def encode(cm):
    out = bytearray()
    varint(cm.wmode, out)
    put_str(cm.usecmap, out)
    put_str(cm.registry, out)
    put_str(cm.ordering, out)
    varint(cm.supplement, out)
    varint(len(cm.codespace), out)
    for nb, lo, hi in cm.codespace:
        varint(nb, out)
        varint(lo, out)
        varint(hi, out)
    put_groups(cm.cid, out, emit_cid)
    put_groups(cm.notdef, out, emit_cid)
    put_groups(cm.uni, out, emit_uni)
    return bytes(out)


def c_literal(b):
    # Octal escapes always end after three digits, so no escape can swallow the next character.
    parts, line = [], []
    for i, c in enumerate(b):
        if 32 <= c < 127 and c not in (34, 92, 63) and not (48 <= c <= 55):
            line.append(chr(c))
        else:
            line.append("\\%03o" % c)
        if len(line) >= 100:
            parts.append('"' + "".join(line) + '"')
            line = []
    if line or not parts:
        parts.append('"' + "".join(line) + '"')
    return "\n    ".join(parts)


def collection_folders(root):
    """(folder name, ordering) of each collection, found by the folder's ordering suffix."""
    out = []
    for ordering in ORDERINGS:
        found = sorted(glob.glob(os.path.join(glob.escape(root), "*-" + ordering)))
        found = [f for f in found if os.path.isdir(f)]
        if len(found) != 1:
            sys.exit("gen_cmaps: expected one *-%s folder in %s, found %d" % (ordering, root, len(found)))
        out.append((os.path.basename(found[0]), ordering))
    return out


def main():
    root, out_path = sys.argv[1], sys.argv[2]
    maps = {}
    for coll, ordering in collection_folders(root):
        folder = os.path.join(root, coll)
        for name in sorted(os.listdir(folder)):
            if wanted(coll, ordering, name):
                with open(os.path.join(folder, name), "rb") as f:
                    maps[name] = parse(f.read())
    for name, cm in maps.items():
        if cm.usecmap and cm.usecmap not in maps:
            sys.exit("gen_cmaps: %s uses %s, which is not converted" % (name, cm.usecmap))
    names = sorted(maps)
    lines = [
        "// Generated at build time by pdf/font/gen/gen_cmaps.py from poppler-data's cMap/ folder.",
        "// The CMap data is under the BSD licence in third_party/notices/NOTICE-cmap.txt.",
        '#include "font/cmap_data.h"',
        "",
        "namespace pdf {",
        "namespace cmapdata {",
        "",
    ]
    total = 0
    for idx, name in enumerate(names):
        blob = encode(maps[name])
        total += len(blob)
        lines.append("static const char kBlob%d[] =\n    %s;" % (idx, c_literal(blob)))
    lines.append("")
    lines.append("const Entry kEntries[] = {")
    for idx, name in enumerate(names):
        lines.append('    {"%s", kBlob%d, sizeof(kBlob%d) - 1},' % (name, idx, idx))
    lines.append("};")
    lines.append("const std::size_t kEntryCount = %d;" % len(names))
    lines.append("")
    lines.append("}  // namespace cmapdata")
    lines.append("}  // namespace pdf")
    tmp = out_path + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, out_path)
    print("gen_cmaps: %d CMaps, %d bytes" % (len(names), total))


if __name__ == "__main__":
    main()
