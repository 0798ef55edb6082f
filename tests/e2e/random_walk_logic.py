#!/usr/bin/python3
"""The random walk's own logic, without a window: the order of its visits, a visit that fails,
the way back to the services page over whatever the random part left open, and the end.

Run by CTest as e2e_random_walk_logic; alone: /usr/bin/python3 tests/e2e/random_walk_logic.py

The client's accessibility tree is stood in for by a few nodes of the same interface (name,
role, children, showing state, box and press), shaped as the client lays out its layers: the
page, the menu layer over it, and the dialog layer over the window.
"""

import contextlib
import io
import os
import random
import sys
import tempfile
import types
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402
import random_walk  # noqa: E402
import ui  # noqa: E402

WINDOW = (240, 151, 800, 598)
COLUMN = (240, 183, 800, 566)
SERVICES = (974, 683, 64, 64)
DIALOG = (252, 326, 776, 249)
DRAWER = (760, 183, 280, 566)


class Node:
    """An accessible of the client: what the walk and ui.py ask of one."""

    def __init__(self, role, name="", box=(0, 0, 0, 0), children=(), press=None):
        self.role = role
        self.name = name
        self.box = box
        self.press = press
        self.showing = True
        self.parent = None
        self.children = list(children)
        for child in self.children:
            child.parent = self

    def getRoleName(self):
        return self.role

    @property
    def childCount(self):
        return len(self.children)

    def getChildAtIndex(self, i):
        return self.children[i]

    def getIndexInParent(self):
        return self.parent.children.index(self)

    def getState(self):
        node = self
        return types.SimpleNamespace(
            contains=lambda state: state == pyatspi.STATE_SHOWING and node.showing)

    def queryComponent(self):
        x, y, w, h = self.box
        return types.SimpleNamespace(
            getExtents=lambda coords: types.SimpleNamespace(x=x, y=y, width=w, height=h))

    def queryAction(self):
        if self.press is None:
            raise NotImplementedError
        return types.SimpleNamespace(nActions=1, getName=lambda i: "press",
                                     doAction=lambda i: self.press())

    def queryText(self):
        raise NotImplementedError


class Client:
    """A signed-in client on its services page: the window, the page with the Services
    button, the menu layer (empty until a menu opens) and, once a dialog opened, the dialog
    layer over the window."""

    def __init__(self):
        self.pressed = []
        self.alive = True
        self.services = self.button("Services", SERVICES)
        self.close = self.button("Close", (994, 151, 46, 32))
        page = Node("filler", box=WINDOW, children=[
            Node("filler", box=(240, 151, 800, 32), children=[self.close]),
            Node("filler", box=COLUMN, children=[
                Node("label", "Dec 17, 2026", (587, 255, 105, 24)), self.services]),
        ])
        self.menu_layer = Node("filler", box=COLUMN, children=[Node("filler")])
        self.menu_layer.children[0].showing = False
        self.menu_layer.parent = page.children[1]
        page.children[1].children.append(self.menu_layer)
        self.window = Node("filler", "Corvane", WINDOW, [page])
        self.root = Node("application", "Corvane", children=[self.window])

    def button(self, name, box, press=None):
        def pressed():
            self.pressed.append(name)
            if press:
                press()
        return Node("push button", name, box, press=pressed)

    def open_dialog(self, *buttons):
        """A dialog on its barrier over the window; `buttons` are (name, closes) pairs."""
        host = Node("filler", box=WINDOW)
        dialog = Node("filler", box=DIALOG, children=[Node("label", "Pick a project", DIALOG)])
        for name, closes in buttons:
            hide = (lambda: setattr(host, "showing", False)) if closes else None
            dialog.children.append(self.button(name, (900, 530, 80, 32), hide))
            dialog.children[-1].parent = dialog
        host.children = [Node("filler", box=WINDOW, children=[dialog])]
        host.children[0].parent = host
        host.parent = self.window
        self.window.children.append(host)
        return host

    def open_drawer(self):
        """A drawer in the menu layer, on the catcher that closes it when clicked beside."""
        catcher = Node("filler", box=COLUMN)
        drawer = Node("filler", "Show on calendar", DRAWER,
                      [Node("check box", "Project", (772, 227, 275, 32))])
        self.menu_layer.children = [catcher, drawer]
        for child in self.menu_layer.children:
            child.parent = self.menu_layer
        return self.menu_layer

    def show_message(self, text):
        """The window's message bar at the foot of the window, over the Services button."""
        bar = Node("filler", "Message", (252, 683, 776, 64),
                   [Node("label", text, (268, 695, 744, 40))])
        bar.parent = self.window
        self.window.children.append(bar)
        return bar

    def app(self):
        app = ui.App.__new__(ui.App)
        app.name = "Corvane"
        app.root = self.root
        app.alive = lambda: self.alive
        return app


class Session:
    SCREEN = "1280x900x24"

    def __init__(self, client):
        self.client = client
        self.standin = True

    def alive(self, name):
        return self.client.alive if name == "client" else self.standin

    def exit_code(self, name):
        return None if self.alive(name) else 0

    def screenshot(self, path, crop=None):
        pass


class WalkLogicTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.makedirs(os.path.join(self.folder.name, "logs"))
        self.log = os.path.join(self.folder.name, "logs", "client.log")
        open(self.log, "w").close()
        self.client = Client()
        self.keys = []
        self.clicks = []
        for patch in (mock.patch.object(ui, "key", self.keys.append),
                      mock.patch.object(ui, "click", self.clicks.append),
                      mock.patch.object(random_walk.time, "sleep", lambda seconds: None),
                      mock.patch.object(ui, "scaled", lambda seconds: 0)):
            patch.start()
            self.addCleanup(patch.stop)

    def tearDown(self):
        self.folder.cleanup()

    def road(self, seed=1):
        return types.SimpleNamespace(
            app=self.client.app(), session=Session(self.client), run_dir=self.folder.name,
            screens=self.folder.name, options=types.SimpleNamespace(seed=seed, duration=30))

    def test_every_walk_visits_both_meeting_roles_first(self):
        for seed in [1, 2, 3] + list(range(4, 40)):
            rng = random.Random(seed)
            first = random_walk.visit_order(rng, first_round=True)
            self.assertEqual(first[:2], ["meeting as its head", "meeting as an attendee"],
                             f"seed {seed}")
            self.assertEqual(sorted(first), sorted(random_walk.VISITS), f"seed {seed}")
            later = random_walk.visit_order(rng, first_round=False)
            self.assertEqual(sorted(later), sorted(random_walk.VISITS), f"seed {seed}")

    def test_a_visit_that_fails_fails_the_walk_with_its_seed_and_trail(self):
        def unreachable(walk):
            raise ui.StepFailure("none of the cards ['Design review'] is on today's page")

        r = self.road(seed=7)
        r.options.duration = 0.2
        err = io.StringIO()
        with mock.patch.dict(random_walk.VISITS, {"meeting as its head": unreachable}), \
                mock.patch.object(random_walk.Walk, "home", lambda walk: True), \
                mock.patch.object(random_walk.Walk, "stay", lambda walk, deadline: None), \
                contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            with self.assertRaises(random_walk.VisitFailed) as failed:
                random_walk.walk(r)
        self.assertIn("seed 7", str(failed.exception))
        self.assertIn("meeting as its head", str(failed.exception))
        self.assertIn("none of the cards", str(failed.exception))
        self.assertIn("replay with --seed 7", err.getvalue())
        self.assertIn("missed meeting as its head", err.getvalue())

    def test_the_end_counts_the_visits_that_reached_their_screen(self):
        # Each stay takes 5 s of the walk's clock; a screen's visit reaches it unless it finds
        # nothing to visit. (seconds of walking, screens with nothing to visit, the first
        # visit the walk must fail for, the visits counted, the last line's ending)
        nothing = lambda walk: random_walk.NOTHING_TO_VISIT  # noqa: E731
        cases = {
            # The time runs out on the head's meeting: the attendee's is visited all the same.
            "the time up on the first visit": (
                1, {}, None, {"meeting as its head": 1, "meeting as an attendee": 1},
                "meeting as an attendee 1"),
            "no meeting to attend": (
                1, {"meeting as an attendee": nothing}, "meeting as an attendee",
                {"meeting as its head": 1}, None),
            # The random part answered every invitation: the visit stayed on the day.
            "no invitations left": (
                50, {"invitations": nothing}, None,
                {screen: 1 for screen in random_walk.VISITS if screen != "invitations"},
                "; nothing to visit: invitations 1"),
        }
        for case, (duration, short, failed, counted, ending) in cases.items():
            with self.subTest(case):
                clock = [0.0]

                def stay(walk, deadline):
                    clock[0] += 5

                r = self.road(seed=3)
                r.options.duration = duration
                visits = {screen: short.get(screen, lambda walk: None)
                          for screen in random_walk.VISITS}
                with mock.patch.dict(random_walk.VISITS, visits), \
                        mock.patch.object(random_walk.Walk, "home", lambda walk: True), \
                        mock.patch.object(random_walk.Walk, "stay", stay), \
                        mock.patch.object(random_walk.time, "monotonic", lambda: clock[0]), \
                        contextlib.redirect_stderr(io.StringIO()), \
                        contextlib.redirect_stdout(io.StringIO()):
                    if failed:
                        with self.assertRaisesRegex(random_walk.VisitFailed,
                                                    f"seed 3: .*without reaching {failed}"):
                            random_walk.walk(r)
                    else:
                        random_walk.walk(r)
                self.assertEqual(dict(r.walk.visits), counted)
                if ending:
                    self.assertTrue(r.walk.visited().endswith(ending), r.walk.visited())

    def test_the_heads_visit_opens_a_meeting_of_the_day_never_a_new_one(self):
        # (wheel turns before the day's cards come, the card opened or None for a failed
        # visit); the look turns the wheel five times a second.
        cases = {
            "the day's cards at once": (0, "Design review, 11:00 - 12:00"),
            "the day's cards from a slow service": (80, "Design review, 11:00 - 12:00"),
            "none of the day's cards": (None, None),
        }
        for case, (late, opened) in cases.items():
            with self.subTest(case):
                self.client = Client()
                clock, turns = [0.0], [0]
                card = self.client.button("Design review, 11:00 - 12:00", (400, 300, 300, 60))
                card.showing = late == 0
                column = self.client.root.children[0].children[0].children[1]
                column.children += [self.client.button("Add to Calendar", (900, 600, 60, 60)),
                                    card]
                for child in column.children[-2:]:
                    child.parent = column

                def monotonic():
                    clock[0] += 0.001
                    return clock[0]

                def wheel(point, clicks):
                    turns[0] += 1
                    clock[0] += 0.2
                    if late is not None and turns[0] >= late:
                        card.showing = True

                walk = random_walk.Walk(self.road(), 1)
                with mock.patch.object(random_walk.Walk, "calendar_day", lambda walk: None), \
                        mock.patch.object(random_walk.Walk, "calendar_view_reset",
                                          lambda walk: None), \
                        mock.patch.object(random_walk, "_meeting_page", lambda walk: None), \
                        mock.patch.object(random_walk.time, "monotonic", monotonic), \
                        mock.patch.object(ui, "scaled", lambda seconds: seconds), \
                        mock.patch.object(ui, "wheel", wheel):
                    if opened:
                        random_walk.VISITS["meeting as its head"](walk)
                    else:
                        with self.assertRaisesRegex(ui.StepFailure, "none of the cards"):
                            random_walk.VISITS["meeting as its head"](walk)
                self.assertEqual(self.client.pressed, [opened] if opened else [])

    def test_home_closes_whatever_lies_over_the_page(self):
        cases = {
            # A project picker left open by a random click: "Done" is its only button.
            "a dialog whose only button is Done": (
                lambda c: c.open_dialog(("Done", True)), ["Done"], [], 0),
            "a dialog that has Cancel and OK": (
                lambda c: c.open_dialog(("OK", True), ("Cancel", True)), ["Cancel"], [], 0),
            "a drawer Esc closes": (lambda c: c.open_drawer(), [], ["Escape"], 0),
            "a dialog only a click beside it closes": (
                lambda c: c.open_dialog(("Remove", False)), [], ["Escape", "Escape"], 1),
        }
        for case, (open_it, pressed, keys, clicks) in cases.items():
            with self.subTest(case):
                self.client = Client()
                self.keys, self.clicks = [], []
                cover = open_it(self.client)
                walk = random_walk.Walk(self.road(), 1)

                def escape(key, cover=cover, case=case):
                    self.keys.append(key)
                    if "Esc closes" in case:
                        for child in cover.children:
                            child.showing = False

                def click(point, cover=cover):
                    self.clicks.append(point)
                    cover.showing = False

                with mock.patch.object(ui, "key", escape), \
                        mock.patch.object(ui, "click", click):
                    self.assertTrue(walk.home())
                self.assertEqual(self.client.pressed, pressed)
                self.assertEqual(self.keys, keys)
                self.assertEqual(len(self.clicks), clicks)
                for point in self.clicks:
                    # On the barrier, beside the dialog.
                    self.assertFalse(random_walk._inside(point, DIALOG))

    def test_home_leaves_a_page_with_nothing_over_it_as_it_is(self):
        # The menu layer lies over the page always; with no menu open it holds nothing shown.
        walk = random_walk.Walk(self.road(), 1)
        self.assertTrue(walk.home())
        self.assertEqual((self.client.pressed, self.keys, self.clicks), ([], [], []))

    def test_home_looks_through_a_message_over_the_services_button(self):
        # The message bar lets the pointer through and goes by itself (after many queued
        # messages, only after a long while): nothing there to close, and a click beside it
        # would land on the page below and open what lies there.
        self.client.show_message("Row copied")
        walk = random_walk.Walk(self.road(), 1)
        self.assertTrue(walk.home())
        self.assertEqual((self.client.pressed, self.keys, self.clicks), ([], [], []))

    def test_the_walk_fails_when_the_stand_in_ends(self):
        r = self.road()
        walk = random_walk.Walk(r, 1)
        walk.check_client()
        r.session.standin = False
        with self.assertRaisesRegex(random_walk.ClientEnded, "stand-in"):
            walk.check_client()

    def test_a_report_written_as_the_client_ends_fails_the_walk(self):
        def end():
            with open(self.log, "a") as log:
                log.write("=================================================================\n"
                          "==4711==ERROR: LeakSanitizer: detected memory leaks\n")
            self.client.alive = False

        self.client.close.press = end
        walk = random_walk.Walk(self.road(), 1)
        walk.check_client()
        with self.assertRaisesRegex(random_walk.ClientEnded, "LeakSanitizer"):
            walk.close_client()


if __name__ == "__main__":
    unittest.main()
