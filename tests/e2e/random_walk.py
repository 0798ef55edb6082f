#!/usr/bin/python3
"""A seeded random walk of pointer and keyboard over the signed-in client, in a real window.

Run by CTest as e2e_random_walk_<seed> (a few fixed seeds); alone:

    /usr/bin/python3 tests/e2e/random_walk.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e/random_walk \\
        [--seed N] [--duration SECONDS]

It signs in, then goes round the main screens on purpose (the services overlay, the calendar's
day, a meeting led by the user and one the user only attends, a new meeting, a memo, the
invitations, a chat channel, the settings, the toolbox list) and on each acts at random inside
the window with the real pointer and keyboard, about 25 actions a second: moves, clicks,
double clicks, drags, wheel turns, keys and typed text. What a person's hand does quickly and
in no order is what finds a widget deleted under the pointer or inside its own event.

Every walk visits a meeting as its head and one as an attendee first (the page of an earlier
crash under the pointer), also when its time runs out before, then the other screens in its
random order. Between visits it comes back to the services page with nothing over it: whatever
dialog, menu or drawer the random part left open is closed first.

It fails when a visit cannot reach its screen, when it ends without having reached both first
visits, when the client or the stand-in ends, or when the client's console holds a sanitizer's
report (read once more after the client has closed its window and ended, for a report written
on the way out), and then prints the seed and the last actions: `--seed N` walks the same way
again (the client's own timing aside). The window's Close button, signing out and the toolbox's
tools that end the client on purpose are kept out of the random part: a point on them is not
clicked. Its last line names the screens visited and how often, counting only the visits that
reached their screen, and then those that found nothing to visit (the invitations, once the
random part has answered them all).
"""

import collections
import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import toolbox_steps  # noqa: E402  (found through the path above)
import ui  # noqa: E402
from ui import StepFailure  # noqa: E402
from road import Road  # noqa: E402

import pyatspi  # noqa: E402

# Start-up and sign-in, then the walk, and room for a visit under way when the time is up.
road = Road("random walk", budget=lambda options: options.duration + 150)
road.option("--seed", type=int, help="the walk's seed (default: a new one, printed)")
road.option("--duration", type=float, default=60,
            help="seconds of walking after sign-in (default: 60)")

# About 25 actions a second.
ACTION_SECONDS = 0.04
# A stay on a screen: this many random actions, then the next screen is visited on purpose.
STAY_ACTIONS = (40, 160)
# The last actions printed when the walk fails.
TRAIL = 40
# Controls a random click never lands on: the window's Close button (and a dialog's), signing
# out, the toolbox list's rows that end the client or its session on purpose, and the buttons
# of those tools.
FORBIDDEN = {
    "Close", "Sign out", "Test Crash", "Session", "Seriously Crash the app!", "Send an assert",
    "Send Test Crash", "Kill session", "Kill session and Exit Program",
}
# Marks of a screen the random part must leave at once when it gets there by the keyboard:
# the tools that end the client, and the question before signing out.
DANGER = ("Seriously Crash the app!", "Kill session and Exit Program",
          "Do you really wish to sign out of Corvane?")
# What a sanitizer writes when it finds a fault.
SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer)|:\d+:\d+: runtime error: |SUMMARY: \w+Sanitizer")
# Today's meetings the user leads.
HEAD_MEETINGS = ("Design review", "Steel supplier call", "Daily stand-up")
# Seconds the head's visit looks for them on today's page before it fails.
HEAD_PATIENCE = 30
# The demo team's project channels.
CHANNELS = ("Harbour Bridge Renovation", "Website Relaunch", "Quarterly Planning")
# How the calendar's date pill names the day it shows.
DATE = re.compile(r"[A-Z][a-z]{2} \d{2}, \d{4}$")
# The height of the window's title bar, whose drag moves the window.
TITLE_BAR = 32
KEYS = ("Escape", "Tab", "Return", "Left", "Right", "Up", "Down", "BackSpace")
WORDS = ("pier", "Harbour", "crane slot", "beam B", "42", "<b>x</b>", "ÆØÅ", "tide",
         "a much longer line of text that wraps", "#tag", "@Ann", "12:30")
# How often each kind of action comes, in parts of the whole.
ACTION_MIX = (("move", 26), ("click", 20), ("double", 5), ("drag", 8), ("wheel", 13),
              ("key", 19), ("text", 9))


# Visited first in every walk, in this order, then the rest in the walk's random order.
FIRST_VISITS = ("meeting as its head", "meeting as an attendee")
# The accessible name of the window's message bar: it lies over the foot of the window while
# its messages are told, one after another, takes no pointer and goes by itself.
MESSAGE_BAR = "Message"
# Buttons that close what lies over the page, the ones that leave things as they were first.
CLOSERS = ("Close services", "Close the dialog", "Close the menu", "Cancel", "No", "Done", "OK",
           "Close")


class ClientEnded(AssertionError):
    """The client or the stand-in ended during the walk, or the client's console holds a
    sanitizer's report."""


class VisitFailed(StepFailure):
    """A screen the walk set out for was not reached, or the walk ended without a first
    visit."""


# What a visit answers when the screen it sets out for has nothing to show (no invitation is
# left to answer): it stays where it is, and is not counted as a visit of that screen.
NOTHING_TO_VISIT = "nothing to visit"


def visit_order(rng, first_round):
    """The screens of one round: the meeting pages first in the walk's first round, then the
    others shuffled by `rng`."""
    if not first_round:
        order = list(VISITS)
        rng.shuffle(order)
        return order
    rest = [screen for screen in VISITS if screen not in FIRST_VISITS]
    rng.shuffle(rest)
    return list(FIRST_VISITS) + rest


class Walk:
    """The walk's state: its random source, where it stands, what it did last."""

    def __init__(self, r, seed):
        self.r = r
        self.app = r.app
        self.random = random.Random(seed)
        self.seed = seed
        self.trail = collections.deque(maxlen=TRAIL)
        self.actions = 0
        self.random_actions = 0  # of them at random, in
        self.random_seconds = 0.0
        self.visits = collections.Counter()  # of the visits that reached their screen
        self.stayed_short = collections.Counter()  # visits that found nothing to visit
        self.log_seen = 0
        self.window = None
        self.windows = []  # (window, its box) of the client, the main one among them
        self.close_box = None  # the window's Close button, from the window's top right corner
        self.close_at = None  # and on the screen
        self.screen = "sign-in"  # the screen last visited on purpose

    # -- watching the client ------------------------------------------------------------------

    def check_client(self):
        """Fails the walk when the client has ended or reported a fault."""
        report = self._sanitizer_report()
        if report:
            # The sanitizer ends the client once it has written the whole report.
            deadline = time.monotonic() + ui.scaled(15)
            while self.r.session.alive("client") and time.monotonic() < deadline:
                time.sleep(0.2)
            raise ClientEnded(f"the client's console holds a sanitizer's report:\n"
                              f"{self._sanitizer_report() or report}")
        if not self.r.session.alive("client"):
            code = self.r.session.exit_code("client")
            raise ClientEnded(f"the client ended (exit status {code}) during the walk")
        if not self.r.session.alive("standin"):
            code = self.r.session.exit_code("standin")
            raise ClientEnded(f"the stand-in service ended (exit status {code}) during the walk")

    def _sanitizer_report(self):
        try:
            with open(os.path.join(self.r.run_dir, "logs", "client.log"), "rb") as f:
                f.seek(self.log_seen)
                text = f.read().decode(errors="replace")
        except OSError:
            return None
        found = SANITIZER_REPORT.search(text)
        if not found:
            # A report cut in two by the read is found whole the next time.
            self.log_seen += max(0, len(text.encode()) - 200)
            return None
        # Read from there again, the report's rest with it, the next time.
        self.log_seen += len(text[:found.start()].encode())
        # From the start of its line (where the fault is named).
        lines = text[text.rfind("\n", 0, found.start()) + 1:].splitlines()
        return "\n".join(lines[:40])

    def note(self, what):
        self.actions += 1
        where = self.screen if self.screen.startswith("going") else "from " + self.screen
        self.trail.append(f"#{self.actions} [{where}] {what}")

    def print_trail(self, out=None):
        out = out or sys.stderr
        print(f"random walk: seed {self.seed}; the last {len(self.trail)} of {self.actions} "
              f"actions, {self.random_actions} of them at random in {self.random_seconds:.0f} s "
              f"(replay with --seed {self.seed}):", file=out)
        for line in self.trail:
            print(f"     {line}", file=out)

    # -- where the pointer may go -------------------------------------------------------------

    def look_at_window(self):
        """Where the window lies (clipped to the screen), and its Close button: found when the
        walk reaches a screen, then kept at its place from the window's top right corner (a
        drag on the title bar moves the window, one on its edge resizes it)."""
        # The client's windows (a file dialog beside the main one), for the hit tests. A look
        # at the tree may find none for a moment while the sanitized client is slow to answer
        # the accessibility bus: it looks again for a while before it says so.
        deadline = time.monotonic() + ui.scaled(10)
        while True:
            self.windows = []
            for window in self._showing_windows():
                try:
                    self.windows.append((window, ui.extents(window)))
                except Exception:
                    continue
            box = max((b for _, b in self.windows), key=lambda b: b[2] * b[3], default=None)
            if box is not None:
                break
            self.check_client()
            if not self.trail or not self.trail[-1].endswith("the client showed no window"):
                self.note("the client showed no window")
            if time.monotonic() >= deadline:
                raise StepFailure("the client shows no window")
            time.sleep(0.2)
        x, y, w, h = box
        width, height = (int(v) for v in self.r.session.SCREEN.split("x")[:2])
        left, top = max(x, 0), max(y, 0)
        self.window = (left, top, min(x + w, width) - left, min(y + h, height) - top)
        if self.close_box is None:
            closes = [node for node in self.app.matches("Close", "push button")
                      if ui.extents(node)[1] < y + 60]
            if closes:
                cx, cy, cw, ch = ui.extents(closes[0])
                self.close_box = (cx - (x + w), cy - y, cw, ch)
        if self.close_box is not None:
            dx, dy, cw, ch = self.close_box
            self.close_at = (x + w + dx, y + dy, cw, ch)

    def point(self):
        x, y, w, h = self.window
        return (x + self.random.randrange(max(w, 1)), y + self.random.randrange(max(h, 1)))

    def hits(self, point):
        """The names of the control under `point` and of those around it, innermost first."""
        names = []
        for window, box in reversed(self.windows):
            if not _inside(point, box):
                continue
            try:
                node = window.queryComponent().getAccessibleAtPoint(
                    point[0], point[1], pyatspi.DESKTOP_COORDS)
            except Exception:
                continue
            for _ in range(6):
                if node is None:
                    break
                try:
                    names.append(node.name or "")
                    node = node.parent
                except Exception:
                    break
            if names:
                break
        return names

    def safe_point(self, below=0):
        """A point of the window (`below` pixels under its top or further) that a click may
        land on (none: None), and what is there."""
        for _ in range(6):
            point = self.point()
            if point[1] < self.window[1] + below:
                continue
            if self.close_at and _inside(point, self.close_at, margin=4):
                continue
            names = self.hits(point)
            if FORBIDDEN.intersection(names):
                continue
            if "Toolbox" in names and self.screen != "toolbox list":
                # The toolbox's list is opened on purpose only, where a key that opens a tool
                # is followed by a look for the tools that end the client.
                continue
            return point, next((n for n in names if n), "")
        return None, ""

    # -- the random part ----------------------------------------------------------------------

    def stay(self, deadline):
        """Random actions on the screen reached, until the stay's count or the walk's end."""
        self.look_at_window()
        count = self.random.randint(*STAY_ACTIONS)
        started = time.monotonic()
        try:
            self._act(count, deadline)
        finally:
            self.random_seconds += time.monotonic() - started

    def _act(self, count, deadline):
        next_at = time.monotonic()
        kinds = [kind for kind, weight in ACTION_MIX for _ in range(weight)]
        for done in range(count):
            if time.monotonic() >= deadline:
                return
            wait = next_at - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            # A slow action (a hit test, a key) is made up by the next ones, within bounds.
            next_at = max(next_at, time.monotonic() - 5 * ACTION_SECONDS) + ACTION_SECONDS
            kind = self.random.choice(kinds)
            getattr(self, "_" + kind)()
            self.random_actions += 1
            self.check_client()
            if done % 25 == 24:
                # The window may have moved or grown under a drag: the points follow it.
                self.look_at_window()
            if done % 100 == 99:
                self.leave_danger()

    def _move(self):
        point = self.point()
        pyatspi.Registry.generateMouseEvent(point[0], point[1], "abs")
        self.note(f"move {point}")

    def _click(self, button="b1c", what="click"):
        point, name = self.safe_point()
        if point is None:
            self.note(f"{what} skipped: no safe point")
            return
        pyatspi.Registry.generateMouseEvent(point[0], point[1], "abs")
        pyatspi.Registry.generateMouseEvent(point[0], point[1], button)
        self.note(f"{what} {point} on {name!r}")

    def _double(self):
        self._click("b1d", "double click")

    def _drag(self):
        # Not from the title bar: a drag there moves the window, off the screen in the end.
        start, name = self.safe_point(below=TITLE_BAR)
        end, end_name = self.safe_point()
        if start is None or end is None:
            self.note("drag skipped: no safe point")
            return
        ui.drag(start, end, steps=self.random.randint(2, 8), pause=0.01)
        self.note(f"drag {start} {name!r} to {end} {end_name!r}")

    def _wheel(self):
        point = self.point()
        clicks = self.random.choice((-3, -2, -1, 1, 2, 3))
        pyatspi.Registry.generateMouseEvent(point[0], point[1], "abs")
        for _ in range(abs(clicks)):
            pyatspi.Registry.generateMouseEvent(point[0], point[1], "b5c" if clicks > 0 else "b4c")
        self.note(f"wheel {clicks:+d} at {point}")

    def _key(self):
        name = self.random.choice(KEYS)
        pyatspi.Registry.generateKeyboardEvent(ui.KEYSYMS[name], None, pyatspi.KEY_SYM)
        self.note(f"key {name}")
        if name == "Return":
            self.after_activation()

    def _text(self):
        text = self.random.choice(WORDS)
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
        self.note(f"type {text!r}")
        if " " in text:
            # A space presses the focused button.
            self.after_activation()

    def after_activation(self):
        """After a key that may have pressed the focused control on the toolbox's screens:
        leave a tool that ends the client before the next action reaches it. (A click never
        opens such a tool: its row is not clicked.)"""
        if self.screen == "toolbox list":
            self.leave_danger()

    def leave_danger(self):
        """Leaves a screen that ends the client or signs out on purpose (reached through the
        keyboard, where no point is checked): its own Back, else Esc."""
        if not self._danger():
            return
        backs = self.app.matches("Back", "push button", limit=1)
        if backs:
            ui.do(backs[0])
        else:
            ui.key("Escape")
        self.note("left a screen that ends the client or signs out")
        self.app.wait_until(lambda: not self._danger(), 10,
                            "the screen that ends the client or signs out did not go")

    def _danger(self):
        return any(name.startswith(DANGER) for _, name in self.shown())

    def shown(self):
        """(role, name) of every named control on screen, in one look at the tree."""
        found = set()
        for root in self._showing_windows():
            for node in ui.walk(root):
                # A node may go while it is looked at (the page rebuilt meanwhile).
                try:
                    name = node.name
                    if name:
                        found.add((node.getRoleName(), name))
                except Exception:
                    continue
        return found

    # -- the screens, reached on purpose ------------------------------------------------------

    def home(self):
        """Back to a page of the signed-in client with the Services button and nothing over
        it: whatever lies over the page (the services overlay, a menu, a drawer, a dialog) is
        closed by its own button, Esc or a click beside it, pages are left by their Back or
        Esc; signed in again when the walk signed out."""
        app = self.app
        tries = collections.Counter()
        for _ in range(12):
            self.check_client()
            shown = self.shown()
            buttons = {name for role, name in shown if role == "push button"}
            if ("text", "Email") in shown and ("password text", "Password") in shown:
                self._sign_in()
                continue
            services = app.matches("Services", "push button", limit=1)
            cover = self.cover_of(services[0]) if services else None
            over = [name for name in ("Close services", "Close the menu", "Close the dialog",
                                      "Cancel") if name in buttons]
            if services and cover is None and "Back" not in buttons and not over and \
                    len(self._showing_windows()) == 1:
                return True
            try:
                if cover is not None:
                    self._close(cover, tries)
                elif over:
                    app.press(over[0], timeout=2)
                    self.note(f"on the way back pressed {over[0]!r}")
                elif "Back" in buttons:
                    app.press("Back", timeout=2)
                    self.note("on the way back pressed 'Back'")
                else:
                    ui.key("Escape")
                    self.note("on the way back pressed Esc")
            except Exception as error:
                # The page changed under the press (a view gone meanwhile): look again.
                self.note(f"on the way back: {str(error).splitlines()[0][:120]}")
            time.sleep(0.3)
        return False

    def cover_of(self, node):
        """What lies over the middle of `node` and shows something (an open menu, drawer or
        dialog, and the layer that holds it), else None. Later children lie over earlier ones,
        so it is a later sibling of the node or of a view around it; a layer that holds
        nothing shown (the menu layer while no menu is open) covers nothing, nor does the
        message bar, which the pointer goes through (a click beside it would land on the page
        below)."""
        try:
            point = ui.centre(node)
        except Exception:
            return None
        child, parent = node, node.parent
        # Up to the window: windows do not lie over each other by their order.
        while parent is not None and _role_of(parent) != "application":
            try:
                place, count = child.getIndexInParent(), parent.childCount
            except Exception:
                return None
            for i in range(place + 1, count):
                try:
                    sibling = parent.getChildAtIndex(i)
                    if sibling is not None and ui._name(sibling) != MESSAGE_BAR and \
                            ui.still_showing(sibling) and \
                            _inside(point, ui.extents(sibling)) and \
                            any(True for _ in _shown_below(sibling)):
                        return sibling
                except Exception:
                    continue
            child, parent = parent, parent.parent
        return None

    def _close(self, cover, tries):
        """Closes what `cover` holds: a button of its own that closes it, else Esc, else a
        click on the cover beside what it shows (a dialog's barrier, a menu's catcher)."""
        key = (ui.extents(cover), cover.childCount)
        tries[key] += 1
        if tries[key] == 1:
            for name in CLOSERS:
                found = self.app.matches(name, "push button", within=cover, limit=1)
                if found:
                    ui.do(found[0])
                    self.note(f"closed what lay over the page with {name!r}")
                    return
        if tries[key] <= 2:
            ui.key("Escape")
            self.note("pressed Esc on what lay over the page")
            return
        shown = [ui.extents(node) for node in _shown_below(cover)]
        x, y, w, h = ui.extents(cover)
        for point in ((x + 8, y + 8), (x + 8, y + h - 9), (x + w - 9, y + h - 9),
                      (x + w - 9, y + 8), (x + 8, y + h // 2)):
            # Beside everything shown on it smaller than itself (the dialog, the menu).
            if not any(_inside(point, box) for box in shown if box[2] * box[3] < w * h):
                ui.click(point)
                self.note(f"clicked beside what lay over the page at {point}")
                return
        ui.key("Escape")

    def _showing_windows(self):
        return [w for w in self.app.windows() if w is not None and ui.still_showing(w)]

    def _sign_in(self):
        # Signed in again, the client returns to the section last open.
        toolbox_steps.sign_in(self.r, lands_on="Services")
        self.note("signed in again")

    def section(self, name):
        """The section `name` of the services grid, opened from the Services button."""
        self.app.press("Services")
        self.app.press(name, timeout=10)
        self.app.wait_gone("Close services", "push button")

    def calendar_day(self):
        """Today's page of the calendar, as a day with every card."""
        app = self.app
        self.section("Calendar")
        # The calendar comes back to the page it last showed (a meeting's, say): back to the day.
        for _ in range(4):
            found = app.wait_until(lambda: self._date_pill() or
                                   app.matches("Back", "push button", limit=1), 10,
                                   "neither the calendar's date nor a Back button")
            if not isinstance(found, list):
                break
            ui.do(found[0])
            time.sleep(0.3)
        # Only one project's events, as the random part chose in the filter bar: all again.
        clear = app.matches("Clear the project", "push button", limit=1)
        if clear:
            ui.do(clear[0])
            app.wait_gone("Clear the project", "push button", timeout=5)
        pill = app.wait_until(self._date_pill, 10, "no date pill on the calendar")
        if pill.name != ui.day_pill_name():
            # Left on another day: a double click on the date brings today back.
            x, y = ui.centre(pill)
            pyatspi.Registry.generateMouseEvent(x, y, "abs")
            pyatspi.Registry.generateMouseEvent(x, y, "b1d")
            app.find(ui.day_pill_name(), "push button", timeout=5)

    def calendar_view_reset(self):
        """The calendar's type and filter as they start: the day, every card, not only the
        next meeting (the random part may have changed them)."""
        app = self.app
        app.press("Calendar type and filter")
        # The filters are one choice: "Show all" chosen turns "Next meeting" off (pressing a
        # chosen filter again leaves it chosen).
        for item, on in (("Day", True), ("Show all", True)):
            node = app.find(item, "menu item", timeout=5)
            if ui.checked(node) != on:
                ui.do(node)
                app.wait_until(lambda: ui.checked(app.find(item, "menu item")) == on, 5,
                               f"the calendar's {item!r} did not turn {'on' if on else 'off'}")
        ui.key("Escape")
        app.wait_gone("Show all", "menu item", timeout=5)

    def no_invitations_left(self):
        """Whether the calendar's day still shows no invitations badge a moment later: it goes
        with the last answer, and comes back only with a new invitation."""
        time.sleep(ui.scaled(2))
        return not self.app.matches("Invitations: ", "push button", contains=True, limit=1)

    def _date_pill(self):
        """The calendar's date pill, which names the day shown ("Dec 16, 2026")."""
        for root in self._showing_windows():
            for node in ui.walk(root):
                try:
                    if node.getRoleName() == "push button" and DATE.match(node.name or ""):
                        return node
                except Exception:
                    continue
        return None

    def add_to_calendar(self, kind):
        """A new event of `kind` ("Event", "Memo") from the calendar's Add to Calendar."""
        self.app.press("Add to Calendar")
        self.app.press(kind, timeout=5)

    def card(self, names, or_new=None, patience=0):
        """Opens the first of today's cards named by one of `names` (scrolled to). When none
        is there (earlier random typing renamed them all), a new event of kind `or_new`;
        without one it looks again until `patience` seconds have passed (the day's cards may
        still be on their way from a slow service) and then fails."""
        app = self.app
        self.calendar_day()
        x, y, w, h = app.window_extents()
        over_list = (x + w // 2, y + h * 3 // 4)
        deadline = time.monotonic() + patience
        attempt = 0
        while attempt < 2 or (not or_new and time.monotonic() < deadline):
            # From the top of the day's list, however far down it was left.
            self.wheel_to_top(over_list)
            # Down the list and back up to it, as a person looks (a card cut off by the
            # list's edge is not told showing).
            try:
                found = app.scroll_to(names, "push button", over_list, contains=True)
            except StepFailure:
                found = None
            if found is not None:
                shown = ui._name(found)
                ui.do(found)
                self.note(f"opened the card {shown!r}")
                return next((name for name in names if name in shown), shown)
            if attempt == 0:
                self.calendar_view_reset()
            attempt += 1
        if or_new:
            self.add_to_calendar(or_new)
            return or_new
        raise StepFailure(f"none of the cards {names} is on today's page")

    def wheel_to_top(self, point):
        """Turns the wheel up over `point`, ten notches at a time, until every scroll bar on
        screen stands at its start: a long day left at its end needs more than a screen's
        worth. Gives up after twenty rounds (a bar the point does not reach)."""
        for _ in range(20):
            bars = [node for root in self._showing_windows() for node in ui.walk(root)
                    if node.getRoleName() == "scroll bar"]
            if all(ui.scrolled_from_start(bar) <= 0 for bar in bars):
                return
            ui.wheel(point, -10)
            time.sleep(0.1)

    def visit(self, screen):
        """Goes to `screen` on purpose; a screen not reached fails the walk, saying why."""
        self.screen = f"going to {screen}"
        try:
            if not self.home():
                raise StepFailure("no way back to a page with the Services button and nothing "
                                  "over it")
            reached = VISITS[screen](self) != NOTHING_TO_VISIT
        except Exception as error:
            # The client's end (a control gone with it) is said as such.
            self.check_client()
            self.note(f"missed {screen}")
            # What the screen showed instead, at once (the road's own picture comes later).
            shot = os.path.join(self.r.screens, f"missed_{self.actions:05d}.png")
            try:
                self.r.session.screenshot(shot, self.window)
            except Exception:
                shot = "no screenshot"
            said = str(error).splitlines()[0] if str(error) else repr(error)
            raise VisitFailed(f"seed {self.seed}: the walk did not reach {screen}: {said} "
                              f"({shot})") from error
        if not reached:
            self.stayed_short[screen] += 1
            self.note(f"found nothing to visit for {screen}")
            self.screen = f"{screen} (nothing there)"
            return
        self.visits[screen] += 1
        self.note(f"visited {screen}")
        self.screen = screen

    def check_first_visits(self):
        """Fails the walk when it ends without having reached each first visit."""
        missed = [screen for screen in FIRST_VISITS if not self.visits[screen]]
        if missed:
            raise VisitFailed(f"seed {self.seed}: the walk ended without reaching "
                              f"{' and '.join(missed)}")

    def visited(self):
        """The screens visited and how often, in the order of the first round; then the visits
        that found nothing to visit."""
        said = ", ".join(f"{screen} {count}" for screen, count in self.visits.items())
        if self.stayed_short:
            said += "; nothing to visit: " + ", ".join(
                f"{screen} {count}" for screen, count in self.stayed_short.items())
        return said

    def close_client(self):
        """Closes the window by its own Close button and waits for the client to end: cleanly,
        and with no sanitizer's report in its console, also none written on the way out."""
        self.check_client()
        top = self.app.window_extents()[1]
        # The window's own, in its title bar (not a dialog's).
        closes = [node for node in self.app.matches("Close", "push button")
                  if ui.extents(node)[1] < top + TITLE_BAR]
        if not closes:
            raise StepFailure("the window's Close button is not on screen")
        ui.do(closes[0])
        self.note("closed the window")
        deadline = time.monotonic() + ui.scaled(30)
        while self.r.session.alive("client"):
            if time.monotonic() >= deadline:
                raise StepFailure("the client did not end after its window closed")
            time.sleep(0.2)
        report = self._sanitizer_report()
        if report:
            raise ClientEnded(f"the client's console holds a sanitizer's report:\n{report}")
        code = self.r.session.exit_code("client")
        if code != 0:
            raise ClientEnded(f"the client ended with {code} after its window closed")
        if not self.r.session.alive("standin"):
            raise ClientEnded("the stand-in service ended during the walk")


def _role_of(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def _shown_below(node):
    """The showing nodes under `node` (not itself)."""
    return (n for n in ui.walk(node, clip=False) if n is not node)


def _inside(point, box, margin=0):
    x, y, w, h = box
    return x - margin <= point[0] < x + w + margin and y - margin <= point[1] < y + h + margin


def _services(walk):
    walk.app.press("Services")
    walk.app.find("Close services", "push button")


def _meeting_page(walk):
    """Waits for a meeting's page: its Summary section, scrolled up to when the page comes
    back further down. The section is a button where the user may edit it and a plain panel
    where only the meeting's head may (a watcher's page)."""
    app = walk.app
    app.find("Back", "push button", timeout=10)
    x, y, w, h = app.window_extents()
    app.scroll_to("Summary", None, (x + w // 2, y + h * 2 // 3), clicks=-5)


def _head_meeting(walk):
    # A meeting of the service's that the user leads, never a new one (a visit of its own):
    # its page is the one an earlier crash under the pointer came from. The day's cards are
    # waited for, also when they come late.
    walk.card(HEAD_MEETINGS, patience=ui.scaled(HEAD_PATIENCE))
    _meeting_page(walk)


def _attended_meeting(walk):
    walk.card(["Harbour open day", "Lunch and learn: welding", "Council budget hearing"])
    _meeting_page(walk)


def _new_meeting(walk):
    walk.calendar_day()
    walk.add_to_calendar("Event")
    _meeting_page(walk)


def _memo(walk):
    walk.card(["Bring the signed permits", "Scaffolding checklist"], or_new="Memo")
    walk.app.find("Memo text", timeout=10)


def _invitations(walk):
    walk.calendar_day()
    # The random part may have answered every invitation: the calendar then shows no badge
    # and has no list to open, which is no fault of the client's.
    badge = walk.app.matches("Invitations: ", "push button", contains=True, limit=1)
    if not badge and walk.no_invitations_left():
        walk.note("no invitations left to visit: stayed on the calendar's day")
        return NOTHING_TO_VISIT
    badge = walk.app.find("Invitations: ", "push button", contains=True)
    ui.do(badge)
    walk.app.find("Back", "push button", timeout=10)


def _chat_channel(walk):
    app = walk.app
    walk.section("Forum")
    # A project channel's header in the list of unread messages, else of the held ones (the
    # random part may have read a channel's messages, or left the window small: from the top
    # of the list down).
    for chosen in ("Unread", "Hot"):
        mode = app.find("Chat mode:", "push button", contains=True, timeout=15)
        if not mode.name.startswith(f"Chat mode: {chosen}"):
            ui.do(mode)
            app.press(chosen, "menu item", contains=True, timeout=5)
            app.find(f"Chat mode: {chosen}", "push button", contains=True, timeout=5)
        x, y, w, h = app.window_extents()
        over_list = (x + w // 2, y + h * 3 // 4)
        walk.wheel_to_top(over_list)
        for _ in range(8):
            for name in CHANNELS:
                found = app.matches(name, "push button", limit=1)
                if found:
                    ui.do(found[0])
                    app.find("Message", "text", timeout=10)
                    return
            ui.wheel(over_list, 5)
            time.sleep(0.2)
    raise StepFailure(f"none of the channels {CHANNELS} has unread or held messages")


def _account_menu(walk):
    """Opens the account menu, which the chat's pages show (the calendar's do not)."""
    if not walk.app.matches("Account menu", "push button", limit=1):
        walk.section("Forum")
    walk.app.press("Account menu")


def _settings(walk):
    _account_menu(walk)
    walk.app.press("Settings", "menu item")
    walk.app.find("Display", "push button", timeout=10)


def _toolbox_list(walk):
    app = walk.app
    _account_menu(walk)
    if not app.matches("Toolbox", "menu item", limit=1):
        # Switched on once in the developer settings (or again, when the walk turned it off).
        app.press("Settings", "menu item")
        app.press("Dev tools", timeout=10)
        switch = app.find("Show toolbox", "check box")
        if not ui.checked(switch):
            ui.do(switch)
        app.wait_until(lambda: ui.checked(app.find("Show toolbox", "check box")), 5,
                       "the toolbox did not switch on")
        if not walk.home():
            raise StepFailure("no way back from the developer settings")
        _account_menu(walk)
    app.press("Toolbox", "menu item")
    app.find("Toolbox", "label", timeout=10)


VISITS = {
    "services overlay": _services,
    "calendar day": lambda walk: walk.calendar_day(),
    "meeting as its head": _head_meeting,
    "meeting as an attendee": _attended_meeting,
    "new meeting": _new_meeting,
    "memo": _memo,
    "invitations": _invitations,
    "chat channel": _chat_channel,
    "settings": _settings,
    "toolbox list": _toolbox_list,
}


@road.step("signing in reaches the services page")
def sign_in(r):
    toolbox_steps.sign_in(r)


@road.step("the walk goes round the main screens and acts at random on each")
def walk(r):
    seed = r.options.seed
    if seed is None:
        seed = random.SystemRandom().randrange(1, 1 << 31)
    print(f"random walk: seed {seed}, {r.options.duration:g} s", flush=True)
    w = Walk(r, seed)
    r.walk = w
    started = time.monotonic()
    deadline = started + r.options.duration
    rounds = 0
    try:
        while rounds == 0 or time.monotonic() < deadline:
            for screen in visit_order(w.random, first_round=rounds == 0):
                # The first visits are made however soon the time runs out; their stays end
                # with it.
                if time.monotonic() >= deadline and \
                        not (rounds == 0 and screen in FIRST_VISITS):
                    break
                w.visit(screen)
                w.stay(deadline)
            rounds += 1
        w.check_client()
        w.check_first_visits()
    except (Exception, KeyboardInterrupt) as error:
        w.print_trail()
        if isinstance(error, ClientEnded):
            raise
        # The tree goes with the client: an error of the bindings may be the client's end,
        # or a sanitizer's report being written.
        deadline = time.monotonic() + ui.scaled(5)
        while True:
            try:
                w.check_client()
            except ClientEnded as ended:
                raise ended from None
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.2)
    took = time.monotonic() - started
    print(f"random walk: seed {seed}: {w.actions} actions in {took:.0f} s, "
          f"{sum(w.visits.values())} visits that reached their screen; "
          f"{w.random_actions} actions at random in "
          f"{w.random_seconds:.0f} s ({w.random_actions / max(w.random_seconds, 1):.1f} a second)",
          flush=True)


@road.step("the client ends cleanly when its window closes after the walk")
def close(r):
    w = r.walk
    try:
        w.close_client()
    except (Exception, KeyboardInterrupt):
        w.print_trail()
        raise
    r.closing_note = f"random walk: seed {w.seed} visited {w.visited()}"


if __name__ == "__main__":
    sys.exit(road.main())
