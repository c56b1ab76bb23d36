#!/usr/bin/env python3
"""Generates documents with known text (LibreOffice, Ghostscript, groff, ReportLab, hand-built PDFs,
and qpdf copies of them: encrypted, object streams, linearized, turned) and checks that pdftext returns that text.

usage: gen_check.py PDFTEXT WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import office_sources  # noqa: E402
import slides_sources  # noqa: E402
import sources  # noqa: E402
import ocr_sources  # noqa: E402
import table_sources  # noqa: E402
import vertical_sources  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# LibreOffice converts all sources in one start; a cold start with four documents takes ~10 s.
SOFFICE_TIMEOUT = 240
# ReportLab writes a few small documents in about a second.
REPORTLAB_TIMEOUT = 120
# One small generated document should take pdftext well under a second.
PDFTEXT_TIMEOUT = 60

# qpdf copies: name -> arguments. The user password is empty, so each must open without asking.
QPDF_VARIANTS = {
    "rc4-40": ["--allow-weak-crypto", "--encrypt", "", "owner", "40", "--"],
    "rc4-128": ["--allow-weak-crypto", "--encrypt", "", "owner", "128", "--use-aes=n", "--"],
    "aes-128": ["--encrypt", "", "owner", "128", "--use-aes=y", "--"],
    "aes-256": ["--encrypt", "", "owner", "256", "--"],
    "objstm": ["--object-streams=generate"],
    "linearized": ["--linearize"],
}


def words(text):
    return text.split()


def norm_line(line):
    return " ".join(line.split())


def check_words(out, expected_paras):
    """Same words in the same order; line breaks and spacing are free."""
    got, want = words(out), words(" ".join(expected_paras))
    if got == want:
        return None
    for i, (g, w) in enumerate(zip(got, want)):
        if g != w:
            return "word %d differs: got %r, want %r (context: %r)" % (i, g, w, " ".join(got[max(0, i - 5):i + 5]))
    return "got %d words, want %d" % (len(got), len(want))


def check_lines(out, expected_lines):
    """Every expected line appears as a whole line, in this order."""
    got = [norm_line(l) for l in out.splitlines() if l.strip()]
    pos = 0
    for line in expected_lines:
        want = norm_line(line)
        try:
            pos = got.index(want, pos) + 1
        except ValueError:
            return "line %r not found in order; got lines %r" % (want, got[:20])
    return None


def check_cjk(out, expected_paras):
    """Same characters in order once all whitespace is gone (CJK lines wrap without spaces)."""
    got, want = re.sub(r"\s+", "", out), re.sub(r"\s+", "", "".join(expected_paras))
    if got == want:
        return None
    i = next((k for k, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
    return "differs at character %d: got %r, want %r" % (i, got[i:i + 12], want[i:i + 12])


def without_leaders(checker):
    """The same check once dot leaders (a table of contents: "Title ....... 12") are a blank: how
    many dots fill the line is the layout's business, not the text's."""
    def check(out, expected):
        return checker(re.sub(r"\.{3,}", " ", out), expected)
    return check


def run_pdftext(pdftext, pdf):
    try:
        p = subprocess.run([pdftext, pdf], capture_output=True, timeout=PDFTEXT_TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, "no result after %d s" % PDFTEXT_TIMEOUT
    if p.returncode != 0:
        return None, "status %d: %s" % (p.returncode, p.stderr.decode("utf-8", "replace").strip())
    try:
        return p.stdout.decode("utf-8"), None
    except UnicodeDecodeError as e:
        return None, "output is not UTF-8: %s" % e


def reportlab_python():
    """An interpreter with ReportLab: this one, or Debian's, where python3-reportlab installs it."""
    try:
        import reportlab  # noqa: F401
        return sys.executable
    except ImportError:
        return "/usr/bin/python3"


def make_documents(work):
    """Writes every source, converts it, and returns {name: (pdf path, checker, expected)}."""
    src = os.path.join(work, "src")
    out = os.path.join(work, "pdf")
    os.makedirs(src)
    os.makedirs(out)
    docs = {}

    office = {
        "english.txt": (sources.english_txt(), check_words, sources.ENGLISH),
        "chinese.fodt": (sources.chinese_fodt(), check_cjk, sources.CHINESE),
        "columns.fodt": (sources.columns_fodt(), check_words, sources.COLUMNS),
        # Row order: each row's cells in turn, on one line or one cell per line; never column by column.
        "table.fodt": (sources.table_fodt(), check_words, ["Stock list"] + [" ".join(r) for r in sources.TABLE]),
        "wide-table.fodt": (sources.wide_table_fodt(), check_words,
                            ["Regions and their trade"] + [" ".join(r) for r in sources.WIDE_TABLE]),
        # Headlines and subheadings touching the body text under them; numbers dropped beside text.
        "sizes.fodt": (sources.sizes_fodt(), check_words, [t for _, _, t in sources.SIZES]),
        "cjk-sizes.fodt": (sources.cjk_sizes_fodt(), check_cjk, [t for _, _, t in sources.CJK_SIZES]),
        "drop.fodt": (sources.drop_fodt(), check_words, sources.DROP_PARAS),
        # Vertical writing: glyphs one under the other in a horizontal font, Latin turned in the
        # columns; columns read right to left, the footer's page number (the leftmost column) last.
        "vertical.fodt": (vertical_sources.vertical_fodt(), check_cjk,
                          vertical_sources.LO_PARAS + [vertical_sources.LO_FOLIO]),
        # Slides: title first, bullets in order with their bullet characters, the left content
        # before the right, free text boxes top to bottom and left to right.
        "slides-en.fodp": (slides_sources.deck_fodp(slides_sources.EN_SLIDES), check_words,
                           slides_sources.deck_expected(slides_sources.EN_SLIDES)),
        "slides-zh.fodp": (slides_sources.deck_fodp(slides_sources.ZH_SLIDES), check_cjk,
                           slides_sources.deck_expected(slides_sources.ZH_SLIDES)),
    }
    # Reports and a letter as word processors export them: header, footnotes after the body, lists
    # whole with their bullets, contents lines, columns after a one-column part, drop capital, frame.
    for name, (source, lines) in {"office-report.fodt": office_sources.report(office_sources.ENGLISH),
                               "office-report-zh.fodt": office_sources.report(office_sources.CHINESE),
                               "office-letter.fodt": office_sources.letter(),
                               "office-column-page.fodt": office_sources.column_page(),
                               "office-column-page-header.fodt": office_sources.column_page(two_part_header=True),
                               "office-frame-left.fodt": office_sources.frame_left()}.items():
        cjk = name.endswith("-zh.fodt")
        if cjk:  # the CJK check compares characters only: the blanks of the Latin words inside go too
            lines = [re.sub(r"\s+", "", line) for line in lines]
        office[name] = (source, without_leaders(check_cjk if cjk else check_words), lines)
    source, lines = office_sources.tab_columns()
    office["office-tab-columns.fodt"] = (source, check_lines, lines)
    for name, (text, _, _) in office.items():
        with open(os.path.join(src, name), "w", encoding="utf-8") as fh:
            fh.write(text)
    # Tables whose cells wrap and a grid of labels, from a .docx: every row whole on one line.
    table_sources.docx_table(os.path.join(src, "docx-table.docx"))
    office["docx-table.docx"] = (None, check_lines, table_sources.docx_table_lines())
    profile = "file://" + os.path.join(work, "soffice-profile")
    env = dict(os.environ, HOME=os.path.join(work, "home"))
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                    "--outdir", out] + [os.path.join(src, n) for n in office],
                   env=env, capture_output=True, timeout=SOFFICE_TIMEOUT)
    for name, (_, checker, expected) in office.items():
        docs["lo-" + name.split(".")[0]] = (os.path.join(out, name.split(".")[0] + ".pdf"), checker, expected)

    # Chinese tables in a non-embedded CID font (rows whole, a label column and a totals row with
    # their rows, a grid of labels row by row) and two columns of Chinese text read one by one.
    subprocess.run([reportlab_python(), os.path.join(HERE, "reportlab_docs.py"), out], capture_output=True,
                   timeout=REPORTLAB_TIMEOUT)
    docs["rl-cjk-table"] = (os.path.join(out, "rl-cjk-table.pdf"), check_lines, table_sources.rl_table_lines())
    docs["rl-cjk-columns"] = (os.path.join(out, "rl-cjk-columns.pdf"), check_cjk, table_sources.RL_COLUMNS)
    # Vertical columns in a CID font's vertical encoding between a title and a date drawn across.
    docs["rl-vertical"] = (os.path.join(out, "rl-vertical.pdf"), check_lines, vertical_sources.rl_lines())
    # Bar charts: labels read row by row, the title first, the category names whole.
    for name in slides_sources.CHARTS:
        docs[name] = (os.path.join(out, name + ".pdf"), check_lines, slides_sources.chart_lines(name))
    docs["rl-chart-page"] = (os.path.join(out, "rl-chart-page.pdf"), check_lines, slides_sources.chart_page_lines())

    ghostscript = {
        "gs-std-fonts": (sources.std_fonts_ps(), check_lines, [t for _, t in sources.STD_LINES]),
        "gs-type3": (sources.type3_ps(), check_lines, sources.TYPE3_TEXT),
        "gs-pieces": (sources.pieces_ps(), check_lines, sources.pieces_expected()),
        "gs-dvips-type3": (sources.dvips_type3_ps(), check_lines, sources.DVIPS_TEXT),
        "gs-code-names-type3": (sources.dvips_type3_ps(code_names=True), check_lines, sources.DVIPS_TEXT),
    }
    for name, (ps, checker, expected) in ghostscript.items():
        ps_path = os.path.join(src, name + ".ps")
        with open(ps_path, "w", encoding="latin-1") as fh:
            fh.write(ps)
        pdf = os.path.join(out, name + ".pdf")
        subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                        "-sOutputFile=" + pdf, ps_path], capture_output=True, timeout=120)
        docs[name] = (pdf, checker, expected)

    groff = {
        "groff-justified": (sources.justified_troff(), check_words, sources.justified_expected()),
        "groff-sizes": (sources.sizes_troff(), check_words, [t for _, t in sources.GROFF_SIZES]),
    }
    for name, (troff, checker, expected) in groff.items():
        src_path = os.path.join(src, name + ".tr")
        with open(src_path, "w", encoding="latin-1") as fh:
            fh.write(troff)
        pdf = os.path.join(out, name + ".pdf")
        ps = subprocess.run(["groff", "-Tps", src_path], capture_output=True, timeout=120)
        subprocess.run(["ps2pdf", "-", pdf], input=ps.stdout, capture_output=True, timeout=120)
        docs[name] = (pdf, checker, expected)

    hand = {
        "hand-big5-no-tounicode": (sources.big5_pdf(), check_lines, sources.BIG5_LINES),
        "hand-tounicode": (sources.tounicode_pdf(), check_lines, sources.TOUNICODE_LINES),
        "hand-bullets": (sources.bullets_pdf(), check_lines, sources.bullets_expected()),
        # Vertical Chinese: a column per line, right to left; digits across a column and turned
        # Latin in their place; horizontal headings, blocks and page numbers where they stand.
        "hand-vertical-novel": (vertical_sources.novel_pdf(), check_lines, vertical_sources.novel_lines()),
        "hand-vertical-toc": (vertical_sources.toc_pdf(), check_lines, vertical_sources.toc_lines()),
        "hand-vertical-notice": (vertical_sources.notice_pdf(), check_lines, vertical_sources.notice_lines()),
        "hand-vertical-handout": (vertical_sources.handout_pdf(), check_lines, vertical_sources.handout_lines()),
        "hand-vertical-form": (vertical_sources.form_pdf(), check_lines, vertical_sources.form_lines()),
        # Pages with /Rotate drawn upright for the reader; labels turned up a table and a chart.
        "hand-rotated": (slides_sources.rotated_pdf(), check_lines, slides_sources.rotated_lines()),
        "hand-turned-labels": (slides_sources.turned_pdf(), check_lines, slides_sources.turned_lines()),
        # Scans with an OCR text layer: invisible words placed one by one, with and without space
        # glyphs, skewed baselines, a turned layer, CJK one character at a time, columns, a table.
        "hand-ocr-layer": (ocr_sources.ocr_pdf(), check_lines, ocr_sources.ocr_lines()),
    }
    for name, (data, checker, expected) in hand.items():
        pdf = os.path.join(out, name + ".pdf")
        with open(pdf, "wb") as fh:
            fh.write(data)
        docs[name] = (pdf, checker, expected)

    # qpdf copies of one document per text path: embedded fonts with ToUnicode, predefined CMap, standard fonts.
    for base in ("lo-english", "hand-big5-no-tounicode", "gs-std-fonts"):
        pdf, checker, expected = docs[base]
        for variant, args in QPDF_VARIANTS.items():
            copy = os.path.join(out, "%s+%s.pdf" % (base, variant))
            subprocess.run(["qpdf"] + args + [pdf, copy], capture_output=True, timeout=120)
            docs["%s+%s" % (base, variant)] = (copy, checker, expected)
    # The slides turned a quarter by /Rotate: their text, turned for the reader, reads the same.
    pdf, checker, expected = docs["lo-slides-en"]
    copy = os.path.join(out, "lo-slides-en+rotate.pdf")
    subprocess.run(["qpdf", "--rotate=+90", pdf, copy], capture_output=True, timeout=120)
    docs["lo-slides-en+rotate"] = (copy, checker, expected)
    return docs


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    pdftext, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    docs = make_documents(work)
    failed = []
    for name in sorted(docs):
        pdf, checker, expected = docs[name]
        if not os.path.exists(pdf):
            why = "the generator made no PDF"
        else:
            out, why = run_pdftext(pdftext, pdf)
            if why is None:
                why = checker(out, expected)
        print("%s %s%s" % ("ok  " if why is None else "FAIL", name, "" if why is None else ": " + why))
        if why is not None:
            failed.append(name)
    print("%d passed, %d failed" % (len(docs) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
