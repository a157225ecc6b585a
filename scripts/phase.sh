#!/usr/bin/env bash
# The phases of `make test` and their times: runs one phase and notes its wall time and CPU time
# (user and system, of every process it ran) in TIMES; prints the table of the phases so far at
# the end, or as soon as a phase fails.
#   scripts/phase.sh TIMES --start             forget earlier phases
#   scripts/phase.sh TIMES NAME COMMAND...     run one phase
#   scripts/phase.sh TIMES --report            print the table
set -uo pipefail
times_file=${1:?usage: phase.sh TIMES (--start | --report | NAME COMMAND...)}
shift

# Seconds as minutes and seconds: 754 as 12:34.
clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

report() {
  local name wall cpu total_wall=0 total_cpu=0
  echo "phase times (wall, and CPU as user + system):"
  while IFS=$'\t' read -r name wall cpu; do
    printf '  %-18s %8s %8s\n' "$name" "$(clock "$wall")" "$(clock "$cpu")"
    total_wall=$((total_wall + wall)) total_cpu=$((total_cpu + cpu))
  done <"$times_file"
  printf '  %-18s %8s %8s\n' "total" "$(clock "$total_wall")" "$(clock "$total_cpu")"
}

# The CPU seconds of this shell's finished children (the second line of `times`, which must run in
# this shell, not in a subshell of its own).
children_cpu() {
  times >"$times_file.cpu"
  awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } printf "%d\n", s + 0.5 }' "$times_file.cpu"
  rm -f "$times_file.cpu"
}

case ${1:?} in
  --start) mkdir -p "$(dirname "$times_file")" && : >"$times_file"; exit 0 ;;
  --report) report; exit 0 ;;
esac
name=$1
shift
start=$SECONDS
"$@"
status=$?
wall=$((SECONDS - start))
children_cpu >"$times_file.phase"
printf '%s\t%d\t%d\n' "$name" "$wall" "$(cat "$times_file.phase")" >>"$times_file"
rm -f "$times_file.phase"
if [ "$status" -ne 0 ]; then
  report
  echo "phase failed: $name" >&2
fi
exit "$status"
