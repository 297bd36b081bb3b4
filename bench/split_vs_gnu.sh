#!/usr/bin/env bash
# Splits one cached 1 GiB file with `parvenel-cli split` and with GNU `split -b`, into 100 MiB
# pieces and into 64 KiB pieces (16,384 files), interleaved in rounds, and prints the median
# times and the median ratio ours/split with its min-max; then the peak resident memory of
# `parvenel-cli split` for a 1 GiB and a 4 GiB source.
# Usage: bench/split_vs_gnu.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli); ROUNDS=N.
# Needs about 10 GB free below ${TMPDIR:-/tmp}.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin split 7 "${1:-}"
mib=$((1024 * 1024))
gib=$((1024 * mib))

head -c "$gib" /dev/urandom >"$work/source"
mkdir "$work/out"

# Runs a command after emptying the output folder, with the source cached and memory at hand for
# the pieces; prints its wall time in nanoseconds.
timed() {
  rm -rf "$work/out" && mkdir "$work/out"
  sync
  cat "$work/source" >/dev/null
  touch_memory $((3 * gib))
  wall_ns "$@"
}

# Checks that the last run's pieces, in name order, are the source.
check_pieces() {
  if ! find "$work/out" -type f -name 'Part*' | sort | xargs cat | cmp -s - "$work/source"; then
    echo "$1 split the source wrongly" >&2
    exit 1
  fi
}

our_split() { timed "$cli" split --size "$our_size" "$work/source" "$work/out"; }
gnu_split() { timed split -b "$gnu_size" -d -a "$gnu_suffix_length" "$work/source" "$work/out/Part"; }

# compare LABEL OUR_SIZE GNU_SIZE GNU_SUFFIX_LENGTH
compare() {
  our_size=$2 gnu_size=$3 gnu_suffix_length=$4
  our_split >/dev/null && check_pieces parvenel-cli
  gnu_split >/dev/null && check_pieces "GNU split"
  interleave our_split gnu_split
  summarize "$1" parvenel-cli "GNU split"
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
