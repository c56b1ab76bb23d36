"""Source documents with known text: LibreOffice sources (plain text and flat ODT),
PostScript for Ghostscript, and hand-built PDFs. Each comes with the text it must yield."""
from xml.sax.saxutils import escape

import minipdf

ENGLISH = [
    "Every morning the harbour master walked the length of the pier, counting the boats that "
    "had come in overnight and writing their names in a small green notebook.",
    "The notebook was older than the harbour master himself. Its first pages listed sailing "
    "ships with names like Endeavour, Providence and Morning Star.",
    "Nobody in the village could remember a day when the counting had been skipped, not even "
    "during the great storm, when the pier itself was half under water.",
    "When he retired, the notebook passed to his daughter, who added a column for the weather "
    "and another for the price of fish at the market that day.",
]

CHINESE = [
    "臺灣的夜市文化源遠流長，每到傍晚，攤販便沿著街道擺開，香氣四溢。",
    "遊客可以品嚐蚵仔煎、滷肉飯、珍珠奶茶與各式各樣的傳統點心。",
    "這份文件用於測試繁體中文的文字擷取是否正確，包括標點符號與常用漢字。",
]

# Two balanced columns: the paragraphs of the left column must all come before the right's.
COLUMNS = [
    "Column text begins here with the first paragraph about rivers, which carry water from the "
    "mountains down to the sea and shape the valleys through which they flow over many years.",
    "The second paragraph describes forests that cover the hills, where oaks, beeches and pines "
    "grow together and shelter deer, foxes, owls and a great many smaller creatures.",
    "A third paragraph turns to the towns along the river banks, their bridges, mills and "
    "markets, and the ferries that crossed the water before the bridges were built.",
    "The fourth paragraph closes the piece with the estuary, where fresh water meets the tide, "
    "and flocks of wading birds feed on the mud flats twice every day.",
]

TABLE = [
    ["Fruit", "Quantity", "Colour"],
    ["Apple", "12", "Red"],
    ["Banana", "7", "Yellow"],
    ["Cherry", "150", "Crimson"],
    ["Grape", "64", "Purple"],
]

# A table as wide as the text area whose last column is wider than a narrow text column: it
# splits into columns at the gap before that column, yet must be read row by row.
WIDE_TABLE = [
    ["Region", "Main export", "Notes on the season"],
    ["North coast", "Dried fish", "Short summer, long winter storms"],
    ["River valley", "Wheat and barley", "Floods in spring"],
    ["Mountain passes", "Wool", "Closed by snow from November"],
    ["Southern islands", "Citrus fruit", "Mild all year"],
]

FODT_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="AR PL UMing TW" svg:font-family="'AR PL UMing TW'"/>
  <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="CJK" style:family="paragraph">
   <style:text-properties style:font-name="AR PL UMing TW" style:font-name-asian="AR PL UMing TW"
    fo:font-size="14pt" style:font-size-asian="14pt" fo:language="zh" fo:country="TW"
    style:language-asian="zh" style:country-asian="TW"/>
  </style:style>
  <style:style style:name="Body" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.3cm" fo:hyphenate="false"/>
   <style:text-properties style:font-name="Liberation Sans" fo:font-size="11pt"/>
  </style:style>
  <style:style style:name="TwoCols" style:family="section">
   <style:section-properties><style:columns fo:column-count="2" fo:column-gap="1.5cm"/></style:section-properties>
  </style:style>
 </office:automatic-styles>
 <office:body><office:text>
"""
FODT_TAIL = "</office:text></office:body></office:document>\n"


def _paragraphs(style, paras):
    return "".join('<text:p text:style-name="%s">%s</text:p>\n' % (style, escape(p)) for p in paras)


def english_txt():
    return "\n".join(ENGLISH) + "\n"


def chinese_fodt():
    return FODT_HEAD + _paragraphs("CJK", CHINESE) + FODT_TAIL


def columns_fodt():
    body = '<text:section text:name="Cols" text:style-name="TwoCols">\n%s</text:section>\n' % _paragraphs(
        "Body", COLUMNS)
    return FODT_HEAD + body + FODT_TAIL


def table_fodt(title="Stock list", table=TABLE):
    ncols = len(table[0])
    rows = "".join(
        "<table:table-row>%s</table:table-row>\n" % "".join(
            '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(c)
            for c in row)
        for row in table)
    body = ('<text:p text:style-name="Body">%s</text:p>\n'
            '<table:table table:name="Stock"><table:table-column table:number-columns-repeated="%d"/>\n%s'
            '</table:table>\n' % (escape(title), ncols, rows))
    return FODT_HEAD + body + FODT_TAIL


def wide_table_fodt():
    return table_fodt("Regions and their trade", WIDE_TABLE)


# PostScript with the standard fonts. Latin-1 text goes through a re-encoded Times so that
# accented letters are shown by glyph name.
STD_LINES = [
    ("Times-Roman", "The quick brown fox jumps over the lazy dog."),
    ("Helvetica", "Pack my box with five dozen liquor jugs."),
    ("Courier", "How vexingly quick daft zebras jump!"),
    ("Helvetica-Bold", "Sphinx of black quartz, judge my vow."),
    ("Times-Latin1", "Caf\u00e9 cr\u00e8me, na\u00efve fa\u00e7ade, \u00fcber Stra\u00dfe."),
]


def _ps_string(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch in "()\\":
            out.append("\\" + ch)
        elif o < 32 or o > 126:
            out.append("\\%03o" % o)
        else:
            out.append(ch)
    return "(" + "".join(out) + ")"


def std_fonts_ps():
    lines = ["%!PS", "%%Pages: 1",
             "/Times-Roman findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall",
             "/Encoding ISOLatin1Encoding def currentdict end /Times-Latin1 exch definefont pop"]
    y = 720
    for font, text in STD_LINES:
        lines.append("/%s findfont 14 scalefont setfont 72 %d moveto %s show" % (font, y, _ps_string(text)))
        y -= 30
    lines.append("showpage")
    return "\n".join(lines) + "\n"


# A Type 3 font whose glyphs are plain boxes, named by standard glyph names.
TYPE3_TEXT = ["Hello from a boxed font", "Glyph names carry the text"]


def type3_ps():
    chars = sorted(set("".join(TYPE3_TEXT)))
    names = {" ": "space"}
    enc = []
    for ch in chars:
        name = names.get(ch, ch)
        enc.append("Encoding %d /%s put" % (ord(ch), name))
    procs = "\n".join(
        "/%s { %s } def" % (names.get(ch, ch),
                            "" if ch == " " else "100 0 moveto 500 0 lineto 500 600 lineto 100 600 lineto closepath fill")
        for ch in chars)
    lines = [
        "%!PS",
        "9 dict begin",
        "/FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 0 600 700] def",
        "/Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for",
        "\n".join(enc),
        "/CharProcs %d dict def CharProcs begin /.notdef { } def" % (len(chars) + 1),
        procs,
        "end",
        "/BuildGlyph { 600 0 0 0 600 700 setcachedevice exch /CharProcs get exch get exec } def",
        "/BuildChar { 1 index /Encoding get exch get 1 index /BuildGlyph get exec } def",
        "currentdict end /BoxFont exch definefont pop",
        "/BoxFont findfont 18 scalefont setfont",
    ]
    y = 700
    for t in TYPE3_TEXT:
        lines.append("72 %d moveto %s show" % (y, _ps_string(t)))
        y -= 40
    lines.append("showpage")
    return "\n".join(lines) + "\n"


# A bitmap font as TeX's dvips writes one: glyphs built by code (BuildChar) and an Encoding of
# .notdef only, so the converter can name each glyph after nothing but its code.
DVIPS_TEXT = ["Section 2 Results", "The sample holds 48 cells"]


def dvips_type3_ps(code_names=False):
    """code_names: the Encoding names each glyph a<code>, as pdfTeX names bitmap glyphs; Ghostscript
    then writes a ToUnicode of the ZapfDingbats characters of those names."""
    lines = [
        "%!PS",
        "/IEn 256 array def 0 1 255 { IEn exch /.notdef put } for",
    ] + (["32 1 126 { dup 3 string cvs (a) exch concatstrings cvn IEn 3 1 roll put } for"] if code_names else []) + [
        "9 dict begin",
        "/FontType 3 def /FontMatrix [1 0 0 1 0 0] def /FontBBox [0 0 1 1] def /Encoding IEn def",
        "/BuildChar { exch pop 32 eq { 0.5 0 setcharwidth } "
        "{ 0.6 0 0 0 0.5 0.7 setcachedevice 0 0 0.5 0.7 rectfill } ifelse } def",
        "currentdict end /Fa exch definefont pop",
        "/Fa findfont 18 scalefont setfont",
    ]
    y = 700
    for t in DVIPS_TEXT:
        lines.append("72 %d moveto %s show" % (y, _ps_string(t)))
        y -= 40
    lines.append("showpage")
    return "\n".join(lines) + "\n"


# Traditional Chinese shown through a predefined Big5 CMap, with a font that is neither
# embedded nor given a ToUnicode map: only the CMap and the character collection give the text.
BIG5_LINES = ["繁體中文文件測試", "沒有對應表的字型", "台北市政府公告事項"]


def big5_pdf():
    pdf = minipdf.Pdf()
    desc = pdf.add("<< /Type /FontDescriptor /FontName /MingLiU /Flags 6 /FontBBox [0 -200 1000 800] "
                   "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>")
    cidfont = pdf.add("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU "
                      "/CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> "
                      "/FontDescriptor %d 0 R /DW 1000 >>" % desc)
    font = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU-ETen-B5-H /Encoding /ETen-B5-H "
                   "/DescendantFonts [%d 0 R] >>" % cidfont)
    ops = ["BT", "/F1 20 Tf", "72 700 Td", "30 TL"]
    for line in BIG5_LINES:
        ops.append("<%s> Tj T*" % line.encode("big5").hex().upper())
    ops.append("ET")
    content = pdf.stream("\n".join(ops))
    pages = pdf.reserve()
    page = pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] "
                   "/Resources << /Font << /F1 %d 0 R >> >> /Contents %d 0 R >>" % (pages, font, content))
    pdf.set(pages, "<< /Type /Pages /Count 1 /Kids [%d 0 R] >>" % page)
    root = pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages)
    return pdf.bytes(root)


# A list as a word processor writes it: bullets in Wingdings and Symbol, whose ToUnicode gives
# U+F000 + code, and Big5 text whose ToUnicode gives the producer's private-use codes for the
# ideographs; the bullets and the characters are the faces' and the collection's.
BULLET_ITEMS = [("Wingdings", 0x6C, "\u25CF", "會議議程"), ("Symbol", 0xB7, "\u2022", "報告事項"),
                ("Wingdings", 0xD8, "\u27A2", "討論事項"), ("Wingdings", 0xFC, "\u2713", "臨時動議")]


def bullets_pdf():
    pdf = minipdf.Pdf()
    fonts = {}
    for face in ("Wingdings", "Symbol"):
        codes = sorted({c for f, c, _, _ in BULLET_ITEMS if f == face})
        cmap = ("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                "/CMapName /Bullets def /CMapType 2 def\n1 begincodespacerange <00> <FF> endcodespacerange\n"
                "%d beginbfchar\n%s\nendbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n"
                % (len(codes), "\n".join("<%02X> <F0%02X>" % (c, c) for c in codes)))
        tounicode = pdf.stream(cmap)
        desc = pdf.add("<< /Type /FontDescriptor /FontName /%s /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
                       "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>" % face)
        fonts[face] = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /%s /FirstChar 32 /LastChar 255 "
                              "/Widths [%s] /FontDescriptor %d 0 R /ToUnicode %d 0 R >>"
                              % (face, " ".join("800" for _ in range(224)), desc, tounicode))
    ideographs = sorted({ch for _, _, _, t in BULLET_ITEMS for ch in t})
    cmap = ("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
            "/CMapName /Private def /CMapType 2 def\n1 begincodespacerange <A140> <F9FE> endcodespacerange\n"
            "%d beginbfchar\n%s\nendbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n"
            % (len(ideographs), "\n".join("<%s> <%04X>" % (ch.encode("big5").hex().upper(), 0xE000 + i)
                                          for i, ch in enumerate(ideographs))))
    tounicode = pdf.stream(cmap)
    desc = pdf.add("<< /Type /FontDescriptor /FontName /MingLiU /Flags 6 /FontBBox [0 -200 1000 800] "
                   "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>")
    cidfont = pdf.add("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU "
                      "/CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> "
                      "/FontDescriptor %d 0 R /DW 1000 >>" % desc)
    fonts["MingLiU"] = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /ETen-B5-H "
                               "/DescendantFonts [%d 0 R] /ToUnicode %d 0 R >>" % (cidfont, tounicode))
    names = {face: "/F%d" % (i + 1) for i, face in enumerate(fonts)}
    ops = ["BT", "72 700 Td", "28 TL"]
    for face, code, _, text in BULLET_ITEMS:
        ops.append("%s 14 Tf <%02X> Tj 20 0 Td %s 14 Tf <%s> Tj -20 -28 Td"
                   % (names[face], code, names["MingLiU"], text.encode("big5").hex().upper()))
    ops.append("ET")
    content = pdf.stream("\n".join(ops))
    pages = pdf.reserve()
    resources = " ".join("%s %d 0 R" % (names[f], n) for f, n in fonts.items())
    page = pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] "
                   "/Resources << /Font << %s >> >> /Contents %d 0 R >>" % (pages, resources, content))
    pdf.set(pages, "<< /Type /Pages /Count 1 /Kids [%d 0 R] >>" % page)
    root = pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages)
    return pdf.bytes(root)


def bullets_expected():
    return [bullet + " " + text for _, _, bullet, text in BULLET_ITEMS]


# A simple font whose glyph names mean nothing: only its ToUnicode map gives the text, and one
# code maps to two letters (the "fi" ligature).
TOUNICODE_LINES = ["ToUnicode decides this text", "fine figures of speech"]


def tounicode_pdf():
    codes = {}
    shown = []
    for line in TOUNICODE_LINES:
        units = []
        i = 0
        while i < len(line):
            unit = line[i:i + 2] if line.startswith("fi", i) else line[i]
            i += len(unit)
            if unit not in codes:
                codes[unit] = len(codes) + 1
            units.append(codes[unit])
        shown.append(units)
    diffs = " ".join("/g%d" % c for c in range(1, len(codes) + 1))
    bfchar = "\n".join("<%02X> <%s>" % (c, "".join("%04X" % ord(ch) for ch in u)) for u, c in codes.items())
    cmap = ("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
            "/CIDSystemInfo << /Registry (Fixture) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Test-Identity-UCS def /CMapType 2 def\n"
            "1 begincodespacerange <00> <FF> endcodespacerange\n"
            "%d beginbfchar\n%s\nendbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n"
            % (len(codes), bfchar))
    pdf = minipdf.Pdf()
    tounicode = pdf.stream(cmap)
    font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 1 /LastChar %d "
                   "/Widths [%s] /Encoding << /Type /Encoding /Differences [1 %s] >> /ToUnicode %d 0 R >>"
                   % (len(codes), " ".join("556" for _ in codes), diffs, tounicode))
    ops = ["BT", "/F1 16 Tf", "72 700 Td", "24 TL"]
    for units in shown:
        ops.append("<%s> Tj T*" % "".join("%02X" % u for u in units))
    ops.append("ET")
    content = pdf.stream("\n".join(ops))
    pages = pdf.reserve()
    page = pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] "
                   "/Resources << /Font << /F1 %d 0 R >> >> /Contents %d 0 R >>" % (pages, font, content))
    pdf.set(pages, "<< /Type /Pages /Count 1 /Kids [%d 0 R] >>" % page)
    root = pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages)
    return pdf.bytes(root)


# Justified paragraphs set by groff and converted by Ghostscript: the converter draws each line in
# pieces and puts word gaps into character spacing on the two glyphs around them. Each paragraph
# in another font and size, proportional and monospaced. groff prints ' as a right quote.
JUSTIFIED = [
    ("TR", 10, "Every week's archive, restore and check run on the second machine before the "
               "spectrometer. Once the data had been collected, the operators compared the readings "
               "against last week's archive and measured everything again."),
    ("HR", 8, "A quick brown fox jumps over the lazy dog while the harbour master counts the boats. "
              "Sphinx of black quartz, judge my vow! How vexingly quick daft zebras jump over the wall."),
    ("TB", 12, "The committee's report was printed on thick paper, bound in green cloth and sent to every "
               "member of the society, who read it twice and wrote long letters back."),
    ("CR", 9, "Monospaced lines are justified as well: the typesetter widens the blanks between the words "
              "until every line reaches the right margin of the page."),
    ("HI", 6, "Small print at the bottom of the page says that the offer is valid only while stocks last "
              "and that prices may change without notice to anybody at all."),
    ("TR", 18, "Large type, justified to a narrow measure, leaves wide gaps between words."),
]


def justified_troff():
    out = [".ll 5i", ".po 1i", ".ad b", ".nh"]
    for font, size, text in JUSTIFIED:
        out += [".ft " + font, ".ps %d" % size, ".vs %d" % (size + 3), text, ".sp"]
    return "\n".join(out) + "\n"


def justified_expected():
    return [text.replace("'", "\u2019") for _, _, text in JUSTIFIED]


# Lines drawn in PostScript the ways producers draw justified text: glyph by glyph with
# kerning-sized moves and word-sized moves (no space glyph), in pieces where a word gap is
# character spacing on the two glyphs around it, and with widened space glyphs. Moves are in em.
PIECE_FONTS = [("Times-Roman", 11), ("Helvetica", 9), ("Courier", 10), ("Times-Bold", 14)]
PIECE_LINES = [
    "Nobody could remember a day when the counting was skipped.",
    "Rivers carry water from the mountains down to the sea.",
    "The ferries crossed the water before the bridges were built.",
    "Flocks of wading birds feed on the mud flats twice a day.",
]
KERNING_MOVES = [0.02, -0.03, 0.01, 0.0, -0.05, 0.04]
WORD_MOVES = [0.22, 0.35, 0.5, 0.28, 0.9]


def _glyph_by_glyph(words):
    ops, n = [], 0
    for w, word in enumerate(words):
        if w:
            ops.append("%.3f M" % WORD_MOVES[w % len(WORD_MOVES)])
        for ch in word:
            ops.append("%s show %.3f M" % (_ps_string(ch), KERNING_MOVES[n % len(KERNING_MOVES)]))
            n += 1
    return ops


def _char_spacing_pieces(words):
    # The last glyph of a word and the first of the next are one piece whose character spacing
    # is the word gap; the next piece starts where that piece's drawing ends.
    ops = []
    for w, word in enumerate(words):
        body = word
        if w:
            gap = WORD_MOVES[w % len(WORD_MOVES)]
            ops.append("%.3f E 0 %s ashow %.3f M" % (gap, _ps_string(words[w - 1][-1] + word[0]), -gap))
            body = word[1:]
        if w + 1 < len(words):
            body = body[:-1]
        if body:
            ops.append("%s show" % _ps_string(body))
    return ops


def _kerned_pieces(words):
    ops = []
    for w, word in enumerate(words):
        if w:
            ops.append("%.3f M" % WORD_MOVES[w % len(WORD_MOVES)])
        cut = max(1, len(word) // 2)
        ops.append("%s show %.3f M %s show" % (_ps_string(word[:cut]), KERNING_MOVES[w % len(KERNING_MOVES)],
                                              _ps_string(word[cut:])))
    return ops


def _widened_spaces(words):
    return ["%.3f E 0 32 %s widthshow" % (WORD_MOVES[1], _ps_string(" ".join(words)))]


PIECE_STYLES = [_glyph_by_glyph, _char_spacing_pieces, _kerned_pieces, _widened_spaces]


def pieces_ps():
    lines = ["%!PS", "%%Pages: 1", "/M { em mul 0 rmoveto } def", "/E { em mul } def"]
    y = 740
    for font, size in PIECE_FONTS:
        lines.append("/em %d def /%s findfont em scalefont setfont" % (size, font))
        for style, text in zip(PIECE_STYLES, PIECE_LINES):
            lines.append("72 %d moveto %s" % (y, " ".join(style(text.split()))))
            y -= size * 2
    lines.append("showpage")
    return "\n".join(lines) + "\n"


def pieces_expected():
    return [text for _ in PIECE_FONTS for text in PIECE_LINES]


# Type of very different sizes with touching boxes (no paragraph spacing): headlines over body
# text, a subheading between paragraphs, Latin and Chinese, 6 to 72 pt. Each entry is
# (font, size, text); the first must come out whole before the body text under it.
SIZES = [
    ("Liberation Sans", 72, "Headline"),
    ("Liberation Sans", 12, "The regional office filed its first quarterly report on time, and the board met "
                            "twice to discuss the figures before the summer holidays began in earnest."),
    ("Liberation Sans", 36, "Subheading"),
    ("Liberation Sans", 8, "Small body text follows the subheading directly, with no space above or below it, "
                           "so that the boxes of the two sizes touch each other on the page."),
    ("Liberation Sans", 48, "Market report"),
    ("Liberation Sans", 6, "Prices of grain and wool rose slightly over the month while fish stayed where it was."),
    ("Liberation Sans", 24, "Weather"),
    ("Liberation Sans", 10, "Rain in the north, sun in the south, and wind along the whole of the coast."),
]
CJK_SIZES = [
    ("AR PL UMing TW", 48, "大字標題"),
    ("AR PL UMing TW", 12, "臺灣的夜市文化源遠流長，每到傍晚，攤販便沿著街道擺開，香氣四溢，遊客可以品嚐各式各樣的傳統點心。"),
    ("AR PL UMing TW", 36, "小標題"),
    ("AR PL UMing TW", 8, "這份文件用於測試不同大小的文字緊鄰時的擷取順序，標題應完整輸出，正文其後。"),
]
# Paragraphs opened by a number dropped over three lines.
DROP_PARAS = [
    "7 Seven ways to read a page are described in this section, starting at the top left corner and going "
    "on to the right margin, then down to the next line, and so on until the end of the page is reached.",
    "8 Eight more ways follow in the next section, which covers columns, tables, footnotes and the small "
    "print that sits at the bottom of many pages and is read last if it is read at all.",
]


def _style(name, font, size, extra=""):
    return ('<style:style style:name="%s" style:family="paragraph"><style:paragraph-properties '
            'fo:margin-top="0cm" fo:margin-bottom="0cm" fo:hyphenate="false">%s</style:paragraph-properties>'
            '<style:text-properties style:font-name="%s" fo:font-size="%dpt" style:font-name-asian="%s" '
            'style:font-size-asian="%dpt"/></style:style>\n' % (name, extra, font, size, font, size))


def _sized_fodt(entries, extra_styles="", body=None):
    styles = extra_styles + "".join(_style("S%d" % i, font, size) for i, (font, size, _) in enumerate(entries))
    head = FODT_HEAD.replace(" </office:automatic-styles>", styles + " </office:automatic-styles>")
    if body is None:
        body = "".join('<text:p text:style-name="S%d">%s</text:p>\n' % (i, escape(text))
                       for i, (_, _, text) in enumerate(entries))
    return head + body + FODT_TAIL


def sizes_fodt():
    return _sized_fodt(SIZES)


def cjk_sizes_fodt():
    return _sized_fodt(CJK_SIZES)


def drop_fodt():
    drop = _style("Drop", "Liberation Sans", 11,
                  '<style:drop-cap style:length="1" style:lines="3" style:distance="0.1cm"/>')
    return _sized_fodt([], drop, _paragraphs("Drop", DROP_PARAS))


# The same through groff and Ghostscript: each line's baseline sits one vertical spacing (.vs)
# of the next size under the one before, so the small type reaches into the large type's box.
GROFF_SIZES = [
    (72, "Headline"),
    (12, "The harbour master walked the length of the pier every morning, counting the boats that had come "
         "in overnight and writing their names in a small green notebook."),
    (30, "Subheading"),
    (7, "Small print follows directly under the subheading, set solid, and goes on for two lines or more so "
        "that the boxes of the two sizes touch each other."),
    (48, "Harbour news"),
    (9, "Nobody in the village could remember a day when the counting had been skipped."),
]


def sizes_troff():
    out = [".ll 5i", ".po 1i", ".ad b", ".nh"]
    for size, text in GROFF_SIZES:
        out += [".ps %d" % size, ".vs %d" % (size + 2), text, ".br"]
    return "\n".join(out) + "\n"
