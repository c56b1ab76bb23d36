#!/usr/bin/env python3
"""Speed and memory of pdftext against pdftotext (poppler-utils) and mutool (mupdf-tools),
measured in the same run over the same files.

  bench/run.py [--pdftext PATH] [--repeat N] [DIR_OR_PDF ...]   corpus (default shared/corpus/pdf)
  bench/run.py --big [--pdftext PATH]                            one generated 500-page document

For each tool: total pages, wall time, pages per second, peak memory (largest max RSS of one
process), files that failed, and the ratios ours/theirs. Not a test: numbers vary by machine.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CORPUS = os.path.join(REPO, "..", "shared", "corpus", "pdf")
# The first build tree that has the program: a developer's own, then the CI preset's.
DEFAULT_PDFTEXT = next((p for p in (os.path.join(REPO, "build", d, "cli", "pdftext") for d in ("h5", "native"))
                        if os.path.exists(p)), os.path.join(REPO, "build", "native", "cli", "pdftext"))
BIG_DIR = os.path.join(REPO, "build", "bench")
# Pages in the big document: long enough that start-up cost vanishes from the rate.
BIG_PAGES = 500
# Source lines per page, set above the ~55 that LibreOffice's text import fits, so there are enough.
LINES_PER_PAGE_GUESS = 60
# A tool still busy after this long on one file is recorded as failed for that file.
PER_FILE_TIMEOUT = 120


def tools(pdftext):
    return [
        ("pdftext", lambda i, o: [pdftext, i, o]),
        ("pdftotext", lambda i, o: ["pdftotext", "-enc", "UTF-8", i, o]),
        ("mutool", lambda i, o: ["mutool", "draw", "-q", "-F", "txt", "-o", o, i]),
    ]


def page_count(pdf):
    try:
        out = subprocess.run(["pdfinfo", pdf], capture_output=True, timeout=60).stdout.decode("latin-1")
    except subprocess.TimeoutExpired:
        return 0
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def run_measured(cmd, rss_file):
    """Runs cmd; returns (exit status or None on time-out, seconds, max RSS in KiB) of that one process.

    The RSS comes from /usr/bin/time: a child forked straight from Python would count the forked
    interpreter's pages, which Linux keeps in the high-water mark across exec."""
    start = time.perf_counter()
    p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file] + cmd,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        rc = p.wait(timeout=PER_FILE_TIMEOUT)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        rc = None
    elapsed = time.perf_counter() - start
    rss = 0
    try:
        with open(rss_file) as fh:
            # The last line holds the number; a line before it may say the command failed.
            rss = int(fh.read().split()[-1])
    except (OSError, ValueError, IndexError):
        pass
    return rc, elapsed, rss


def bench(files, pdftext, repeat):
    pages = {f: page_count(f) for f in files}
    total_pages = sum(pages.values())
    results = {}
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.txt")
        rss_file = os.path.join(tmp, "rss")
        for name, make in tools(pdftext):
            seconds, peak, failed = 0.0, 0, []
            for f in files:
                best = None
                for _ in range(repeat):
                    rc, secs, rss = run_measured(make(f, out), rss_file)
                    peak = max(peak, rss)
                    best = secs if best is None else min(best, secs)
                    if rc != 0:
                        failed.append(os.path.basename(f))
                        break
                seconds += best
            results[name] = dict(seconds=seconds, peak_kib=peak, failed=sorted(set(failed)))
    return total_pages, results


def report(title, files, total_pages, results):
    print("%s: %d files, %d pages" % (title, len(files), total_pages))
    print("%-10s %8s %10s %10s %12s %7s" % ("tool", "pages", "seconds", "pages/s", "peak MiB", "failed"))
    for name, r in results.items():
        rate = total_pages / r["seconds"] if r["seconds"] > 0 else 0
        r["rate"] = rate
        print("%-10s %8d %10.2f %10.1f %12.1f %7d" % (name, total_pages, r["seconds"], rate,
                                                     r["peak_kib"] / 1024, len(r["failed"])))
    ours = results["pdftext"]
    for name, r in results.items():
        if name == "pdftext":
            continue
        speed = ours["rate"] / r["rate"] if r["rate"] else float("nan")
        mem = ours["peak_kib"] / r["peak_kib"] if r["peak_kib"] else float("nan")
        print("pdftext/%s: speed x%.2f, peak memory x%.2f" % (name, speed, mem))
    for name, r in results.items():
        if r["failed"]:
            print("%s failed on: %s" % (name, ", ".join(r["failed"])))


def big_document():
    """Builds (once) a BIG_PAGES-page PDF from the repository's own text with LibreOffice."""
    pdf = os.path.join(BIG_DIR, "big.pdf")
    if os.path.exists(pdf) and page_count(pdf) == BIG_PAGES:
        return pdf
    os.makedirs(BIG_DIR, exist_ok=True)
    lines = []
    for root, dirs, names in os.walk(REPO):
        dirs[:] = sorted(d for d in dirs if d not in ("build", ".git"))
        for n in sorted(names):
            if n.endswith((".md", ".cpp", ".h", ".py", ".txt", ".cmake")):
                try:
                    with open(os.path.join(root, n), encoding="utf-8") as fh:
                        lines.extend(l.rstrip() for l in fh)
                except (UnicodeDecodeError, OSError):
                    pass
    want = BIG_PAGES * LINES_PER_PAGE_GUESS * 12 // 10  # some spare, trimmed below
    text = []
    while len(text) < want and lines:
        text.extend(lines)
    src = os.path.join(BIG_DIR, "big.txt")
    with open(src, "w", encoding="utf-8") as fh:
        fh.write("\n".join(text[:want]) + "\n")
    profile = "file://" + os.path.join(BIG_DIR, "soffice-profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                    "--outdir", BIG_DIR, src], capture_output=True, timeout=900, check=True)
    full = os.path.join(BIG_DIR, "big-full.pdf")
    os.replace(os.path.join(BIG_DIR, "big.pdf"), full)
    if page_count(full) < BIG_PAGES:
        sys.exit("generated only %d pages; raise LINES_PER_PAGE_GUESS" % page_count(full))
    subprocess.run(["qpdf", "--empty", "--pages", full, "1-%d" % BIG_PAGES, "--", pdf], check=True)
    return pdf


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("inputs", nargs="*")
    ap.add_argument("--pdftext", default=DEFAULT_PDFTEXT)
    ap.add_argument("--repeat", type=int, default=1, help="runs per file; the fastest counts")
    ap.add_argument("--big", action="store_true", help="one generated %d-page document" % BIG_PAGES)
    args = ap.parse_args()
    for tool in (args.pdftext, "pdftotext", "mutool", "pdfinfo"):
        if not shutil.which(tool):
            sys.exit("not found: %s" % tool)
    if args.big:
        files, title = [big_document()], "big document"
    else:
        files = []
        for i in args.inputs or [DEFAULT_CORPUS]:
            if os.path.isdir(i):
                files.extend(os.path.join(i, n) for n in sorted(os.listdir(i)) if n.lower().endswith(".pdf"))
            else:
                files.append(i)
        title = "corpus"
    total_pages, results = bench(files, os.path.abspath(args.pdftext), max(1, args.repeat))
    report(title, files, total_pages, results)


if __name__ == "__main__":
    main()
