#!/usr/bin/python3
"""The toolbox's icon list, SVG test and scrolling demonstrations, in a real window.

Run by CTest as e2e_toolbox_svg_scroll_road (see README "Tests"); alone:

    /usr/bin/python3 tests/e2e/toolbox_svg_scroll_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e/toolbox_svg_scroll

It signs in, switches the toolbox on and opens "SVGs" (scrolled from its first icon to its
last), "SVG Feature Test", "Scroll Demo" (an item grown, the list pulled past both ends, the
vertical pages turned) and "Page View" (today's day, swiped back one day).
"""

import datetime
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import toolbox_steps  # noqa: E402  (found through the path above)
import ui  # noqa: E402
from ui import expect  # noqa: E402
from road import Road  # noqa: E402

road = Road("toolbox svg and scroll road", budget=150)

# Day numbers run on from 8388607, 1 January 2021.
FIRST_DAY = datetime.date(2021, 1, 1)
FIRST_DAY_NUMBER = 8388607


def day_number(day):
    return FIRST_DAY_NUMBER + (day - FIRST_DAY).days


def window_point(app, x_part, y_part):
    x, y, width, height = app.window_extents()
    return (x + int(width * x_part), y + int(height * y_part))


@road.step("signing in reaches the services page")
def sign_in(r):
    toolbox_steps.sign_in(r)


@road.step("the developer settings switch the toolbox on")
def toolbox_on(r):
    toolbox_steps.switch_toolbox_on(r)
    toolbox_steps.open_toolbox(r.app)


@road.step("SVGs lists the icons from the first to the last")
def svgs(r):
    app = r.app
    toolbox_steps.open_tool(app, "SVGs")
    app.find("SVGs", "label")
    app.find("SvgData.chevronDownSmall", "label")
    r.shot("02a_svgs_top")
    last = app.scroll_to("MapIcons.mapQuest", "label", window_point(app, 0.5, 0.6),
                         turns=40, clicks=10)
    expect(last is not None, "the last icon was not reached")
    expect(not app.exists("SvgData.chevronDownSmall", "label"), "the first row is still there")
    r.shot("02b_svgs_end")
    toolbox_steps.back_to_list(app)


@road.step("SVG Feature Test shows its pictures under the title SVGs")
def svg_feature_test(r):
    app = r.app
    toolbox_steps.open_tool(app, "SVG Feature Test")
    app.find("SVGs", "label")
    time.sleep(0.5)
    r.shot("03_svg_feature_test")
    toolbox_steps.back_to_list(app)


@road.step("Scroll Demo: an item grows, the list is pulled past both ends")
def scroll_list(r):
    app = r.app
    toolbox_steps.open_tool(app, "Scroll Demo")
    app.find("MoreListView", "page tab")
    first = app.find("0", "label")
    second = app.find("1", "label")
    before = ui.centre(second)[1]
    # The first item's button: the topmost "Grow" on the screen.
    app.find("Grow", "push button")
    ui.do(min(app.matches("Grow", "push button"), key=lambda n: ui.centre(n)[1]))
    app.wait_until(lambda: ui.centre(app.find("1", "label"))[1] >= before + 20, 5,
                   "the first item did not grow")
    expect(ui.still_showing(first), "the first item went")
    ui.drag(window_point(app, 0.5, 0.35), window_point(app, 0.5, 0.7), steps=12)
    app.wait_until(lambda: app.find("Message").description == "More (Top) Requested", 5,
                   "no message for a pull past the top")
    r.shot("04a_scroll_demo_top")
    # Down to the end of the twenty items, then past it.
    point = window_point(app, 0.5, 0.6)
    for _ in range(30):
        if app.matches("19", "label", limit=1):
            break
        ui.wheel(point, 10)
        time.sleep(0.1)
    ui.wheel(point, 20)
    time.sleep(0.3)
    ui.drag(window_point(app, 0.5, 0.7), window_point(app, 0.5, 0.35), steps=12)
    app.wait_until(lambda: app.find("Message").description == "More (Bottom) Requested", 5,
                   "no message for a pull past the bottom")
    r.shot("04b_scroll_demo_bottom")


def page_in_middle(app, name):
    """Whether the page named `name` rests in the middle of the window (the pager keeps its
    neighbours built just outside its box, so being there is not enough)."""
    _, y, _, height = app.window_extents()
    return any(abs(ui.centre(node)[1] - (y + height * 0.6)) < height * 0.15
               for node in app.matches(name, "label"))


@road.step("Scroll Demo: the vertical pages turn one by one and stop at the third")
def scroll_pages(r):
    app = r.app
    ui.do(app.find("Vertical Pages", "page tab"))
    app.find("First Page", "label")
    app.wait_until(lambda: page_in_middle(app, "First Page"), 5, "the first page is not shown")
    for wanted in ("Second Page", "Third Page", "Third Page"):
        ui.drag(window_point(app, 0.5, 0.8), window_point(app, 0.5, 0.35), steps=12)
        app.wait_until(lambda: page_in_middle(app, wanted), 5, f"{wanted} did not come")
        time.sleep(0.4)
    expect(page_in_middle(app, "Third Page"), "the pager went past its third page")
    r.shot("05_scroll_demo_pages")
    toolbox_steps.back_to_list(app)


@road.step("Page View opens on today and a swipe shows the day before")
def page_view(r):
    app = r.app
    toolbox_steps.open_tool(app, "Page View")
    today = datetime.date.today()
    app.find(str(day_number(today)), "label")
    app.find(today.isoformat(), "label")
    r.shot("06a_page_view_today")
    ui.drag(window_point(app, 0.2, 0.5), window_point(app, 0.8, 0.5), steps=12)
    yesterday = today - datetime.timedelta(days=1)
    app.find(yesterday.isoformat(), "label")
    app.find(str(day_number(yesterday)), "label")
    app.wait_until(lambda: not app.matches(today.isoformat(), "label", limit=1), 5,
                   "today's page still shows")
    r.shot("06b_page_view_yesterday")
    toolbox_steps.back_to_list(app)


if __name__ == "__main__":
    sys.exit(road.main())
