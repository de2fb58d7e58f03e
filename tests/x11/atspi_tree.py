#!/usr/bin/python3
"""The program as a screen reader reads it, through AT-SPI as Orca does.

  atspi_tree.py check PROGRAM      start the program and check what a screen
                                   reader finds: the main window's tree (every
                                   object the keyboard reaches named, the track
                                   bars and spin buttons with their values), a
                                   track bar moved by a key told as a value
                                   change, and the hexagon dialog's arrow keys
                                   told as the focus moving from cell to cell
  atspi_tree.py check-history PROGRAM
                                   start the program with three colours in its
                                   history and check the recent colours as a
                                   screen reader finds them (each swatch "Recent
                                   colour 2 of 3, #4682B4, steelblue", the arrows
                                   told as the focus going from swatch to swatch)
                                   and the History and palettes window's lists
  atspi_tree.py dump PID [TITLE]   print the windows of a running program (those
                                   whose title holds TITLE): role, name, value,
                                   the states and relations a screen reader uses

Run inside atspi_session.sh, on an X display.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

STATES = ("focusable", "focused", "selected")


def pump(seconds=0.0):
    """Runs the main loop that delivers events, for at least `seconds`."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if time.time() >= end:
            return
        time.sleep(0.02)


def wait_for(predicate, timeout):
    end = time.time() + timeout
    while time.time() < end:
        pump()
        found = predicate()
        if found:
            return found
        time.sleep(0.05)
    return None


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass  # an application going away
    return None


def windows(app, title=None):
    found = []
    for i in range(app.get_child_count()):
        w = app.get_child_at_index(i)
        if w is not None and (title is None or title in (w.get_name() or "")):
            found.append(w)
    return found


def has(o, state):
    return o.get_state_set().contains(getattr(Atspi.StateType, state.upper()))


def value_of(o):
    return o.get_current_value() if "Value" in o.get_interfaces() else None


def describe(o):
    """One object as a screen reader reads it: role, name, value, states."""
    parts = [o.get_role_name(), repr(o.get_name() or "")]
    interfaces = o.get_interfaces()
    if "Value" in interfaces:
        parts.append("value=%g [%g..%g step %g]" % (o.get_current_value(), o.get_minimum_value(),
                                                  o.get_maximum_value(), o.get_minimum_increment()))
    elif "Text" in interfaces:
        parts.append("text=%r" % o.get_text(0, o.get_character_count()))
    if o.get_description():
        parts.append("description=%r" % o.get_description())
    states = [s for s in STATES if has(o, s)]
    if states:
        parts.append(",".join(states))
    if "Action" in interfaces and o.get_n_actions():
        parts.append("actions=" + ",".join(o.get_action_name(i) for i in range(o.get_n_actions())))
    for r in o.get_relation_set() or []:
        target = r.get_target(0)
        parts.append("%s=%r" % (r.get_relation_type().value_nick, target.get_name() if target else None))
    return " ".join(parts)


def walk(o, depth=0):
    yield depth, o
    for i in range(o.get_child_count()):
        child = o.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def print_tree(window, out=sys.stdout):
    for depth, o in walk(window):
        out.write("  " * depth + describe(o) + "\n")
    out.flush()


def find(window, role, name):
    for _, o in walk(window):
        if o.get_role_name() == role and o.get_name() == name:
            return o
    return None


def action(o, name):
    for i in range(o.get_n_actions()):
        if o.get_action_name(i) == name:
            return o.do_action(i)
    raise AssertionError("%s %r has no action %s" % (o.get_role_name(), o.get_name(), name))


def press_keys(title, *keys):
    """Gives the window titled `title` the keyboard and presses the keys, as a person would."""
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    for key in keys:
        subprocess.run(["xdotool", "key", key], check=True)
        pump(0.1)


class Heard:
    """Every event of the given kinds, in order: (type, role, name, value)."""

    def __init__(self, *kinds):
        self.events = []
        self.listener = Atspi.EventListener.new(self.hear)
        for kind in kinds:
            self.listener.register(kind)
        pump(0.5)  # the program hears of the new listener over the bus

    def hear(self, event):
        source = event.source
        try:
            self.events.append((event.type, source.get_role_name(), source.get_name(), value_of(source)))
        except GLib.Error:
            pass  # told of an object already gone (a window closing)


def check_main_window(frame, problems):
    print("== main window as a screen reader reads it")
    print_tree(frame)
    focusable = 0
    for _, o in walk(frame):
        role, name = o.get_role_name(), o.get_name()
        if has(o, "focusable") and has(o, "showing"):
            focusable += 1
            if not name:
                problems.append("a focusable %s with no name" % role)
        if role in ("slider", "spin button"):
            if value_of(o) is None:
                problems.append("%s %r has no value" % (role, name))
            elif not o.get_minimum_value() < o.get_maximum_value():
                problems.append("%s %r has no range" % (role, name))
    print("focusable objects: %d" % focusable)
    for role, name in [("slider", "Red"), ("slider", "Green"), ("slider", "Blue"),
                       ("spin button", "Red"), ("spin button", "Green"), ("spin button", "Blue"),
                       ("text", "HTML"), ("text", "Delphi"), ("text", "Decimal"),
                       ("image", "Current colour #000000, black"), ("push button", "Pick a colour from the screen")]:
        if find(frame, role, name) is None:
            problems.append("no %s named %r" % (role, name))


def check_track_bar_move(frame, title, problems):
    print("== a key on the red track bar")
    red = find(frame, "slider", "Red")
    if red is None:
        return
    heard = Heard("object:property-change:accessible-value")
    red.grab_focus()
    press_keys(title, "Right")
    got = wait_for(lambda: [e for e in heard.events if e[1:3] == ("slider", "Red")], 5)
    for e in heard.events:
        print("heard %s from %s %r, value %s" % e)
    if not got:
        problems.append("moving the red track bar told no value change")
    elif got[-1][3] != 4:
        problems.append("the red track bar told %s, not 4" % got[-1][3])


def check_hexagon_arrows(app, frame, problems):
    print("== the hexagon dialog's arrow keys")
    action(find(frame, "push button", "Color Dialog 2"), "Press")
    dialog = wait_for(lambda: next(iter(windows(app, "Select Color")), None), 10)
    if dialog is None:
        problems.append("the hexagon dialog did not come up")
        return
    chooser = find(dialog, "color chooser", "Colour hexagon")
    if chooser is None:
        problems.append("no colour chooser in the hexagon dialog")
        return
    cells = chooser.get_child_at_index(0)
    print("%s %r holds %d cells" % (cells.get_role_name(), cells.get_name(), cells.get_child_count()))
    heard = Heard("focus:", "object:state-changed:focused")
    press_keys("Select Color", *(["Right"] * 5))
    wait_for(lambda: len([e for e in heard.events if e[0] == "focus:"]) >= 5, 5)
    focused = [e for e in heard.events if e[0] == "focus:" and e[1] == "list item"]
    for e in focused:
        print("focus on %s %r" % e[1:3])
    if len(focused) != 5:
        problems.append("5 arrow presses moved the focus %d times" % len(focused))
    selected = [cells.get_child_at_index(i) for i in range(cells.get_child_count())]
    selected = [c.get_name() for c in selected if has(c, "selected")]
    if not focused or selected != [focused[-1][2]]:
        problems.append("the focused cell %r is not the selected one %r" % (focused[-1][2] if focused else None,
                                                                             selected))
    press_keys("Select Color", "Escape")


# The history the program starts with, newest first, and what a screen reader hears of each.
HISTORY = [("#3C78B4", "Recent colour 1 of 3, #3C78B4, \u2248 steelblue"),
           ("#4682B4", "Recent colour 2 of 3, #4682B4, steelblue"),
           ("#FF8C00", "Recent colour 3 of 3, #FF8C00, darkorange")]


def check_recent_colours(app, frame, title, problems):
    print("== the recent colours")
    strip = find(frame, "color chooser", "Recent colours")
    if strip is None:
        problems.append("no colour chooser named 'Recent colours'")
        return
    swatches = strip.get_child_at_index(0)
    names = [swatches.get_child_at_index(i).get_name() for i in range(swatches.get_child_count())]
    print("%s %r: %r" % (swatches.get_role_name(), swatches.get_name(), names))
    if names != [h[1] for h in HISTORY]:
        problems.append("the swatches read %r" % names)
    heard = Heard("focus:", "object:state-changed:focused")
    strip.grab_focus()
    press_keys(title, "Right", "Right")
    got = wait_for(lambda: [e for e in heard.events if e[0] == "focus:" and e[1] == "list item"][1:], 5)
    for e in heard.events:
        print("heard %s from %s %r" % e[:3])
    if not got or got[-1][2] != HISTORY[2][1]:
        problems.append("two Right arrows did not take the focus to %r" % HISTORY[2][1])
    # Its menu by the Menu key, and the window from it.
    press_keys(title, "Menu", "Up", "Return")
    window = wait_for(lambda: next(iter(windows(app, "History and palettes")), None), 10)
    if window is None:
        problems.append("the History and palettes window did not come up from the strip's menu")
        return
    print("== the History and palettes window")
    print_tree(window)
    for name in ("Palettes", "Colours"):
        if find(window, "list", name) is None:
            problems.append("no list named %r in the History and palettes window" % name)
    colours = find(window, "list", "Colours")
    if colours is not None:
        items = [colours.get_child_at_index(i).get_name() for i in range(colours.get_child_count())]
        if items != [h[1] for h in HISTORY]:
            problems.append("the window's colours read %r" % items)
    for _, o in walk(window):
        if has(o, "focusable") and has(o, "showing") and not o.get_name():
            problems.append("a focusable %s with no name in the History and palettes window" % o.get_role_name())


def check(program, history=False):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    if history:
        folder = os.path.join(os.environ["XDG_STATE_HOME"], "velmora")
        os.makedirs(folder, mode=0o700, exist_ok=True)
        with open(os.path.join(folder, "history"), "w") as f:
            f.write("".join("%s 2027-01-04T22:0%d:00Z\n" % (h[0], 3 - i) for i, h in enumerate(HISTORY)))
        os.chmod(os.path.join(folder, "history"), 0o600)
    proc = subprocess.Popen([program], env=env)
    problems = []
    try:
        app = wait_for(lambda: application(proc.pid), 20)
        if app is None:
            print("the program never showed itself on the accessibility bus")
            return 1
        frame = wait_for(lambda: next(iter(windows(app)), None), 10)
        if frame is None:
            print("the program shows no window on the accessibility bus")
            return 1
        if frame.get_role_name() != "frame":
            problems.append("the main window is a %s, not a frame" % frame.get_role_name())
        title = frame.get_name()
        if history:
            check_recent_colours(app, frame, title, problems)
        else:
            check_main_window(frame, problems)
            check_track_bar_move(frame, title, problems)
            check_hexagon_arrows(app, frame, problems)
    finally:
        proc.terminate()
        proc.wait(30)
    # A termination signal ends the program as its close box does; anything
    # else (a crash, a sanitizer's finding at exit) is a problem.
    if proc.returncode != 0:
        problems.append("the program ended with status %d" % proc.returncode)
    for p in problems:
        print("PROBLEM: " + p)
    return 1 if problems else 0


def main(argv):
    if len(argv) >= 2 and argv[0] == "check":
        return check(argv[1])
    if len(argv) >= 2 and argv[0] == "check-history":
        return check(argv[1], history=True)
    if len(argv) >= 2 and argv[0] == "dump":
        app = wait_for(lambda: application(int(argv[1])), 20)
        if app is None:
            print("no application with process id " + argv[1])
            return 1
        for w in windows(app, argv[2] if len(argv) > 2 else None):
            print_tree(w)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
