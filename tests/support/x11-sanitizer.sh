# Sourced by every test that starts a program on a real X display.
# Under a sanitizer build, the X keyboard library (libxkbcommon-x11, which
# only Qt's X platform loads) hands strndup a buffer without a final NUL, a
# valid call that strict string checks stop at. The offscreen tests keep
# those checks on our own code.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
