#!/usr/bin/env bash
# parvenel-cli.exe under Wine held against the Linux tools, on files larger than the unit tests
# use. One check per call:
#   cli_against_linux_tools.sh round-trip|md5|ctrl-c CLI_EXE WORK_FOLDER
# round-trip: a 100 MiB split in 30 MB pieces joined back, compared with cmp.
# md5:        the lines of md5 for two files, compared with md5sum's.
# ctrl-c:     Ctrl-C (Wine hands SIGINT to the program as the console's Ctrl-C) stops a split
#             with its message and exit status 130.
set -euo pipefail
check=$1
cli=Z:$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "$check: $*" >&2
  exit 1
}

case $check in
  round-trip)
    head -c $((100 * 1024 * 1024)) /dev/urandom >"$work/source.bin"
    timeout 300 wine "$cli" split --size 30MB "Z:$work/source.bin" "Z:$work" >/dev/null
    pieces=("$work"/result*)
    [ "$(ls "${pieces[0]}")" = $'Part01\nPart02\nPart03\nPart04' ] \
      || fail "the pieces are: $(ls "${pieces[0]}" | tr '\n' ' ')"
    timeout 300 wine "$cli" join --output "Z:$work/joined.bin" "Z:${pieces[0]}" >/dev/null
    cmp "$work/source.bin" "$work/joined.bin" || fail "the joined file differs from the source"
    ;;
  md5)
    head -c $((3 * 1024 * 1024 + 17)) /dev/urandom >"$work/one.bin"
    : >"$work/empty.bin"
    ours=$(cd "$work" && timeout 300 wine "$cli" md5 one.bin empty.bin)
    theirs=$(cd "$work" && md5sum one.bin empty.bin)
    [ "$ours" = "$theirs" ] || fail $'md5 printed\n'"$ours"$'\nmd5sum printed\n'"$theirs"
    ;;
  ctrl-c)
    mkdir "$work/stop"
    truncate -s 2G "$work/sparse.bin"
    # With job control, as in a terminal: a script's background job would ignore SIGINT.
    set -m
    timeout 300 wine "$cli" split --size 1MB "Z:$work/sparse.bin" "Z:$work/stop" \
      >"$work/stop.out" &
    runner=$!
    set +m
    # Only once the run is under way does Ctrl-C mean its stop button.
    for _ in $(seq 600); do
      compgen -G "$work/stop/result*/Part*" >/dev/null && break
      sleep 0.1
    done
    kill -INT "$runner" 2>/dev/null || true
    stopped=0
    wait "$runner" || stopped=$?
    [ "$stopped" -eq 130 ] || fail "the split ended with exit status $stopped"
    grep -q '文件分割已停止' "$work/stop.out" || fail "the split did not say it stopped"
    ;;
  *)
    fail "no such check"
    ;;
esac
rm -rf "$work"
