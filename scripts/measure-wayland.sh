#!/usr/bin/env bash
# Measures what Wayland compositors do with the strip through XWayland, each compositor headless
# at 1280x800: where the stored corner puts the strip, the size and place of the folded square,
# where it unfolds again, where a square parked at the right edge unfolds, and (sway) whether
# the strip floats and stays on every workspace. Prints one line per compositor and step.
# Run as root, it installs what it needs from Debian 12 (sway weston mutter kwin-wayland
# xwayland) and measures as the user nobody.
# The drag cannot be measured here: a headless compositor has no pointer of its own, and
# xdotool's pointer lives only inside XWayland.
# Usage: measure-wayland.sh PATH_TO_MURVEL [COMPOSITOR...]
# (sway, sway-min30 with floating_minimum_size 30 x 30, sway-rules with that and a rule that
# makes the strip sticky, weston, mutter, kwin; all by default)
set -uo pipefail
murvel=$(realpath "$1")
shift
# Compositors refuse to run as root (sway), and their XWayland admits only their own user: as
# root, the whole measurement runs again as nobody, from copies nobody can read.
if [ "$(id -u)" = 0 ]; then
    bash "$(dirname "$0")/install-packages.sh" sway weston mutter kwin-wayland xwayland \
        xdotool x11-utils dbus-daemon dbus-bin python3 || exit 1
    copies=$(mktemp -d)
    chmod 755 "$copies"
    cp "$0" "$murvel" "$copies/"
    runuser -u nobody -- bash "$copies/$(basename "$0")" "$copies/$(basename "$murvel")" "$@"
    status=$?
    rm -rf "$copies"
    exit $status
fi
compositors=("$@")
[ ${#compositors[@]} -gt 0 ] || compositors=(sway sway-min30 sway-rules weston mutter kwin)

base=$(mktemp -d)
chmod 700 "$base"
comp_pid=
stop() {
    [ -n "$app" ] && kill $app 2>/dev/null
    [ -n "$comp_pid" ] && kill -- -"$comp_pid" 2>/dev/null
    [ -n "${MEASURE_KEEP:-}" ] && cp -r "$base" "$MEASURE_KEEP" 2>/dev/null
    rm -rf "$base"
}
trap stop EXIT

# start_compositor NAME: starts it, sets DISPLAY (its XWayland) and XAUTHORITY.
start_compositor() {
    local name=$1 run=$base/$1
    unset DISPLAY XAUTHORITY SWAYSOCK WAYLAND_DISPLAY
    mkdir -p "$run"
    local envfile=$run/env
    local record="env | grep -E '^(DISPLAY|XAUTHORITY|SWAYSOCK)=' >$envfile; exec sleep 100000"
    cat >"$run/start" <<SH
#!/bin/bash
export HOME=$run XDG_RUNTIME_DIR=\$(mktemp -d)
chmod 700 "\$XDG_RUNTIME_DIR"
case $name in
sway*)
    printf 'xwayland enable\noutput HEADLESS-1 resolution 1280x800\n' >$run/config
    [ $name != sway ] && echo 'floating_minimum_size 30 x 30' >>$run/config
    [ $name = sway-rules ] && echo 'for_window [class="murvel"] sticky enable' >>$run/config
    echo "exec sh -c \"$record\"" >>$run/config
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman exec sway -c $run/config ;;
weston)
    weston --backend=headless-backend.so --width=1280 --height=800 --xwayland \
        --socket=wl-measure >$run/weston.log 2>&1 &
    for i in \$(seq 100); do
        d=\$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' $run/weston.log)
        [ -n "\$d" ] && break
        sleep 0.1
    done
    echo "DISPLAY=\$d" >$envfile
    wait ;;
mutter)
    exec dbus-run-session -- mutter --headless --wayland --virtual-monitor 1280x800 \
        --sm-disable -- sh -c "$record" ;;
kwin)
    # A copy without the file capability, which a container may not grant; the name stays.
    mkdir -p $run/bin && cp /usr/bin/kwin_wayland $run/bin/kwin_wayland
    exec dbus-run-session -- $run/bin/kwin_wayland --virtual --xwayland --width 1280 \
        --height 800 --exit-with-session "sh -c \\"$record\\"" ;;
esac
SH
    chmod 755 "$run/start"
    setsid "$run/start" >"$run/log" 2>&1 &
    comp_pid=$!
    local i
    for i in $(seq 200); do [ -s "$envfile" ] && break; sleep 0.1; done
    [ -s "$envfile" ] || { echo "$name: did not start"; tail -3 "$run/log"; return 1; }
    unset DISPLAY XAUTHORITY SWAYSOCK
    set -a
    . "$envfile"
    set +a
    for i in $(seq 100); do xprop -root -len 0 WM_NAME >/dev/null 2>&1 && break; sleep 0.1; done
}
stop_compositor() {
    kill -- -"$comp_pid" 2>/dev/null
    wait "$comp_pid" 2>/dev/null
    comp_pid=
}

app=
geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print "X="$4}
        /Absolute upper-left Y/ {print "Y="$4} /Width:/ {print "WIDTH="$2}
        /Height:/ {print "HEIGHT="$2}')"
    echo "${X},${Y} ${WIDTH}x${HEIGHT}"
}
# settled: the geometry once it has stayed the same for half a second (compositors place and
# size in steps).
settled() {
    local last now same=0 i
    last=$(geometry)
    for i in $(seq 60); do
        sleep 0.1
        now=$(geometry)
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$now
        [ $same -ge 5 ] && break
    done
    echo "$last"
}
sway_node() {
    [ -n "${SWAYSOCK:-}" ] || return 0
    swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n, ws=None):
    if n.get("type") == "workspace": ws = n.get("name")
    if n.get("window_properties", {}).get("class", "").lower() == "murvel":
        r = n["rect"]
        print("workspace %s, floating %s, sticky %s, at %d,%d %dx%d" % (ws,
              n.get("type") == "floating_con", n.get("sticky"), r["x"], r["y"], r["width"], r["height"]))
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c, ws)
walk(json.load(sys.stdin))'
}
start_program() { # LEFT TOP SQUARE
    local work=$base/work
    mkdir -p "$work"
    printf 'a\r\n' >"$work/data.txt"
    printf '[SYSTEM]\r\nTransparent=255\r\nLeft=%s\r\nTop=%s\r\nSquare=%s\r\n' "$1" "$2" "$3" \
        >"$work/pamo.ini"
    (cd "$work" && XDG_RUNTIME_DIR=$base QT_QPA_PLATFORM=xcb \
        DBUS_SESSION_BUS_ADDRESS=unix:path=$base/no-bus exec "$murvel") >"$base/murvel.log" 2>&1 &
    app=$!
    local i w
    win=
    for i in $(seq 100); do
        for w in $(xdotool search --onlyvisible --pid $app 2>/dev/null); do win=$w; done
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ]
}
end_program() {
    kill $app 2>/dev/null
    local i
    for i in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
    app=
}
double_click() { # X Y inside the window
    xdotool mousemove --window "$win" "$1" "$2" click --repeat 2 --delay 60 1
}

for name in "${compositors[@]}"; do
    start_compositor "$name" || continue
    if start_program 300 200 0; then
        echo "$name: stored 300,200 -> $(settled)"
        echo "$name: window states: $(xprop -id "$win" _NET_WM_STATE | cut -d= -f2)," \
            "desktop: $(xprop -id "$win" _NET_WM_DESKTOP | cut -d= -f2)"
        sway_node | sed "s/^/$name: /"
        if [ "$name" = weston ]; then
            # Debian 12's Xwayland crashes on xdotool's clicks under headless weston (it has
            # no pointer there): only the placement is measured.
            echo "$name: folding not measured headless"
        else
            double_click 100 69
            echo "$name: folded -> $(settled)"
            double_click 10 10
            echo "$name: unfolded -> $(settled)"
        fi
        if [ -n "${SWAYSOCK:-}" ]; then
            swaymsg workspace 2 >/dev/null
            sleep 0.5
            sway_node | sed "s/^/$name: after switching to workspace 2: /"
        fi
    else
        echo "$name: no window (DISPLAY=${DISPLAY:-}): $(cat "$base/murvel.log")"
    fi
    end_program
    if [ "$name" != weston ] && start_program 1238 100 1; then
        echo "$name: square stored at 1238,100 -> $(settled)"
        double_click 10 10
        echo "$name: unfolded -> $(settled)"
    fi
    end_program
    stop_compositor
done
