#!/usr/bin/env python3
"""Writes the fuzz target's own seeds into tests/fuzz/seeds: content streams that must be read
as they decode (an inflate bomb, tokens cut between streams, inline images, long items, every
filter and predictor on content). Run again after changing it; the output is deterministic."""
import base64
import os
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gen"))
from minipdf import Pdf  # noqa: E402

MIB = 1 << 20
TEXT = b"\nBT /F1 12 Tf 10 50 Td (after the blanks) Tj ET\n"
FONT = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"


def bomb(mib, tail, fill=b" "):
    """zlib data for mib MiB of fill and then tail: after a full flush every MiB compresses to
    the same block, so one block is repeated; the checksum is computed piece by piece."""
    chunk = fill * MIB
    c = zlib.compressobj(9)
    first = c.compress(chunk) + c.flush(zlib.Z_FULL_FLUSH)
    block = c.compress(chunk) + c.flush(zlib.Z_FULL_FLUSH)
    end = zlib.compressobj(9, zlib.DEFLATED, -15)  # the dictionary was reset: raw deflate goes on
    data = first + block * (mib - 2) + end.compress(tail) + end.flush()
    adler = 1
    for _ in range(mib):
        adler = zlib.adler32(chunk, adler)
    return data + zlib.adler32(tail, adler).to_bytes(4, "big")


def page(pdf, contents, resources=""):
    """Adds the catalog, one page with /Contents `contents` and /F1 (plus `resources`)."""
    font = pdf.add(FONT)
    catalog, tree = pdf.reserve(), pdf.reserve()
    p = pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 200 100] /Contents %s "
                "/Resources << /Font << /F1 %d 0 R >> %s >> >>" % (tree, contents, font, resources))
    pdf.set(catalog, "<< /Type /Catalog /Pages %d 0 R >>" % tree)
    pdf.set(tree, "<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % p)
    return pdf.bytes(catalog)


def png_rows(data, columns):
    out = b""
    for i in range(0, len(data), columns):
        out += b"\x00" + data[i:i + columns]
    return out


def seeds():
    s = {}
    pdf = Pdf()
    one = pdf.stream(zlib.compress(bomb(1024, TEXT), 9), "/Filter [/FlateDecode /FlateDecode] ")  # 3 KiB
    s["inflate_bomb_1gib_flate_twice.pdf"] = page(pdf, "%d 0 R" % one)

    pdf = Pdf()
    a = pdf.stream("BT /F1 12 Tf 10 50 Td (Hel")
    b = pdf.stream("lo) Tj 0 -14 Td [(split) -250 (TJ")
    c = pdf.stream(")] TJ ET")
    s["contents_array_tokens_across_streams.pdf"] = page(pdf, "[%d 0 R %d 0 R %d 0 R %d 0 R]" % (a, b, a, c))

    pdf = Pdf()
    img = b"q 8 0 0 8 10 10 cm BI /W 4 /H 2 /BPC 8 /CS /G ID \x01EI\n\x02\x03 EI\x04\xff\x00\x10\nEI Q\n"
    one = pdf.stream(zlib.compress(img * 3 + TEXT), "/Filter /FlateDecode ")
    s["inline_image_ei_in_data.pdf"] = page(pdf, "%d 0 R" % one)

    pdf = Pdf()
    one = pdf.stream(bomb(6, b") Tj" + TEXT, b"a"), "/Filter /FlateDecode ")
    s["string_token_6mib.pdf"] = page(pdf, "%d 0 R" % one)

    pdf = Pdf()
    numbers = b"[" + b"0 " * 600000 + b"] TJ" + TEXT
    one = pdf.stream(zlib.compress(numbers, 9), "/Filter /FlateDecode ")
    s["array_of_600k_numbers.pdf"] = page(pdf, "%d 0 R" % one)

    pdf = Pdf()
    twice = "/Filter [/FlateDecode /FlateDecode] "
    form = pdf.stream(zlib.compress(bomb(256, TEXT), 9), "/Type /XObject /Subtype /Form /BBox [0 0 200 100] " + twice)
    proc = pdf.stream(zlib.compress(bomb(256, b"1000 0 d0 0 0 m 900 900 l S"), 9), twice)
    t3 = pdf.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                 "/CharProcs << /a %d 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
                 "/Widths [1000] >>" % proc)
    main = pdf.stream("/Fm Do q 1 0 0 1 0 -30 cm /Fm Do Q BT /T3 12 Tf 10 10 Td (aa) Tj ET")
    s["form_and_glyph_procedure_bombs.pdf"] = page(
        pdf, "%d 0 R" % main, "/XObject << /Fm %d 0 R >> /Font << /T3 %d 0 R >>" % (form, t3))

    content = b"BT /F1 12 Tf 10 50 Td (each filter) Tj ET\n" * 40
    pdf = Pdf()
    one = pdf.stream(base64.a85encode(zlib.compress(png_rows(content, 16))) + b"~>",
                     "/Filter [/ASCII85Decode /FlateDecode] /DecodeParms [null << /Predictor 12 /Columns 16 >>] ")
    s["content_a85_flate_png_predictor.pdf"] = page(pdf, "%d 0 R" % one)
    pdf = Pdf()
    one = pdf.stream(zlib.compress(content).hex().encode() + b">", "/Filter [/AHx /Fl] ")
    s["content_hex_flate.pdf"] = page(pdf, "%d 0 R" % one)
    pdf = Pdf()
    raw = zlib.compressobj(9, zlib.DEFLATED, -15)
    one = pdf.stream(raw.compress(content) + raw.flush(), "/Filter /FlateDecode ")
    s["content_raw_deflate_no_header.pdf"] = page(pdf, "%d 0 R" % one)

    # Images that are masked, keyed, in spot and Lab colours, and past the pixel cap.
    pdf = Pdf()
    rgb = "/Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
    pix = bytes(range(24))
    mask = pdf.stream(b"\x5a\xa5\x0f\xf0", "/Type /XObject /Subtype /Image /Width 16 /Height 2 /ImageMask true ")
    masked = pdf.stream(pix, rgb + "/Mask %d 0 R " % mask)
    keyed = pdf.stream(pix, rgb + "/Mask [0 6 1 7 2 8] ")
    lab = pdf.stream(pix, "/Type /XObject /Subtype /Image /Width 8 /Height 1 /BitsPerComponent 8 "
                          "/ColorSpace [/Lab << /WhitePoint [0.96 1 0.82] /Range [-50 50 -20 90] >>] ")
    calc = pdf.stream("{ 2 copy add exch }", "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1] ")
    inks = pdf.stream(pix, "/Type /XObject /Subtype /Image /Width 12 /Height 1 /BitsPerComponent 8 "
                           "/ColorSpace [/DeviceN [/A /B] /DeviceCMYK %d 0 R] " % calc)
    sep = "[/Separation /S /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 1 0] /N 1 >>]"
    tinted = pdf.stream(pix, "/Type /XObject /Subtype /Image /Width 12 /Height 1 /BitsPerComponent 2 "
                             "/ColorSpace [/Indexed %s 3 <00ff80c0>] " % sep)
    big = pdf.stream(zlib.compress((b"\xaa" + b"\x00" * 512 + b"\xff" * 512) * 1024, 9),
                     "/Type /XObject /Subtype /Image /Width 8200 /Height 1024 /ImageMask true /Filter /FlateDecode ")
    draw = pdf.stream("q 40 0 0 20 10 10 cm /M Do Q q 40 0 0 20 60 10 cm /K Do Q q 40 0 0 5 110 10 cm /L Do Q "
                      "q 40 0 0 5 10 40 cm /T Do Q q 40 0 0 5 10 50 cm /I Do Q q 0 1 0 rg 80 0 0 10 60 40 cm /B Do Q")
    s["image_masks_keys_spot_lab_big.pdf"] = page(
        pdf, "%d 0 R" % draw,
        "/XObject << /M %d 0 R /K %d 0 R /L %d 0 R /T %d 0 R /I %d 0 R /B %d 0 R >>"
        % (masked, keyed, lab, tinted, inks, big))
    return s


def main():
    out = os.path.join(HERE, "seeds")
    os.makedirs(out, exist_ok=True)
    for name, data in sorted(seeds().items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print("%-48s %8d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
