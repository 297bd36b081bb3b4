#!/usr/bin/env bash
# Splits one cached 1 GiB file with `parvenel-cli split` and with GNU `split -b`, into 100 MiB
# pieces and into 64 KiB pieces (16,384 files), interleaved (ours, split, ours, split...), and
# prints the median times and the median ratio ours/split with its min-max; then the peak
# resident memory of `parvenel-cli split` for a 1 GiB and a 4 GiB source.
# Usage: bench/split_vs_gnu.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli); ROUNDS=N.
# Needs about 10 GB free below ${TMPDIR:-/tmp}.
set -euo pipefail

cli=$(realpath "${1:-build/src/cli/parvenel-cli}")
rounds=${ROUNDS:-7}
work=$(mktemp -d "${TMPDIR:-/tmp}/parvenel-split-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mib=$((1024 * 1024))
gib=$((1024 * mib))

head -c "$gib" /dev/urandom >"$work/source"
mkdir "$work/out"

# The machine hands freed memory back to its host, and the first writes into such memory are
# slow; touching the output's size plus 2 GiB before each round gives every run memory at hand.
touch_memory() {
  python3 -c 'import sys; b = b"\1" * int(sys.argv[1])' $((gib + 2 * gib))
}

# Runs a command after emptying the output folder; prints its wall time in nanoseconds.
timed() {
  rm -rf "$work/out" && mkdir "$work/out"
  sync
  cat "$work/source" >/dev/null # cached
  touch_memory
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $((end - start))
}

# Checks that the last run's pieces, in name order, are the source.
check_pieces() {
  if ! find "$work/out" -type f -name 'Part*' | sort | xargs cat | cmp -s - "$work/source"; then
    echo "$1 split the source wrongly" >&2
    exit 1
  fi
}

# compare LABEL OUR_SIZE GNU_SIZE GNU_SUFFIX_LENGTH
compare() {
  local label=$1 ours=() gnu=()
  for ((round = 1; round <= rounds; round++)); do
    ours+=("$(timed "$cli" split --size "$2" "$work/source" "$work/out")")
    ((round == 1)) && check_pieces parvenel-cli
    gnu+=("$(timed split -b "$3" -d -a "$4" "$work/source" "$work/out/Part")")
    ((round == 1)) && check_pieces "GNU split"
  done
  python3 - "$label" "$rounds" "${ours[@]}" "${gnu[@]}" <<'PY'
import statistics, sys
label, rounds = sys.argv[1], int(sys.argv[2])
ours = [int(x) / 1e9 for x in sys.argv[3:3 + rounds]]
gnu = [int(x) / 1e9 for x in sys.argv[3 + rounds:]]
ratios = [o / g for o, g in zip(ours, gnu)]
print(f"{label}: median parvenel-cli {statistics.median(ours):.3f} s, "
      f"GNU split {statistics.median(gnu):.3f} s; ratio ours/split median "
      f"{statistics.median(ratios):.3f}x (min {min(ratios):.3f}x, max {max(ratios):.3f}x), "
      f"{rounds} interleaved rounds")
PY
}

echo "1 GiB cached source"
compare "100 MiB pieces" 100MB $((100 * mib)) 2
compare "64 KiB pieces (16384 files)" 64KB 65536 5

# peak_rss SOURCE SIZE: the largest resident set of one parvenel-cli split, in MiB.
peak_rss() {
  rm -rf "$work/out" && mkdir "$work/out"
  /usr/bin/time -v -o "$work/time.txt" "$cli" split --size "$2" "$1" "$work/out" >/dev/null
  awk -F': ' '/Maximum resident/ {printf "%.1f MiB", $2 / 1024}' "$work/time.txt"
}

echo "peak RSS of parvenel-cli split, 1 GiB source: $(peak_rss "$work/source" 100MB)" \
  "(100 MiB pieces), $(peak_rss "$work/source" 64KB) (64 KiB pieces)"
rm -rf "$work/out"
cat "$work/source" "$work/source" "$work/source" "$work/source" >"$work/source4"
echo "peak RSS of parvenel-cli split, 4 GiB source: $(peak_rss "$work/source4" 100MB)" \
  "(100 MiB pieces), $(peak_rss "$work/source4" 64KB) (64 KiB pieces)"
