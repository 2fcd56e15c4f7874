#!/usr/bin/env bash
# Installs the Debian packages Pipwick builds with, when they are missing.
# Sourced by ./play, ./test and .ci/run.

PIPWICK_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev libjsoncpp-dev libminizip-dev zlib1g-dev libsqlite3-dev libtinyxml2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core libfreetype-dev
  # OpenGL for the desktop window and its tests, through Mesa also where there is no GPU
  libgl1-mesa-dri libegl-mesa0
  default-jdk-headless xvfb xauth
  # the fuzzers (scripts/fuzz.sh): clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev llvm
)

pipwick_missing_packages() {
  local missing=()
  for p in "${PIPWICK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

pipwick_install_deps() {
  local missing
  missing=$(pipwick_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing >/dev/null
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y $missing"
    return 1
  fi
}
