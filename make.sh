#!/usr/bin/env bash
# Quorila's one entry point for people and CI:
#   ./make.sh run [game flags]   install what the game needs, build it, start it
#   ./make.sh test               install what the tests need too, build everything, run every test
#   ./make.sh test-clang         the same tests built with clang (in build-clang)
#   ./make.sh sanitize           the same tests built with clang, AddressSanitizer and UBSan
#                                (in build-sanitize), then random scripts against that build
#                                (QUORILA_FUZZ_SECONDS, 100)
#   ./make.sh fuzz [SECONDS]     the script runner's libFuzzer target, from the same build (30 s)
#   ./make.sh bench              build and run the benchmarks
#   ./make.sh check              the layer check and the format check
#   ./make.sh core               the engine, game and scene alone, configured without SDL
#   ./make.sh package            build the Debian package (build-package/quorila_*.deb)
#   ./make.sh web                the web build: static files in build-web/dist/
#   ./make.sh test-web           the web build's browser tests (part of ./make.sh test)
set -euo pipefail
cd "$(dirname "$0")"

# What the game needs to build and run; the other sets are only for tests and checks.
GAME_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libsqlite3-dev
               libstb-dev nlohmann-json3-dev zlib1g-dev fonts-inter cmark-gfm gettext)
# The tests check the installation, the window's icon and the Debian package too
# (tools/test_install.sh, tests/e2e/window_test.cpp), and the check of the web build's cut fonts
# against cuts of their own (tests/tools/check_font_subset_test.cpp).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool xauth x11-utils
               desktop-file-utils appstream man-db dpkg-dev imagemagick lintian libharfbuzz-bin)
BENCH_PACKAGES=(libbenchmark-dev)
# The web build (Emscripten, its JavaScript optimiser's parser, HarfBuzz's subsetter for the
# fonts) and its browser tests in three engines: Chromium and Firefox driven by puppeteer-core
# (which npm installs from tests/web/package-lock.json), WebKitGTK's MiniBrowser by its
# WebDriver; the last two need a display, Xvfb's.
WEB_PACKAGES=(emscripten node-acorn nodejs libharfbuzz-bin)
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver xvfb)
CHECK_PACKAGES=(clang-format python3 git)
# clang only recommends the runtimes of the sanitizers and libFuzzer.
CLANG_PACKAGES=(clang libclang-rt-dev)
JOBS=${JOBS:-$(nproc)}

install_missing() {  # install_missing PACKAGE...
  local missing=()
  for p in "$@"; do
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

# The web bundle: the native tools that paint the icons and the screenshots and make the sounds
# first (in the native build folder given, else in build-web/host), then the Emscripten build,
# which writes build-web/dist.
build_web() {  # build_web [HOST_BUILD_DIR]
  local host=${1:-build-web/host}
  install_missing "${GAME_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
  if [ $# -eq 0 ]; then
    build "$host" make_sounds -DCMAKE_BUILD_TYPE=Release -DQUORILA_TESTS=OFF -DQUORILA_BENCH=OFF
  fi
  cmake --build "$host" -j "$JOBS" --target make_sounds make_icons check_font_subset \
    readme_screenshots
  # Debian's emcc runs its JavaScript optimiser on the system's node modules.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORILA_HOST_TOOLS="$PWD/$host" -DQUORILA_WEB_DIST="$PWD/build-web/dist" >/dev/null
  cmake --build build-web/wasm -j "$JOBS"
}

# One clang build serves the sanitizers and libFuzzer: everything is compiled with AddressSanitizer
# and UBSan and the game's libraries are instrumented for the fuzzer too, so the tests, the random
# scripts and the fuzz target all run from it. Its reports need function names and lines only:
# full debug info made this build's compiles and links the slowest of CI's.
sanitize_build() {  # sanitize_build TARGET
  build build-sanitize "$1" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DQUORILA_WERROR=ON -DQUORILA_SANITIZE=ON -DQUORILA_LIBFUZZER=ON -DQUORILA_TESTS=ON \
    -DQUORILA_BENCH=OFF
}

test_web() {
  install_missing "${WEB_TEST_PACKAGES[@]}"
  # npm comes with some builds of node; Debian's own is only wanted where it did not.
  command -v npm >/dev/null || install_missing npm
  mkdir -p build-web/test
  cp tests/web/package.json tests/web/package-lock.json build-web/test/
  [ -d build-web/test/node_modules/puppeteer-core ] ||
    npm ci --prefix build-web/test --no-audit --no-fund --ignore-scripts --loglevel=error
  # The files run side by side, at least two at a time even on two cores: they spend most of
  # their time waiting on a browser (node's own default there is one).
  QUORILA_WEB_MODULES="$PWD/build-web/test/node_modules" \
    node --test --test-concurrency=$((JOBS > 2 ? JOBS : 2)) tests/web/
}

cmd=${1:-run}
[ $# -gt 0 ] && shift
case "$cmd" in
  run)
    install_missing "${GAME_PACKAGES[@]}"
    build build quorila -DCMAKE_BUILD_TYPE=Release -DQUORILA_TESTS=OFF -DQUORILA_BENCH=OFF
    exec ./build/quorila "$@"
    ;;
  test)
    install_missing "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # The benchmarks are built where they run (./make.sh bench), not here.
    build build all -DCMAKE_BUILD_TYPE=Release -DQUORILA_WERROR=ON -DQUORILA_TESTS=ON \
      -DQUORILA_BENCH=OFF
    ctest --test-dir build --output-on-failure -j "$JOBS"
    build_web build
    test_web
    ;;
  web)
    build_web
    echo "The game is in build-web/dist/. To play it here:"
    echo "  python3 -m http.server --bind 127.0.0.1 --directory build-web/dist 8000"
    echo "and open http://127.0.0.1:8000/ (any static host serves it, from any path)."
    ;;
  test-web)
    # The browser's board and screenshots are compared with the headless runner's.
    install_missing "${GAME_PACKAGES[@]}"
    build build quorila -DCMAKE_BUILD_TYPE=Release
    build_web build
    test_web
    ;;
  test-clang)
    install_missing "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"
    build build-clang all -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
      -DQUORILA_WERROR=ON -DQUORILA_TESTS=ON -DQUORILA_BENCH=OFF
    ctest --test-dir build-clang --output-on-failure -j "$JOBS"
    ;;
  sanitize)
    install_missing "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"
    sanitize_build all
    # The system libraries' leaks are suppressed, never ours (tools/lsan.supp).
    export LSAN_OPTIONS="print_suppressions=0:suppressions=$PWD/tools/lsan.supp"
    UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$JOBS"
    # Random scripts with the game's invariants checked; --seed N replays a run.
    build-sanitize/quorila_script_fuzz --binary build-sanitize/quorila \
      --seconds "${QUORILA_FUZZ_SECONDS:-100}"
    ;;
  fuzz)
    install_missing "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"
    sanitize_build quorila_fuzz_runner
    # The seed scripts are copied, so that what the fuzzer adds stays out of the repository; a
    # failing input is kept as build-sanitize/crash-*. The runner's own messages (every bad
    # script prints one) are closed off; the fuzzer's reports are not.
    corpus=$(mktemp -d)
    cp tools/fuzz_corpus/* "$corpus"/
    status=0
    build-sanitize/quorila_fuzz_runner -max_total_time="${1:-30}" -close_fd_mask=3 \
      -dict=tools/fuzz_runner.dict -max_len=4096 -timeout=20 -artifact_prefix=build-sanitize/ \
      "$corpus" || status=$?
    rm -rf "$corpus"
    exit $status
    ;;
  bench)
    install_missing "${GAME_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build build quorila_bench -DCMAKE_BUILD_TYPE=Release -DQUORILA_TESTS=OFF -DQUORILA_BENCH=ON
    ./build/quorila_bench "$@"
    ;;
  check)
    # The layers are read from CMake, from a configuration that has every target in it.
    install_missing "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
    cmake -S . -B build-check -G Ninja -DQUORILA_TESTS=ON -DQUORILA_BENCH=ON >/dev/null
    tools/check_layers.py --build build-check
    python3 tests/tools/check_layers_test.py
    tools/check_format.sh
    ;;
  core)
    # As the web build will: the backend is off, so SDL is never looked for.
    install_missing g++ cmake ninja-build libsqlite3-dev libstb-dev fonts-inter
    build build-core quorila_core_smoke -DCMAKE_BUILD_TYPE=Release -DQUORILA_SDL=OFF \
      -DQUORILA_TESTS=OFF -DQUORILA_BENCH=OFF
    ./build-core/quorila_core_smoke
    tools/check_core_links.sh build-core/quorila_core_smoke
    ;;
  package)
    install_missing "${GAME_PACKAGES[@]}" dpkg-dev
    # As Debian builds a package: the distribution's hardening flags (CMake reads no
    # CPPFLAGS, so fortify goes with the compiler's flags) and the binary in /usr/games.
    # Further -D settings (the addresses, QUORILA_HOMEPAGE and the rest) are passed on.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    build build-package all -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
      -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DQUORILA_TESTS=OFF \
      -DQUORILA_BENCH=OFF "$@"
    (cd build-package && cpack -G DEB)
    ;;
  *)
    echo "usage: ./make.sh run|test|test-clang|sanitize|fuzz|bench|check|core|package|web|test-web" >&2
    exit 2
    ;;
esac
