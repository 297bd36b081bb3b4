# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
# Sourced, not run.

PARVENEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Every Debian package the project needs, to build, test, benchmark and render its screens.
PARVENEL_PACKAGES=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libssl-dev openssl
  qt6-base-dev libgl-dev qt6-translations-l10n
  xvfb xauth xdotool x11-apps x11-utils imagemagick fonts-wqy-microhei
  openbox dbus-daemon dbus-bin at-spi2-core python3-pyatspi xclip
  hyperfine time libfuse3-dev fuse3
  desktop-file-utils appstream man-db dpkg-dev
  g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine zip unzip
)

parvenel_install_packages() {
  local missing=()
  local pkg
  for pkg in "${PARVENEL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# parvenel_build DIR [cmake options...]: configure (again only when options are given, so that
# they hold for a build folder made earlier), then build incrementally.
parvenel_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
    cmake -S "$PARVENEL_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" -- --quiet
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
