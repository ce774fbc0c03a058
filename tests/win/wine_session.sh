# Sourced by the tests of murvel.exe in a real X server, after they set prefix (the Wine
# prefix): the X session's helpers, a fresh folder in work, and on exit the program in app, the
# prefix's Wine server and the X session stopped and the folder removed.
. "$(dirname "${BASH_SOURCE[0]}")/../app/x11_session.sh"

work=$(mktemp -d)
app=
wine_session_stop() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    WINEPREFIX=$prefix wineserver -k 2>/dev/null
    x11_cleanup
    rm -rf "$work"
}
trap wine_session_stop EXIT

# winpath PATH: the path as Wine's Z: drive spells it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
