#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the
# calculator need. Idempotent: when everything is present it only checks.
# Run as root (or through sudo) on Debian 12.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format clang-tidy
  # other processors: the ARM cross compiler and its emulator (the cross
  # compiler conflicts with g++-multilib, which the project does not use)
  crossbuild-essential-arm64 qemu-user
  # libraries
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-tools-dev libqt6uitools6 libqt6opengl6-dev libgl-dev libxkbcommon-dev libxcb1-dev
  libfontconfig-dev
  # fonts the window's typefaces map to
  fonts-dejavu-core fonts-arphic-uming
  # the toolkit's own texts in the user's language
  qt6-translations-l10n
  # real desktops for the window tests: X11 window managers, GNOME's mutter
  # (also as a Wayland compositor with Xwayland), Weston for a Wayland-only
  # session, and the toolkit's Wayland platform for the window there
  openbox xfwm4 mutter weston xwayland qt6-wayland
  # running the real program without a display
  xvfb xauth xdotool x11-utils
  # the year window read as a screen reader reads it: a private D-Bus
  # session, its accessibility bus and the Python client of AT-SPI
  dbus-daemon at-spi2-core python3-pyatspi
  # packaging checks
  dpkg-dev file desktop-file-utils appstream lintian man-db groff
  # test tools
  python3 locales libx11-dev libxdamage-dev
  # the law files' schema, checked when the law's tables are made
  python3-jsonschema
  # the JSON output of taxcalc
  nlohmann-json3-dev
  # payroll spreadsheets: the ZIP container and XML of .xlsx and .ods, and
  # the .xlsx writer
  libzip-dev libexpat1-dev libxlsxwriter-dev
  # the law for Python programs: the module's bindings and its tests
  python3-dev python3-pybind11 python3-pytest
  # the page: the cores in WebAssembly, its modules bundled into one
  # script, and a browser to test it in
  emscripten esbuild chromium
  # the page modules' names checked in their source (acorn, Debian's)
  node-acorn
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
