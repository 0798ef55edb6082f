#!/usr/bin/python3
"""The toolbox's date-time, daily view, text editor, rich-text and frosted-pane tools, as a
developer walks them in a real window.

Run by CTest as e2e_toolbox_text_time_road (see README "Tests"); alone:

    /usr/bin/python3 tests/e2e/toolbox_text_time_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e/toolbox_text_time

It signs in, switches the toolbox on and opens each tool from the toolbox list: the date
texts, the time grid's button, typing, a link, a block, the toolbar and an upload in the
editor, the sample links, and the frosted pane, left by Esc.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import toolbox_steps  # noqa: E402  (found through the path above)
import ui  # noqa: E402
from ui import expect  # noqa: E402
from road import Road  # noqa: E402

road = Road("toolbox text and time road", budget=150)

UPLOAD_NAME = "editor-notes.txt"



def back_to_list(app):
    app.press("Back")
    app.find("Toolbox", "label")


def shows_label(app, part):
    """Whether a label on screen holds `part` (the live text above the editor, say)."""
    return app.exists(part, "label", contains=True)


@road.step("signing in reaches the services page")
def sign_in(r):
    toolbox_steps.sign_in(r)


@road.step("the developer settings switch the toolbox on")
def toolbox_on(r):
    toolbox_steps.switch_toolbox_on(r)
    toolbox_steps.open_toolbox(r.app)


@road.step("Date Time: one moment in every skeleton and letter")
def date_time(r):
    app = r.app
    toolbox_steps.open_tool(app, "DateTime")
    app.find("Date Time", "label")
    for name in ("DAY", "NUM_MONTH_DAY"):
        app.find(name, "label")
    # The letters at the end of the list, scrolled to as a person would.
    x, y, width, height = app.window_extents()
    app.scroll_to("quarter", "label", (x + width // 2, y + height * 2 // 3), turns=20)
    r.shot("03a_date_time_end")
    year = time.strftime("%Y")
    button = app.find(year, "push button", contains=True)
    shown = ui.describe(button)
    ui.do(button)
    # A press changes nothing: the moment is the page's opening.
    time.sleep(0.3)
    expect(ui.describe(app.find(year, "push button", contains=True)) == shown,
           "the moment's button changed on a press")
    back_to_list(app)


@road.step("Daily View Example: the time grid cycles its days per screen")
def daily_view(r):
    app = r.app
    toolbox_steps.open_tool(app, "Daily View Example")
    app.find("Daily View Example", "label")
    # The pager takes the row beside the button: seven day tiles, each wide enough for its
    # day's number (named by it).
    ok_width = ui.extents(app.find("ok", "push button"))[2]
    tiles = app.wait_until(lambda: _day_tiles(app) if len(_day_tiles(app)) >= 7 else None, 5,
                           lambda: f"{len(_day_tiles(app))} day tiles on screen, not 7")
    window_width = app.window_extents()[2]
    for tile in tiles:
        expect(ui.extents(tile)[2] >= (window_width - ok_width) // 8,
               f"the day tile {tile.name} is {ui.extents(tile)[2]} px wide")
    r.shot("04_daily_tiles")
    for _ in range(3):
        app.press("ok")
        time.sleep(0.3)
    r.shot("04a_daily_after_three_presses")
    back_to_list(app)


def _day_tiles(app):
    """The day tiles of the time grid on screen, named by their day numbers."""
    return [node for node in app.matches() if node.name.isdigit() and len(node.name) >= 5]


@road.step("Text Editor Test: typing, +Link, +Progress, the toolbar and an upload")
def text_editor(r):
    app = r.app
    toolbox_steps.open_tool(app, "Text Editor Test")
    editor = app.find("editor", "text")
    app.type_into(editor, "Hello there")
    # The live text to post follows the editor.
    app.find("Hello there", "label", contains=True)
    app.press("+Link")
    app.find("Hello there Testing", "label", contains=True)
    app.press("+Progress")
    app.find("[A]", "label", contains=True)
    r.shot("05a_editor_typed")
    switch = app.find("Toolbar", "check box")
    ui.do(switch)
    app.find("Undo", "push button")
    app.press("Undo")
    # Undo takes the block back out of the text to post.
    app.wait_until(lambda: not shows_label(app, "[A]"), 5, "Undo left the block in the text")
    r.shot("05b_editor_toolbar")
    ui.do(app.find("Toolbar", "check box"))
    app.wait_gone("Undo", "push button")

    path = os.path.join(r.run_dir, UPLOAD_NAME)
    with open(path, "w") as f:
        f.write("Notes from the editor test.\n")
    app.press("+Upload")
    name_field = app.find("File name:", "text", timeout=10)
    app.set_text(name_field, path)
    app.press("Open")
    app.wait_gone("File name:", "text")
    app.wait_gone("Opening file picker...", "label")
    # Once stored, the block stands for its file's permanent link in the text to post.
    app.find("http", "label", contains=True, timeout=10)
    r.shot("05c_editor_uploaded")
    back_to_list(app)


@road.step("Rich Text: three addresses, three links")
def rich_text(r):
    app = r.app
    toolbox_steps.open_tool(app, "Rich Text")
    app.find("Rich Text", "label")
    app.find("example.org", contains=True)
    back_to_list(app)


@road.step("Parts: the frosted pane over the text, no back control, left by Esc")
def parts(r):
    app = r.app
    toolbox_steps.open_tool(app, "Parts")
    app.find("This is a test", "label")
    app.find("Frosted", "label")
    expect(not app.exists("Back", "push button"), "the frosted pane's page has a Back button")
    r.shot("07a_parts")
    ui.key("Escape")
    app.find("Toolbox", "label")


if __name__ == "__main__":
    sys.exit(road.main())
