"""Running a road: its steps in order, a screenshot after each, the first failure ends it.

A road is a list of steps (`Road.step`), each a function of the road. The runner brings the
private desktop up (session.py), starts the stand-in and the client, runs the steps, and ends
every process it started, also when a step fails, the time runs out or the run is stopped.
"""

import argparse
import os
import re
import shutil
import signal
import sys
import time
import traceback

from session import Session, SessionError, require_tools


class RoadTimeout(Exception):
    pass


class Road:
    def __init__(self, name, budget):
        self.name = name
        self.budget = budget  # seconds for the whole road, start-up included
        self.steps = []  # (slug, title, function)
        # Set while the road runs:
        self.app = None
        self.session = None
        self.login = None  # (login name, password) of the stand-in's demo account
        self.screens = None
        self.run_dir = None

    def step(self, title):
        """Adds the decorated function as the road's next step."""
        def add(function):
            self.steps.append((function.__name__, title, function))
            return function
        return add

    # -- what steps use -----------------------------------------------------------------------

    def shot(self, label):
        """Saves the client's window as <screens>/<label>.png (also in the middle of a step)."""
        path = os.path.join(self.screens, f"{label}.png")
        crop = None
        try:
            crop = self.app.window_extents() if self.app else None
        except Exception:
            crop = None
        self.session.screenshot(path, crop)
        return path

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

        def on_alarm(*_):
            raise RoadTimeout(f"the road took longer than {self.budget} s")

        def on_stop(signum, _):
            raise KeyboardInterrupt(f"stopped by signal {signum}")

        signal.signal(signal.SIGALRM, on_alarm)
        signal.signal(signal.SIGTERM, on_stop)
        signal.alarm(self.budget)
        started = time.monotonic()
        failed = None
        current = ("start", "start the desktop, the stand-in and the client")
        try:
            self.session.start_desktop()
            # The accessibility bindings find the bus through the session's environment.
            os.environ.update(self.session.env)
            self.session.start_standin(standin)
            self.login = _demo_login(self.session.log_text("standin"))
            self.session.start_client(self.client_program)
            self.app = self._attach()
            for number, (slug, title, function) in enumerate(self.steps, start=1):
                current = (f"{number:02d}_{slug}", title)
                step_started = time.monotonic()
                function(self)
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
        finally:
            signal.alarm(0)
            self.session.close()
        took = time.monotonic() - started
        if failed is not None:
            print(f"{self.name}: failed after {took:.1f} s; logs and profile kept in {self.run_dir}",
                  file=sys.stderr)
            _print_client_log(self.run_dir)
            return 1
        print(f"{self.name}: {len(self.steps)} steps passed in {took:.1f} s; "
              f"screenshots in {self.screens}")
        if not options.keep:
            shutil.rmtree(self.run_dir, ignore_errors=True)
        return 0


def _fresh_run_dir(out):
    import tempfile
    runs = os.path.join(out, "runs")
    os.makedirs(runs, exist_ok=True)
    # A folder per run: two runs at once (two build types sharing an out folder) never meet.
    # Short on purpose: the runtime folder holds sockets, whose paths are capped at 108 bytes.
    return tempfile.mkdtemp(prefix="r", dir=runs)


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
