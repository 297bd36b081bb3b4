#!/usr/bin/env bash
# Times `parvenel-cli md5` against `md5sum` and `openssl dgst -md5` on one cached 1 GiB file,
# interleaved in rounds (ours, md5sum, openssl, with the order rotated each round), and prints each
# command's median time, CPU time and peak resident memory, and the median ratios ours/peer with
# min-max. CPU time (user + system) is the steadier figure on a machine shared with other work.
# Usage: bench/md5_vs_peers.sh [PARVENEL_CLI [FOLDER]]
#   PARVENEL_CLI defaults to build/src/cli/parvenel-cli, FOLDER (for the 1 GiB file) to /tmp;
#   ROUNDS=N sets the number of rounds (default 9).
set -euo pipefail

cli=$(realpath "${1:-build/src/cli/parvenel-cli}")
folder=${2:-${TMPDIR:-/tmp}}
rounds=${ROUNDS:-9}
work=$(mktemp -d "$folder/parvenel-md5-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

file="$work/data.bin"
head -c $((1024 * 1024 * 1024)) /dev/urandom >"$file"
cat "$file" >/dev/null # into the page cache
cat "$file" >/dev/null

names=(parvenel-cli md5sum openssl)
# Sets `command` to the command line of one of `names`.
command_of() {
  case $1 in
    parvenel-cli) command=("$cli" md5 "$file") ;;
    md5sum) command=(md5sum "$file") ;;
    openssl) command=(openssl dgst -md5 -r "$file") ;;
  esac
}

# The three must agree before their times mean anything.
command_of md5sum
expected=$("${command[@]}" | cut -c1-32)
for name in parvenel-cli openssl; do
  command_of "$name"
  got=$("${command[@]}" | cut -c1-32)
  if [ "$got" != "$expected" ]; then
    echo "$name printed $got, md5sum $expected" >&2
    exit 1
  fi
done

# One timed run: "<name> <nanoseconds> <peak RSS KiB> <user seconds> <system seconds>".
timed() {
  local start end
  command_of "$1"
  start=$(date +%s%N)
  /usr/bin/time -f "%M %U %S" -o "$work/usage" "${command[@]}" >/dev/null
  end=$(date +%s%N)
  echo "$1 $((end - start)) $(tail -n 1 "$work/usage")"
}

results=()
for ((round = 0; round < rounds; round++)); do
  for ((i = 0; i < 3; i++)); do
    results+=("$(timed "${names[$(((round + i) % 3))]}")")
  done
done

python3 - "$rounds" "${results[@]}" <<'PY'
import statistics, sys
rounds = int(sys.argv[1])
runs = {}  # name -> [(wall seconds, cpu seconds, peak RSS KiB)]
for line in sys.argv[2:]:
    name, nanoseconds, rss, user, system = line.split()
    runs.setdefault(name, []).append((int(nanoseconds) / 1e9, float(user) + float(system), int(rss)))
print(f"MD5 of one cached 1 GiB file, {rounds} interleaved rounds")
for name, times in runs.items():
    wall = [t[0] for t in times]
    cpu = [t[1] for t in times]
    print(f"  {name:13s} time median {statistics.median(wall):.3f} s "
          f"(min {min(wall):.3f}, max {max(wall):.3f}), "
          f"CPU median {statistics.median(cpu):.2f} s, peak RSS {max(t[2] for t in times) / 1024:.1f} MiB")
for peer in ("md5sum", "openssl"):
    for what, index in (("time", 0), ("CPU", 1)):
        ratios = [o[index] / p[index] for o, p in zip(runs["parvenel-cli"], runs[peer])]
        print(f"  {what} parvenel-cli/{peer}: median {statistics.median(ratios):.3f}x "
              f"(min {min(ratios):.3f}x, max {max(ratios):.3f}x)")
PY
