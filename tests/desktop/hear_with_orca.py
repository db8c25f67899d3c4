#!/usr/bin/python3
"""Runs the real calculator under the real screen reader and checks what it says.

Usage: hear_with_orca.py PROGRAM

Starts, all of its own and in a private temporary folder (home, runtime and
XDG folders, so that nothing of the user's or of another run is touched): an
X server (Xvfb -displayfd), a session bus (dbus-run-session, which starts the
accessibility bus), speech-dispatcher with espeak-ng writing its sound to
/dev/null (no sound card needed), and Orca with braille on and its debug
log, which records every utterance as "SPEECH OUTPUT: '...'" and every line
a braille display would show as "BRAILLE LINE:  '...'". Then it runs the
program and uses it as a blind user would, from the keyboard: Tab to a key
(waiting each time until Orca has named the key), Space to press it.

It requires Orca to say the readout after each key of 7 + 5 =, once per
key and with nothing but the key's echo before it, word for word as the
Orca of this release says it ("7.", "7.", "5.", "12." with Orca 43; "12"
with Orca 48), and to show it as it reads on the braille line; the same for
C, the sign and the point of a negative entry, CE and C again; that the
message box of 5 / 0 = is spoken and brailled with its text, and the readout
again once the box is closed; that Orca 43's list of notifications holds the
readouts and Orca 48's none; that the readout is heard on demand, through
Orca's command for the window's status bar (Orca+KP_Enter twice) and Where
Am I on it in flat review (Orca+KP_Begin); and that Orca's flat review of
the calculator window reads the readout once, and its review of the About
box the disclaimer's shown lines in order, and nothing of the lines out
of its view. Each utterance and braille
line of these steps is printed, and what the flat review reads of the window
and of the About box.
"""

import fcntl
import json
import os
import pty
import re
import subprocess
import sys
import tempfile
import threading
import tty

from desktop_support import (Children, Failure, check, exit_on_sigterm, run_in_private_session,
                             test_folder, wait_for)

# Upper bounds only: every wait ends as soon as what it waits for is there.
START_TIMEOUT = 90.0
STEP_TIMEOUT = 30.0
# How long a run waits for another run, or another Orca, to end.
OTHER_ORCA_TIMEOUT = 150.0
# The designed focus order; Tab goes the shorter way round to the next key
# (Orca's naming of each control on the way is checked against it).
FOCUS_ORDER = [
    "Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Clear",
    "Clear entry", "Add", "Subtract", "Multiply", "Divide", "Equals", "Percent", "Decimal point",
    "About", "Exit", "Partner logo",
]


def orca_release():
    """Orca's major version: 43 on Debian 12, 48 on Debian 13."""
    version = subprocess.run(["orca", "--version"], capture_output=True, text=True, timeout=60,
                             check=True).stdout
    return int(re.search(r"(\d+)\.\d+", version).group(1))


# What each release's Orca says differently, word for word: Orca 43
# (Debian 12, Qt 6.4, AT-SPI 2.46) and Orca 48 (Debian 13, Qt 6.8, AT-SPI
# 2.56). AT-SPI 2.56 names a push button "button"; Orca 48 echoes a key
# without a trailing blank and ends no utterance with a full stop of its own;
# Orca 43 keeps each readout in its list of notifications, Orca 48 keeps
# none (it hears them as announcements). On demand, the status bar (the
# readout) is said by its name and role, then its description ("Display");
# Orca 48 says its text too, before the description, and echoes Insert.
RELEASES = {
    43: {"button": " push button.", "image": " image.", "echo": "{} ", "full stop": True,
         "listed": True,
         "status bar": lambda readout: [WINDOW_TITLE, f"{readout} statusbar.", "Display.",
                                        "Default button is Exit"],
         "where am i": lambda readout: [f"{readout} statusbar.", "Display."]},
    48: {"button": " button.", "image": " image", "echo": "{}", "full stop": False,
         "listed": False,
         "status bar": lambda readout: ["insert", WINDOW_TITLE, "insert", f"{readout} status bar.",
                                        f"{readout} Display."],
         "where am i": lambda readout: ["insert", f"{readout} status bar.", f"{readout} Display."]},
}
NO_NOTIFICATIONS = "No notification messages"


def focus_utterance(release, name):
    return name + RELEASES[release]["image" if name == "Partner logo" else "button"]


def echo(release, key):
    return RELEASES[release]["echo"].format(key)


def spoken(release, readout):
    """The readout as Orca speaks it: Orca 43 ends an utterance with a full
    stop of its own unless it ends with one ("12" is said "12.")."""
    if RELEASES[release]["full stop"] and not readout.endswith("."):
        return readout + "."
    return readout


# What Orca says for a key it echoes, rather than for what the key did.
KEY_ECHOES = {"tab", "space", "left shift", "shift"}

WINDOW_TITLE = "Quenmoor Calculator"
# The lines of the disclaimer that its box shows, as Orca's flat review reads
# them.
DISCLAIMER_SHOWN = ['This program is being offered "as-is" with no warranty. ',
                    "Mirefield Software cannot be held responsible for ",
                    "any damage this program may cause. This is not a"]
DIVIDE_BY_ZERO_TEXT = "Can't divide by zero"


class OrcaLog:
    """Orca's debug log, read as it is written.

    Orca writes its log through a buffered file unless the file is a
    terminal: the log goes to a pseudo-terminal in raw mode, whose other end
    is read here line by line (and copied to a file for a failed run)."""

    # An utterance, with its voice (None for the review's lines, a list of
    # voices for some of Orca's own messages).
    UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*\}|\[.*\]|None)?\s*$")
    # What the braille display shows, written with or without a display.
    BRAILLE = re.compile(r"BRAILLE LINE:  '(.*)'\s*$")
    # How many lines Orca's flat review found in the window it reviews.
    REVIEW_LINES = re.compile(r"FLAT REVIEW: Zones clustered into (\d+) lines")

    def __init__(self, copy_path):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.lines = 0
        self.utterances = []
        self.braille = []
        # For each review: where its speech begins, and its number of lines.
        self.reviews = []
        self.spoken_by_server = 0
        self._lock = threading.Lock()
        self._copy = open(copy_path, "w", encoding="utf-8")
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for raw in lines:
                line = raw.decode("utf-8", errors="replace")
                self._copy.write(line + "\n")
                with self._lock:
                    self.lines += 1
                    match = self.UTTERANCE.search(line)
                    if match:
                        self.utterances.append(match.group(1))
                    match = self.REVIEW_LINES.search(line)
                    if match:
                        self.reviews.append((len(self.utterances), int(match.group(1))))
                    match = self.BRAILLE.search(line)
                    if match:
                        self.braille.append(match.group(1))
                    if "SPEECH DISPATCHER: Speaking" in line:
                        self.spoken_by_server += 1
            self._copy.flush()

    def said(self, start=0):
        with self._lock:
            return list(self.utterances[start:])

    def count(self):
        with self._lock:
            return len(self.utterances)

    def brailled(self, start=0):
        with self._lock:
            return list(self.braille[start:])

    def reviewed(self, start=0):
        with self._lock:
            return list(self.reviews[start:])

    def review_count(self):
        with self._lock:
            return len(self.reviews)

    def braille_count(self):
        with self._lock:
            return len(self.braille)

    def close(self):
        for fd in (self.slave, self.master):
            try:
                os.close(fd)
            except OSError:
                pass
        self._reader.join(timeout=5)
        self._copy.close()


def write_speech_dispatcher_config(folder, log_folder):
    """speech-dispatcher's configuration: espeak-ng, run by speech-dispatcher's
    generic module for each utterance and writing its sound to /dev/null, so
    that it speaks without a sound card and without any audio output of
    speech-dispatcher's own (whose ALSA output, on the null device, crashed
    the daemon when Orca cut one utterance short for the next)."""
    modules = os.path.join(folder, "modules")
    os.makedirs(modules)
    os.makedirs(log_folder)
    with open(os.path.join(modules, "espeak-ng-silent.conf"), "w", encoding="utf-8") as conf:
        conf.write('GenericExecuteSynth "printf %s \\\'$DATA\\\' | espeak-ng -v $VOICE -s $RATE '
                   '-p $PITCH --stdin -w /dev/null"\n'
                   'GenericCmdDependency "espeak-ng"\n'
                   'GenericLanguage "en" "en-us" "utf-8"\n'
                   'AddVoice "en" "MALE1" "en-us"\n'
                   'GenericRateAdd 160\nGenericRateMultiply 1\n'
                   'GenericPitchAdd 50\nGenericPitchMultiply 1\n')
    with open(os.path.join(folder, "speechd.conf"), "w", encoding="utf-8") as conf:
        # A module opens an audio output when it starts, even one that plays
        # nothing through it: ALSA's null device, which needs no sound card.
        conf.write(f'LogLevel 3\nLogDir "{log_folder}"\n'
                   'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                   'AddModule "espeak-ng-silent" "sd_generic" "espeak-ng-silent.conf"\n'
                   'DefaultModule espeak-ng-silent\nDefaultLanguage "en"\n')


def try_lock(file):
    """Takes the file's lock if no other process holds it; the lock goes with the process."""
    try:
        fcntl.flock(file, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        return False


def other_orcas():
    """Whether an Orca of this user runs, which Orca itself would refuse to start beside."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True, check=False)
    return found.stdout.split()


def write_orca_settings(folder):
    """Orca's settings, so that it starts as a configured screen reader:
    speech through speech-dispatcher, key echo on, braille on (with no display
    attached, Orca still writes each braille line to its debug log), no
    sounds; and F12 and F11 (which Orca leaves unbound) present the last
    and the one but last entry of its list of notifications."""
    general = {
        "firstStart": False,
        "enableSpeech": True,
        "speechServerFactory": "speechdispatcherfactory",
        "enableKeyEcho": True,
        "enableBraille": True,
        "enableSound": False,
    }
    # Each binding: the key, which modifiers count and which of them are
    # held (none), and the number of presses.
    keybindings = {
        "repeatLastNotificationMessageHandler": [["F12", "0", "0", "1"]],
        "repeatPreviousNotificationMessageHandler": [["F11", "0", "0", "1"]],
        "present_last_notification": [["F12", "0", "0", "1"]],
        "present_previous_notification": [["F11", "0", "0", "1"]],
    }
    os.makedirs(folder, exist_ok=True)
    settings = {
        "general": general,
        "profiles": {"default": dict(general, profile=["Default", "default"],
                                     keybindings=keybindings)},
        "pronunciations": {},
        "keybindings": keybindings,
    }
    with open(os.path.join(folder, "user-settings.conf"), "w", encoding="utf-8") as conf:
        json.dump(settings, conf, indent=2)


class Desktop:
    """speech-dispatcher, Orca and the program, inside the session bus."""

    def __init__(self, program, folder):
        self.folder = folder
        self.env = dict(os.environ)
        # speech-dispatcher, Orca and the program, each of which must stay
        # alive while the test waits.
        self.children = Children(folder, self.env)
        self.log = None
        self.program_path = program
        self.window = None
        # Where the focus is, as an index of FOCUS_ORDER.
        self.focus = 0
        self.release = orca_release()

    def processes(self):
        return self.children.started

    def start(self):
        runtime = self.env["XDG_RUNTIME_DIR"]
        config = os.path.join(self.folder, "speechd")
        write_speech_dispatcher_config(config, os.path.join(self.folder, "speechd-log"))
        socket = os.path.join(runtime, "speech-dispatcher", "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        self.children.start("speech-dispatcher", [
            "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
            "--socket-path", socket])
        wait_for(lambda: os.path.exists(socket), "speech-dispatcher's socket", START_TIMEOUT,
                 self.processes())

        orca_settings = os.path.join(self.env["XDG_DATA_HOME"], "orca")
        write_orca_settings(orca_settings)
        # An Orca of this user that is not one of this test's (the user's own
        # screen reader) is waited for too, and named if it stays.
        wait_for(lambda: not other_orcas(), "another Orca of this user to end",
                 OTHER_ORCA_TIMEOUT, self.processes())
        self.log = OrcaLog(os.path.join(self.folder, "orca-debug.log"))
        self.children.start("Orca", ["orca", "--user-prefs", orca_settings,
                                     "--debug-file", self.log.path])
        wait_for(lambda: "Screen reader on." in self.log.said(), "Orca to say it is on",
                 START_TIMEOUT, self.processes())

        app_env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        first = self.log.count()
        self.children.start("the program", [self.program_path], env=app_env)
        self.window = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", WINDOW_TITLE],
            env=self.env, capture_output=True, text=True, timeout=START_TIMEOUT, check=True
        ).stdout.split()[0]
        self.focus_window()
        # The focus starts on the first key of the focus order.
        wait_for(lambda: focus_utterance(self.release, "Zero") in self.log.said(first),
                 "Orca to name the key that has the focus", START_TIMEOUT, self.processes())

    def focus_window(self):
        """Gives the calculator window the keyboard: with no window manager,
        the keyboard goes where the focus is set, and nothing gives it back
        to the window when a box of it closes."""
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env,
                       timeout=STEP_TIMEOUT, check=True)

    def stop(self):
        self.children.stop()
        if self.log is not None:
            self.log.close()

    def key(self, *names):
        """Presses the keys one after the other (twice the same key counts as
        a double press, within Orca's double-click time)."""
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "150", *names],
                       env=self.env, timeout=STEP_TIMEOUT, check=True)

    def wait_said(self, start, probe, what):
        return wait_for(lambda: probe(self.log.said(start)), what, STEP_TIMEOUT, self.processes())

    def tab_to(self, name):
        """Tab (or Shift+Tab, the shorter way) until Orca names the key; every
        control on the way must be the next of the designed focus order."""
        wanted = FOCUS_ORDER.index(name)
        while self.focus != wanted:
            forward = (wanted - self.focus) % len(FOCUS_ORDER) <= len(FOCUS_ORDER) // 2
            expected = (self.focus + (1 if forward else -1)) % len(FOCUS_ORDER)
            start = self.log.count()
            self.key("Tab" if forward else "shift+Tab")
            named = self.wait_said(
                start, lambda said: [s for s in said if s.strip() not in KEY_ECHOES],
                f"Orca to name the control after {'Tab' if forward else 'Shift+Tab'}")[0]
            wanted_name = focus_utterance(self.release, FOCUS_ORDER[expected])
            check(named == wanted_name,
                  f"after {FOCUS_ORDER[self.focus]!r}, Orca named {named!r}, not {wanted_name!r}")
            self.focus = expected

    def review(self):
        """Orca's flat review of the window with the focus, read from its top
        line to its bottom one (KP_Add twice, without NumLock: the review's
        say-all); returns what Orca speaks of each line."""
        start = self.log.review_count()
        # The two presses count as one double press (within Orca's
        # double-click time).
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "150", "KP_Add", "KP_Add"],
                       env=self.env, timeout=STEP_TIMEOUT, check=True)
        first, lines = wait_for(lambda: self.log.reviewed(start), "Orca's flat review of the window",
                                STEP_TIMEOUT, self.processes())[0]
        return self.wait_said(first, lambda said: len(said) >= lines and said[:lines],
                              f"Orca to read the {lines} lines of its flat review")

    def wait_brailled(self, start, probe, what):
        return wait_for(lambda: probe(self.log.brailled(start)), what, STEP_TIMEOUT,
                        self.processes())

    def press(self, readout):
        """Space on the focused key, and Orca's speech until it has spoken
        the readout and its braille line until it has shown it; returns
        where the key's speech and braille begin in the log."""
        start = self.log.count()
        braille_start = self.log.braille_count()
        self.key("space")
        self.wait_said(start, lambda said: spoken(self.release, readout) in said,
                       f"Orca to speak the readout {readout!r}")
        self.wait_brailled(braille_start, lambda lines: readout in lines,
                           f"Orca's braille line to show the readout {readout!r}")
        return start, braille_start


def hear_keys(desktop):
    """Each key of 7 + 5 = and of a new entry: the readout spoken once, and
    shown on the braille line, after each."""
    # Each step: the key to Tab to, and the readout it leaves.
    steps = [
        ("Seven", "7."), ("Add", "7."), ("Five", "5."), ("Equals", "12"),
        # A new entry after C: its sign, its point, a digit; CE; and C,
        # which leaves the readout as it was and is heard all the same.
        ("Clear", "0."), ("Subtract", "-0."), ("Decimal point", "-0."), ("Five", "-0.5"),
        ("Clear entry", "0."), ("Clear", "0."),
    ]
    marks = []
    for name, readout in steps:
        desktop.tab_to(name)
        marks.append((name, readout, desktop.press(readout)))
    # The focus moves on, so that Orca has had its say on the last step.
    desktop.tab_to("Nine")
    for index, (name, readout, (start, braille_start)) in enumerate(marks):
        end = marks[index + 1][2][0] if index + 1 < len(marks) else desktop.log.count()
        said = desktop.log.said(start)[:end - start]
        # What follows the Space: its echo and the readout, nothing between
        # them and the readout once; then the Tabs to the next key.
        number = spoken(desktop.release, readout)
        check(said.count(number) == 1 and said[:said.index(number) + 1] ==
              [echo(desktop.release, "space"), number],
              f"after {name}, Orca did not say just the readout {number!r} once: {said}")
        # The braille line shows the readout as it reads (press() waited
        # for it), before the Tabs to the next key.
        brailled = desktop.log.brailled(braille_start)
        shown = brailled[:brailled.index(readout) + 1]
        print(f"  {name:13} Space -> Orca: {said[:said.index(number) + 1]}, braille: {shown}")


def hear_division_by_zero(desktop):
    """5 / 0 =: the message box is spoken and brailled with its text, and
    its OK button (which has the focus) closes it."""
    for name, readout in (("Five", "5."), ("Divide", "5."), ("Zero", "0.")):
        desktop.tab_to(name)
        desktop.press(readout)
    desktop.tab_to("Equals")
    start = desktop.log.count()
    braille_start = desktop.log.braille_count()
    desktop.key("space")
    said = desktop.wait_said(start, lambda said: any(s.startswith("OK ") for s in said) and said,
                             "Orca to read the message box up to its OK button")
    check(any(DIVIDE_BY_ZERO_TEXT.lower() in s.lower() for s in said),
          f"Orca did not read the message box's text: {said}")
    brailled = desktop.wait_brailled(
        braille_start, lambda lines: [line for line in lines if DIVIDE_BY_ZERO_TEXT in line],
        "Orca's braille line to show the message box's text")
    print(f"  {'Equals':13} Space -> Orca: {said}, braille: {brailled}")
    # Closed, the box leaves the readout as it was, which is spoken and brailled.
    start = desktop.log.count()
    braille_start = desktop.log.braille_count()
    desktop.key("space")
    said = desktop.wait_said(start, lambda said: spoken(desktop.release, "5.") in said and said,
                             "Orca to speak the readout once the box has closed")
    desktop.wait_brailled(braille_start, lambda lines: "5." in lines,
                          "Orca's braille line to show the readout once the box has closed")
    # The calculator takes the keyboard back by itself (there is no window
    # manager to give it back), and Orca names the key that has the focus.
    said = desktop.wait_said(start, lambda said: focus_utterance(desktop.release, "Equals") in said and said,
                             "Orca to name the key that has the focus again")
    print(f"  {'OK':13} Space -> Orca: {said}, braille: {desktop.log.brailled(braille_start)}")


def hear_notification_list(desktop):
    """Orca's list of notifications: Orca 43 keeps the readouts there (after
    5 / 0 = and OK, the last is the readout after OK, the one before it the
    readout after 0); Orca 48 keeps none of them."""
    listed = RELEASES[desktop.release]["listed"]
    for key, readout in (("F12", "5."), ("F11", "0.")):
        start = desktop.log.count()
        braille_start = desktop.log.braille_count()
        desktop.key(key)
        answer = spoken(desktop.release, readout) if listed else NO_NOTIFICATIONS
        said = desktop.wait_said(start, lambda said: answer in said and said,
                                 f"Orca to answer {answer!r} to {key}")
        check(said == [echo(desktop.release, key), answer],
              f"Orca said {said} for {key}, not just {answer!r}")
        brailled = desktop.wait_brailled(braille_start, lambda lines: answer in lines and lines,
                                         f"Orca to braille {answer!r} after {key}")
        print(f"  {key:13} -> Orca: {said}, braille: {brailled}")
        if not listed:
            return


def hear_on_demand(desktop, readout):
    """The readout heard again without changing it, the focus on a key:
    Orca's command that presents the window's status bar (Orca+KP_Enter
    twice: the first press says the window's title), and Where Am I on the
    readout in flat review (Orca+KP_Begin on the readout's line, the second
    from the top). Both say the readout as shown, then what it is."""
    release = RELEASES[desktop.release]
    answer = release["status bar"](readout)
    start = desktop.log.count()
    braille_start = desktop.log.braille_count()
    desktop.key("Insert+KP_Enter", "Insert+KP_Enter")
    said = desktop.wait_said(start, lambda said: answer[-1] in said and said,
                             "Orca to present the status bar")
    check(said == answer, f"Orca presented the status bar as {said}, not {answer}")
    brailled = desktop.wait_brailled(
        braille_start, lambda lines: [line for line in lines if readout in line.split()],
        "Orca to braille the status bar")
    print(f"  Orca+KP_Enter twice -> Orca: {said}, braille: {brailled[-1:]}")

    # Into flat review, to its top line, down to the readout's line, and
    # Where Am I there; then out of flat review.
    answer = release["where am i"](readout)
    steps = [("KP_Subtract", None), ("Insert+KP_Home", "Partner logo"), ("KP_Page_Up", readout),
             ("Insert+KP_Begin", answer[-1]), ("KP_Subtract", None)]
    for key, last in steps:
        start = desktop.log.count()
        braille_start = desktop.log.braille_count()
        desktop.key(key)
        said = desktop.wait_said(start, lambda said: (last is None or last in said) and said,
                                 f"Orca to answer {key} in flat review")
        if key == "Insert+KP_Begin":
            check(said == answer, f"Where Am I on the readout said {said}, not {answer}")
            print(f"  {key:13} -> Orca: {said}, braille: {desktop.log.brailled(braille_start)}")


def hear_mouse(desktop):
    """Keys clicked with the mouse: the key named as it takes the focus, the
    readout spoken after it, and shown on the braille line. Each place is the key's centre in
    the window, in pixels at 96 dots per inch."""
    for name, (x, y), readout in (("Clear", (152, 56), "0."), ("Seven", (24, 56), "7.")):
        start = desktop.log.count()
        braille_start = desktop.log.braille_count()
        subprocess.run(["xdotool", "mousemove", "--window", desktop.window, str(x), str(y),
                        "click", "1"], env=desktop.env, timeout=STEP_TIMEOUT, check=True)
        number = spoken(desktop.release, readout)
        said = desktop.wait_said(start, lambda said: number in said and said,
                                 f"Orca to speak the readout {readout!r} after a click on {name}")
        desktop.wait_brailled(braille_start, lambda lines: readout in lines,
                              f"Orca's braille line to show {readout!r} after a click on {name}")
        # The key takes the focus and is named, then the readout is said.
        wanted = [focus_utterance(desktop.release, name), number]
        check(said == wanted, f"after a click on {name}, Orca said {said}, not {wanted}")
        print(f"  click {name:7} -> Orca: {said}, braille: {desktop.log.brailled(braille_start)}")
    desktop.focus = FOCUS_ORDER.index("Seven")


def hear_flat_review(desktop, readout):
    """Orca's flat review of the calculator window finds the readout once;
    what it reads of the About box (Alt+A) is printed."""
    lines = desktop.review()
    print(f"  flat review of the calculator: {lines}")
    found = [word for line in lines for word in line.split() if word == readout]
    check(len(found) == 1, f"Orca's flat review read the readout {len(found)} times: {lines}")

    start = desktop.log.count()
    desktop.key("alt+a")
    said = desktop.wait_said(start, lambda said: any("About" in s for s in said) and said,
                             "Orca to name the About box")
    print(f"  Alt+A         -> Orca: {said}")
    lines = desktop.review()
    print(f"  flat review of the About box: {lines}")
    # The disclaimer's lines that the box shows, each whole, in order, after
    # the box's scroll bar and before the line under the box; nothing of the
    # lines out of the box's view.
    start = lines.index("scroll bar 0 percent.") + 1
    shown = lines[start:start + len(DISCLAIMER_SHOWN) + 1]
    check(shown == DISCLAIMER_SHOWN + ["separator"] and
          not any("webmasters" in line or "Rovurara" in line for line in lines),
          f"Orca's flat review read the disclaimer as {lines[start:]}")


def run_inside_bus(program, folder):
    desktop = Desktop(program, folder)
    try:
        desktop.start()
        hear_keys(desktop)
        hear_division_by_zero(desktop)
        hear_notification_list(desktop)
        hear_on_demand(desktop, "5.")
        hear_mouse(desktop)
        hear_flat_review(desktop, "7.")
        check(desktop.log.spoken_by_server > 0, "Orca never handed speech to speech-dispatcher")
        print(f"Orca {desktop.release} spoke and brailled every readout, once for each key, and the "
              "message box of 5 / 0 =; it gave the readout on demand; its flat review finds the "
              "readout once")
        return 0
    except (Failure, subprocess.SubprocessError) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        if desktop.log is not None:
            print(f"Orca said: {desktop.log.said()}", file=sys.stderr)
        return 1
    finally:
        desktop.stop()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    exit_on_sigterm()
    folder = test_folder()
    if folder:
        return run_inside_bus(sys.argv[1], folder)

    # Runs of this test at the same time take turns: Orca refuses to start
    # beside another Orca of the same user, whatever the session.
    turn = open(os.path.join(tempfile.gettempdir(), f"calculator-orca-{os.getuid()}.lock"), "w",
                encoding="utf-8")
    try:
        wait_for(lambda: try_lock(turn), "another run of this test to end", OTHER_ORCA_TIMEOUT)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    # A settings store in memory and the C locale, so that Orca speaks
    # English and the readout uses the decimal point.
    return run_in_private_session(
        __file__, [os.path.abspath(sys.argv[1])], "calculator-orca-", screen=(1024, 768),
        variables={"GSETTINGS_BACKEND": "memory", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"},
        keep_failed=True)


if __name__ == "__main__":
    sys.exit(main())
