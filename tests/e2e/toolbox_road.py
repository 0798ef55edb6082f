#!/usr/bin/python3
"""The developer toolbox, as a developer walks it, in a real window.

Run by CTest as e2e_toolbox_road (see README "Tests"); alone:

    /usr/bin/python3 tests/e2e/toolbox_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e-toolbox

The dev tools switch the toolbox on; its tools are then opened from the account menu's
"Toolbox". Each tool adds its steps here, found by the names its controls carry. Screenshots go
to <out>/screens/NN_<step>.png.
"""

import glob
import os
import re
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import toolbox_steps  # noqa: E402  (found through the path above)
import ui  # noqa: E402
from ui import expect  # noqa: E402
from road import Road  # noqa: E402

# About 60 s on a quiet machine and more than twice that under load; the budget catches a hang,
# each wait has its own limit.
road = Road("toolbox road", budget=170)

FIGMA_URL_FIELD = "Paste figma file url to add new project"
FIGMA_PROJECT = "Corvane Mobile -> Screens"
# The demo file's page of 300 layers; its last layer, the 50th of the sixth kind.
FIGMA_LIBRARY = "Corvane Mobile -> Component library"
FIGMA_LIBRARY_LAST = "Dot 50"


def _standin_says(r, label):
    """What the stand-in printed after `label` at its start ("Design token: ...")."""
    match = re.search(rf"^{re.escape(label)}: (\S+)$", r.session.log_text("standin"), re.M)
    expect(match, f"the stand-in did not print its {label.lower()}")
    return match.group(1)


def _tool(app, name):
    """The toolbox list's row of the tool `name`, scrolled to as a person looks for it."""
    app.find("Toolbox", "label", timeout=10)
    x, y, w, h = app.window_extents()
    return app.scroll_to(name, "push button", (x + w // 2, y + h // 2))


@road.step("signing in reaches the services page")
def sign_in(r):
    toolbox_steps.sign_in(r)


@road.step("the dev tools switch the toolbox on")
def show_toolbox(r):
    toolbox_steps.switch_toolbox_on(r)


@road.step("the account menu opens the toolbox with the design-file viewer")
def open_toolbox(r):
    app = r.app
    toolbox_steps.open_toolbox(app)
    ui.do(_tool(app, "Figma"))
    app.find("Paste Figma Access token here", "label", timeout=10)
    app.find("Figma access token", "password text")


@road.step("a refused token comes back to the token field")
def refused_token(r):
    app = r.app
    field = app.find("Figma access token", "password text")
    app.type_into(field, "figd_not-the-token")
    ui.key("Return")
    app.find("Paste Figma Access token here", "label", timeout=10)
    app.find("Figma access token", "password text")


@road.step("the demo token opens the empty project list")
def token(r):
    app = r.app
    field = app.find("Figma access token", "password text")
    app.type_into(field, _standin_says(r, "Design token"))
    ui.key("Return")
    app.find(FIGMA_URL_FIELD, "text", timeout=15)
    expect(not app.exists(FIGMA_PROJECT, "push button"), "the new list is not empty")


@road.step("a wrong address shows what is missing, a failing service the start of its answer")
def wrong_address(r):
    app = r.app
    field = app.find(FIGMA_URL_FIELD, "text")
    app.type_into(field, "https://elsewhere.test/file/abc")
    ui.key("Return")
    app.find("Url must have a node-id", "label")
    app.press("Clear")
    app.wait_gone("Url must have a node-id", "label")
    # An overloaded service answers a long page of text: the line shows the start of it. The
    # demo file's address with the key the stand-in answers so.
    field = app.find(FIGMA_URL_FIELD, "text")
    address = re.sub(r"/file/[^/]+/", "/file/Overloaded/", _standin_says(r, "Design file"))
    app.type_into(field, address)
    ui.key("Return")
    error = app.find("{code: 503, message: <!DOCTYPE html>", "label", timeout=15,
                     contains=True)
    # The message keeps 512 bytes of the 60 KB page.
    expect(len(error.name) < 600, f"the error line holds {len(error.name)} characters")
    r.shot("06a_overloaded_service")
    app.press("Clear")
    app.wait_gone("{code: 503", "label", contains=True)


@road.step("a pasted file address adds its page as a project")
def add_project(r):
    app = r.app
    field = app.find(FIGMA_URL_FIELD, "text")
    app.type_into(field, _standin_says(r, "Design file"))
    ui.key("Return")
    app.find(FIGMA_PROJECT, "push button", timeout=15)
    expect(ui.text_of(app.find(FIGMA_URL_FIELD, "text")) == "",
           "the field still holds the added address")


@road.step("a project opens as a grid of its pictures")
def open_project(r):
    app = r.app
    app.press(FIGMA_PROJECT)
    for layer in ("Sign in", "Services"):
        app.find(layer, "label", timeout=20)
    # The next row's cells stand below the window's edge, their names under it.
    app.find("Calendar day", timeout=5)
    # The pictures arrive after the grid: the busy dots give way to them.
    app.wait_until(lambda: not app.exists("Busy", contains=True), 15,
                   "the pictures did not arrive")
    r.shot("08a_grid")


@road.step("back closes the project and the tool; the list opens again")
def back_from_project(r):
    app = r.app
    app.press("Back")
    ui.do(_tool(app, "Figma"))
    app.find(FIGMA_PROJECT, "push button", timeout=15)
    expect(not app.exists("Sign in", "label"), "the project opened again by itself")


@road.step("by keys: Tab reaches the project's row, Return opens it on its first frame, Esc "
           "comes back to the row")
def project_by_keys(r):
    app = r.app
    app.wait_focus(FIGMA_URL_FIELD, "text", timeout=10)
    ui.key("Tab")
    app.wait_focus(FIGMA_PROJECT, "push button")
    ui.key("Return")
    # The keyboard is on the first frame (a named item of the grid), not on a pane.
    first = app.wait_focus(None, "list item", timeout=15)
    expect(ui._name(first), "the grid's first frame has no name")
    ui.key("Right")
    app.wait_until(lambda: ui._name(app.focused()) not in ("", ui._name(first)), 5,
                   "Right did not move to the next frame")
    r.shot("09c_frame_by_keys")
    ui.key("Escape")
    app.wait_focus(FIGMA_PROJECT, "push button", timeout=10)
    expect(app.exists(FIGMA_URL_FIELD, "text"), "Esc left the tool, not only the project")


@road.step("a page of many layers makes its pictures as it scrolls to its end")
def many_layers(r):
    app = r.app
    field = app.find(FIGMA_URL_FIELD, "text")
    app.type_into(field, _standin_says(r, "Design file").replace("node-id=1%3A2", "node-id=1%3A5"))
    ui.key("Return")
    app.press(FIGMA_LIBRARY, timeout=15)
    app.find("Button 1", "label", timeout=20)
    app.wait_until(lambda: not app.exists("Busy", contains=True), 15,
                   "the pictures did not arrive")
    expect(not app.exists(FIGMA_LIBRARY_LAST, "label"), "the last layer shows with the first")
    r.shot("09a_many_layers_top")
    # The scroll bar's thumb, at the top below the bar's square arrow, dragged to the bottom:
    # the rows there are made as they come into view, and their pictures arrive.
    x, y, w, h = ui.extents(app.find(None, "scroll bar"))
    ui.drag((x + w // 2, y + w + 4), (x + w // 2, y + h + 40))
    app.find(FIGMA_LIBRARY_LAST, "label", timeout=20)
    app.wait_until(lambda: not app.exists("Busy", contains=True), 15,
                   "the pictures at the end did not arrive")
    r.shot("09b_many_layers_end")
    app.press("Back")
    ui.do(_tool(app, "Figma"))
    app.find(FIGMA_LIBRARY, "push button", timeout=15)


@road.step("removing a project asks first")
def remove_project(r):
    app = r.app
    app.press("Remove " + FIGMA_PROJECT)
    app.find(f"Are you sure you want to remove \"{FIGMA_PROJECT}\" from the list?", "label")
    r.shot("10a_remove_question")
    app.press("Yes")
    app.wait_gone(FIGMA_PROJECT, "push button")


LOG_FOOTER = re.compile(r"^(?:[\d,]+ of )?[\d,]+ shown ?$")


def _log_footer(app):
    """The log table's footer text ("12 shown", "100 of 340 shown ")."""
    text = ui.text_of(app.find(" shown", "label", timeout=15, contains=True))
    expect(LOG_FOOTER.match(text), f"the log table's footer reads {text!r}")
    return text


@road.step("the log table opens with the newest rows and their count")
def log_table(r):
    app = r.app
    toolbox_steps.back_to_list(app)
    toolbox_steps.open_tool(app, "Log Table")
    app.find("Log rows", "table", timeout=10)
    for header in ("Source", "id", "type", "time", "val", "Notes"):
        app.find(header, "table column header")
    _log_footer(app)
    r.shot("11a_log_table")


@road.step("a mark added from the drawer comes to the top of the table")
def log_mark(r):
    app = r.app
    app.press("Log menu")
    app.find("Filter On", "label", timeout=5)
    r.shot("11b_log_drawer")
    app.press("Add Mark")
    app.find("mark", "table cell", timeout=15)


@road.step("Toggle switches every type off, then on again")
def log_toggle(r):
    app = r.app
    app.press("Toggle")
    app.wait_until(lambda: _log_footer(app) == "0 shown", 10, "every type off does not show 0")
    app.press("Toggle")
    app.wait_until(lambda: _log_footer(app) != "0 shown", 10, "Toggle did not bring the rows back")
    app.find("mark", "table cell", timeout=10)
    ui.key("Escape")
    app.wait_gone("Filter On", "label", timeout=5)


@road.step("the log drawer holds the keyboard: opened by keys, a switch turned, Esc back to ⋮")
def log_drawer_by_keys(r):
    app = r.app
    app.find("Log menu", "push button", timeout=10)
    for _ in range(30):
        if ui._name(app.focused()) == "Log menu":
            break
        ui.key("ISO_Left_Tab")
        time.sleep(0.08)
    app.wait_focus("Log menu", "push button")
    ui.key("space")
    app.find("Filter On", "label", timeout=5)
    # The page behind the drawer: its title bar, the table and its footer.
    behind = {"Back", "Reload", "Log menu", "Log rows", "More"}

    def in_drawer(node):
        return node is not None and ui._name(node) not in behind and \
            ui.ancestor(node, "table") is None

    first = app.wait_focus(None, timeout=5)
    expect(in_drawer(first), f"the open drawer left the keyboard on {ui.describe(first)}")
    # Tab goes round the drawer's own controls only, to its switches.
    switch = None
    for _ in range(12):
        node = app.wait_focus(None, timeout=5)
        expect(in_drawer(node), f"Tab left the drawer for {ui.describe(node)}")
        if ui._name(node) == "Corvane calls" and ui._role(node) == "check box":
            switch = node
            break
        ui.key("Tab")
    expect(switch is not None, "Tab did not reach the switch \"Corvane calls\"")
    was = ui.checked(switch)
    ui.key("space")
    app.wait_until(lambda: ui.checked(app.find("Corvane calls", "check box")) != was, 5,
                   "Space did not turn the switch")
    r.shot("11b_log_drawer_keys")
    ui.key("space")
    app.wait_until(lambda: ui.checked(app.find("Corvane calls", "check box")) == was, 5,
                   "Space did not turn the switch back")
    ui.key("Escape")
    app.wait_gone("Filter On", "label", timeout=5)
    app.wait_focus("Log menu", "push button", timeout=5)


@road.step("a tapped row opens as JSON")
def log_row_dialog(r):
    app = r.app
    x, y = ui.centre(app.find("mark", "table cell", timeout=10))
    ui.click((x, y))
    app.find('"type": "mark"', "label", timeout=10, contains=True)
    r.shot("11c_log_row")
    ui.key("Escape")
    app.wait_gone('"type": "mark"', "label", timeout=5, contains=True)


def _client_database(r):
    """The client's own database file in the run's data folder."""
    found = glob.glob(os.path.join(r.run_dir, "data", "**", "db.sqlite"), recursive=True)
    expect(found, "the client's database file is not in the run's data folder")
    return found[0]


def _write_log_rows(r, rows):
    """Writes log rows (type, data, error) into the running client's database, as another writer
    of the file would."""
    with sqlite3.connect(_client_database(r), timeout=10) as db:
        db.executemany("INSERT INTO log (ts, type, source, data, error) "
                       "VALUES (strftime('%s', 'now'), ?, 3, ?, ?)", rows)


LONG_ERROR_CHARS = 2_000_000


@road.step("rows written by another hand show up: a damaged one marked, the others whole")
def log_damaged_row(r):
    app = r.app
    _write_log_rows(r, [("road_a", '{"n":1}', None), ("road_a", '{"n":2}', None),
                        ("road_a", '{"n":3}', None), ("road_b", '{"n":4}', None),
                        ("road_b", "{not json", None),
                        ("road_big", None, '{"err":"' + "e" * LONG_ERROR_CHARS + '"}')])
    app.press("Reload")
    app.find("Unreadable data: {not json", "table cell", timeout=15)
    app.find("road_a", "table cell")
    app.find("road_big", "table cell")
    r.shot("11d_log_damaged_row")


@road.step("a row of megabytes opens at once, its long value cut with its length, Copy at hand")
def log_large_row(r):
    app = r.app
    x, y = ui.centre(app.find("road_big", "table cell", timeout=10))
    ui.click((x, y))
    app.find(f"({LONG_ERROR_CHARS:,} characters)", "label", timeout=10, contains=True)
    r.shot("11e_log_large_row")
    app.press("Copy")
    app.find("Row copied", "label", timeout=5)
    ui.key("Escape")
    app.wait_gone(f"({LONG_ERROR_CHARS:,} characters)", "label", timeout=5, contains=True)


def _type_switch(app, type_name):
    """The drawer's switch of a row type (named by the type and its count)."""
    return app.find(type_name + " ", "check box", timeout=10, contains=True)


@road.step("the total counts the types switched on; the marks that come along are not counted")
def log_total(r):
    app = r.app
    app.press("Log menu")
    app.press("Toggle")
    app.wait_until(lambda: _log_footer(app) == "0 shown", 10, "every type off does not show 0")
    for type_name in ("road_a", "road_b"):
        ui.do(_type_switch(app, type_name))
        app.wait_until(lambda: ui.checked(_type_switch(app, type_name)), 10,
                       f"{type_name} did not switch on")
    # Three rows of road_a and two of road_b: the marks are shown beside them, not counted.
    app.wait_until(lambda: _log_footer(app) == "5 shown", 10,
                   f"the total of two types reads {_log_footer(app)!r}")
    app.find("mark", "table cell", timeout=10)
    r.shot("11f_log_total")
    app.press("Toggle")
    app.wait_until(lambda: ui.checked(_type_switch(app, "road_big")), 10,
                   "Toggle did not switch every type on")
    ui.key("Escape")
    app.wait_gone("Filter On", "label", timeout=5)


@road.step("two damaged types that read alike have a switch each")
def log_alike_types(r):
    app = r.app
    # Type bytes that are no UTF-8: both read "road_\ufffd".
    with sqlite3.connect(_client_database(r), timeout=10) as db:
        db.executemany("INSERT INTO log (ts, type, source, data) "
                       "VALUES (strftime('%s', 'now'), CAST(? AS TEXT), 3, ?)",
                       [(b"road_\xff", '{"n":5}'), (b"road_\xfe", '{"n":6}')])
    app.press("Reload")

    def damaged_rows():
        return len(app.matches("Unreadable type: road_", "table cell", contains=True))

    app.wait_until(lambda: damaged_rows() == 2, 15, "the two alike types' rows do not show")
    app.press("Log menu")

    def switches():
        # Named by the type as it reads and its count, "road_\ufffd 1": the row and the switch
        # in it; the rows.
        return [s for s in app.matches("road_", "check box", contains=True)
                if s.name.split(" ")[0] not in ("road_a", "road_b", "road_big")
                and ui.ancestor(s, "check box") is None]

    app.wait_until(lambda: len(switches()) == 2, 15, "the two alike types have no switch each")
    ui.do(switches()[0])
    app.wait_until(lambda: damaged_rows() == 1, 10,
                   "one alike type's switch did not hide its row alone")
    app.wait_until(lambda: sorted(ui.checked(s) for s in switches()) == [False, True], 10,
                   "the other alike type's switch went off too")
    r.shot("11g_log_alike_types")
    ui.do(next(s for s in switches() if not ui.checked(s)))
    app.wait_until(lambda: damaged_rows() == 2, 10, "the alike type's row did not come back")
    ui.key("Escape")
    app.wait_gone("Filter On", "label", timeout=5)


def _viewer_status(app):
    """The table browser's count of the rows shown ("1 row", "12 rows")."""
    return ui.text_of(app.find(" row", "label", timeout=15, contains=True))


@road.step("the database viewer, opened by its route, finds rows by a text in any column")
def database_viewer(r):
    # The toolbox list never offers it: the client starts again with its route.
    r.restart_client(["--route", "/toolbox/database_viewer"])
    app = r.app
    app.find("Database Viewer", "label", timeout=20)
    app.find("Reading the database")
    # The first table shows first; a click on "log" shows the log, whose columns say so.
    app.find("db_items", "list item", timeout=15)
    ui.click(ui.centre(app.find("log", "list item")))
    app.find("source", "table column header", timeout=15)
    everything = _viewer_status(app)
    r.shot("18a_database_viewer")
    field = app.find("Filter", "text")
    # Text of the data column: the one damaged row written above holds it, of type road_b.
    app.type_into(field, "not json")
    app.wait_until(lambda: _viewer_status(app) == "1 row", 15,
                   lambda: f"the filter shows {_viewer_status(app)!r}, before {everything!r}")
    # The data column stands right of the window's edge: the chosen row shows it below.
    ui.click(ui.centre(app.find("road_b", "table cell", timeout=10)))
    app.wait_until(lambda: "data: {not json" in ui.text_of(app.find("Row detail", "text")), 10,
                   "the chosen row's detail does not show its data")
    r.shot("18b_database_viewer_filter")


if __name__ == "__main__":
    sys.exit(road.main())
