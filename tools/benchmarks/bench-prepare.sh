#!/usr/bin/env bash
# Times the photo preparation (prepareImageFile, one whole process per run) beside vipsthumbnail
# (libvips, shrink-on-load) making a 1024-wide JPEG from the same 12-megapixel photo, in one
# hyperfine run, and prints the ratio of their mean times. Target: a ratio of at most 1.0.
#
#   tools/benchmarks/bench-prepare.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to an optimised tree of its own in /tmp (configured and built here);
# RUNS defaults to 30. Exit status 0 when the target is met, 1 when it is missed.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-/tmp/brisvale-bench-build}
runs=${2:-30}
for tool in hyperfine vipsthumbnail; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-dependencies.sh" >&2; exit 2; }
done
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_prepareimage >/dev/null
program="$build/tools/benchmarks/bench_prepareimage"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --make-photo "$work/photo.jpg"
echo "Photo: 4032 x 3024 JPEG, $(($(stat -c %s "$work/photo.jpg") / 1024)) KB; $(nproc) cores."

hyperfine --shell=none --warmup 3 --runs "$runs" --export-csv "$work/times.csv" \
    --command-name prepareImage "$program $work/photo.jpg $work/prepared.jpg" \
    --command-name vipsthumbnail "vipsthumbnail $work/photo.jpg --size 1024x -o $work/thumbnail.jpg"

echo "Outputs: prepared $(vipsheader "$work/prepared.jpg"); vipsthumbnail $(vipsheader "$work/thumbnail.jpg")"
# Columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, '
    $1 == "prepareImage" { prepareMean = $2; prepareMedian = $4 }
    $1 == "vipsthumbnail" { vipsMean = $2; vipsMedian = $4 }
    END {
        ratio = prepareMean / vipsMean
        printf "prepareImage / vipsthumbnail: mean %.3f, median %.3f (target <= 1.0): %s\n",
            ratio, prepareMedian / vipsMedian, ratio <= 1.0 ? "PASS" : "FAIL"
        exit ratio <= 1.0 ? 0 : 1
    }' "$work/times.csv"
