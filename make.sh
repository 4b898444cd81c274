#!/usr/bin/env bash
# Quorila's one entry point for people and CI:
#   ./make.sh run [game flags]   install what is missing, build, start the game
#   ./make.sh test               install what is missing, build, run every test
#   ./make.sh sanitize           the same tests built with AddressSanitizer and UBSan
#   ./make.sh bench              build and run the benchmarks
#   ./make.sh package            build the Debian package (build-package/quorila_*.deb)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libsqlite3-dev libstb-dev
          nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-inter xvfb xdotool
          xauth)
# Checking the installation, the window's icon and the Debian package (tools/test_install.sh,
# tests/e2e/window_test.cpp, package).
PACKAGES+=(desktop-file-utils appstream man-db dpkg-dev imagemagick x11-utils)
JOBS=$(nproc)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {  # build DIR TARGET [cmake options...]
  local dir=$1 target=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target "$target"
}

cmd=${1:-run}
[ $# -gt 0 ] && shift
case "$cmd" in
  run)
    install_missing
    build build quorila -DCMAKE_BUILD_TYPE=Release
    exec ./build/quorila "$@"
    ;;
  test)
    install_missing
    build build all -DCMAKE_BUILD_TYPE=Release -DQUORILA_WERROR=ON
    ctest --test-dir build --output-on-failure -j "$JOBS"
    ;;
  sanitize)
    install_missing
    build build-sanitize all -DCMAKE_BUILD_TYPE=Debug -DQUORILA_WERROR=ON -DQUORILA_SANITIZE=ON \
      -DQUORILA_BENCH=OFF
    UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$JOBS"
    ;;
  bench)
    install_missing
    build build quorila_bench -DCMAKE_BUILD_TYPE=Release
    ./build/quorila_bench "$@"
    ;;
  package)
    install_missing
    build build-package all -DCMAKE_BUILD_TYPE=Release -DQUORILA_TESTS=OFF -DQUORILA_BENCH=OFF
    (cd build-package && cpack -G DEB)
    ;;
  *)
    echo "usage: ./make.sh run|test|sanitize|bench|package" >&2
    exit 2
    ;;
esac
