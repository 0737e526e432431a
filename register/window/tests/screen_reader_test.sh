#!/bin/sh
# Runs ScreenReaderTest.py on a private X display and D-Bus session:
#   screen_reader_test.sh path/to/Ledgerow path/to/examples
# Skips (exit 77) with a message when a tool it needs is missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../tests/support/x11-sanitizer.sh"
# What the program remembers between runs, and its journals, stay out of
# the test.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$config/state"
skip() { echo "SKIP: $1 (scripts/setup.sh installs it)"; exit 77; }
command -v xvfb-run >/dev/null 2>&1 || skip "xvfb-run not found"
command -v dbus-run-session >/dev/null 2>&1 || skip "dbus-run-session not found"
command -v dbus-send >/dev/null 2>&1 || skip "dbus-send not found"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher not found"
# Debian's own Python, which has pyatspi, whatever python3 is first on PATH.
[ -x /usr/bin/python3 ] || skip "/usr/bin/python3 not found"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi not installed"
# The designed layout, then the work layout as a user left it on. 75: the
# program lost its display before it showed up (xvfb-run -a can race with
# another Xvfb for a display number); anything else is the verdict.
for layout in design work; do
  if [ "$layout" = work ]; then
    printf '[WorkLayout]\nOn=true\n' >"$config/io.github.ledgerow.Ledgerow.conf"
  fi
  for attempt in 1 2 3 4; do
    [ "$attempt" -le 3 ] || exit 1
    xvfb-run -a -s "-screen 0 1280x1024x24" \
      dbus-run-session -- /usr/bin/python3 "$here/ScreenReaderTest.py" "$1" "$2" "$layout"
    status=$?
    [ "$status" -eq 75 ] || break
    echo "retrying on a new display ($attempt)"
  done
  [ "$status" -eq 0 ] || exit "$status"
done
exit 0
