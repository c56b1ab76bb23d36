#!/usr/bin/env python3
"""Writes one small hand-written PDF per drawing feature (shadings, patterns, soft masks, blend
modes, constant alpha, transparency groups, knockout and isolated groups, rotated and masked images, text
clipping, dash phase, Type 3 glyphs, plain text and paths), so that the drawing comparison shows
every feature group even where the corpus has few pages of it.

usage: feature_pages.py OUTDIR      (writes OUTDIR/<feature>.pdf, prints the names)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "gen"))
from minipdf import Pdf  # noqa: E402

# Page size of every generated page, in points: small pages render and compare quickly.
SIDE = 300

# Made-up font names: the reference substitutes a system face, as the control does.
SANS, SERIF = "PlainSans", "PlainSerif"


def page(build):
    """A one-page document. build(pdf) adds what the page needs and returns (content, resources)."""
    pdf = Pdf()
    content, resources = build(pdf)
    stream = pdf.stream(content, compress=True)
    pages = pdf.reserve()
    kid = pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Resources << %s >> /Contents %d 0 R >>"
                  % (pages, SIDE, SIDE, resources, stream))
    pdf.set(pages, "<< /Type /Pages /Count 1 /Kids [%d 0 R] >>" % kid)
    return pdf.bytes(pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages))


def font(pdf, name):
    return pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /%s /Encoding /WinAnsiEncoding >>" % name)


def rgb_shading(kind, coords, c0, c1, extend="false false"):
    """An axial (2) or radial (3) shading from colour c0 to c1, as a dictionary."""
    return ("<< /ShadingType %d /ColorSpace /DeviceRGB /Coords [%s] /Extend [%s] "
            "/Function << /FunctionType 2 /Domain [0 1] /C0 [%s] /C1 [%s] /N 1 >> >>" % (kind, coords, extend, c0, c1))


def shading_page(shading, content):
    """A page painting `shading` (resource /Sh0) with the sh operator in `content`."""
    return lambda pdf: (content, "/Shading << /Sh0 %d 0 R >>" % pdf.add(shading))


def tiling_pattern(pdf):
    cell = pdf.stream("1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f",
                      entries="/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] "
                              "/XStep 20 /YStep 20 /Resources << >>")
    return "/Pattern cs /P0 scn 50 50 200 200 re f", "/Pattern << /P0 %d 0 R >>" % cell


def shading_pattern(pdf):
    pat = pdf.add("<< /Type /Pattern /PatternType 2 /Shading %s >>" % rgb_shading(2, "0 50 0 250", "0 0.6 0", "1 1 1"))
    return "/Pattern cs /P0 scn 50 50 200 200 re f 0 g 30 w 150 150 m 280 280 l S", "/Pattern << /P0 %d 0 R >>" % pat


def soft_mask(pdf):
    mask = pdf.stream("1 g 50 50 100 200 re f 0.5 g 150 50 100 200 re f",
                      entries="/Type /XObject /Subtype /Form /BBox [0 0 %d %d] "
                              "/Group << /S /Transparency /CS /DeviceGray >>" % (SIDE, SIDE))
    gs = pdf.add("<< /Type /ExtGState /SMask << /S /Luminosity /G %d 0 R >> >>" % mask)
    return "/GS0 gs 0 0 1 rg 20 20 260 260 re f", "/ExtGState << /GS0 %d 0 R >>" % gs


def blend_mode(pdf):
    gs = pdf.add("<< /Type /ExtGState /BM /Multiply >>")
    return ("1 1 0 rg 40 60 140 180 re f /GS0 gs 0 1 1 rg 120 60 140 180 re f",
            "/ExtGState << /GS0 %d 0 R >>" % gs)


def constant_alpha(pdf):
    gs = pdf.add("<< /Type /ExtGState /ca 0.5 /CA 0.5 >>")
    return ("0 g 150 0 150 300 re f /GS0 gs 1 0 0 rg 50 100 200 100 re f 0 0 1 RG 20 w 50 250 m 250 250 l S",
            "/ExtGState << /GS0 %d 0 R >>" % gs)


def transparency_group(pdf):
    group = pdf.stream("1 0 0 rg 60 60 120 120 re f 0 0 1 rg 120 120 120 120 re f",
                       entries="/Type /XObject /Subtype /Form /BBox [0 0 %d %d] "
                               "/Group << /S /Transparency /I true /K false >>" % (SIDE, SIDE))
    gs = pdf.add("<< /Type /ExtGState /ca 0.5 >>")
    return "/GS0 gs /Fm0 Do", "/XObject << /Fm0 %d 0 R >> /ExtGState << /GS0 %d 0 R >>" % (group, gs)


def knockout_group(pdf):
    """Two half-transparent rectangles overlapping over a green band, in a knockout group (left:
    where they overlap only the later one shows, over the band) and in an ordinary one (right:
    the later one lies over both)."""
    def group(knockout, x):
        return pdf.stream("/A gs 1 0 0 rg %d 40 90 220 re f 0 0 1 rg %d 40 90 220 re f" % (x, x + 45),
                          entries="/Type /XObject /Subtype /Form /BBox [0 0 %d %d] "
                                  "/Group << /S /Transparency /K %s >> /Resources << /ExtGState << /A %d 0 R >> >>"
                                  % (SIDE, SIDE, knockout, gs))
    gs = pdf.add("<< /Type /ExtGState /ca 0.5 >>")
    return ("0 0.6 0 rg 0 110 %d 80 re f /Fm0 Do /Fm1 Do" % SIDE,
            "/XObject << /Fm0 %d 0 R /Fm1 %d 0 R >>" % (group("true", 10), group("false", 155)))


def isolated_group(pdf):
    """Isolated groups of a half-transparent rectangle over a yellow band, laid on the page by
    Difference (left) and by Multiply at alpha 0.7 (right): the group's own colour and opacity
    blend with the page."""
    alpha = pdf.add("<< /Type /ExtGState /ca 0.5 >>")
    def group(colour, x):
        return pdf.stream("/A gs %s rg %d 60 110 180 re f" % (colour, x),
                          entries="/Type /XObject /Subtype /Form /BBox [0 0 %d %d] /Group << /S /Transparency /I true >> "
                                  "/Resources << /ExtGState << /A %d 0 R >> >>" % (SIDE, SIDE, alpha))
    return ("1 1 0 rg 0 100 %d 100 re f q /D gs /Fm0 Do Q q /M gs /Fm1 Do Q" % SIDE,
            "/XObject << /Fm0 %d 0 R /Fm1 %d 0 R >> /ExtGState << /D << /BM /Difference >> "
            "/M << /BM /Multiply /ca 0.7 >> >>" % (group("0 0 1", 20), group("1 0 0.5", 160)))


def quadrant_image(pdf, side=8):
    """An RGB image in four colours, Flate-compressed."""
    rows = []
    for y in range(side):
        row = bytearray()
        for x in range(side):
            top, left = y < side // 2, x < side // 2
            row += bytes((255, 0, 0) if top and left else (0, 160, 0) if top else (0, 0, 255) if left else (255, 200, 0))
        rows.append(bytes(row))
    return pdf.stream(zlib.compress(b"".join(rows)),
                      entries="/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8 /Filter /FlateDecode" % (side, side))


def rotated_image(pdf):
    im = quadrant_image(pdf)
    return ("q 1 0 0 1 150 150 cm 0.866 0.5 -0.5 0.866 0 0 cm 160 0 0 160 -80 -80 cm /Im0 Do Q",
            "/XObject << /Im0 %d 0 R >>" % im)


def image_flate(pdf):
    im = quadrant_image(pdf)
    return "q 200 0 0 200 50 50 cm /Im0 Do Q", "/XObject << /Im0 %d 0 R >>" % im


def image_jpeg(pdf):
    """A JPEG made by ImageMagick; None where it is not installed."""
    convert = shutil.which("convert")
    if not convert:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "g.jpg")
        subprocess.run([convert, "-size", "64x48", "gradient:red-blue", "-quality", "90", path], check=True)
        data = open(path, "rb").read()
    im = pdf.stream(data, entries="/Type /XObject /Subtype /Image /Width 64 /Height 48 /ColorSpace /DeviceRGB "
                                  "/BitsPerComponent 8 /Filter /DCTDecode")
    return "q 200 0 0 150 50 75 cm /Im0 Do Q", "/XObject << /Im0 %d 0 R >>" % im


def stencil_mask(pdf):
    bits = bytes([0xF0, 0xF0] * 4 + [0x0F, 0x0F] * 4) * 2  # 16 x 16, one bit a pixel: a checkerboard
    im = pdf.stream(bits, entries="/Type /XObject /Subtype /Image /Width 16 /Height 16 /ImageMask true "
                                  "/BitsPerComponent 1")
    return "0.8 0 0 rg q 200 0 0 200 50 50 cm /Im0 Do Q", "/XObject << /Im0 %d 0 R >>" % im


def text_clip(pdf):
    f = font(pdf, SANS)
    return ("BT /F0 90 Tf 7 Tr 20 120 Td (CLIP) Tj ET 1 0 0 rg 0 0 %d %d re f" % (SIDE, SIDE),
            "/Font << /F0 %d 0 R >>" % f)


def dash_phase(pdf):
    lines = ["0 g 8 w"]
    for i, phase in enumerate((0, 10, 20, 30)):
        y = 250 - 50 * i
        lines.append("[30 20] %d d 30 %d m 270 %d l S" % (phase, y, y))
    return "\n".join(lines), ""


def type3_text(pdf):
    square = pdf.stream("1000 0 0 0 750 750 d1 0 0 750 750 re f")
    triangle = pdf.stream("1000 0 0 0 750 750 d1 0 0 m 750 0 l 375 750 l f")
    f = pdf.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] "
                "/CharProcs << /sq %d 0 R /tr %d 0 R >> /Encoding << /Type /Encoding /Differences [65 /sq /tr] >> "
                "/FirstChar 65 /LastChar 66 /Widths [1000 1000] /Resources << >> >>" % (square, triangle))
    return "0 0 0.6 rg BT /F0 40 Tf 30 200 Td (ABABAB) Tj 0 -80 Td (BABA) Tj ET", "/Font << /F0 %d 0 R >>" % f


def text_plain(pdf):
    sans, serif = font(pdf, SANS), font(pdf, SERIF)
    ops = ["BT /F0 12 Tf 14 TL 20 270 Td"]
    for line in ("Plain text in a substituted sans face,", "twelve points, as most pages set it.",
                 "Letters differ in shape; lines must not."):
        ops.append("(%s) Tj T*" % line)
    ops.append("/F1 24 Tf 28 TL T* (Serif, 24 points) Tj T* (second line) Tj ET")
    return "\n".join(ops), "/Font << /F0 %d 0 R /F1 %d 0 R >>" % (sans, serif)


def vector_paths(pdf):
    return ("0 0.5 0 rg 40 40 100 100 re f 1 0 0 RG 6 w 1 j 160 40 m 260 140 l 160 140 l h S "
            "0 0 1 rg 150 200 m 150 280 250 280 250 200 c 200 160 l f"), ""


FEATURES = {
    "shading-axial": shading_page(rgb_shading(2, "50 0 250 0", "1 0 0", "0 0 1", "true true"),
                                  "q 50 50 200 200 re W n /Sh0 sh Q"),
    "shading-radial": shading_page(rgb_shading(3, "150 150 0 150 150 110", "1 1 0", "0 0.4 0"), "/Sh0 sh"),
    "pattern-tiling": tiling_pattern,
    "pattern-shading": shading_pattern,
    "soft-mask": soft_mask,
    "blend-mode": blend_mode,
    "constant-alpha": constant_alpha,
    "transparency-group": transparency_group,
    "knockout-group": knockout_group,
    "isolated-group": isolated_group,
    "image-rotated": rotated_image,
    "image-flate": image_flate,
    "image-dct": image_jpeg,
    "image-stencil": stencil_mask,
    "text-clip": text_clip,
    "dash-phase": dash_phase,
    "type3-font": type3_text,
    "text-plain": text_plain,
    "vector-paths": vector_paths,
}


def write_all(outdir):
    """Writes every feature page that can be made here; returns their paths."""
    os.makedirs(outdir, exist_ok=True)
    written = []
    for name, build in FEATURES.items():
        made = []

        def recorded(pdf, build=build):
            result = build(pdf)
            made.append(result is not None)
            return result or ("", "")
        data = page(recorded)
        if not made[0]:
            continue
        path = os.path.join(outdir, name + ".pdf")
        with open(path, "wb") as f:
            f.write(data)
        written.append(path)
    return written


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for p in write_all(sys.argv[1]):
        print(p)
