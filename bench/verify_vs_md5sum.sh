#!/usr/bin/env bash
# Times the two heavy steps of the verify chain against md5sum, interleaved in rounds, and prints
# each side's median time with min-max and the median ratio ours/md5sum with min-max:
#   - `parvenel-cli md5` of eight cached 256 MiB files beside `md5sum` of the same eight files;
#   - `parvenel-cli split --size 100MB --sums` of a cached 1 GiB file beside `md5sum` of it.
# Usage: bench/verify_vs_md5sum.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli); ROUNDS=N
# (default 7). Needs about 4 GB free below ${TMPDIR:-/tmp}.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin verify 7 "${1:-}"
mib=$((1024 * 1024))

files=()
for i in 1 2 3 4 5 6 7 8; do
  head -c $((256 * mib)) /dev/urandom >"$work/file$i"
  files+=("$work/file$i")
done
cat "${files[@]:0:4}" >"$work/source" # 1 GiB
mkdir "$work/out"

# Every run starts with the inputs cached and an empty output folder; a split, with memory at hand
# for its pieces.
ready() {
  rm -rf "$work/out" && mkdir "$work/out"
  cat "${files[@]}" "$work/source" >/dev/null
}

# The two sides must agree before their times mean anything.
if [ "$("$cli" md5 "${files[@]}")" != "$(md5sum "${files[@]}")" ]; then
  echo "parvenel-cli md5 and md5sum disagree" >&2
  exit 1
fi
"$cli" split --size 100MB --sums "$work/sums.md5" "$work/source" "$work/out" >/dev/null
if ! (cd "$work" && md5sum --quiet --strict -c sums.md5); then
  echo "md5sum does not confirm the list of split --sums" >&2
  exit 1
fi

our_md5() { ready && wall_ns "$cli" md5 "${files[@]}"; }
their_md5() { ready && wall_ns md5sum "${files[@]}"; }
our_split() {
  ready && touch_memory $((3 * 1024 * mib))
  wall_ns "$cli" split --size 100MB --sums "$work/sums.md5" "$work/source" "$work/out"
}
their_digest() { ready && touch_memory $((3 * 1024 * mib)) && wall_ns md5sum "$work/source"; }

echo "$(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
interleave our_md5 their_md5
summarize "md5 of eight cached 256 MiB files" parvenel-cli md5sum
interleave our_split their_digest
summarize "split --size 100MB --sums of a cached 1 GiB file against md5sum of it" \
  parvenel-cli md5sum
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
