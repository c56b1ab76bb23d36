"""Presentation slides and turned pages with known text: a flat presentation for LibreOffice Impress
(title slides, nested bullets, two contents, free text boxes), pages with /Rotate drawn upright for
the reader, and labels turned a quarter up the side of a table and a chart (hand-built). The
ReportLab charts are drawn by reportlab_docs.py from CHARTS."""
from xml.sax.saxutils import escape

import minipdf

FODP_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:font-face-decls>
  <style:font-face style:name="AR PL UMing TW" svg:font-family="'AR PL UMing TW'"/>
  <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="standard" style:family="graphic">
   <style:graphic-properties draw:stroke="none" draw:fill="none"/>
   <style:text-properties style:font-name="Liberation Sans" style:font-name-asian="AR PL UMing TW"
    fo:font-size="24pt" style:font-size-asian="24pt"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="28cm" fo:page-height="15.75cm"
   style:print-orientation="landscape"/></style:page-layout>
  <style:style style:name="T" style:family="paragraph"><style:text-properties fo:font-size="36pt"
   style:font-size-asian="36pt" fo:font-weight="bold"/></style:style>
  <style:style style:name="B" style:family="paragraph"><style:text-properties fo:font-size="22pt"
   style:font-size-asian="22pt"/></style:style>
  <style:style style:name="B2" style:family="paragraph"><style:text-properties fo:font-size="18pt"
   style:font-size-asian="18pt"/></style:style>
  <text:list-style style:name="L1">
   <text:list-level-style-bullet text:level="1" text:bullet-char="%s"><style:list-level-properties
    text:space-before="0cm" text:min-label-width="0.9cm"/></text:list-level-style-bullet>
   <text:list-level-style-bullet text:level="2" text:bullet-char="%s"><style:list-level-properties
    text:space-before="1.2cm" text:min-label-width="0.9cm"/></text:list-level-style-bullet>
  </text:list-style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body><office:presentation>
"""
FODP_TAIL = "</office:presentation></office:body></office:document>\n"
BULLETS = ("\u2022", "\u2013")  # the characters of the two list levels, kept in the text

# Slides: (kind, title, content). A title slide has a subtitle; a bullet slide items, an item
# being text or (text, sub-items); two contents a pair of item lists; boxes (text, x, y) in cm,
# listed out of reading order on purpose.
EN_SLIDES = [
    ("title", "Quarterly Review", "Taipei, January 2027"),
    ("bullets", "Results this quarter", [
        "Revenue grew in every region, led by strong demand for the new storage line in the north",
        ("Costs stayed flat", ["Freight prices fell", "Hiring slowed after March"]),
        "Cash reserves reached a record high"]),
    ("two", "Two options", (["Option A keeps the current suppliers and their prices", "Lower risk"],
                            ["Option B moves half the orders to new suppliers", "Higher savings"])),
    ("boxes", None, [("Box three bottom right", 18, 10), ("Box one top left", 2, 2),
                     ("Box two top right", 15, 2), ("Box four bottom left", 2, 10)]),
]
ZH_SLIDES = [
    ("title", "季度業務檢討", "臺北，二〇二七年一月"),
    ("bullets", "本季重點", [
        "各地區營收皆成長，北部新儲存產品線的需求特別強勁，帶動整體業績",
        ("成本維持平穩", ["運費下降", "三月後放緩招募"]),
        "現金準備創下新高"]),
    ("two", "兩個方案", (["方案甲維持現有供應商與價格", "風險較低"], ["方案乙將一半訂單移往新供應商", "節省較多"])),
]


def _frame(x, y, w, h, inner):
    return ('<draw:frame draw:style-name="standard" svg:x="%scm" svg:y="%scm" svg:width="%scm" svg:height="%scm">'
            '<draw:text-box>%s</draw:text-box></draw:frame>\n' % (x, y, w, h, inner))


def _p(style, text):
    return '<text:p text:style-name="%s">%s</text:p>' % (style, escape(text))


def _list(items):
    out = []
    for item in items:
        text, subs = item if isinstance(item, tuple) else (item, [])
        inner = "".join("<text:list-item>%s</text:list-item>" % _p("B2", s) for s in subs)
        out.append("<text:list-item>%s%s</text:list-item>" % (_p("B", text), "<text:list>%s</text:list>" % inner
                                                              if subs else ""))
    return '<text:list text:style-name="L1">%s</text:list>' % "".join(out)


def deck_fodp(slides):
    pages = []
    for n, (kind, title, content) in enumerate(slides):
        frames = []
        if kind == "title":
            frames = [_frame(2, 5, 24, 3, _p("T", title)), _frame(2, 9, 24, 2, _p("B", content))]
        elif kind == "bullets":
            frames = [_frame(1.5, 0.8, 25, 2.2, _p("T", title)), _frame(1.5, 3.5, 25, 11, _list(content))]
        elif kind == "two":
            frames = [_frame(1.5, 0.8, 25, 2.2, _p("T", title)), _frame(1.5, 3.5, 12, 11, _list(content[0])),
                      _frame(14.5, 3.5, 12, 11, _list(content[1]))]
        elif kind == "boxes":
            frames = [_frame(x, y, 9, 2, _p("B", text)) for text, x, y in content]
        pages.append('<draw:page draw:name="s%d" draw:master-page-name="Default">%s</draw:page>\n'
                     % (n, "".join(frames)))
    return FODP_HEAD % BULLETS + "".join(pages) + FODP_TAIL


def deck_expected(slides):
    """Reading order: title, then bullets in order (bullet character kept, wrapped lines in
    order), left content before right, text boxes top to bottom and left to right."""
    out = []

    def items(lst):
        for item in lst:
            text, subs = item if isinstance(item, tuple) else (item, [])
            out.append(BULLETS[0] + " " + text)
            out.extend(BULLETS[1] + " " + s for s in subs)

    for kind, title, content in slides:
        if title:
            out.append(title)
        if kind == "title":
            out.append(content)
        elif kind == "bullets":
            items(content)
        elif kind == "two":
            items(content[0])
            items(content[1])
        elif kind == "boxes":
            out.extend(t for t, _, _ in sorted(content, key=lambda b: (b[2], b[1])))
    return out


# Pages with /Rotate whose content is drawn turned the other way, so that it stands upright on
# screen (a landscape page set on a portrait media box, or a page turned over): each reads as
# plain lines. Page size 612 x 792; the matrix maps the reader's upright frame onto the page.
ROTATED_PAGES = [
    (90, "0 1 -1 0 612 0 cm", ["Landscape report for the board", "Sales rose in the third quarter"]),
    (180, "-1 0 0 -1 612 792 cm", ["A page printed upside down", "reads as the reader turns it"]),
    (270, "0 -1 1 0 0 792 cm", ["Turned the other way round", "the text still reads in lines"]),
]


def _font_page_doc(pages):
    """pages: (rotate, content ops) -> a document with Helvetica as /F1."""
    pdf = minipdf.Pdf()
    font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    parent = pdf.reserve()
    kids = []
    for rotate, ops in pages:
        content = pdf.stream("\n".join(ops))
        kids.append(pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Rotate %d "
                            "/Resources << /Font << /F1 %d 0 R >> >> /Contents %d 0 R >>"
                            % (parent, rotate, font, content)))
    pdf.set(parent, "<< /Type /Pages /Count %d /Kids [%s] >>" % (len(kids), " ".join("%d 0 R" % k for k in kids)))
    return pdf.bytes(pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % parent))


def rotated_pdf():
    pages = []
    for rotate, cm, lines in ROTATED_PAGES:
        top = (612 if rotate in (90, 270) else 792) - 72  # the reader's page height, less a margin
        ops = ["q", cm, "BT /F1 14 Tf 72 %d Td 20 TL" % top]
        ops += [minipdf.pdf_string(line) + " Tj T*" for line in lines]
        pages.append((rotate, ops + ["ET", "Q"]))
    return _font_page_doc(pages)


def rotated_lines():
    return [line for _, _, lines in ROTATED_PAGES for line in lines]


# An upright page: a table whose column headers are turned a quarter (reading up), and a chart
# with its value-axis title turned up the side. Every turned label comes out whole on a line of
# its own; the table's rows and the chart's labels read across.
TURNED_TITLE = "Monthly visitors by site"
TURNED_HEADS = ["North gate", "South gate", "Museum hall"]
TURNED_ROWS = [("January", "120", "340", "95"), ("February", "130", "310", "101"), ("March", "150", "360", "88")]
TURNED_CHART_TITLE = "Visitors per month"
TURNED_AXIS = "Number of visitors"
TURNED_TICKS = ["300", "200", "100", "0"]
TURNED_MONTHS = ["Jan", "Feb", "Mar"]
TURNED_X_TITLE = "Month of the year"


def turned_pdf():
    s = minipdf.pdf_string
    ops = ["BT /F1 16 Tf 150 740 Td %s Tj ET" % s(TURNED_TITLE)]
    for i, head in enumerate(TURNED_HEADS):
        ops.append("BT /F1 11 Tf 0 1 -1 0 %d 620 Tm %s Tj ET" % (200 + i * 60, s(head)))
    for j, row in enumerate(TURNED_ROWS):
        ops.append("BT /F1 11 Tf 80 %d Td %s Tj ET" % (600 - j * 18, s(row[0])))
        for i, cell in enumerate(row[1:]):
            ops.append("BT /F1 11 Tf %d %d Td %s Tj ET" % (188 + i * 60, 600 - j * 18, s(cell)))
    ops.append("BT /F1 14 Tf 200 480 Td %s Tj ET" % s(TURNED_CHART_TITLE))
    ops.append("BT /F1 10 Tf 0 1 -1 0 90 300 Tm %s Tj ET" % s(TURNED_AXIS))
    for k, tick in enumerate(reversed(TURNED_TICKS)):
        ops.append("BT /F1 9 Tf 110 %d Td %s Tj ET" % (280 + k * 40, s(tick)))
    for k, month in enumerate(TURNED_MONTHS):
        ops.append("BT /F1 9 Tf %d 262 Td %s Tj ET" % (170 + k * 80, s(month)))
    ops.append("BT /F1 10 Tf 260 240 Td %s Tj ET" % s(TURNED_X_TITLE))
    return _font_page_doc([(0, ops)])


def turned_lines():
    return ([TURNED_TITLE] + [" ".join(r) for r in TURNED_ROWS] + [TURNED_CHART_TITLE] + TURNED_TICKS
            + [" ".join(TURNED_MONTHS), TURNED_X_TITLE, TURNED_AXIS] + TURNED_HEADS)


# Bar charts drawn by ReportLab (reportlab_docs.py): title over the plot, the value-axis title
# turned up the side, ticks, a legend at the right and category names under the plot. Their gaps
# allow column cuts; the labels must read row by row: the title first, the legend (level with the
# top ticks) before the category names, which stay whole on one line.
CHARTS = {
    "rl-chart-en": dict(font="Helvetica", title="Visitors per month", axis="Number of visitors",
                        categories=["January", "February", "March", "April"], legend=["North gate", "South gate"]),
    "rl-chart-zh": dict(font="MSung-Light-H", title="每月參觀人數", axis="參觀人數",
                        categories=["一月", "二月", "三月", "四月"], legend=["北門", "南門"]),
}
CHART_DATA = [(120, 130, 150, 170), (340, 310, 360, 300)]


def chart_lines(name):
    c = CHARTS[name]
    return [c["title"]] + c["legend"] + [" ".join(c["categories"]), c["axis"]]


# A page of two charts, one above the other: a horizontal bar chart (department names down the
# left, value ticks under the plot) and a line chart with its title between them, category names
# under it and a legend in one row. Each row of labels reads whole, the charts one after the other.
CHART_PAGE = dict(
    title="各部門預算", departments=["研發部", "業務部", "行政部", "製造部"], budgets=(30, 45, 20, 60),
    ticks=(20, 60, 10),  # first, last, step of the value axis
    trend="Monthly trend", months=["Jan", "Feb", "Mar", "Apr", "May", "Jun"],
    series=[(1, 3, 2, 5, 4, 6), (2, 2, 3, 3, 5, 4)], legend=["Online sales", "Store sales"])


def chart_page_lines():
    c = CHART_PAGE
    first, last, step = c["ticks"]
    ticks = " ".join(str(v) for v in range(first, last + 1, step))
    # The bar chart draws its first category at the bottom.
    return ([c["title"]] + list(reversed(c["departments"])) + [ticks, c["trend"], " ".join(c["months"]),
                                                               " ".join(c["legend"])])
