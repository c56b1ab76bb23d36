#!/usr/bin/env python3
"""Builds the glyph-name tables of simple fonts: the glyph list (name -> Unicode), the dingbats
list, the base encodings (code -> glyph name) and the widths of the standard 14 fonts.

usage: gen_glyphs.py GLYPHLIST ZAPFDINGBATS AGLFN AFM_DIR OUT.cpp

Standard, Symbol and ZapfDingbats encodings come from the encoded glyphs of the metric files;
WinAnsi and MacRoman from Python's cp1252 and mac_roman codecs named through the glyph list.
"""
import os
import sys

# Standard 14 font name -> metric-compatible AFM file (widths are identical by design).
STANDARD14 = [
    ("Courier", "NimbusMonoPS-Regular"),
    ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"),
    ("Courier-Oblique", "NimbusMonoPS-Italic"),
    ("Helvetica", "NimbusSans-Regular"),
    ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"),
    ("Helvetica-Oblique", "NimbusSans-Italic"),
    ("Symbol", "StandardSymbolsPS"),
    ("Times-Bold", "NimbusRoman-Bold"),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Times-Italic", "NimbusRoman-Italic"),
    ("Times-Roman", "NimbusRoman-Regular"),
    ("ZapfDingbats", "D050000L"),
]

# PDFDocEncoding is Latin-1 except for these codes.
PDFDOC_DIFF = {
    0x18: "breve", 0x19: "caron", 0x1A: "circumflex", 0x1B: "dotaccent", 0x1C: "hungarumlaut",
    0x1D: "ogonek", 0x1E: "ring", 0x1F: "tilde", 0x7F: None,
    0x80: "bullet", 0x81: "dagger", 0x82: "daggerdbl", 0x83: "ellipsis", 0x84: "emdash",
    0x85: "endash", 0x86: "florin", 0x87: "fraction", 0x88: "guilsinglleft", 0x89: "guilsinglright",
    0x8A: "minus", 0x8B: "perthousand", 0x8C: "quotedblbase", 0x8D: "quotedblleft",
    0x8E: "quotedblright", 0x8F: "quoteleft", 0x90: "quoteright", 0x91: "quotesinglbase",
    0x92: "trademark", 0x93: "fi", 0x94: "fl", 0x95: "Lslash", 0x96: "OE", 0x97: "Scaron",
    0x98: "Ydieresis", 0x99: "Zcaron", 0x9A: "dotlessi", 0x9B: "lslash", 0x9C: "oe",
    0x9D: "scaron", 0x9E: "zcaron", 0x9F: None, 0xA0: "Euro", 0xAD: None,
}


def read_list(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, cps = line.split(";")[:2]
            out.append((name, [int(c, 16) for c in cps.split()]))
    return out


def read_afm(path):
    glyphs, codes = {}, {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if not line.startswith("C "):
                continue
            fields = {}
            for part in line.split(";"):
                kv = part.split()
                if len(kv) >= 2:
                    fields[kv[0]] = kv[1]
            name = fields.get("N")
            if not name:
                continue
            glyphs[name] = int(float(fields.get("WX", "0")))
            code = int(fields.get("C", "-1"))
            if 0 <= code < 256:
                codes[code] = name
    return glyphs, codes


def codec_encoding(codec, reverse, overrides):
    enc = [None] * 256
    for c in range(32, 256):
        try:
            ch = bytes([c]).decode(codec)
        except UnicodeDecodeError:
            continue
        if ord(ch) < 32 or 0x7F <= ord(ch) < 0xA0:
            continue
        enc[c] = reverse.get(ord(ch), "uni%04X" % ord(ch))
    for c, n in overrides.items():
        enc[c] = n
    return enc


def c_str(s):
    return "nullptr" if s is None else '"%s"' % s


def main():
    glyphlist, dingbats, aglfn, afm_dir, out_path = sys.argv[1:6]
    agl = read_list(glyphlist)
    zapf = read_list(dingbats)
    reverse = {}
    with open(aglfn, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, name = line.split(";")[:2]
            reverse.setdefault(int(cp, 16), name)
    # Names outside the short list (twosuperior, fi...) come from the full list, first spelling wins.
    for name, cps in agl:
        if len(cps) == 1 and not name.startswith("uni"):
            reverse.setdefault(cps[0], name)

    afms = {std: read_afm(os.path.join(afm_dir, f + ".afm")) for std, f in STANDARD14}
    standard = [None] * 256
    for c, n in afms["Helvetica"][1].items():
        standard[c] = n
    symbol = [None] * 256
    for c, n in afms["Symbol"][1].items():
        symbol[c] = n
    zapfenc = [None] * 256
    for c, n in afms["ZapfDingbats"][1].items():
        zapfenc[c] = n
    # Unused WinAnsi codes stay empty rather than bullets: an invented bullet is worse than nothing in text.
    winansi = codec_encoding("cp1252", reverse, {0xA0: "space", 0xAD: "hyphen"})
    macroman = codec_encoding("mac_roman", reverse, {0xCA: "space", 0xDB: "currency", 0xF0: None})
    pdfdoc = codec_encoding("latin-1", reverse, {})
    for c in range(0x18, 0x20):
        pdfdoc[c] = None
    for c, n in PDFDOC_DIFF.items():
        pdfdoc[c] = n

    L = [
        "// Generated at build time by pdf/font/gen/gen_glyphs.py. The glyph list: BSD licence",
        "// (see third_party/notices/NOTICE-glyphlist.txt); widths of the standard 14 fonts from metric-compatible AFMs.",
        '#include "font/glyph_data.h"',
        "",
        "namespace pdf {",
        "namespace glyphdata {",
        "",
    ]

    def glyph_table(var, entries):
        entries = sorted(entries, key=lambda e: e[0].encode())
        L.append("const GlyphEntry %s[] = {" % var)
        for name, cps in entries:
            cps = (cps + [0, 0, 0, 0])[:4]
            L.append('    {"%s", {0x%X, 0x%X, 0x%X, 0x%X}},' % (name, cps[0], cps[1], cps[2], cps[3]))
        L.append("};")
        L.append("const std::size_t %sCount = %d;" % (var, len(entries)))
        L.append("")

    assert all(len(c) <= 4 for _, c in agl + zapf)
    glyph_table("kGlyphList", agl)
    glyph_table("kDingbatsList", zapf)

    for var, enc in (("kStandardEncoding", standard), ("kWinAnsiEncoding", winansi),
                     ("kMacRomanEncoding", macroman), ("kPdfDocEncoding", pdfdoc),
                     ("kSymbolEncoding", symbol), ("kZapfDingbatsEncoding", zapfenc)):
        L.append("const char* const %s[256] = {" % var)
        for row in range(0, 256, 8):
            L.append("    " + ", ".join(c_str(n) for n in enc[row:row + 8]) + ",")
        L.append("};")
        L.append("")

    for idx, (std, _) in enumerate(STANDARD14):
        glyphs = afms[std][0]
        L.append("static const WidthEntry kWidths%d[] = {" % idx)
        for name in sorted(glyphs, key=lambda n: n.encode()):
            L.append('    {"%s", %d},' % (name, glyphs[name]))
        L.append("};")
    L.append("const StandardMetrics kStandardFonts[] = {")
    for idx, (std, _) in enumerate(STANDARD14):
        L.append('    {"%s", kWidths%d, sizeof(kWidths%d) / sizeof(kWidths%d[0])},' % (std, idx, idx, idx))
    L.append("};")
    L.append("const std::size_t kStandardFontCount = %d;" % len(STANDARD14))
    L += ["", "}  // namespace glyphdata", "}  // namespace pdf", ""]
    tmp = out_path + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(L))
    os.replace(tmp, out_path)


if __name__ == "__main__":
    main()
