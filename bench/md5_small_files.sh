#!/usr/bin/env bash
# Times `parvenel-cli md5` against `md5sum` on many small cached files, interleaved in rounds, on
# one core (`taskset -c 0`, both sides), two (`taskset -c 0,1`) and every core the script may use:
#   - `md5 FILE...` of 20,000 files of 1 B to 8 KiB;
#   - `md5 --check` of a list of 100,000 one-byte files;
#   - `md5 --check --status` of a list of 5,000,000 lines naming one of them (LONG_ROUNDS rounds).
# Prints each side's median time with min-max and the median ratio ours/md5sum with min-max, then
# the peak resident size of each run (ours on 1, 2 and every core, md5sum beside) in KiB.
# Usage: bench/md5_small_files.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli); ROUNDS=N
# (default 9), LONG_ROUNDS=N (default 3). The files (and 230 MB of list) are made below
# ${TMPDIR:-/tmp}.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin small-files 9 "${1:-}"

python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
random.seed(7)
os.mkdir(f"{work}/small")
for i in range(20_000):
    with open(f"{work}/small/f{i:05d}", "wb") as f:
        f.write(random.randbytes(random.randint(1, 8192)))
os.mkdir(f"{work}/one")
for i in range(100_000):
    with open(f"{work}/one/b{i:06d}", "wb") as f:
        f.write(b"x")
PY
cd "$work/small"
small=(f*)
(cd "$work/one" && md5sum -- b*) >"$work/one.md5"
python3 - "$work" <<'PY'
import sys
line = open(f"{sys.argv[1]}/one.md5").readline()
with open(f"{sys.argv[1]}/five-million.md5", "w") as out:
    out.write(line * 5_000_000)
PY
if [ "$("$cli" md5 -- "${small[@]}")" != "$(md5sum -- "${small[@]}")" ]; then
  echo "parvenel-cli md5 and md5sum disagree" >&2
  exit 1
fi

# The runs, each on the cores given by CORES (taskset's list; empty: every core).
on_cores() { if [ -n "$cores" ]; then taskset -c "$cores" "$@"; else "$@"; fi; }
ours_files() { wall_ns on_cores "$cli" md5 -- "${small[@]}"; }
theirs_files() { wall_ns on_cores md5sum -- "${small[@]}"; }
ours_check() { (cd "$work/one" && wall_ns on_cores "$cli" md5 --check ../one.md5); }
theirs_check() { (cd "$work/one" && wall_ns on_cores md5sum -c ../one.md5); }
ours_long() { (cd "$work/one" && wall_ns on_cores "$cli" md5 --check --status ../five-million.md5); }
theirs_long() { (cd "$work/one" && wall_ns on_cores md5sum -c --status ../five-million.md5); }

echo "$(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for cores in 0 0,1 ""; do
  where=${cores:+cores $cores}
  where=${where:-every core ($(nproc))}
  interleave ours_files theirs_files
  summarize "md5 of 20,000 cached files of 1 B to 8 KiB, $where" parvenel-cli md5sum
  interleave ours_check theirs_check
  summarize "md5 --check of 100,000 cached one-byte files, $where" parvenel-cli md5sum
  rounds=${LONG_ROUNDS:-3} interleave ours_long theirs_long
  summarize "md5 --check --status of 5,000,000 lines naming one file, $where" parvenel-cli md5sum
done

# peak_kib COMMAND...: the peak resident size of the command on the cores of CORES, its output
# discarded.
peak_kib() {
  local pinned=()
  [ -n "$cores" ] && pinned=(taskset -c "$cores")
  /usr/bin/time -o "$work/time.out" -f %M "${pinned[@]}" "$@" >/dev/null
  tail -n 1 "$work/time.out"
}
echo "peak resident size in KiB (1 core / 2 cores / every core)"
for name in parvenel-cli md5sum; do
  if [ "$name" = parvenel-cli ]; then
    program=("$cli" md5) checking=("$cli" md5 --check)
  else
    program=(md5sum) checking=(md5sum -c)
  fi
  files="" check=""
  for cores in 0 0,1 ""; do
    files+="$(peak_kib "${program[@]}" -- "${small[@]}") / "
    check+="$(cd "$work/one" && peak_kib "${checking[@]}" ../one.md5) / "
  done
  printf '  %-13s 20,000 files: %s   --check of 100,000: %s\n' "$name" "${files% / }" "${check% / }"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
