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


# Traditional Chinese shown through a predefined Big5 CMap, with a font that is neither
# embedded nor given a ToUnicode map: only the CMap and the character collection give the text.
BIG5_LINES = ["繁體中文文件測試", "沒有對應表的字型", "台北市政府公告事項"]


def big5_pdf():
    pdf = minipdf.Pdf()
    desc = pdf.add("<< /Type /FontDescriptor /FontName /MingLiU /Flags 6 /FontBBox [0 -200 1000 800] "
                   "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>")
    cidfont = pdf.add("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU "
                      "/CIDSystemInfo << /Registry (\\101dobe) /Ordering (CNS1) /Supplement 0 >> "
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
            "/CIDSystemInfo << /Registry (\\101dobe) /Ordering (UCS) /Supplement 0 >> def\n"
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
