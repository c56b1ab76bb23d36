"""Vertical Chinese documents (columns top to bottom, read right to left) with known text:
hand-built PDFs with a vertical CID font (UniCNS-UCS2-V), digits set across a column with the
horizontal one, Latin turned in a column with Helvetica, horizontal headings, blocks and page
numbers around the columns; and a LibreOffice page in vertical writing. Each expected line is
written from the strings drawn: a column's pieces joined, one line per column."""
from xml.sax.saxutils import escape

import minipdf
import sources

SIZE = 14
# Helvetica advances of the characters turned in the columns, per 1000.
HELVETICA = {"A": 667, "B": 667, "C": 722, "P": 667, "D": 722, "F": 611, "0": 556, "1": 556, "2": 556, "3": 556,
             "4": 556, "5": 556, "6": 556, "7": 556, "8": 556, "9": 556}


def _utf16(s):
    return "<%s>" % s.encode("utf-16-be").hex().upper()


def _document(pages):
    pdf = minipdf.Pdf()
    desc = pdf.add("<< /Type /FontDescriptor /FontName /MSung-Light /Flags 6 /FontBBox [0 -200 1000 900] "
                   "/ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>")
    cid = pdf.add("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MSung-Light "
                  "/CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> "
                  "/FontDescriptor %d 0 R /DW 1000 /W [1 95 500] >>" % desc)
    fonts = {}
    for tag, cmap in (("V", "UniCNS-UCS2-V"), ("H", "UniCNS-UCS2-H")):
        fonts[tag] = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /MSung-Light-%s /Encoding /%s "
                             "/DescendantFonts [%d 0 R] >>" % (cmap, cmap, cid))
    fonts["L"] = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    resources = "<< /Font << %s >> >>" % " ".join("/%s %d 0 R" % kv for kv in sorted(fonts.items()))
    pages_num = pdf.reserve()
    kids = []
    for ops in pages:
        content = pdf.stream("\n".join(ops))
        kids.append(pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 595 842] /Resources %s /Contents %d 0 R >>"
                            % (pages_num, resources, content)))
    pdf.set(pages_num, "<< /Type /Pages /Count %d /Kids [%s] >>" % (len(kids), " ".join("%d 0 R" % k for k in kids)))
    root = pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages_num)
    return pdf.bytes(root)


def _column(cx, top, segments, size=SIZE):
    """A column centred on cx from top: ("v", text) vertical glyphs, ("t", digits) set across the
    column, ("r", latin) turned clockwise, ("gap", ems) an empty stretch."""
    ops, y = [], top
    for kind, s in segments:
        if kind == "v":
            ops.append("BT /V %g Tf 1 0 0 1 %g %g Tm %s Tj ET" % (size, cx, y, _utf16(s)))
            y -= size * len(s)
        elif kind == "t":
            width = 0.5 * size * len(s)
            ops.append("BT /H %g Tf 1 0 0 1 %g %g Tm %s Tj ET" % (size, cx - width / 2, y - 0.88 * size, _utf16(s)))
            y -= size
        elif kind == "r":
            ops.append("BT /L %g Tf 0 -1 1 0 %g %g Tm %s Tj ET" % (size, cx - 0.35 * size, y - 0.1 * size,
                                                                   minipdf.pdf_string(s)))
            y -= sum(HELVETICA[c] for c in s) / 1000.0 * size + 0.2 * size
        elif kind == "gap":
            y -= s * size
    return ops


def _across(x, y, size, s, font="H"):
    text = minipdf.pdf_string(s) if font == "L" else _utf16(s)
    return ["BT /%s %g Tf 1 0 0 1 %g %g Tm %s Tj ET" % (font, size, x, y, text)]


def _columns(columns, right, top, pitch):
    ops, x = [], right
    for segments in columns:
        ops += _column(x, top, segments)
        x -= pitch
    return ops


def _joined(segments):
    return "".join(s for kind, s in segments if kind != "gap")


# A novel's page: a heading across the top, columns with full-width punctuation (the vertical
# font draws their vertical forms), digits across the column, a Latin word turned in it, and the
# page number under the columns.
NOVEL_TITLE = "山城故事"
NOVEL_COLUMNS = [
    [("v", "第一章　山城的早晨")],
    [("v", "清晨，霧氣從山谷裡慢慢升起。")],
    [("v", "「你今天要去哪裡？」母親問。")],
    [("v", "我說：「去學校，還有考試！」")],
    [("v", "那年我"), ("t", "12"), ("v", "歲，讀"), ("r", "ABC"), ("v", "小學、")],
    [("v", "民國"), ("t", "85"), ("v", "年"), ("t", "3"), ("v", "月"), ("t", "21"), ("v", "日。")],
    [("v", "書包裡有一本"), ("r", "PDF"), ("v", "印出來的講義。")],
]
NOVEL_FOLIO = "12"


def novel_pdf():
    ops = _across(72, 790, 16, NOVEL_TITLE)  # drawn first, the page number last
    ops += _columns(NOVEL_COLUMNS, 520, 740, 26)
    ops += _across(290, 40, 10, NOVEL_FOLIO, "L")
    return _document([ops])


def novel_lines():
    return [NOVEL_TITLE] + [_joined(c) for c in NOVEL_COLUMNS] + [NOVEL_FOLIO]


# A table of contents: entries with leaders and their page numbers across the column (two digits)
# or turned (three); then one whose page numbers stand at the foot of the columns, far below.
TOC_TITLE = "目錄"
TOC_ENTRIES = [("第一章　山城的早晨", "3"), ("第二章　雨中的車站", "17"), ("第三章　回家", "42"), ("後記", "108")]
TOC_FOOT_TITLE = "插圖目錄"
TOC_FOOT = [("山谷的霧", "5"), ("清晨的車站", "23"), ("母親的便當", "61")]
TOC_FOOT_DEPTH = 14  # em from the column's top to its page number


def toc_pdf():
    ops = _column(520, 780, [("v", TOC_TITLE)], 16)
    ops += _columns([[("v", t + "……"), ("t" if len(p) <= 2 else "r", p)] for t, p in TOC_ENTRIES], 480, 740, 28)
    foot = _column(520, 780, [("v", TOC_FOOT_TITLE)], 16)
    x = 480
    for title, number in TOC_FOOT:  # page numbers drawn after each title, at the foot
        foot += _column(x, 740, [("v", title)])
        foot += _column(x, 740 - TOC_FOOT_DEPTH * SIZE, [("t", number)])
        x -= 28
    return _document([ops, foot])


def toc_lines():
    return ([TOC_TITLE] + [t + "……" + p for t, p in TOC_ENTRIES] + [TOC_FOOT_TITLE] +
            ["%s %s" % (t, p) for t, p in TOC_FOOT])


# A school notice: a horizontal block across the top, vertical columns under it, a page number.
# Then a page of two tiers of columns with a horizontal note beside the lower tier, on its left.
NOTICE_BLOCK = ["公告：本校將於下週舉行運動會。", "請各班導師轉知學生準時到場。"]
NOTICE_COLUMNS = ["一、時間：上午八時集合。", "二、地點：學校操場，雨天改在體育館。", "三、請穿著運動服，並攜帶水壺！",
                  "四、有問題請洽學務處？"]
NOTICE_FOLIO = "2"
TIERS_TITLE = "校刊第三期"
TIERS_UPPER = ["上段第一行文字，從右邊開始讀。", "上段第二行文字，接著往左讀。", "上段第三行文字到此結束。"]
TIERS_LOWER = ["下段第一行，換到下面一段。", "下段第二行，最後一行。"]
TIERS_NOTE = ["編者按：歡迎投稿。", "來稿請寄學務處。"]


def notice_pdf():
    ops = []
    for k, line in enumerate(NOTICE_BLOCK):
        ops += _across(72, 790 - 20 * k, 14, line)
    ops += _columns([[("v", c)] for c in NOTICE_COLUMNS], 520, 720, 24)
    ops += _across(290, 40, 10, NOTICE_FOLIO, "L")
    tiers = _columns([[("v", c)] for c in TIERS_UPPER], 520, 760, 24)
    tiers += _columns([[("v", c)] for c in TIERS_LOWER], 520, 500, 24)
    for k, line in enumerate(TIERS_NOTE):
        tiers += _across(72, 300 - 16 * k, 12, line)
    tiers += _across(72, 800, 18, TIERS_TITLE)  # the title drawn last, over everything
    return _document([ops, tiers])


def notice_lines():
    return NOTICE_BLOCK + NOTICE_COLUMNS + [NOTICE_FOLIO, TIERS_TITLE] + TIERS_UPPER + TIERS_LOWER + TIERS_NOTE


# A school handout: a title, then two sections of columns, each under a horizontal heading drawn
# just before its columns; the page number last.
HANDOUT_TITLE = "國語科講義"
HANDOUT_SECTIONS = [("一、閱讀測驗", ["閱讀下面的短文，回答問題：作者為什麼喜歡春天？", "春天來了，花都開了，小鳥在樹上唱歌。"]),
                    ("二、造句練習", ["請用「因為……所以……」造句，寫在下面的空格裡。", "請用「雖然……但是……」造句，至少寫兩句。"])]
HANDOUT_FOLIO = "1"


def handout_pdf():
    ops = _across(200, 800, 18, HANDOUT_TITLE)
    top = 750
    for heading, columns in HANDOUT_SECTIONS:
        ops += _across(200, top, 16, heading)
        ops += _columns([[("v", c)] for c in columns], 520, top - 30, 24)
        top -= 360
    ops += _across(290, 40, 10, HANDOUT_FOLIO, "L")
    return _document([ops])


def handout_lines():
    out = [HANDOUT_TITLE]
    for heading, columns in HANDOUT_SECTIONS:
        out += [heading] + columns
    return out + [HANDOUT_FOLIO]


# A form mostly of horizontal text whose cell labels are stacked one character under the other in
# the horizontal font, left of their cells.
FORM_TITLE = "入學申請表"
FORM_ROWS = [("申請人", ["姓名：王小明", "生日：民國一百年一月一日"]), ("監護人", ["姓名：王大明", "電話：零二一二三四五六七八"]),
             ("聯絡處", ["地址：臺北市中正區重慶南路一段"])]


def form_pdf():
    ops = _across(200, 800, 18, FORM_TITLE)
    y = 750
    for label, cell in FORM_ROWS:
        for k, ch in enumerate(label):
            ops += _across(80, y - SIZE * (k + 1) + 0.12 * SIZE, SIZE, ch)
        for k, line in enumerate(cell):
            ops += _across(120, y - 20 - 22 * k, 12, line)
        y -= 70
    return _document([ops])


def form_lines():
    out = [FORM_TITLE]
    for label, cell in FORM_ROWS:
        out += [label] + cell
    return out


# LibreOffice in vertical writing draws each glyph with a horizontal font, one under the other,
# and turns Latin and digits in the column; the page number stands in the footer, a column on the
# left.
LO_PARAS = [
    "第一章　山城的早晨",
    "清晨，霧氣從山谷裡慢慢升起。街上的店家一間一間打開了門，賣豆漿的阿伯大聲招呼客人，孩子們背著書包走過。",
    "「你今天要去哪裡？」母親問。我說：「去學校，還有考試！」她笑了笑，沒有再說什麼、只把便當放進我的書包。",
    "那年我12歲，讀ABC小學，民國85年3月21日，第一次一個人坐公車上學。",
    "車站前的廣場很安靜，只有幾隻鴿子在地上找東西吃。",
]
LO_FOLIO = "1"


def vertical_fodt():
    head = sources.FODT_HEAD.replace(
        " </office:automatic-styles>",
        ' <style:style style:name="J" style:family="paragraph" style:parent-style-name="CJK">'
        '<style:paragraph-properties fo:text-align="justify"/></style:style>\n'
        ' <style:page-layout style:name="PL"><style:page-layout-properties fo:page-width="14.8cm" '
        'fo:page-height="10.5cm" style:writing-mode="tb-rl" fo:margin-top="1.5cm" fo:margin-bottom="1.5cm" '
        'fo:margin-left="1.5cm" fo:margin-right="1.5cm"/><style:footer-style><style:header-footer-properties '
        'fo:min-height="0.6cm"/></style:footer-style></style:page-layout>\n'
        ' </office:automatic-styles>\n <office:master-styles><style:master-page style:name="Standard" '
        'style:page-layout-name="PL"><style:footer><text:p text:style-name="CJK"><text:page-number '
        'text:select-page="current">%s</text:page-number></text:p></style:footer></style:master-page>'
        '</office:master-styles>' % LO_FOLIO)
    body = "".join('<text:p text:style-name="J">%s</text:p>\n' % escape(p) for p in LO_PARAS)
    return head + body + sources.FODT_TAIL


# A certificate from ReportLab: a horizontal title, vertical columns in the CID font's vertical
# encoding, the date across the foot; drawn title, columns, date.
RL_TITLE = "獎狀"
RL_COLUMNS = ["本校三年二班學生王小明，", "參加全國語文競賽，", "榮獲國語演說第一名！", "特頒此狀，以資鼓勵。"]
RL_DATE = "中華民國一一三年五月二十日"


def rl_lines():
    return [RL_TITLE] + RL_COLUMNS + [RL_DATE]
