# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
# Sourced, not run.

PARVENEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Every Debian package the project needs, to build, test, benchmark and render its screens.
PARVENEL_PACKAGES=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libssl-dev openssl
  qt6-base-dev libgl-dev qt6-translations-l10n
  xvfb xauth xdotool x11-apps imagemagick fonts-wqy-microhei
  openbox dbus-daemon dbus-bin at-spi2-core python3-pyatspi xclip
  hyperfine time libfuse3-dev fuse3
  desktop-file-utils appstream man-db dpkg-dev
  g++-mingw-w64-x86-64-posix googletest wine wine64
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
