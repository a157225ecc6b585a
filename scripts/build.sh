#!/usr/bin/env bash
# Configures and builds one build tree quietly: the compiler's output goes to TREE/build.log and
# is printed only when configuring or building fails; on the way a few progress lines. A new tree
# uses Ninja where it is installed; a tree keeps the generator it was made with. TARGETS is one
# target or several in one word, space-separated ("kzr-ioreg kzr-gen"), built in one go.
#   scripts/build.sh TREE TARGETS [CMAKE_ARGUMENTS...]     (JOBS=n sets the parallel jobs; VERBOSE=1 prints all)
set -uo pipefail
tree=${1:?usage: build.sh TREE TARGETS [CMAKE_ARGUMENTS...]}
target=${2:?usage: build.sh TREE TARGETS [CMAKE_ARGUMENTS...]}
read -ra targets <<<"$target"
shift 2
jobs=${JOBS:-$(nproc)}
log="$tree/build.log"

# CMake keeps a tree's compiler whatever toolchain file it is given later: a tree made with another
# toolchain file (the sanitizer tree of gcc's days) is configured afresh. The cache holds the file
# as an absolute path; a relative one is CMake's: from the tree if it is there, else from the
# sources (here). Both are compared as the files they name, links resolved.
toolchain=
for argument in "$@"; do
  case $argument in -DCMAKE_TOOLCHAIN_FILE=*) toolchain=${argument#-DCMAKE_TOOLCHAIN_FILE=} ;; esac
done
if [ -n "$toolchain" ] && [ -f "$tree/CMakeCache.txt" ]; then
  given=$toolchain
  [[ $given != /* && -e $tree/$given ]] && given=$tree/$given
  previous=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$tree/CMakeCache.txt")
  if [ -z "$previous" ] || [ "$(realpath -m -- "$previous")" != "$(realpath -m -- "$given")" ]; then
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
# quarter, a half and three quarters of the build (one line for quarters passed in one step, none
# at the last step, which the closing line reports); every line with VERBOSE=1.
progress() {
  local quarter=0 line done total reached
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [ -n "${VERBOSE:-}" ]; then printf '%s\n' "$line"; continue; fi
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    reached=$((done * 4 / total))
    [ "$reached" -gt 3 ] && reached=3
    [ "$reached" -gt "$quarter" ] && [ "$done" -lt "$total" ] || continue
    quarter=$reached
    echo "build: $((quarter * 25))% ($done of $total steps)"
  done
}

echo "build: $target in $tree/, $jobs jobs (compiler output in $log)"
cmake -S . -B "$tree" "${generator[@]}" "$@" >>"$log" 2>&1 || fail configuring
start=$SECONDS
cmake --build "$tree" --target "${targets[@]}" -j"$jobs" 2>&1 | progress
[ "${PIPESTATUS[0]}" -eq 0 ] || fail building
grep -qx 'ninja: no work to do.' "$log" && echo "build: up to date" && exit 0
echo "build: done in $((SECONDS - start)) s"
