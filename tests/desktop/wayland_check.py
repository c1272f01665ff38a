#!/usr/bin/env python3
"""The program on Wayland, under a headless weston.

Starts weston with its headless backend on a socket of its own, in a
private XDG_RUNTIME_DIR (mode 0700), and the program with
QT_QPA_PLATFORM=wayland and no X display. Checks that the form maps with
the app id org.ostraven.Ostraven, as the compositor sees it and as the
client's protocol log (WAYLAND_DEBUG) shows it sent, and that the program
ends with status 0 when the compositor asks the window to close.

Weston's headless backend has no input devices, so no key or close button
can be pressed there. A small weston module of the test's own
(weston_toplevels.c) plays the compositor's part: on SIGUSR2 it logs the
toplevels it has, on SIGUSR1 it sends each the close request
(xdg_toplevel.close) that a compositor's close button or close key sends.

Usage: wayland_check.py PROGRAM WESTON_MODULE
"""

import glob
import os
import re
import signal
import subprocess
import sys
import time

import session
from session import Failure, wait_for

APP_ID = "org.ostraven.Ostraven"


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    program, module = sys.argv[1:]
    weston = session.need_program("weston", "weston")
    if not glob.glob("/usr/lib/*/libweston-*/headless-backend.so"):
        session.missing("weston's headless backend", "weston")
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        session.missing("Qt's Wayland platform plugin", "qt6-wayland")
    if not module or not os.path.exists(module):
        session.missing("the test's weston module (built against libweston)", "libweston-10-dev")
    session.run(lambda: check(program, weston, module))


def check(program, weston, module):
    runtime = session.private_dir("ostraven-wayland.")
    socket_name = f"ostraven-test-{os.getpid()}"
    weston_log = os.path.join(runtime, "weston.log")
    client_log = os.path.join(runtime, "client.log")
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
    base["XDG_RUNTIME_DIR"] = runtime

    def log_text():
        try:
            with open(weston_log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    with session.Processes() as processes:
        compositor = processes.start([weston, "--backend=headless-backend.so", f"--socket={socket_name}",
                                      "--no-config", "--idle-time=0", f"--modules={module}", f"--log={weston_log}"],
                                     env=base, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: compositor.poll() is not None or "toplevels: ready" in log_text(), 20,
                 "weston to load the test's module")
        if compositor.poll() is not None:
            raise Failure(f"weston ended at start-up with status {compositor.returncode}:\n{log_text()}")
        wait_for(lambda: os.path.exists(os.path.join(runtime, socket_name)), 10, "weston's socket")

        client_env = dict(base, WAYLAND_DISPLAY=socket_name, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1",
                          LC_ALL="C.UTF-8",
                          # With no seat at all, as on the headless backend, Qt 6.4's Wayland text input
                          # looks for the missing seat's keyboard when a focused window closes, and
                          # crashes; a session with a keyboard never meets that. The compose input
                          # context needs no seat.
                          QT_IM_MODULE="compose")
        client_env = session.program_env(client_env, runtime)
        # Qt unloads its Wayland plugin, and the client libraries with it,
        # before the sanitizer's leak check at exit, which then finds
        # allocations from no known library that no suppression can name
        # (seen with Debian 12's current libraries). This check is of the
        # app id and a clean close; the suite's own tests look for leaks.
        if client_env.get("ASAN_OPTIONS"):
            client_env["ASAN_OPTIONS"] += ":detect_leaks=0"
        with open(client_log, "w") as log:
            app = processes.start([program], env=client_env, stdout=log, stderr=subprocess.STDOUT)

        mapped = f'toplevel app_id="{APP_ID}" title="Ostraven" mapped=1'

        def form_mapped():
            if app.poll() is not None:
                raise Failure(f"the program ended with status {app.returncode} before its form mapped")
            compositor.send_signal(signal.SIGUSR2)
            time.sleep(0.2)
            return mapped in log_text()

        wait_for(form_mapped, 30, f"the form to map as {APP_ID}", interval=0.3)
        print(f"weston: {mapped}")
        with open(client_log, encoding="utf-8", errors="replace") as f:
            sent = re.search(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', f.read())
        if not sent or sent.group(1) != APP_ID:
            raise Failure(f"the client's protocol log shows no set_app_id(\"{APP_ID}\")")
        print(f"client: {sent.group(0)}")

        # The compositor asks the window to close, as its close button does.
        compositor.send_signal(signal.SIGUSR1)
        try:
            status = app.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end when the compositor asked its window to close")
        if "toplevels: asked to close" not in log_text():
            raise Failure("the program ended before the compositor asked it to close")
        if status != 0:
            with open(client_log, encoding="utf-8", errors="replace") as f:
                tail = "".join([line for line in f if "@" not in line][-20:])
            raise Failure(f"the program ended with status {status} after the close request:\n{tail}")
        print("closed on the compositor's request, status 0")


if __name__ == "__main__":
    main()
