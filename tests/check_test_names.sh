#!/usr/bin/env bash
# tests/check_test_names.sh BUILD_DIR...
# Fails when a ctest name in a build folder cannot be relied on: one that holds a
# parameter's bytes ("-byte object"), a control character or a line break, anything but
# letters, digits and _ . / - (a printed parameter), a table whose
# rows are named only by their place (/0, /1 ...: no name generator), or names that differ
# between two discoveries of the same programs. ctest -R, timing data and the history of
# a test all go by these names.
set -euo pipefail

status=0
fail() {
    echo "test names in $dir: $*" >&2
    status=1
}

for dir in "$@"; do
    listing=$(mktemp)
    again=$(mktemp)
    trap 'rm -f "$listing" "$again"' EXIT
    ctest --test-dir "$dir" -N >"$listing"
    # A name with a line break spills onto lines of its own.
    if grep -vE '^(Internal ctest changing into directory: |Test project |  Test +#[0-9]+: |Total Tests: |$)' "$listing" >&2; then
        fail "the lines above are parts of names that hold a line break"
    fi
    if LC_ALL=C grep -qP '[\x00-\x08\x0b-\x1f\x7f]' "$listing"; then
        LC_ALL=C grep -aP '[\x00-\x08\x0b-\x1f\x7f]' "$listing" | cat -A >&2
        fail "the names above hold control characters"
    fi
    if grep -F -- '-byte object' "$listing" >&2; then
        fail "the names above hold a parameter's bytes"
    fi
    # Beyond that, a name is Suite.Test/row (or a plain word): no printed values in it.
    if sed -n 's/^  Test *#[0-9]*: //p' "$listing" | LC_ALL=C grep -v '^[A-Za-z0-9_./-]*$' >&2; then
        fail "the names above hold more than Suite.Test/row (letters, digits, _ . / -)"
    fi
    # Rows named 0, 1, 2 ... n-1 and nothing else: the table has no name generator.
    if ! sed -n 's/^  Test *#[0-9]*: //p' "$listing" | awk -F/ '
        NF >= 3 { row = $NF; sub("/[^/]*$", "", $0); rows[$0] = rows[$0] " " row; n[$0]++ }
        END {
            bad = 0
            for (t in n) {
                split(substr(rows[t], 2), r, " ")
                byPlace = 1
                for (i = 1; i <= n[t]; i++) if (r[i] != i - 1) byPlace = 0
                if (byPlace) { print t "/0 .. " t "/" n[t] - 1 > "/dev/stderr"; bad = 1 }
            }
            exit bad
        }'; then
        fail "the tables above name their rows by place only: give them a name generator"
    fi
    # Discover again from scratch: the same programs must give the same names.
    find "$dir" -name '*\[[0-9]*\]_tests.cmake' -delete
    ctest --test-dir "$dir" -N >"$again"
    if ! diff <(sed -n 's/^  Test *#[0-9]*: //p' "$listing" | sort) \
        <(sed -n 's/^  Test *#[0-9]*: //p' "$again" | sort) >&2; then
        fail "the names above differ between two discoveries"
    fi
    ((status)) || echo "test names in $dir: $(grep -c '^  Test ' "$again"), readable and stable"
    rm -f "$listing" "$again"
    trap - EXIT
done
exit $status
