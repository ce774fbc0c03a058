#!/usr/bin/env bash
# Takes screenshots of the real window in its four modes under Xvfb, for the README, in
# Japanese and in English.
# Usage: bash scripts/screenshots.sh [PATH_TO_MURVEL]
#   (writes docs/images/*.png in Japanese and docs/images/en/*.png in English;
#    MURVEL_SHOTS_OUT=DIR writes there instead, QT_SCALE_FACTOR=2 looks at a scale of 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
murvel=${1:-$root/build/src/app/murvel}
. "$root/tests/app/x11_session.sh"
base=${MURVEL_SHOTS_OUT:-$root/docs/images}
scale=${QT_SCALE_FACTOR:-1}
px() { echo $(($1 * scale)); } # a window pixel on the screen

work=$(mktemp -d)
app=
trap 'kill $app 2>/dev/null; x11_cleanup; rm -rf "$work"' EXIT

x11_start --wm
for lang in ja en; do
out=$base
[ "$lang" = ja ] || out=$base/$lang
mkdir -p "$out"
if [ "$lang" = ja ]; then export LANG=ja_JP.UTF-8; else export LANG=en_US.UTF-8; fi
if [ "$lang" = ja ]; then
    printf '企画書の下書きを仕上げる\r\nReply to the review comments on the installer\r\n会議室を予約する\r\nWater the plants\r\n' >"$work/data.txt"
else
    printf 'Finish the draft proposal\r\nReply to the review comments on the installer\r\nBook the meeting room\r\nWater the plants\r\n' >"$work/data.txt"
fi
printf '[SYSTEM]\r\nTransparent=255\r\nColor_R=255\r\nColor_G=244\r\nColor_B=214\r\nLeft=40\r\nTop=40\r\nSquare=0\r\n' >"$work/pamo.ini"

(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app)
shot() { # shot NAME HEIGHT
    sleep 0.5
    import -window root -crop "$(($(px 420) + 20))x$(($(px $2) + 20))+$(($(px 40) - 10))+$(($(px 40) - 10))" \
        +repage "$out/$1.png"
}
click() { xdotool mousemove --window "$win" "$(px $1)" "$(px $2)" click "${@:3}" 1; }
shot compact 72
click 412 60 # open the entry panel
xdotool type --delay 20 "Buy milk"
shot entry 115
click 412 102 # open the settings panel
shot settings 150
# A refused value: the message box and its OK in the language.
click 80 131 # the R box
xdotool key ctrl+a
xdotool type --delay 20 "300"
xdotool key Return
sleep 0.8
import -window root -crop "$(px 700)x$(px 400)+$(($(px 40) - 10))+$(($(px 40) - 10))" +repage "$out/refused.png"
xdotool key Return
sleep 0.3
click 80 131
xdotool key ctrl+a
xdotool type --delay 20 "255"
click 412 135 # back to compact
sleep 0.3
click 100 69 --repeat 2 --delay 60 # fold
sleep 0.3
import -window root -crop "$(px 50)x$(px 50)+$(($(px 40) - 10))+$(($(px 40) - 10))" +repage "$out/square.png"
kill $app; wait $app 2>/dev/null || true

# The failure sign: a task list that cannot be written, and the reasons under the pointer.
if [ "$lang" = ja ]; then
    printf '企画書の下書きを仕上げる\r\n会議室を予約する\r\n' >"$work/data.txt"
else
    printf 'Finish the draft proposal\r\nBook the meeting room\r\n' >"$work/data.txt"
fi
chmod a-w "$work/data.txt"
sed -i 's/^Square=1/Square=0/' "$work/pamo.ini" # unfolded again
(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app)
click 412 60
sleep 0.3
xdotool type --delay 20 "Buy milk"
xdotool key Return
sleep 0.3
xdotool mousemove --window "$win" "$(px 397)" "$(px 13)" # the count, where the reasons show
sleep 1.5
import -window root -crop "$(px 860)x$(px 150)+$(($(px 40) - 10))+$(($(px 40) - 10))" +repage "$out/failure.png"
# The tray's menu, opened from the keyboard.
xdotool key shift+F10
sleep 0.5
import -window root -crop "$(px 860)x$(px 260)+$(($(px 40) - 10))+$(($(px 40) - 10))" +repage "$out/menu-keys.png"
xdotool key Escape
# The question at the end, with a task not saved.
sleep 0.3
xdotool key --window "$win" Escape
sleep 0.8
import -window root -crop "$(px 700)x$(px 400)+$(($(px 40) - 10))+$(($(px 40) - 10))" +repage "$out/end-question.png"
xdotool key Escape # stays
kill $app; wait $app 2>/dev/null || true
chmod u+w "$work/data.txt"
echo "screenshots in $out"
done
