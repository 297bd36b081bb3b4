#!/usr/bin/env bash
# parvenel-cli.exe under Wine held against the Linux tools, on files larger than the unit tests
# use, and as a Windows user starts it. One check per call:
#   cli_against_linux_tools.sh CHECK CLI_EXE WORK_FOLDER
# round-trip: a 100 MiB split in 30 MB pieces joined back, compared with cmp.
# md5:        the lines of md5 for two files, compared with md5sum's.
# ctrl-c:     Ctrl-C (Wine hands SIGINT to the program as the console's Ctrl-C) stops a split
#             with its message and exit status 130.
# wildcards:  md5 *.bin from cmd, which hands the pattern over as typed, against md5sum's lines.
# long-paths: a split and a join where the source, the pieces and the output lie more than 300
#             characters deep, compared with cmp.
# console:    a split in a console (Wine makes one of the terminal it runs in): its Chinese lines
#             arrive whole, none of their characters broken.
set -euo pipefail
check=$1
cli=Z:$2
work=$3
# The program as cmd names it.
cli_in_cmd=$(printf '%s' "$cli" | tr / '\\')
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
  wildcards)
    for name in one.bin two.bin 'Ωж.bin'; do head -c $((RANDOM * 7)) /dev/urandom >"$work/$name"; done
    : >"$work/other.txt"
    ours=$(cd "$work" && timeout 300 wine cmd /c "$cli_in_cmd" md5 '*.bin' | tr -d '\r' | LC_ALL=C sort)
    theirs=$(cd "$work" && md5sum -- *.bin | LC_ALL=C sort)
    [ "$ours" = "$theirs" ] || fail $'md5 *.bin printed\n'"$ours"$'\nmd5sum printed\n'"$theirs"
    ;;
  long-paths)
    deep=$work/$(printf 'a%.0s' {1..150})/$(printf 'b%.0s' {1..150})
    mkdir -p "$deep/pieces"
    [ ${#deep} -gt 300 ] || fail "the folder is only ${#deep} characters long"
    head -c $((5 * 1024 * 1024 + 7)) /dev/urandom >"$deep/source.bin"
    timeout 300 wine "$cli" split --size 2MB "Z:$deep/source.bin" "Z:$deep/pieces" >/dev/null
    results=("$deep"/pieces/result*)
    [ "$(ls "${results[0]}")" = $'Part01\nPart02\nPart03' ] \
      || fail "the pieces are: $(ls "${results[0]}" | tr '\n' ' ')"
    timeout 300 wine "$cli" join --output "Z:$deep/joined.bin" "Z:${results[0]}" >/dev/null
    cmp "$deep/source.bin" "$deep/joined.bin" || fail "the joined file differs from the source"
    ;;
  console)
    head -c $((3 * 1024 * 1024)) /dev/urandom >"$work/small.bin"
    mkdir "$work/pieces"
    # `script` gives Wine a terminal, of which it makes the program's console.
    shown=$(cd "$work" && LC_ALL=C.UTF-8 timeout 300 \
      script -qec "wine \"$cli\" split --size 1MB small.bin pieces" /dev/null | tr -d '\r')
    grep -q '文件分割成功' <<<"$shown" || fail $'the console showed\n'"$shown"
    if grep -q $'\xEF\xBF\xBD' <<<"$shown"; then
      fail $'the console showed broken characters\n'"$shown"
    fi
    ;;
  *)
    fail "no such check"
    ;;
esac
rm -rf "$work"
