#!/usr/bin/env bash
# Checks the package a Mac links the dylib from: it holds the archive as built, the exported-symbols
# list, the link script (executable, with the archive's and the list's names) and the README.
#   check_package.sh PACKAGE.tar.gz ARCHIVE
set -euo pipefail
package=${1:?usage: check_package.sh PACKAGE.tar.gz ARCHIVE}
archive=${2:?usage: check_package.sh PACKAGE.tar.gz ARCHIVE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$package" -C "$work"
dir="$work/$(basename "$package" .tar.gz)"
status=0
fail() { echo "$package: $*" >&2; status=1; }

for file in libKZRIORegistry.a exported_symbols.txt link-dylib.sh README.txt; do
  [ -f "$dir/$file" ] || fail "no $file"
done
extra=$(cd "$dir" && ls | grep -vxE 'libKZRIORegistry.a|exported_symbols.txt|link-dylib.sh|README.txt' || true)
[ -z "$extra" ] || fail "files beyond the four: $extra"
cmp -s "$dir/libKZRIORegistry.a" "$archive" || fail "the archive differs from $archive"
[ "$(cat "$dir/exported_symbols.txt" 2>/dev/null)" = _REALPluginMain ] || fail "exported_symbols.txt is not the one line _REALPluginMain"
[ -x "$dir/link-dylib.sh" ] || fail "link-dylib.sh is not executable"
for word in libKZRIORegistry.a exported_symbols.txt "-arch i386" "-framework IOKit"; do
  grep -qF -- "$word" "$dir/link-dylib.sh" 2>/dev/null || fail "link-dylib.sh does not name $word"
done
grep -q '@' "$dir/link-dylib.sh" 2>/dev/null && fail "link-dylib.sh keeps a placeholder"
exit $status
