#!/usr/bin/env python3
"""Runs pdftext over every corpus file with a per-file time limit. Fails on a crash (signal),
a hang, an untyped error (any status but 0 and 1, or a status 1 whose message is not one of
the engine's typed errors), or output that is not UTF-8.

usage: corpus_run.py PDFTEXT CORPUS_DIR
"""
import os
import subprocess
import sys

# Seconds one file may take; the largest corpus file takes well under a second when healthy.
PER_FILE_TIMEOUT = 20

# Causes pdftext may name on status 1, as pdf::describe() words them.
TYPED_CAUSES = ("could not be read", "not a pdf", "needs a password", "unsupported encryption",
                "damaged beyond repair")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    pdftext, corpus = sys.argv[1], sys.argv[2]
    files = sorted(f for f in os.listdir(corpus) if f.lower().endswith(".pdf"))
    if not files:
        print("no PDF files in %s" % corpus)
        return 1
    faults, typed, ok = [], [], 0
    for name in files:
        path = os.path.join(corpus, name)
        try:
            p = subprocess.run([pdftext, path], capture_output=True, timeout=PER_FILE_TIMEOUT)
        except subprocess.TimeoutExpired:
            faults.append((name, "hang: no result after %d s" % PER_FILE_TIMEOUT))
            continue
        err = p.stderr.decode("utf-8", "replace").strip()
        if p.returncode < 0:
            faults.append((name, "killed by signal %d: %s" % (-p.returncode, err[-300:])))
        elif p.returncode == 0:
            try:
                p.stdout.decode("utf-8")
                ok += 1
            except UnicodeDecodeError as e:
                faults.append((name, "output is not UTF-8: %s" % e))
        elif p.returncode == 1 and any(c in err.lower() for c in TYPED_CAUSES):
            typed.append((name, err))
        else:
            faults.append((name, "status %d: %s" % (p.returncode, err[-300:])))
    for name, err in typed:
        print("typed error  %s: %s" % (name, err))
    for name, why in faults:
        print("FAULT        %s: %s" % (name, why))
    print("%d files: %d extracted, %d typed errors, %d faults" % (len(files), ok, len(typed), len(faults)))
    print("%d passed, %d failed" % (len(files) - len(faults), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
