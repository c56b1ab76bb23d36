"""Tables with known text: a .docx (converted by LibreOffice) whose cells wrap, and ReportLab
documents with Chinese tables in a non-embedded CID font (a label column, a totals row, a grid of
labels, a wrapped cell) beside two columns of running text. The expected lines are the rows as
drawn: each row's cells in order, each cell whole."""
import zipfile
from xml.sax.saxutils import escape

# --- .docx ---------------------------------------------------------------------------------

DOCX_TITLE = "Office supplies order"
# Two cells of a label grid a row, each wide enough that the grid splits into two columns.
DOCX_GRID = [
    ["Customer: Harbour Trading Ltd", "Order number: 2024/0315-A"],
    ["Address: 12 Pier Road, Seatown", "Payment: bank transfer"],
]
# Narrow first and third columns: "Filing cabinet", "Desk lamp" and "Unit price" wrap.
DOCX_TABLE = [
    ["Item", "Qty", "Unit price", "Amount"],
    ["Desk lamp", "4", "25.00", "100.00"],
    ["Filing cabinet", "2", "150.00", "300.00"],
    ["Chair", "6", "45.00", "270.00"],
    ["Total", "", "", "670.00"],
]
DOCX_WIDTHS = [1100, 900, 1200, 1200]  # twentieths of a point
DOCX_CLOSING = "Delivery within two weeks of the order date."

_CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml"
 ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>"""
_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1"
 Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>"""


def _w_para(text):
    return '<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % escape(text)


def _w_table(rows, widths):
    borders = "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="000000"/>' % side
                      for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
    out = ['<w:tbl><w:tblPr><w:tblW w:w="%d" w:type="dxa"/><w:tblBorders>%s</w:tblBorders></w:tblPr>'
           % (sum(widths), borders),
           "<w:tblGrid>%s</w:tblGrid>" % "".join('<w:gridCol w:w="%d"/>' % w for w in widths)]
    for row in rows:
        out.append("<w:tr>%s</w:tr>" % "".join(
            '<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr>%s</w:tc>' % (w, _w_para(cell))
            for cell, w in zip(row, widths)))
    out.append("</w:tbl>")
    return "".join(out)


def docx_table(path):
    body = (_w_para(DOCX_TITLE) + _w_table(DOCX_GRID, [4500, 4500]) + _w_para("") +
            _w_table(DOCX_TABLE, DOCX_WIDTHS) + _w_para(DOCX_CLOSING))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>%s'
                '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
                '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>'
                "</w:body></w:document>" % body)
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml", _CONTENT_TYPES)
        z.writestr("_rels/.rels", _RELS)
        z.writestr("word/document.xml", document)


def docx_table_lines():
    return [DOCX_TITLE] + [" ".join(r) for r in DOCX_GRID] + [
        " ".join(c for c in r if c) for r in DOCX_TABLE] + [DOCX_CLOSING]


# --- ReportLab, Chinese --------------------------------------------------------------------

RL_TITLE = "茶葉與糕點訂單明細"
# A grid of labels, two a row, each cell wider than a column of text must be.
RL_GRID = [
    ["客戶名稱：臺灣茶葉股份有限公司", "統一編號：12345678"],
    ["聯絡地址：臺北市中正區重慶南路一段", "聯絡電話：02-2311-4567"],
]
# Under a title wider than 10 em: a label column (40% of the width) with labels of about one
# length, and a totals row whose middle cells are empty.
RL_TABLE = [
    ["品名", "單價", "數量", "小計"],
    ["烏龍茶", "350", "2", "700"],
    ["鳳梨酥", "280", "3", "840"],
    ["太陽餅", "150", "4", "600"],
    ["合計", "", "", "2140"],
]
# A table whose first cell of a row is drawn as a paragraph that wraps in its cell.
RL_WRAPPED = [
    ["品名", "單價", "數量", "小計"],
    ["凍頂烏龍茶", "350", "2", "700"],
    ["阿里山高山烏龍茶特級禮盒裝附贈精美茶具一組", "1200", "1", "1200"],
    ["合計", "", "", "1900"],
]
RL_WRAPPED_ROW = 2
RL_NOTE = "備註：以上價格均含稅，運費另計。"
# Two columns of running text on a second page: the left column is read before the right one.
RL_COLUMNS = [
    "臺灣的茶園多分布在中北部的丘陵與山區，氣候溫暖潮濕，雲霧繚繞，適合茶樹生長。"
    "早年的茶農多以手工採摘與焙製，製茶技術代代相傳，形成各地不同的風味。",
    "烏龍茶屬於半發酵茶，發酵程度介於綠茶與紅茶之間，香氣濃郁而滋味甘醇。"
    "高山烏龍茶生長於海拔一千公尺以上的茶園，因日照較短、溫差較大而別具風味。",
    "鳳梨酥則是臺灣最具代表性的糕點之一，外皮酥鬆，內餡酸甜。"
    "許多遊客來臺灣旅遊時，都會購買鳳梨酥與茶葉作為伴手禮，送給親朋好友。",
    "近年來，不少茶行與糕餅店推出精美的禮盒，將茶葉與糕點搭配在一起，"
    "讓人在品茶的同時也能享用傳統點心，體會臺灣的飲食文化與待客之道。",
] * 6  # enough to fill the left column and run into the right


def rl_table_lines():
    return ([" ".join(r) for r in RL_GRID] + [RL_TITLE] +
            [" ".join(c for c in r if c) for r in RL_TABLE + RL_WRAPPED] + [RL_NOTE])
