"""The private desktop an end-to-end run drives the client in.

Everything lives under one run folder of the build tree: a virtual X server on a display number
it picks itself, a session bus of its own, an unlocked throw-away keyring, the accessibility bus,
the stand-in service on a port the system picks, and the client with its own home, config, data
and cache folders. Nothing of the user's desktop, profile or keyring is seen or touched, so two
runs at once on one machine do not meet. Every process started here is ended by its id.
"""

import os
import shutil
import signal
import subprocess
import time

from pace import scaled


class SessionError(Exception):
    """A piece of the private desktop did not come up."""


def _read_line(fd, what, timeout):
    """Reads one line from a pipe some started process writes to, within `timeout` seconds."""
    import select

    data = b""
    timeout = scaled(timeout)
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise SessionError(f"{what} did not answer within {timeout} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise SessionError(f"{what} ended before answering")
        data += chunk
    return data.decode().strip()


def _free_display_number():
    """A display number in 100-999 with no lock file here and no abstract socket anywhere."""
    import random

    try:
        with open("/proc/net/unix") as f:
            taken = f.read()
    except OSError:
        taken = ""
    while True:
        number = random.randint(100, 999)
        if os.path.exists(f"/tmp/.X{number}-lock") or \
                f"@/tmp/.X11-unix/X{number}\n" in taken:
            continue
        return number


def require_tools():
    """The programs a run needs; a missing one is named with the package that brings it."""
    needed = {
        "Xvfb": "xvfb",
        "dbus-daemon": "dbus",
        "dbus-send": "dbus",
        "gnome-keyring-daemon": "gnome-keyring",
        "import": "imagemagick",
    }
    missing = [f"{tool} ({package})" for tool, package in needed.items() if not shutil.which(tool)]
    if not os.access(Session.BUS_LAUNCHER, os.X_OK):
        missing.append(f"{Session.BUS_LAUNCHER} (at-spi2-core)")
    if missing:
        raise SessionError("missing " + ", ".join(missing) + ": bash scripts/install-deps installs them")


class Session:
    BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
    SCREEN = "1280x900x24"

    def __init__(self, run_dir):
        self.run_dir = os.path.abspath(run_dir)
        self.display = None
        self.bus_address = None
        self.service = None
        self.figma_service = None
        self.figma_ca = None
        self._processes = []  # (name, Popen), ended in reverse order
        self.env = {}

    # -- processes --------------------------------------------------------------------------

    def _start(self, name, argv, env, **kwargs):
        log = open(os.path.join(self.run_dir, "logs", name + ".log"), "ab")
        # Each in a process group of its own whose id is its own id: ending the group also ends
        # what it started (the accessibility bus launcher's bus, say), and nothing else.
        process = subprocess.Popen(
            argv, env=env, stdout=kwargs.pop("stdout", log), stderr=log,
            start_new_session=True, **kwargs)
        log.close()
        self._processes.append((name, process))
        return process

    def log_text(self, name):
        with open(os.path.join(self.run_dir, "logs", name + ".log"), errors="replace") as f:
            return f.read()

    def stop(self, name, timeout=10):
        """Ends the process started as `name` by its id and waits for it."""
        for entry in [e for e in self._processes if e[0] == name]:
            process = entry[1]
            if process.poll() is None:
                os.kill(process.pid, signal.SIGTERM)
                try:
                    process.wait(timeout=timeout)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
            self._processes.remove(entry)

    def alive(self, name):
        return any(n == name and p.poll() is None for n, p in self._processes)

    def exit_code(self, name):
        """How the process started as `name` ended: its exit status, minus the signal that
        ended it (-11 for a crash), None while it runs."""
        codes = [p.poll() for n, p in self._processes if n == name]
        return codes[-1] if codes else None

    def close(self):
        for name, process in reversed(self._processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
            # Whatever the group still holds (a child that outlived its parent) goes too.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        self._processes.clear()

    # -- the desktop --------------------------------------------------------------------------

    def start_desktop(self):
        """The display, the buses and the keyring; leaves `env` ready for the client."""
        for sub in ("logs", "home", "runtime", "config", "data", "cache"):
            os.makedirs(os.path.join(self.run_dir, sub), exist_ok=True)
        os.chmod(os.path.join(self.run_dir, "runtime"), 0o700)
        base = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": os.path.join(self.run_dir, "home"),
            "XDG_RUNTIME_DIR": os.path.join(self.run_dir, "runtime"),
            "XDG_CONFIG_HOME": os.path.join(self.run_dir, "config"),
            "XDG_DATA_HOME": os.path.join(self.run_dir, "data"),
            "XDG_CACHE_HOME": os.path.join(self.run_dir, "cache"),
        }
        for key in ("TZ", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if key in os.environ:
                base[key] = os.environ[key]

        # A display no other X server holds: neither its lock file here nor its abstract socket,
        # which is shared with X servers whose /tmp is not ours (other sandboxes on the machine)
        # and which the toolkit tries first. The server says when it is ready (-displayfd); one
        # that finds the display taken after all (a server starting at the same moment) is
        # ended and another number tried.
        # -noreset: an X server resets when its last client leaves and drops every connection
        # still being set up at that moment. The short-lived clients of the start (the
        # accessibility bindings reading the bus address from the root window) would take the
        # client's first connection down with them now and then ("could not connect to display").
        for attempt in range(8):
            number = _free_display_number()
            xvfb_log = os.path.join(self.run_dir, "logs", "xvfb.log")
            said_before = os.path.getsize(xvfb_log) if os.path.exists(xvfb_log) else 0
            read_fd, write_fd = os.pipe()
            xvfb = self._start("xvfb", ["Xvfb", f":{number}", "-displayfd", str(write_fd),
                                        "-screen", "0", self.SCREEN, "-nolisten", "tcp", "-noreset"],
                               base, pass_fds=(write_fd,))
            os.close(write_fd)
            try:
                _read_line(read_fd, "The virtual X server", 15)
                self.display = f":{number}"
            except SessionError:
                if attempt == 7:
                    raise
            finally:
                os.close(read_fd)
            time.sleep(0.3)
            with open(xvfb_log, "rb") as f:
                f.seek(said_before)
                lost = b"server already running" in f.read()
            if self.display and xvfb.poll() is None and not lost:
                break
            if xvfb.poll() is None:
                os.killpg(xvfb.pid, signal.SIGTERM)
                xvfb.wait(timeout=10)
            self._processes.remove(("xvfb", xvfb))
            self.display = None
        else:
            raise SessionError("no free display for the virtual X server")
        base["DISPLAY"] = self.display

        read_fd, write_fd = os.pipe()
        self._start("session-bus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                    f"--print-address={write_fd}"], base, pass_fds=(write_fd,))
        os.close(write_fd)
        try:
            self.bus_address = _read_line(read_fd, "The session bus", 10)
        finally:
            os.close(read_fd)
        base["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address

        # A keyring unlocked with a throw-away password before anything asks for it: the client
        # stores its session there and no desktop prompt for a new keyring's password appears.
        keyring = self._start("keyring", ["gnome-keyring-daemon", "--foreground", "--unlock",
                                          "--components=secrets"],
                              base, stdin=subprocess.PIPE)
        keyring.stdin.write(b"throwaway")
        keyring.stdin.close()
        self._wait_for_name("org.freedesktop.secrets", "The keyring", base)

        self._start("a11y-bus", [self.BUS_LAUNCHER, "--launch-immediately"], base)
        self._wait_for_name("org.a11y.Bus", "The accessibility bus", base)

        self.env = dict(base)
        self.env.update({
            "QT_QPA_PLATFORM": "xcb",
            # Qt shows its accessibility tree only when asked or told to always.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })

    def _wait_for_name(self, name, what, env, timeout=10):
        timeout = scaled(timeout)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            answer = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                env=env, capture_output=True, text=True)
            if "boolean true" in answer.stdout:
                return
            time.sleep(0.05)
        raise SessionError(f"{what} ({name}) did not appear on the session bus within {timeout} s")

    def start_standin(self, program, args=()):
        """Starts the stand-in with `args` of its own (--latency, --refuse ...) and answers
        its address."""
        address_file = os.path.join(self.run_dir, "standin-address")
        # The design service of the stand-in: its address and the certificate it presents,
        # which the client trusts as an extra authority.
        figma_file = os.path.join(self.run_dir, "standin-figma-address")
        self.figma_ca = os.path.join(self.run_dir, "standin-figma-ca.pem")
        process = self._start("standin", [program, "--address-file", address_file,
                                          "--figma-address-file", figma_file,
                                          "--figma-ca-file", self.figma_ca, *args], self.env)
        deadline = time.monotonic() + scaled(10)
        while time.monotonic() < deadline:
            if all(os.path.exists(f) and os.path.getsize(f) > 0
                   for f in (address_file, figma_file)):
                with open(address_file) as f:
                    self.service = f.read().strip()
                with open(figma_file) as f:
                    self.figma_service = f.read().strip()
                return self.service
            if process.poll() is not None:
                raise SessionError("The stand-in service ended at start")
            time.sleep(0.05)
        raise SessionError(f"The stand-in service did not say its address within {scaled(10):g} s")

    def start_client(self, program, args=()):
        return self._start("client", [program, "--service", self.service,
                                      "--figma-service", self.figma_service,
                                      "--figma-ca", self.figma_ca, *args],
                           self.client_env())

    @property
    def opened_file(self):
        """Where the stand-in browser notes the addresses the client asked it to open."""
        return os.path.join(self.run_dir, "browser-opened")

    def client_env(self):
        """The client's environment: a browser of the run's own before the system's on PATH."""
        bin_dir = os.path.join(self.run_dir, "bin")
        browser = os.path.join(bin_dir, "xdg-open")
        if not os.path.exists(browser):
            os.makedirs(bin_dir, exist_ok=True)
            with open(browser, "w") as f:
                # Opens nothing: notes the address (without its query, which may carry the
                # session) for the steps to read.
                f.write("#!/bin/sh\n"
                        f"printf '%s\\n' \"${{1%%\\?*}}\" >> '{self.opened_file}'\n")
            os.chmod(browser, 0o755)
        env = dict(self.env)
        env["PATH"] = bin_dir + os.pathsep + env["PATH"]
        return env

    def screenshot(self, path, crop=None):
        """The screen (or the part `crop` = (x, y, w, h) of it) as a PNG."""
        argv = ["import", "-display", self.display, "-window", "root"]
        if crop:
            x, y, w, h = crop
            argv += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        subprocess.run(argv + [path], check=True, env=self.env, capture_output=True)
