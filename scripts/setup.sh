#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine: the i386 toolchain and
# the i386 libraries (GoogleTest, GoogleMock, Google Benchmark, libplist, utf8proc,
# glibc's debug symbols for valgrind) through Debian's multiarch, clang for fuzzing, for the
# sanitizer tree and for the plug-in's Mach-O build (with the LLVM tools of its version and
# libc++'s and libc++abi's headers), the
# header-only JSON library that the browser tests and the benchmark report read JSON with,
# gnuplot for the benchmarks' plot, Chromium for the tests of the browser's HTML page (run
# headless through its DevTools pipe), Ninja and ccache (which the build uses where they are
# installed).
# Run as root it installs what is missing; otherwise it prints the one command to run.
set -euo pipefail

native_packages=(g++-multilib cmake make ninja-build ccache pkg-config valgrind clang libclang-rt-14-dev nlohmann-json3-dev
                 llvm-14 libc++-14-dev libc++abi-14-dev gnuplot-nox chromium)
i386_packages=(libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386
               libplist-dev:i386 libutf8proc-dev:i386 libc6-dbg:i386)

missing=()
for package in "${native_packages[@]}" "${i386_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$package")
  fi
done
arch_missing=0
dpkg --print-foreign-architectures | grep -qx i386 || arch_missing=1

if [ "${#missing[@]}" -eq 0 ] && [ "$arch_missing" -eq 0 ]; then
  exit 0
fi

install_command="dpkg --add-architecture i386 && apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]:-none} (i386 architecture $( [ $arch_missing -eq 1 ] && echo missing || echo present ))" >&2
  echo "Run as root: $install_command" >&2
  exit 1
fi

# apt's output shows only when something fails.
echo "setup: installing ${missing[*]}" >&2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { [ "$arch_missing" -eq 0 ] || dpkg --add-architecture i386; } >"$log" 2>&1 ||
   ! apt-get update -qq >>"$log" 2>&1 ||
   ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: installing failed" >&2
  exit 1
fi
echo "setup: installed ${#missing[@]} packages" >&2
