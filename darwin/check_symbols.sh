#!/usr/bin/env bash
# Checks what a Mach-O build of the plug-in exports and imports, from `nm -m` (llvm-nm here, the
# Xcode nm on a Mac): a static archive of its objects, or the linked KZRIORegistry.dylib.
#   check_symbols.sh exports FILE         the only external definition is _REALPluginMain
#   check_symbols.sh imports FILE LIST    every symbol it needs from elsewhere is in LIST
#   check_symbols.sh weak FILE LIST       its weak imports are exactly LIST's optional symbols
# In an archive, a symbol one object needs and another defines (hidden, as every symbol but the
# entry point is) stays inside the dylib: only what no object defines is imported.
# LIST (darwin/macos-10.7-imports.txt) holds "[Group] where this was found out" lines, each
# followed by the Mach-O names of that group, one a line, "optional" after a name the plug-in
# tests for at run time.
set -euo pipefail
check=${1:?usage: check_symbols.sh exports|imports|weak FILE [LIST]}
file=${2:?usage: check_symbols.sh exports|imports|weak FILE [LIST]}
nm=${NM:-nm}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line per symbol of `nm -m`: "defined NAME", "external NAME" (defined and exported),
# "undefined NAME" or "weak NAME" (an undefined weak reference); private external (hidden)
# definitions are "defined" alone, and local symbols, which no other object can use, left out.
"$nm" -m "$file" >"$work/nm"
awk '{
  for (i = 1; i < NF; i++) if ($i == "external") break
  if (i >= NF) next                      # archive member headers, blank lines, local symbols
  name = $(i + 1)
  if ($0 ~ /\(undefined\)/) { print ($(i - 1) == "weak" ? "weak " : "undefined ") name; next }
  print "defined " name
  if ($(i - 1) != "private") print "external " name
}' "$work/nm" >"$work/symbols"
names_of() { awk -v kind="$1" '$1 == kind { print $2 }' "$work/symbols" | sort -u; }
names_of defined >"$work/defined"
names_of undefined | comm -23 - "$work/defined" >"$work/strong"
names_of weak | comm -23 - "$work/defined" >"$work/weak"
sort -u "$work/strong" "$work/weak" -o "$work/imports"
# The linker makes an import weak only where every object's reference to it is weak.
comm -23 "$work/weak" "$work/strong" >"$work/weak_only"

# The list's symbols ("list"), its optional ones ("optional"); a malformed list fails.
read_list() {
  local list=${1:?check_symbols.sh $check needs the list of imports}
  awk -v list="$list" -v out="$work" '
    /^[[:space:]]*(#|$)/ { next }
    /^\[/ { group = $0; if ($0 !~ /^\[[^]]+\] +[^ ]/) { print list ": group without where it was found out: " $0 > "/dev/stderr"; bad = 1 }; next }
    group == "" { print list ": symbol before any group: " $1 > "/dev/stderr"; bad = 1; next }
    NF > 2 || (NF == 2 && $2 != "optional") { print list ": not a symbol line: " $0 > "/dev/stderr"; bad = 1; next }
    { print $1 > (out "/list"); if ($2 == "optional") print $1 > (out "/optional") }
    END { exit bad }' "$list"
  touch "$work/list" "$work/optional"
  sort -u "$work/list" -o "$work/list"
  sort -u "$work/optional" -o "$work/optional"
}

# Prints each name of a file under a heading; fails when there is one.
report() {
  [ -s "$2" ] || return 0
  echo "$1:" >&2
  sed 's/^/  /' "$2" >&2
  return 1
}

case $check in
  exports)
    names_of external >"$work/external"
    echo _REALPluginMain | comm -13 - "$work/external" >"$work/extra"
    echo _REALPluginMain | comm -23 - "$work/external" >"$work/missing"
    status=0
    report "$file: external definitions besides _REALPluginMain (everything else must be hidden)" "$work/extra" || status=1
    report "$file: not defined as external" "$work/missing" || status=1
    exit $status ;;
  imports)
    read_list "${3:-}"
    comm -23 "$work/imports" "$work/list" >"$work/unlisted"
    report "$file: imports missing from $3 (what macOS 10.7 gives a 32-bit process)" "$work/unlisted" ;;
  weak)
    read_list "${3:-}"
    comm -23 "$work/weak" "$work/optional" >"$work/extra"
    comm -13 "$work/weak_only" "$work/optional" >"$work/missing"
    status=0
    report "$file: weak references to imports not optional in $3 (the plug-in calls them without testing for them)" "$work/extra" || status=1
    report "$file: optional in $3 but not a weak import of every object (a system without them refuses to load the plug-in)" "$work/missing" || status=1
    exit $status ;;
  *) echo "check_symbols.sh: no check $check (exports, imports, weak)" >&2; exit 2 ;;
esac
