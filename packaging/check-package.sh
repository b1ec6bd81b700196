#!/usr/bin/env bash
# packaging/check-package.sh BUILD_DIR
# Builds the .deb from BUILD_DIR with CPack, checks it with lintian (any error or warning
# fails, and so does any remark on hardening or stripping), unpacks it into a temporary
# root (nothing is installed into the system), checks its fields and file list, validates
# the desktop entry and the metainfo, then starts the unpacked program on the offscreen platform with
# a temporary home, as a first start: the user's data folder must appear with the sample
# and its set.ini, the sample's table must be loaded, and nothing outside that home may
# be written (every file call is traced).
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli strace; do
    command -v "$tool" >/dev/null || { echo "check-package: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ravelo-package.XXXXXX")
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/ravelo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one ravelo_*.deb"
deb=${debs[0]}

# Debian's own checks, pedantic ones and remarks included. The overrides shipped in the
# package (the placeholder maintainer address) are the only ones.
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }
# Hardened and stripped as Debian's programs are. Fortification is compiled in, but
# lintian's remark that no fortified call is made stays: no call of ours is one whose
# buffer size the compiler knows, so there is none to fortify.
if grep -E '^[EWIP]: .*(hardening-|binary-has-unneeded-section|unstripped-binary)' "$work/lintian.log" |
    grep -v 'hardening-no-fortify-functions' >&2; then
    fail "the program is not hardened or not stripped as Debian's are"
fi

# The control fields: dependencies from the program's shared libraries, and the rest filled.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = ravelo ] || fail "package name"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks Qt Widgets: $(field Depends)"
field Depends | grep -q 'libc6' || fail "Depends lacks libc6: $(field Depends)"
for name in Version Architecture Maintainer Section Description; do
    [ -n "$(field "$name")" ] || fail "empty control field $name"
done
[ "$(field Description | wc -l)" -gt 1 ] || fail "Description has no long part"

root=$work/root
dpkg-deb -x "$deb" "$root"
expected="usr/bin/ravelo
usr/share/applications/org.ravelo.Ravelo.desktop
usr/share/doc/ravelo/changelog.gz
usr/share/doc/ravelo/copyright
usr/share/icons/hicolor/128x128/apps/org.ravelo.Ravelo.png
usr/share/icons/hicolor/16x16/apps/org.ravelo.Ravelo.png
usr/share/icons/hicolor/256x256/apps/org.ravelo.Ravelo.png
usr/share/icons/hicolor/32x32/apps/org.ravelo.Ravelo.png
usr/share/icons/hicolor/48x48/apps/org.ravelo.Ravelo.png
usr/share/icons/hicolor/64x64/apps/org.ravelo.Ravelo.png
usr/share/icons/hicolor/scalable/apps/org.ravelo.Ravelo.svg
usr/share/lintian/overrides/ravelo
usr/share/man/man1/ravelo.1.gz
usr/share/metainfo/org.ravelo.Ravelo.metainfo.xml
usr/share/ravelo/36.dat
usr/share/ravelo/set.ini
usr/share/ravelo/translations/ravelo_en.qm
usr/share/ravelo/translations/ravelo_zh_TW.qm"
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || {
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    fail "file list differs (- expected, + packaged)"
}
# The version is the project's everywhere it is written.
version=$(field Version)
zcat "$root/usr/share/doc/ravelo/changelog.gz" | head -1 | grep -qF "ravelo ($version)" ||
    fail "changelog is not of version $version"
grep -qF "<release version=\"$version\" date=" "$root/usr/share/metainfo/org.ravelo.Ravelo.metainfo.xml" ||
    fail "metainfo has no dated release $version"
zcat "$root/usr/share/man/man1/ravelo.1.gz" | head -1 | grep -qF "Ravelo $version" ||
    fail "manual page is not of version $version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/ravelo" --version)" = "Ravelo $version" ] ||
    fail "ravelo --version does not say $version"
for option in --help --help-all --version; do
    zcat "$root/usr/share/man/man1/ravelo.1.gz" | grep -qF -- "${option//-/\\-}" ||
        fail "the manual page does not list $option"
done
program=$root/usr/bin/ravelo
elf() { readelf -W "$@" "$program"; }  # whole, so that a grep that stops early breaks no pipe
[[ "$(elf -d)" == *"FLAGS"*"BIND_NOW"* ]] || fail "not linked with -z now"
[[ "$(elf -l)" == *GNU_RELRO* ]] || fail "not linked with -z relro"
[[ "$(elf -h)" == *"Type:"*"DYN"* ]] || fail "not a position-independent executable"
[[ "$(elf --dyn-syms)" == *__stack_chk_fail* ]] || fail "no stack protector"
! grep -qE ' \.(comment|note|symtab|debug_[a-z]+) ' <<<"$(elf -S)" || fail "not stripped as dh_strip does"
for size in 16 32 48 64 128 256; do
    file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/org.ravelo.Ravelo.png" |
        grep -q "PNG image data, $size x $size" || fail "icon of size $size"
done
cmp -s "$root/usr/share/ravelo/36.dat" "$source_dir/data/36.dat" || fail "packaged 36.dat"
cmp -s "$root/usr/share/ravelo/set.ini" "$source_dir/data/set.ini" || fail "packaged set.ini"
# Every language the program speaks names and describes it in the menu and the metainfo
# (English is the entries' own; a Chinese language covers its regions').
desktop=$root/usr/share/applications/org.ravelo.Ravelo.desktop
metainfo=$root/usr/share/metainfo/org.ravelo.Ravelo.metainfo.xml
for ts in "$source_dir"/translations/ravelo_*.ts; do
    lang=${ts##*/ravelo_}
    lang=${lang%.ts}
    [ "$lang" = en ] && continue
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=" "$desktop" || fail "desktop entry lacks $key[$lang]"
    done
    grep -q "<summary xml:lang=\"${lang/_/-}\">" "$metainfo" || fail "metainfo lacks a $lang summary"
done
# Any remark of the validators fails, not only an error.
remarks=$(desktop-file-validate "$root/usr/share/applications/org.ravelo.Ravelo.desktop" 2>&1) &&
    [ -z "$remarks" ] || fail "desktop entry: $remarks"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.ravelo.Ravelo.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "metainfo invalid"; }

# A first start of the unpacked program in a home of its own. Only HOME says where the
# user's folder is; the runtime folder is kept inside it too.
home=$work/home
cwd=$work/cwd
mkdir -p "$home/run" "$cwd"
chmod 700 "$home/run"
user_folder=$home/.local/share/Ravelo
trace=$work/trace.log
(
    cd "$cwd"
    exec env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen \
        strace -f -qq -o "$trace" -e trace=%file -e signal=none "$root/usr/bin/ravelo"
) &
pid=$!
# The table is there once the confirm cycle has read the sample from the user's folder.
loaded=""
for _ in $(seq 600); do  # up to a minute on a busy machine
    kill -0 "$pid" 2>/dev/null || break
    if [ -s "$trace" ] && grep -q "open.*\"$user_folder/36.dat\", O_RDONLY" "$trace"; then
        loaded=yes
        break
    fi
    sleep 0.1
done
[ -n "$loaded" ] || fail "the program never read $user_folder/36.dat"
# Under C its own texts are English, from the catalogue installed beside the sample.
grep -qE "open.*\"$root/usr/(bin/\.\./)?share/ravelo/translations/ravelo_en\.qm\", O_RDONLY" "$trace" ||
    fail "the program never read its English catalogue"
program=$(awk 'NR == 1 { print $1 }' "$trace")  # the first call traced is the program's
sleep 0.5
kill -0 "$program" 2>/dev/null || fail "the program ended by itself"
kill -TERM "$program"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 143 ] || fail "the program ended with $status, not by the signal sent"

# The user's folder holds exactly the sample, unchanged: the first cycle read set.ini
# (36 as 6 x 6), so it created no 10.dat and left set.ini as it was.
[ "$(ls -A "$user_folder" | LC_ALL=C sort | tr '\n' ' ')" = "36.dat set.ini " ] ||
    fail "user folder holds: $(ls -A "$user_folder")"
cmp -s "$user_folder/36.dat" "$source_dir/data/36.dat" || fail "user 36.dat differs"
cmp -s "$user_folder/set.ini" "$source_dir/data/set.ini" || fail "user set.ini differs"
[ -z "$(ls -A "$cwd")" ] || fail "files written in the working folder: $(ls -A "$cwd")"
[ ! -e "$root/usr/bin/data" ] || fail "a data folder was made beside the installed program"

# Every successful call that creates, changes or removes a file names a path in the home.
writes=$(grep -E ' ((open|openat|creat)\(.*O_(WRONLY|RDWR|CREAT)|(mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|chown|fchownat|utimensat)\()' \
    "$trace" | grep -v ' = -1 ' || true)
outside=$(echo "$writes" | grep -oE '"[^"]*"' | tr -d '"' |
    grep -vE "^($home(/|\$)|/dev/(null|tty|shm/)|/proc/self/)" || true)
[ -z "$outside" ] || fail "written outside the home: $(echo "$outside" | sort -u | tr '\n' ' ')"
[ -n "$writes" ] || fail "no file calls were traced"

echo "check-package: $(basename "$deb") ok: $(echo "$actual" | wc -l) files, first start filled $user_folder"
