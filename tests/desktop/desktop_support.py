"""What the desktop tests share: a failed check as an exception with its
reason; waiting for a condition; the processes a test starts, each ended
with it and its output in a log of its own; a private X server and a
compositor; and the run again inside a session bus and folders of its own.

A test's main() calls exit_on_sigterm(), then either runs the test itself,
when test_folder() names the folder of the run inside the session bus, or
starts that run with run_in_private_session()."""

import ctypes
import os
import pwd
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Names the test's folder to the run inside the session bus.
FOLDER_VARIABLE = "CALCULATOR_TEST_FOLDER"
# Upper bound only: the X server is there as soon as it tells its display.
X_SERVER_TIMEOUT = 60.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(probe, what, timeout, processes=()):
    """Polls probe until it returns something true, and returns that; fails
    when the time is up, or as soon as one of the processes (name, Popen),
    which must stay alive meanwhile, has ended."""
    deadline = time.monotonic() + timeout
    while True:
        found = probe()
        if found:
            return found
        for name, process in processes:
            if process.poll() is not None:
                raise Failure(f"{name} ended (status {process.returncode}) "
                              f"while waiting for {what}")
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def check_exit_ends(process, timeout):
    """Once Exit is pressed: the program ends, and with status 0."""
    try:
        status = process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure("Exit did not end the program")
    check(status == 0, f"the program ended with status {status}")


def die_with_parent():
    """Run in a child before it starts: it gets SIGTERM when the test dies,
    however it dies, so that nothing it started outlives a killed test."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


def exit_on_sigterm():
    """A test run that is stopped still ends what it started."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Children:
    """What a test started, in the order it started them, each under a name
    (which says what ended when a wait fails) with its output (stdout and
    stderr) in a log named after it in the test's folder; env is the
    environment they start in, unless told another."""

    def __init__(self, folder, env):
        self.folder = folder
        self.env = env
        self.started = []

    def log_path(self, name):
        return os.path.join(self.folder, name.replace(" ", "-") + ".log")

    def start(self, name, command, env=None, **options):
        with open(self.log_path(name), "w", encoding="utf-8") as log:
            process = subprocess.Popen(command, env=self.env if env is None else env,
                                       stdout=log, stderr=subprocess.STDOUT,
                                       preexec_fn=die_with_parent, **options)
        self.started.append((name, process))
        return process

    def stop(self):
        """Ends them all, the last started first."""
        for _, process in reversed(self.started):
            stop(process)

    def run_test(self, label, test):
        """Runs test(), then ends them all; returns the exit status: 0, or 1
        for a failure, printed with their logs (print_logs)."""
        try:
            test()
            return 0
        except Failure as failure:
            print(f"FAILED ({label}): {failure}", file=sys.stderr)
            self.stop()
            self.print_logs()
            return 1
        finally:
            self.stop()

    def print_logs(self, shown=lambda name, lines: lines):
        """Prints each one's log, or the lines of it that shown keeps."""
        for name, _ in self.started:
            with open(self.log_path(name), errors="replace") as log:
                lines = shown(name, log.read().strip().splitlines())
            if lines:
                print(f"--- {name}:\n" + "\n".join(lines), file=sys.stderr)


def start_x_server(children, size=(1024, 768)):
    """Xvfb, on a display number it picks for itself and tells through a pipe
    (-displayfd), so that runs side by side never take the same one; returns
    the display's name."""
    read_end, write_end = os.pipe()
    children.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                            "-screen", "0", f"{size[0]}x{size[1]}x24"], pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + X_SERVER_TIMEOUT
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
            check(ready, "timed out waiting for the X server to tell its display")
            chunk = os.read(read_end, 16)
            check(chunk, "the X server ended before it told its display")
            number += chunk
    finally:
        os.close(read_end)
    return ":" + number.decode().strip()


def start_compositor(children, options, timeout):
    """weston with the options, on a socket of its own in the runtime folder;
    returns the socket's name, for WAYLAND_DISPLAY."""
    socket = f"calculator-test-{os.getpid()}"
    compositor = children.start("weston", ["weston", f"--socket={socket}", *options])
    wait_for(lambda: os.path.exists(os.path.join(children.env["XDG_RUNTIME_DIR"], socket)),
             "the compositor's socket", timeout, [("the compositor", compositor)])
    return socket


def private_environment(folder):
    """This environment with a home, runtime and XDG folders of the test's own
    under folder, and without the desktop session it was started from, so
    that nothing of the user's is read or written and runs side by side
    share nothing."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                 "SESSION_MANAGER", "SPEECHD_ADDRESS", "LANGUAGE"):
        env.pop(name, None)
    home = os.path.join(folder, "home")
    env.update(HOME=home, XDG_RUNTIME_DIR=os.path.join(folder, "runtime"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_STATE_HOME=os.path.join(home, ".local", "state"))
    for name in ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                 "XDG_CACHE_HOME", "XDG_STATE_HOME"):
        os.makedirs(env[name], mode=0o700, exist_ok=True)
    return env


def test_folder():
    """The test's folder in the run inside the session bus; None in the run
    that starts it."""
    return os.environ.get(FOLDER_VARIABLE)


def run_in_private_session(script, arguments, prefix, screen=None, variables=None,
                           keep_failed=False):
    """Runs the script again with the arguments inside a session bus of its
    own (dbus-run-session, which also starts the accessibility bus on
    request), in the private environment of a new temporary folder (with the
    variables set) and, given a screen size, on an X server of its own;
    returns its exit status. The inner run and the X server are ended with
    this one; the folder is removed, unless keep_failed keeps a failed run's
    logs."""
    folder = tempfile.mkdtemp(prefix=prefix)
    children = Children(folder, dict(private_environment(folder), **(variables or {})))
    inner = None
    status = 1
    try:
        if screen is not None:
            children.env["DISPLAY"] = start_x_server(children, screen)
        inner = subprocess.Popen(
            ["dbus-run-session", "--", sys.executable, os.path.abspath(script), *arguments],
            env=dict(children.env, **{FOLDER_VARIABLE: folder}), preexec_fn=die_with_parent)
        status = inner.wait()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        children.print_logs()
    finally:
        if inner is not None:
            stop(inner)
        children.stop()
        if status != 0 and keep_failed:
            print(f"The logs of the run are kept in {folder}", file=sys.stderr)
        else:
            shutil.rmtree(folder, ignore_errors=True)
    return status


def start_sway(children, config_text, timeout):
    """sway with its headless backend and no input devices, on sockets of its
    own; returns the Wayland socket's full path (for WAYLAND_DISPLAY) and its
    command socket's (for SWAYSOCK). sway runs as an ordinary user: as the
    test's user, or, when the test runs as root, as nobody (setpriv), with a
    runtime folder, home and configuration of its own that nobody owns; the
    test's folder is then opened for passing through, not for listing."""
    runtime = os.path.join(children.folder, "sway")
    os.makedirs(runtime, mode=0o700)
    config = os.path.join(runtime, "config")
    with open(config, "w", encoding="utf-8") as file:
        file.write(config_text)
    command = ["sway", "--config", config]
    if os.geteuid() == 0:
        os.chmod(children.folder, 0o711)
        for path in (runtime, config):
            os.chown(path, pwd.getpwnam("nobody").pw_uid, -1)
        # setpriv keeps the parent-death signal across the change of user,
        # which would otherwise clear it.
        command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                   "--pdeathsig=TERM", *command]
    env = dict(children.env, XDG_RUNTIME_DIR=runtime, HOME=runtime, XDG_CONFIG_HOME=runtime,
               XDG_CACHE_HOME=runtime, XDG_DATA_HOME=runtime, XDG_STATE_HOME=runtime,
               WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    sway = children.start("sway", command, env=env)

    def sockets():
        names = os.listdir(runtime)
        wayland = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.")]
        return wayland and ipc and (os.path.join(runtime, wayland[0]), os.path.join(runtime, ipc[0]))
    return wait_for(sockets, "sway's sockets", timeout, [("sway", sway)])


class Accessible:
    """The programs on the accessibility bus (AT-SPI) of the test's session
    bus: their windows found by title and their controls pressed, as a
    screen reader presses them. The programs publish themselves there when
    started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1."""

    def __init__(self):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self.Atspi, self.GLib = Atspi, GLib

    def window(self, title):
        """The window with this title, of whichever program has it, or None."""
        desktop = self.Atspi.get_desktop(0)
        try:
            for index in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(index)
                for child in range(app.get_child_count() if app is not None else 0):
                    window = app.get_child_at_index(child)
                    if window is not None and window.get_name() == title:
                        return window
        except self.GLib.Error:
            pass  # a program or a window that went away meanwhile
        return None

    def find(self, root, name):
        """The first object under root (root included) with this name."""
        if root.get_name() == name:
            return root
        for index in range(root.get_child_count()):
            child = root.get_child_at_index(index)
            found = self.find(child, name) if child is not None else None
            if found is not None:
                return found
        return None

    def press(self, title, name):
        """Presses the control of this name in the window of this title, with
        its Press action; returns whether it was there to press."""
        window = self.window(title)
        try:
            control = self.find(window, name) if window is not None else None
            if control is None or "Action" not in control.get_interfaces():
                return False
            actions = [self.Atspi.Action.get_action_name(control, i)
                       for i in range(self.Atspi.Action.get_n_actions(control))]
            if "Press" not in actions:
                return False
            self.Atspi.Action.do_action(control, actions.index("Press"))
            return True
        except self.GLib.Error:
            return False
