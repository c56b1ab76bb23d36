#!/usr/bin/env python3
"""Behaviour of the pdftext command line: errors, page ranges, and where the text goes.

usage: cli_test.py PDFTEXT WORKDIR
"""
import os
import shutil
import subprocess
import sys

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


def run(*args):
    p = subprocess.run([PDFTEXT, *args], capture_output=True, timeout=60)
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
    if failures:
        print("%d checks failed: %s" % (len(failures), ", ".join(failures)))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
