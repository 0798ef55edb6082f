#!/usr/bin/python3
"""The toolbox's platform tools, as a developer walks them, in a real window.

Run by CTest as e2e_toolbox_platform_road (see README "Tests"); alone:

    /usr/bin/python3 tests/e2e/toolbox_platform_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e/toolbox_platform

It signs in, switches the toolbox on, and opens each platform tool from the toolbox list:
every button is pressed once and its desktop answer looked for (no sound file, no
notification, no alarm, no crash reporter, no store), and one five-second timer runs.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import toolbox_steps  # noqa: E402  (found through the path above)
import ui  # noqa: E402
from ui import expect  # noqa: E402
from road import Road  # noqa: E402

road = Road("toolbox platform road", budget=140)

NO_REPORTER = "No crash reporter on this platform"
NO_STORE = "In-app updates are not available on this platform"



@road.step("signing in reaches the services page")
def sign_in(r):
    toolbox_steps.sign_in(r)


@road.step("the developer settings switch the toolbox on")
def toolbox_on(r):
    toolbox_steps.switch_toolbox_on(r)


@road.step("the toolbox lists the platform tools, not the Android one")
def toolbox_list(r):
    app = r.app
    toolbox_steps.open_toolbox(app)
    app.find("Audio", "push button")
    expect(not app.exists("Android Timed Background Task", "push button"),
           "the Android tool is listed on the desktop")


@road.step("Audio lists no sound file")
def audio(r):
    app = r.app
    toolbox_steps.open_tool(app, "Audio")
    app.find("No sound files in this application", "label")
    expect(not app.exists("Play", "push button"), "a Play button without a sound file")
    toolbox_steps.back_to_list(app)


@road.step("Notifications: the timings, the timer switch and clear change nothing here")
def notifications(r):
    app = r.app
    toolbox_steps.open_tool(app, "Notifications")
    app.find("Active notification IDs:", "label")
    app.find("Calendar Notifications", "label")
    for timing in ("Pre Notify", "Before", "Durring", "After", "Dismiss"):
        app.press(timing)
    # No notification shows on the desktop: no id is listed.
    time.sleep(0.5)
    expect(not app.exists("990000000", "push button"), "a test notification id is listed")
    switch = app.find("Timer Test", "check box")
    ui.do(switch)
    time.sleep(1)
    expect(not ui.checked(app.find("Timer Test", "check box")),
           "the timer switch is on without alarms")
    r.shot("04a_notifications_after_switch")
    app.press("clear")
    time.sleep(0.5)
    expect(not ui.checked(app.find("Timer Test", "check box")), "clear switched the timer on")
    toolbox_steps.back_to_list(app)


@road.step("Timers: a five-second timer runs and reports")
def timers(r):
    app = r.app
    toolbox_steps.open_tool(app, "Timers")
    # The first row (5 s, once): its label is the topmost "Start a  timer", its button the
    # "Start" on the same line.
    app.find("Start a  timer", "label")
    label = min(app.matches("Start a  timer", "label"), key=lambda n: ui.centre(n)[1])
    row_y = ui.centre(label)[1]
    start = min(app.matches("Start", "push button"), key=lambda n: abs(ui.centre(n)[1] - row_y))
    ui.do(start)
    app.find("Timer Active", "label")
    r.shot("05a_timer_active")
    app.find("Timer took , Ended at ", "label", contains=True, timeout=9)
    toolbox_steps.back_to_list(app)


@road.step("Work: the text-scale slider and the sample texts")
def work(r):
    app = r.app
    toolbox_steps.open_tool(app, "Work - Quick tests")
    app.find("WORK", "label")
    app.find("Text scale", "slider")
    app.find("Base None Modified", "label")
    app.find("8pt Text", "label")
    toolbox_steps.back_to_list(app)


@road.step("Test Crash: three asserts counted, every reporter call answered here")
def test_crash(r):
    app = r.app
    toolbox_steps.open_tool(app, "Test Crash")
    app.find(NO_REPORTER, "label", timeout=5)
    for _ in range(3):
        app.press("Send an assert")
    app.find("Sent 3 asserts!", "label")
    for name in ("Send a log message", "Seriously Crash the app!", "Send Test Crash",
                 "Clear Crashes Enabled"):
        app.press(name)
    # The process is still up and answering.
    app.find("Sent 3 asserts!", "label")
    toolbox_steps.back_to_list(app)


@road.step("Test Store Update: not from a store, the check's failure in red, Redo again")
def store_update(r):
    app = r.app
    toolbox_steps.open_tool(app, "Test Store Update")
    app.find("NOT from the android store", "label", timeout=5)
    app.find(NO_STORE, "label")
    app.press("Redo")
    app.find(NO_STORE, "label", timeout=5)
    toolbox_steps.back_to_list(app)


if __name__ == "__main__":
    sys.exit(road.main())
