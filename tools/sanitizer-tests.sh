#!/usr/bin/env bash
# Builds the tests twice more, with ThreadSanitizer and with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build folders of their own beside the main one, and runs in each
# the tests that exercise threads, the audio path and state parsing; the address build also runs
# the state fuzz test for a bounded count.
#   tools/sanitizer-tests.sh [main build folder]      (default: build/ in the checkout)
# The sanitizer folders are <main build folder>-tsan and <main build folder>-asan.
# VORTELUX_JOBS sets the build jobs (default: all cores); VORTELUX_FUZZ_ITERATIONS and
# VORTELUX_FUZZ_SECONDS bound the fuzz run (default 20000 blocks or 120 seconds).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
main="$(realpath -m "${1:-$root/build}")"
jobs="${VORTELUX_JOBS:-$(nproc)}"
fuzz_iterations="${VORTELUX_FUZZ_ITERATIONS:-20000}"
fuzz_seconds="${VORTELUX_FUZZ_SECONDS:-120}"

# The amp-model window and its stress test, the delay lines' ring read, the cabinets, the
# no-allocation tests of the audio path, the calls from hosts' threads and the state tests; the
# editor's pictures decoded side by side and in the background.
filter='*AmpWindow*:*RingRead*:*CabinetSwitch*:*UserCabinet*:*NoAllocation*:*HostThreads*:ProcessorState*:StateMigration*:StateValues*'
filter="$filter:EmbeddedImages*"

# The conformance documents, where the main build found them.
conformance=()
if [ -f "$main/CMakeCache.txt" ]; then
    dir="$(sed -n 's/^VORTELUX_CONFORMANCE_DIR:[A-Z]*=//p' "$main/CMakeCache.txt")"
    [ -n "$dir" ] && conformance=("-DVORTELUX_CONFORMANCE_DIR=$dir")
fi

suppressions="$root/tools/sanitizers/tsan.supp"
export TSAN_OPTIONS="second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
[ -f "$suppressions" ] && export TSAN_OPTIONS="suppressions=$suppressions $TSAN_OPTIONS"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

failures=()
timings=()

# build <folder> <sanitizers> <targets...>
build() {
    local folder="$1" sanitize="$2"
    shift 2
    cmake -G Ninja -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=Release "${conformance[@]}" \
          "-DVORTELUX_SANITIZE=$sanitize" -DVORTELUX_BUILD_DELIVERABLES=OFF -DVORTELUX_BUILD_BENCHMARKS=OFF
    cmake --build "$folder" -j "$jobs" --target "$@"
}

# step <name> <command...>: runs the command, notes its time and whether it failed.
step() {
    local name="$1" start=$SECONDS
    shift
    echo "== $name"
    if "$@"; then
        timings+=("$name: $((SECONDS - start)) s")
    else
        timings+=("$name: $((SECONDS - start)) s, FAILED")
        failures+=("$name")
    fi
}

thread="$main-tsan"
step "thread build" build "$thread" thread vortelux_tests
if [ -x "$thread/tests/vortelux_tests" ]; then
    step "thread tests" "$thread/tests/vortelux_tests" --gtest_filter="$filter" --gtest_brief=1
fi

address="$main-asan"
step "address build" build "$address" "address;undefined" vortelux_tests vortelux_state_fuzz
if [ -x "$address/tests/vortelux_tests" ]; then
    step "address tests" "$address/tests/vortelux_tests" --gtest_filter="$filter" --gtest_brief=1
fi
if [ -x "$address/tests/fuzz/vortelux_state_fuzz" ]; then
    step "address state fuzz" bash -c "cd '$address/tests/fuzz' && ./vortelux_state_fuzz --iterations $fuzz_iterations --seconds $fuzz_seconds"
fi

echo "== sanitizer runs"
printf '   %s\n' "${timings[@]}"
if [ ${#failures[@]} -gt 0 ]; then
    echo "failed: ${failures[*]}" >&2
    exit 1
fi
