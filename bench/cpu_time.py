#!/usr/bin/env python3
"""CPU time (user + system) of two pdftext builds on the corpus, file by file.

  bench/cpu_time.py BASE_PDFTEXT AFTER_PDFTEXT [--repeat N] [--most N]

CPU time is far steadier than wall time on a shared machine: it does not count the time the
process waits for a core. Best of N runs per file, the two programs taking turns (which one runs
first alternates: the second of a pair found the file's pages warmer); prints the totals and the
files that changed most.

Both programs should sit on the same file system (copy them to one folder): starting a program
costs more from some file systems than from others, and more the larger the program file.
"""
import argparse
import glob
import os
import resource
import subprocess
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(REPO, "..", "shared", "corpus", "pdf")


def cpu_seconds(binary, pdf, out):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([binary, pdf, out], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def best_of_pairs(base, after, pdf, out, repeat):
    best = {base: float("inf"), after: float("inf")}
    for k in range(repeat):
        for binary in ((base, after) if k % 2 == 0 else (after, base)):
            best[binary] = min(best[binary], cpu_seconds(binary, pdf, out))
    return best[base], best[after]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("base")
    ap.add_argument("after")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--most", type=int, default=10, help="files listed that changed most")
    args = ap.parse_args()
    rows, total_base, total_after = [], 0.0, 0.0
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.txt")
        for pdf in sorted(glob.glob(os.path.join(CORPUS, "*.pdf"))):
            b, a = best_of_pairs(args.base, args.after, pdf, out, args.repeat)
            total_base += b
            total_after += a
            rows.append((a - b, b, a, os.path.basename(pdf)))
    print("corpus: %d files, CPU seconds base %.2f, after %.2f" % (len(rows), total_base, total_after))
    for d, b, a, name in sorted(rows, key=lambda r: -abs(r[0]))[: args.most]:
        print("%+.3f  %.3f -> %.3f  %s" % (d, b, a, name))


if __name__ == "__main__":
    main()
