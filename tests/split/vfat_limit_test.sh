#!/usr/bin/env bash
# A split onto a real FAT32 file system, a small image mounted through a loop device: pieces
# larger than FAT holds are refused before anything is made, and pieces that fit are written.
# Needs root, mkfs.vfat and a kernel that mounts vfat; says which is missing and exits 77 (CTest's
# skip) where one is.
#   vfat_limit_test.sh PARVENEL_CLI WORK_FOLDER
set -euo pipefail
cli=$1
work=$2
skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "vfat limit: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || skip "mounting an image needs root"
command -v mkfs.vfat >/dev/null || skip "no mkfs.vfat (dosfstools)"
grep -qw vfat /proc/filesystems || modprobe vfat 2>/dev/null \
  || skip "this kernel mounts no vfat (no driver, and none to load)"

rm -rf "$work"
mkdir -p "$work/stick"
mounted=
cleanup() {
  [ -z "$mounted" ] || umount "$work/stick" || true
  rm -rf "$work"
}
trap cleanup EXIT
truncate -s 64M "$work/stick.img"
mkfs.vfat -F 32 "$work/stick.img" >/dev/null
mount -o loop "$work/stick.img" "$work/stick" 2>"$work/mount.log" \
  || skip "the image could not be mounted: $(cat "$work/mount.log")"
mounted=yes

# Larger than FAT holds by one byte, and sparse: the refusal reads none of it.
truncate -s $((4 * 1024 * 1024 * 1024 + 1)) "$work/big.bin"
status=0
"$cli" split --size 4097MB "$work/big.bin" "$work/stick" 2>"$work/refusal.txt" || status=$?
[ "$status" -eq 1 ] || fail "the refused split exited with $status"
grep -qF '每份文件大小为4294967297字节，超过目标路径的文件系统(vfat)允许的单个文件大小4294967295字节，无法分割' \
  "$work/refusal.txt" || fail "the refusal said: $(cat "$work/refusal.txt")"
[ -z "$(ls -A "$work/stick")" ] || fail "the refused split left: $(ls -A "$work/stick")"
echo "refused: $(cat "$work/refusal.txt")"

# Pieces that fit are written, whatever the piece size asked.
head -c $((3 * 1024 * 1024 + 5)) /dev/urandom >"$work/small.bin"
"$cli" split --size 5000MB "$work/small.bin" "$work/stick" >/dev/null
cmp "$work/small.bin" "$work"/stick/result*/Part01 || fail "the piece that fits differs"
echo "written: a piece of $(stat -c %s "$work"/stick/result*/Part01) bytes on vfat"
