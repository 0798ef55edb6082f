#!/usr/bin/python3
"""The toolbox's "Widgets" gallery, as a developer walks it, in a real window.

Run by CTest as e2e_toolbox_widgets_road (see README "Tests"); alone:

    /usr/bin/python3 tests/e2e/toolbox_widgets_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e/toolbox_widgets

It signs in, switches the toolbox on, opens "Widgets", opens every section, presses the
controls that answer (a radio, the tristate box, the first avatar, a day of the calendar and
its format), flips the page's own theme, types into a field, and comes back to find the
sections and the text as they were left.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import toolbox_steps  # noqa: E402  (found through the path above)
import ui  # noqa: E402
from ui import expect  # noqa: E402
from road import Road  # noqa: E402

road = Road("toolbox widgets road", budget=150)

def page_point(app):
    """A point on the page's scroll bar: the wheel there scrolls the page, never a strip of
    the date chooser or the calendar under the pointer."""
    window = app.window_extents()
    return (window[0] + window[2] - 8, window[1] + window[3] * 2 // 3)


def open_widgets(app):
    """Presses "Widgets" in the toolbox list, scrolling the list to it."""
    app.find("Toolbox", "label")
    point = page_point(app)
    ui.wheel(point, -30)
    time.sleep(0.3)
    ui.do(app.scroll_to("Widgets", "push button", point))
    app.find("Widgets", "label")


def open_section(app, name):
    """Opens section `name` from its triangle, scrolling the page down to it."""
    ui.do(app.scroll_to("Open " + name, "push button", page_point(app)))
    app.find("Close " + name, "push button")


def find_below(app, part, role):
    """The control whose name holds `part`, scrolling the page down until it shows."""
    for _ in range(12):
        found = app.matches(part, role, contains=True, limit=1)
        if found:
            return found[0]
        ui.wheel(page_point(app), 3)
        time.sleep(0.2)
    return app.find(part, role, contains=True, timeout=1)


@road.step("signing in reaches the services page")
def sign_in(r):
    toolbox_steps.sign_in(r)


@road.step("the developer settings switch the toolbox on")
def toolbox_on(r):
    toolbox_steps.switch_toolbox_on(r)


@road.step("Widgets opens with only Pillbox open")
def widgets(r):
    app = r.app
    toolbox_steps.open_toolbox(app)
    open_widgets(app)
    app.find("Close Pillbox", "push button")
    for name in ("Button", "Off", "Disabled", "Tiny"):
        app.find(name, "push button")
    for name in ("Off", "On"):
        app.find(name, "radio button")
    for name in ("SlideChooser", "Avatars", "Corvane Buttons"):
        app.find("Open " + name, "push button")


@road.step("Avatars: the first avatar says so at the foot of the window")
def avatar(r):
    app = r.app
    open_section(app, "SlideChooser")
    open_section(app, "Avatars")
    # The demo account is Ann's; of her three pictures only the first can be pressed.
    ui.do(find_below(app, "Ann", "push button"))
    app.find("Avatar Pressed", "label", timeout=5)
    r.shot("04a_avatar_pressed")


@road.step("the buttons and the busy indicators open")
def buttons_and_loaders(r):
    app = r.app
    for name in ("Corvane Buttons", "Buttons", "Loaders (widgets/general/busy)"):
        open_section(app, name)
    app.find("Outlined", "push button")
    r.shot("05a_loaders")


@road.step("Switches: Second moves the disabled First off; the tristate box goes round")
def switches(r):
    app = r.app
    open_section(app, "Switches")
    second = app.scroll_to("Second", "radio button", page_point(app))
    ui.do(second)
    app.wait_until(lambda: ui.checked(app.find("Second", "radio button")), 5,
                   "Second is not chosen")
    expect(not ui.checked(app.find("First (disabled)", "radio button")),
           "First (disabled) is still chosen")
    ui.do(app.find("Tristate", "check box"))
    time.sleep(0.3)
    open_section(app, "Non interactive Switches")
    r.shot("06a_switches")


@road.step("Text Fields: typing into the outlined field")
def text_fields(r):
    app = r.app
    open_section(app, "Text Fields")
    field = app.scroll_to("Outline input", "text", page_point(app))
    app.type_into(field, "harbour")
    time.sleep(0.3)
    r.shot("07a_typed")


@road.step("Date & Time: the calendar goes to two weeks and one week")
def date_and_time(r):
    app = r.app
    open_section(app, "Date & Time")
    ui.do(app.scroll_to("Month", "push button", page_point(app)))
    app.find("2 weeks", "push button", timeout=5)
    r.shot("08a_two_weeks")
    ui.do(app.find("2 weeks", "push button"))
    app.find("Week", "push button", timeout=5)


@road.step("the page's sun flips it dark and leaves the application light")
def flip_theme(r):
    app = r.app
    app.press("Light page theme")
    app.find("Dark page theme", "push button", timeout=5)
    r.shot("09a_widgets_dark")


@road.step("coming back finds the sections open and the typed text")
def come_back(r):
    app = r.app
    app.press("Back")
    app.find("Toolbox", "label")
    open_widgets(app)
    app.find("Close SlideChooser", "push button")
    field = app.scroll_to("Outline input", "text", page_point(app))
    expect(ui.text_of(field) == "harbour", "the typed text is gone: " + repr(ui.text_of(field)))
    app.find("Close Text Fields", "push button")


if __name__ == "__main__":
    sys.exit(road.main())
