"""Word-processor documents as people export them (flat ODT through LibreOffice): a report with a
running header and a page-number footer, footnotes, bulleted and numbered lists nested with hanging
indents (bullets from a symbol font too), a table of contents with dot leaders, a hyperlink, text in
tab-stop columns, super- and subscripts, and a two-column section after a one-column introduction
with a closing line under it; the same report in Traditional Chinese; a letter with a right-aligned
address block and date, a drop capital and a text frame beside the body. Each comes with the text a
reader reads, in reading order, made from the strings it draws."""
from xml.sax.saxutils import escape

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="AR PL UMing TW" svg:font-family="'AR PL UMing TW'"/>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
  <style:font-face style:name="OpenSymbol" svg:font-family="OpenSymbol"/>
  <style:font-face style:name="Symbol" svg:font-family="Symbol" style:font-charset="x-symbol"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:text-properties style:font-name="Liberation Serif" fo:font-size="11pt"
    style:font-name-asian="AR PL UMing TW" style:font-size-asian="11pt"/>
  </style:default-style>
  <style:style style:name="Footnote" style:family="paragraph" style:class="extra">
   <style:paragraph-properties fo:margin-left="0.6cm" fo:text-indent="-0.6cm"/>
   <style:text-properties fo:font-size="10pt" style:font-size-asian="10pt"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="PL"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"
    fo:margin-top="1.5cm" fo:margin-bottom="1.5cm" fo:margin-left="2.5cm" fo:margin-right="2.5cm"/>
   <style:header-style><style:header-footer-properties fo:min-height="0.8cm" fo:margin-bottom="0.4cm"/></style:header-style>
   <style:footer-style><style:header-footer-properties fo:min-height="0.8cm" fo:margin-top="0.4cm"/></style:footer-style>
  </style:page-layout>
  <style:style style:name="PB" style:family="paragraph"><style:paragraph-properties fo:break-after="page"/></style:style>
  <style:style style:name="P" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.2cm" fo:hyphenate="false"/></style:style>
  <style:style style:name="R" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/></style:style>
  <style:style style:name="Hd" style:family="paragraph"><style:paragraph-properties fo:margin-top="0.3cm" fo:margin-bottom="0.2cm"/><style:text-properties fo:font-size="16pt" fo:font-weight="bold" style:font-size-asian="16pt"/></style:style>
  <style:style style:name="TOC" style:family="paragraph"><style:paragraph-properties><style:tab-stops><style:tab-stop style:position="16cm" style:type="right" style:leader-style="dotted" style:leader-text="."/></style:tab-stops></style:paragraph-properties></style:style>
  <style:style style:name="Tabs" style:family="paragraph"><style:paragraph-properties><style:tab-stops><style:tab-stop style:position="5cm"/><style:tab-stop style:position="10cm"/><style:tab-stop style:position="15cm" style:type="right"/></style:tab-stops></style:paragraph-properties></style:style>
  <style:style style:name="HeaderTabs" style:family="paragraph"><style:paragraph-properties><style:tab-stops><style:tab-stop style:position="16cm" style:type="right"/></style:tab-stops></style:paragraph-properties></style:style>
  <style:style style:name="Dates" style:family="paragraph"><style:paragraph-properties><style:tab-stops><style:tab-stop style:position="6cm"/></style:tab-stops></style:paragraph-properties></style:style>
  <style:style style:name="Drop" style:family="paragraph"><style:paragraph-properties><style:drop-cap style:length="1" style:lines="3" style:distance="0.1cm"/></style:paragraph-properties></style:style>
  <style:style style:name="sup" style:family="text"><style:text-properties style:text-position="super 58%"/></style:style>
  <style:style style:name="sub" style:family="text"><style:text-properties style:text-position="sub 58%"/></style:style>
  <style:style style:name="Two" style:family="section"><style:section-properties><style:columns fo:column-count="2" fo:column-gap="1cm"/></style:section-properties></style:style>
  <style:style style:name="fr" style:family="graphic"><style:graphic-properties style:wrap="parallel" fo:margin-left="0.2cm" fo:margin-right="0.2cm" fo:margin-top="0.2cm" fo:margin-bottom="0.2cm" fo:border="0.5pt solid #000000" style:vertical-pos="top" style:vertical-rel="paragraph" style:horizontal-pos="right" style:horizontal-rel="paragraph"/></style:style>
  <style:style style:name="frLeft" style:family="graphic"><style:graphic-properties style:wrap="parallel" fo:margin-left="0.2cm" fo:margin-right="0.3cm" fo:border="0.5pt solid #000000" fo:padding="0.1cm" style:vertical-pos="top" style:vertical-rel="paragraph" style:horizontal-pos="left" style:horizontal-rel="paragraph"/></style:style>
  <text:list-style style:name="Bullets">
   <text:list-level-style-bullet text:level="1" text:bullet-char="\u2022"><style:list-level-properties text:space-before="0.6cm" text:min-label-width="0.6cm"/><style:text-properties style:font-name="OpenSymbol"/></text:list-level-style-bullet>
   <text:list-level-style-bullet text:level="2" text:bullet-char="\u25e6"><style:list-level-properties text:space-before="1.2cm" text:min-label-width="0.6cm"/><style:text-properties style:font-name="OpenSymbol"/></text:list-level-style-bullet>
  </text:list-style>
  <text:list-style style:name="Numbers">
   <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1"><style:list-level-properties text:space-before="0.6cm" text:min-label-width="0.6cm"/></text:list-level-style-number>
   <text:list-level-style-number text:level="2" style:num-suffix=")" style:num-format="a"><style:list-level-properties text:space-before="1.2cm" text:min-label-width="0.6cm"/></text:list-level-style-number>
  </text:list-style>
  <text:list-style style:name="SymbolBullets">
   <text:list-level-style-bullet text:level="1" text:bullet-char="\uf0b7"><style:list-level-properties text:space-before="0.6cm" text:min-label-width="0.6cm"/><style:text-properties style:font-name="Symbol"/></text:list-level-style-bullet>
  </text:list-style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="PL">
   <style:header><text:p text:style-name="R">%(header)s</text:p></style:header>
   <style:footer><text:p text:style-name="R">%(page)s<text:page-number text:select-page="current">1</text:page-number></text:p></style:footer>
  </style:master-page>
 </office:master-styles>
 <office:body><office:text>
"""
TAIL = "</office:text></office:body></office:document>\n"
PAGE_BREAK = '<text:p text:style-name="PB"/>\n'


class Doc:
    """Paragraphs of the source and, beside them, the text they read as: body in order, the
    page's footnotes after it, the page's header and footer around it."""

    def __init__(self, header, page_label):
        self.header, self.page_label = header, page_label
        self.xml, self.pages, self.body, self.notes = [], [], [], []

    def para(self, parts, style="P", read=None):
        """parts: strings (text) and tuples ("sup"|"sub", text), ("note", mark, note text),
        ("tab",), ("link", text). read: the text it reads as, when not its parts joined."""
        xml, text = [], []
        for part in parts:
            if isinstance(part, str):
                xml.append(escape(part))
                text.append(part)
            elif part[0] in ("sup", "sub"):
                xml.append('<text:span text:style-name="%s">%s</text:span>' % (part[0], escape(part[1])))
                text.append(part[1])
            elif part[0] == "note":
                xml.append('<text:note text:note-class="footnote"><text:note-citation>%s</text:note-citation>'
                           '<text:note-body><text:p>%s</text:p></text:note-body></text:note>'
                           % (part[1], escape(part[2])))
                text.append(part[1])
                self.notes.append(part[1] + " " + part[2])
            elif part[0] == "tab":
                xml.append("<text:tab/>")
                text.append(" ")
            elif part[0] == "link":
                xml.append('<text:a xlink:type="simple" xlink:href="https://example.org/">%s</text:a>' % escape(part[1]))
                text.append(part[1])
        self.xml.append('<text:p text:style-name="%s">%s</text:p>\n' % (style, "".join(xml)))
        self.body.append("".join(text) if read is None else read)

    def raw(self, xml, read):
        self.xml.append(xml)
        self.body.extend(read)

    def items(self, style, items, labels, depth=0):
        """A list: items are strings or nested lists; labels[depth] gives each item's label."""
        out = '<text:list text:style-name="%s">' % style
        n = 0
        for item in items:
            if isinstance(item, list):
                out = out[:-len("</text:list-item>")] + self.items(style, item, labels, depth + 1) + "</text:list-item>"
                continue
            self.body.append(labels[depth](n) + " " + item)
            n += 1
            out += '<text:list-item><text:p text:style-name="P">%s</text:p></text:list-item>' % escape(item)
        out += "</text:list>\n"
        if depth == 0:
            self.xml.append(out)
        return out

    def section(self, paras):
        self.xml.append('<text:section text:name="Cols" text:style-name="Two">%s</text:section>\n' % "".join(
            '<text:p text:style-name="P">%s</text:p>' % escape(p) for p in paras))
        self.body.extend(paras)

    def page_break(self):
        self.xml.append(PAGE_BREAK)
        self._end_page()

    def _end_page(self):
        self.pages.append([self.header] + self.body + self.notes + [self.page_label + str(len(self.pages) + 1)])
        self.body, self.notes = [], []

    def fodt(self):
        head = HEAD.replace("%(header)s", escape(self.header)).replace("%(page)s", escape(self.page_label))
        return head + "".join(self.xml) + TAIL

    def expected(self):
        if self.body or self.notes:
            self._end_page()
        return [line for page in self.pages for line in page]


BULLET, WHITE_BULLET = "\u2022", "\u25e6"


def _bullets(depth_marks):
    return [lambda n, m=m: m for m in depth_marks]


def _numbers(n):
    return "%d." % (n + 1)


def _letters(n):
    return "%s)" % chr(ord("a") + n)


def _report(d, t):
    """One report from the strings of t (English or Chinese)."""
    d.para([t["title"]], "Hd")
    d.para([t["contents"]], "Hd")
    for entry, page in t["toc"]:
        d.para([entry, ("tab",), str(page)], "TOC", read="%s %d" % (entry, page))
    d.para([t["intro"]], "Hd")
    d.para(t["first"])
    d.para(t["link"])
    d.para([t["aims"]])
    d.items("Bullets", t["aim_items"], _bullets([BULLET, WHITE_BULLET]))
    d.para([t["steps"]])
    d.items("Numbers", t["step_items"], [_numbers, _letters])
    d.items("SymbolBullets", t["symbol_items"], _bullets([BULLET]))
    for row in t["tabs"]:
        parts = []
        for k, cell in enumerate(row):
            parts += ([("tab",)] if k else []) + [cell]
        d.para(parts, "Tabs")
    d.page_break()
    d.para([t["boats"]], "Hd")
    d.para([t["cols_intro"]])
    d.section(t["cols"])
    d.para([t["closing"]])
    return d


ENGLISH = {
    "header": "Harbour Trust Report 2024", "page": "Page ",
    "title": "Annual Report of the Harbour Trust", "contents": "Contents",
    "toc": [("Introduction", 1), ("Boats and their owners", 2), ("Weather and tides", 3), ("Accounts for the year", 12)],
    "intro": "Introduction",
    "first": ["The harbour trust was founded in 1887", ("note", "1", "The founding charter is kept in the town hall."),
              " to look after the pier and the boats. Water (H", ("sub", "2"), "O) levels rose by x", ("sup", "2"),
              " centimetres each year, a figure the trust records",
              ("note", "2", "Measured at the north steps every morning."), " carefully."],
    "link": ["More is on the ", ("link", "trust web site"), " and in the yearly letters."],
    "aims": "The trust has three aims:",
    "aim_items": ["Keep the pier safe for everyone who walks on it.",
                  ["Repair the boards every spring.", "Paint the railings every third year."],
                  "Count the boats that come in overnight."],
    "steps": "Steps to take when a storm is coming:",
    "step_items": ["Close the gate at the end of the pier.", ["Tie every boat twice.", "Take in the flags."],
                   "Ring the bell three times."],
    "symbol_items": ["A bullet drawn from the Symbol font.", "A second item with the same bullet."],
    "tabs": [["Name", "Boat", "Berth", "Fee"], ["John Smith", "Morning Star", "North", "120.00"],
             ["Mary Jones", "Providence", "South", "95.50"]],
    "boats": "Boats and their owners",
    "cols_intro": "This part of the report is set in two columns after a one-column introduction, as many "
                  "yearly reports are.",
    "cols": ["The first boat to come in each morning is usually the Morning Star, which fishes the northern banks "
             "and carries a crew of four. Its owner has paid the berth fee every year since the trust began keeping "
             "accounts.",
             "The Providence is a smaller boat with a crew of two. It sails only in fine weather and spends the winter "
             "on the slipway at the south end of the harbour, where the trust repairs it.",
             "Three new boats joined the harbour this year. Their owners asked for berths near the steps, which the "
             "trust gave them for a reduced fee during the first season.",
             "The trust thanks every owner for keeping the pier tidy, for reporting damage quickly and for helping "
             "with the count on the mornings when the harbour master was ill."],
    "closing": "The count ends the report for this year.",
}

CHINESE = {
    "header": "港務委員會 2024 年報", "page": "第 ",
    "title": "臺北市港務委員會年度報告", "contents": "目錄",
    "toc": [("前言", 1), ("船隻與船主", 2), ("天氣與潮汐", 5), ("年度帳目", 12)],
    "intro": "前言",
    "first": ["本會成立於民國七十六年", ("note", "1", "成立章程存放於市政府檔案室。"), "，負責管理碼頭與船隻。水（H",
              ("sub", "2"), "O）位每年上升約 x", ("sup", "2"), " 公分，本會每日記錄",
              ("note", "2", "每日早晨於北側階梯量測。"), "。"],
    "link": ["詳情請見", ("link", "本會網站"), "與 Email 通知。"],
    "aims": "本會的三項目標：",
    "aim_items": ["維護碼頭安全，供民眾散步使用。", ["每年春季修繕木板。", "每三年油漆欄杆一次。"], "清點每晚進港的船隻。"],
    "steps": "颱風來襲時的步驟：",
    "step_items": ["關閉碼頭末端的大門。", ["每艘船綁兩次纜繩。", "收起旗幟。"], "敲鐘三次。"],
    "symbol_items": ["以 Symbol 字型繪製的項目符號。", "同一符號的第二個項目。"],
    "tabs": [["姓名", "船名", "泊位", "費用"], ["王小明", "晨星號", "北側", "1,200"], ["李美華", "順風號", "南側", "950"]],
    "boats": "船隻與船主",
    "cols_intro": "本節以兩欄排版，前面是一欄的引言，如同許多年度報告的格式。",
    "cols": ["每天早上第一艘進港的船通常是晨星號，它在北方漁場作業，船上有四名船員。船主自本會開始記帳以來每年都繳交泊位費。",
             "順風號是一艘較小的船，只有兩名船員。它只在天氣好的時候出海，冬天則停放在港口南端的船台上，由本會負責修理。",
             "今年有三艘新船加入港口。船主要求靠近階梯的泊位，本會在第一季以優惠的費用提供給他們。",
             "本會感謝每位船主保持碼頭整潔、迅速回報損壞，並在港務長生病的早晨協助清點船隻。"],
    "closing": "今年的報告到此結束。",
}


def report(t):
    """(flat ODT source, expected text in reading order)."""
    d = _report(Doc(t["header"], t["page"]), t)
    expected = d.expected()
    return d.fodt(), expected


LETTER_FROM = ["Harbour Trust", "12 Pier Road", "Seatown ST1 2AB", "4 January 2025"]
LETTER_TO = ["Mrs Mary Jones", "3 Hill Street", "Seatown ST2 5CD"]
LETTER_BODY = ("Thank you for your letter about the berth for the Providence. The trust has agreed to keep the south "
               "berth for your boat during the coming season, at the same fee as last year, and the harbour master "
               "will mark it with your name before the first of March.")
LETTER_FRAME = "Berth fees are due by the end of March each year."
LETTER_REST = ["Please tell us if the dates of the winter repairs change, so that the slipway can be kept free for you.",
               "Yours sincerely,", "John Smith", "Secretary of the Harbour Trust"]


def letter():
    """A letter: the sender's address and the date right-aligned, the body opened by a drop capital
    with a framed note beside it, read after the body's column. (source, expected text)."""
    d = Doc("Harbour Trust", "Page ")
    for line in LETTER_FROM:
        d.para([line], "R")
    d.para([""])
    for line in LETTER_TO:
        d.para([line])
    d.para([""])
    d.para(["Dear Mrs Jones,"])
    frame = ('<draw:frame draw:style-name="fr" draw:name="Note" text:anchor-type="paragraph" svg:width="5cm" '
             'svg:height="3cm" svg:x="11cm" svg:y="0cm"><draw:text-box><text:p>%s</text:p></draw:text-box>'
             '</draw:frame>' % escape(LETTER_FRAME))
    d.raw('<text:p text:style-name="Drop">%s%s</text:p>\n' % (frame, escape(LETTER_BODY)), [LETTER_BODY])
    for line in LETTER_REST:
        d.para([line])
    d.body = [b for b in d.body if b] + [LETTER_FRAME]
    return d.fodt(), d.expected()


# A page set in two columns (the page style's, not a section) whose footnotes stand under the
# first column, drawn before the second: read after both columns.
COLUMN_PAGE = [
    ("The first boat to come in each morning is usually the Morning Star", "1",
     ", which fishes the northern banks and carries a crew of four."),
    ("Its owner has paid the berth fee every year since the trust began keeping accounts, and the trust is "
     "grateful.", None, ""),
    ("The Providence is a smaller boat with a crew of two", "2",
     ". It sails only in fine weather and spends the winter on the slipway."),
    ("Three new boats joined the harbour this year. Their owners asked for berths near the steps, which the "
     "trust gave them.", None, ""),
    ("The trust thanks every owner for keeping the pier tidy, for reporting damage quickly and for helping with "
     "the count.", None, ""),
]
COLUMN_PAGE_REPEAT = 3  # enough text to fill the first column and start the second


def column_page(two_part_header=False):
    """(source, expected text). two_part_header: the title at the left of the header and the page
    number at the right, over both columns."""
    d = Doc("Harbour Trust Report 2024", "Page ")
    n = 0
    for _ in range(COLUMN_PAGE_REPEAT):
        for before, mark, after in COLUMN_PAGE:
            if mark is None:
                d.para([before])
                continue
            n += 1
            d.para([before, ("note", str(n), "Note number %d about a boat." % n), after])
    columns = '<style:columns fo:column-count="2" fo:column-gap="1cm"/>'
    src = d.fodt().replace('fo:margin-right="2.5cm"/>', 'fo:margin-right="2.5cm">%s</style:page-layout-properties>'
                           % columns, 1)
    expected = d.expected()
    if two_part_header:
        header = '<text:p text:style-name="R">%s</text:p></style:header>' % escape(d.header)
        assert header in src
        src = src.replace(header, '<text:p text:style-name="HeaderTabs">%s<text:tab/>Page <text:page-number '
                                  'text:select-page="current">1</text:page-number></text:p></style:header>'
                          % escape(d.header))
        expected = [line + " Page 1" if line == d.header else line for line in expected]
    return src, expected


# Two tab-stop columns, not a table: a date, then a line about it, drawn row by row. Each row is
# read whole, in English and in Chinese.
DATES = [
    ("Dates for March:", [("Monday 3 March 2025", "Meeting of the trust in the town hall at seven"),
                          ("Tuesday 4 March 2025", "Repairs to the boards at the north steps begin"),
                          ("Friday 7 March 2025", "Berth fees for the season are due at the office"),
                          ("Saturday 8 March 2025", "Painting of the railings, volunteers welcome"),
                          ("Monday 10 March 2025", "The harbour master counts the boats again")]),
    ("三月行事曆：", [("民國一一四年三月三日星期一", "於市政府大禮堂召開委員會議，歡迎出席"),
                 ("民國一一四年三月四日星期二", "北側階梯的木板開始整修，請注意安全"),
                 ("民國一一四年三月七日星期五", "本季泊位費用繳交截止，請至辦公室繳費")]),
]


def tab_columns():
    """(source, expected lines: each row whole)."""
    d = Doc("Harbour Trust", "Page ")
    for title, rows in DATES:
        d.para([title])
        for date, what in rows:
            d.para([date, ("tab",), what], "Dates")
    return d.fodt(), d.expected()


# A framed note at the left of a paragraph, taller than it: the next paragraph starts beside the
# frame and ends under it. Read: the note, then the paragraphs in order under the running header.
FRAME_HEADING = "Notes from the pier"
FRAME_NOTE = "Open daily from six in the morning until dusk."
FRAME_BODY = [
    "The pier is the oldest part of the harbour and the trust looks after it with great care. Visitors walk "
    "along it every day of the year, and in summer the fishing boats tie up on both sides of it. The boards "
    "are checked every spring and replaced where they have worn thin, and the railings are painted every third "
    "year.",
    "Anyone who sees damage on the pier should tell the harbour master as soon as possible.",
]


def frame_left():
    """(source, expected text)."""
    d = Doc("Harbour Trust", "Page ")
    d.para([FRAME_HEADING], "Hd")
    frame = ('<draw:frame draw:style-name="frLeft" draw:name="Note" text:anchor-type="paragraph" svg:width="4.5cm" '
             'svg:height="2.5cm" svg:x="0cm" svg:y="0cm"><draw:text-box><text:p>%s</text:p></draw:text-box>'
             '</draw:frame>' % escape(FRAME_NOTE))
    d.raw('<text:p text:style-name="P">%s%s</text:p>\n' % (frame, escape(FRAME_BODY[0])), [FRAME_NOTE, FRAME_BODY[0]])
    d.para([FRAME_BODY[1]])
    return d.fodt(), d.expected()
