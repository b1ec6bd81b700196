#!/usr/bin/env bash
# tests/wine_gtest.sh REPORTS WINESERVER -- EMULATOR... -- PROGRAM [ARGS...]
# How ctest runs a GoogleTest program of the Windows build under Wine (EMULATOR is the
# toolchain's `env VAR=VALUE... wine64`). Each program runs once, whole, in one Wine
# process, and every test's result is read from that run's own report (GoogleTest's
# XML): a Wine process that stumbles while it exits, after its tests reported, fails
# nothing, and a test that failed, or a run that crashed before it reported, still fails.
#   PROGRAM                          runs every test, writes REPORTS/<program>.xml and .log;
#                                    fails only when there is no whole report
#   PROGRAM --gtest_list_tests       the listing ctest discovers the tests from
#   PROGRAM --gtest_filter=NAME ...  the result of the test NAME in that report
# All Wine processes of a run share one server, which stays a minute after the last.
# Wine's output goes through files, never our own output: the processes Wine starts
# beside the program live as long as its server and would hold it open, and ctest waits
# for its end.
set -uo pipefail

reports=$1 wineserver=$2
shift 2
[ "${1:-}" = -- ] && shift
wine=""
while (($#)) && [ "$1" != -- ]; do
    case $1 in
    env) ;;
    *=*) export "${1?}" ;;
    *) wine=$1 ;;
    esac
    shift
done
shift
program=$1
shift

# A report is whole when it closes its last element (written on Windows: CRLF).
complete() { [ -s "$1" ] && [ "$(tail -n 1 "$1" | tr -d '\r')" = "</testsuites>" ]; }
startServer() { "$wineserver" -p60 </dev/null &>/dev/null || true; }  # 2: one runs already

report=$reports/$(basename "$program" .exe).xml
log=${report%.xml}.log

case "${1:-}" in
"")
    mkdir -p "$reports"
    rm -f "$report" "$log"
    startServer
    "$wine" "$program" "--gtest_output=xml:Z:$report" </dev/null &>"$log"
    status=$?
    cat "$log"
    if ! complete "$report"; then
        echo "$program ended (status $status) before it wrote its whole report $report" >&2
        exit 1
    fi
    # The tests' own results are in the report; they pass or fail one by one.
    echo "report of every test: $report (the program ended with status $status)"
    ;;
--gtest_list_tests)
    listing=$(mktemp -d)
    trap 'rm -rf "$listing"' EXIT
    startServer
    "$wine" "$program" "$@" "--gtest_output=xml:Z:$listing/list.xml" </dev/null &>"$listing/out"
    status=$?
    cat "$listing/out"
    # The listing is whole when the program got as far as writing it out as XML too.
    complete "$listing/list.xml" && exit 0
    exit $((status ? status : 1))
    ;;
--gtest_filter=*)
    name=${1#--gtest_filter=}
    suite=${name%%.*} test=${name#*.}
    if ! complete "$report"; then
        echo "no report $report: the whole run of $program did not finish" >&2
        exit 1
    fi
    # Names hold letters, digits, _ and / only, so they appear in the report as they are.
    awk -v suite="$suite" -v test="$test" -v name="$name" -v logfile="$log" '
        function result() {
            if (failed) { print "[  FAILED  ] " name; exit 1 }
            if (skipped) { print "[  SKIPPED ] " name; exit 0 }
            print "[       OK ] " name; exit 0
        }
        { sub(/\r$/, "") }
        !found && index($0, "<testcase name=\"" test "\" ") &&
            index($0, " classname=\"" suite "\"") {
            found = 1
            print "[ RUN      ] " name
            if ($0 ~ /result="skipped"/) skipped = 1
            if ($0 !~ /status="run"/) { print "not run in the whole run"; failed = 1 }
            if ($0 ~ /\/>$/) result()
            next
        }
        found && /<\/testcase>/ { result() }
        found && /<failure / { failed = 1; text = 1 }
        found && /<skipped / { text = 1 }
        found && text {
            line = $0
            sub(/.*<!\[CDATA\[/, "", line)
            if (sub(/\]\]>.*/, "", line)) text = 0
            print line
        }
        END {
            if (!found) {
                print "no result for " name " in the whole run (its output: " logfile ")"
                exit 1
            }
        }' "$report"
    ;;
*)
    echo "$0: unexpected arguments: $*" >&2
    exit 2
    ;;
esac
