#!/usr/bin/env bash
# packaging/check-package-tools.sh BUILD_DIR
# cpack from BUILD_DIR with one of the tools the package's dependencies come from made
# unfindable (a private mount hides it; CPack looks beyond PATH): it must fail, say which
# tool is missing, and leave no package behind.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
cpack=$(command -v cpack)
work=$(mktemp -d "${TMPDIR:-/tmp}/ravelo-package-tools.XXXXXX")
trap 'rm -rf "$work"' EXIT
# As root a mount namespace of our own; otherwise inside a user namespace as well.
hide=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || hide=(unshare --map-root-user --mount --propagation private)
failed=0

for missing in dpkg-shlibdeps file; do
    tool=$(command -v "$missing") || { echo "$missing is not installed here" >&2; exit 1; }
    mkdir -p "$work/$missing"
    status=0
    # /dev/null over the program: there, but not executable, so find_program skips it.
    "${hide[@]}" sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$(readlink -f "$tool")" \
        "$cpack" --config "$build/CPackConfig.cmake" -B "$work/$missing/out" \
        >"$work/$missing/log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        echo "without $missing: cpack succeeded" >&2
        cat "$work/$missing/log" >&2
        failed=1
    elif ! grep -q "$missing is missing" "$work/$missing/log"; then
        echo "without $missing: cpack failed without naming it:" >&2
        cat "$work/$missing/log" >&2
        failed=1
    elif compgen -G "$work/$missing/out/*.deb" >/dev/null; then
        echo "without $missing: a package was left behind" >&2
        failed=1
    else
        echo "without $missing: cpack refused (status $status)"
    fi
done
exit "$failed"
