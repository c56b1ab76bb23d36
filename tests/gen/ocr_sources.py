"""Scanned pages with an OCR text layer, built by hand: a grey image over the whole page, then
invisible text (3 Tr) placed word by word (Latin) or character by character (CJK) over where the
scan shows it. As such layers are written: one Tm per word, Tz stretching the word to its box
(or roughly, reaching into the next), a trailing space glyph in some layers and none in others,
baselines a little uneven, the layer turned by a fraction of a degree (whole, or word by word),
or its words upright on a skewed scan; Chinese one character at a time, with or without a space
glyph after each; two columns, and tables drawn row by row or column by column. The font is a
glyph-less Type 0 font (Identity-H, every glyph half an em wide, ToUnicode the identity) or
Helvetica. Expected text is written from the same strings the pages draw."""
import math

import minipdf

PAGE_W, PAGE_H = 612, 792
# Half an em: the width of every glyph of the glyph-less font.
GLYPH_W = 500
# Helvetica advances per 1000 of the characters the pages draw (its standard metrics).
HELVETICA = {" ": 278, ",": 278, "-": 333, ".": 278, "/": 278, ":": 278}
HELVETICA.update({d: 556 for d in "0123456789"})
HELVETICA.update(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ", [667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,
                                                   722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611]))
HELVETICA.update(zip("abcdefghijklmnopqrstuvwxyz", [556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,
                                                   556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500]))

# The scan's letters, as a scanner sees them: average advance per character of the printed
# words, in em of the text size (a proportional book face).
SCAN_ADVANCE = 0.5
# Gap between printed words on the scan, in em: a normal word space.
SCAN_SPACE = 0.28
# A tight scan: a layer sized to the line's height (a third above the print) over words set
# close, 0.08 em of the layer's size apart.
TIGHT_SIZE = 14
TIGHT_SPACE = 0.08


def _hex(s):
    return "<%s>" % s.encode("utf-16-be").hex().upper()


def _document(pages):
    pdf = minipdf.Pdf()
    tounicode = pdf.stream(
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Fixture) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Fixture-Identity-UCS def /CMapType 2 def\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
        "1 beginbfrange <0000> <FFFF> <0000> endbfrange\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end")
    desc = pdf.add("<< /Type /FontDescriptor /FontName /GlyphLess /Flags 5 /FontBBox [0 0 500 1000] "
                   "/ItalicAngle 0 /Ascent 1000 /Descent 0 /CapHeight 1000 /StemV 80 >>")
    cid = pdf.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLess "
                  "/CIDSystemInfo << /Registry (Fixture) /Ordering (Identity) /Supplement 0 >> "
                  "/FontDescriptor %d 0 R /DW %d /CIDToGIDMap /Identity >>" % (desc, GLYPH_W))
    glyphless = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLess /Encoding /Identity-H "
                        "/DescendantFonts [%d 0 R] /ToUnicode %d 0 R >>" % (cid, tounicode))
    helvetica = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    image = pdf.stream(bytes([0xE0, 0xD8, 0xD8, 0xE0]),
                       entries="/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                               "/BitsPerComponent 8")
    resources = ("<< /Font << /G %d 0 R /H %d 0 R >> /XObject << /Im0 %d 0 R >> >>" % (glyphless, helvetica, image))
    pages_num = pdf.reserve()
    kids = []
    for ops in pages:
        body = ["q %d 0 0 %d 0 0 cm /Im0 Do Q" % (PAGE_W, PAGE_H), "BT", "3 Tr"] + ops + ["ET"]
        content = pdf.stream("\n".join(body))
        kids.append(pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Resources %s /Contents %d 0 R >>"
                            % (pages_num, PAGE_W, PAGE_H, resources, content)))
    pdf.set(pages_num, "<< /Type /Pages /Count %d /Kids [%s] >>" % (len(kids), " ".join("%d 0 R" % k for k in kids)))
    root = pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages_num)
    return pdf.bytes(root)


def _width(s, font):
    """Advance of s at size 1 without horizontal scaling."""
    if font == "G":
        return len(s) * GLYPH_W / 1000.0
    return sum(HELVETICA[c] for c in s) / 1000.0


def _show(s, font):
    return (_hex(s) if font == "G" else minipdf.pdf_string(s)) + " Tj"


class Layer:
    """Invisible text placed as an OCR layer writes it. Positions are the scan's word boxes on an
    upright page; `angle` (degrees) turns the whole layer about the page's lower left corner."""

    def __init__(self, font="G", size=11, angle=0.0, space=True):
        self.font, self.size, self.space = font, size, space
        a = math.radians(angle)
        self.cos, self.sin = math.cos(a), math.sin(a)
        self.ops = ["/%s %g Tf" % (font, size)]
        # Em by which each word's stretched run overshoots its box (a layer that fits words
        # roughly reaches into the next word's box).
        self.overshoot = 0.0

    def _tm(self, x, y):
        c, s = self.cos, self.sin
        return "%.4f %.4f %.4f %.4f %.3f %.3f Tm" % (c, s, -s, c, x * c - y * s, x * s + y * c)

    def word(self, x, y, text, box, trailing=False):
        """One word filling a box `box` wide from (x, y); a trailing space glyph (stretched with it)
        when the layer writes one and the word is not the last of its line."""
        shown = text + (" " if trailing and self.space else "")
        # The layer stretches the word's glyphs over the box, its trailing space over the gap after it.
        box += self.overshoot * self.size
        width = _width(text, self.font) * self.size
        tz = 100.0 * box / width if width > 0 else 100.0
        self.ops += [self._tm(x, y), "%.2f Tz" % tz, _show(shown, self.font)]

    def line(self, x, y, words, drift=0.0, space=SCAN_SPACE, skew=0.0, left=72):
        """Words `space` em apart from x; the baseline moves by `drift` points from the first
        word to the last (boxes a little uneven), and climbs `skew` degrees from the page's left
        margin `left` (a skewed scan whose words are boxed upright)."""
        size = self.size
        slope = math.tan(math.radians(skew))
        for k, w in enumerate(words):
            box = len(w) * SCAN_ADVANCE * size
            dy = drift * k / max(len(words) - 1, 1) + (x - left) * slope
            self.word(x, y + dy, w, box, trailing=k + 1 < len(words))
            x += box + space * size
        return x

    def turned_line(self, x, y, words, skew, angles):
        """Words along a line that rises `skew` degrees, each turned by its own estimate of it
        (angles, in turn): the layer's word boxes follow the scan, their angles vary a little."""
        slope = math.tan(math.radians(skew))
        x0 = x
        for k, w in enumerate(words):
            a = math.radians(angles[k % len(angles)])
            c, s = math.cos(a), math.sin(a)
            box = len(w) * SCAN_ADVANCE * self.size
            width = _width(w, self.font) * self.size
            shown = w + (" " if k + 1 < len(words) and self.space else "")
            self.ops += ["%.4f %.4f %.4f %.4f %.3f %.3f Tm" % (c, s, -s, c, x, y + (x - x0) * slope),
                         "%.2f Tz" % (100.0 * box / width), _show(shown, self.font)]
            x += (box + SCAN_SPACE * self.size) / c
        return x

    def chars(self, x, y, text, pitch=None, drift=0.0, skew=0.0, left=72, spaced=False):
        """CJK text one Tm per character, each stretched over a cell `pitch` wide; `spaced`: each
        a one-character word with a space glyph after it, the two stretched over the whole cell."""
        pitch = pitch or self.size
        slope = math.tan(math.radians(skew))
        for k, ch in enumerate(text):
            dy = drift * k / max(len(text) - 1, 1) + (x + k * pitch - left) * slope
            last = k + 1 == len(text)
            if spaced and not last:
                self.ops += [self._tm(x + k * pitch, y + dy),
                             "%.2f Tz" % (100.0 * pitch / (_width(ch + " ", self.font) * self.size)),
                             _show(ch + " ", self.font)]
            else:
                self.word(x + k * pitch, y + dy, ch, 0.95 * pitch)


# Page 1: English paragraph, one Tm per word, a trailing space glyph after each word.
ENGLISH = [
    "Notice of change of address for tax purposes",
    "The applicant named below asks the office to record the new address",
    "from the first day of next month and to send all letters there.",
]
# Page 2: the same layer written without any space glyph.
NOSPACE = [
    "Bank statement for the period ending March",
    "Opening balance carried over from the previous statement",
    "Interest paid on deposits during this period",
]
# Page 3: Chinese lines, one Tm per character.
CHINESE = [
    "臺北市政府公告",
    "主旨：公告本市一百年度房屋稅開徵日期。",
    "依據：房屋稅條例第十二條規定辦理。",
]
# Page 4: two columns, drawn line by line across both (the layer's content order).
COLUMNS_LEFT = ["Students who apply for the", "scholarship must hand in", "their forms before the end",
                "of the second week."]
COLUMNS_RIGHT = ["Late forms are returned", "to the applicant without", "a decision and may be sent",
                 "again next term."]
# Page 5: a scanned table, cells boxed word by word.
TABLE = [["Item", "Quantity", "Price"], ["Paper", "12", "240"], ["Ink", "3", "1350"], ["Stamps", "40", "320"]]
TABLE_MORE = [["Envelopes", "200", "450"], ["Toner", "1", "2600"]]


def _words(line):
    return line.split(" ")


def _english_page(space, drifts, angle=0.0, font="G", size=11, gap=SCAN_SPACE):
    layer = Layer(font=font, size=size, angle=angle, space=space)
    y = 700
    for line, drift in zip(ENGLISH if space else NOSPACE, drifts):
        layer.line(72, y, _words(line), drift=drift, space=gap)
        y -= 1.3 * size
    return layer.ops


def _overshoot_page(font, space=False, overshoot=0.12):
    """Words 0.08 em apart, each run (with its space glyph, if any) reaching `overshoot` em
    beyond its box, over the start of the next word."""
    layer = Layer(font=font, space=space)
    layer.overshoot = overshoot
    y = 700
    for line in ENGLISH:
        layer.line(72, y, _words(line), space=0.08)
        y -= 15
    return layer.ops


def _turned_page(space, angles):
    layer = Layer(space=space)
    y = 700
    for line in ENGLISH:
        layer.turned_line(72, y, _words(line), 1.0, angles)
        y -= 15
    return layer.ops


def _skewed_page(skew):
    """A scan turned by `skew` degrees, its words boxed upright: English lines, Chinese lines and
    two columns drawn column by column, each line drifting farther than its baseline tolerance."""
    layer = Layer(space=True)
    y = 720
    for line in ENGLISH + NOSPACE:
        layer.line(72, y, _words(line), skew=skew)
        y -= 14
    ops = layer.ops + ["/G 14 Tf"]
    cjk = Layer(size=14)
    cjk.ops = []
    y -= 10
    for line in CHINESE:
        cjk.chars(72, y, line, pitch=14.5, skew=skew)
        y -= 22
    ops += cjk.ops + ["/G 11 Tf"]
    layer.ops = []
    for x, column in ((72, COLUMNS_LEFT), (320, COLUMNS_RIGHT)):
        top = y - 10
        for line in column:
            layer.line(x, top, _words(line), skew=skew)
            top -= 14
    return ops + layer.ops


def _skewed_table_page(skew, by_columns=False):
    """The table on a scan turned by `skew` degrees, cells boxed upright, drawn row by row or
    column by column."""
    layer = Layer(space=False)
    cols = (72, 220, 340)
    cells = [(k, c, cell) for k, row in enumerate(TABLE + TABLE_MORE) for c, cell in enumerate(row)]
    if by_columns:
        cells.sort(key=lambda kc: (kc[1], kc[0]))
    for k, c, cell in cells:
        layer.line(cols[c], 700 - 20 * k, _words(cell), skew=skew)
    return layer.ops


def _chinese_page(spaced=False, pitch=14.5):
    layer = Layer(size=14)
    y = 700
    for k, line in enumerate(CHINESE):
        layer.chars(72, y, line, pitch=pitch, drift=(-1.0, 0.8, 1.5)[k], spaced=spaced)
        y -= 24
    return layer.ops


def _columns_page():
    layer = Layer(space=True)
    y = 700
    for left, right, drift in zip(COLUMNS_LEFT, COLUMNS_RIGHT, (0.8, -1.0, 1.2, 0.5)):
        layer.line(72, y, _words(left), drift=drift)
        layer.line(320, y + drift, _words(right), drift=-drift)
        y -= 15
    return layer.ops


def _table_page():
    layer = Layer(space=False)
    cols = (72, 220, 340)
    y = 700
    for k, row in enumerate(TABLE):
        for c, cell in enumerate(row):
            layer.line(cols[c], y + 0.6 * c * (1 if k % 2 else -1), _words(cell))
        y -= 20
    return layer.ops


def _pages():
    """Each page's content and the lines it should read as, in order."""
    table = [" ".join(r) for r in TABLE]
    table_more = table + [" ".join(r) for r in TABLE_MORE]
    skewed = ENGLISH + NOSPACE + CHINESE + COLUMNS_LEFT + COLUMNS_RIGHT
    return [
        (_english_page(True, (1.5, -1.2, 2.0)), ENGLISH),
        (_english_page(False, (0.8, 1.6, -1.4)), NOSPACE),
        (_chinese_page(), CHINESE),
        (_columns_page(), COLUMNS_LEFT + COLUMNS_RIGHT),
        (_table_page(), table),
        (_english_page(True, (0, 0, 0), angle=0.8), ENGLISH),
        (_english_page(False, (0, 0, 0), angle=-0.6, font="H"), NOSPACE),
        (_english_page(False, (1.0, -0.5, 0.7), size=TIGHT_SIZE, gap=TIGHT_SPACE), NOSPACE),
        (_english_page(False, (0, 0, 0), font="H", size=TIGHT_SIZE, gap=TIGHT_SPACE), NOSPACE),
        # Turned word by word about a degree: the angles fall on both sides of a direction step.
        (_turned_page(True, (0.9, 1.1, 1.0, 0.85)), ENGLISH),
        (_turned_page(False, (1.1, 0.95)), ENGLISH),
        (_skewed_page(1.5), skewed),
        (_skewed_page(-1.2), skewed),
        (_skewed_table_page(1.5), table_more),
        # Chinese segmented into one-character words, a space glyph after each; set solid, and
        # justified to cells of 1.3 em.
        (_chinese_page(spaced=True), CHINESE),
        (_chinese_page(spaced=True, pitch=18.2), CHINESE),
        (_overshoot_page("G"), ENGLISH),
        (_overshoot_page("H"), ENGLISH),
        (_overshoot_page("H", space=True, overshoot=0.3), ENGLISH),
        (_skewed_table_page(-1.5, by_columns=True), table_more),
    ]


def ocr_pdf():
    return _document([ops for ops, _ in _pages()])


def ocr_lines():
    """The lines of ocr_pdf's pages, page by page."""
    return [line for _, lines in _pages() for line in lines]


if __name__ == "__main__":
    import sys
    with open(sys.argv[1], "wb") as fh:
        fh.write(ocr_pdf())
