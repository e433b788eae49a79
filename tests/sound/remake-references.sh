#!/usr/bin/env bash
# Remakes the sound references from this checkout's captures and cabinets, rendered by the audio code
# as it was before the speed work: the commit that added this script, built in a temporary worktree
# with resources/models and resources/cabinets copied from this checkout.
#   tests/sound/remake-references.sh              the test suite's references (tests/sound/references)
#   tests/sound/remake-references.sh --full DIR   also the complete set (420 files, about 200 MB) in DIR
# VORTELUX_JOBS sets the build jobs (default 4).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
full=""
if [ "${1:-}" = "--full" ]; then
    full="$(realpath -m "${2:?--full needs a folder}")"
fi
jobs="${VORTELUX_JOBS:-4}"

commit="$(git -C "$root" log --diff-filter=A --format=%H -- tests/sound/remake-references.sh | tail -n 1)"
[ -n "$commit" ] || { echo "cannot find the commit that added this script" >&2; exit 1; }

work="$(mktemp -d)"
cleanup() {
    git -C "$root" worktree remove --force "$work/source" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

git -C "$root" worktree add --detach "$work/source" "$commit" >/dev/null
rm -rf "$work/source/resources/models" "$work/source/resources/cabinets"
cp -r "$root/resources/models" "$root/resources/cabinets" "$work/source/resources/"

cmake -G Ninja -S "$work/source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
      -DVORTELUX_BUILD_BENCHMARKS=OFF -DVORTELUX_BUILD_DELIVERABLES=OFF >/dev/null
cmake --build "$work/build" -j "$jobs" --target vortelux_sound_render
render="$work/build/tests/sound/vortelux_sound_render"

"$render" write-test "$root/tests/sound/references"
if [ -n "$full" ]; then
    # Four renderers side by side, the block-1 renders being the slow ones.
    pids=()
    for part in "--rates 96000 --blocks 1" "--rates 48000 --blocks 1" "--rates 44100 --blocks 1" "--blocks 7,64,512"; do
        # shellcheck disable=SC2086
        "$render" write "$full" $part >/dev/null &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    echo "wrote $(ls "$full" | wc -l) files to $full (from commit $commit)"
fi
