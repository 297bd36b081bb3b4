#!/usr/bin/env bash
# A join whose output must be on the disk when it ends: `parvenel-cli join --pieces`, which syncs
# the output before it takes its name and the folder after, against `cat` into the output followed
# by `sync`, interleaved in rounds, with ten cached 100 MiB pieces: into a new output, and over an
# existing output of the same size. Prints the median time ratio ours/peer with its min-max.
# Usage: bench/durable_join_vs_cat.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli);
# ROUNDS=N. Needs about 4 GB free below ${TMPDIR:-/tmp}.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin durable-join 7 "${1:-}"
mib=$((1024 * 1024))
gib=$((1024 * mib))

pieces=()
for i in 01 02 03 04 05 06 07 08 09 10; do
  head -c $((100 * mib)) /dev/urandom >"$work/Part$i"
  pieces+=("$work/Part$i")
done
output_bytes=$((10 * 100 * mib))
cat "${pieces[@]}" >"$work/joined"

# prepare_output: no output, or one of the joined size (on the disk, and cached as a file just
# written and read would be) when `existing` is set; the pieces cached, nothing left dirty, and
# memory at hand for the new output.
prepare_output() {
  rm -f "$work/out"
  if [ -n "$existing" ]; then
    cp "$work/joined" "$work/out"
    cat "$work/out" >/dev/null
  fi
  sync
  cat "${pieces[@]}" >/dev/null
  touch_memory $((output_bytes + 2 * gib))
}

cat_synced() {
  local out=$1
  shift
  cat "$@" >"$out" && sync
}

our_join() {
  prepare_output
  wall_ns "$cli" join --output "$work/out" --pieces "${pieces[@]}"
}
cat_join() {
  prepare_output
  wall_ns cat_synced "$work/out" "${pieces[@]}"
}

existing=""
"$cli" join --output "$work/out" --pieces "${pieces[@]}" >/dev/null
if ! cmp -s "$work/joined" "$work/out"; then
  echo "parvenel-cli did not join the pieces as cat does" >&2
  exit 1
fi

echo "join of 10 x 100 MiB cached pieces, to the disk of ${TMPDIR:-/tmp}"
interleave our_join cat_join
summarize "into a new output" "parvenel-cli" "cat && sync"
existing=yes
interleave our_join cat_join
summarize "over an existing output of the same size" "parvenel-cli" "cat && sync"
