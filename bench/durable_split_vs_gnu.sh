#!/usr/bin/env bash
# A split whose pieces must be on the disk when it ends: `parvenel-cli split`, which syncs each
# piece and its folder as it goes, against GNU `split` followed by `sync`, interleaved in rounds,
# on a cached 1 GiB source cut into 100 MiB and into 1 MiB pieces. Then the peak of Dirty +
# Writeback in /proc/meminfo during a split of a 3 GiB source, ours and GNU split's.
# Usage: bench/durable_split_vs_gnu.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli);
# ROUNDS=N. Needs about 8 GB free below ${TMPDIR:-/tmp}.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin durable-split 5 "${1:-}"
mib=$((1024 * 1024))
gib=$((1024 * mib))

head -c "$gib" /dev/urandom >"$work/source"

# fresh_output SOURCE: an empty output folder, the source cached, nothing of earlier rounds left
# dirty, and memory at hand for the pieces.
fresh_output() {
  rm -rf "$work/out" && mkdir "$work/out"
  sync
  cat "$1" >/dev/null
  touch_memory $(($(stat -c %s "$1") + 2 * gib))
}

gnu_split_synced() { split -b "$1" -d -a 5 "$2" "$3/Part" && sync; }

our_split() {
  fresh_output "$work/source"
  wall_ns "$cli" split --size "$our_size" "$work/source" "$work/out"
}
gnu_split() {
  fresh_output "$work/source"
  wall_ns gnu_split_synced "$gnu_size" "$work/source" "$work/out"
}

# compare LABEL OUR_SIZE GNU_SIZE
compare() {
  our_size=$2 gnu_size=$3
  our_split >/dev/null
  if ! find "$work/out" -type f -name 'Part*' | sort | xargs cat | cmp -s - "$work/source"; then
    echo "parvenel-cli split the source wrongly" >&2
    exit 1
  fi
  interleave our_split gnu_split
  summarize "$1" "parvenel-cli" "split && sync"
}

echo "1 GiB cached source, to the disk of ${TMPDIR:-/tmp}"
compare "100 MiB pieces" 100MB $((100 * mib))
compare "1 MiB pieces (1024 files)" 1MB $mib

cat "$work/source" "$work/source" "$work/source" >"$work/source3"
mv "$work/source3" "$work/source"
# Dirty + Writeback during one split of the 3 GiB source into 100 MiB pieces.
our_peak() {
  fresh_output "$work/source"
  dirty_peak "$cli" split --size 100MB "$work/source" "$work/out"
}
gnu_peak() {
  fresh_output "$work/source"
  dirty_peak split -b $((100 * mib)) -d -a 5 "$work/source" "$work/out/Part"
}
rounds=${PEAK_ROUNDS:-3}
interleave our_peak gnu_peak
python3 - "${#ours[@]}" "${ours[@]}" "${theirs[@]}" <<'PY'
import statistics, sys
rounds = int(sys.argv[1])
runs = {"parvenel-cli split": sys.argv[2:2 + rounds], "GNU split": sys.argv[2 + rounds:]}
print(f"Dirty + Writeback during a split of a 3 GiB source into 100 MiB pieces, {rounds} rounds")
for name, samples in runs.items():
    peaks = [int(x.split()[0]) / 1024 for x in samples]
    before = [int(x.split()[1]) / 1024 for x in samples]
    print(f"  {name:18s} peak median {statistics.median(peaks):.0f} MiB "
          f"(min {min(peaks):.0f}, max {max(peaks):.0f}; before the runs "
          f"{min(before):.0f}-{max(before):.0f} MiB)")
PY
