#!/usr/bin/env python3
"""Behaviour of the pdftext command line: errors, page ranges, passwords, the layout mode,
several inputs at once, and where the text goes (safely, or not at all).

usage: cli_test.py PDFTEXT WORKDIR
"""
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "gen"))
import minipdf  # noqa: E402

PAGES = [["Page one alpha"], ["Page two beta"], ["Page three gamma"]]
WORDS = ["alpha", "beta", "gamma"]

failures = []


def check(name, cond, detail=""):
    print("%s %s%s" % ("ok  " if cond else "FAIL", name, (": " + detail) if detail and not cond else ""))
    if not cond:
        failures.append(name)


def run(*args, stdout=subprocess.PIPE, **kwargs):
    p = subprocess.run([PDFTEXT, *args], stdout=stdout, stderr=subprocess.PIPE, timeout=60, **kwargs)
    return p.returncode, p.stdout, p.stderr.decode("utf-8", "replace")


def one_line(err):
    return err.count("\n") == 1 and err.endswith("\n")


def make_fixtures(work):
    f = {}
    f["plain"] = os.path.join(work, "three.pdf")
    with open(f["plain"], "wb") as fh:
        fh.write(minipdf.text_pages(PAGES))
    f["notpdf"] = os.path.join(work, "notes.pdf")
    with open(f["notpdf"], "w") as fh:
        fh.write("These are plain text notes, not a PDF at all.\n" * 20)
    f["empty"] = os.path.join(work, "empty.pdf")
    open(f["empty"], "wb").close()
    f["locked"] = os.path.join(work, "locked.pdf")
    subprocess.run(["qpdf", "--encrypt", "secret", "owner", "256", "--", f["plain"], f["locked"]], check=True)
    f["missing"] = os.path.join(work, "no-such-file.pdf")
    return f


def test_input_errors(f):
    # (case, file, words the message must contain)
    cases = [
        ("missing file", f["missing"], []),
        ("not a PDF", f["notpdf"], ["not a PDF"]),
        ("empty file", f["empty"], []),
        ("password", f["locked"], ["password"]),
    ]
    for name, path, words in cases:
        rc, out, err = run(path)
        check(name + ": non-zero status", rc == 1, "status %d" % rc)
        check(name + ": one line on stderr", one_line(err), repr(err))
        check(name + ": names the file", path in err, repr(err))
        for w in words:
            check(name + ": says '%s'" % w, w.lower() in err.lower(), repr(err))
        check(name + ": nothing on stdout", out == b"", repr(out[:80]))


def test_usage_errors(f):
    cases = [
        ("no arguments", []),
        ("unknown option", ["--frobnicate", f["plain"]]),
        ("too many arguments", [f["plain"], "a.txt", "b.txt"]),
        ("--layout with a value", ["--layout=yes", f["plain"]]),
        ("--pages without value", [f["plain"], "--pages"]),
        ("--pages reversed", ["--pages", "3-2", f["plain"]]),
        ("--pages zero", ["--pages", "0", f["plain"]]),
        ("--pages junk", ["--pages", "2x", f["plain"]]),
        ("--pages negative", ["--pages", "-", f["plain"]]),
    ]
    for name, args in cases:
        rc, out, err = run(*args)
        check(name + ": status 2", rc == 2, "status %d" % rc)
        check(name + ": shows usage", "usage:" in err, repr(err))
    rc, out, _ = run("--help")
    check("--help: status 0 and usage on stdout", rc == 0 and b"usage:" in out)


def test_pages(f):
    # (case, --pages value, words expected, words that must be absent)
    cases = [
        ("all pages", None, ["alpha", "beta", "gamma"], []),
        ("single page", "2", ["beta"], ["alpha", "gamma"]),
        ("range", "2-3", ["beta", "gamma"], ["alpha"]),
        ("first page only", "1-1", ["alpha"], ["beta", "gamma"]),
        ("open end", "2-", ["beta", "gamma"], ["alpha"]),
        ("end past the last page is clamped", "3-9", ["gamma"], ["alpha", "beta"]),
    ]
    for name, pages, present, absent in cases:
        args = ([f["plain"]] if pages is None else ["--pages", pages, f["plain"]])
        rc, out, err = run(*args)
        text = out.decode("utf-8", "replace")
        check("pages %s: status 0" % name, rc == 0, "status %d, %s" % (rc, err))
        for w in present:
            check("pages %s: has '%s'" % (name, w), w in text, repr(text))
        for w in absent:
            check("pages %s: lacks '%s'" % (name, w), w not in text, repr(text))
    rc, whole, _ = run(f["plain"])
    rc2, ranged, _ = run("--pages", "1-3", f["plain"])
    check("a range over every page equals the whole document", rc == rc2 == 0 and whole == ranged,
          "%r vs %r" % (whole[:120], ranged[:120]))
    rc, out, err = run("--pages", "4", f["plain"])
    check("page past the end: status 1, one line", rc == 1 and one_line(err), "status %d %r" % (rc, err))
    rc, out, err = run("--pages=2", f["plain"])
    check("--pages=N form", rc == 0 and b"beta" in out and b"alpha" not in out, repr(out))


def test_destinations(f, work):
    rc, stdout_text, _ = run(f["plain"])
    out_path = os.path.join(work, "out.txt")
    rc2, out2, err2 = run(f["plain"], out_path)
    check("file output: status 0", rc2 == 0, err2)
    check("file output: nothing on stdout", out2 == b"")
    file_text = b""
    if os.path.exists(out_path):
        with open(out_path, "rb") as fh:
            file_text = fh.read()
    check("file output equals stdout output", file_text == stdout_text and len(file_text) > 0)
    check("file output: no temporary left", not os.path.exists(out_path + ".tmp"))
    check("output is UTF-8", _is_utf8(file_text))
    check("lines end with CR LF only", b"\n" not in file_text.replace(b"\r\n", b"") and
          b"\r" not in file_text.replace(b"\r\n", b""), repr(file_text[:200]))
    rc, out, _ = run(f["plain"], "-")
    check("'-' as output means stdout", rc == 0 and out == stdout_text)

    # A failed run keeps an existing output file as it was and leaves no temporary.
    keep = os.path.join(work, "keep.txt")
    with open(keep, "w") as fh:
        fh.write("earlier result\n")
    rc, _, _ = run(f["notpdf"], keep)
    with open(keep) as fh:
        check("bad input leaves the old output untouched", rc == 1 and fh.read() == "earlier result\n")
    fresh = os.path.join(work, "fresh.txt")
    run(f["locked"], fresh)
    check("bad input creates no output file", not os.path.exists(fresh) and not os.path.exists(fresh + ".tmp"))

    rc, _, err = run(f["plain"], os.path.join(work, "no-such-dir", "out.txt"))
    check("unwritable output: status 3 with a message", rc == 3 and "no-such-dir" in err, "%d %r" % (rc, err))

    # A pipe (as /dev/null, a device) is written in place: renaming a temporary over it would
    # replace the node itself with a plain file.
    import stat
    import threading
    fifo = os.path.join(work, "pipe")
    os.mkfifo(fifo)
    got = []
    reader = threading.Thread(target=lambda: got.append(open(fifo, "rb").read()), daemon=True)
    reader.start()
    rc, _, err = run(f["plain"], fifo)
    reader.join(timeout=10)
    check("pipe output: status 0", rc == 0, err)
    check("pipe output: the text went through the pipe", got == [stdout_text], repr(got[:1])[:120])
    check("pipe output: still a pipe, no temporary", stat.S_ISFIFO(os.stat(fifo).st_mode) and
          not os.path.exists(fifo + ".tmp"))


def test_progress(work):
    """A long document shows "page N/M" on a terminal and erases it; a pipe gets no progress."""
    import pty
    long_pdf = os.path.join(work, "long.pdf")
    with open(long_pdf, "wb") as fh:
        fh.write(minipdf.text_pages([["Sheet %d of the long document" % i] for i in range(1, 81)]))
    master, slave = pty.openpty()
    p = subprocess.Popen([PDFTEXT, long_pdf], stdout=subprocess.PIPE, stderr=slave)
    os.close(slave)
    seen = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the terminal closes when the program ends
            break
        if not chunk:
            break
        seen += chunk
    out = p.stdout.read()
    p.wait()
    os.close(master)
    check("progress: status 0 and the text on stdout", p.returncode == 0 and b"Sheet 80 of" in out)
    check("progress: 'page N/80' on a terminal", b"page 80/80" in seen, repr(seen[-200:]))
    check("progress: line erased at the end", seen.endswith(b"\r\x1b[K"), repr(seen[-40:]))
    check("progress: never on stdout", b"page 80/80" not in out)
    rc, _, err = run(long_pdf)
    check("progress: none when stderr is not a terminal", rc == 0 and err == "", repr(err[:80]))


# Passwords of the encrypted fixtures: every revision, RC4 and AES.
USER_PW, OWNER_PW = "usr-pw", "own-pw"
REVISIONS = [
    ("R2 RC4 40", ["40"]),
    ("R3 RC4 128", ["128", "--use-aes=n"]),
    ("R4 AES 128", ["128", "--use-aes=y"]),
    ("R5 AES 256", ["256", "--force-R5"]),
    ("R6 AES 256", ["256"]),
]


def encrypt(src, dst, user, owner, key_args):
    subprocess.run(["qpdf", "--allow-weak-crypto", "--encrypt", user, owner, *key_args, "--", src, dst],
                   check=True)


def files_in(folder):
    return sorted(os.listdir(folder))


def test_passwords(f, work):
    rc, plain_text, _ = run(f["plain"])
    folder = os.path.join(work, "passwords")
    os.makedirs(folder)
    for label, key_args in REVISIONS:
        path = os.path.join(folder, label.replace(" ", "_") + ".pdf")
        encrypt(f["plain"], path, USER_PW, OWNER_PW, key_args)
        for who, pw in (("user", USER_PW), ("owner", OWNER_PW)):
            rc, out, err = run("--password", pw, path)
            check("%s, %s password: opens" % (label, who), rc == 0 and out == plain_text, "%d %r" % (rc, err))
        rc, out, err = run("--password=%s" % USER_PW, path)
        check("%s: --password=PW form" % label, rc == 0 and out == plain_text, err)
        # (case, arguments before the file, what the message must say)
        for name, args, says in (("wrong password", ["--password", "usr-PW"], "password given"),
                                 ("no password", [], "no password")):
            target = os.path.join(folder, "out.txt")
            rc, out, err = run(*args, path, target)
            case = "%s, %s" % (label, name)
            check(case + ": status 1", rc == 1, "status %d" % rc)
            check(case + ": one line naming the file", one_line(err) and path in err, repr(err))
            check(case + ": says '%s'" % says, says in err, repr(err))
            check(case + ": no output file, no temporary", not any(n.startswith("out.txt") for n in files_in(folder)),
                  repr(files_in(folder)))

    # Passwords beyond ASCII: revision 6 prepares them (SASLprep: normalised, spaces mapped),
    # revision 4 takes them in the document encoding.
    composed = "p\u00e4ssw\u00f6rd"
    decomposed = unicodedata.normalize("NFD", composed)
    cases = [
        # (case, key, user, owner, typed)
        ("R6 non-ASCII user password", ["256"], composed, OWNER_PW, composed),
        ("R6 decomposed accents match composed ones", ["256"], composed, OWNER_PW, decomposed),
        ("R6 no-break space is a space", ["256"], USER_PW, "pass word", "pass\u00a0word"),
        ("R6 soft hyphen is nothing", ["256"], "password", OWNER_PW, "pass\u00adword"),
        ("R6 Chinese password", ["256"], "\u5bc6\u78bc", OWNER_PW, "\u5bc6\u78bc"),
        ("R4 Latin-1 password", ["128", "--use-aes=y"], composed, OWNER_PW, composed),
        ("R3 owner password with accents", ["128", "--use-aes=n"], USER_PW, "\u00e9t\u00e9", "\u00e9t\u00e9"),
    ]
    for name, key_args, user, owner, typed in cases:
        path = os.path.join(folder, "unicode.pdf")
        encrypt(f["plain"], path, user, owner, key_args)
        rc, out, err = run("--password", typed, path)
        check(name, rc == 0 and out == plain_text, "%d %r" % (rc, err))
    rc, out, err = run("--password", decomposed.upper(), path)
    check("non-ASCII: wrong password refused", rc == 1 and "password" in err, "%d %r" % (rc, err))
    rc, _, err = run(f["plain"], "--password")
    check("--password without value: status 2", rc == 2 and "usage:" in err, "%d %r" % (rc, err))
    rc, out, err = run("--password", "anything", f["plain"])
    check("a password for a file that needs none is ignored", rc == 0 and out == plain_text, err)


def positioned_pdf(rows, xs, top=700, step=18):
    """One page of text cells: rows of cells at the x positions xs. A cell is Latin-1 text
    (Helvetica) or ("cjk", text) shown with a CID font through the UCS-2 CMap of CNS1."""
    pdf = minipdf.Pdf()
    helv = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    # The collection comes from the Unicode CMap, so the CIDFont names no CIDSystemInfo of its own.
    cid = pdf.add("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /CnsSong "
                  "/DW 1000 /FontDescriptor << /Type /FontDescriptor "
                  "/FontName /CnsSong /Flags 4 /FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent 800 "
                  "/Descent -200 /CapHeight 700 /StemV 80 >> >>")
    cjk = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /CnsSong /Encoding /UniCNS-UCS2-H "
                  "/DescendantFonts [%d 0 R] >>" % cid)
    ops = []
    for r, row in enumerate(rows):
        y = top - r * step
        for x, cell in zip(xs, row):
            if isinstance(cell, tuple):
                codes = "".join("%04X" % ord(c) for c in cell[1])
                ops.append("BT /F2 12 Tf %d %d Td <%s> Tj ET" % (x, y, codes))
            else:
                ops.append("BT /F1 12 Tf %d %d Td %s Tj ET" % (x, y, minipdf.pdf_string(cell)))
    content = pdf.stream("\n".join(ops))
    pages = pdf.reserve()
    page = pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 %d 0 R "
                   "/F2 %d 0 R >> >> /Contents %d 0 R >>" % (pages, helv, cjk, content))
    pdf.set(pages, "<< /Type /Pages /Count 1 /Kids [%d 0 R] >>" % page)
    return pdf.bytes(pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages))


def cell_of(line, word):
    """Where word starts on the line, in cells of a fixed-width font (East Asian wide: two)."""
    at = line.find(word)
    if at < 0:
        return -1
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line[:at])


def test_layout(work):
    tables = {
        "latin": ([["Fruit", "Quantity", "Colour", "Price"],
                   ["Apple", "12", "Red", "1.20"],
                   ["Watermelon slices", "150", "Dark green", "12.00"],
                   ["WWW MMM", "7", "Yellow", "0.35"]], [72, 200, 300, 420]),
        "cjk": ([[("cjk", "\u54c1\u540d"), ("cjk", "\u6578\u91cf"), ("cjk", "\u50f9\u683c")],
                 [("cjk", "\u70cf\u9f8d\u8336"), "12", "350"],
                 ["Oolong tea", "30", "99"],
                 [("cjk", "\u5408\u8a08"), "42", "449"]], [72, 200, 300]),
    }
    for name, (rows, xs) in tables.items():
        path = os.path.join(work, "table-%s.pdf" % name)
        with open(path, "wb") as fh:
            fh.write(positioned_pdf(rows, xs))
        rc, out, err = run("--layout", path)
        lines = out.decode("utf-8").split("\r\n")
        check("layout %s: status 0, one line a row" % name, rc == 0 and len(lines) == len(rows) + 1 and lines[-1] == "",
              "%d %r %r" % (rc, err, lines))
        if len(lines) < len(rows):
            continue
        words = [[c[1] if isinstance(c, tuple) else c for c in row] for row in rows]
        for col in range(len(xs)):
            cells = [cell_of(lines[r], words[r][col]) for r in range(len(rows))]
            check("layout %s: column %d lines up" % (name, col + 1), len(set(cells)) == 1 and cells[0] >= 0,
                  "%r in %r" % (cells, lines))
        rc, reading, _ = run(path)
        check("layout %s: without --layout, one blank between cells" % name,
              reading.decode("utf-8").split("\r\n")[1] == " ".join(words[1]), repr(reading[:80]))
    rc, out, err = run("--layout", "--pages", "2", os.path.join(work, "three.pdf"))
    check("--layout with --pages", rc == 0 and out.strip() == b"Page two beta", "%d %r" % (rc, out))


def test_several_inputs(f, work):
    rc, plain_text, _ = run(f["plain"])
    src = os.path.join(work, "batch-src")
    os.makedirs(os.path.join(src, "other"))
    names = ["a.pdf", "b.PDF", "c.data", "d.pdf"]
    for n in names:
        shutil.copy(f["plain"], os.path.join(src, n))
    shutil.copy(f["notpdf"], os.path.join(src, "notes.pdf"))
    shutil.copy(f["plain"], os.path.join(src, "other", "a.pdf"))
    expected_files = ["a.txt", "b.txt", "c.data.txt", "d.txt"]
    inputs = [os.path.join(src, n) for n in names]

    for jobs in ([], ["-j", "1"], ["--jobs", "3"]):
        out_dir = os.path.join(work, "batch-out%s" % "".join(jobs))
        os.makedirs(out_dir)
        bad = os.path.join(src, "notes.pdf")
        rc, out, err = run(*jobs, "-o", out_dir, inputs[0], bad, *inputs[1:])
        case = "several inputs %s" % (" ".join(jobs) or "(all cores)")
        check(case + ": status 1 for the bad one", rc == 1, "status %d %r" % (rc, err))
        check(case + ": the bad one reported in one line", one_line(err) and bad in err, repr(err))
        check(case + ": the others written", files_in(out_dir) == expected_files, repr(files_in(out_dir)))
        same = all(open(os.path.join(out_dir, n), "rb").read() == plain_text for n in files_in(out_dir))
        check(case + ": each as its single-file run", same)
        check(case + ": nothing on stdout", out == b"")

    # Two inputs of one name: the second would overwrite the first's text and is refused.
    out_dir = os.path.join(work, "batch-dup")
    os.makedirs(out_dir)
    other = os.path.join(src, "other", "a.pdf")
    rc, _, err = run("-o", out_dir, inputs[0], other)
    check("same name twice: status 3, both named", rc == 3 and other in err and inputs[0] in err, "%d %r" % (rc, err))
    check("same name twice: the first written", files_in(out_dir) == ["a.txt"], repr(files_in(out_dir)))

    # One password for every input; a single input with -o goes into the folder too.
    locked_dir = os.path.join(work, "batch-locked")
    os.makedirs(locked_dir)
    rc, _, err = run("--password", "secret", "--output-dir", locked_dir, f["locked"], f["plain"])
    check("--password applies to every input", rc == 0 and files_in(locked_dir) == ["locked.txt", "three.txt"],
          "%d %r %r" % (rc, err, files_in(locked_dir)))
    rc, _, err = run("-o", locked_dir, f["locked"])
    check("locked input without password: status 1, its old text kept",
          rc == 1 and open(os.path.join(locked_dir, "locked.txt"), "rb").read() == plain_text, err)

    missing = os.path.join(work, "no-such-folder")
    rc, _, err = run("-o", missing, f["plain"])
    check("-o missing folder: status 3, says so, creates nothing",
          rc == 3 and "no such folder" in err and missing in err and not os.path.exists(missing), "%d %r" % (rc, err))
    rc, _, err = run("-o", f["plain"], f["plain"])
    check("-o a file: status 3, not a folder", rc == 3 and "not a folder" in err, "%d %r" % (rc, err))
    for name, args in (("-o without value", ["-o"]), ("-o without inputs", ["-o", locked_dir]),
                       ("--jobs zero", ["--jobs", "0", "-o", locked_dir, f["plain"]])):
        rc, _, err = run(*args)
        check(name + ": status 2 with usage", rc == 2 and "usage:" in err, "%d %r" % (rc, err))


def _as_nobody():
    os.setgid(65534)
    os.setuid(65534)


def _file_size_limit(limit):
    def apply():
        # Past the limit a write fails with EFBIG, as it would on a full disk with ENOSPC (the
        # program must not let the signal that comes with it end the process).
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


def test_safe_write(f, work):
    rc, plain_text, _ = run(f["plain"])
    long_pdf = os.path.join(work, "long.pdf")  # written by test_progress: 80 pages, ~3 KB of text
    folder = os.path.join(work, "safe")
    os.makedirs(folder)

    # A write that fails part way (the file size limit stands in for a full disk): the earlier
    # file stays as it was, and no temporary is left beside it.
    keep = os.path.join(folder, "keep.txt")
    with open(keep, "w") as fh:
        fh.write("earlier result\n")
    rc, _, err = run(long_pdf, keep, preexec_fn=_file_size_limit(1000))
    check("write fails part way: status 3, names the file", rc == 3 and keep in err and one_line(err),
          "%d %r" % (rc, err))
    check("write fails part way: old file kept, no temporary",
          open(keep).read() == "earlier result\n" and files_in(folder) == ["keep.txt"], repr(files_in(folder)))
    fresh = os.path.join(folder, "fresh.txt")
    rc, _, err = run(long_pdf, fresh, preexec_fn=_file_size_limit(1000))
    check("write fails part way: no new file", rc == 3 and files_in(folder) == ["keep.txt"], repr(files_in(folder)))

    # A device that is full.
    if os.path.exists("/dev/full"):
        rc, _, err = run(f["plain"], "/dev/full")
        check("full device: status 3 with the reason", rc == 3 and "/dev/full" in err and "space" in err,
              "%d %r" % (rc, err))
        with open("/dev/full", "wb") as full:
            rc, _, err = run(f["plain"], stdout=full)
        check("standard output full: status 3", rc == 3 and "standard output" in err, "%d %r" % (rc, err))

    rc, _, err = run(f["plain"], folder)
    check("output is a folder: status 3", rc == 3 and folder in err, "%d %r" % (rc, err))

    # A link is followed: the file it names gets the text, the link stays a link.
    real = os.path.join(folder, "real.txt")
    link = os.path.join(folder, "link.txt")
    with open(real, "w") as fh:
        fh.write("old")
    os.symlink("real.txt", link)
    rc, _, err = run(f["plain"], link)
    check("link output: the linked file written, the link kept",
          rc == 0 and os.path.islink(link) and open(real, "rb").read() == plain_text, "%d %r" % (rc, err))
    check("no temporaries left", all(not n.endswith(".tmp") for n in files_in(folder)), repr(files_in(folder)))

    # Read-only file and read-only folder, for a user the permissions apply to (not root).
    ro = tempfile.mkdtemp(prefix="pdftext-ro-")
    try:
        os.chmod(ro, 0o755)
        src = os.path.join(ro, "in.pdf")
        shutil.copy(f["plain"], src)
        os.chmod(src, 0o644)
        writable = os.path.join(ro, "open")
        os.makedirs(writable)
        os.chmod(writable, 0o777)
        locked_file = os.path.join(writable, "readonly.txt")
        with open(locked_file, "w") as fh:
            fh.write("do not touch\n")
        os.chmod(locked_file, 0o444)
        closed = os.path.join(ro, "closed")
        os.makedirs(closed)
        os.chmod(closed, 0o555)
        user = _as_nobody if os.geteuid() == 0 else None
        rc, _, err = run(src, locked_file, preexec_fn=user)
        check("read-only file: status 3, kept as it was",
              rc == 3 and locked_file in err and open(locked_file).read() == "do not touch\n", "%d %r" % (rc, err))
        check("read-only file: no temporary", files_in(writable) == ["readonly.txt"], repr(files_in(writable)))
        rc, _, err = run(src, os.path.join(closed, "out.txt"), preexec_fn=user)
        check("read-only folder: status 3 with the reason", rc == 3 and "ermission" in err and one_line(err),
              "%d %r" % (rc, err))
        check("read-only folder: nothing created", files_in(closed) == [], repr(files_in(closed)))
        rc, _, err = run("-o", closed, src, preexec_fn=user)
        check("read-only folder with -o: status 3", rc == 3 and os.path.join(closed, "in.txt") in err,
              "%d %r" % (rc, err))
    finally:
        shutil.rmtree(ro, ignore_errors=True)


def _is_utf8(b):
    try:
        b.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def main():
    global PDFTEXT
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    PDFTEXT = os.path.abspath(sys.argv[1])
    work = sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    f = make_fixtures(work)
    test_input_errors(f)
    test_usage_errors(f)
    test_pages(f)
    test_destinations(f, work)
    test_progress(work)
    test_passwords(f, work)
    test_layout(work)
    test_several_inputs(f, work)
    test_safe_write(f, work)
    if failures:
        print("%d checks failed: %s" % (len(failures), ", ".join(failures)))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
