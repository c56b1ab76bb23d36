#!/usr/bin/env python3
"""Speed and memory of pdftext against pdftotext (poppler-utils) and mutool (mupdf-tools),
measured in the same run over the same files.

  bench/run.py [--pdftext PATH] [--repeat N] [--before PATH] [DIR_OR_PDF ...]   corpus (default shared/corpus/pdf)
  bench/run.py --big [--pdftext PATH] [--before PATH]                            one generated 500-page document

For each tool: total pages, wall time, CPU time (user + system), pages per second, peak memory
(largest max RSS of one process), files that failed, and the ratios ours/theirs. --before PATH
measures an earlier pdftext build in the same run, so that before and after meet the same load.
The tools take turns file by file (the order rotating each repeat) and the fastest run of each
counts, so a change in the machine's load falls on all of them alike. CPU time is the steadier
measure on a shared machine: it leaves out the time a process waits for a core. Not a test:
numbers vary by machine.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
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


def tools(pdftext, before=None):
    listed = [
        ("pdftext", lambda i, o: [pdftext, i, o]),
        ("pdftotext", lambda i, o: ["pdftotext", "-enc", "UTF-8", i, o]),
        ("mutool", lambda i, o: ["mutool", "draw", "-q", "-F", "txt", "-o", o, i]),
    ]
    if before:
        listed.append(("before", lambda i, o: [before, i, o]))
    return listed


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
    """Runs cmd; returns (exit status or None on time-out, wall seconds, CPU seconds, max RSS in KiB)
    of that one process.

    The RSS comes from /usr/bin/time: a child forked straight from Python would count the forked
    interpreter's pages, which Linux keeps in the high-water mark across exec. The CPU time is
    what wait4 reports for /usr/bin/time and the process it waited for."""
    start = time.perf_counter()
    p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file] + cmd,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    timer = threading.Timer(PER_FILE_TIMEOUT, p.kill)
    timer.start()
    _, status, usage = os.wait4(p.pid, 0)
    elapsed = time.perf_counter() - start
    timer.cancel()
    p.returncode = os.waitstatus_to_exitcode(status)  # already reaped: Popen must not wait again
    rc = None if p.returncode < 0 and elapsed >= PER_FILE_TIMEOUT else p.returncode
    cpu = usage.ru_utime + usage.ru_stime
    rss = 0
    try:
        with open(rss_file) as fh:
            # The last line holds the number; a line before it may say the command failed.
            rss = int(fh.read().split()[-1])
    except (OSError, ValueError, IndexError):
        pass
    return rc, elapsed, cpu, rss


def bench(files, pdftext, repeat, before=None):
    pages = {f: page_count(f) for f in files}
    total_pages = sum(pages.values())
    listed = tools(pdftext, before)
    results = {name: dict(seconds=0.0, cpu=0.0, peak_kib=0, failed=set()) for name, _ in listed}
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.txt")
        rss_file = os.path.join(tmp, "rss")
        for f in files:
            best = {name: [None, None] for name, _ in listed}
            for k in range(repeat):
                for name, make in listed[k % len(listed):] + listed[:k % len(listed)]:
                    if os.path.basename(f) in results[name]["failed"]:
                        continue
                    rc, secs, cpu, rss = run_measured(make(f, out), rss_file)
                    r = results[name]
                    r["peak_kib"] = max(r["peak_kib"], rss)
                    b = best[name]
                    b[0] = secs if b[0] is None else min(b[0], secs)
                    b[1] = cpu if b[1] is None else min(b[1], cpu)
                    if rc != 0:
                        r["failed"].add(os.path.basename(f))
            for name, (secs, cpu) in best.items():
                results[name]["seconds"] += secs or 0.0
                results[name]["cpu"] += cpu or 0.0
    for r in results.values():
        r["failed"] = sorted(r["failed"])
    return total_pages, results


def report(title, files, total_pages, results):
    print("%s: %d files, %d pages" % (title, len(files), total_pages))
    print("%-10s %8s %10s %10s %10s %12s %7s" % ("tool", "pages", "seconds", "CPU s", "pages/s", "peak MiB",
                                                 "failed"))
    for name, r in results.items():
        r["rate"] = total_pages / r["seconds"] if r["seconds"] > 0 else 0
        r["cpu_rate"] = total_pages / r["cpu"] if r["cpu"] > 0 else 0
        print("%-10s %8d %10.2f %10.2f %10.1f %12.1f %7d" % (name, total_pages, r["seconds"], r["cpu"], r["rate"],
                                                           r["peak_kib"] / 1024, len(r["failed"])))

    def ratio(a, b):
        return a / b if b else float("nan")

    for ours in ("pdftext", "before"):
        if ours not in results:
            continue
        o = results[ours]
        for name in ("pdftotext", "mutool"):
            r = results[name]
            print("%s/%s: speed x%.2f (CPU x%.2f), peak memory x%.2f" % (
                ours, name, ratio(o["rate"], r["rate"]), ratio(o["cpu_rate"], r["cpu_rate"]),
                ratio(o["peak_kib"], r["peak_kib"])))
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


def copy_program(path, folder):
    os.makedirs(folder)
    copy = os.path.join(folder, os.path.basename(path))
    shutil.copy2(shutil.which(path) or path, copy)
    return copy


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("inputs", nargs="*")
    ap.add_argument("--pdftext", default=DEFAULT_PDFTEXT)
    ap.add_argument("--repeat", type=int, default=1, help="runs per file; the fastest counts")
    ap.add_argument("--big", action="store_true", help="one generated %d-page document" % BIG_PAGES)
    ap.add_argument("--before", help="an earlier pdftext build, measured in the same run")
    args = ap.parse_args()
    for tool in [args.pdftext, "pdftotext", "mutool", "pdfinfo"] + ([args.before] if args.before else []):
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
    with tempfile.TemporaryDirectory() as copies:
        # Each pdftext is run from a fresh copy: a file the linker has just written can sit in the
        # page cache in small pieces, and starting the program from it then costs a tenth more
        # (measured on an empty document), which would be the linker's doing, not the program's.
        ours = copy_program(args.pdftext, os.path.join(copies, "after"))
        before = copy_program(args.before, os.path.join(copies, "before")) if args.before else None
        total_pages, results = bench(files, ours, max(1, args.repeat), before)
    report(title, files, total_pages, results)


if __name__ == "__main__":
    main()
