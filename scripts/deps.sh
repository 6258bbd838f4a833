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
# Another install (an unattended upgrade, a second ./run.sh) may hold the
# package manager's locks: apt then fails at once with code 100. Each apt
# step waits for them, saying so once, rather than stopping the run.
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
LOCK_WAIT=${EMPIRE_APT_LOCK_WAIT:-1800}
apt_waiting() {
  local log said=0 start=$SECONDS
  log=$(mktemp)
  while true; do
    if DEBIAN_FRONTEND=noninteractive $SUDO apt-get "$@" >"$log" 2>&1; then
      rm -f "$log"
      return 0
    fi
    if ! grep -q "Could not get lock\|Unable to lock\|is another process using it" "$log" ||
        ((SECONDS - start >= LOCK_WAIT)); then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    if ((!said)); then
      echo "waiting for the package manager's lock: another install is running" \
        "(up to ${LOCK_WAIT} s)"
      said=1
    fi
    sleep 3
  done
}
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  apt_waiting update -qq
  apt_waiting install -y -qq "${missing[@]}"
fi
