#!/usr/bin/env bash
# Builds the .deb from a build folder into a scratch folder, then checks what a user's system
# gets: the file list, the control fields, the packaged trivekta-table, the desktop entry, the
# AppStream metadata and the manual pages, and lintian's verdict.
#   package_test.sh BUILD-FOLDER VERSION APPSTREAM-ID
set -uo pipefail
build=$1 version=$2 id=$3

for tool in cpack dpkg-deb dpkg-shlibdeps file lintian appstreamcli desktop-file-validate man readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (scripts/setup.sh installs it on Debian)"
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAILED: cpack"
  exit 1
fi
debs=("$scratch"/trivekta_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAILED: no single trivekta_*.deb in $(ls "$scratch")"; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "trivekta_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"

# The files, and nothing else (no headers, static libraries or test programs).
expected=$(sort <<LIST
./usr/bin/trivekta
./usr/bin/trivekta-table
./usr/share/applications/trivekta.desktop
./usr/share/doc/trivekta/changelog.gz
./usr/share/doc/trivekta/copyright
./usr/share/icons/hicolor/48x48/apps/trivekta.png
./usr/share/icons/hicolor/scalable/apps/trivekta.svg
./usr/share/man/man1/trivekta-table.1.gz
./usr/share/man/man1/trivekta.1.gz
./usr/share/metainfo/${id}.metainfo.xml
LIST
)
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
if [ "$actual" != "$expected" ]; then
  fail "file list"
  diff <(echo "$expected") <(echo "$actual")
fi

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = trivekta ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project version is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = math ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ "$(field Homepage)" == https://* ]] || fail "Homepage: $(field Homepage)"
depends=$(field Depends)
# The libraries come from dpkg-shlibdeps; the fonts are those that the window asks for.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo fonts-liberation fonts-fantasque-sans; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "Depends lacks $package: $depends"
done
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "solve three linear equations step by step by the Gauss scheme" ] ||
  fail "Description synopsis: $(head -n 1 <<<"$description")"
grep -q "Gauss single-division scheme" <<<"$description" || fail "Description has no English paragraph"
grep -q "схеме единственного деления Гаусса" <<<"$description" || fail "Description has no Russian paragraph"
for format in CSV Markdown JSON HTML LaTeX; do
  grep -q "$format" <<<"$description" || fail "Description does not name the format $format"
done

# The packaged tool runs from the unpacked tree.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
out=$("$root/usr/bin/trivekta-table" --version 2>&1)
[ "$out" = "trivekta-table $version" ] || fail "packaged trivekta-table --version: $out"
out=$("$root/usr/bin/trivekta-table" --separator , --format csv 1,14 -2,15 -5,11 -4,16 -0,71 0,81 -0,02 -0,17 0,42 -1,13 7,05 6,15 2>&1)
[ "$(tail -n 3 <<<"$out")" = $'x1= 0,2266\nx2= 0,0100\nx3= 0,8604' ] || fail "packaged trivekta-table solve: $out"

# Both programs hardened: PIE, full RELRO, stack protector, _FORTIFY_SOURCE.
out=$(bash "$(dirname "$0")/hardening_check.sh" "$root/usr/bin/trivekta" "$root/usr/bin/trivekta-table") || fail "$out"

# The data files as a desktop and a software centre read them.
out=$(desktop-file-validate "$root/usr/share/applications/trivekta.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/${id}.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
grep -q "<launchable type=\"desktop-id\">trivekta.desktop</launchable>" "$root/usr/share/metainfo/${id}.metainfo.xml" ||
  fail "the metainfo does not launch trivekta.desktop"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/${id}.metainfo.xml" ||
  fail "the metainfo's release is not $version"
# The licences: the code's in the copyright file and the metainfo, the metainfo's own.
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$root/usr/share/metainfo/${id}.metainfo.xml" ||
  fail "the metainfo names no project licence GPL-3.0-or-later"
grep -q "<metadata_license>FSFAP</metadata_license>" "$root/usr/share/metainfo/${id}.metainfo.xml" ||
  fail "the metainfo's own licence is not FSFAP"
grep -qx "License: GPL-3.0-or-later" "$root/usr/share/doc/trivekta/copyright" ||
  fail "the copyright file puts the code under no GPL-3.0-or-later"
for page in trivekta trivekta-table; do
  file=$root/usr/share/man/man1/$page.1.gz
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man -l $page.1.gz warns: $out"
  out=$(zcat "$file" | groff -k -t -ww -z -man -Tutf8 2>&1)
  [ -z "$out" ] || fail "groff warns on $page.1: $out"
  # grep -q stops at the first match; fed through a pipe, that would kill zcat with SIGPIPE once the
  # page is longer than zcat's first write, and pipefail would take that for a failure.
  grep -q "^\.TH .* \"Trivekta $version\"" <(zcat "$file") || fail "$page.1 does not name version $version"
done
zcat "$root/usr/share/doc/trivekta/changelog.gz" | head -n 1 | grep -q "^trivekta ($version) " ||
  fail "the changelog's first entry is not version $version"

# Lintian: no error and no warning.
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || fail "lintian: $(grep -v 'root privileges' "$scratch/lintian.log")"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package $(basename "$deb") passes"
