#!/usr/bin/env bash
# Remakes docs/ledgerow-work.png: the real Ledgerow in its work layout,
# maximised on a 1600 x 1000 screen with a million banks loaded from a CSV
# and a block selected, under a window manager on a private Xvfb display
# (matchbox-window-manager, ImageMagick's import). Without them,
# scripts/screenshots.sh draws the same window offscreen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in Xvfb matchbox-window-manager xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "$tool not found; scripts/screenshots.sh draws it offscreen"; exit 77; }
done
"$root/scripts/build.sh" build
work=$(mktemp -d /tmp/work-screenshot.XXXXXX)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
python3 - "$work/Банки.csv" <<'PY'
import random, sys
random.seed(7)
names = ["Волга-кредит", "Сибкапитал", "Уралторгбанк", "Меридиан", "Северная казна",
         "Старый город", "Речной", "Союз-инвест", "Заря", "Городской"]
streets = ["ул. Садовая, ", "пр. Мира, ", "ул. Ленина, ", "наб. Невы, "]
statuses = ["акционерный", "частный", "коммерческий", "государственный"]
with open(sys.argv[1], "w", encoding="utf-8", newline="") as f:
    f.write("Название,Адрес,Статус,Проценты,Капитал\r\n")
    for i in range(1000000):
        f.write(f'{names[i % 10]} {i // 10 + 1},"{streets[i % 4]}{i % 200 + 1}",'
                f'{statuses[i % 4]},{random.randint(2, 15)},{random.randint(0, 500) * 1000}\r\n')
PY
# The work layout on, maximised, two columns widened, as a user left it.
mkdir -p "$work/config"
printf '[WorkLayout]\nOn=true\nSize=@Size(1200 800)\nMaximized=true\nColWidths=40 190 170 125 72 90\n' \
  >"$work/config/io.github.ledgerow.Ledgerow.conf"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
sleep 1
export DISPLAY=$display
matchbox-window-manager -use_titlebar yes >/dev/null 2>&1 & pids+=($!)
sleep 1
(cd "$work" && XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb \
  exec "$root/build/register/window/Ledgerow" Банки.csv >/dev/null 2>&1) & pids+=($!)
timeout 30 xdotool search --sync --onlyvisible --pid "${pids[2]}" >/dev/null
sleep 6  # the million banks loaded
xdotool mousemove 250 160 click 1
sleep 0.5
xdotool keydown shift mousemove 620 235 click 1 keyup shift
sleep 1
import -window root "$root/docs/ledgerow-work.png"
echo "docs/ledgerow-work.png written"
