#!/usr/bin/env bash
# Joins ten cached 100 MiB pieces with `parvenel-cli join --pieces` and with `cat`, interleaved
# in one run, and prints the median time ratio ours/cat with its min-max, and the peak resident
# memory of each.
# Usage: bench/join_vs_cat.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli); ROUNDS=N.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin join 9 "${1:-}"

pieces=()
for i in 01 02 03 04 05 06 07 08 09 10; do
  head -c $((100 * 1024 * 1024)) /dev/urandom >"$work/Part$i"
  pieces+=("$work/Part$i")
done
cat "${pieces[@]}" >/dev/null # into the page cache
output_bytes=$((10 * 100 * 1024 * 1024))

# Runs one command under /usr/bin/time -v; prints "<nanoseconds> <peak RSS KiB>".
timed() {
  rm -f "$work/out"
  sync
  touch_memory $((output_bytes + 2 * 1024 * 1024 * 1024))
  local start end
  start=$(date +%s%N)
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null
  end=$(date +%s%N)
  echo "$((end - start)) $(awk -F': ' '/Maximum resident/ {print $2}' "$work/time.txt")"
}

"$cli" join --output "$work/out" --pieces "${pieces[@]}" >/dev/null
if ! cat "${pieces[@]}" | cmp -s - "$work/out"; then
  echo "parvenel-cli did not join the pieces as cat does" >&2
  exit 1
fi

run_ours() { timed "$cli" join --output "$work/out" --pieces "${pieces[@]}"; }
run_cat() { timed sh -c 'out=$1; shift; exec cat "$@" >"$out"' sh "$work/out" "${pieces[@]}"; }

interleave run_ours run_cat
rm -f "$work/out"

python3 - "$rounds" "${ours[@]}" "${theirs[@]}" <<'PY'
import statistics, sys
rounds = int(sys.argv[1])
ours = [tuple(map(int, x.split())) for x in sys.argv[2:2 + rounds]]
cat = [tuple(map(int, x.split())) for x in sys.argv[2 + rounds:]]
ratios = [o[0] / c[0] for o, c in zip(ours, cat)]
print(f"join of 10 x 100 MiB cached pieces, {rounds} interleaved rounds")
print(f"time ours/cat: median {statistics.median(ratios):.3f}x "
      f"(min {min(ratios):.3f}x, max {max(ratios):.3f}x)")
print(f"peak RSS: parvenel-cli {max(o[1] for o in ours) / 1024:.1f} MiB, "
      f"cat {max(c[1] for c in cat) / 1024:.1f} MiB (largest of the rounds)")
PY
