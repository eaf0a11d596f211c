#!/usr/bin/env bash
# Installs the Debian packages the build and tests need. Idempotent: a warm
# machine spends no time here beyond one dpkg query.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config mold
  libpoco-dev libexpat1-dev libssl-dev libeigen3-dev libboost-dev zlib1g-dev
  qtkeychain-qt5-dev
  liblua5.1-0-dev swig
  libtcc-dev tcc
  libjsoncpp-dev
  openssl python3 python3-numpy python3-dev
  qtbase5-dev qtdeclarative5-dev qml-module-qtqml libqt5svg5-dev libqt5opengl5-dev libqwt-qt5-dev fonts-dejavu-core fonts-font-awesome
  qml-module-qtquick2
  libqscintilla2-qt5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins qt5-image-formats-plugins
  googletest libgtest-dev libbenchmark-dev libfftw3-dev
  libopencv-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool imagemagick
  gcc-arm-none-eabi binutils-arm-none-eabi libnewlib-arm-none-eabi qemu-system-arm valgrind
  openocd
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
