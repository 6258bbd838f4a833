#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the client need, only
# when one of them is missing (apt-get update runs only then).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev libcurl4-gnutls-dev libcpp-httplib-dev libssl-dev
  libglm-dev libsdl2-dev libimgui-dev libstb-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0 libgles2 libegl1 libgl-dev libsimdjson-dev
  libbullet-dev librecast-dev
  # reads gcov's reports in scripts/fuzz-coverage.sh
  python3
  # clang with its libFuzzer runtime, for the `fuzz` preset
  clang libclang-rt-14-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
