#!/usr/bin/env python3
"""What a screen reader finds in the program, asked over AT-SPI as one would.

Runs in a D-Bus session of its own (dbus-run-session, which starts the
accessibility bus from at-spi2-core), with a private X server (Xvfb) and
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. A pyatspi walk lists every control of
the input form with its role and name, and checks that each box, radio
button, button and result has a role and a name that a screen-reader user
can act on: the direction buttons are radio buttons, checked one per pair,
each pair a named group. It then fills in the first worked case through
AT-SPI alone (text, Toggle, Press), reads the three results in the Solution
window, closes it with its Close button, and closes the form with Escape;
the program must end with status 0.

Usage: atspi_walk.py PROGRAM
"""

import os
import subprocess
import sys

import session
from session import Failure, wait_for

INSIDE = "--inside-session"

# The first worked case and its results.
ENTRIES = {
    "Antenna latitude, degrees": "40",
    "Antenna latitude, minutes": "0",
    "Antenna longitude, degrees": "90",
    "Antenna longitude, minutes": "0",
    "Satellite 1 longitude, degrees": "101",
    "Satellite 1 longitude, minutes": "0",
    "Satellite 1 azimuth count": "30000",
    "Satellite 2 longitude, degrees": "72",
    "Satellite 2 longitude, minutes": "0",
    "Satellite 2 azimuth count": "34000",
}
WEST = ("Antenna longitude", "Satellite 1 longitude", "Satellite 2 longitude")
RESULTS = {
    "Azimuth Scale Factor": "   1230",
    "Azimuth Offset": "  31519",
    "Azimuth Constant": "   7047",
}


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    if sys.argv[1] != INSIDE:
        dbus_run_session = session.need_program("dbus-run-session", "dbus")
        session.need_program("Xvfb", "xvfb")
        session.need_program("xdotool", "xdotool")
        if not any(os.access(os.path.join(d, "at-spi-bus-launcher"), os.X_OK)
                   for d in ("/usr/libexec", "/usr/lib/at-spi2-core")):
            session.missing("at-spi-bus-launcher", "at-spi2-core")
        try:
            import pyatspi  # noqa: F401  (only to know it is there)
        except ImportError:
            session.missing(f"pyatspi for {sys.executable}", "python3-pyatspi")
        result = subprocess.run([dbus_run_session, "--", sys.executable, os.path.abspath(__file__), INSIDE]
                                + sys.argv[1:], stdin=subprocess.DEVNULL)
        sys.exit(result.returncode)
    session.run(lambda: walk(sys.argv[2]))


# ---------------------------------------------------------------------------

def describe(node):
    import pyatspi
    states = node.getState()
    marks = [name for state, name in ((pyatspi.STATE_CHECKED, "checked"), (pyatspi.STATE_EDITABLE, "editable"),
                                      (pyatspi.STATE_FOCUSED, "focused")) if states.contains(state)]
    text = text_of(node)
    shown = f" text={text!r}" if text is not None else ""
    return f"{node.getRoleName()} {node.name!r}{shown}" + (f" [{', '.join(marks)}]" if marks else "")


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return {}
    return {action.getName(i): i for i in range(action.nActions)}


def act(node, name):
    actions = actions_of(node)
    if name not in actions:
        raise Failure(f"{describe(node)} offers no {name!r} action (it offers {sorted(actions)})")
    node.queryAction().doAction(actions[name])


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def print_tree(node, depth=0):
    print("  " * depth + describe(node))
    for child in node:
        if child is not None:
            print_tree(child, depth + 1)


def window_named(app, title):
    app.clearCache()
    for window in app:
        if window is not None and window.name == title and window.childCount > 0:
            return window
    return None


def check_actable(window):
    """Each box, radio button, button and result has a role and a name, and
    a way to act on it; the radio buttons come in named, checked pairs."""
    import pyatspi
    problems = []
    kinds = {"text": 0, "radio button": 0, "push button": 0}
    for node in descendants(window):
        role = node.getRoleName()
        if role == "check box":
            problems.append(f"{describe(node)}: a direction button reported as a check box")
        if role not in kinds:
            continue
        kinds[role] += 1
        if not node.name.strip():
            problems.append(f"a {role} without a name")
        if role == "radio button" and "Toggle" not in actions_of(node):
            problems.append(f"{describe(node)} cannot be toggled")
        if role == "push button" and "Press" not in actions_of(node):
            problems.append(f"{describe(node)} cannot be pressed")
        if role == "text" and text_of(node) is None:
            problems.append(f"{describe(node)} has no readable text")
    for node in descendants(window):
        if node.getRoleName() != "radio button":
            continue
        group = node.parent
        radios = [c for c in group if c is not None and c.getRoleName() == "radio button"]
        checked = [r for r in radios if r.getState().contains(pyatspi.STATE_CHECKED)]
        if group.getRoleName() != "panel" or not group.name.strip():
            problems.append(f"{describe(node)} is not in a named group (its parent: {describe(group)})")
        elif len(radios) != 2 or len(checked) != 1:
            problems.append(f"group {group.name!r}: {len(radios)} buttons, {len(checked)} checked")
    return kinds, problems


def named_starting(window, start):
    return [n for n in descendants(window) if n.name.startswith(start)]


def check_pointing_window(app, display):
    """The Pointing window's verdicts and shadow times are heard, not only
    seen: each label's name carries its shown text, and a new verdict is
    announced by a name-change event."""
    import pyatspi
    from gi.repository import GLib
    subprocess.run([session.need_program("xdotool", "xdotool"), "key", "alt+space", "p"],
                   env=dict(os.environ, DISPLAY=display), check=True)
    pointing = wait_for(lambda: window_named(app, "Pointing and check"), 30, "the Pointing window")
    problems = []
    pair = named_starting(pointing, "Whether satellites 1 and 2 suit a calibration: ")
    if len(pair) != 1 or "apart" not in pair[0].name:
        problems.append(f"the pair's verdict is not heard: {[n.name for n in pair]}")
    for satellite in (1, 2):
        times = named_starting(pointing, f"Satellite {satellite} shadow times: ")
        if len(times) != 1 or not times[0].name.split(": ", 1)[1].strip():
            problems.append(f"satellite {satellite}'s shadow times are not heard")

    names = []

    def listen(event):
        names.append(event.source.name)

    pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-name")
    nodes = list(descendants(pointing))
    boxes = {n.name: n for n in nodes if n.getRoleName() == "text"}
    boxes["Satellite 3 longitude, degrees"].queryEditableText().setTextContents("87")
    boxes["Satellite 3 azimuth count"].queryEditableText().setTextContents("31950")
    group = next(n for n in nodes if n.getRoleName() == "panel" and n.name == "Satellite 3 longitude")
    act(group[1], "Toggle")
    act(next(n for n in nodes if n.getRoleName() == "push button" and n.name == "Calculate"), "Press")
    verdict = "Check of the calibration: Within 0.5\u00b0 of the prediction: the calibration holds."

    def heard():
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return verdict in names

    wait_for(heard, 15, f"a name-change event for {verdict!r}")
    if not named_starting(pointing, verdict):
        problems.append("the check's verdict is not the name of its label")
    figures = [n for n in descendants(pointing) if n.getRoleName() == "text"
               and n.getState().contains(pyatspi.STATE_READ_ONLY)]
    if not figures or not all(n.getState().contains(pyatspi.STATE_FOCUSABLE) for n in figures):
        problems.append("a figure box cannot take the focus")
    pyatspi.Registry.deregisterEventListener(listen, "object:property-change:accessible-name")
    if problems:
        print("The Pointing window:")
        print_tree(pointing)
        raise Failure("the Pointing window is not fit for a screen reader:\n  " + "\n  ".join(problems))
    close = next(n for n in descendants(pointing) if n.getRoleName() == "push button" and n.name == "Close")
    act(close, "Press")
    wait_for(lambda: window_named(app, "Pointing and check") is None, 10, "the Pointing window to close")


def walk(program):
    import pyatspi
    work = session.private_dir("ostraven-atspi.")
    with session.Processes() as processes:
        display = session.start_xvfb(processes)
        env = session.program_env(dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=work,
                                       LC_ALL="C.UTF-8"), work)
        env.pop("WAYLAND_DISPLAY", None)
        app_process = processes.start([program], env=env)

        def find_app():
            desktop = pyatspi.Registry.getDesktop(0)
            desktop.clearCache()
            for app in desktop:
                if app is not None and app.get_process_id() == app_process.pid:
                    return app
            return None

        app = wait_for(find_app, 30, "the program on the accessibility bus")
        form = wait_for(lambda: window_named(app, "Ostraven"), 30, "the form")
        print("The input form, as AT-SPI lists it:")
        print_tree(form)
        kinds, problems = check_actable(form)
        if kinds != {"text": 10, "radio button": 8, "push button": 1}:
            problems.append(f"expected 10 boxes, 8 radio buttons and 1 button, found {kinds}")
        if problems:
            raise Failure("the form is not fit for a screen reader:\n  " + "\n  ".join(problems))

        # The first worked case, entered through AT-SPI alone.
        nodes = list(descendants(form))
        boxes = {n.name: n for n in nodes if n.getRoleName() == "text"}
        for name, value in ENTRIES.items():
            boxes[name].queryEditableText().setTextContents(value)
        groups = {n.name: n for n in nodes if n.getRoleName() == "panel"}
        for group in WEST:
            east, west = groups[group][0], groups[group][1]
            act(west, "Toggle")
            wait_for(lambda: west.getState().contains(pyatspi.STATE_CHECKED)
                     and not east.getState().contains(pyatspi.STATE_CHECKED), 5, f"West checked in {group!r}")
        calculate = next(n for n in nodes if n.getRoleName() == "push button")
        act(calculate, "Press")

        solution = wait_for(lambda: window_named(app, "Solution"), 30, "the Solution window")
        print("The Solution window:")
        print_tree(solution)
        kinds, problems = check_actable(solution)
        shown = {n.name: text_of(n) for n in descendants(solution) if n.getRoleName() == "text"}
        if shown != RESULTS:
            problems.append(f"results {shown}, expected {RESULTS}")
        if not all(n.getState().contains(pyatspi.STATE_READ_ONLY) for n in descendants(solution)
                   if n.getRoleName() == "text"):
            problems.append("a result box is not read-only")
        if problems:
            raise Failure("the Solution window is not fit for a screen reader:\n  " + "\n  ".join(problems))
        close = next(n for n in descendants(solution) if n.getRoleName() == "push button")
        act(close, "Press")
        wait_for(lambda: window_named(app, "Solution") is None, 10, "the Solution window to close")

        check_pointing_window(app, display)
        print("The Pointing window: its verdicts and shadow times are heard.")

        # The operator's Escape ends the program, cleanly.
        subprocess.run([session.need_program("xdotool", "xdotool"), "key", "Escape"],
                       env=dict(os.environ, DISPLAY=display), check=True)
        try:
            status = app_process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after Escape")
        if status != 0:
            raise Failure(f"the program ended with status {status}")


if __name__ == "__main__":
    main()
