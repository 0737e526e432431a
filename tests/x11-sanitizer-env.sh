# Sourced by every script that starts a program on a real X display.
# In a sanitizer build, strict string checks report the X keyboard library
# (xkbcommon-x11, which only the X platform loads) handing strndup a buffer
# without a final NUL, a valid call, and stop the program there. The
# offscreen tests keep those checks on our own code.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0
