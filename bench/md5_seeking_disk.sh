#!/usr/bin/env bash
# Times `parvenel-cli md5` against `md5sum` (one file after another) on a disk that seeks,
# simulated by bench/seeking_disk (a FUSE file system with one head: every read that does not go
# on where the last one ended costs a seek), interleaved in rounds; prints each side's median
# time with min-max and the median ratio ours/md5sum with min-max.
# Usage: bench/md5_seeking_disk.sh [PARVENEL_CLI [SEEKING_DISK]] (defaults in build/); needs
# /dev/fuse, fusermount3 and the rights to mount. ROUNDS=N (default 7); FILES=N (default 4) files
# of MIB=N MiB (default 16); SEEK_MS (default 8) and MB_PER_S (default 150) set the disk.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin seeking-disk 7 "${1:-}"
simulator=$(realpath "${2:-build/bench/seeking_disk}")
count=${FILES:-4}
mib=${MIB:-16}

mkdir "$work/backing" "$work/disk"
for ((i = 1; i <= count; i++)); do
  head -c $((mib * 1024 * 1024)) /dev/urandom >"$work/backing/file$i"
done
"$simulator" "$work/backing" "${SEEK_MS:-8}" "${MB_PER_S:-150}" "$work/disk" -f -s \
  2>"$work/disk.log" &
disk=$!
trap 'fusermount3 -u "$work/disk" 2>/dev/null; wait "$disk" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  mountpoint -q "$work/disk" && break
  sleep 0.1
done
mountpoint -q "$work/disk" || { echo "the simulated disk did not mount" >&2; exit 1; }
files=()
for ((i = 1; i <= count; i++)); do files+=("$work/disk/file$i"); done

# The backing files stay cached; the simulated disk's own cache is dropped at every open.
if [ "$("$cli" md5 "${files[@]}")" != "$(md5sum "${files[@]}")" ]; then
  echo "parvenel-cli md5 and md5sum disagree" >&2
  exit 1
fi
ours() { wall_ns "$cli" md5 "${files[@]}"; }
theirs() { wall_ns md5sum "${files[@]}"; }

echo "$(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
interleave ours theirs
summarize "md5 of $count files of $mib MiB on a disk that seeks (${SEEK_MS:-8} ms a seek, ${MB_PER_S:-150} MB/s)" \
  parvenel-cli md5sum
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
fusermount3 -u "$work/disk"
wait "$disk" || true
echo "over all $((2 * rounds + 2)) runs: $(sed -n 's/^seeking_disk: //p' "$work/disk.log")"
