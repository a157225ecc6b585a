#!/usr/bin/env bash
# Fuzzes every target built in BUILD/fuzz for SECONDS each, over its committed seeds and a
# working corpus in BUILD/fuzz-corpus/<target> (new inputs go there, never into the repository),
# with the tokens of fuzz/<target>.dict where there is one.
# Crashes, leaks and broken books are written to BUILD/fuzz-findings/<target>-*; the run stops
# with the first target that finds one.
#   fuzz/run_fuzzers.sh BUILD SECONDS [TARGET...]
set -euo pipefail
build=${1:?usage: run_fuzzers.sh BUILD SECONDS [TARGET...]}
seconds=${2:?usage: run_fuzzers.sh BUILD SECONDS [TARGET...]}
shift 2
source_dir=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for corpus in "$source_dir"/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
mkdir -p "$build/fuzz-findings"
for target in "${targets[@]}"; do
  binary="$build/fuzz/$target"
  [ -x "$binary" ] || { echo "fuzz: $binary is not built" >&2; exit 1; }
  mkdir -p "$build/fuzz-corpus/$target"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$target-")
  [ -f "$source_dir/$target.dict" ] && options+=(-dict="$source_dir/$target.dict")
  echo "fuzz: $target for ${seconds}s"
  "$binary" "${options[@]}" "$build/fuzz-corpus/$target" "$source_dir/corpus/$target"
done
