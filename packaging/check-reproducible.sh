#!/usr/bin/env bash
# packaging/check-reproducible.sh BUILD_DIR OTHER_BUILD_DIR
# Packs both builds of the same sources (in different folders, with other options) and
# requires byte-identical .deb files: every file is dated by the last commit and no
# build folder or time reaches the program.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/ravelo-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
debs=()
for build in "${1:?usage: $0 BUILD_DIR OTHER_BUILD_DIR}" "${2:?usage: $0 BUILD_DIR OTHER_BUILD_DIR}"; do
    out=$work/${#debs[@]}
    cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 ||
        { cat "$out.log" >&2; echo "check-reproducible: cpack failed in $build" >&2; exit 1; }
    debs+=("$(echo "$out"/ravelo_*.deb)")
done
if ! cmp "${debs[0]}" "${debs[1]}"; then
    # Which members differ, to start looking from.
    for deb in "${debs[@]}"; do
        mkdir -p "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
    done
    diff -r "${debs[0]}.x" "${debs[1]}.x" >&2 || true
    echo "check-reproducible: the two packages differ" >&2
    exit 1
fi
echo "check-reproducible: $(basename "${debs[0]}") is the same from $1 and $2 ($(stat -c %s "${debs[0]}") bytes)"
