#!/usr/bin/env python3
"""Writes the ReportLab documents of table_sources.py: run with an interpreter that has ReportLab
(Debian's python3 with python3-reportlab).

usage: reportlab_docs.py OUTDIR
"""
import os
import sys

from reportlab.lib import colors
from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.cidfonts import CIDFont, UnicodeCIDFont
from reportlab.pdfgen import canvas
from reportlab.platypus import (BaseDocTemplate, Frame, PageBreak, PageTemplate, Paragraph, SimpleDocTemplate, Spacer,
                                Table, TableStyle)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import slides_sources as ssrc  # noqa: E402
import table_sources as src  # noqa: E402
import vertical_sources as vsrc  # noqa: E402

FONT = "MSung-Light"  # Traditional Chinese, a CID font that is not embedded


def cjk_table(path):
    title = ParagraphStyle("title", fontName=FONT, fontSize=16, leading=22)
    body = ParagraphStyle("body", fontName=FONT, fontSize=10.5, leading=15)
    cell = ParagraphStyle("cell", fontName=FONT, fontSize=11, leading=13, wordWrap="CJK")
    doc = SimpleDocTemplate(path, pagesize=A4)
    width = doc.width
    grid = Table(src.RL_GRID, colWidths=[width / 2, width / 2])
    # A label column wide enough to be cut off as a column of its own.
    table = Table(src.RL_TABLE, colWidths=[width * 0.4, width * 0.2, width * 0.2, width * 0.2])
    rows = [list(r) for r in src.RL_WRAPPED]
    rows[src.RL_WRAPPED_ROW][0] = Paragraph(rows[src.RL_WRAPPED_ROW][0], cell)  # cells align to the bottom
    wrapped = Table(rows, colWidths=[width * 0.4, width * 0.2, width * 0.2, width * 0.2])
    style = TableStyle([("FONT", (0, 0), (-1, -1), FONT, 11), ("GRID", (0, 0), (-1, -1), 0.5, colors.black)])
    for t in (grid, table, wrapped):
        t.setStyle(style)
    # One table a page: the grid, the label column under its title, the wrapped cell.
    doc.build([grid, PageBreak(), Paragraph(src.RL_TITLE, title), Spacer(1, 6), table, PageBreak(), wrapped,
               Spacer(1, 8), Paragraph(src.RL_NOTE, body)])


def cjk_columns(path):
    body = ParagraphStyle("body", fontName=FONT, fontSize=11, leading=17, wordWrap="CJK")
    doc = BaseDocTemplate(path, pagesize=A4)
    gap = 18
    half = (doc.width - gap) / 2
    frames = [Frame(doc.leftMargin, doc.bottomMargin, half, doc.height, id="left"),
              Frame(doc.leftMargin + half + gap, doc.bottomMargin, half, doc.height, id="right")]
    doc.addPageTemplates([PageTemplate(id="two", frames=frames)])
    story = []
    for para in src.RL_COLUMNS:
        story += [Paragraph(para, body), Spacer(1, 6)]
    doc.build(story)


class TraditionalCID(UnicodeCIDFont):
    """MSung-Light in a Traditional Chinese Unicode encoding, horizontal or vertical (the face's
    default Unicode encoding here is a Simplified one, which its character collection lacks)."""

    def __init__(self, vertical):
        CIDFont.__init__(self, FONT, "UniCNS-UCS2-V" if vertical else "UniCNS-UCS2-H")
        self.name = self.fontName = FONT + ("-V" if vertical else "-H")
        self.language = "cht"
        self.vertical = vertical
        self.isHalfWidth = False
        self.unicodeWidths = UnicodeCIDFont(FONT).unicodeWidths


def vertical_certificate(path):
    pdfmetrics.registerFont(TraditionalCID(False))
    pdfmetrics.registerFont(TraditionalCID(True))
    width, height = A4
    c = canvas.Canvas(path, pagesize=A4)
    c.setFont(FONT + "-H", 18)
    c.drawString(72, height - 60, vsrc.RL_TITLE)
    c.setFont(FONT + "-V", 16)
    x = width - 100
    for column in vsrc.RL_COLUMNS:  # a vertical font's string runs down from where it starts
        c.drawString(x, height - 110, column)
        x -= 30
    c.setFont(FONT + "-H", 12)
    c.drawString(72, 60, vsrc.RL_DATE)
    c.save()


def bar_chart(path, font, title, axis, categories, legend):
    # The charts need ReportLab's renderer module (python3-renderpm); the other documents do not.
    from reportlab.graphics import renderPDF
    from reportlab.graphics.charts.barcharts import VerticalBarChart
    from reportlab.graphics.charts.legends import Legend
    from reportlab.graphics.shapes import Drawing, Group, String

    d = Drawing(500, 360)
    d.add(String(250, 335, title, fontName=font, fontSize=16, textAnchor="middle"))
    chart = VerticalBarChart()
    chart.x, chart.y, chart.width, chart.height = 70, 80, 300, 220
    chart.data = ssrc.CHART_DATA
    chart.categoryAxis.categoryNames = categories
    chart.categoryAxis.labels.fontName = chart.valueAxis.labels.fontName = font
    chart.bars[0].fillColor, chart.bars[1].fillColor = colors.blue, colors.red
    d.add(chart)
    turned = Group(String(0, 0, axis, fontName=font, fontSize=11, textAnchor="middle"))
    turned.translate(30, 190)
    turned.rotate(90)
    d.add(turned)
    key = Legend()
    key.x, key.y, key.fontName = 390, 280, font
    key.colorNamePairs = [(colors.blue, legend[0]), (colors.red, legend[1])]
    d.add(key)
    renderPDF.drawToFile(d, path)


def chart_page(path, font, c):
    from reportlab.graphics import renderPDF
    from reportlab.graphics.charts.barcharts import HorizontalBarChart
    from reportlab.graphics.charts.legends import Legend
    from reportlab.graphics.charts.linecharts import HorizontalLineChart
    from reportlab.graphics.shapes import Drawing, String

    d = Drawing(500, 560)
    d.add(String(250, 540, c["title"], fontName=font, fontSize=16, textAnchor="middle"))
    bars = HorizontalBarChart()
    bars.x, bars.y, bars.width, bars.height = 120, 310, 300, 200
    bars.data = [c["budgets"]]
    bars.categoryAxis.categoryNames = c["departments"]
    bars.categoryAxis.labels.fontName = bars.valueAxis.labels.fontName = font
    bars.valueAxis.valueMin, bars.valueAxis.valueMax, bars.valueAxis.valueStep = c["ticks"]
    d.add(bars)
    d.add(String(250, 260, c["trend"], fontName="Helvetica", fontSize=14, textAnchor="middle"))
    trend = HorizontalLineChart()
    trend.x, trend.y, trend.width, trend.height = 70, 60, 350, 180
    trend.data = c["series"]
    trend.categoryAxis.categoryNames = c["months"]
    trend.lines[0].strokeColor, trend.lines[1].strokeColor = colors.red, colors.green
    d.add(trend)
    key = Legend()
    key.x, key.y, key.alignment, key.columnMaximum, key.deltax = 150, 30, "right", 1, 120
    key.colorNamePairs = [(colors.red, c["legend"][0]), (colors.green, c["legend"][1])]
    d.add(key)
    renderPDF.drawToFile(d, path)


def main():
    out = sys.argv[1]
    pdfmetrics.registerFont(UnicodeCIDFont(FONT))
    cjk_table(os.path.join(out, "rl-cjk-table.pdf"))
    cjk_columns(os.path.join(out, "rl-cjk-columns.pdf"))
    vertical_certificate(os.path.join(out, "rl-vertical.pdf"))
    pdfmetrics.registerFont(TraditionalCID(False))
    for name, chart in ssrc.CHARTS.items():
        bar_chart(os.path.join(out, name + ".pdf"), **chart)
    chart_page(os.path.join(out, "rl-chart-page.pdf"), FONT + "-H", ssrc.CHART_PAGE)


if __name__ == "__main__":
    main()
