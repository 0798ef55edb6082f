#!/usr/bin/python3
"""The road runner's own logic, without a window: a road of the keyboard alone fails at the
pointer, or at what stands for it through the accessibility interface, and a road of the
pointer is left as it was.

Run by CTest as e2e_road_logic; alone: /usr/bin/python3 tests/e2e/road_logic.py

The private desktop is stood in for by a session that starts nothing, and the client's
accessibility tree by a window that answers its box; the keys a step presses go nowhere.
"""

import contextlib
import io
import os
import sys
import tempfile
import types
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402
import road  # noqa: E402
import ui  # noqa: E402


class Session:
    """A private desktop that starts nothing: the stand-in's log says the demo sign-in."""

    def __init__(self, run_dir):
        self.display = None
        self.env = {"XDG_CONFIG_HOME": os.path.join(run_dir, "config")}

    def start_desktop(self):
        pass

    def start_standin(self, program, args=()):
        self.standin_args = list(args)

    def log_text(self, name):
        return "Demo sign-in: ann@example.com / demo\n"

    def start_client(self, program, args=()):
        pass

    def exit_code(self, name):
        return None

    def screenshot(self, path, crop=None):
        pass

    def close(self):
        pass


class Action(pyatspi.Action):
    """A push button's actions: "press", done through the bindings' own doAction."""

    nActions = 1

    def getName(self, index):
        return "press"


class Node:
    """A control of the client as far as the steps below reach it: an accessible with a box,
    a press and a field's text."""

    def queryComponent(self):
        return types.SimpleNamespace(
            getExtents=lambda coords: types.SimpleNamespace(x=0, y=0, width=80, height=24),
            grabFocus=lambda: pyatspi.Component(self).grabFocus())

    def queryAction(self):
        return Action(self)

    def queryEditableText(self):
        return pyatspi.EditableText(self)


def _swallowed_click(r):
    """A look that tries again on any error passes over the refusal."""
    try:
        ui.click((10, 10))
    except Exception:
        pass
    ui.key("Tab")


# A step of each pointer action, and of each action of the accessibility interface that
# stands for one, as the road's helpers (ui.py) and a step of its own would use them.
POINTER_STEPS = {
    "a click": (lambda r: ui.click((10, 10)), "a mouse event"),
    "a wheel turn": (lambda r: ui.wheel((10, 10), 3), "a mouse event"),
    "a drag": (lambda r: ui.drag((10, 10), (40, 40)), "a mouse event"),
    "the pointer parked": (lambda r: ui.park_pointer(), "a mouse event"),
    "a mouse event of its own": (
        lambda r: pyatspi.Registry.generateMouseEvent(5, 5, "b1c"), "a mouse event"),
    "a press by the control's action": (
        lambda r: ui.do(Node()), "a control pressed through its action"),
    "the focus given without a key": (
        lambda r: Node().queryComponent().grabFocus(), "given the focus without a key"),
    "text put in a field without keys": (
        lambda r: ui.App.set_text(None, Node(), "typed"), "text put in a field without keys"),
    "a value set without a key": (
        lambda r: setattr(pyatspi.Value(Node()), "currentValue", 3), "a value set without"),
    "a click the step passed over": (_swallowed_click, "a mouse event"),
}


class RoadLogicTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.keys = []
        self.mouse = []
        window = types.SimpleNamespace(window_extents=lambda: (0, 0, 800, 600))
        registry = type(pyatspi.Registry)
        for patch in (
                mock.patch.object(road, "Session", Session),
                mock.patch.object(road, "require_tools", lambda: None),
                mock.patch.object(road.Road, "_attach", lambda r: window),
                mock.patch.object(road.time, "sleep", lambda seconds: None),
                mock.patch.object(
                    registry, "generateKeyboardEvent",
                    lambda registry, code, text, kind: self.keys.append(code or text)),
                mock.patch.object(
                    registry, "generateMouseEvent",
                    lambda registry, x, y, name: self.mouse.append(name))):
            patch.start()
            self.addCleanup(patch.stop)

    def run_road(self, step, pointer):
        r = road.Road("keyboard road" if not pointer else "main road", budget=60)
        r.pointer = pointer
        r.client_program = "corvane"
        r.step("the step")(step)
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = r.run("corvane-standin", self.folder.name,
                         types.SimpleNamespace(theme=None, text_scale=None, all=False,
                                               only_to=None, keep=False))
        return code, err.getvalue()

    def test_a_pointer_action_fails_a_road_of_the_keyboard_alone(self):
        for case, (step, named) in POINTER_STEPS.items():
            with self.subTest(case):
                self.mouse.clear()
                code, err = self.run_road(step, pointer=False)
                self.assertEqual(code, 1, err)
                self.assertIn("FAIL 01_", err)
                self.assertIn("walks by the keyboard alone, and a step used the pointer", err)
                self.assertIn(named, err)
                # Refused before it reached the desktop.
                self.assertEqual(self.mouse, [])

    def test_keys_pass_and_the_pointer_comes_back_after_the_road(self):
        before = {(owner, attribute): owner.__dict__[attribute]
                  for owner, attribute, _ in ui.POINTER_ACTIONS}

        def keys(r):
            ui.key("Tab")
            ui.type_text("pier")
            ui.key("Return")

        code, err = self.run_road(keys, pointer=False)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.keys, [ui.KEYSYMS["Tab"], "pier", ui.KEYSYMS["Return"]])
        # Every refused action is as it was once the road has ended: a road of the pointer
        # after it clicks.
        for (owner, attribute), original in before.items():
            self.assertIs(owner.__dict__[attribute], original, f"{owner.__name__}.{attribute}")
        code, err = self.run_road(lambda r: ui.click((10, 10)), pointer=True)
        self.assertEqual(code, 0, err)
        # (and parks the pointer for its picture)
        self.assertEqual(self.mouse[:2], ["abs", "b1c"])

    def test_the_stand_in_gets_the_roads_options_and_steps_are_skipped_by_one(self):
        r = road.Road("keyboard road", budget=60)
        r.pointer = False
        r.client_program = "corvane"
        r.standin_args = ["--refuse", "chat.postmsg"]
        ran = []
        r.step("the month chooser", skip_when=("at_once", "no service in it"))(
            lambda r: ran.append("month"))
        r.step("a reply")(lambda r: ran.append("reply"))
        r.step("typed at once", only_when=("at_once", "types at once"))(
            lambda r: ran.append("at once"))
        r.step("typed at once, kept", only_when=("at_once", "types at once"),
               waits_for="a mend")(lambda r: ran.append("kept"))
        for at_once, steps in ((True, ["reply", "at once"]), (False, ["month", "reply"])):
            with self.subTest(at_once=at_once):
                ran.clear()
                out = io.StringIO()
                with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                    code = r.run("corvane-standin", self.folder.name, types.SimpleNamespace(
                        theme=None, text_scale=None, all=False, only_to=None, keep=False,
                        standin_args="--latency 500", at_once=at_once))
                self.assertEqual(code, 0)
                self.assertEqual(ran, steps)
                self.assertEqual(r.session.standin_args,
                                 ["--refuse", "chat.postmsg", "--latency", "500"])
                self.assertEqual("skip 01_" in out.getvalue(), at_once, out.getvalue())


if __name__ == "__main__":
    unittest.main()
