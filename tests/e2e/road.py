"""Running a road: its steps in order, a screenshot after each, the first failure ends it.

A road is a list of steps (`Road.step`), each a function of the road. The runner brings the
private desktop up (session.py), starts the stand-in and the client, runs the steps, and ends
every process it started, also when a step fails, the time runs out or the run is stopped.
"""

import argparse
import contextlib
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import time
import traceback

from session import Session, SessionError, require_tools
import ui
from pace import scaled
from ui import StepFailure


class RoadTimeout(Exception):
    pass


def mean_brightness(path):
    """The mean brightness of a picture, 0 (black) to 1 (white)."""
    answer = subprocess.run(["convert", path, "-colorspace", "Gray", "-format", "%[fx:mean]",
                             "info:"], capture_output=True, text=True, check=True)
    return float(answer.stdout.strip())


class Road:
    def __init__(self, name, budget):
        self.name = name
        # Seconds for the whole road, start-up included; or a function of the run's options
        # that answers them (a road whose length is given on the command line).
        self.budget = budget
        self.extra_options = []  # (args, keywords) of the road's own command-line options
        self.settle = 0.3  # seconds for fades to end before a screenshot
        # False for a road of the keyboard alone: not even a screenshot moves the pointer, and a
        # step that uses the pointer, or what stands for it, fails (`ui.keyboard_only`).
        self.pointer = True
        self.steps = []  # (slug, title, function, the reasons it may be skipped)
        # Options of the stand-in the road needs (a service that refuses what the road does),
        # before those of the command line's --standin-args.
        self.standin_args = []
        # Set while the road runs:
        self.app = None
        self.session = None
        self.login = None  # (login name, password) of the stand-in's demo account
        self.screens = None
        self.run_dir = None
        self.options = None  # the run's command-line options, the road's own among them
        self.closing_note = None  # what a road that passed says last (set by its steps)

    def step(self, title, waits_for=None, sets_look=False, skip_when=None, only_when=None):
        """Adds the decorated function as the road's next step.

        A step that `waits_for` a mend elsewhere is skipped (and says why) unless the road runs
        with --all; once the mend is in, the marker goes. A step that `sets_look` (theme, text
        scale) is skipped when the run starts in a look of its own (--theme, --text-scale). A
        step with `skip_when` = (option, why) is skipped when the road's own option is set, one
        with `only_when` = (option, why) when it is not (a second run of a road, say against a
        slow service, that walks only what that option is about, in a way of its own).
        """
        def add(function):
            # The run's options first: a step left out of this kind of run waits for nothing.
            skip = []
            if skip_when:
                skip.append(("option set",) + tuple(skip_when))
            if only_when:
                skip.append(("option not set",) + tuple(only_when))
            if waits_for:
                skip.append(("waits", f"waits for {waits_for}"))
            if sets_look:
                skip.append(("look", "the run started in its look"))
            self.steps.append((function.__name__, title, function, skip))
            return function
        return add

    def option(self, *args, **keywords):
        """Adds an option of the road's own to its command line (argparse's arguments); the
        steps read it from `options`."""
        self.extra_options.append((args, keywords))

    # -- what steps use -----------------------------------------------------------------------

    def shot(self, label):
        """Saves the client's window as <screens>/<label>.png (also in the middle of a step)."""
        path = os.path.join(self.screens, f"{label}.png")
        # The pointer leaves the window (no hover wash in the picture) and fades come to rest.
        if self.pointer:
            ui.park_pointer()
        time.sleep(self.settle)
        crop = None
        try:
            crop = self.app.window_extents() if self.app else None
        except Exception:
            crop = None
        self.session.screenshot(path, crop)
        return path

    def wait_for_browser(self, timeout=5):
        """The last address the client asked the browser to open (its query left out)."""
        def opened():
            try:
                with open(self.session.opened_file) as f:
                    lines = f.read().split()
            except OSError:
                return None
            return lines[-1] if lines else None

        return self.app.wait_until(opened, timeout, "the client asked no browser to open a page")

    def restart_client(self, args=()):
        """Ends the client by its id and starts it again in the same profile."""
        self.session.stop("client")
        self.session.start_client(self.client_program, args)
        self.app = self._attach()

    def _attach(self):
        import ui
        return ui.App(alive=lambda: self.session.alive("client"))

    # -- running ------------------------------------------------------------------------------

    def main(self, argv=None):
        parser = argparse.ArgumentParser(description=f"The {self.name} through the real client.")
        parser.add_argument("--client", required=True, help="the corvane program")
        parser.add_argument("--standin", required=True, help="the corvane-standin program")
        parser.add_argument("--out", required=True,
                            help="folder for the screenshots (screens/) and the run's files")
        parser.add_argument("--keep", action="store_true",
                            help="keep the run's profile and logs (they are kept on failure)")
        parser.add_argument("--only-to", metavar="STEP",
                            help="stop after the step with this name")
        parser.add_argument("--all", action="store_true",
                            help="also run the steps that wait for a mend elsewhere")
        parser.add_argument("--theme", choices=("light", "dark"),
                            help="start the client in this theme (to look at every screen in it)")
        parser.add_argument("--text-scale", type=float, metavar="SCALE",
                            help="start the client at this text scale (1.5, say)")
        parser.add_argument("--standin-args", default="", metavar="OPTIONS",
                            help="further options of the stand-in, as one argument "
                                 "(--standin-args='--latency 500': a slow service)")
        for args, keywords in self.extra_options:
            parser.add_argument(*args, **keywords)
        options = parser.parse_args(argv)
        self.client_program = os.path.abspath(options.client)
        return self.run(os.path.abspath(options.standin), os.path.abspath(options.out), options)

    def run(self, standin, out, options):
        try:
            require_tools()
        except SessionError as error:
            print(f"{self.name}: {error}", file=sys.stderr)
            return 1
        self.screens = os.path.join(out, "screens")
        shutil.rmtree(self.screens, ignore_errors=True)
        os.makedirs(self.screens)
        os.makedirs(out, exist_ok=True)
        self.run_dir = _fresh_run_dir(out)
        self.session = Session(self.run_dir)
        self.options = options

        budget = int(scaled(self.budget(options) if callable(self.budget) else self.budget))

        def on_alarm(*_):
            raise RoadTimeout(f"the road took longer than {budget} s")

        def on_stop(signum, _):
            raise KeyboardInterrupt(f"stopped by signal {signum}")

        signal.signal(signal.SIGALRM, on_alarm)
        signal.signal(signal.SIGTERM, on_stop)
        signal.alarm(budget)
        started = time.monotonic()
        failed = None
        skipped = 0
        waiting = 0  # of them, for a mend elsewhere
        passed = 0
        current = ("start", "start the desktop, the stand-in and the client")
        try:
            self.session.start_desktop()
            # The accessibility bindings find the bus through the session's environment.
            os.environ.update(self.session.env)
            _seed_preferences(self.session.env["XDG_CONFIG_HOME"], options.theme,
                              options.text_scale)
            self.session.start_standin(
                standin, self.standin_args + shlex.split(getattr(options, "standin_args", "")))
            self.login = _demo_login(self.session.log_text("standin"))
            self.session.start_client(self.client_program)
            self.app = self._attach()
            look = bool(options.theme or options.text_scale)
            with contextlib.nullcontext() if self.pointer else ui.keyboard_only(self.name) \
                    as keyboard:
                for number, (slug, title, function, skip) in enumerate(self.steps, start=1):
                    current = (f"{number:02d}_{slug}", title)
                    why = next((reason for reason in skip if _skips(reason, options, look)),
                               None)
                    if why:
                        print(f"skip {current[0]}: {title} ({why[-1]})", flush=True)
                        skipped += 1
                        waiting += why[0] == "waits"
                        continue
                    step_started = time.monotonic()
                    function(self)
                    # Also a refusal the step passed over (a look that tries again on any
                    # error) fails it.
                    if keyboard is not None and keyboard.refused:
                        raise ui.PointerRefused(keyboard.refused[0])
                    passed += 1
                    self.shot(current[0])
                    print(f"ok   {current[0]}: {title} ({time.monotonic() - step_started:.1f} s)",
                          flush=True)
                    if options.only_to == slug:
                        break
        except (Exception, KeyboardInterrupt) as error:
            failed = error
            label, title = current
            print(f"FAIL {label}: {title}\n     {_message(error)}", file=sys.stderr, flush=True)
            if not isinstance(error, (AssertionError, RoadTimeout, SessionError)):
                traceback.print_exc()
            try:
                if self.session.display:
                    print(f"     screen: {self.shot(label + '_FAILED')}", file=sys.stderr)
            except Exception:
                pass
            # How a client that is gone ended: a crash prints nothing of its own.
            code = self.session.exit_code("client")
            if code is not None:
                how = (f"killed by signal {-code} ({signal.strsignal(-code)})"
                       if code < 0 else f"exit status {code}")
                print(f"     the client ended: {how}", file=sys.stderr, flush=True)
        finally:
            signal.alarm(0)
            self.session.close()
        took = time.monotonic() - started
        if failed is not None:
            print(f"{self.name}: failed after {took:.1f} s; logs and profile kept in {self.run_dir}",
                  file=sys.stderr)
            _print_client_log(self.run_dir)
            return 1
        print(f"{self.name}: {passed} steps passed"
              f"{f', {waiting} waiting' if waiting else ''}"
              f"{f', {skipped - waiting} left out' if skipped > waiting else ''} in {took:.1f} s; "
              f"screenshots in {self.screens}")
        if self.closing_note:
            print(self.closing_note, flush=True)
        if not options.keep:
            shutil.rmtree(self.run_dir, ignore_errors=True)
        return 0


def _skips(reason, options, look):
    """Whether a step's reason to be skipped (Road.step) holds in this run."""
    kind = reason[0]
    if kind == "waits":
        return not options.all
    if kind == "look":
        return look
    option_set = bool(getattr(options, reason[1], None))
    return option_set if kind == "option set" else not option_set


def _fresh_run_dir(out):
    import tempfile
    runs = os.path.join(out, "runs")
    os.makedirs(runs, exist_ok=True)
    # A folder per run: two runs at once (two build types sharing an out folder) never meet.
    # Short on purpose: the runtime folder holds sockets, whose paths are capped at 108 bytes.
    return tempfile.mkdtemp(prefix="r", dir=runs)


def _seed_preferences(config_home, theme, text_scale):
    """Preferences the client starts with: the look of the run, when it asks for one."""
    lines = []
    if theme:
        lines.append(f"themeMode={theme}")
    if text_scale:
        # The text scale override lives with the developer's floating text button.
        lines += ["cShowDevFloatingTextButton=true", f"cTextScaleFactor={text_scale}"]
    if not lines:
        return
    folder = os.path.join(config_home, "Corvane", "Corvane")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "preferences.ini"), "w") as f:
        f.write("[General]\n" + "\n".join(lines) + "\n")


def _demo_login(standin_log):
    found = re.search(r"Demo sign-in: (\S+) / (\S+)", standin_log)
    if not found:
        raise SessionError("the stand-in did not print its demo sign-in")
    return found.group(1), found.group(2)


def _message(error):
    text = str(error) or type(error).__name__
    return text.replace("\n", "\n     ")


def _print_client_log(run_dir):
    path = os.path.join(run_dir, "logs", "client.log")
    try:
        with open(path, errors="replace") as f:
            lines = f.readlines()
    except OSError:
        return
    if lines:
        print("---- the client's console (last 40 lines) ----", file=sys.stderr)
        sys.stderr.writelines(lines[-40:])
