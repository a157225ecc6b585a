#!/usr/bin/env bash
# make bench: runs every benchmark of BUILD/bench, each in a process of its own (what one leaves
# in the heap would slow the next: libplist's parse of the same XML takes twice as long after a
# walk of 100,000 entries) and writing its JSON output; counts the
# instructions of one walk through the plug-in with callgrind (only the walk, grouped by object
# file: the plug-in is the host's private copy "kzr-plugin-*", made in a folder of its own),
# and of one round of the ioreg -a XML route over the same registry, then writes BUILD/bench.json
# and BUILD/bench-scale.svg and ends with one "ratio NAME VALUE" line per figure. The benchmarks
# of the scale figures and the plot run BENCH_SCALE_REPETITIONS times (5), each repetition for at
# least BENCH_SCALE_MIN_TIME seconds (0.5), and give the median; the others run once for Google
# Benchmark's half second.
set -euo pipefail
build=${1:-build}
scale_min_time=${BENCH_SCALE_MIN_TIME:-0.5}
scale_repetitions=${BENCH_SCALE_REPETITIONS:-5}
here=$(cd "$(dirname "$0")" && pwd)
results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"

for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  number=0
  for name in $("$program" --benchmark_list_tests); do
    number=$((number + 1))
    case "$name" in
      BM_PluginWalk/generated/* | BM_XmlRoute/generated/* | BM_PropertiesOfAFlatDictionary/* | \
      BM_TreeJsonWithProperties/* | BM_HtmlPage/*)
        repeated=(--benchmark_min_time="$scale_min_time" --benchmark_repetitions="$scale_repetitions"
                  --benchmark_report_aggregates_only=true) ;;
      *) repeated=(--benchmark_min_time=0.5) ;;
    esac
    if ! shown=$("$program" --benchmark_filter="^$name\$" "${repeated[@]}" --benchmark_out_format=json \
                   --benchmark_out="$results/$(basename "$program")-$number.json" 2>"$results/stderr"); then
      cat "$results/stderr" >&2
      echo "make bench: $(basename "$program") $name failed" >&2
      exit 1
    fi
    grep -E "^[A-Za-z_]+(/|$| )" <<<"$shown" | grep -v "^Benchmark " || true
  done
done

copies=$(mktemp -d)
trap 'rm -rf "$copies"' EXIT
TMPDIR=$copies valgrind --tool=callgrind --callgrind-out-file="$results/walk.callgrind" --collect-atstart=no \
  '--toggle-collect=*WalkOnceForInstructionCounts*' "$build/bench/walk_instructions" >/dev/null 2>"$results/walk.callgrind.log"
valgrind --tool=callgrind --callgrind-out-file="$results/xml.callgrind" --collect-atstart=no \
  '--toggle-collect=*XmlRouteOnceForInstructionCounts*' "$build/bench/walk_instructions" --xml-route >/dev/null \
  2>"$results/xml.callgrind.log"

figures=$("$build/bench/bench_report" --json "$build/bench.json" --plot-data "$results/bench-scale.dat" \
            --callgrind "$results/walk.callgrind" --callgrind-xml "$results/xml.callgrind" "$results"/*_bench-*.json)
gnuplot -e "data='$results/bench-scale.dat'; out='$build/bench-scale.svg'" "$here/bench-scale.gp"
echo "figures with their inputs: $build/bench.json; plot: $build/bench-scale.svg"
echo "$figures"
