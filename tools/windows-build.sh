#!/usr/bin/env bash
# Cross-builds the Windows deliverables with MinGW-w64 and checks them under Wine:
#   tools/windows-build.sh [LINUX_BUILD_DIR]
# LINUX_BUILD_DIR (default build/) is the project's Linux build: its artwork generator draws the
# pictures, and its VST3 and check host give the reference render. The Windows build goes to
# LINUX_BUILD_DIR/windows (VORTELUX_WINDOWS_BUILD_DIR moves it), built with VORTELUX_JOBS jobs.
#  1. libpng and libjpeg-turbo, built for Windows from Debian's source packages (once)
#  2. the standalone program, the VST3 bundle and the check host, cross-built
#  3. they import nothing but Windows' own DLLs
#  4. under Wine, on a display of its own: the check host loads the Windows VST3 (one plug-in "VORTE
#     LUX" by "Pellan Sound" with our parameters) and renders a guitar-like signal, which must match
#     the Linux VST3's render within -100 dB; the plug-in's editor opens and makes the preset folder
#     in the user's documents; the standalone program starts, keeps running for 6 s and shows its
#     editor
# Ends with 77 (a skip for ctest) when the cross compiler, Wine or Xvfb is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux="$(realpath -m "${1:-$root/build}")"
out="$(realpath -m "${VORTELUX_WINDOWS_BUILD_DIR:-$linux/windows}")"
jobs="${VORTELUX_JOBS:-$(nproc)}"
toolchain="$root/cmake/MinGW-w64.cmake"
match_limit_db=-100

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump wine winepath wineserver Xvfb dpkg-source; do
    if ! command -v "$tool" > /dev/null; then
        echo "skipped: $tool is not installed (tools/vortelux.sh installs what the Windows build needs)"
        exit 77
    fi
done

# The time of every step, printed at the end.
seconds_since() { awk -v now="$(date +%s.%N)" -v then="$1" 'BEGIN { printf "%6.1f", now - then }'; }
started=$(date +%s.%N)
current=""
timings=()
step() {
    if [ -n "$current" ]; then timings+=("$(seconds_since "$step_started") s  $current"); fi
    step_started=$(date +%s.%N)
    current="$1"
    if [ -n "$current" ]; then echo "== $current"; fi
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# --- Windows builds of the image libraries that Debian's JUCE decodes with -----------------------
deps="$out/deps"
prefix="$deps/prefix"
build_dependencies() {
    local apt="$deps/apt" src="$deps/src"
    rm -rf "$apt" "$src" "$prefix"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
    # The machine's own package sources, for source packages; apt keeps their lists apart from its own.
    [ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt/sources.list"
    touch "$apt/sources.list"
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] && sed 's/^Types: deb$/Types: deb-src/' "$list" > "$apt/sources.list.d/$(basename "$list")"
    done
    for list in /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] && sed -n 's/^deb /deb-src /p' "$list" > "$apt/sources.list.d/$(basename "$list")"
    done
    local options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d"
                   -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache")
    apt-get -q "${options[@]}" update
    (cd "$src" && apt-get -q "${options[@]}" source --download-only libpng1.6 libjpeg-turbo)
    (cd "$src" && dpkg-source -x libpng1.6_*.dsc libpng && dpkg-source -x libjpeg-turbo_*.dsc libjpeg-turbo)

    local common=(-G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix")
    cmake "${common[@]}" -S "$src/libpng" -B "$deps/build-libpng" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
    cmake --build "$deps/build-libpng" -j "$jobs"
    cmake --install "$deps/build-libpng"
    cmake "${common[@]}" -S "$src/libjpeg-turbo" -B "$deps/build-libjpeg" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    cmake --build "$deps/build-libjpeg" -j "$jobs"
    cmake --install "$deps/build-libjpeg"
    # JUCE's loader uses the library's internal declarations, which Debian's -dev package installs too.
    cp "$src/libjpeg-turbo/jpegint.h" "$prefix/include/"
    touch "$prefix/.complete"
}

step "Linux build: artwork generator, VST3 and check host"
[ -f "$linux/CMakeCache.txt" ] || cmake -G Ninja -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release
cmake --build "$linux" -j "$jobs" --target vortelux_artwork VORTELUX_VST3 vortelux_vst3_check
linux_check="$linux/tests/windows/vortelux_vst3_check"
linux_vst3="$linux/targets/VORTELUX_artefacts/Release/VST3/VORTE LUX.vst3"

step "libpng and libjpeg-turbo for Windows"
if [ -f "$prefix/.complete" ]; then echo "built before, in $prefix"; else build_dependencies; fi

step "cross-build: standalone program, VST3 bundle, check host"
windows="$out/build"
cmake -G Ninja -S "$root" -B "$windows" --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DVORTELUX_ARTWORK_GENERATOR="$linux/tools/artwork/vortelux_artwork" \
    -DVORTELUX_BUILD_BENCHMARKS=OFF > "$out/configure.log" || { cat "$out/configure.log"; fail "configuring"; }
cmake --build "$windows" -j "$jobs" --target VORTELUX_Standalone VORTELUX_VST3 vortelux_vst3_check
standalone="$windows/targets/VORTELUX_artefacts/Release/Standalone/VORTE LUX.exe"
vst3="$windows/targets/VORTELUX_artefacts/Release/VST3/VORTE LUX.vst3"
vst3_module="$vst3/Contents/x86_64-win/VORTE LUX.vst3"
windows_check="$windows/tests/windows/vortelux_vst3_check.exe"
for file in "$standalone" "$vst3_module" "$windows_check"; do
    [ -f "$file" ] || fail "missing $file"
    echo "built ${file#"$windows/"} ($(du -h "$file" | cut -f1))"
done

# --- Wine on a display of its own ----------------------------------------------------------------
export WINEPREFIX="$out/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine links the user's documents and desktop to HOME: a folder of the build's own keeps them there.
export HOME="$out/wine-home"
mkdir -p "$HOME" "$out/screen"
cleanup() {
    wineserver -k 2> /dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null
    wait 2> /dev/null || true
}
trap cleanup EXIT
exec 3> "$out/screen/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -fbdir "$out/screen" -nolisten tcp > "$out/screen/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$out/screen/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$out/screen/display")"

step "Wine prefix"
if [ -d "$WINEPREFIX/drive_c/windows/system32" ]; then echo "made before, in $WINEPREFIX"; else timeout 300 wineboot --init; fi
wineserver -w
system32="$WINEPREFIX/drive_c/windows/system32"

step "the files import only Windows' own DLLs"
for file in "$standalone" "$vst3_module" "$windows_check"; do
    while read -r dll; do
        [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] \
            || fail "$(basename "$file") needs $dll, which Windows does not have"
    done < <(x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ { print $3 }' | sort -u)
    echo "$(basename "$file"): $(x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ { print $3 }' | sort -u | tr '\n' ' ')"
done

step "renders through the Windows and the Linux VST3"
checks="$out/checks"
rm -rf "$checks"
mkdir -p "$checks"
cd "$checks"
windows_bundle="$(winepath -w "$vst3")"
for rate in 48000 44100; do
    "$linux_check" signal "guitar-$rate.wav" "$rate"
    "$linux_check" render "$linux_vst3" "guitar-$rate.wav" "linux-$rate.wav" > "linux-$rate.log" \
        || { cat "linux-$rate.log"; fail "the Linux render at $rate Hz"; }
    timeout 300 wine "$windows_check" render "$windows_bundle" "guitar-$rate.wav" "windows-$rate.wav" \
        || fail "the Windows render at $rate Hz"
    "$linux_check" compare "linux-$rate.wav" "windows-$rate.wav" "$match_limit_db" \
        || fail "the Windows render at $rate Hz differs from the Linux one"
done

step "the plug-in's editor under Wine"
# The editor makes the preset folder in the user's documents (Wine's, below HOME) when it opens.
rm -rf "$HOME/VORTELUX"
timeout 300 wine "$windows_check" editor "$windows_bundle" || fail "the editor in the Windows VST3"
wineserver -w

step "the standalone program under Wine"
wine "$standalone" > "$checks/standalone.log" 2>&1 &
program=$!
sleep 6
kill -0 "$program" 2> /dev/null || { cat "$checks/standalone.log"; fail "the standalone program ended early"; }
echo "still running after 6 s"
cp "$out/screen/Xvfb_screen0" "$checks/standalone.xwd"
/usr/bin/python3 "$root/tests/host/check_standalone_screen.py" "$root/tools/screenshots" "$checks/standalone.xwd" \
    || fail "the standalone program's window"
/usr/bin/python3 "$root/tools/screenshots/xwd_to_png.py" "$checks/standalone.xwd" "$checks/standalone.png"
wineserver -k
wait "$program" 2> /dev/null || true

step ""
echo
echo "Windows build and checks in $out:"
printf '%s\n' "${timings[@]}"
echo "$(seconds_since "$started") s  in all"
