#!/usr/bin/env bash
# Prints the peak resident size of `parvenel-cli md5 --check` on the lists that would cost a
# reader without bounds its memory, each against the target of 16 MiB:
#   - /dev/zero, stopped with SIGTERM after 10 s (which must end it with status 143);
#   - a 1 GiB file without a newline: a digest, two blanks and a name of 1 GiB (sparse);
#   - a list of five million lines, naming eight small files in turn;
#   - a list of 20,000 lines naming one file by a path of 3.5 KiB, near the longest a system opens.
# md5sum -c of the 1 GiB line is measured beside ours (it holds the whole line); md5sum is not
# run on /dev/zero, where it grows until memory runs out. Exits 1 when a peak is over the target.
# Usage: bench/check_memory.sh [PARVENEL_CLI] (default build/src/cli/parvenel-cli). Needs about
# 300 MB free below ${TMPDIR:-/tmp}; the five million files are checked in a minute or two.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_begin check-memory 1 "${1:-}"
target_kib=$((16 * 1024))

for i in 0 1 2 3 4 5 6 7; do echo "file $i" >"$work/f$i"; done
(cd "$work" && md5sum f0 f1 f2 f3 f4 f5 f6 f7) >"$work/eight.md5"
python3 - "$work/eight.md5" "$work/five-million.md5" <<'PY'
import sys
lines = open(sys.argv[1]).read()
with open(sys.argv[2], "w") as out:
    for _ in range(5_000_000 // 8):
        out.write(lines)
PY
printf '%s  ' "$(md5sum <"$work/f0" | cut -c1-32)" >"$work/one-line.md5"
truncate -s +1G "$work/one-line.md5"
python3 - "$work" <<'PY'
import hashlib, os, sys
name = "/".join(chr(ord("a") + i) * 250 for i in range(14)) + "/file"
os.makedirs(os.path.join(sys.argv[1], os.path.dirname(name)))
with open(os.path.join(sys.argv[1], name), "wb") as f:
    f.write(b"long")
with open(os.path.join(sys.argv[1], "long-names.md5"), "w") as out:
    out.write(f"{hashlib.md5(b'long').hexdigest()}  {name}\n" * 20_000)
PY

# peak_kib COMMAND...: runs the command in the scratch folder, its output discarded; prints its
# peak resident size in KiB and its exit status.
peak_kib() {
  local report="$work/time.out" status=0
  (cd "$work" && /usr/bin/time -o "$report" -f %M "$@" >/dev/null 2>&1) || status=$?
  echo "$(tail -n 1 "$report") $status"
}

# line LABEL KIB STATUS [VERDICT]
line() {
  awk -v label="$1" -v kib="$2" -v status="$3" -v verdict="${4:+: $4}" \
    'BEGIN { printf "  %-46s %8d KiB (%5.1f MiB), status %s%s\n", label, kib, kib / 1024, status, verdict }'
}

over=0
# report LABEL KIB STATUS EXPECTED_STATUS: ours, against the target.
report() {
  local verdict=ok
  if (($2 > target_kib)) || [ "$3" != "$4" ]; then
    verdict="OVER THE TARGET OR WRONG STATUS (expected $4)"
    over=1
  fi
  line "$1" "$2" "$3" "$verdict"
}

echo "$(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "peak resident size of md5 --check, target at most 16 MiB each"
# Stopped as a user would, with the status of the stop kept.
read -r kib status < <(peak_kib timeout --preserve-status -s TERM 10 "$cli" md5 --check /dev/zero)
report "/dev/zero for 10 s" "$kib" "$status" 143
read -r kib status < <(peak_kib "$cli" md5 --check one-line.md5)
report "a 1 GiB file without a newline" "$kib" "$status" 1
read -r kib status < <(peak_kib "$cli" md5 --check five-million.md5)
report "five million lines" "$kib" "$status" 0
read -r kib status < <(peak_kib "$cli" md5 --check long-names.md5)
report "20,000 names of 3.5 KiB" "$kib" "$status" 0
read -r kib status < <(peak_kib md5sum -c one-line.md5)
line "md5sum -c of the 1 GiB file without a newline" "$kib" "$status"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $over
