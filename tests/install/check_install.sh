#!/usr/bin/env bash
# check_install.sh BUILD PREFIX WITH_BANKFILE VERSION
# Installs BUILD into PREFIX (a fresh folder, not the configured prefix) and
# checks the result; every failure is printed, and any makes the exit status 1.
set -uo pipefail
build=$1 prefix=$2 with_bankfile=$3 version=$4
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

ids=(io.github.ledgerow.Ledgerow io.github.ledgerow.Ledgeone)

# The exact file list: programs, their data, nothing of the tests.
expected=(
  bin/Ledgerow bin/Ledgeone bin/ledgerow bin/ledgeone
  share/man/man1/Ledgerow.1.gz share/man/man1/Ledgeone.1.gz
  share/man/ru/man1/Ledgerow.1.gz share/man/ru/man1/Ledgeone.1.gz
  share/man/man1/ledgerow.1.gz share/man/man1/ledgeone.1.gz
  share/man/ru/man1/ledgerow.1.gz share/man/ru/man1/ledgeone.1.gz
  share/ledgerow/examples/Banks.txt share/ledgerow/examples/Banks.csv
  share/doc/ledgerow/copyright share/doc/ledgerow/changelog.gz
)
for id in "${ids[@]}"; do
  expected+=(share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg
             share/metainfo/$id.metainfo.xml)
done
if [ "$with_bankfile" = 1 ]; then
  expected+=(bin/bankfile share/man/man1/bankfile.1.gz share/man/ru/man1/bankfile.1.gz)
fi
if ! diff -u <(printf '%s\n' "${expected[@]}" | sort) \
             <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort); then
  fail "installed files differ from the expected list (- expected, + installed)"
fi
for program in Ledgerow Ledgeone bankfile; do
  [ -e "$prefix/bin/$program" ] && { [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"; }
done

# The lower-case commands and their manual pages are links to the
# capitalised ones, and man finds each page, English or Russian, by either
# name.
for program in Ledgerow Ledgeone; do
  command=${program,,}
  [ "$(readlink "$prefix/bin/$command")" = "$program" ] || fail "bin/$command is not a link to $program"
  output=$("$prefix/bin/$command" --version 2>&1)
  [ "$output" = "$program $version" ] || fail "$command --version: $output"
  for lang in C ru; do
    for name in "$program" "$command"; do
      page=$(MANPATH="$prefix/share/man" man -L "$lang" -w "$name" 2>&1)
      case $lang in ru) want=$prefix/share/man/ru/man1/$program.1.gz ;; *) want=$prefix/share/man/man1/$program.1.gz ;; esac
      [ "$page" = "$want" ] || fail "man -w $name ($lang): $page"
    done
    link=$(dirname "$want")/$command.1.gz
    [ "$(readlink "$link")" = "$program.1.gz" ] || fail "$link is not a link to $program.1.gz"
  done
done

for id in "${ids[@]}"; do
  desktop=$prefix/share/applications/$id.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate $id.desktop"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ "$icon" = "$id" ] || fail "$id.desktop: Icon=$icon, not the id"
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate $id.metainfo.xml: $(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml")"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "$id.metainfo.xml does not launch $id.desktop"
  newest=$(grep -o '<release version="[^"]*"' "$prefix/share/metainfo/$id.metainfo.xml" | head -1 | cut -d'"' -f2)
  [ "$newest" = "$version" ] || fail "$id.metainfo.xml: newest release $newest, project version $version"
done
changelog_version=$(zcat "$prefix/share/doc/ledgerow/changelog.gz" | head -1 | sed 's/.*(\(.*\)).*/\1/')
[ "$changelog_version" = "$version" ] || fail "changelog.gz: newest version $changelog_version, project version $version"

# The manual pages render without a warning (the check lintian makes).
for page in "$prefix"/share/man/man1/*.1.gz "$prefix"/share/man/ru/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

# Both programs, started from their desktop entries' Exec with only the
# prefix's bin/ added to the path, show a window whose class is the entry's
# StartupWMClass and whose icon is the installed one. A real X server (Xvfb),
# since an offscreen window has no properties to read from outside.
# Another X server started at the same moment can take the display number
# that xvfb-run -a chose; the program then cannot connect, and is run again.
under_xvfb() {
  local output attempt
  for attempt in 1 2 3; do
    output=$(xvfb-run -a "$@" 2>&1) && return 0
    grep -q -e 'could not connect to display' -e 'Xvfb failed to start' <<<"$output" || break
  done
  echo "$output"
  return 1
}
for id in "${ids[@]}"; do
  output=$(under_xvfb bash "$here/check_window.sh" "$prefix" "$prefix/share/applications/$id.desktop" \
             "$prefix/share/icons/hicolor/scalable/apps/$id.svg") || fail "$id window: $output"
  # Typed in lower case, the program's window is the same one.
  command=${id##*.}
  output=$(under_xvfb bash "$here/check_window.sh" "$prefix" "$prefix/share/applications/$id.desktop" \
             "$prefix/share/icons/hicolor/scalable/apps/$id.svg" "${command,,}") ||
    fail "${command,,} window: $output"
done

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "install tree of $(cd "$prefix" && find . -type f | wc -l) files checked"
