#!/usr/bin/env bash
# Times the photo preparation (prepareImageFile, one whole process per run) beside vipsthumbnail
# (libvips, shrink-on-load) making a 1024-wide JPEG from the same photo, in one hyperfine run,
# for a 12-megapixel photo, a 40-megapixel one, and both again stored turned with an EXIF
# orientation (the same pictures upright). Prints the ratios of the mean times. Targets: at most
# 1.0 beside vipsthumbnail, and a turned photo within 1.1 of the same photo stored upright.
#
#   tools/benchmarks/bench-prepare.sh [BUILD_DIR] [RUNS] [BEFORE]
#
# BUILD_DIR defaults to an optimised tree of its own in /tmp (configured and built here);
# RUNS defaults to 15. BEFORE is another build's bench_prepareimage (say, of the main branch),
# timed in the same run for a before/after comparison. Exit status 0 when the targets are met,
# 1 when one is missed.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-/tmp/brisvale-bench-build}
runs=${2:-15}
before=${3:-}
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
# name, size, EXIF orientation (6: stored turned left, shown turned right)
cases=("12mp 4032x3024 1" "12mp-turned 4032x3024 6" "40mp 7296x5472 1" "40mp-turned 7296x5472 6")
commands=()
for each in "${cases[@]}"; do
    read -r name size turn <<<"$each"
    "$program" --make-photo "$work/$name.jpg" "$size" "$turn"
    echo "Photo $name: $size upright, EXIF orientation $turn, $(($(stat -c %s "$work/$name.jpg") / 1024)) KB"
    commands+=(--command-name "prepare-$name" "$program $work/$name.jpg $work/$name-prepared.jpg"
        --command-name "vips-$name" "vipsthumbnail $work/$name.jpg --size 1024x -o $work/$name-thumbnail.jpg")
    if [[ -n "$before" ]]; then
        commands+=(--command-name "before-$name" "$before $work/$name.jpg $work/$name-before.jpg")
    fi
done
echo "$(nproc) cores."

hyperfine --shell=none --warmup 2 --runs "$runs" --export-csv "$work/times.csv" "${commands[@]}"

# Columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, -v before="$before" '
    NR > 1 { mean[$1] = $2; median[$1] = $4; cpu[$1] = $5 + $6 }
    END {
        met = 1
        split("12mp 12mp-turned 40mp 40mp-turned", names, " ")
        for (i = 1; i <= 4; ++i) {
            n = names[i]
            ratio = mean["prepare-" n] / mean["vips-" n]
            printf "%-12s prepareImage / vipsthumbnail: mean %.3f, median %.3f, CPU time %.3f (target <= 1.0)\n",
                n, ratio, median["prepare-" n] / median["vips-" n], cpu["prepare-" n] / cpu["vips-" n]
            if (ratio > 1.0) met = 0
        }
        for (i = 1; i <= 3; i += 2) {
            n = names[i]
            ratio = mean["prepare-" n "-turned"] / mean["prepare-" n]
            printf "%-12s turned / upright: mean %.3f, CPU time %.3f (target <= 1.1)\n",
                n, ratio, cpu["prepare-" n "-turned"] / cpu["prepare-" n]
            if (ratio > 1.1) met = 0
        }
        if (before != "") {
            for (i = 1; i <= 4; ++i) {
                n = names[i]
                printf "%-12s before / vipsthumbnail: mean %.3f; after / before: mean %.3f\n",
                    n, mean["before-" n] / mean["vips-" n], mean["prepare-" n] / mean["before-" n]
            }
            for (i = 1; i <= 3; i += 2) {
                n = names[i]
                printf "%-12s before, turned / upright: mean %.3f\n",
                    n, mean["before-" n "-turned"] / mean["before-" n]
            }
        }
        print met ? "PASS" : "FAIL"
        exit met ? 0 : 1
    }' "$work/times.csv"
