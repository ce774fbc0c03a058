#!/usr/bin/env bash
# murvel.exe under Wine, opened with --dir on a folder it was not started in, with a task that
# looks like markup and mnemonics: the strip's label and the window's tool tips hold the
# characters as they stand ('&' drawn as itself), the tip the whole task, as another program
# reads them from the running window; every control with an Alt letter tells it in a tip.
# Usage: test_plain_text_wine.sh WINE_RUN PREFIX MURVEL_EXE TEXT_PROBE_EXE
set -uo pipefail
wine_run=$1
prefix=$2
exe=$3
probe=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_session.sh"

task='&x <b>y</b> &amp; <img src=/dev/zero> _z and more than the strip holds'
printf '%s\r\nsecond\r\n' "$task" >"$work/data.txt"
printf '[SYSTEM]\r\nLeft=300\r\nTop=200\r\nSquare=0\r\n' >"$work/pamo.ini"

WINEPREFIX=$prefix wineserver -k 2>/dev/null
x11_start --wm || exit 1
# Started elsewhere and pointed at the folder, as a shortcut without "Start in" would be.
(cd / && exec "$wine_run" "$prefix" "$exe" --dir "$(winpath "$work")") &
app=$!
shown() { xdotool search --onlyvisible --class murvel.exe >/dev/null 2>&1; }
for i in $(seq 1200); do shown && break; sleep 0.05; done
check "the window appears" shown

probe_out() { "$wine_run" "$prefix" "$probe" 2>/dev/null | tr -d '\r'; }
read_probe() { out=$(probe_out) && grep -q '^label ' <<<"$out"; }
x11_wait_for read_probe
check "the label holds the task cut to 24 bytes: $(grep '^label' <<<"$out")" \
    grep -qxF "label 1 ${task:0:24}..." <<<"$out"
check "a tool tip holds the whole task, '&' as itself: $(grep '^tip' <<<"$out" | tr '\n' '|')" \
    grep -qxF "tip 1 $task" <<<"$out"

# Every control with an Alt letter tells it in a tip of its own, the button by its caption,
# the arrows and the list by what they do.
tips=$(grep '^tip ' <<<"$out")
for hint in "Del (Alt+D)" "Skip (Alt+S)" "Add (Alt+A)"; do
    check "a tip tells '$hint'" grep -qxF "tip 1 $hint" <<<"$tips"
done
for letter in E T; do
    check "both arrows of Alt+$letter tell it" \
        test "$(grep -c "^tip 1 [^(]* (Alt+$letter)\$" <<<"$tips")" = 2
done
check "the list tells Alt+N" grep -q "^tip 1 [^(]* (Alt+N)\$" <<<"$tips"

# And the pointer resting on the label shows it.
win=$(xdotool search --onlyvisible --class murvel.exe | head -n1)
count() { xdotool search --onlyvisible --class murvel.exe 2>/dev/null | wc -l; }
before=$(count)
xdotool mousemove --window "$win" 100 25
xdotool mousemove --window "$win" 101 26
tip_shown() { [ "$(count)" -gt "$before" ]; }
check "the pointer on the label shows a tip" x11_wait_for tip_shown
# The pointer on Del shows its key in a tip beside Del, not the label's.
tip_right_of() {
    local w x
    for w in $(xdotool search --onlyvisible --class murvel.exe 2>/dev/null); do
        [ "$w" = "$win" ] && continue
        read -r x _ _ _ <<<"$(x11_geometry "$w")"
        [ "$x" -ge "$1" ] && return 0
    done
    return 1
}
xdotool mousemove --window "$win" 372 35
xdotool mousemove --window "$win" 373 36
check "the pointer on Del shows a tip there" x11_wait_for tip_right_of 640
x11_shot wine-key-tip

check "nothing was made where it was started" test ! -e /data.txt -a ! -e /pamo.ini
echo "read from the window: $out"
check_summary
