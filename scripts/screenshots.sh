#!/usr/bin/env bash
# Takes screenshots of the real window in its four modes under Xvfb, for the README.
# Usage: bash scripts/screenshots.sh [PATH_TO_MURVEL]  (writes docs/images/*.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
murvel=${1:-$root/build/src/app/murvel}
. "$root/tests/app/x11_session.sh"
out="$root/docs/images"
mkdir -p "$out"

work=$(mktemp -d)
trap 'kill $app 2>/dev/null; x11_cleanup; rm -rf "$work"' EXIT
printf '企画書の下書きを仕上げる\r\nReply to the review comments on the installer\r\n会議室を予約する\r\nWater the plants\r\n' >"$work/data.txt"
printf '[SYSTEM]\r\nTransparent=255\r\nColor_R=255\r\nColor_G=244\r\nColor_B=214\r\nLeft=40\r\nTop=40\r\nSquare=0\r\n' >"$work/pamo.ini"

x11_start --wm
(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app)
shot() { # shot NAME HEIGHT
    sleep 0.5
    import -window root -crop "$((420 + 20))x$(($2 + 20))+30+30" +repage "$out/$1.png"
}
shot compact 72
xdotool mousemove --window "$win" 412 60 click 1 # open the entry panel
xdotool type --delay 20 "Buy milk"
shot entry 115
xdotool mousemove --window "$win" 412 102 click 1 # open the settings panel
shot settings 150
xdotool mousemove --window "$win" 412 135 click 1 # back to compact
sleep 0.3
xdotool mousemove --window "$win" 100 69 click --repeat 2 --delay 60 1 # fold
sleep 0.3
import -window root -crop 70x70+20+20 +repage "$out/square.png"
kill $app; wait $app 2>/dev/null || true

# The failure sign: a task list that cannot be written, and the reasons under the pointer.
printf '企画書の下書きを仕上げる\r\n会議室を予約する\r\n' >"$work/data.txt"
chmod a-w "$work/data.txt"
sed -i 's/^Square=1/Square=0/' "$work/pamo.ini" # unfolded again
(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app)
xdotool mousemove --window "$win" 412 60 click 1
sleep 0.3
xdotool type --delay 20 "Buy milk"
xdotool key Return
sleep 0.3
xdotool mousemove --window "$win" 397 13 # the count, where the reasons show
sleep 1.5
import -window root -crop 860x150+30+30 +repage "$out/failure.png"
chmod u+w "$work/data.txt"
echo "screenshots in $out"
