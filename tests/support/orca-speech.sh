#!/usr/bin/env bash
# What a blind user hears: runs PROGRAM under the Orca screen reader on a
# private X display, D-Bus session and accessibility bus, with
# speech-dispatcher's dummy output (no sound), drives it with the keyboard
# and checks what Orca said after each step.
#
#   orca-speech.sh PROGRAM STEPS [FOLDER [RUNS]]
#
# PROGRAM starts in FOLDER (default: the current one). The steps run RUNS
# times (default 1), each time with a fresh start of PROGRAM under the same
# Orca: what Orca hears may vary with timing. STEPS has one step a
# line, "name | keys | patterns", blank lines and lines from # on ignored:
#   keys      xdotool key names (Tab, shift+Tab, space), type:TEXT, or
#             find:KEY:PATTERN (KEY up to 8 times, until Orca has said
#             PATTERN: where the focus lands after a dialog is the window
#             system's choice); empty for the program's start
#   patterns  ";"-separated extended regular expressions, each of which must
#             match one of the step's utterances (one per line, without
#             Orca's key echo); "!" before one: none may match; "=" before
#             one: exactly one may
# After the last step the program must have ended with exit status 0.
# Prints every step's speech. Exit status: 0 passed, 1 failed, 77 a tool is
# missing (scripts/setup.sh installs them all).
set -uo pipefail

runs=${4:-1}
limit=$((130 + 40 * runs))  # seconds for the whole run, start and clean-up included
if [ -z "${ORCA_SPEECH_INNER:-}" ]; then
  ORCA_SPEECH_INNER=1 exec timeout -k 10 "$limit" "$0" "$@"
fi
[ $# -ge 2 ] || { echo "usage: $0 PROGRAM STEPS [FOLDER [RUNS]]"; exit 2; }
program=$(realpath "$1") steps=$(realpath "$2") folder=${3:-.}
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIP: $1 (scripts/setup.sh installs it)"; exit 77; }
# Debian's own Python has Orca's modules, whatever python3 is first on PATH.
python=/usr/bin/python3
for tool in Xvfb dbus-daemon speech-dispatcher xdotool matchbox-window-manager; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool not found"
done
for file in /usr/libexec/at-spi-bus-launcher /usr/bin/orca $python; do
  [ -x "$file" ] || skip "$file not found"
done
$python -c 'import pyatspi, speechd' 2>/dev/null || skip "Orca's Python modules not found"

run=$(mktemp -d /tmp/orca-speech.XXXXXX)
pids=()
# Everything started here, by pid, newest first; then what the buses started
# on demand for this run (they are nobody's children), found by this run's
# own runtime folder.
cleanup() {
  local i p
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    for _ in $(seq 20); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.1; done
    kill -9 "${pids[i]}" 2>/dev/null
  done
  for p in /proc/[0-9]*; do
    [ "${p#/proc/}" != $$ ] && grep -qzx "XDG_RUNTIME_DIR=$run/xdg" "$p/environ" 2>/dev/null &&
      kill "${p#/proc/}" 2>/dev/null
  done
  rm -rf "$run"
}
trap cleanup EXIT
trap 'echo "FAIL: over $limit s"; exit 1' TERM INT

fail() { echo "FAIL: $*"; [ -f "$run/app.log" ] && sed 's/^/  program: /' "$run/app.log" | tail -20; exit 1; }
# wait_for SECONDS COMMAND...: until COMMAND succeeds, every 0.1 s.
wait_for() {
  local n=$(($1 * 10))
  shift
  while ((n-- > 0)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# A fresh home: Orca and speech-dispatcher start from their defaults and
# never meet another run's sockets or settings.
mkdir -p "$run/home" "$run/xdg" "$run/speechd"
chmod 700 "$run/xdg"
export HOME=$run/home XDG_RUNTIME_DIR=$run/xdg XDG_CONFIG_HOME=$run/home/.config \
  XDG_DATA_HOME=$run/home/.local/share XDG_CACHE_HOME=$run/home/.cache \
  XDG_STATE_HOME=$run/home/.local/state
unset SESSION_MANAGER WAYLAND_DISPLAY SPEECHD_ADDRESS AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM \
  XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID
# Russian words for roles ("таблица", "выделен"); gettext follows LANGUAGE.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=ru

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run/display" >"$run/xvfb.log" 2>&1 &
pids+=($!)
wait_for 10 test -s "$run/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$run/display")

dbus-daemon --session --nofork --print-address=3 3>"$run/bus" >"$run/dbus.log" 2>&1 &
pids+=($!)
wait_for 10 test -s "$run/bus" || fail "dbus-daemon did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$run/bus")

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$run/atspi.log" 2>&1 &
pids+=($!)
wait_for 10 compgen -G "$XDG_RUNTIME_DIR/at-spi/bus*" >/dev/null || fail "the accessibility bus did not start"

# The dummy module needs an audio output that opens: libao's null driver.
printf 'default_driver=null\n' >"$HOME/.libao"
cat >"$run/speechd/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF
speech-dispatcher -s -t 0 -C "$run/speechd" -L "$run/speechd" >"$run/speechd.log" 2>&1 &
pids+=($!)
wait_for 10 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" || fail "speech-dispatcher did not start"

# Dialogs get the focus only from a window manager.
matchbox-window-manager -use_titlebar no -use_cursor no >"$run/wm.log" 2>&1 &
pids+=($!)

# Orca writes what it says to its debug file. It refuses to start beside any
# other process called orca of this user (another test's): started through
# Python, it skips that check and keeps the name python3. Its debug file is
# made line-buffered, so that nothing said is lost when it is stopped.
log=$run/orca.log
$python - "$log" >"$run/orca.out" 2>&1 <<'EOF' &
import builtins, runpy, sys
orca = runpy.run_path("/usr/bin/orca", run_name="orca_in_test")
names = orca["main"].__globals__
names["otherOrcas"] = lambda: []
names["setProcessName"] = lambda name: None
names["open"] = lambda file, mode="r", *a, **k: builtins.open(file, mode, 1, *a, **k)
sys.argv = ["orca", "--debug-file=" + sys.argv[1]]
sys.exit(names["main"]())
EOF
pids+=($!)
wait_for 30 grep -aq "SPEECH OUTPUT" "$log" 2>/dev/null || fail "Orca said nothing within 30 s"
sleep 1  # "Screen reader on" said; let Orca settle

# quiet: Orca's log stopped growing for half a second.
quiet() {
  local a b
  a=$(stat -c %s "$log")
  sleep 0.5
  b=$(stat -c %s "$log")
  [ "$a" = "$b" ]
}
# What Orca said from line $1 of its log on, one utterance a line, without
# its echo of the keys (a blank before the voice's settings).
said_since() {
  tail -n +"$1" "$log" | sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)'\[\?{.*$/\1/p"
}

. "$here/x11-sanitizer.sh"
# Qt's accessibility bridge drops the key events still waiting for Orca's
# answer when the program ends; its leaks are not what is checked here.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# matches PATTERN...: the speech so far matches every pattern as it must.
# grep reads a here-string, not a pipe: grep -q leaves at its first match, and
# a writer that is still writing (bash writes line by line) would end with
# SIGPIPE, which pipefail takes for the pipeline's failure.
matches() {
  local pattern
  for pattern in "$@"; do
    if [ "${pattern:0:1}" = "!" ]; then
      grep -Eq -- "${pattern:1}" <<<"$speech" && return 1
    elif [ "${pattern:0:1}" = "=" ]; then
      [ "$(grep -Ec -- "${pattern:1}" <<<"$speech")" = 1 ] || return 1
    else
      grep -Eq -- "$pattern" <<<"$speech" || return 1
    fi
  done
  return 0
}

status=0
for ((round = 1; round <= runs; round++)); do
  ((runs > 1)) && echo "=== run $round of $runs"
  mark=$(($(wc -l <"$log") + 1))  # what Orca says from the program's start on
  (cd "$folder" && exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORMTHEME= \
    "$program") >"$run/app.log" 2>&1 &
  app=$!
  pids+=($app)
  timeout 20 xdotool search --sync --onlyvisible --pid "$app" >/dev/null 2>&1 || fail "no window within 20 s"

  while IFS='|' read -r name keys patterns; do
    name=$(echo "$name" | sed 's/#.*//;s/^ *//;s/ *$//')
    [ -n "$name" ] || continue
    IFS=';' read -ra wanted <<<"$patterns"
    for i in "${!wanted[@]}"; do wanted[i]=$(echo "${wanted[i]}" | sed 's/^ *//;s/ *$//'); done
    for i in "${!wanted[@]}"; do [ -n "${wanted[i]}" ] || unset 'wanted[i]'; done
    for key in $keys; do
      case $key in
        type:*) xdotool type --delay 50 "${key#type:}" ;;
        find:*)
          IFS=: read -r _ press target <<<"$key"
          for _ in $(seq 8); do
            xdotool key --clearmodifiers "$press"
            sleep 0.5
            wait_for 10 quiet
            grep -Eq -- "$target" <<<"$(said_since "$mark")" && break
          done
          ;;
        *) xdotool key --clearmodifiers "$key" ;;
      esac
      sleep 0.3
    done
    # Until Orca has said what it must and gone quiet, at most 10 s.
    for _ in $(seq 10); do
      sleep 0.5
      wait_for 10 quiet
      speech=$(said_since "$mark")
      matches "${wanted[@]}" && break
    done
    mark=$(($(wc -l <"$log") + 1))
    echo "== $name:"
    echo "$speech" | sed 's/^/   /'
    for pattern in "${wanted[@]}"; do
      matches "$pattern" && continue
      if [ "${pattern:0:1}" = "!" ]; then
        echo "FAIL: $name: said /${pattern:1}/"
      elif [ "${pattern:0:1}" = "=" ]; then
        echo "FAIL: $name: did not say /${pattern:1}/ once"
      else
        echo "FAIL: $name: did not say /$pattern/"
      fi
      status=1
    done
  done <"$steps"

  wait_for 15 eval '! kill -0 $app 2>/dev/null' || fail "the program did not end after the last step"
  wait "$app"
  code=$?
  [ "$code" = 0 ] || fail "the program ended with exit status $code"
done
[ "$status" = 0 ] && echo "PASS"
exit "$status"
