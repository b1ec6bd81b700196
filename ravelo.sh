#!/usr/bin/env bash
# ./ravelo.sh run    build Ravelo and start it with the shipped data
# ./ravelo.sh test   build everything and run every test (what CI runs)
# Installs missing Debian packages first; safe to run again. Never touches a user's
# draw files or set.ini: a data folder the build makes gets the sample and its set.ini,
# an existing one only a missing 36.dat.
set -euo pipefail
cd "$(dirname "$0")"

# A window needs a display; say so instead of Qt's abort, before installing anything.
if [ "${1:-}" = run ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "ravelo.sh run: no display (DISPLAY and WAYLAND_DISPLAY are empty); start it from a desktop session" >&2
    exit 1
fi

# What building and running the program needs; the tests, benchmarks, fuzzers and the
# package check need the rest.
packages=(cmake g++ make qt6-base-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools qt6-charts-dev libqt6opengl6-dev librsvg2-bin libglib2.0-dev fonts-noto-cjk
          xdg-utils x11-utils)
[ "${1:-}" = run ] || packages+=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
                                 dpkg-dev file lintian desktop-file-utils appstream strace
                                 g++-mingw-w64-x86-64-posix wine64 googletest)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
build() {  # build DIR [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null &&
        cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
run)
    # A display that is named but cannot be reached fails as quickly, before the build.
    if [ -z "${QT_QPA_PLATFORM:-}" ]; then
        if [ -n "${DISPLAY:-}" ]; then
            xdpyinfo >/dev/null 2>&1 || {
                echo "ravelo.sh run: cannot connect to display $DISPLAY; start it from a desktop session" >&2
                exit 1
            }
        elif [ ! -S "${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$WAYLAND_DISPLAY" ] &&
            [ ! -S "$WAYLAND_DISPLAY" ]; then
            echo "ravelo.sh run: no Wayland display at $WAYLAND_DISPLAY; start it from a desktop session" >&2
            exit 1
        fi
    fi
    # Only the program: no tests or benchmarks to configure or build.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRAVELO_BUILD_UI=ON -DRAVELO_SANITIZE=OFF \
        -DRAVELO_BUILD_TESTS=OFF -DRAVELO_BUILD_BENCH=OFF -DRAVELO_BUILD_FUZZ=OFF >/dev/null
    cmake --build build -j "$jobs" --target Ravelo
    exec build/Ravelo/ravelo
    ;;
test)
    # Every suite runs even when one before it failed, and the last line counts what ran
    # from ctest's own results, printed whether the run passed or not.
    summary=()   # one entry a suite: "build: 451 passed, 0 failed, 0 skipped"
    failed=0
    totals() {   # totals JUNIT-FILE: what ctest reports for each test it was given
        awk '
            /<testcase / { if (match($0, /status="[a-z]*"/)) status = substr($0, RSTART + 8, RLENGTH - 9)
                           if (status == "run") passed++
                           else if (status == "fail") failed++
                           else if (status == "disabled") skipped++
                           else if (status != "notrun") failed++ }
            # A test that did not run was skipped only when it said so: a missing
            # program or a failed fixture is a failure, as ctest counts it.
            status == "notrun" && /<skipped / { if ($0 ~ /message="SKIP_/) skipped++; else failed++
                                                status = "" }
            END { printf "%d passed, %d failed, %d skipped", passed, failed, skipped }' "$1"
    }
    suite() {    # suite DIR [ENV=VALUE...]: the name check, then every test of DIR
        local dir=$1; shift
        tests/check_test_names.sh "$dir" || failed=1
        rm -f "$dir/junit.xml"
        env "$@" ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$jobs" \
            --no-tests=error --output-junit junit.xml || failed=1
        if [ -f "$dir/junit.xml" ]; then
            summary+=("$dir: $(totals "$dir/junit.xml")")
        else
            summary+=("$dir: no results"); failed=1
        fi
    }
    fuzzed=""
    report() {
        local line="" entry
        for entry in "${summary[@]}"; do line+="$entry; "; done
        line+=${fuzzed:-"fuzzers: not run"}
        ((failed)) && echo "tests FAILED: $line" || echo "tests passed: $line"
    }
    trap 'status=$?; ((status)) && failed=1; report' EXIT
    # Everything, whatever an earlier configure left in the cache. A hung test fails
    # after 5 minutes instead of eating CI's time. A suite whose build fails is not run.
    if build build -DRAVELO_BUILD_UI=ON -DRAVELO_BUILD_TESTS=ON -DRAVELO_BUILD_BENCH=ON \
        -DRAVELO_BUILD_FUZZ=ON -DRAVELO_SANITIZE=OFF; then
        suite build
    else
        summary+=("build: did not build"); failed=1
    fi
    # The package again from a build of its own, made as the README's Install section
    # makes it, in another folder: the two .deb files must be the same bytes.
    if build build-deb -DRAVELO_BUILD_UI=ON -DRAVELO_BUILD_TESTS=OFF -DRAVELO_BUILD_BENCH=OFF \
        -DRAVELO_BUILD_FUZZ=OFF -DRAVELO_SANITIZE=OFF &&
        packaging/check-reproducible.sh build build-deb; then
        summary+=("package: reproducible")
    else
        summary+=("package: NOT reproducible"); failed=1
    fi
    # Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
    if build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELO_SANITIZE=ON \
        -DRAVELO_BUILD_UI=ON -DRAVELO_BUILD_TESTS=ON -DRAVELO_BUILD_BENCH=OFF \
        -DRAVELO_BUILD_FUZZ=OFF; then
        suite build-asan UBSAN_OPTIONS=print_stacktrace=1
    else
        summary+=("build-asan: did not build"); failed=1
    fi
    # The core (platform, engine, settings) and its tests again, cross-built for Windows
    # and run under Wine; the prefix is made in build-win/wine at the first configure.
    if build build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
        -DRAVELO_BUILD_UI=OFF -DRAVELO_BUILD_TESTS=ON -DRAVELO_BUILD_BENCH=OFF; then
        suite build-win
    else
        summary+=("build-win: did not build"); failed=1
    fi
    # The readers of draw files and set.ini under libFuzzer, a minute each; counted by
    # the inputs each one executed.
    fuzzlog=$(mktemp)
    RAVELO_FUZZ_BUILD=build/fuzz fuzz/run.sh 60 2>&1 | tee "$fuzzlog" || failed=1
    fuzzed="fuzzers: $(awk '/ runs$/ { n++; runs += $(NF - 1) } /FINDING/ { f++ }
        END { printf "%d ran, %d inputs executed, %d findings", n + f, runs, f }' "$fuzzlog")"
    rm -f "$fuzzlog"
    # A fuzzer missing from the count (its build failed) fails the run too.
    [[ $fuzzed == "fuzzers: 3 ran, "* ]] || failed=1
    exit $failed
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
