#!/usr/bin/env python3
"""Writes cli/hot_functions.txt: the code sections of the functions pdftext runs, in the order it
first runs them, for the linker to place side by side (cli/CMakeLists.txt).

  bench/hot_functions.py [--pdftext PATH] [PDF ...]   (default: the corpus and the big document)

Why: the kernel maps a program's code in 64 KiB windows around each page it touches, so code the
text path runs, scattered among drawing-only code, costs resident memory out of all proportion to
its size. Packed together it takes a few windows. Names that later vanish or new functions missing
from the list cost nothing but that packing; run this again after large changes to the engine.
Needs valgrind (callgrind) and nm.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(REPO, "cli", "hot_functions.txt")
DEFAULT_PDFTEXT = os.path.join(REPO, "build", "native", "cli", "pdftext")
DEFAULT_INPUTS = [os.path.join(REPO, "build", "bench", "big.pdf")] + sorted(
    glob.glob(os.path.join(REPO, "..", "shared", "corpus", "pdf", "**", "*.pdf"), recursive=True))
FUNCTION_KINDS = set("tTwW")


def mangled_by_name(binary):
    """Demangled function name -> mangled symbol names (several for constructors and clones)."""
    raw = subprocess.run(["nm", binary], capture_output=True, text=True, check=True).stdout.splitlines()
    cooked = subprocess.run(["nm", "-C", binary], capture_output=True, text=True, check=True).stdout.splitlines()
    names = {}
    for r, c in zip(raw, cooked):
        rp, cp = r.split(None, 2), c.split(None, 2)
        if len(rp) == 3 and rp[1] in FUNCTION_KINDS:
            names.setdefault(cp[2], []).append(rp[2])
    return names


def functions_run(binary, pdf, out_dir):
    """Names of the functions callgrind saw running while pdftext converted pdf, first seen first."""
    profile = os.path.join(out_dir, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile, binary, pdf,
                    os.path.join(out_dir, "out.txt")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ids, order = {}, []
    if not os.path.exists(profile):
        return order
    with open(profile, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"^c?fn=\((\d+)\)(?: (.*))?$", line)
            if m:
                if m.group(2):
                    ids[m.group(1)] = m.group(2)
                order.append(ids.get(m.group(1)))
    os.remove(profile)
    return order


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--pdftext", default=DEFAULT_PDFTEXT)
    ap.add_argument("inputs", nargs="*", default=DEFAULT_INPUTS)
    args = ap.parse_args()
    names = mangled_by_name(args.pdftext)
    sections, seen = [], set()
    with tempfile.TemporaryDirectory() as tmp:
        for i, pdf in enumerate(p for p in args.inputs if os.path.exists(p)):
            for name in functions_run(args.pdftext, pdf, tmp):
                for symbol in names.get(name, []):
                    if symbol not in seen:
                        seen.add(symbol)
                        sections.append(".text." + symbol)
            print("%d files, %d functions" % (i + 1, len(sections)), file=sys.stderr, end="\r")
    with open(OUT, "w") as f:
        f.write("\n".join(sections) + "\n")
    print("\nwrote %s (%d sections)" % (OUT, len(sections)), file=sys.stderr)


if __name__ == "__main__":
    main()
