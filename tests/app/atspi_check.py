"""Reads the running Murvel as a screen reader does, over AT-SPI, and checks one mode.

Usage: atspi_check.py PID MODE LANG   (MODE compact|entry|settings, LANG en|ja)
Waits up to 10 s for the window to be read as the mode says; prints what differs, exits 1.
"""
import sys
import time

import pyatspi

NAMES = {
    "en": {
        "window": "Murvel",
        "now": "Current task",
        "list": "Waiting tasks",
        "count": "Number of tasks",
        "new": "New task",
        "red": "Background red (0 to 255)",
        "green": "Background green (0 to 255)",
        "blue": "Background blue (0 to 255)",
        "alpha": "Opacity (0 to 255)",
        "open_entry": "Open the entry panel",
        "close_entry": "Close the entry panel",
        "open_settings": "Open the settings panel",
        "close_settings": "Close the settings panel",
        "apply": "Apply",
    },
    "ja": {
        "window": "Murvel",
        "now": "現在のタスク",
        "list": "待っているタスク",
        "count": "タスクの数",
        "new": "新しいタスク",
        "red": "背景色の赤 (0 から 255)",
        "green": "背景色の緑 (0 から 255)",
        "blue": "背景色の青 (0 から 255)",
        "alpha": "透明度 (0 から 255)",
        "open_entry": "入力パネルを開く",
        "close_entry": "入力パネルを閉じる",
        "open_settings": "設定パネルを開く",
        "close_settings": "設定パネルを閉じる",
        "apply": "適用",
    },
}

# What each mode shows; every other named control is reported hidden.
SHOWN = {
    "compact": {"now", "list", "count", "open_entry"},
    "entry": {"now", "list", "count", "new", "close_entry", "open_settings"},
    "settings": {"now", "list", "count", "new", "red", "green", "blue", "alpha", "apply",
                 "close_settings"},
}
ARROWS = {"open_entry", "close_entry", "open_settings", "close_settings"}


def app_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def problems(pid, mode, lang):
    app = app_of(pid)
    if app is None:
        return ["the program is not on the accessibility bus"]
    names = NAMES[lang]
    found = {}
    frames = []
    unnamed = []
    for node in walk(app):
        role = node.getRoleName()
        if node.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
            frames.append(node.name)
        elif node.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT,
                                pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX,
                                pyatspi.ROLE_LABEL) and not node.name:
            unnamed.append(role)
        found.setdefault(node.name, []).append(node)
        if node.getRole() == pyatspi.ROLE_COMBO_BOX:
            # A list is read by its current item and its description.
            found.setdefault(node.description.split(" (Alt+")[0], []).append(node)
    out = []
    if names["window"] not in frames:
        out.append("no window named %r (windows: %r)" % (names["window"], frames))
    if unnamed:
        out.append("controls without a name: %r" % unnamed)
    for key, name in names.items():
        if key == "window":
            continue
        nodes = found.get(name, [])
        if len(nodes) != 1:
            out.append("%d controls named %r" % (len(nodes), name))
            continue
        node = nodes[0]
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        if showing != (key in SHOWN[mode]):
            out.append("%r is %s" % (name, "showing" if showing else "hidden"))
        if key in ARROWS and node.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            out.append("%r is a %s, not a button" % (name, node.getRoleName()))
    return out


def main():
    pid, mode, lang = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    deadline = time.monotonic() + 10
    while True:
        try:
            found = problems(pid, mode, lang)
        except Exception as error:  # the tree changes while it is read
            found = ["reading the tree failed: %s" % error]
        if not found:
            return 0
        if time.monotonic() > deadline:
            for line in found:
                print("  " + line, file=sys.stderr)
            return 1
        time.sleep(0.1)


sys.exit(main())
