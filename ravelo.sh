#!/usr/bin/env bash
# ./ravelo.sh run    build Ravelo and start it with the shipped data
# ./ravelo.sh test   build everything and run every test (what CI runs)
# Installs missing Debian packages first; safe to run again. Never touches a user's
# draw files or set.ini: the build only adds data/36.dat where none is there yet.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ make libgtest-dev libbenchmark-dev qt6-base-dev fonts-noto-cjk
          clang libclang-rt-14-dev xdg-utils)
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
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
run)
    build build
    exec build/Ravelo/Ravelo
    ;;
test)
    build build
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
