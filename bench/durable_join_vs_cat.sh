#!/usr/bin/env bash
# A join whose output must be on the disk when it ends: `parvenel-cli join --pieces`, which syncs
# the output before it takes its name and the folder after, against `cat` into the output followed
# by `sync`, interleaved in rounds, with cached pieces of 1 MiB, 16 MiB and 100 MiB (of a 1 GiB
# file) and of 1 GiB (of a 2 GiB file): into a new output, and over an existing output of the same
# size. Prints each side's median time, the median ratio ours/peer with its min-max, and the peak
# of Dirty + Writeback in /proc/meminfo during the runs.
# Usage: bench/durable_join_vs_cat.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli);
# ROUNDS=N; SIZES="1 16 100 1024" (piece sizes in MiB, any of these). Needs about 12 GB free below
# ${TMPDIR:-/tmp}.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin durable-join 5 "${1:-}"
mib=$((1024 * 1024))
gib=$((1024 * mib))

head -c "$gib" /dev/urandom >"$work/joined-1g"
cat "$work/joined-1g" "$work/joined-1g" >"$work/joined-2g"

# prepare_output: no output, or one of the joined size (on the disk, and cached as a file just
# written and read would be) when `existing` is set; the pieces cached, nothing left dirty, and
# memory at hand for the new output.
prepare_output() {
  rm -f "$work/out"
  if [ -n "$existing" ]; then
    cp "$joined" "$work/out"
    cat "$work/out" >/dev/null
  fi
  sync
  cat "${pieces[@]}" >/dev/null
  touch_memory $(($(stat -c %s "$joined") + 2 * gib))
}

our_join() {
  prepare_output
  wall_ns_dirty "$cli" join --output "$work/out" --pieces "${pieces[@]}"
}
cat_join() {
  prepare_output
  wall_ns_dirty sh -c 'out=$1; shift; cat "$@" >"$out" && sync' sh "$work/out" "${pieces[@]}"
}

echo "$(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg); to the disk of ${TMPDIR:-/tmp}"
for piece_mib in ${SIZES:-1 16 100 1024}; do
  joined=$work/joined-1g
  [ "$piece_mib" -ge 1024 ] && joined=$work/joined-2g
  rm -rf "$work/pieces" && mkdir "$work/pieces"
  split -b $((piece_mib * mib)) -d -a 5 "$joined" "$work/pieces/Part"
  pieces=("$work/pieces"/Part*)
  existing=""
  rm -f "$work/out"
  "$cli" join --output "$work/out" --pieces "${pieces[@]}" >/dev/null
  if ! cmp -s "$joined" "$work/out"; then
    echo "parvenel-cli did not join the pieces as cat does" >&2
    exit 1
  fi
  label="${#pieces[@]} cached pieces of $piece_mib MiB"
  interleave our_join cat_join
  summarize "$label, into a new output" "parvenel-cli" "cat && sync"
  existing=yes
  interleave our_join cat_join
  summarize "$label, over an existing output of the same size" "parvenel-cli" "cat && sync"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
