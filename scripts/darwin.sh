#!/usr/bin/env bash
# The plug-in for the Mac, as far as this machine goes (`make darwin`): every plug-in source
# compiled by clang for 32-bit Intel macOS 10.7 with -Werror, against the stand-ins' framework
# headers, into the Mach-O archive TREE/libKZRIORegistry.a; the checks of what it exports and
# imports; and TREE/KZRIORegistry-darwin-i386.tar.gz, from which a Mac links the dylib.
# Where a tool is missing it says, in one line, what to install.
#   scripts/darwin.sh TREE       (JOBS=n sets the parallel jobs)
set -uo pipefail
tree=${1:?usage: darwin.sh TREE}
packages="clang llvm-14 libc++-14-dev libc++abi-14-dev"

missing=()
if ! command -v clang++ >/dev/null; then
  missing+=(clang)
else
  major=$(clang++ -dumpversion | cut -d. -f1)
  tool() { command -v "$1-$major" >/dev/null || command -v "$1" >/dev/null || [ -x "/usr/lib/llvm-$major/bin/$1" ]; }
  tool llvm-libtool-darwin || missing+=(llvm-libtool-darwin)
  tool llvm-nm || missing+=(llvm-nm)
  # libc++'s headers and libc++abi's, which they include.
  echo '#include <string>' | clang++ --target=i386-apple-macos10.7 -stdlib=libc++ -U__nonnull \
    -D_POSIX_C_SOURCE=200809L -std=c++17 -fsyntax-only -x c++ - 2>/dev/null || missing+=("libc++ headers")
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "darwin: missing ${missing[*]}: install $packages (as root: scripts/setup.sh, or apt-get install $packages)" >&2
  exit 1
fi

scripts/build.sh "$tree" all -DCMAKE_TOOLCHAIN_FILE=cmake/darwin-i386.cmake -DCMAKE_BUILD_TYPE=Release || exit 1
ctest --test-dir "$tree" -j"${JOBS:-$(nproc)}" --output-on-failure || exit 1
echo "darwin: $tree/libKZRIORegistry.a and $tree/KZRIORegistry-darwin-i386.tar.gz"
