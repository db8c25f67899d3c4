#!/usr/bin/python3
"""Drives the real calculator the way a screen reader does, over AT-SPI.

Usage: drive_over_atspi.py x11|wayland PROGRAM RECORD_ARGS PARTNER_WEB_URL

The script runs itself again in a session bus of its own (dbus-run-session)
with a private home and runtime folder, from which the accessibility bus and
its registry are started on demand, so that test runs side by side never
share a bus. x11 starts a private X server (Xvfb) for it; wayland starts a
headless compositor of its own and runs the program on it natively, with no
X server anywhere.

Each key is pressed through its AT-SPI action, found by its spoken name; after
each one the readout (the window's status bar) is read back through its
Text interface and its name, and the events that tell a screen reader of a
new readout are checked.
The About box, its clock and a message box are read the same way, and the
program is ended with its Exit key, which must end it cleanly. Then it is
started again and ended by the About box's web page link, followed through
the link's action: the launcher must hand xdg-open, which is RECORD_ARGS
here (the recording stand-in, first on PATH), PARTNER_WEB_URL and nothing
else.
"""

import os
import subprocess
import sys
import time
import warnings

from desktop_support import (Children, Failure, check, check_exit_ends, exit_on_sigterm,
                             run_in_private_session, start_compositor, test_folder, wait_for)

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# This AT-SPI marks the action's name getter deprecated without a
# replacement in its bindings.
warnings.filterwarnings("ignore", message=r"Atspi\..* is deprecated")

PROGRAM_NAME = "larkspire-calculator"
WINDOW_TITLE = "Quenmoor Calculator"
LINK_TEXT = "Click here to launch browser to our web page!"
# Upper bounds only: every wait ends as soon as what it waits for is there.
START_TIMEOUT = 30.0
STEP_TIMEOUT = 10.0

# Keys pressed one after another, and the readout after each.
KEY_STEPS = [
    ("Seven", "7."),
    ("Add", "7."),
    ("Five", "5."),
    ("Equals", "12"),
    ("Subtract", "12"),
    ("Two", "2."),
    ("Zero", "20."),
    ("Equals", "-8"),
    ("Decimal point", "0."),
    ("Five", "0.5"),
    ("Clear entry", "0."),
    ("Clear", "0."),
]

# Every key of the keypad with the name a screen reader speaks for it.
SPOKEN_KEYS = [
    "Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine",
    "Add", "Subtract", "Multiply", "Divide", "Equals", "Decimal point", "Percent",
    "Clear", "Clear entry", "About", "Exit",
]


class Session:
    """The program under test and the events it sent over the bus."""

    def __init__(self, children, program, name="program"):
        self.events = []
        self.listener = Atspi.EventListener.new(self._on_event)
        # Listening before the program starts: the bridge only sends the
        # kinds of events some client has asked for.
        for kind in ("object:text-changed", "object:property-change:accessible-name"):
            self.listener.register(kind)
        self.env = children.env
        self.process = children.start(name, [program])
        self.app = self.wait_for(self._find_app, "the program on the accessibility bus",
                                 START_TIMEOUT)

    def _on_event(self, event):
        try:
            name = event.source.get_name() if event.source is not None else None
        except GLib.Error:
            name = None
        self.events.append((event.type, name, event.any_data))

    def _find_app(self):
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_name() == PROGRAM_NAME:
                return app
        return None

    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait_for(self, probe, what, timeout=STEP_TIMEOUT):
        """Waits with the bus's events taken in, while the program runs."""
        def pumped():
            self.pump()
            try:
                return probe()
            except GLib.Error:
                return None  # the object went away or is not there yet
        return wait_for(pumped, what, timeout, [("the program", self.process)])

    def key(self, name):
        """A key pressed on the X server's keyboard."""
        subprocess.run(["xdotool", "key", name], env=self.env, check=True, timeout=STEP_TIMEOUT)


def find(root, predicate):
    """The first object under root (root included) that predicate accepts."""
    if predicate(root):
        return root
    for index in range(root.get_child_count()):
        child = root.get_child_at_index(index)
        if child is None:
            continue
        found = find(child, predicate)
        if found is not None:
            return found
    return None


def named(name, role=None):
    return lambda node: node.get_name() == name and (role is None or node.get_role() == role)


def window_titles(session):
    """The titles of the program's windows. A window that is closing can
    still be counted while its object is already gone: it is left out."""
    titles = []
    for index in range(session.app.get_child_count()):
        window = session.app.get_child_at_index(index)
        if window is not None:
            titles.append(window.get_name())
    return titles


def window_titled(session, title):
    def probe():
        for index in range(session.app.get_child_count()):
            window = session.app.get_child_at_index(index)
            if window is not None and window.get_name() == title:
                return window
        return None
    return session.wait_for(probe, f"the window {title!r}")


def action_names(node):
    check("Action" in node.get_interfaces(), f"{node.get_name()!r} has no actions")
    return [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]


def press(node):
    names = action_names(node)
    check("Press" in names, f"{node.get_name()!r} has no Press action: {names}")
    Atspi.Action.do_action(node, names.index("Press"))


def text_of(node):
    check("Text" in node.get_interfaces(), f"{node.get_name()!r} publishes no Text interface")
    return Atspi.Text.get_text(node, 0, -1)


def reviewed(node):
    """What a screen reader's review of the window under node finds: the text
    of each object that is showing (its name when it has no text), looking
    no further into an object that is not showing."""
    states = node.get_state_set()
    if not (states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)):
        return []
    text = Atspi.Text.get_text(node, 0, -1) if "Text" in node.get_interfaces() else ""
    found = [text or node.get_name()]
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            found.extend(reviewed(child))
    return found


def check_readout(session, window):
    # The window is a frame, and its status bar is the readout, named with
    # what it shows and described as the display.
    check(window.get_role() == Atspi.Role.FRAME,
          f"the calculator window's role is {window.get_role_name()!r}, not a frame")
    readout = find(window, lambda node: node.get_role() == Atspi.Role.STATUS_BAR)
    check(readout is not None, "no status bar in the calculator window")
    check(readout.get_description() == "Display",
          f"the readout is described as {readout.get_description()!r}, not 'Display'")
    check(text_of(readout) == "0." and readout.get_name() == "0.",
          f"the readout starts as {text_of(readout)!r}, named {readout.get_name()!r}")

    keys = {}
    for name in SPOKEN_KEYS:
        key = find(window, named(name, Atspi.Role.PUSH_BUTTON))
        check(key is not None, f"no key spoken as {name!r}")
        keys[name] = key

    shown = "0."
    for name, expected in KEY_STEPS:
        first_event = len(session.events)
        press(keys[name])
        session.wait_for(lambda: text_of(readout) == expected,
                         f"the readout {expected!r} after {name}")
        if expected != shown:
            # The events of a new readout: the old text deleted, the new one
            # inserted, and the readout renamed with it.
            # (Qt 6.4's bridge sends an object as the event's data, in place
            # of the name: the readout's name is read from it.)
            session.wait_for(
                lambda: ("object:property-change:accessible-name", expected)
                in [(kind, renamed) for kind, renamed, _ in session.events[first_event:]],
                f"the readout renamed {expected!r} after {name}")
            kinds = [(kind, data) for kind, _, data in session.events[first_event:]]
            check(("object:text-changed:insert", expected) in kinds
                  and ("object:text-changed:delete", shown) in kinds,
                  f"no text-changed events from {shown!r} to {expected!r} after {name}")
            check(readout.get_name() == expected,
                  f"the readout is named {readout.get_name()!r}, not {expected!r}")
        # A review of the window finds the readout once, with its text.
        found = reviewed(window).count(expected)
        check(found == 1, f"a review of the window finds the readout {expected!r} {found} times")
        print(f"  {name:14} -> readout {text_of(readout)!r}")
        shown = expected
    return readout, keys


def focused(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


def check_message_box(session, platform, window, readout, keys):
    """Division by zero: the warning is read as it shows, and OK closes it.
    On X, with no window manager, = and OK are pressed with the keyboard
    (Space on the focused key, the window given the keyboard as a click on
    it gives it), and once the box is closed the = key has the focus again,
    in the active calculator window. The headless compositor has no
    keyboard, so no window there is ever active."""
    for name, expected in (("Clear", "0."), ("Eight", "8."), ("Divide", "8."), ("Zero", "0.")):
        press(keys[name])
        session.wait_for(lambda: text_of(readout) == expected,
                         f"the readout {expected!r} after {name}")
    if platform == "x11":
        subprocess.run(["xdotool", "search", "--sync", "--name", f"^{WINDOW_TITLE}$",
                        "windowfocus", "--sync"], env=session.env, check=True,
                       timeout=STEP_TIMEOUT, stdout=subprocess.DEVNULL)
        check(Atspi.Component.grab_focus(keys["Equals"]), "the = key refused the focus")
        session.wait_for(lambda: focused(keys["Equals"]), "the = key to have the focus")
        session.key("space")
    else:
        press(keys["Equals"])
    def message_box():
        return find(session.app, lambda node: node.get_role() == Atspi.Role.ALERT)
    box = session.wait_for(message_box, "the division-by-zero message box (an alert)")
    message = find(box, lambda node: node.get_role() == Atspi.Role.LABEL
                   and "zero" in node.get_name().lower())
    check(message is not None, f"the message box {box.get_name()!r} reads no text of a division "
          "by zero")
    print(f"  message box {box.get_name()!r}: {message.get_name()!r}")
    ok = find(box, named("OK", Atspi.Role.PUSH_BUTTON))
    check(ok is not None, "the message box has no OK button")
    if platform == "x11":
        session.wait_for(lambda: focused(ok), "the OK button to have the focus")
        session.key("space")
    else:
        press(ok)
    session.wait_for(lambda: message_box() is None, "the message box to close")
    if platform == "x11":
        session.wait_for(lambda: focused(keys["Equals"]) and window.get_state_set().contains(
            Atspi.StateType.ACTIVE), "the = key to have the focus again once the box closed")
        print("  the box closed, the = key has the focus again")
    press(keys["Clear"])
    session.wait_for(lambda: text_of(readout) == "0.", "the readout '0.' after Clear")


def child_objects(node):
    found = (node.get_child_at_index(index) for index in range(node.get_child_count()))
    return [child for child in found if child is not None]


def check_link(about):
    """The web page link: a link, out of the focus order, Press its first action."""
    link = find(about, named(LINK_TEXT))
    check(link is not None, f"the About box has no {LINK_TEXT!r}")
    check(link.get_role() == Atspi.Role.LINK,
          f"the web page link's role is {link.get_role_name()!r}, not a link")
    check(not link.get_state_set().contains(Atspi.StateType.FOCUSABLE),
          "the web page link takes the focus")
    names = action_names(link)
    check(names[:1] == ["Press"], f"the web page link's actions are {names}, not Press first")
    return link


def check_link_ends_program(session, records, partner_url):
    """The web page link followed through its action: the partner's address
    handed to xdg-open once, and the program ends cleanly."""
    about_key = find(window_titled(session, WINDOW_TITLE), named("About", Atspi.Role.PUSH_BUTTON))
    check(about_key is not None, "no About key")
    press(about_key)
    press(check_link(window_titled(session, "About Mirefield Software")))
    try:
        status = session.process.wait(timeout=STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("following the web page link did not end the program")
    check(status == 0, f"the program ended with status {status} after the link")

    def calls():
        found = []
        for name in sorted(os.listdir(records)):
            if name.startswith("call-") and name.endswith(".args"):
                with open(os.path.join(records, name), "rb") as call:
                    found.append(call.read().decode().split("\0")[:-1])
        return found
    # The launcher runs on after the program, until xdg-open is done.
    wait_for(calls, "the launcher to start xdg-open", STEP_TIMEOUT)
    time.sleep(0.2)  # a second call, if one came, would be there by now
    check(calls() == [[partner_url]],
          f"xdg-open was started with {calls()}, not once with {partner_url!r}")
    print(f"  the web page link opened {partner_url} and ended the program")


def check_about_box(session, keys):
    press(keys["About"])
    about = window_titled(session, "About Mirefield Software")
    # A second click only brings the box forward.
    press(keys["About"])
    time.sleep(0.3)
    session.pump()
    titles = window_titles(session)
    check(titles.count("About Mirefield Software") == 1, f"the windows are {titles}")
    for text in ("Larkspire Calculator", "Larkspire Calculator Version 1.6"):
        check(find(about, named(text, Atspi.Role.LABEL)) is not None,
              f"the About box reads no label {text!r}")
    check_link(about)
    # The six lines are separators, and nothing in the box is a frame.
    roles = [child.get_role() for child in child_objects(about)]
    check(roles.count(Atspi.Role.SEPARATOR) == 6,
          f"the About box has {roles.count(Atspi.Role.SEPARATOR)} separators, not 6")
    framed = find(about, lambda node: node.get_role() == Atspi.Role.FRAME)
    check(framed is None, f"the About box has a frame: {framed and framed.get_name()!r}")
    print("  the web page link is a link with Press; the six lines are separators")
    # The version line answers a press with the thank-you message.
    press(find(about, named("Larkspire Calculator Version 1.6", Atspi.Role.LABEL)))
    thanks = session.wait_for(
        lambda: find(session.app, lambda node: node.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG)
                     and node.get_name() == "Thanks..."),
        "the thank-you message")
    check(find(thanks, named("Thank you for downloading your program!", Atspi.Role.LABEL))
          is not None, "the thank-you message reads no text")
    press(find(thanks, named("OK", Atspi.Role.PUSH_BUTTON)))
    session.wait_for(lambda: find(session.app, named("Thanks...")) is None,
                     "the thank-you message to close")
    print("  thank-you message read and closed")

    disclaimer = find(about, named("Disclaimer", Atspi.Role.TEXT))
    check(disclaimer is not None, "the About box has no text named 'Disclaimer'")
    check(text_of(disclaimer).startswith("This program is being offered"),
          f"the disclaimer reads {text_of(disclaimer)[:40]!r}")

    # The clock: a label whose name is the date and time, renamed as it
    # runs, each time with an event.
    first_event = len(session.events)

    def clock_names():
        return {name for kind, name, data in session.events[first_event:]
                if kind == "object:property-change:accessible-name"
                and name and any(ch.isdigit() for ch in name)}

    names = session.wait_for(lambda: len(clock_names()) >= 2 and clock_names(),
                             "the clock to be renamed twice")
    print(f"  clock read as {sorted(names)[-1]!r}")
    exit_about = find(about, named("Exit", Atspi.Role.PUSH_BUTTON))
    check(exit_about is not None, "the About box has no Exit button")
    press(exit_about)

    session.wait_for(lambda: "About Mirefield Software" not in window_titles(session),
                     "the About box to close")


def check_all(children, platform, program, record_args, partner_url):
    # xdg-open, as the launcher finds it, is the recording stand-in.
    opener = os.path.join(children.folder, "opener")
    records = os.path.join(children.folder, "records")
    os.mkdir(opener)
    os.mkdir(records)
    os.symlink(os.path.abspath(record_args), os.path.join(opener, "xdg-open"))
    children.env.update(PATH=opener + os.pathsep + children.env.get("PATH", ""),
                        RECORD_ARGS_DIR=records)
    if platform == "wayland":
        socket = start_compositor(children, ["--backend=headless-backend.so", "--idle-time=0",
                                             "--width=1024", "--height=768"], START_TIMEOUT)
        children.env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket)
    else:
        check("DISPLAY" in children.env, "x11 needs DISPLAY")
        children.env["QT_QPA_PLATFORM"] = "xcb"
    session = Session(children, program)
    window = window_titled(session, WINDOW_TITLE)
    readout, keys = check_readout(session, window)
    check_message_box(session, platform, window, readout, keys)
    check_about_box(session, keys)
    press(keys["Exit"])
    check_exit_ends(session.process, STEP_TIMEOUT)
    check_link_ends_program(Session(children, program, "program followed by its link"), records,
                            partner_url)
    print(f"{platform}: every readout heard; About box, clock, message box, Exit and the "
          "link work")


def drive(platform, arguments, folder):
    """The test itself, inside the session bus."""
    children = Children(folder, dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    return children.run_test(platform, lambda: check_all(children, platform, *arguments))


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("x11", "wayland"):
        sys.exit(__doc__)
    platform, arguments = sys.argv[1], sys.argv[2:]
    exit_on_sigterm()
    folder = test_folder()
    if folder:
        return drive(platform, arguments, folder)
    return run_in_private_session(__file__, sys.argv[1:], "calculator-atspi-",
                                  screen=(1024, 768) if platform == "x11" else None)


if __name__ == "__main__":
    sys.exit(main())
