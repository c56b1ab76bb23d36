#!/bin/bash
# The encrypted documents through pdftext, to compare two builds of the security handler.
#   bench/encrypted.sh time PDFTEXT...       mean wall time of 20 extractions of a revision-6 file
#                                            (SASLprep'd non-ASCII password) per binary
#   bench/encrypted.sh dump PDFTEXT OUTDIR   the text and exit status of every encrypted fixture
#                                            and corpus file under each password the fixtures use;
#                                            diff -r two such folders to see that decryption
#                                            is unchanged
# Not a test: times vary by machine and load.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
corpus=$repo/../shared/corpus/pdf
runs=20
case "${1:-}" in
time)
    shift
    f=$repo/tests/reader/fixtures/password_unicode.pdf
    for bin in "$@"; do
        start=$(date +%s%N)
        for _ in $(seq $runs); do "$bin" --password "Grüße密碼" "$f" /dev/null; done
        echo "$bin: $(( ($(date +%s%N) - start) / runs / 1000 )) us per extraction"
    done
    ;;
dump)
    bin=$2 out=$3
    mkdir -p "$out"
    : > "$out/status"
    for f in "$repo"/tests/pdf/fixtures/core/*.pdf "$repo"/tests/reader/fixtures/password*.pdf "$corpus"/*.pdf; do
        [ -f "$f" ] && grep -q -a "/Encrypt" "$f" || continue
        n=$(basename "$f" .pdf)
        for pw in "" secret owner "Grüße密碼" "été"; do
            "$bin" --password "$pw" "$f" "$out/$n.pw-$pw.txt" >/dev/null 2>&1
            echo "$n '$pw' $?" >> "$out/status"
        done
    done
    echo "$(cut -d' ' -f1 "$out/status" | sort -u | wc -l) files, $(wc -l < "$out/status") extractions into $out"
    ;;
*)
    sed -n 2,9p "$0"; exit 2 ;;
esac
