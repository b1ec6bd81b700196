#!/usr/bin/env bash
# fuzz/run.sh [SECONDS]   build the fuzzers in build-fuzz (or $RAVELO_FUZZ_BUILD, such as
# build/fuzz where -DRAVELO_BUILD_FUZZ=ON put them) and run each for SECONDS
# (default 60), side by side, on a copy of its corpus, so that fuzz/corpus stays as
# committed. Exits non-zero on any finding; the input that caused it is kept in
# <that folder>/findings/ and replays with: <that folder>/<name>_fuzzer <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi
fuzzers=(drawfile inifile largefile)

out=${RAVELO_FUZZ_BUILD:-build-fuzz}
cmake -S fuzz -B "$out" -DCMAKE_CXX_COMPILER="$(command -v clang++)" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j "$(nproc)"

# Corpus copies and the fuzzers' own files go to memory when it can, and always away.
shm=/dev/shm; [ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
work=$(mktemp -d "$shm/ravelo-fuzz.XXXXXX")
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
findings=$out/findings
mkdir -p "$findings"

for name in "${fuzzers[@]}"; do
    cp -R "fuzz/corpus/$name" "$work/$name"
    TMPDIR=$work "$out/${name}_fuzzer" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=30 \
        -dict="fuzz/$name.dict" -artifact_prefix="$findings/$name-" -print_final_stats=1 \
        "$work/$name" >"$work/$name.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!fuzzers[@]}"; do
    name=${fuzzers[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
        echo "$name: no findings in ${seconds} s, ${runs:-?} runs"
    else
        status=1
        echo "$name: FINDING (input kept in $findings/):" >&2
        grep -v '^#[0-9]' "$work/$name.log" | tail -n 60 >&2
    fi
done
pids=()
exit $status
