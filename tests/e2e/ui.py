"""Finding and using the client's controls through the accessibility tree (AT-SPI).

Controls are found by their accessible name and role, never by a position on the screen;
where a gesture needs a point (a drag), the point comes from the control's own extents. Every
wait polls with a time-out, and a control that does not appear fails the step with what was
looked for and the named controls that were on screen instead.

The bindings reach the accessibility bus on first use, through DISPLAY and
DBUS_SESSION_BUS_ADDRESS: the road puts the private session's values in the environment before.
"""

import contextlib
import datetime
import time

import pyatspi

from pace import scaled  # noqa: F401  (the steps reach it as ui.scaled)

# The X keysyms the steps press (X11/keysymdef.h).
KEYSYMS = {
    "BackSpace": 0xFF08, "Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B,
    "Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54,
    "Home": 0xFF50, "End": 0xFF57, "Page_Up": 0xFF55, "Page_Down": 0xFF56,
    "Shift_L": 0xFFE1, "Control_L": 0xFFE3, "Alt_L": 0xFFE9, "space": 0x20,
    # Shift+Tab: the key a held Shift makes of Tab (a held Shift_L does not reach a KEY_SYM).
    "ISO_Left_Tab": 0xFE20,
}


class StepFailure(AssertionError):
    """What a step looked for and did not find (or found wrong)."""


class PointerRefused(StepFailure):
    """A road of the keyboard alone used the pointer, or what stands for it."""


# What a road of the keyboard alone may not do: the pointer's own events, and the actions of
# the accessibility interface that stand for them (a control pressed by its action is a click;
# a control given the focus, scrolled into view or chosen in a list is one reached by the
# pointer; text, a caret, a selection or a value put in place is one placed by the pointer and
# not by keys). Each: (class, attribute, what it does).
POINTER_ACTIONS = (
    (type(pyatspi.Registry), "generateMouseEvent", "a mouse event (a move, click, wheel or drag)"),
    (pyatspi.Action, "doAction", "a control pressed through its action"),
    (pyatspi.Component, "grabFocus", "a control given the focus without a key"),
    (pyatspi.Component, "scrollTo", "a control scrolled into view without a key"),
    (pyatspi.Component, "scrollToPoint", "a control scrolled into view without a key"),
    (pyatspi.Selection, "selectChild", "a row chosen without a key"),
    (pyatspi.Selection, "deselectChild", "a row let go without a key"),
    (pyatspi.Selection, "deselectSelectedChild", "a row let go without a key"),
    (pyatspi.Selection, "selectAll", "every row chosen without a key"),
    (pyatspi.Selection, "clearSelection", "the rows let go without a key"),
    (pyatspi.EditableText, "setTextContents", "text put in a field without keys"),
    (pyatspi.EditableText, "insertText", "text put in a field without keys"),
    (pyatspi.EditableText, "pasteText", "text put in a field without keys"),
    (pyatspi.EditableText, "cutText", "text taken from a field without keys"),
    (pyatspi.EditableText, "deleteText", "text taken from a field without keys"),
    (pyatspi.Text, "setCaretOffset", "a caret placed without a key"),
    (pyatspi.Text, "addSelection", "text selected without keys"),
    (pyatspi.Text, "setSelection", "text selected without keys"),
    (pyatspi.Text, "removeSelection", "a text selection ended without a key"),
    (pyatspi.Value, "currentValue", "a value set without a key"),
)


class KeyboardOnly:
    """While a road of the keyboard alone runs (`keyboard_only`): every action of
    `POINTER_ACTIONS` fails at once with PointerRefused, and is kept in `refused`, so that a
    step that passes over the failure (a look that tries again on any error) still fails."""

    def __init__(self, road):
        self.road = road
        self.refused = []

    def refuse(self, what):
        message = (f"the {self.road} walks by the keyboard alone, and a step used the pointer: "
                   f"{what}")
        self.refused.append(message)
        raise PointerRefused(message)


@contextlib.contextmanager
def keyboard_only(road):
    """Refuses every pointer action, and every action of the accessibility interface that
    stands for one, while it lasts (see KeyboardOnly); `road` names whose rule it is. Each is
    put back as it was at the end."""
    guard = KeyboardOnly(road)
    kept = []
    for owner, attribute, what in POINTER_ACTIONS:
        original = owner.__dict__[attribute]
        kept.append((owner, attribute, original))

        def refuse(*_, what=what):
            guard.refuse(what)

        if isinstance(original, property):
            setattr(owner, attribute, property(original.fget, refuse))
        else:
            setattr(owner, attribute, refuse)
    try:
        yield guard
    finally:
        for owner, attribute, original in kept:
            setattr(owner, attribute, original)


def expect(condition, message):
    """Fails the step with `message` unless `condition` holds."""
    if not condition:
        raise StepFailure(message)


def _role(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def _name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def _showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def _box(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except Exception:
        return None
    return box.x, box.y, box.width, box.height


def _meets(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def walk(root, showing_only=True, clip=True):
    """Every node under `root` (itself included) that a person could see, depth first and the
    topmost first (a dialog before the page under it): hidden subtrees and those wholly outside
    the root's box (the rows of a list scrolled away) are skipped. Each look at a node is a
    round trip to the client, so what is skipped counts: a leaf's box is not asked for here
    (`on_screen` checks the few that match). Without `clip` the boxes are not looked at: every
    node the tree reports as showing, as a screen reader takes it."""
    window = _box(root) if showing_only and clip else None
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            count = node.childCount
        except Exception:
            count = 0
        if showing_only and node is not root:
            if not _showing(node):
                continue
            if count:
                box = _box(node)
                if window and box and not _meets(box, window):
                    continue
        yield node
        # Later children lie over earlier ones: pushed last-but-first, the last pops first.
        for i in range(count):
            try:
                stack.append(node.getChildAtIndex(i))
            except Exception:
                pass


def on_screen(node, window):
    """Whether `node` lies (partly) in the box `window` (a row scrolled out of a list does not)."""
    box = _box(node)
    return window is None or box is None or _meets(box, window)


def describe(node):
    return f"{_role(node)} {_name(node)!r}"


def extents(node):
    """(x, y, width, height) of `node` on the screen."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


def still_showing(node):
    """Whether `node` is still on screen (a node whose view has gone is not)."""
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def scrolled_from_start(node):
    """How far the scroll bar `node` stands from its start (0 at the top or left; 0 too for a
    bar that has gone meanwhile)."""
    try:
        value = node.queryValue()
        return value.currentValue - value.minimumValue
    except Exception:
        return 0


def ancestor(node, role):
    """The nearest node above `node` of `role`, else None."""
    node = node.parent
    while node is not None:
        if _role(node) == role:
            return node
        node = node.parent
    return None


def text_of(node):
    """What a text-like node shows: its Text interface if it has one, else its name."""
    try:
        text = node.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        return _name(node)


class App:
    """The client's application in the accessibility tree."""

    def __init__(self, name="Corvane", timeout=20, alive=lambda: True):
        self.name = name
        self.alive = alive
        self.root = self._wait(lambda: self._application(), timeout,
                               lambda: f"no application named {name!r} on the desktop")

    def _application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and _name(app) == self.name:
                return app
        return None

    def _wait(self, probe, timeout, failure):
        timeout = scaled(timeout)
        deadline = time.monotonic() + timeout
        while True:
            if not self.alive():
                raise StepFailure(f"the client ended while waiting: {failure()}")
            found = probe()
            if found:
                return found
            if time.monotonic() >= deadline:
                raise StepFailure(f"{failure()} within {timeout:g} s")
            time.sleep(0.1)

    # -- finding ----------------------------------------------------------------------------

    def windows(self):
        return [self.root.getChildAtIndex(i) for i in range(self.root.childCount)]

    def window_extents(self):
        """The client's main window on the screen: the largest showing window."""
        boxes = [extents(w) for w in self.windows() if w is not None and _showing(w)]
        return max(boxes, key=lambda b: b[2] * b[3]) if boxes else None

    def matches(self, name=None, role=None, within=None, contains=False, limit=None):
        """The showing nodes of that name (or holding it) and role; at most `limit` of them."""
        roots = [within] if within is not None else self.windows()
        found = []
        for root in roots:
            window = _box(root)
            for node in walk(root):
                # The role first: the bindings keep it, the name is a round trip.
                if role is not None and _role(node) != role:
                    continue
                n = _name(node)
                if name is not None and not (name in n if contains else n == name):
                    continue
                if not on_screen(node, window):
                    continue
                found.append(node)
                if limit is not None and len(found) >= limit:
                    return found
        return found

    def named_on_screen(self, within=None, limit=60):
        """The named controls on screen, for a failure's message."""
        roots = [within] if within is not None else self.windows()
        seen = []
        for root in roots:
            window = _box(root)
            for node in walk(root):
                if _name(node) and _role(node) not in ("frame", "window") and \
                        on_screen(node, window):
                    seen.append(describe(node))
        more = f" ... and {len(seen) - limit} more" if len(seen) > limit else ""
        return ", ".join(seen[:limit]) + more

    def reported_showing(self, name, role=None, contains=False):
        """The nodes of that name (or holding it) and role that the tree reports as showing,
        wherever they lie: what a screen reader would read out, on screen or not."""
        found = []
        for root in self.windows():
            for node in walk(root, clip=False):
                if role is not None and _role(node) != role:
                    continue
                n = _name(node)
                if name in n if contains else n == name:
                    found.append(node)
        return found

    def find(self, name, role=None, timeout=10, within=None, contains=False, index=0):
        """The showing control named `name` (of `role`), waiting up to `timeout` seconds."""
        what = f"{role or 'control'} named {name!r}" if not contains else \
            f"{role or 'control'} whose name holds {name!r}"

        def probe():
            found = self.matches(name, role, within, contains, limit=index + 1)
            return found[index] if len(found) > index else None

        return self._wait(probe, timeout,
                          lambda: f"no {what} on screen (seen: {self.named_on_screen(within)})")

    def find_text(self, part, timeout=10, within=None):
        """The showing node whose text holds `part` (a message's body, say)."""
        def probe():
            for root in ([within] if within is not None else self.windows()):
                window = _box(root)
                for node in walk(root):
                    try:
                        text = node.queryText().getText(0, -1)
                    except (NotImplementedError, Exception):
                        continue
                    if part in text and on_screen(node, window):
                        return node
            return None

        return self._wait(probe, timeout, lambda: f"no text holding {part!r} on screen")

    def scroll_to(self, name, role, point, turns=12, clicks=5, contains=False):
        """The control named `name` (or whose name holds it), scrolling the list under `point`
        down until it shows, as a person looks for a row further down, and then back up when it
        is not below (a list left scrolled down hides what comes early: a memo made just after
        midnight). A negative `clicks` looks up first. `name` may be a list of names: the first
        of them found in a look is taken."""
        names = [name] if isinstance(name, str) else list(name)

        def look():
            for each in names:
                found = self.matches(each, role, contains=contains, limit=1)
                if found:
                    return found[0]
            return None

        for direction in (clicks, -clicks):
            for _ in range(turns):
                found = look()
                if found:
                    return found
                wheel(point, direction)
                time.sleep(0.2)
        if len(names) == 1:
            return self.find(name if isinstance(name, str) else names[0], role, timeout=1,
                             contains=contains)
        found = look()
        if found is None:
            raise StepFailure(f"none of {names} on screen, the list under {point} turned "
                              f"both ways")
        return found

    def wait_gone(self, name, role=None, timeout=10, contains=False):
        self._wait(lambda: not self.matches(name, role, None, contains, limit=1), timeout,
                   lambda: f"the {role or 'control'} named {name!r} is still on screen")

    def wait_until(self, probe, timeout, what):
        return self._wait(probe, timeout, what if callable(what) else (lambda: what))

    def focused(self):
        """The control that has the keyboard focus, else None: in the topmost window that holds
        one (a dialog's before the page under it), the deepest focused node (a message in a list
        says it is focused while one of its buttons has the keyboard)."""
        for root in self.windows():
            found = named = None
            for node in walk(root):
                try:
                    if node.getState().contains(pyatspi.STATE_FOCUSED):
                        found = node
                        # A field's inner pane may say so too, without a name of its own.
                        if _name(node):
                            named = node
                except Exception:
                    continue
            if found is not None:
                return named if named is not None else found
        return None

    def wait_focus(self, name, role=None, timeout=5, contains=False):
        """Waits until the keyboard focus is on the control named `name` (or whose name holds
        it; any name when None) of `role`, and answers it."""
        def probe():
            node = self.focused()
            n = _name(node) if node is not None else ""
            if node is not None and (name is None or (name in n if contains else n == name)) \
                    and (role is None or _role(node) == role):
                return node
            return None

        def failure():
            node = self.focused()
            wanted = f"{role or 'the control'} {name!r}" if name is not None else \
                f"a {role or 'control'}"
            return (f"the keyboard focus is on {describe(node) if node is not None else 'nothing'}"
                    f", not on {wanted}")

        return self._wait(probe, timeout, failure)

    def settled_top(self, name, role="push button", contains=False, timeout=3,
                    gone_settles=False):
        """The top of the named control once it has stopped moving: two looks a moment apart
        find it at the same height. A control missing from a look is being rebuilt and has not
        settled, unless `gone_settles` (bars rolled out of the window): then two looks without
        it answer None."""
        deadline = time.monotonic() + scaled(timeout)
        last, looked = None, False
        while time.monotonic() < deadline:
            time.sleep(scaled(0.25))
            # Found anew each time: bars are rebuilt as they roll.
            nodes = self.matches(name, role, contains=contains, limit=1)
            top = extents(nodes[0])[1] if nodes else None
            if looked and top == last and (top is not None or gone_settles):
                return top
            last, looked = top, True
        raise StepFailure(f"the control named {name!r} was still moving after "
                          f"{scaled(timeout):g} s (last at y={last})")

    def exists(self, name, role=None, contains=False):
        return bool(self.matches(name, role, None, contains, limit=1))

    # -- acting -----------------------------------------------------------------------------

    def press(self, name, role="push button", timeout=10, within=None, index=0, contains=False):
        """Presses the control through its first action (a button's "press")."""
        node = self.find(name, role, timeout, within, contains=contains, index=index)
        do(node)
        return node

    def focus(self, node):
        node.queryComponent().grabFocus()
        self._wait(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 5,
                   lambda: f"{describe(node)} did not take the keyboard focus")

    def type_into(self, node, text):
        """Types `text` into a field with the keyboard, as a person would (field focused)."""
        self.focus(node)
        type_text(text)

    def set_text(self, node, text):
        """Replaces a field's text through its editable-text interface."""
        node.queryEditableText().setTextContents(text)


def do(node, action=None):
    """Runs `node`'s action named `action` (else its first)."""
    try:
        actions = node.queryAction()
    except NotImplementedError:
        raise StepFailure(f"{describe(node)} has no action to press")
    names = [actions.getName(i) for i in range(actions.nActions)]
    if not names:
        raise StepFailure(f"{describe(node)} has no action to press")
    index = names.index(action) if action in names else 0
    if action is not None and action not in names:
        raise StepFailure(f"{describe(node)} has no action {action!r} (has {names})")
    actions.doAction(index)


def key(name):
    """Presses and releases the key with the X keysym `name` ("Return", "Escape" ...)."""
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[name], None, pyatspi.KEY_SYM)
    time.sleep(0.05)


def key_combo(modifier, name):
    """Holds `modifier` (a keysym name such as "Alt_L") while pressing `name`."""
    modifier_code = KEYSYMS[modifier]
    pyatspi.Registry.generateKeyboardEvent(modifier_code, None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[name], None, pyatspi.KEY_SYM)
    pyatspi.Registry.generateKeyboardEvent(modifier_code, None, pyatspi.KEY_RELEASE)
    time.sleep(0.05)


def type_text(text):
    """Types `text` into the focused control, one key at a time."""
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
    time.sleep(0.05)


def wheel(point, clicks):
    """Turns the mouse wheel over `point` (a screen point): down for clicks > 0, up for < 0."""
    pyatspi.Registry.generateMouseEvent(point[0], point[1], "abs")
    button = "b5c" if clicks > 0 else "b4c"
    for _ in range(abs(clicks)):
        pyatspi.Registry.generateMouseEvent(point[0], point[1], button)
        time.sleep(0.02)


def click(point):
    """Clicks the left mouse button at `point` (a screen point)."""
    pyatspi.Registry.generateMouseEvent(point[0], point[1], "abs")
    time.sleep(0.05)
    pyatspi.Registry.generateMouseEvent(point[0], point[1], "b1c")
    time.sleep(0.05)


def double_click(point):
    """Double-clicks the left mouse button at `point` (a screen point), as fast as a person
    does."""
    pyatspi.Registry.generateMouseEvent(point[0], point[1], "abs")
    time.sleep(0.05)
    pyatspi.Registry.generateMouseEvent(point[0], point[1], "b1d")
    time.sleep(0.05)


def day_pill_name(offset=0):
    """A day's date as the calendar's date pill writes it ("Dec 15, 2031"), `offset` days from
    today."""
    day = datetime.date.today() + datetime.timedelta(days=offset)
    return day.strftime("%b %d, %Y")


def park_pointer():
    """Moves the pointer to the screen's corner, away from any window."""
    pyatspi.Registry.generateMouseEvent(0, 0, "abs")


def drag(start, end, steps=12, pause=0.015):
    """Drags with the left mouse button from `start` to `end` (screen points) in steps."""
    (x0, y0), (x1, y1) = start, end
    pyatspi.Registry.generateMouseEvent(x0, y0, "abs")
    pyatspi.Registry.generateMouseEvent(x0, y0, "b1p")
    for i in range(1, steps + 1):
        time.sleep(pause)
        pyatspi.Registry.generateMouseEvent(x0 + (x1 - x0) * i // steps,
                                            y0 + (y1 - y0) * i // steps, "abs")
    time.sleep(pause)
    pyatspi.Registry.generateMouseEvent(x1, y1, "b1r")
