#!/bin/sh
# Installs the Debian 12 packages the build needs, only those that are missing.
set -e
PACKAGES="build-essential cmake ninja-build pkg-config g++ clang-format \
  libbullet-dev libsdl2-dev nlohmann-json3-dev libstb-dev libfmt-dev libtweeny-dev libglm-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libgbm1 xvfb xauth \
  clang libclang-rt-14-dev python3 fonts-dejavu-core xdotool"
MISSING=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    MISSING="$MISSING $p"
  fi
done
if [ -n "$MISSING" ]; then
  echo "installing:$MISSING"
  SUDO=""
  if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $MISSING
fi
