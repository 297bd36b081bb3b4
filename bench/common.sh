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
# TOUCH_MEMORY=0 leaves it out (where the touch itself makes the next run's page cache slower).
touch_memory() {
  [ "${TOUCH_MEMORY:-1}" = 0 ] && return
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

# wall_ns_dirty COMMAND...: wall_ns, reading Dirty + Writeback of /proc/meminfo every 5 ms
# meanwhile; prints "<wall ns> <peak KiB> <KiB before the run>" (the machine's whole page cache:
# others' writes count too, hence the value before).
wall_ns_dirty() {
  python3 - "$@" <<'PY'
import subprocess, sys, threading, time
def dirty():
    with open("/proc/meminfo") as meminfo:
        fields = dict(line.split(":", 1) for line in meminfo)
    return sum(int(fields[name].split()[0]) for name in ("Dirty", "Writeback"))
before = peak = dirty()
done = threading.Event()
def sample():
    global peak
    while not done.wait(0.005):
        peak = max(peak, dirty())
sampler = threading.Thread(target=sample)
sampler.start()
start = time.monotonic_ns()
status = subprocess.call(sys.argv[1:], stdout=subprocess.DEVNULL)
wall = time.monotonic_ns() - start
done.set()
sampler.join()
if status != 0:
    sys.exit(f"{sys.argv[1]} failed with status {status}")
print(wall, max(peak, dirty()), before)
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
# ratio ours/theirs with min-max, of the nanoseconds in the arrays ours and theirs; with the peaks
# of wall_ns_dirty, those too.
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
samples = {us: sys.argv[5:5 + rounds], them: sys.argv[5 + rounds:]}
if all(len(x.split()) == 3 for runs in samples.values() for x in runs):
    print("  peak Dirty + Writeback of the machine during the runs:")
    for name, runs in samples.items():
        peaks = [int(x.split()[1]) / 1024 for x in runs]
        rises = [(int(x.split()[1]) - int(x.split()[2])) / 1024 for x in runs]
        before = [int(x.split()[2]) / 1024 for x in runs]
        print(f"    {name:{width}s} median {statistics.median(peaks):.0f} MiB (min {min(peaks):.0f}, "
              f"max {max(peaks):.0f}); above the level before: max {max(rises):.0f} MiB; "
              f"before: {min(before):.0f}-{max(before):.0f} MiB")
PY
}
