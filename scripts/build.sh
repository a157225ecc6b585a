#!/usr/bin/env bash
# Configures and builds one build tree quietly: the compiler's output goes to TREE/build.log and
# is printed only when configuring or building fails; on the way a few progress lines. A new tree
# uses Ninja where it is installed; a tree keeps the generator it was made with.
#   scripts/build.sh TREE TARGET [CMAKE_ARGUMENTS...]     (JOBS=n sets the parallel jobs; VERBOSE=1 prints all)
set -uo pipefail
tree=${1:?usage: build.sh TREE TARGET [CMAKE_ARGUMENTS...]}
target=${2:?usage: build.sh TREE TARGET [CMAKE_ARGUMENTS...]}
shift 2
jobs=${JOBS:-$(nproc)}
log="$tree/build.log"

# CMake keeps a tree's compiler whatever toolchain file it is given later: a tree made with another
# toolchain file (the sanitizer tree of gcc's days) is configured afresh.
toolchain=
for argument in "$@"; do
  case $argument in -DCMAKE_TOOLCHAIN_FILE=*) toolchain=${argument#-DCMAKE_TOOLCHAIN_FILE=} ;; esac
done
if [ -n "$toolchain" ] && [ -f "$tree/CMakeCache.txt" ]; then
  previous=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$tree/CMakeCache.txt")
  if [ "$previous" != "$toolchain" ]; then
    echo "build: $tree was configured with ${previous:-no toolchain file}; configuring it afresh with $toolchain"
    rm -rf "$tree/CMakeCache.txt" "$tree/CMakeFiles"
  fi
fi

generator=()
if [ ! -f "$tree/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
mkdir -p "$tree"
: >"$log"

# Prints the log and fails, saying which step failed.
fail() {
  cat "$log" >&2
  echo "build: $1 $tree failed (the output above is kept in $log)" >&2
  exit 1
}

# Copies the build's output to the log, printing a line as Ninja's steps ("[n/N] ...") pass a
# quarter, a half and three quarters of the build; every line with VERBOSE=1.
progress() {
  local quarter=0 line done total
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [ -n "${VERBOSE:-}" ]; then printf '%s\n' "$line"; continue; fi
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    while [ $((done * 4)) -ge $(((quarter + 1) * total)) ] && [ "$quarter" -lt 3 ]; do
      quarter=$((quarter + 1))
      echo "build: $((quarter * 25))% ($done of $total steps)"
    done
  done
}

echo "build: $target in $tree/, $jobs jobs (compiler output in $log)"
cmake -S . -B "$tree" "${generator[@]}" "$@" >>"$log" 2>&1 || fail configuring
start=$SECONDS
cmake --build "$tree" --target "$target" -j"$jobs" 2>&1 | progress
[ "${PIPESTATUS[0]}" -eq 0 ] || fail building
grep -qx 'ninja: no work to do.' "$log" && echo "build: up to date" && exit 0
echo "build: done in $((SECONDS - start)) s"
