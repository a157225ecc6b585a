#!/bin/bash
# Checks that the browser's code agrees with the rooms that README.md lists top to bottom: every
# folder of C++ sources is a room of the list; a source includes headers of its own room and of
# rooms listed below it only, each named with its room ("walk/tree_walk.h", also in its own room).
# Usage: check_rooms.sh [REPOSITORY]; prints each include that breaks the order and exits 1.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
dir=$root/tools/kzr-ioreg
mapfile -t rooms < <(sed -n 's|^- `\([a-z_]*\)/`.*|\1|p' "$dir/README.md")
if [ ${#rooms[@]} -eq 0 ]; then
  echo "check_rooms: no rooms listed in $dir/README.md"
  exit 1
fi
declare -A rank
for i in "${!rooms[@]}"; do rank[${rooms[$i]}]=$i; done
faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

# Each include of the file, in quotes or brackets, as "LINE:HEADER".
includes() {
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$1" | sed 's|^\([0-9]*\):[^"<]*["<]\([^">]*\)[">].*|\1:\2|'
}

# Every folder that holds C++ sources is a room of the list, and every room listed is a folder.
while IFS= read -r folder; do
  [ -n "${rank[$folder]+x}" ] || fault "tools/kzr-ioreg/$folder/: a folder of sources that README.md does not list"
done < <(cd "$dir" && find . -mindepth 2 -name '*.h' -o -mindepth 2 -name '*.cpp' | cut -d/ -f2 | sort -u)
for room in "${rooms[@]}"; do
  [ -d "$dir/$room" ] || fault "tools/kzr-ioreg/README.md: the room $room/ is no folder"
done

# The includes of each room's sources.
for room in "${rooms[@]}"; do
  for file in "$dir/$room"/*.h "$dir/$room"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS=: read -r line header; do
      used=${header%%/*}
      if [ "$used" = "$header" ]; then
        # Without a room: only a header of elsewhere (the host's, the snapshot loader's) may be so.
        [ -e "$dir/$room/$header" ] && fault "${file#$root/}:$line: \"$header\" without its room ($room/$header)"
        continue
      fi
      [ -n "${rank[$used]+x}" ] || continue  # a folder of the host's own headers ("api/host.h")
      if [ "${rank[$used]}" -lt "${rank[$room]}" ]; then
        fault "${file#$root/}:$line: includes \"$header\": $used/ is listed above $room/"
      fi
    done < <(includes "$file")
  done
done

# Code outside the browser includes its headers by room too.
for file in "$root"/tools/kzr-ioreg/main.cpp "$root"/tests/browser/*.{h,cpp} "$root"/tests/page/*.{h,cpp} "$root"/bench/*.cpp; do
  [ -e "$file" ] || continue
  while IFS=: read -r line header; do
    [ "${header%%/*}" = "$header" ] || continue
    for room in "${rooms[@]}"; do
      [ -e "$dir/$room/$header" ] && fault "${file#$root/}:$line: \"$header\" without its room ($room/$header)"
    done
  done < <(includes "$file")
done

if [ "$faults" -gt 0 ]; then
  echo "check_rooms: $faults include(s) against the rooms of tools/kzr-ioreg/README.md"
  exit 1
fi
echo "check_rooms: ${#rooms[@]} rooms, every include points down"
