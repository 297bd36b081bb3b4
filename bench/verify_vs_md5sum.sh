#!/usr/bin/env bash
# Times the two heavy steps of the verify chain against md5sum, interleaved in rounds (ours, then
# md5sum, the order swapped every other round), and prints each side's median time with min-max
# and the median ratio ours/md5sum with min-max:
#   - `parvenel-cli md5` of eight cached 256 MiB files beside `md5sum` of the same eight files;
#   - `parvenel-cli split --size 100MB --sums` of a cached 1 GiB file beside `md5sum` of it.
# Usage: bench/verify_vs_md5sum.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli); ROUNDS=N
# (default 7). Needs about 4 GB free below ${TMPDIR:-/tmp}.
set -euo pipefail

cli=$(realpath "${1:-build/src/cli/parvenel-cli}")
rounds=${ROUNDS:-7}
work=$(mktemp -d "${TMPDIR:-/tmp}/parvenel-verify-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
mib=$((1024 * 1024))

files=()
for i in 1 2 3 4 5 6 7 8; do
  head -c $((256 * mib)) /dev/urandom >"$work/file$i"
  files+=("$work/file$i")
done
cat "${files[@]:0:4}" >"$work/source" # 1 GiB
mkdir "$work/out"

# The machine hands freed memory back to its host, and the first writes into such memory are
# slow; before a split, touching the pieces' size plus 2 GiB gives the run memory at hand.
touch_memory() {
  python3 -c 'import sys; b = b"\1" * int(sys.argv[1])' $((3 * 1024 * mib))
}

# Prints the wall time of one run of the command, in nanoseconds, after readying the caches.
timed() {
  rm -rf "$work/out" && mkdir "$work/out"
  cat "${files[@]}" "$work/source" >/dev/null
  [ "$mode" = split ] && touch_memory
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $((end - start))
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

# compare LABEL -- OUR COMMAND... -- THEIR COMMAND...
compare() {
  local label=$1 ours=() theirs=() our_command=() their_command=()
  shift 2
  while [ "$1" != -- ]; do our_command+=("$1"); shift; done
  shift
  their_command=("$@")
  for ((round = 1; round <= rounds; round++)); do
    if ((round % 2 == 1)); then
      ours+=("$(timed "${our_command[@]}")")
      theirs+=("$(timed "${their_command[@]}")")
    else
      theirs+=("$(timed "${their_command[@]}")")
      ours+=("$(timed "${our_command[@]}")")
    fi
  done
  python3 - "$label" "$rounds" "${ours[@]}" "${theirs[@]}" <<'PY'
import statistics, sys
label, rounds = sys.argv[1], int(sys.argv[2])
ours = [int(x) / 1e9 for x in sys.argv[3:3 + rounds]]
theirs = [int(x) / 1e9 for x in sys.argv[3 + rounds:]]
ratios = [o / t for o, t in zip(ours, theirs)]
print(f"{label}, {rounds} interleaved rounds")
print(f"  parvenel-cli median {statistics.median(ours):.3f} s (min {min(ours):.3f}, max {max(ours):.3f})")
print(f"  md5sum       median {statistics.median(theirs):.3f} s (min {min(theirs):.3f}, max {max(theirs):.3f})")
print(f"  ratio parvenel-cli/md5sum: median {statistics.median(ratios):.3f}x "
      f"(min {min(ratios):.3f}x, max {max(ratios):.3f}x)")
PY
}

echo "$(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
mode=md5
compare "md5 of eight cached 256 MiB files" -- "$cli" md5 "${files[@]}" -- md5sum "${files[@]}"
mode=split
compare "split --size 100MB --sums of a cached 1 GiB file against md5sum of it" \
  -- "$cli" split --size 100MB --sums "$work/sums.md5" "$work/source" "$work/out" \
  -- md5sum "$work/source"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
