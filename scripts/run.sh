#!/usr/bin/env bash
# Installs what is missing, builds, and starts Ledgerow in examples/, where
# "Загрузить" finds the sample bank file Banks.txt at once.
#   scripts/run.sh            starts Ledgerow
#   scripts/run.sh ledgeone   starts Ledgeone
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build

case "${1:-ledgerow}" in
  ledgerow|Ledgerow) program="$root/build/register/window/Ledgerow" ;;
  ledgeone|Ledgeone) program="$root/build/single/window/Ledgeone" ;;
  *) echo "usage: scripts/run.sh [ledgerow|ledgeone]" >&2; exit 2 ;;
esac

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run it under a virtual one, e.g. xvfb-run -a scripts/run.sh ${1:-}" >&2
  exit 1
fi
cd "$root/examples"
exec "$program"
