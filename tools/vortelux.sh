#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the project and runs the standalone program or the tests.
#   tools/vortelux.sh run     build, then start the standalone program
#   tools/vortelux.sh test    build, then run every test (the sanitizer builds included)
#   tools/vortelux.sh build   build only
#   tools/vortelux.sh bench   build, then run the benchmarks
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORTELUX_BUILD_DIR:-$root/build}"
jobs="${VORTELUX_JOBS:-$(nproc)}"

packages=(build-essential cmake ninja-build pkg-config git
          juce-modules-source nlohmann-json3-dev libeigen3-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth python3-numpy clang libclang-rt-14-dev)
# Needed by the tests only: Ardour, the real VST3 host of the hosted session test; the MinGW-w64
# cross compiler and Wine, for the Windows build and its checks.
test_packages=(ardour g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64)

setup() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$build" -j "$jobs"
}

# A display for the GUI tests and the standalone smoke test.
with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 2560x1600x24" "$@"; fi
}

run_tests() {
    with_display ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900
    # Sanitizer builds: the tests that exercise threads, state parsing and the audio path.
    if [ -x "$root/tools/sanitizer-tests.sh" ]; then
        with_display "$root/tools/sanitizer-tests.sh" "$build"
    fi
}

command="${1:-test}"
[ "$command" = test ] && packages+=("${test_packages[@]}")
setup
case "$command" in
    run)
        configure_and_build
        exec "$build/targets/VORTELUX_artefacts/Release/Standalone/VORTE LUX"
        ;;
    test)
        configure_and_build
        run_tests
        ;;
    build)
        configure_and_build
        ;;
    bench)
        configure_and_build
        "$build/bench/vortelux_bench" --benchmark_counters_tabular=true
        ;;
    *)
        echo "usage: $0 run|test|build|bench" >&2
        exit 2
        ;;
esac
