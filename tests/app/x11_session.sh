# Sourced by the real-window tests: starts a private X server, optionally a window manager and
# a system tray, and stops them all on exit. Needs Xvfb, openbox, trayer, xprop, xdotool.

x11_pids=()
# A test stopped from outside (a time-out) still runs its EXIT trap, which stops the servers.
trap 'exit 143' TERM INT HUP
x11_cleanup() {
    local pid
    for pid in "${x11_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${x11_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    x11_pids=()
}

# x11_start [--wm] [--tray]: exports DISPLAY of a fresh 1280x800 server.
x11_start() {
    local with_wm=0 with_tray=0 arg fdfile
    for arg in "$@"; do
        case "$arg" in
        --wm) with_wm=1 ;;
        --tray) with_tray=1 ;;
        esac
    done
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
    x11_pids+=($!)
    local i
    for i in $(seq 600); do [ -s "$fdfile" ] && break; sleep 0.05; done
    [ -s "$fdfile" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    # Ready once a client gets through.
    for i in $(seq 600); do xprop -root -len 0 WM_NAME >/dev/null 2>&1 && break; sleep 0.05; done
    unset WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb
    # No session bus of the desktop's: a StatusNotifierItem host on it would take the icon from
    # the XEmbed tray. Tests that want a bus start their own.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-bus"
    if [ $with_wm = 1 ]; then
        openbox --sm-disable >/dev/null 2>&1 &
        x11_pids+=($!)
        # A loaded machine may take seconds to start it; a test without it would only fail
        # later and less clearly.
        for i in $(seq 600); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.05
        done
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
            { echo "the window manager did not start" >&2; return 1; }
    fi
    if [ $with_tray = 1 ]; then
        x11_start_trayer
    fi
}

# x11_start_trayer [WIDTH]: starts an XEmbed tray at the bottom right, WIDTH pixels wide when
# given, else as wide as its icons; its pid goes to trayer_pid.
trayer_pid=
x11_start_trayer() {
    local width=(--widthtype request)
    [ -n "${1:-}" ] && width=(--widthtype pixel --width "$1")
    trayer --edge bottom --align right "${width[@]}" --height 32 --transparent false \
        --SetDockType true >/dev/null 2>&1 &
    trayer_pid=$!
    x11_pids+=($trayer_pid)
    local i
    for i in $(seq 600); do
        xprop -root 2>/dev/null | grep -q '_NET_SYSTEM_TRAY' && break
        xdotool search --class trayer >/dev/null 2>&1 && break
        sleep 0.05
    done
}

# x11_shot NAME: keeps a picture of the screen as NAME.png in MURVEL_SHOTS, when that is set.
x11_shot() {
    [ -n "${MURVEL_SHOTS:-}" ] || return 0
    mkdir -p "$MURVEL_SHOTS" && import -window root "$MURVEL_SHOTS/$1.png"
}

# x11_embedded WINDOW: whether the window is a tray icon: neither the tool window itself nor
# a menu.
x11_embedded() {
    ! xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -qE 'UTILITY|MENU|TOOLTIP|DIALOG'
}

# x11_window_of PID: the visible tool window of a process (waits up to 10 s).
x11_window_of() {
    local pid=$1 i w
    for i in $(seq 200); do
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q UTILITY &&
                { echo "$w"; return 0; }
        done
        sleep 0.05
    done
    return 1
}

# x11_tray_icon_of PID: the process's icon in the system tray (waits up to 10 s).
x11_tray_icon_of() {
    local pid=$1 i w
    for i in $(seq 200); do
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            x11_embedded "$w" && { echo "$w"; return 0; }
        done
        sleep 0.05
    done
    return 1
}

# x11_geometry WINDOW: prints "X Y W H" of the window in root coordinates.
x11_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# x11_wait_for CMD...: retries a command for up to 10 s.
x11_wait_for() {
    local i
    for i in $(seq 200); do "$@" && return 0; sleep 0.05; done
    return 1
}

# x11_wait_holds OP VALUE COMMAND...: waits until the command's output compares to VALUE by
# test's OP; the command runs anew on every try (a "$(...)" argument would be taken only once).
x11_holds() {
    local op=$1 want=$2
    shift 2
    test "$("$@")" "$op" "$want"
}
x11_wait_holds() {
    x11_wait_for x11_holds "$@"
}

# check DESCRIPTION COMMAND...: runs the command and counts it as passed or failed.
failures=0
passes=0
check() {
    local what=$1
    shift
    if "$@"; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAIL: $what" >&2
    fi
}

# check_summary: the closing line; the status is 0 only when nothing failed.
check_summary() {
    echo "$passes passed, $failures failed"
    [ $failures -eq 0 ]
}
