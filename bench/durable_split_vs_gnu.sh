#!/usr/bin/env bash
# A split whose pieces must be on the disk when it ends: `parvenel-cli split`, which syncs each
# piece and its folder as it goes, against GNU `split` followed by `sync`, interleaved in rounds,
# on a cached source cut into pieces of 1 MiB, 16 MiB and 100 MiB (a 1 GiB source) and of 1 GiB
# (a 2 GiB source). Prints each side's median time, the median ratio ours/peer with its min-max,
# and the peak of Dirty + Writeback in /proc/meminfo during the runs.
# Usage: bench/durable_split_vs_gnu.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli);
# ROUNDS=N; SIZES="1 16 100 1024" (piece sizes in MiB, any of these). Needs about 7 GB free below
# ${TMPDIR:-/tmp}.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin durable-split 5 "${1:-}"
mib=$((1024 * 1024))
gib=$((1024 * mib))

head -c "$gib" /dev/urandom >"$work/source"
cat "$work/source" "$work/source" >"$work/source-2g"

# fresh_output: an empty output folder, the source cached, nothing of earlier rounds left dirty,
# and memory at hand for the pieces.
fresh_output() {
  rm -rf "$work/out" && mkdir "$work/out"
  sync
  cat "$source" >/dev/null
  touch_memory $(($(stat -c %s "$source") + 2 * gib))
}

our_split() {
  fresh_output
  wall_ns_dirty "$cli" split --size "${piece_mib}MB" "$source" "$work/out"
}
gnu_split() {
  fresh_output
  wall_ns_dirty sh -c 'split -b "$1" -d -a 5 "$2" "$3/Part" && sync' sh \
    $((piece_mib * mib)) "$source" "$work/out"
}

echo "$(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg); to the disk of ${TMPDIR:-/tmp}"
for piece_mib in ${SIZES:-1 16 100 1024}; do
  source=$work/source
  [ "$piece_mib" -ge 1024 ] && source=$work/source-2g
  our_split >/dev/null
  if ! find "$work/out" -type f -name 'Part*' | sort | xargs cat | cmp -s - "$source"; then
    echo "parvenel-cli split the source wrongly" >&2
    exit 1
  fi
  interleave our_split gnu_split
  summarize "$((piece_mib))-MiB pieces of a cached $(($(stat -c %s "$source") / gib)) GiB source" \
    "parvenel-cli" "split && sync"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
