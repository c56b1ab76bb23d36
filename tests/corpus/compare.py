#!/usr/bin/env python3
"""How far pdftext agrees with pdftotext (poppler-utils) and mutool (mupdf-tools) on the corpus.

  tests/corpus/compare.py [--pdftext PATH] [--out FILE.md] [--worst N]

Per file, each tool's text is cut into tokens (words; CJK characters one by one; NFKC-folded,
lower case, punctuation dropped) and compared pairwise:
  words  F1 of the token multisets, 2|A&B| / (|A|+|B|): same words, whatever the order
  order  difflib ratio of the token sequences: same words in the same order
Two empty texts agree fully. The table groups files by the MANIFEST tags; "refs" is how far
the two other tools agree with each other, the ceiling to read our numbers against.
Not a test: there is no ground truth, and the tools differ on purpose in places.
"""
import argparse
import collections
import difflib
import os
import re
import subprocess
import sys
import unicodedata

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(REPO, "..", "shared", "corpus")
DEFAULT_PDFTEXT = next((p for p in (os.path.join(REPO, "build", d, "cli", "pdftext") for d in ("h5", "native"))
                        if os.path.exists(p)), os.path.join(REPO, "build", "native", "cli", "pdftext"))
# Seconds one tool may spend on one file before its text counts as empty.
TIMEOUT = 30
# Tokens compared for order; difflib is quadratic in the worst case, and the start of a text
# already shows whether the order agrees.
ORDER_TOKENS = 4000
# Files whose references agree at least this well are marked: there our difference means most.
REFS_AGREE = 0.8
# Tags written without a colon; any other colon-less word continues the tag before it ("producer:macOS Quartz").
BARE_TAGS = {"no-tounicode", "identity-h", "no-text", "damaged", "encrypted", "10+pages", "japanese",
             "cyrillic-greek", "rtl", "korean", "chinese", "cid-cmap"}


def is_cjk(ch):
    o = ord(ch)
    return 0x2E80 <= o <= 0x9FFF or 0xAC00 <= o <= 0xD7AF or 0xF900 <= o <= 0xFAFF or 0x20000 <= o <= 0x3FFFF


def tokens(text):
    out = []
    for w in re.findall(r"\w+", unicodedata.normalize("NFKC", text).lower()):
        if any(is_cjk(c) for c in w):
            run = ""
            for c in w:
                if is_cjk(c):
                    if run:
                        out.append(run)
                        run = ""
                    out.append(c)
                else:
                    run += c
            if run:
                out.append(run)
        else:
            out.append(w)
    return out


def f1(a, b):
    if not a and not b:
        return 1.0
    ca, cb = collections.Counter(a), collections.Counter(b)
    return 2 * sum((ca & cb).values()) / (len(a) + len(b))


def order(a, b):
    if not a and not b:
        return 1.0
    return difflib.SequenceMatcher(None, a[:ORDER_TOKENS], b[:ORDER_TOKENS], autojunk=False).ratio()


def run_tool(cmd):
    try:
        p = subprocess.run(cmd, capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, "timeout"
    if p.returncode != 0:
        return p.stdout.decode("utf-8", "replace"), "status %d" % p.returncode
    return p.stdout.decode("utf-8", "replace"), None


def tools(pdftext):
    return {
        "ours": lambda f: [pdftext, f],
        "poppler": lambda f: ["pdftotext", "-enc", "UTF-8", f, "-"],
        "mupdf": lambda f: ["mutool", "draw", "-q", "-F", "txt", "-o", "-", f],
    }


def parse_tags(field):
    tags = []
    for word in field.split():
        if tags and ":" not in word and word not in BARE_TAGS and tags[-1].startswith("producer:"):
            tags[-1] += " " + word
        else:
            tags.append(word)
    return tags


def read_manifest():
    rows = []
    with open(os.path.join(CORPUS, "MANIFEST.tsv"), encoding="utf-8") as fh:
        header = fh.readline().rstrip("\n").split("\t")
        for line in fh:
            rec = dict(zip(header, line.rstrip("\n").split("\t")))
            rows.append((os.path.join(CORPUS, rec["file"]), parse_tags(rec.get("tags", ""))))
    return rows


def mean(xs):
    return sum(xs) / len(xs) if xs else float("nan")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--pdftext", default=DEFAULT_PDFTEXT)
    ap.add_argument("--out", help="also write the report to this file")
    ap.add_argument("--worst", type=int, default=25, help="files listed where we differ most")
    args = ap.parse_args()
    cmds = tools(os.path.abspath(args.pdftext))

    results = []
    for path, tags in read_manifest():
        toks, errors = {}, {}
        for name, make in cmds.items():
            text, err = run_tool(make(path))
            toks[name] = tokens(text or "")
            errors[name] = err
        r = dict(file=os.path.basename(path), tags=tags, errors=errors, counts={k: len(v) for k, v in toks.items()},
                 op=f1(toks["ours"], toks["poppler"]), om=f1(toks["ours"], toks["mupdf"]),
                 pm=f1(toks["poppler"], toks["mupdf"]), order_op=order(toks["ours"], toks["poppler"]))
        results.append(r)
        print("%-55s ours/poppler %.2f ours/mupdf %.2f refs %.2f" % (r["file"], r["op"], r["om"], r["pm"]),
              file=sys.stderr)

    groups = collections.defaultdict(list)
    for r in results:
        groups["(all)"].append(r)
        for t in r["tags"]:
            groups[t].append(r)

    lines = ["# pdftext against pdftotext and mutool on the corpus", "",
             "Token agreement (words: multiset F1; order: sequence ratio), means per group. "
             "'refs' = pdftotext vs mutool. 'ours failed' = non-zero status or time-out.", "",
             "| group | files | ours failed | words ours/poppler | words ours/mupdf | words refs | order ours/poppler |",
             "|---|---:|---:|---:|---:|---:|---:|"]
    for g in sorted(groups, key=lambda k: (k != "(all)", k)):
        rs = groups[g]
        lines.append("| %s | %d | %d | %.3f | %.3f | %.3f | %.3f |" % (
            g, len(rs), sum(1 for r in rs if r["errors"]["ours"]), mean([r["op"] for r in rs]),
            mean([r["om"] for r in rs]), mean([r["pm"] for r in rs]), mean([r["order_op"] for r in rs])))

    lines += ["", "## Where we differ most", "",
              "Files ordered by our mean word agreement with the two others; '*' marks files where the two "
              "others agree with each other at least %.1f, so that our difference is most likely ours." % REFS_AGREE, "",
              "| file | words ours/poppler | words ours/mupdf | refs | tokens ours/poppler/mupdf | ours error |",
              "|---|---:|---:|---:|---|---|"]
    differing = [r for r in results if min(r["op"], r["om"]) < 1.0]
    for r in sorted(differing, key=lambda r: (r["op"] + r["om"]) / 2)[:args.worst]:
        c = r["counts"]
        lines.append("| %s%s | %.3f | %.3f | %.3f | %d/%d/%d | %s |" % (
            r["file"], " *" if r["pm"] >= REFS_AGREE else "", r["op"], r["om"], r["pm"], c["ours"], c["poppler"], c["mupdf"], r["errors"]["ours"] or ""))
    failed = [r for r in results if r["errors"]["ours"]]
    if failed:
        lines += ["", "## Files pdftext did not extract", ""]
        lines += ["- %s: %s (pdftotext: %s, mutool: %s)" % (r["file"], r["errors"]["ours"],
                                                            r["errors"]["poppler"] or "ok", r["errors"]["mupdf"] or "ok")
                  for r in failed]
    report = "\n".join(lines) + "\n"
    sys.stdout.write(report)
    if args.out:
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        with open(args.out, "w", encoding="utf-8") as fh:
            fh.write(report)


if __name__ == "__main__":
    main()
