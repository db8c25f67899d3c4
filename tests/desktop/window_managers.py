#!/usr/bin/python3
"""The real program under a real X11 window manager, or natively under weston
with Qt's own title bars: how its two windows stack, come back when
minimised, and refuse the maximised and full-screen states.

Usage: window_managers.py xfwm4|openbox|icewm|weston|sway PROGRAM LAUNCHER

(LAUNCHER, the program's start.exe, shows its message box on Wayland.)

The script runs itself again in a session bus of its own (dbus-run-session),
with HOME and the XDG folders in a temporary folder, so that the window
manager (and xfwm4's settings daemon, which the test starts on that bus)
reads and writes nothing of the user's and runs side by side with other
tests. It starts a
private X server (Xvfb -displayfd), the window manager and the program, and
drives them the way a user does, with xdotool and wmctrl; what it checks it
reads from the window manager's properties (xprop) and the windows' places
(xwininfo).

1. About opens the About box above the calculator; a click on the
   calculator's title bar raises the calculator above the box. The box is out
   of the taskbar, and the window manager offers it neither minimise nor
   maximise.
2. The About box minimised (as a window manager's menu does, where it offers
   to), About (Alt+A) brings it back, above the calculator and active; and
   the same for the box rolled up to its title bar (shaded).
3. A full-screen request and a maximise request of the window manager
   (wmctrl), and a double-click on the title bar, on each window: the window
   goes back to (or stays in) its normal state, at its designed size and place.
4. Exit ends the program with status 0.

weston (see Compositor and check_under_weston below): the maximise button of
each window's title bar, a double-click on its title and a drag on its
frame's corner leave the program running with the window at its designed
size and place, for both windows, each message box and the launcher's box;
the About box minimised with its title bar comes back on top with About;
Exit ends the program with status 0.

sway (see Sway and check_under_sway below), a tiling compositor: both
windows, each message box and the launcher's box float at their designed
sizes, known by the desktop file's name (their app_id), and full screen
brings each back to that size and place; Exit ends the program with status 0.
"""

import json
import os
import re
import subprocess
import sys
import time

from desktop_support import (Accessible, Children, Failure, check, check_exit_ends,
                             exit_on_sigterm, run_in_private_session, start_compositor,
                             start_sway, start_x_server, test_folder, wait_for)

START_TIMEOUT = 60.0
# Upper bounds only: every wait ends as soon as what it waits for is there.
STEP_TIMEOUT = 20.0
SCREEN = (1280, 1024)

MAIN_TITLE = "Quenmoor Calculator"
ABOUT_TITLE = "About Mirefield Software"
DESIGNED_SIZE = {MAIN_TITLE: (517, 215), ABOUT_TITLE: (313, 260)}
REFUSED_STATES = ("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                  "_NET_WM_STATE_MAXIMIZED_HORZ")


class Programs(Children):
    """What a test started, with their logs in the test's folder (Children);
    and how it waits and acts."""

    def __init__(self, folder):
        super().__init__(folder, dict(os.environ))
        self.program = None

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True,
                              timeout=STEP_TIMEOUT).stdout

    def wait_for(self, probe, what, timeout=STEP_TIMEOUT):
        """Waits while the program, once started, runs."""
        return wait_for(probe, what, timeout,
                        [("the program", self.program)] if self.program is not None else [])

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True, timeout=STEP_TIMEOUT)


class Desktop(Programs):
    """The X server, the window manager and the program, and what the test
    reads and does there."""

    def start_all(self, wm, program):
        self.env["DISPLAY"] = start_x_server(self, SCREEN)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self._start_window_manager(wm)
        self.program = self.start("program", [program])
        self.main = self.wait_for(lambda: self.window_named(MAIN_TITLE),
                                  "the calculator window", START_TIMEOUT)
        self.wait_for(lambda: self.mapped(self.main) and self.frame(self.main),
                      "the calculator window to be shown and framed", START_TIMEOUT)

    def _start_window_manager(self, wm):
        command = {"xfwm4": ["xfwm4", "--compositor=off"],
                   "openbox": ["openbox", "--sm-disable"],
                   "icewm": ["icewm"]}[wm]
        if wm == "xfwm4":
            self._start_xfconfd()
        self.wm = self.start(wm, command)
        # A window manager announces itself on the root window.
        self.wait_for(lambda: "window id #" in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK"),
                      f"{wm} to manage the screen", START_TIMEOUT)
        self.wait_for(lambda: "_NET_CLIENT_LIST_STACKING" in self.xprop("-root", "_NET_SUPPORTED"),
                      f"{wm} to say what it supports", START_TIMEOUT)

    def _start_xfconfd(self):
        """xfwm4's settings daemon, started as a child of the test rather than
        by the session bus on xfwm4's first request: so it ends with the test
        and writes its settings before the test's folder is removed (started
        by the bus, it wrote them after, into a folder made anew)."""
        with open("/usr/share/dbus-1/services/org.xfce.Xfconf.service", encoding="utf-8") as service:
            daemon = next(line.split("=", 1)[1].strip() for line in service
                          if line.startswith("Exec="))
        self.start("xfconfd", [daemon])

        def owned():
            reply = self.run("gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                             "--object-path", "/org/freedesktop/DBus",
                             "--method", "org.freedesktop.DBus.NameHasOwner", "org.xfce.Xfconf")
            return "true" in reply
        self.wait_for(owned, "xfconfd to take its name on the session bus", START_TIMEOUT)

    # -- Reading the screen.

    def xprop(self, *arguments):
        return self.run("xprop", *arguments)

    def window_named(self, title):
        """The program's one managed window with this title, or None."""
        for window in self.client_list("_NET_CLIENT_LIST"):
            if self.title(window) == title:
                return window
        return None

    def client_list(self, which="_NET_CLIENT_LIST_STACKING"):
        """The managed windows, in the order the window manager lists them:
        bottom to top for _NET_CLIENT_LIST_STACKING (which xfwm4 sets only
        once it has stacked windows), in the order they came for
        _NET_CLIENT_LIST."""
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", self.xprop("-root", which))]

    def title(self, window):
        match = re.search(r'= "(.*)"', self.xprop("-id", str(window), "WM_NAME"))
        return match.group(1) if match else None

    def states(self, window):
        return set(re.findall(r"_NET_WM_STATE_\w+", self.xprop("-id", str(window), "_NET_WM_STATE")))

    def allowed_actions(self, window):
        return set(re.findall(r"_NET_WM_ACTION_\w+",
                              self.xprop("-id", str(window), "_NET_WM_ALLOWED_ACTIONS")))

    def wm_state(self, window):
        match = re.search(r"window state: (\w+)", self.xprop("-id", str(window), "WM_STATE"))
        return match.group(1) if match else None

    def mapped(self, window):
        return "IsViewable" in self.run("xwininfo", "-id", str(window))

    def frame(self, window):
        """The window manager's frame around the window: left, right, top, bottom."""
        numbers = re.findall(r"\d+", self.xprop("-id", str(window), "_NET_FRAME_EXTENTS")
                             .partition("=")[2])
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else None

    def geometry(self, window):
        """The client area's place on the screen and its size."""
        text = self.run("xwininfo", "-id", str(window))
        values = [re.search(rf"{label}:\s+(-?\d+)", text) for label in
                  ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        return tuple(int(v.group(1)) for v in values) if all(values) else None

    def active(self):
        match = re.search(r"window id # (0x[0-9a-f]+)", self.xprop("-root", "_NET_ACTIVE_WINDOW"))
        return int(match.group(1), 16) if match else None

    def frame_window(self, window):
        """The child of the root window that holds the window: the window
        manager's frame around it."""
        root = re.search(r"Root window id: (0x[0-9a-f]+)",
                         self.run("xwininfo", "-children", "-id", str(window))).group(1)
        while True:
            match = re.search(r"Parent window id: (0x[0-9a-f]+)",
                              self.run("xwininfo", "-tree", "-id", str(window)))
            if not match or match.group(1) == root:
                return window
            window = int(match.group(1), 16)

    def above(self, upper, lower):
        """Whether upper is stacked above lower on the screen. This is the X
        server's own stacking of the frames: icewm does not bring its
        _NET_CLIENT_LIST_STACKING up to date when a click raises a window."""
        # xwininfo lists the root's children from the top down.
        stack = [int(w, 16) for w in re.findall(r"^\s+(0x[0-9a-f]+)",
                                                  self.run("xwininfo", "-root", "-children"), re.M)]
        upper, lower = self.frame_window(upper), self.frame_window(lower)
        return upper in stack and lower in stack and stack.index(upper) < stack.index(lower)

    # -- Acting on it.

    def wmctrl(self, window, *arguments):
        subprocess.run(["wmctrl", "-i", "-r", hex(window), *arguments], env=self.env,
                       check=True, timeout=STEP_TIMEOUT)

    def sync(self, window, what):
        """Returns once the window manager has handled what was asked of it
        before: it handles requests in order, so once it has set the state
        asked next of the window (and taken it away again), it has handled
        the one before. The window is another than the one asked before:
        xfwm4 shows no such state on a full-screen window."""
        self.wmctrl(window, "-b", "add,above")
        self.wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.states(window),
                      f"the window manager to handle {what}")
        self.wmctrl(window, "-b", "remove,above")
        self.wait_for(lambda: "_NET_WM_STATE_ABOVE" not in self.states(window),
                      f"the window manager to handle {what}")

    def activate(self, window):
        self.xdotool("windowactivate", str(window))
        self.wait_for(lambda: self.active() == window, f"{self.title(window)!r} to be active")

    def press_about(self):
        """Alt+A in the calculator window."""
        self.activate(self.main)
        self.xdotool("key", "--clearmodifiers", "alt+a")

    def title_bar_point(self, window, fraction):
        """A point on the window's title bar, fraction of its width from the left."""
        x, y, width, _ = self.geometry(window)
        _, _, top, _ = self.frame(window)
        return x + int(width * fraction), y - top // 2


def open_about(desktop):
    desktop.press_about()
    about = desktop.wait_for(lambda: desktop.window_named(ABOUT_TITLE), "the About box")
    desktop.wait_for(lambda: desktop.mapped(about) and desktop.above(about, desktop.main)
                     and desktop.active() == about,
                     "the About box to show above the calculator and be active")
    return about


def check_stacking(desktop, about):
    """A click on the calculator's title bar raises it above the About box."""
    check("_NET_WM_STATE_SKIP_TASKBAR" in desktop.states(about),
          f"the About box is in the taskbar: {sorted(desktop.states(about))}")
    offered = desktop.allowed_actions(about) & {
        "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}
    check(not offered, f"the window manager offers the About box {sorted(offered)}")
    # Left of the About box, which is centred over the calculator, and clear
    # of the window menu at the title bar's left end.
    x, y = desktop.title_bar_point(desktop.main, 0.12)
    about_x, _, _, _ = desktop.geometry(about)
    about_left, _, _, _ = desktop.frame(about)
    check(x < about_x - about_left, "the About box covers the calculator's title bar")
    desktop.xdotool("mousemove", str(x), str(y), "click", "1")
    desktop.wait_for(lambda: desktop.above(desktop.main, about),
                     "a click on the calculator's title bar to raise it above the About box")
    desktop.wait_for(lambda: desktop.active() == desktop.main, "the calculator to be active")
    print("  a click on the calculator's title bar raises it above the About box")


def check_minimised_about(desktop, about):
    """About brings a minimised About box back, above the calculator."""
    offered = "_NET_WM_ACTION_MINIMIZE" in desktop.allowed_actions(about)
    desktop.xdotool("windowminimize", str(about))
    desktop.sync(desktop.main, "the request to minimise the About box")
    if offered:
        desktop.wait_for(lambda: desktop.wm_state(about) == "Iconic" and not desktop.mapped(about),
                         "the About box to be minimised")
    elif desktop.wm_state(about) != "Iconic":
        print("  the window manager neither offers nor does minimising the About box")
        return
    desktop.press_about()
    desktop.wait_for(lambda: desktop.wm_state(about) == "Normal" and desktop.mapped(about)
                     and "_NET_WM_STATE_HIDDEN" not in desktop.states(about),
                     "About to bring the minimised About box back")
    desktop.wait_for(lambda: desktop.above(about, desktop.main) and desktop.active() == about,
                     "the About box brought back to be above the calculator and active")
    check(desktop.window_named(ABOUT_TITLE) == about, "About opened a second box")
    print("  About brings the minimised About box back, above the calculator")


def check_rolled_up_about(desktop, about):
    """About brings a rolled-up (shaded) About box back unrolled, above the
    calculator and active. xfwm4 rolls a window up on a mouse-wheel turn over
    its title bar; the test asks for it the way a pager does (wmctrl)."""
    offered = "_NET_WM_ACTION_SHADE" in desktop.allowed_actions(about)
    desktop.wmctrl(about, "-b", "add,shaded")
    desktop.sync(desktop.main, "the request to roll the About box up")
    if offered:
        desktop.wait_for(lambda: "_NET_WM_STATE_SHADED" in desktop.states(about),
                         "the About box to be rolled up")
    elif "_NET_WM_STATE_SHADED" not in desktop.states(about):
        print("  the window manager neither offers nor does rolling the About box up")
        return
    desktop.press_about()
    desktop.wait_for(lambda: "_NET_WM_STATE_SHADED" not in desktop.states(about)
                     and desktop.mapped(about),
                     "About to unroll the rolled-up About box")
    desktop.wait_for(lambda: desktop.above(about, desktop.main) and desktop.active() == about,
                     "the unrolled About box to be above the calculator and active")
    check(desktop.geometry(about)[2:] == DESIGNED_SIZE[ABOUT_TITLE],
          f"the unrolled About box is {desktop.geometry(about)[2:]}")
    check(desktop.window_named(ABOUT_TITLE) == about, "About opened a second box")
    print("  About brings the rolled-up About box back unrolled, above the calculator")


def check_refused_states(desktop, window, other):
    """The window manager's and the user's requests for a larger window."""
    title = desktop.title(window)
    designed = desktop.geometry(window)
    check(designed[2:] == DESIGNED_SIZE[title], f"{title!r} is {designed[2:]}, not its designed size")

    def fullscreen():
        desktop.wmctrl(window, "-b", "add,fullscreen")

    def maximise():
        desktop.wmctrl(window, "-b", "add,maximized_vert,maximized_horz")

    def double_click_title():
        x, y = desktop.title_bar_point(window, 0.3)
        desktop.xdotool("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")

    for name, request in (("a full-screen request", fullscreen), ("a maximise request", maximise),
                          ("a double-click on the title bar", double_click_title)):
        desktop.activate(window)
        request()
        desktop.sync(other, f"{name} on {title!r}")

        def back_as_designed():
            return (not desktop.states(window) & set(REFUSED_STATES)
                    and desktop.geometry(window) == designed)
        try:
            desktop.wait_for(back_as_designed, "")
        except Failure:
            raise Failure(f"after {name}, {title!r} is at {desktop.geometry(window)} "
                          f"(designed {designed}) in the states {sorted(desktop.states(window))}")
        print(f"  {title!r} refuses {name}: at {designed[2]} x {designed[3]} "
              f"at ({designed[0]}, {designed[1]})")


# -- Natively on Wayland, under weston with Qt's own title bars.

WESTON_INI = """\
[core]
idle-time=0

[shell]
panel-position=none
animation=none
close-animation=none
startup-animation=none
"""
OUTPUT = (1000, 700)
# How WAYLAND_DEBUG writes an object: its interface, then @ (libwayland 1.21,
# Debian 12) or # (libwayland 1.23, Debian 13) and its id.
PROTOCOL_OBJECT = r"[@#]\d+"


# The message boxes: their titles and the names screen readers know their
# windows by (the division-by-zero box is named with its message). Each is
# opened through the accessibility bus, as a screen reader opens it (the keys
# of 5 / 0 =, the About box's version line), and the launcher's box by
# start.exe refusing an address, which it ends with status 2 for.
DIVIDE_BOX = ("Calculator", "Can't divide by zero")
THANKS_BOX = ("Thanks...", "Thanks...")
LAUNCHER_BOX = ("Link not opened", "Link not opened")
REFUSED_ADDRESS = "file:///"
REFUSED_STATUS = 2
DESKTOP_ID = "larkspire-calculator"


class WaylandPrograms(Programs):
    """The program and the launcher natively on a Wayland compositor, on the
    accessibility bus, with no X server of their own (no DISPLAY)."""

    def wayland_programs(self, socket, program, launcher, variables=None):
        self.wayland_env = dict(self.env, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **(variables or {}))
        self.wayland_env.pop("DISPLAY", None)
        self.launcher_path = launcher
        self.accessible = Accessible()
        self.program = self.start("program", [program], env=self.wayland_env)
        self.program_log = self.log_path("program")
        self.launcher_log = self.log_path("launcher")

    def press(self, window, name):
        """Presses the control over the accessibility bus, once the window
        (named as screen readers know it) is there."""
        self.wait_for(lambda: self.accessible.press(window, name),
                      f"{name!r} in {window!r} to be there to press")

    def each_message_box(self, act):
        """Opens each message box, has act(title, process) act on it and
        closes it with OK; the About box is open."""
        for key in ("Five", "Divide", "Zero", "Equals"):
            self.press(MAIN_TITLE, key)
        act(DIVIDE_BOX[0], self.program)
        self.press(DIVIDE_BOX[1], "OK")
        self.wait_for(lambda: self.accessible.window(DIVIDE_BOX[1]) is None, "the box to close")
        self.press(ABOUT_TITLE, "Larkspire Calculator Version 1.6")
        act(THANKS_BOX[0], self.program)
        self.press(THANKS_BOX[1], "OK")
        self.wait_for(lambda: self.accessible.window(THANKS_BOX[1]) is None, "the box to close")
        launcher = self.start("launcher", [self.launcher_path, REFUSED_ADDRESS],
                              env=self.wayland_env)
        act(LAUNCHER_BOX[0], launcher)
        self.press(LAUNCHER_BOX[1], "OK")
        try:
            status = launcher.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("OK did not end the launcher's box")
        check(status == REFUSED_STATUS, f"the launcher ended with status {status}, "
              f"not {REFUSED_STATUS} for a refused address")


class Compositor(WaylandPrograms):
    """weston on its X11 backend in a private X server, so that the test can
    point and click in it (xdotool on the compositor's window), and the
    program natively on it, with no X server of its own (no DISPLAY). weston
    tells where its windows are through its debug stream "scene-graph"
    (weston-debug); the program's protocol messages (WAYLAND_DEBUG) tell what
    it asked of the compositor."""

    def start_all(self, program, launcher):
        self.env["DISPLAY"] = start_x_server(self, (OUTPUT[0] + 40, OUTPUT[1] + 40))
        config = os.path.join(self.folder, "weston.ini")
        with open(config, "w") as ini:
            ini.write(WESTON_INI)
        socket = start_compositor(self, ["--debug", "--backend=x11-backend.so", "--use-pixman",
                                         f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}",
                                         f"--config={config}"], START_TIMEOUT)
        self.weston_env = dict(self.env, WAYLAND_DISPLAY=socket)
        self.weston_env.pop("DISPLAY")
        self.wait_for(lambda: self.scene() is not None, "the compositor's scene graph",
                      START_TIMEOUT)
        self.wayland_programs(socket, program, launcher, {"WAYLAND_DEBUG": "client"})
        self.wait_for(lambda: self.view(MAIN_TITLE), "the calculator window", START_TIMEOUT)

    def print_logs(self):
        """The last lines of each log, the program's without its protocol
        messages (but for errors)."""
        def shown(name, lines):
            if name in ("program", "launcher"):
                lines = [line for line in lines
                         if not re.search(rf"\w{PROTOCOL_OBJECT}\.", line) or "error" in line]
            return lines[-40:]
        super().print_logs(shown)

    def scene(self):
        """The compositor's windows from the top down: (title, (x1, y1, x2, y2)),
        or None while it cannot say."""
        try:
            text = subprocess.run(["weston-debug", "scene-graph"], env=self.weston_env,
                                  capture_output=True, text=True, timeout=STEP_TIMEOUT).stdout
        except subprocess.TimeoutExpired:
            return None
        if "Weston scene graph" not in text:
            return None
        return [(title, tuple(int(n) for n in corners)) for title, *corners in re.findall(
            r"top-level window '([^']*)'.*\n\s+position: \((-?\d+), (-?\d+)\) -> "
            r"\((-?\d+), (-?\d+)\)", text)]

    def view(self, title):
        for shown, rect in self.scene() or []:
            if shown == title:
                return rect
        return None

    def on_top(self, title):
        views = self.scene()
        return bool(views) and views[0][0] == title

    def asked(self, request, log_path=None):
        """How many times the program (or the one whose protocol log is
        log_path) has sent this xdg_toplevel request."""
        with open(log_path or self.program_log, errors="replace") as log:
            return len(re.findall(rf"-> xdg_toplevel{PROTOCOL_OBJECT}\.{request}\(", log.read()))

    def click(self, x, y, count=1):
        # In from outside the compositor's window: weston takes in the
        # pointer once it has entered its window.
        self.xdotool("mousemove", str(OUTPUT[0] + 10), str(OUTPUT[1] + 10))
        self.xdotool("mousemove", str(x), str(y))
        self.xdotool("click", "--repeat", str(count), "--delay", "80", "1")

    def drag(self, start, end, steps=10):
        self.xdotool("mousemove", str(OUTPUT[0] + 10), str(OUTPUT[1] + 10))
        self.xdotool("mousemove", str(start[0]), str(start[1]))
        self.xdotool("mousedown", "1")
        for step in range(1, steps + 1):
            self.xdotool("mousemove", str(start[0] + (end[0] - start[0]) * step // steps),
                         str(start[1] + (end[1] - start[1]) * step // steps))
        self.xdotool("mouseup", "1")

    # Places on Qt's title bar (30 pixels high), from the view's corners: the
    # maximise button is the second from the right, the minimise button the
    # third.
    @staticmethod
    def title_point(rect):
        return rect[0] + 80, rect[1] + 15

    @staticmethod
    def maximise_button(rect):
        return rect[2] - 40, rect[1] + 15

    @staticmethod
    def minimise_button(rect):
        return rect[2] - 63, rect[1] + 15

    def free_title_point(self, title):
        """A point on the window's title bar that no window above it covers,
        clear of its icon and buttons."""
        views = self.scene()
        titles = [shown for shown, _ in views]
        rect = views[titles.index(title)][1]
        above = [r for _, r in views[:titles.index(title)]]
        y = rect[1] + 15
        for x in range(rect[0] + 40, rect[2] - 90, 10):
            if not any(r[0] <= x < r[2] and r[1] <= y < r[3] for r in above):
                return x, y
        raise Failure(f"the title bar of {title!r} is covered")

    def focus(self, title):
        """Gives the window the keyboard, with a click on its title bar."""
        self.click(*self.free_title_point(title))

    def until(self, act, probe, what):
        """Acts until the probe answers: a click that weston or Qt's title bar
        missed (as they can while a window is still being set up on a busy
        machine) is made again."""
        for _ in range(3):
            act()
            try:
                return self.wait_for(probe, what, STEP_TIMEOUT / 4)
            except Failure:
                if self.program.poll() is not None:
                    raise
        act()
        return self.wait_for(probe, what)

    def press_about(self):
        """Alt+A in the calculator window, until the About box is on top."""
        def act():
            self.focus(MAIN_TITLE)
            self.xdotool("key", "--clearmodifiers", "alt+a")
        self.until(act, lambda: self.on_top(ABOUT_TITLE), "the About box on top")


def check_wayland_maximise(compositor, title, process=None):
    """Qt's title bar: its maximise button asks the compositor to maximise the
    window, which must come back to its normal state at its designed size
    and place, and the program (process, the calculator unless told) keep
    running. A double-click on the title (which Qt 6.4's title bar takes as
    the start of a move) and a drag on the frame's corner (a resize) leave it
    as it is."""
    process = process or compositor.program
    log = compositor.program_log if process is compositor.program else compositor.launcher_log
    designed = compositor.wait_for(lambda: compositor.view(title), f"the window {title!r}")

    def as_designed(name):
        try:
            compositor.wait_for(lambda: compositor.view(title) == designed, "")
            # Still there after Tab, which has the window drawn again: what
            # it draws then answers what the compositor last configured.
            compositor.click(*compositor.title_point(designed))
            compositor.xdotool("key", "Tab")
            time.sleep(1.0)
            compositor.wait_for(lambda: compositor.view(title) == designed, "")
        except Failure as failure:
            if process.poll() is not None:
                raise Failure(f"{name} on {title!r} ended the program with status "
                              f"{process.returncode}") from failure
            raise Failure(f"after {name}, {title!r} is at {compositor.view(title)}, not at its "
                          f"designed {designed}") from failure
        print(f"  {title!r}: {name} leaves it running at {designed[2] - designed[0]} x "
              f"{designed[3] - designed[1]} (with Qt's title bar) at ({designed[0]}, {designed[1]})")

    asked, undone = compositor.asked("set_maximized", log), compositor.asked("unset_maximized", log)
    compositor.until(lambda: compositor.click(*compositor.maximise_button(designed)),
                     lambda: compositor.asked("set_maximized", log) > asked,
                     f"the maximise button to ask the compositor to maximise {title!r}")
    as_designed("the maximise button")
    check(compositor.asked("unset_maximized", log) > undone,
          f"{title!r} did not ask to return from the maximised state")
    compositor.click(*compositor.title_point(designed), count=2)
    as_designed("a double-click on the title bar")
    compositor.drag((designed[2] - 2, designed[3] - 2), (designed[2] + 100, designed[3] + 60))
    as_designed("a drag on its frame's corner")


def check_wayland_minimised_about(compositor):
    about = compositor.view(ABOUT_TITLE)
    asked = compositor.asked("set_minimized")
    compositor.until(lambda: compositor.click(*compositor.minimise_button(about)),
                     lambda: compositor.asked("set_minimized") > asked,
                     "the minimise button to ask the compositor to minimise the About box")
    compositor.wait_for(lambda: not compositor.on_top(ABOUT_TITLE),
                        "the About box to be minimised")
    compositor.press_about()
    print("  About brings the minimised About box back on top")


def check_under_weston(compositor, program, launcher):
    compositor.start_all(program, launcher)
    check_wayland_maximise(compositor, MAIN_TITLE)
    compositor.press_about()
    check_wayland_maximise(compositor, ABOUT_TITLE)
    check_wayland_minimised_about(compositor)
    compositor.each_message_box(lambda title, process: check_wayland_maximise(
        compositor, title, process))
    for _ in range(3):
        compositor.focus(MAIN_TITLE)
        compositor.xdotool("key", "--clearmodifiers", "alt+x")
        try:
            compositor.program.wait(timeout=STEP_TIMEOUT / 4)
            break
        except subprocess.TimeoutExpired:
            pass  # the click that gives the calculator the keyboard was missed
    else:
        compositor.focus(MAIN_TITLE)
        compositor.xdotool("key", "--clearmodifiers", "alt+x")
    check_exit_ends(compositor.program, STEP_TIMEOUT)
    print("weston: the title bars' maximise and minimise leave both windows and every box "
          "as designed")


# -- Natively on Wayland, under sway, a tiling compositor.

SWAY_CONFIG = """\
xwayland disable
output HEADLESS-1 resolution 1000x700
"""


class Sway(WaylandPrograms):
    """sway with its headless backend (start_sway), and the program natively
    on it; what it shows of the windows is its tree (swaymsg -t get_tree),
    and full screen is asked of it as its key binding asks (swaymsg)."""

    def start_all(self, program, launcher):
        socket, self.ipc = start_sway(self, SWAY_CONFIG, START_TIMEOUT)
        self.wayland_programs(socket, program, launcher)
        self.wait_for(lambda: self.window(MAIN_TITLE), "the calculator window", START_TIMEOUT)

    def swaymsg(self, *arguments):
        return subprocess.run(["swaymsg", "--socket", self.ipc, *arguments], env=self.env,
                              capture_output=True, text=True, timeout=STEP_TIMEOUT, check=True).stdout

    def window(self, title):
        """sway's node of the window with this title: its app_id, whether it
        floats, whether it is full screen, its place and its size (that of
        its surface), or None."""
        def views(node, floating):
            if node.get("pid") is not None:
                yield node, floating
            for child in node.get("nodes", []):
                yield from views(child, floating)
            for child in node.get("floating_nodes", []):
                yield from views(child, True)
        for node, floating in views(json.loads(self.swaymsg("-t", "get_tree")), False):
            if node.get("name") == title:
                rect, surface = node["rect"], node["window_rect"]
                return {"id": node["id"], "app_id": node.get("app_id"), "floating": floating,
                        "fullscreen": node.get("fullscreen_mode", 0) != 0,
                        "place": (rect["x"] + surface["x"], rect["y"] + surface["y"]),
                        "size": (surface["width"], surface["height"])}
        return None


# How long a new window must stay where sway shows it to count as placed:
# sway may place it again once the window's first frames have come.
SETTLE_TIME = 0.5


def settled_window(sway, title):
    """The window once sway has placed it: at the same place and size, and
    floating or not, for SETTLE_TIME."""
    seen = {"state": None, "since": 0.0}

    def probe():
        now = sway.window(title)
        state = now and (now["place"], now["size"], now["floating"])
        if state != seen["state"]:
            seen.update(state=state, since=time.monotonic())
            return None
        return now if now and time.monotonic() - seen["since"] >= SETTLE_TIME else None
    return sway.wait_for(probe, f"the window {title!r} to be placed")


def check_sway_window(sway, title, process):
    """The window floats at its designed size (for a message box, the size it
    opens at) and is known by the desktop file's name; full screen (sway's
    Mod+f) brings it back to that size and place, still running."""
    shown = settled_window(sway, title)
    check(shown["app_id"] == DESKTOP_ID, f"{title!r} has the app_id {shown['app_id']!r}, "
          f"not the desktop file's name {DESKTOP_ID!r}")
    check(shown["floating"], f"sway tiles {title!r} ({shown['size'][0]} x {shown['size'][1]})")
    designed = DESIGNED_SIZE.get(title, shown["size"])
    check(shown["size"] == designed, f"{title!r} floats at {shown['size']}, not at {designed}")
    sway.swaymsg(f"[con_id={shown['id']}]", "fullscreen", "enable")

    def back():
        now = sway.window(title)
        return (now is not None and not now["fullscreen"] and now["floating"]
                and now["size"] == designed and now["place"] == shown["place"])
    try:
        sway.wait_for(back, "")
    except Failure as failure:
        if process.poll() is not None:
            raise Failure(f"full screen on {title!r} ended the program with status "
                          f"{process.returncode}") from failure
        raise Failure(f"after full screen, {title!r} is {sway.window(title)}, not floating at "
                      f"{designed} at {shown['place']}") from failure
    print(f"  {title!r}: floats at {designed[0]} x {designed[1]}, known as {DESKTOP_ID!r}; "
          "full screen leaves it so, where it was")


def check_under_sway(sway, program, launcher):
    sway.start_all(program, launcher)
    check_sway_window(sway, MAIN_TITLE, sway.program)
    sway.press(MAIN_TITLE, "About")
    check_sway_window(sway, ABOUT_TITLE, sway.program)
    check_sway_window(sway, MAIN_TITLE, sway.program)
    sway.each_message_box(lambda title, process: check_sway_window(sway, title, process))
    sway.press(MAIN_TITLE, "Exit")
    check_exit_ends(sway.program, STEP_TIMEOUT)
    print("sway: both windows and every box float at their designed sizes and refuse full screen")


def check_under_window_manager(desktop, wm, program):
    desktop.start_all(wm, program)
    about = open_about(desktop)
    check_stacking(desktop, about)
    check_minimised_about(desktop, about)
    check_rolled_up_about(desktop, about)
    check_refused_states(desktop, desktop.main, about)
    check_refused_states(desktop, about, desktop.main)
    desktop.activate(desktop.main)
    desktop.xdotool("key", "--clearmodifiers", "alt+x")
    check_exit_ends(desktop.program, STEP_TIMEOUT)
    print(f"{wm}: the windows stack, come back and keep their size")


def drive(wm, program, launcher, folder):
    """The test itself, inside the session bus."""
    if wm == "weston":
        compositor = Compositor(folder)
        return compositor.run_test(wm, lambda: check_under_weston(compositor, program, launcher))
    if wm == "sway":
        sway = Sway(folder)
        return sway.run_test(wm, lambda: check_under_sway(sway, program, launcher))
    desktop = Desktop(folder)
    return desktop.run_test(wm, lambda: check_under_window_manager(desktop, wm, program))


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("xfwm4", "openbox", "icewm", "weston", "sway"):
        sys.exit(__doc__)
    wm, program, launcher = sys.argv[1:]
    exit_on_sigterm()
    folder = test_folder()
    if folder:
        return drive(wm, program, launcher, folder)
    return run_in_private_session(__file__, [wm, program, launcher], f"calculator-{wm}-")


if __name__ == "__main__":
    sys.exit(main())
