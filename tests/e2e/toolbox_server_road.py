#!/usr/bin/python3
"""The toolbox's server and data tools, opened from the toolbox as a developer walks them.

Run by CTest as e2e_toolbox_server_road (see README "Tests"); alone:

    /usr/bin/python3 tests/e2e/toolbox_server_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e-toolbox-server

Signs in to the stand-in, shows the toolbox through the developer settings and uses each tool
once against the stand-in; the session tool ends the sign-in last, after which the client's
next command meets the ended session and the client returns to the sign-in page, which says so;
signing in again shows the day's meetings at once.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import toolbox_steps  # noqa: E402  (found through the path above)
import ui  # noqa: E402
from ui import expect  # noqa: E402
from road import Road, StepFailure  # noqa: E402

# Eleven steps take about 60 s on a quiet machine and more than twice that beside the other roads
# under load (the session kill waits for the client's own sign-out); the budget catches a hang, each
# wait has its own limit.
road = Road("toolbox server road", budget=240)

UPLOAD_NAME = "toolbox-notes.txt"


def back(app):
    button = app.press("Back")
    app.wait_until(lambda: not ui.still_showing(button), 5, "Back did not leave the page")


def default_choice(app, label):
    """The hold chip `label` of the "Default" item."""
    for chip in app.matches(label, "radio button"):
        if chip.description == "Default":
            return chip
    raise StepFailure(f"no {label!r} choice of Default on screen")


@road.step("signing in leads to the services page")
def sign_in(r):
    toolbox_steps.sign_in(r)


@road.step("the developer settings show the toolbox in the account menu")
def show_toolbox(r):
    toolbox_steps.switch_toolbox_on(r)
    app = r.app
    toolbox_steps.open_toolbox(app)
    for tool in ("Upload Test", "Thrumlet", "Internal Debug"):
        app.find(tool, "push button")
    expect(not app.exists("Database Viewer"), "the list offers the hidden database viewer")


@road.step("the gateway test sends three queued commands in one go")
def gateway_test(r):
    app = r.app
    toolbox_steps.open_tool(app, "Thrumlet")
    app.find("Entries: 0", "label")
    app.press("calendar.events.get")
    app.press("calendar.events.get")
    app.press("unknown.get")
    app.find("Entries: 3", "label")
    r.shot("03a_queued")
    app.press("Send")
    app.find("Entries: 0", "label")
    app.wait_gone("Active:", "label", contains=True, timeout=10)
    expect(not app.exists("Send"), "Send still shows with an empty queue")
    back(app)


@road.step("internal debug replays the stored gateway answer")
def internal_debug(r):
    app = r.app
    toolbox_steps.open_tool(app, "Internal Debug")
    app.press("gateway_answer.xml")
    app.find("Type: Thrumlet", "label")
    app.press("Process")
    app.find("passed, cmds = 3", "label")
    r.shot("04a_processed")
    x, y, width, height = app.window_extents()
    middle = (x + width // 2, y + height // 2)
    app.scroll_to("error: 2", "label", middle)
    r.shot("04b_error_line")
    ui.wheel(middle, -40)
    app.press("Done")
    app.find("Choose file to select", "label")
    app.press("persona_details.json")
    app.find("Type: Json", "label")
    app.press("Done")
    back(app)


@road.step("the command delays list the commands sent so far")
def command_delays(r):
    app = r.app
    toolbox_steps.open_tool(app, "Delay specific Corvane Commands")
    app.find("Default", "label")
    # Every command's item has the same choices; each says whose it is.
    five = default_choice(app, "5s")
    expect(not ui.checked(five), "Default starts with a hold")
    ui.do(five)
    app.wait_until(lambda: ui.checked(default_choice(app, "5s")), 5,
                   "5s did not turn on for Default")
    r.shot("05a_default_held")
    ui.do(default_choice(app, "Off"))
    app.wait_until(lambda: ui.checked(default_choice(app, "Off")), 5,
                   "Off did not turn on again")
    back(app)


@road.step("the key values, folders and cookies show the local data")
def data_viewers(r):
    app = r.app
    toolbox_steps.open_tool(app, "Key Values Display")
    app.find("Key Value Display", "label")
    r.shot("06a_key_values")
    back(app)
    toolbox_steps.open_tool(app, "Info")
    app.find("Temporary", "label")
    app.find("Application Support", "label")
    expect(not app.exists("Library", "label"), "the desktop has no library folder")
    r.shot("06b_info")
    back(app)
    toolbox_steps.open_tool(app, "Cookies")
    app.find("WORK", "label")
    back(app)


@road.step("the database upload asks first and uploads on yes")
def upload_database(r):
    app = r.app
    toolbox_steps.open_tool(app, "Upload Database")
    app.press("UPLOAD")
    app.find("Upload db.sqlite", "label")
    r.shot("07a_question")
    app.press("no")
    app.find("UPLOAD", "push button")
    app.press("UPLOAD")
    app.press("yes")
    app.find("Finished uploading file", "label", timeout=15)
    back(app)


@road.step("the upload test uploads a picked file into project 1")
def upload_test(r):
    app = r.app
    path = os.path.join(r.run_dir, UPLOAD_NAME)
    with open(path, "w") as f:
        f.write("Notes from the toolbox road.\n")
    toolbox_steps.open_tool(app, "Upload Test")
    app.press("Upload File")
    name_field = app.find("File name:", "text", timeout=10)
    app.set_text(name_field, path)
    app.press("Open")
    app.wait_gone("File name:", "text")
    app.find(UPLOAD_NAME, timeout=10)
    r.shot("08a_uploaded")
    back(app)


@road.step("the login test shows its form after the dots")
def login_test(r):
    app = r.app
    toolbox_steps.open_tool(app, "Login Test")
    app.set_text(app.find("Username", "text", timeout=5), "developer")
    app.set_text(app.find("Password", "password text"), "not-kept")
    # The password shows as bullets.
    r.shot("09a_login_test_form")
    app.press("Login")
    app.find("Username", "text")
    back(app)


@road.step("killing the session ends it at the service")
def kill_session(r):
    app = r.app
    toolbox_steps.open_tool(app, "Session")
    app.press("Kill session")

    # The button comes back once the service has ended the session; the client's own next
    # command may sign it out first (a slow client's polls are due by then), and the page goes.
    def ended():
        if app.exists("Email", "text"):
            return True
        kill = app.matches("Kill session", "push button", limit=1)
        return bool(kill) and kill[0].getState().contains(ui.pyatspi.STATE_ENABLED)

    app.wait_until(ended, 10, "Kill session did not come back after the logout")
    r.shot("10a_killed")


# Only the service knows the session ended: the client's next command meets "Requires-login"
# and signs it out. Its own loads go out within seconds; should none have gone, the chat
# opened from the sections' grid sends one.
@road.step("the client's next command returns it to the sign-in page")
def next_command_signs_out(r):
    app = r.app
    try:
        app.find("Email", "text", timeout=10)
    except StepFailure:
        try:
            back(app)
            back(app)
            app.press("Services", timeout=3)
            app.press("Forum", timeout=3)
        except Exception:
            pass  # the client's own commands signed it out meanwhile
    app.find("Email", "text", timeout=20)
    app.find("Password", "password text")
    app.find("Login", "push button")



# The sign-in page says why the person is back at it, and the same person signing in again sees
# the day's meetings at once, as after an ordinary sign-out.
@road.step("the sign-in page says the session ended; signing in again shows the meetings")
def signed_in_again(r):
    app = r.app
    app.find("Your session has ended. Please sign in again.", "label", timeout=5)
    r.shot("11a_session_ended")
    toolbox_steps.sign_in(r)
    if not app.exists(ui.day_pill_name(), "push button"):
        app.press("Services", timeout=15)
        app.press("Calendar")
    app.find("Harbour open day", "push button", contains=True, timeout=15)
    r.shot("11b_signed_in_again")


if __name__ == "__main__":
    sys.exit(road.main())
