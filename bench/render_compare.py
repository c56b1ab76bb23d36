#!/usr/bin/env python3
"""Measures how close the reader control's drawing is to a reference renderer, per feature group.

Every page of the corpus (/work/shared/corpus, or ../shared/corpus beside the work tree) and of
the generated feature pages (bench/render/feature_pages.py) is rendered twice at the same
resolution: by render_pages (the control's own page painter, under Wine) and by pdftoppm. The two
are compared as 4x4-pixel block averages (bench/render/measure.py), and each page is sorted into
the feature groups its content uses (bench/render/classify.py). Prints a table per group and
writes bench/results/render.md with the worst pages, and side-by-side PNGs (ours | reference) of
those in bench/results/render/.

usage: render_compare.py [--quick] [--dpi N] [--worst N] [--build DIR] [--work DIR] [--no-results]
"""
import argparse
import collections
import concurrent.futures
import datetime
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


sys.path.insert(0, os.path.join(HERE, "render"))
import debian_python  # noqa: E402

if __name__ == "__main__":
    debian_python.ensure()
import classify  # noqa: E402
import feature_pages  # noqa: E402
import measure  # noqa: E402

# Resolution of both renderings, pixels per inch: a Letter page is 425 x 550 pixels, enough to see
# a misplaced text line or a missing image, small enough to render the corpus in minutes.
DEFAULT_DPI = 50
# A page is within tolerance when its score (mean absolute difference of block averages, 0-255)
# is at most TOLERANCE_SCORE and at most TOLERANCE_BAD of its blocks differ visibly
# (measure.BAD_BLOCK). Chosen from pages of text that the control draws in the right places in
# substituted system fonts (TOLERANCE_GROUNDS says which); display type a few hundred points
# tall in another face, or text lines out of place, exceed the share of differing blocks.
TOLERANCE_SCORE = 6.0
TOLERANCE_BAD = 0.03
TOLERANCE_GROUNDS = (
    "Why this tolerance: body-text pages that the control draws with every line in its place, "
    "only in substituted system fonts (thinner and lighter than the embedded ones), score up to "
    "about 6 with under 2 % of blocks differing (two-column article pages: 4.5 and 2.0 %; a "
    "report's text pages: 4.3-6.4 and under 1 %). A page whose short text lines are placed wrong "
    "(a rotated and a vertical line drawn as horizontal ones) scored 3.5 but 3.6 % of blocks, and "
    "fails; so do pages of one numeral 250 points tall in a substituted face (5.6-7.3, 3.6-4.3 %), "
    "where the glyph shapes themselves differ over large areas.")
# Silence from render_pages longer than this (seconds) means it hangs on a page: it is stopped
# and the next document goes on in a new process. Wine's start is included.
STALL_SECONDS = 180
# pdftoppm gets this long per document (seconds).
REFERENCE_TIMEOUT = 600
# Parallel lanes: the machine's two cores.
LANES = 2
# --quick renders the first page of every QUICK_STRIDE-th corpus document (and every generated page).
QUICK_STRIDE = 3
# Worst pages listed in the results and shown as PNG pairs.
DEFAULT_WORST = 20


def corpus_dir():
    for d in (os.path.join(ROOT, "..", "shared", "corpus"), "/work/shared/corpus"):
        if os.path.exists(os.path.join(d, "MANIFEST.tsv")):
            return os.path.abspath(d)
    sys.exit("render_compare: no corpus (../shared/corpus/MANIFEST.tsv)")


def corpus_files(root):
    with open(os.path.join(root, "MANIFEST.tsv"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f][1:]
    return [os.path.join(root, r[0]) for r in rows if r and r[0].endswith(".pdf")]


class Doc:
    def __init__(self, ident, path, origin):
        self.id, self.path, self.origin = ident, path, origin
        self.ours = {}        # page -> status from render_pages
        self.ours_status = "not-run"
        self.ref = {}         # page -> PPM path from pdftoppm
        self.groups = None    # per page, from classify
        self.size = os.path.getsize(path)  # bytes: balances the lanes
        self.work = None      # the run's work folder


# --- the control's rendering -------------------------------------------------------------------

def tool_command(build):
    """The command that runs render_pages from a Windows build tree under its Wine runner (the
    build writes both into bench/render/render_pages.run)."""
    run = os.path.join(build, "bench", "render", "render_pages.run")
    try:
        with open(run, encoding="utf-8") as f:
            emulator, exe = f.read().split("\n")[:2]
    except (OSError, ValueError):
        sys.exit("render_compare: %s is missing: cmake --preset %s && cmake --build --preset %s --target render_pages"
                 % (run, os.path.basename(build), os.path.basename(build)))
    if not os.path.exists(exe):
        sys.exit("render_compare: %s is missing: cmake --build --preset %s --target render_pages"
                 % (exe, os.path.basename(build)))
    cmd = [emulator, exe]
    if os.path.basename(emulator) == "wine-run.sh":  # 32-bit Wine, emulated where the kernel cannot run it
        cmd = [os.path.join(ROOT, "scripts", "run-i386.sh")] + cmd
    return cmd


def _reader(stream, lines):
    for line in stream:
        lines.put(line.rstrip("\r\n"))
    lines.put(None)


def run_lane(cmd, docs, work, dpi, pages, env, lane):
    """Renders docs in as few processes as possible; a document that crashes or hangs the
    process is marked so and the rest go on in a new one."""
    start = 0
    while start < len(docs):
        listing = os.path.join(work, "jobs-%d.txt" % lane)
        with open(listing, "w", encoding="utf-8") as f:
            for d in docs[start:]:
                f.write("%s\t%s\n" % (d.path, os.path.join(work, "ours", d.id)))
        args = cmd + ["--dpi", str(dpi)] + (["--pages", pages] if pages else []) + ["--list", listing]
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                start_new_session=True, text=True, encoding="utf-8", errors="replace")
        lines = queue.Queue()
        threading.Thread(target=_reader, args=(proc.stdout, lines), daemon=True).start()
        err = []
        threading.Thread(target=lambda: err.extend(proc.stderr), daemon=True).start()
        done, heard, stalled = start, False, False
        while True:
            try:
                line = lines.get(timeout=STALL_SECONDS)
            except queue.Empty:
                stalled = True
                os.killpg(proc.pid, signal.SIGKILL)  # the process group this lane started
                break
            if line is None:
                break
            heard = heard or line == "ready"
            f = line.split("\t")
            if f[0] == "doc" and len(f) >= 3:
                docs[start + int(f[1])].ours_status = f[2]
            elif f[0] == "page" and len(f) >= 4:
                docs[start + int(f[1])].ours[int(f[2])] = f[3]
            elif f[0] == "end":
                done = start + int(f[1]) + 1
        proc.wait()
        if not heard:  # it never started work: every further try would fail the same way
            raise RuntimeError("render_pages did not start (exit %s): %s" % (proc.returncode, "".join(err[-5:])))
        if done < len(docs):
            docs[done].ours_status = "hung" if stalled else "crashed"
            done += 1
        start = done


def render_ours(docs, work, build, dpi, pages):
    cmd = tool_command(build)
    os.makedirs(os.path.join(work, "ours"), exist_ok=True)  # render_pages makes one folder level only
    env = dict(os.environ, WINEPREFIX=os.path.join(build, "prefix-render"))
    subprocess.run(cmd[:-1] + ["--prefix-only"], env=env, check=True)  # made once, before the lanes
    lanes = [[] for _ in range(LANES)]
    load = [0] * LANES
    for d in sorted(docs, key=lambda d: -d.size):  # balance by file size, a proxy for work
        i = load.index(min(load))
        lanes[i].append(d)
        load[i] += d.size
    with concurrent.futures.ThreadPoolExecutor(LANES) as pool:
        for f in [pool.submit(run_lane, cmd, lane, work, dpi, pages, env, i) for i, lane in enumerate(lanes)]:
            f.result()


# --- the reference -------------------------------------------------------------------------------

def render_reference(doc, work, dpi, pages):
    out = os.path.join(work, "ref", doc.id)
    os.makedirs(out, exist_ok=True)
    args = ["pdftoppm", "-r", str(dpi)]
    if pages:
        first, last = pages.split("-")
        args += ["-f", first, "-l", last]
    try:
        subprocess.run(args + [doc.path, os.path.join(out, "p")], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=REFERENCE_TIMEOUT)
    except subprocess.TimeoutExpired:
        pass  # the pages it wrote still count
    for name in os.listdir(out):
        m = re.fullmatch(r"p-0*(\d+)\.ppm", name)
        if m:
            doc.ref[int(m.group(1))] = os.path.join(out, name)


# --- comparing -----------------------------------------------------------------------------------

def compare_page(task):
    ours_path, ref_path = task
    ref = measure.read_ppm(ref_path)
    ours = measure.read_ppm(ours_path) if ours_path else measure.white(*ref.shape[:2])
    return measure.compare(ours, ref)


def classify_doc(path):
    return classify.document_groups(path)


class Page:
    def __init__(self, doc, number):
        self.doc, self.number = doc, number
        self.groups = set()
        self.score = self.bad = None
        self.same_size = True
        self.note = ""

    @property
    def ours_path(self):
        return os.path.join(self.doc.work, "ours", self.doc.id, "page-%04d.ppm" % self.number)

    def within(self):
        return self.score is not None and self.score <= TOLERANCE_SCORE and self.bad <= TOLERANCE_BAD


def collect_pages(docs):
    pages, unreferenced = [], []
    for d in docs:
        for n in sorted(set(d.ours) | set(d.ref)):
            if n not in d.ref:
                unreferenced.append("%s p. %d" % (d.id, n))  # nothing to compare with
                continue
            p = Page(d, n)
            status = d.ours.get(n)
            if status != "drawn":
                p.note = "not drawn: " + (status or d.ours_status)
            if d.groups and n - 1 < len(d.groups):
                p.groups = set(d.groups[n - 1])
            else:
                p.groups = {"unreadable"}
            pages.append(p)
    return pages, unreferenced


def group_rows(pages):
    rows = [("all pages", pages), ("corpus", [p for p in pages if p.doc.origin == "corpus"]),
            ("generated", [p for p in pages if p.doc.origin == "generated"])]
    by_group = collections.defaultdict(list)
    for p in pages:
        for g in p.groups:
            by_group[g].append(p)
    rows += [(g, by_group[g]) for g in classify.ORDER if by_group.get(g)]
    out = []
    for name, members in rows:
        if not members:
            continue
        within = sum(p.within() for p in members)
        out.append((name, len(members), within, 100.0 * within / len(members),
                    sum(p.score for p in members) / len(members),
                    100.0 * sum(p.bad for p in members) / len(members)))
    return out


def table(rows):
    lines = ["| group | pages | within tolerance | share | mean score | mean bad blocks |",
             "|---|---:|---:|---:|---:|---:|"]
    for name, n, within, share, score, bad in rows:
        lines.append("| %s | %d | %d | %.0f %% | %.2f | %.1f %% |" % (name, n, within, share, score, bad))
    return "\n".join(lines)


def pair_png(page, path):
    """ours | reference side by side, a grey rule between, in a small palette PNG."""
    ref = page.doc.ref[page.number]
    if page.doc.ours.get(page.number) == "drawn":
        left = [page.ours_path]
    else:  # the control shows nothing: white paper of the reference's size
        h, w = measure.read_ppm(ref).shape[:2]
        left = ["-size", "%dx%d" % (w, h), "xc:white"]
    args = ["convert"] + left + ["-bordercolor", "gray60", "-border", "2", "(", ref, "-border", "2", ")",
                                 "+append", "-colors", "64", "PNG8:" + path]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def write_results(path, pngdir, rows, pages, unreferenced, worst, info, began):
    """The results file and the worst pages' pictures; the run time it states includes the pictures."""
    os.makedirs(pngdir, exist_ok=True)
    for name in os.listdir(pngdir):
        if name.endswith(".png"):
            os.remove(os.path.join(pngdir, name))
    worst_rows = []
    for i, p in enumerate(sorted(pages, key=lambda p: -p.score)[:worst], 1):
        png = "worst-%02d.png" % i  # by rank: short names, the same set of files every run
        pair_png(p, os.path.join(pngdir, png))
        notes = [p.note] if p.note else []
        if not p.same_size:
            notes.append("page size differs")
        worst_rows.append("| %d | [%s p. %d](render/%s) | %.1f | %.0f %% | %s | %s |" % (
            i, p.doc.id, p.number, png, p.score, 100 * p.bad,
            ", ".join(g for g in classify.ORDER if g in p.groups), "; ".join(notes)))
    elapsed = "%d min %d s" % divmod(int(time.monotonic() - began), 60)
    total = rows[0]
    lines = ["# Drawing compared: the reader control beside pdftoppm", "",
             "Run %s on %s (%d cores, load average %s at the start), %s, %d dpi. Command: `%s`." % (
                 info["date"], info["machine"], os.cpu_count() or 0, info["load"], info["build"], info["dpi"],
                 info["command"]),
             "",
             "**%d of %d pages within tolerance (%.0f %%)**; mean score %.2f. Run time %s. "
             "Left out, as the reference could not draw them: %s.%s" % (
                 total[2], total[1], total[3], total[4], elapsed, ", ".join(unreferenced) or "none",
                 " Pages the control did not draw (compared as white paper): %s." % not_drawn(pages)
                 if not_drawn(pages) else ""),
             "",
             "Measure: both renderings averaged over 4x4-pixel blocks; the score is the mean absolute "
             "difference of those averages over blocks and colour channels (0-255), and a block "
             "differs visibly when its mean channel difference exceeds %d. A page is within tolerance "
             "when its score is at most %.1f and at most %.0f %% of its blocks differ visibly. "
             "Pages belong to every group their content uses (bench/render/classify.py); text-only "
             "pages draw text and nothing else." % (measure.BAD_BLOCK, TOLERANCE_SCORE, 100 * TOLERANCE_BAD),
             "", TOLERANCE_GROUNDS + " " + tolerance_note(pages), "", table(rows), "",
             "## Worst pages", "", "Left the control's drawing, right the reference's.", "",
             "| # | page | score | bad blocks | groups | note |", "|---:|---|---:|---:|---|---|"] + worst_rows
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def not_drawn(pages):
    """How many pages the control did not draw, by reason (open-failed, too-large, crashed...)."""
    reasons = collections.Counter(p.note.split(": ", 1)[1] for p in pages if p.note)
    return ", ".join("%d %s" % (n, r) for r, n in reasons.most_common())


def tolerance_note(pages):
    """What text-only pages score: the ground for the tolerance."""
    text = sorted(p.score for p in pages if "text-only" in p.groups and not p.note)
    if not text:
        return ""
    pick = lambda q: text[min(len(text) - 1, int(q * len(text)))]  # noqa: E731
    return ("Text-only pages (in their embedded fonts where they have them, else in substituted system fonts) score median %.2f, 75th percentile "
            "%.2f, 90th percentile %.2f over %d pages." % (pick(0.5), pick(0.75), pick(0.9), len(text)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--quick", action="store_true", help="first page of every %dth corpus document" % QUICK_STRIDE)
    ap.add_argument("--dpi", type=int, default=DEFAULT_DPI)
    ap.add_argument("--worst", type=int, default=DEFAULT_WORST)
    ap.add_argument("--build", help="Windows build tree (default build/win64, else build/win32)")
    ap.add_argument("--work", default=os.path.join(ROOT, "build", "render-compare"))
    ap.add_argument("--no-results", action="store_true", help="print the table only")
    args = ap.parse_args()
    build = args.build or next((os.path.join(ROOT, "build", b) for b in ("win64", "win32")
                                if os.path.exists(os.path.join(ROOT, "build", b, "bench", "render",
                                                               "render_pages.run"))), os.path.join(ROOT, "build", "win64"))
    build = os.path.abspath(build)
    began = time.monotonic()
    load = open("/proc/loadavg").read().split()[0] if os.path.exists("/proc/loadavg") else "?"
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    files = corpus_files(corpus_dir())
    pages = None
    if args.quick:
        files, pages = files[::QUICK_STRIDE], "1-1"
    docs = [Doc(os.path.splitext(os.path.basename(f))[0], f, "corpus") for f in files]
    for f in feature_pages.write_all(os.path.join(work, "generated")):
        docs.append(Doc("gen__" + os.path.splitext(os.path.basename(f))[0], f, "generated"))
    for d in docs:
        d.work = work

    def phase(name, t0):
        print("%-28s %6.1f s" % (name, time.monotonic() - t0), flush=True)

    t = time.monotonic()
    render_ours(docs, work, build, args.dpi, pages)
    phase("control (render_pages)", t)
    t = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(LANES) as pool:
        list(pool.map(lambda d: render_reference(d, work, args.dpi, pages), docs))
    phase("reference (pdftoppm)", t)
    t = time.monotonic()
    with concurrent.futures.ProcessPoolExecutor(LANES) as pool:
        for d, g in zip(docs, pool.map(classify_doc, [d.path for d in docs])):
            d.groups = g
        page_list, unreferenced = collect_pages(docs)
        tasks = [(p.ours_path if p.doc.ours.get(p.number) == "drawn" else None, p.doc.ref[p.number]) for p in page_list]
        for p, (score, bad, same) in zip(page_list, pool.map(compare_page, tasks, chunksize=8)):
            p.score, p.bad, p.same_size = score, bad, same
    phase("classify and compare", t)
    if not page_list:
        sys.exit("render_compare: no page to compare")

    rows = group_rows(page_list)
    with open(os.path.join(work, "pages.tsv"), "w", encoding="utf-8") as f:  # every page, for a closer look
        f.write("document\tpage\tscore\tbad_blocks\twithin\tgroups\tnote\n")
        for p in page_list:
            f.write("%s\t%d\t%.3f\t%.4f\t%d\t%s\t%s\n" % (p.doc.id, p.number, p.score, p.bad, p.within(),
                                                         ",".join(sorted(p.groups)), p.note))
    print()
    print(table(rows))
    print()
    print(tolerance_note(page_list))
    print("%d pages, %d within tolerance" % (rows[0][1], rows[0][2]))
    if unreferenced:
        print("left out, as the reference could not draw them: " + ", ".join(unreferenced))
    missing = not_drawn(page_list)
    if missing:
        print("not drawn by the control: " + missing)
    if not args.no_results:
        results = os.path.join(HERE, "results")
        info = {"date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
                "machine": os.uname().machine, "load": load, "dpi": args.dpi,
                "build": os.path.relpath(build, ROOT) + " under Wine",
                "command": "python3 bench/render_compare.py" + (" --quick" if args.quick else "")}
        write_results(os.path.join(results, "render.md"), os.path.join(results, "render"), rows, page_list,
                      unreferenced, args.worst, info, began)
        print("wrote %s" % os.path.relpath(os.path.join(results, "render.md"), ROOT))
    print("whole run %.0f s" % (time.monotonic() - began))


if __name__ == "__main__":
    main()
