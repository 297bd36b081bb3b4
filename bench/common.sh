# What the benchmark scripts share: the program under test, a scratch folder, memory at hand,
# wall times, interleaved rounds and their summary. Sourced by them, after `set -euo pipefail`.

# bench_begin NAME DEFAULT_ROUNDS [PARVENEL_CLI]: sets cli, rounds (ROUNDS overrides) and work, a
# scratch folder below ${TMPDIR:-/tmp} removed at exit.
bench_begin() {
  cli=$(realpath "${3:-build/src/cli/parvenel-cli}")
  rounds=${ROUNDS:-$2}
  work=$(mktemp -d "${TMPDIR:-/tmp}/parvenel-$1-bench-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  trap 'exit 130' INT TERM
}

# touch_memory BYTES: the machine hands freed memory back to its host, and the first writes into
# such memory are slow; touching what a run will write, plus room, gives it memory at hand.
touch_memory() {
  python3 -c 'import sys; bytearray(int(sys.argv[1]))' "$1"
}

# wall_ns COMMAND...: runs the command, its output discarded; prints its wall time in nanoseconds.
wall_ns() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $((end - start))
}

# dirty_peak COMMAND...: runs the command, its output discarded, reading Dirty + Writeback of
# /proc/meminfo every 10 ms meanwhile; prints "<peak KiB> <KiB before the run>" (the machine's
# whole page cache: others' writes count too, hence the value before).
dirty_peak() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
def dirty():
    with open("/proc/meminfo") as meminfo:
        fields = dict(line.split(":", 1) for line in meminfo)
    return sum(int(fields[name].split()[0]) for name in ("Dirty", "Writeback"))
before = peak = dirty()
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL)
while child.poll() is None:
    peak = max(peak, dirty())
    time.sleep(0.01)
if child.returncode != 0:
    sys.exit(f"{sys.argv[1]} failed with status {child.returncode}")
print(peak, before)
PY
}

# interleave RUN_OURS RUN_THEIRS: `rounds` rounds of the two functions, into the arrays ours and
# theirs. Whichever runs first in a pair is slower here, so the order swaps every round.
interleave() {
  ours=()
  theirs=()
  for ((round = 1; round <= rounds; round++)); do
    if ((round % 2 == 1)); then
      ours+=("$("$1")")
      theirs+=("$("$2")")
    else
      theirs+=("$("$2")")
      ours+=("$("$1")")
    fi
  done
}

# summarize LABEL OUR_NAME THEIR_NAME: each side's median wall time with min-max, and the median
# ratio ours/theirs with min-max, of the nanoseconds in the arrays ours and theirs.
summarize() {
  python3 - "$1" "$2" "$3" "${#ours[@]}" "${ours[@]}" "${theirs[@]}" <<'PY'
import statistics, sys
label, us, them, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
ours = [int(x.split()[0]) / 1e9 for x in sys.argv[5:5 + rounds]]
theirs = [int(x.split()[0]) / 1e9 for x in sys.argv[5 + rounds:]]
ratios = [o / t for o, t in zip(ours, theirs)]
width = max(len(us), len(them))
print(f"{label}, {rounds} rounds")
for name, times in ((us, ours), (them, theirs)):
    print(f"  {name:{width}s} median {statistics.median(times):.3f} s "
          f"(min {min(times):.3f}, max {max(times):.3f})")
print(f"  ratio {us}/{them}: median {statistics.median(ratios):.3f}x "
      f"(min {min(ratios):.3f}x, max {max(ratios):.3f}x)")
PY
}
