# Shared by the scripts: install what is missing, then configure and build.
# Sourced, not run.

PARVENEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The Debian packages, in groups for what a script does; each script installs the groups it needs.
# build: the programs and the fonts of their Chinese texts.
PARVENEL_PACKAGES_BUILD=(
  cmake ninja-build g++ pkg-config libcli11-dev liburing-dev
  qt6-base-dev libgl-dev qt6-translations-l10n fonts-wqy-microhei
)
# tests: the unit tests, the fuzzers, and the window driven on an X server of its own.
PARVENEL_PACKAGES_TESTS=(
  libgtest-dev libgmock-dev libssl-dev openssl clang libclang-rt-14-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick openbox wmctrl dosfstools
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi xclip time
)
# windows: the cross-build, Qt's source (dpkg-source unpacks it), Wine and the zip.
PARVENEL_PACKAGES_WINDOWS=(
  g++-mingw-w64-x86-64-posix googletest dpkg-dev wine wine64 fonts-wine zip unzip
)
# packaging: the validators of the installed tree and the Debian package.
PARVENEL_PACKAGES_PACKAGING=(desktop-file-utils appstream man-db imagemagick dpkg-dev)
# bench: the benchmarks and their peers.
PARVENEL_PACKAGES_BENCH=(libbenchmark-dev libssl-dev hyperfine time libfuse3-dev fuse3)

# parvenel_install_packages GROUP...: installs what is missing of the groups named (build,
# tests, windows, packaging, bench).
parvenel_install_packages() {
  local missing=() group pkg
  for group in "$@"; do
    local -n packages=PARVENEL_PACKAGES_${group^^}
    for pkg in "${packages[@]}"; do
      dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$pkg")
    done
    unset -n packages
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# parvenel_configure DIR [cmake options...]: configures DIR when it has not been configured,
# and again when options are given, so that they hold for a folder made earlier.
parvenel_configure() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
    cmake -S "$PARVENEL_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

# parvenel_build DIR [cmake options...]: parvenel_configure, then builds everything incrementally.
parvenel_build() {
  parvenel_configure "$@"
  cmake --build "$1" -- --quiet
}

# parvenel_configure_windows: configures build/windows for 64-bit Windows, the window included,
# with the Qt that scripts/build-qt-windows builds once into the cache (its progress on standard
# error). Sets PARVENEL_WINDOWS_DIR; the callers build what they need.
parvenel_configure_windows() {
  local qt
  qt=$("$PARVENEL_ROOT/scripts/build-qt-windows")
  PARVENEL_WINDOWS_DIR=$PARVENEL_ROOT/build/windows
  local toolchain=$qt/lib/cmake/Qt6/qt.toolchain.cmake
  local fresh=()
  # CMake keeps the toolchain a folder was first configured with: another Qt starts afresh.
  if [ -f "$PARVENEL_WINDOWS_DIR/CMakeCache.txt" ] \
    && ! grep -qx "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$toolchain" "$PARVENEL_WINDOWS_DIR/CMakeCache.txt"; then
    fresh=(--fresh)
  fi
  cmake -S "$PARVENEL_ROOT" -B "$PARVENEL_WINDOWS_DIR" -G Ninja "${fresh[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PARVENEL_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DPARVENEL_BUILD_UI=ON -DPARVENEL_BUILD_BENCH=OFF -DPARVENEL_WERROR=ON >/dev/null
}
