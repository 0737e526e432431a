#!/usr/bin/env bash
# check_window.sh PREFIX DESKTOP_ENTRY ICON_SVG [COMMAND], run under an X
# server. Starts the entry's Exec (or COMMAND) from PREFIX/bin, waits for the
# window of the entry's StartupWMClass, and checks the icon that the window
# carries.
set -uo pipefail
prefix=$1 desktop=$2 svg=$3
# Started from the menu: the launcher drops the field codes (%f) when no file
# is given.
exec_line=${4:-$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[fFuU]//g')}
class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
. "$(dirname "$0")/../support/x11-sanitizer.sh"
# Leaks at exit are not what is checked here.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
unset QT_QPA_PLATFORM
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work XDG_STATE_HOME=$work/state
cd "$work"
PATH="$prefix/bin:$PATH" $exec_line &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT

window=
for _ in $(seq 150); do
  window=$(xwininfo -root -tree 2>/dev/null | awk -v c="(\"[^\"]*\" \"$class\")" '$0 ~ c {print $1; exit}')
  [ -n "$window" ] && break
  kill -0 $pid 2>/dev/null || { echo "$exec_line ended before showing a window"; exit 1; }
  sleep 0.2
done
[ -n "$window" ] || { echo "no window of class $class after 30 s"; exit 1; }

# The icon's background colour is the first fill of the SVG file.
background=$(grep -o 'fill="#[0-9a-fA-F]\{6\}"' "$svg" | head -1 | cut -d'#' -f2 | tr -d '"')
xprop -id "$window" -notype 32c _NET_WM_ICON | python3 -c '
import sys
text = sys.stdin.read()
if "=" not in text:
    sys.exit("the window has no icon: " + text.strip())
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
images, i = {}, 0
while i + 2 <= len(values):
    w, h = values[i], values[i + 1]
    images[(w, h)] = values[i + 2:i + 2 + w * h]
    i += 2 + w * h
for size in (16, 256):
    if (size, size) not in images:
        sys.exit("no %d px icon among %s" % (size, sorted(images)))
background = 0xFF000000 | int(sys.argv[1], 16)
share = images[(16, 16)].count(background) / 256
if share < 0.2:
    sys.exit("the 16 px icon is not ours: %.0f %% of it has the colour #%s" % (share * 100, sys.argv[1]))
' "$background"
