"""What the desktop tests share: their children end with them, a failure is
an exception with its reason, and each test runs again inside a session bus
of its own."""

import ctypes
import os
import signal
import subprocess
import sys


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def die_with_parent():
    """Run in a child before it starts: it gets SIGTERM when the test dies,
    however it dies, so that nothing it started outlives a killed test."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


def run_in_session_bus(script, arguments, env):
    """Runs the script again with the arguments inside a session bus of its
    own (dbus-run-session, which also starts the accessibility bus on
    request); returns its exit status. The inner run is ended with this one."""
    inner = subprocess.Popen(
        ["dbus-run-session", "--", sys.executable, os.path.abspath(script), *arguments],
        env=env, preexec_fn=die_with_parent)
    try:
        return inner.wait()
    finally:
        if inner.poll() is None:
            inner.terminate()
            inner.wait()
