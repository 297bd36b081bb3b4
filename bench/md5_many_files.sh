#!/usr/bin/env bash
# Times `parvenel-cli md5` of many cached files against `md5sum` of the same files, interleaved in
# rounds, on every core and on one core (`taskset -c 0`, both sides), and prints each side's
# median time with min-max and the median ratio ours/md5sum with min-max; with BEFORE, the same
# against another build of ours.
# Usage: bench/md5_many_files.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli); ROUNDS=N
# (default 9), FILES=N (default 32) files of MIB=N MiB (default 32) below ${TMPDIR:-/tmp};
# BEFORE=PARVENEL_CLI times that build too, interleaved with ours.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin many-files 9 "${1:-}"
count=${FILES:-32}
mib=${MIB:-32}

files=()
for ((i = 1; i <= count; i++)); do
  head -c $((mib * 1024 * 1024)) /dev/urandom >"$work/file$i"
  files+=("$work/file$i")
done
cached() { cat "${files[@]}" >/dev/null; }

if [ "$("$cli" md5 "${files[@]}")" != "$(md5sum "${files[@]}")" ]; then
  echo "parvenel-cli md5 and md5sum disagree" >&2
  exit 1
fi

ours_all() { cached && wall_ns "$cli" md5 "${files[@]}"; }
theirs_all() { cached && wall_ns md5sum "${files[@]}"; }
ours_one() { cached && wall_ns taskset -c 0 "$cli" md5 "${files[@]}"; }
theirs_one() { cached && wall_ns taskset -c 0 md5sum "${files[@]}"; }
before_all() { cached && wall_ns "$before" md5 "${files[@]}"; }
before_one() { cached && wall_ns taskset -c 0 "$before" md5 "${files[@]}"; }

echo "$(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
interleave ours_all theirs_all
summarize "md5 of $count cached files of $mib MiB on $(nproc) cores" parvenel-cli md5sum
interleave ours_one theirs_one
summarize "md5 of $count cached files of $mib MiB on one core (taskset -c 0)" parvenel-cli md5sum
if [ -n "${BEFORE:-}" ]; then
  before=$(realpath "$BEFORE")
  interleave ours_all before_all
  summarize "the same on $(nproc) cores against $before" parvenel-cli before
  interleave ours_one before_one
  summarize "the same on one core against $before" parvenel-cli before
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
