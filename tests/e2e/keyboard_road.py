#!/usr/bin/python3
"""The keyboard road: the client walked with the keyboard alone, in a real window.

Run by CTest as e2e_keyboard_road; alone:

    /usr/bin/python3 tests/e2e/keyboard_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e/keyboard

No step touches the pointer, not even to park it for a screenshot: every control is reached
with Tab and the arrows, pressed with Return or Space, and every menu, drawer, dialog and page
is left with Escape. After each key that moves the keyboard the step checks where the focus
went, by the accessible name of the focused control, as a screen reader would say it.

CTest runs it a second time against a slow stand-in (e2e_keyboard_road_slow: every answer
about half a second late) with --at-once: it then types where a person would, at once, never
waiting for the keyboard focus first, and checks afterwards that nothing typed was lost; the
steps that send nothing to the service are left to the first run.
"""

import calendar
import datetime
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ui  # noqa: E402  (found through the path above)
from ui import expect  # noqa: E402
from road import Road  # noqa: E402

# Its steps take about 80-110 s on a quiet machine; the budget catches a hang, each wait has
# its own limit.
road = Road("keyboard road", budget=260)
road.pointer = False
road.option("--at-once", action="store_true",
            help="type at once, never waiting for the keyboard focus first (against a slow "
                 "service: --standin-args='--latency 500'); walk only the steps that send to "
                 "the service")
# A step the run --at-once leaves out: nothing typed in it waits for the service.
FIRST_RUN = ("at_once", "types nothing before the service answers")

# The reply the road posts in a channel.
REPLY = "Checked by keyboard, all bearings seated"
# The title of the meeting the road makes by keys, typed as soon as its page opens.
NEW_MEETING = "Site visit at the east pier"
# The message typed as soon as a meeting's discussion opens.
DISCUSSION_LINE = "Bringing the pier drawings"
# What answers an invitation or stands on its card: never where the keyboard may land after an
# answer, or a second Return would answer the next invitation too.
ANSWERS = ("Attending", "Maybe", "Decline")


def _focused_name(app):
    node = app.focused()
    return ui._name(node) if node is not None else None


def _tab_to(app, name, presses=60, contains=False, back=False):
    """Presses Tab (Shift+Tab if `back`) until the control named `name` (or whose name holds
    it) has the focus, and answers it; fails with the stops passed on the way."""
    passed = []
    for _ in range(presses):
        node = app.focused()
        now = ui._name(node) if node is not None else ""
        if (name in now) if contains else (now == name):
            return node
        passed.append(now or "(nothing)")
        if back:
            ui.key("ISO_Left_Tab")
        else:
            ui.key("Tab")
        time.sleep(0.08)
    raise ui.StepFailure(f"{presses} Tabs did not reach {name!r}; they went through: "
                         + ", ".join(passed))


def _arrow_to(app, name, key="Right", presses=20):
    """Presses the arrow `key` in a grid until the control named `name` has the focus, and
    answers it; fails with the controls passed on the way."""
    passed = []
    for _ in range(presses):
        node = app.focused()
        now = ui._name(node) if node is not None else ""
        if now == name:
            return node
        passed.append(now or "(nothing)")
        ui.key(key)
        time.sleep(0.08)
    raise ui.StepFailure(f"{presses} presses of {key} did not reach {name!r}; they went "
                         "through: " + ", ".join(passed))


def _full_date(day):
    """A day's name in the month chooser ("Thursday, December 17, 2026")."""
    return f"{day.strftime('%A, %B')} {day.day}, {day.year}"


def _strip_day(day):
    """A day's name in the strip of days ("Thursday, December 17")."""
    return f"{day.strftime('%A, %B')} {day.day}"


def _pill_name(day):
    return day.strftime("%b %d, %Y")


def _stays_in(app, keys, allowed, what):
    """Presses each of `keys` and checks that the focus stays on a control named in `allowed`
    (the controls of an open menu)."""
    for key in keys:
        ui.key(key)
        time.sleep(0.08)
        name = _focused_name(app)
        expect(name in allowed, f"{key} moved the keyboard out of {what}, onto {name!r}")


def _escape(app, closes, back_to):
    """Presses Esc, waits for the control `closes` (its name and role) to go and for the
    keyboard to be back on `back_to`, the control that opened it, and answers that."""
    ui.key("Escape")
    app.wait_gone(*closes)
    return app.wait_focus(*back_to)


@road.step("the sign-in page opens with the keyboard in Email; Tab, typing and Return sign in")
def sign_in(r):
    app = r.app
    app.wait_focus("Email", "text", timeout=20)
    ui.type_text(r.login[0])
    ui.key("Tab")
    if not r.options.at_once:
        app.wait_focus("Password", "password text")
    ui.type_text(r.login[1])
    ui.key("Return")
    app.find("Account menu", "push button", timeout=15)
    app.find(ui.day_pill_name(), "push button", timeout=15)
    # The keyboard is on a control of the page, not lost on the window or the gone page.
    app.wait_until(lambda: _focused_name(app), 5, "after signing in the keyboard is nowhere")


@road.step("the date pill opens the month chooser on today; the arrows pick a day a week away",
           skip_when=FIRST_RUN)
def month_chooser(r):
    app = r.app
    today = datetime.date.today()
    _tab_to(app, ui.day_pill_name())
    ui.key("Return")
    app.wait_focus(_full_date(today), "push button")
    r.shot("02a_month_chooser_open")
    # A week on in the same month, else a week back: the arrows stay in the month shown.
    last = calendar.monthrange(today.year, today.month)[1]
    down = today.day + 7 <= last
    ui.key("Down" if down else "Up")
    picked = today + datetime.timedelta(days=7 if down else -7)
    app.wait_focus(_full_date(picked), "push button")
    ui.key("Return")
    app.find(_pill_name(picked), "push button", timeout=5)
    ui.key("Escape")
    app.wait_gone(_full_date(picked), "push button")
    app.wait_focus(_pill_name(picked), "push button")
    # Today again, by the same road, so the next steps see today's page.
    ui.key("Return")
    app.wait_focus(_full_date(picked), "push button")
    ui.key("Up" if down else "Down")
    app.wait_focus(_full_date(today), "push button")
    ui.key("Return")
    app.find(ui.day_pill_name(), "push button", timeout=5)
    ui.key("Escape")
    app.wait_focus(ui.day_pill_name(), "push button")


@road.step("the strip of days is one stop with the arrows along it; Down goes from card to card",
           skip_when=FIRST_RUN)
def strip_and_cards(r):
    app = r.app
    today = datetime.date.today()
    # Tab enters the strip on the day shown.
    _tab_to(app, _strip_day(today), presses=6)
    ui.key("Right")
    app.wait_focus(_strip_day(today + datetime.timedelta(days=1)), "push button")
    ui.key("Left")
    app.wait_focus(_strip_day(today), "push button")
    # One Tab leaves it for the day's first card; Down goes to the next card.
    ui.key("Tab")
    first = app.wait_focus(None, "push button")
    expect(not ui._name(first).startswith(today.strftime("%A")),
           f"Tab stayed in the strip, on {ui._name(first)!r}")
    ui.key("Down")
    app.wait_until(lambda: _focused_name(app) not in (None, ui._name(first)), 5,
                   "Down did not move the keyboard to the next card")
    r.shot("03a_next_card")
    ui.key("Up")
    app.wait_focus(ui._name(first), "push button")


@road.step("the type-and-filter menu takes the keyboard, chooses by Return, gives it back on Esc",
           skip_when=FIRST_RUN)
def type_and_filter(r):
    app = r.app
    pill = _tab_to(app, "Calendar type and filter")
    ui.key("space")
    # The open menu takes the keyboard.
    start = app.wait_focus(None, "menu item")
    rows = [ui._name(node) for node in app.matches(role="menu item")]
    expect(ui._name(start) in rows, f"the keyboard is on {ui.describe(start)}, not a row")
    _stays_in(app, ["Tab"] * (len(rows) + 2) + ["Down", "Up", "ISO_Left_Tab"], rows,
              "the open menu")
    _tab_to(app, "Next meeting", presses=len(rows) + 1)
    ui.key("Return")
    app.wait_until(lambda: pill.description == "Next", 5, "the type pill does not say Next")
    r.shot("04a_next_meeting_chosen")
    _tab_to(app, "Show all", presses=len(rows) + 1)
    ui.key("Return")
    app.wait_until(lambda: pill.description == "", 5, "the type pill still says Next")
    _escape(app, ("Next meeting", "menu item"), ("Calendar type and filter", "push button"))


@road.step("the options drawer starts on All on, Space flips a switch, Esc closes it",
           skip_when=FIRST_RUN)
def options_drawer(r):
    app = r.app
    _tab_to(app, "Calendar options")
    ui.key("Return")
    app.wait_focus("All on", "push button")
    ui.key("Tab")
    # Tab from All on reaches a switch.
    switch = app.wait_focus(None, "check box")
    # The drawer builds its rows anew as a switch turns: the switch is found again by name.
    name = ui._name(switch)
    was = ui.checked(switch)

    def turned(on):
        node = app.focused()
        return node is not None and ui._name(node) == name and ui.checked(node) == on

    ui.key("space")
    app.wait_until(lambda: turned(not was), 5,
                   lambda: f"Space did not flip {name!r} (the keyboard is on "
                           f"{_focused_name(app)!r})")
    r.shot("05a_switch_flipped")
    # Back as it was, by Return this time.
    ui.key("Return")
    app.wait_until(lambda: turned(was), 5, f"Return did not flip {name!r} back")
    _escape(app, ("All on", "push button"), ("Calendar options", "push button"))


@road.step("one Return answers one invitation; the next card waits, Esc leaves each page")
def one_invitation(r):
    app = r.app
    badge = _tab_to(app, "Invitations: ", contains=True)
    waiting = int(badge.name.split(": ")[1])
    ui.key("Return")
    app.find("Accept all", "push button", timeout=10)
    # The page opens on its first card, not on Back (where a Space would leave it).
    app.wait_until(lambda: _focused_name(app) not in (None, "", "Back", "Accept all"), 5,
                   lambda: f"the invitations opened with the keyboard on {_focused_name(app)!r}")
    # The cards are buttons named by their titles, in the order they stand.
    _, back_top, _, back_height = ui.extents(app.find("Back", "push button"))
    cards = [node for node in app.matches(role="push button")
             if ui._name(node) not in ANSWERS and ui.extents(node)[1] > back_top + back_height]
    titles = [ui._name(node) for node in sorted(cards, key=lambda node: ui.extents(node)[1])]
    expect(len(titles) >= 2, f"the road needs two invitations to wait, these do: {titles}")
    _tab_to(app, "Attending")
    ui.key("Return")
    app.wait_gone(titles[0], "push button")
    app.wait_until(lambda: _focused_name(app) and _focused_name(app) not in ANSWERS, 5,
                   lambda: f"after the answer the keyboard is on {_focused_name(app)!r}, "
                           "an answer of the next invitation")
    r.shot("06a_answered_one")
    # A second Return opens the card the keyboard is on; nothing else is answered.
    card = _focused_name(app)
    expect(card in titles[1:], f"after the answer the keyboard is on {card!r}, not a card")
    ui.key("Return")
    app.wait_gone("Accept all", "push button")
    r.shot("06b_card_opened")
    app.wait_until(lambda: _focused_name(app) not in (None, "", "Back", "Done"), 5,
                   lambda: f"the meeting opened with the keyboard on {_focused_name(app)!r}")
    ui.key("Escape")
    app.wait_focus(card, "push button")
    ui.key("Escape")
    # One invitation answered, not two: the badge counts one less.
    app.wait_focus(f"Invitations: {waiting - 1}", "push button", timeout=10)


@road.step("a channel by keys: a message's More opens its dialog, Esc comes back to More",
           skip_when=FIRST_RUN)
def message_actions(r):
    app = r.app
    _tab_to(app, "Services")
    ui.key("Return")
    # The sections' grid is one stop of Tab, entered on the section open; Home goes to the
    # first, the Forum.
    _tab_to(app, "Calendar")
    ui.key("Home")
    app.wait_focus("Forum", "push button")
    ui.key("Return")
    app.find("Chat mode:", "push button", contains=True, timeout=15)
    _tab_to(app, "Harbour Bridge Renovation")
    ui.key("Return")
    app.find("Message", "text", timeout=10)
    # The channel opens with the keyboard in its message field.
    app.wait_focus("Message", "text")
    _tab_to(app, "More")
    ui.key("Return")
    app.find("Priority", "label", timeout=10)
    focused = app.focused()
    expect(focused is not None and ui._name(focused),
           "the message dialog opened without the keyboard on one of its controls")
    r.shot("07a_message_dialog")
    _escape(app, ("Priority", "label"), ("More", "push button"))


@road.step("a reply typed and sent by keys; the keyboard is back in the message field",
           skip_when=FIRST_RUN)
def reply(r):
    app = r.app
    field = _tab_to(app, "Message")
    expect(ui._role(field) == "text", f"Tab stopped on {ui.describe(field)}, not the field")
    ui.type_text(REPLY)
    _tab_to(app, "Send", presses=4)
    ui.key("Return")
    app.find_text(REPLY, timeout=10)
    app.wait_focus("Message", "text")


@road.step("Esc leaves the channel onto its header; Services takes the keyboard to the calendar",
           skip_when=FIRST_RUN)
def leave_by_escape(r):
    app = r.app
    _escape(app, ("Message", "text"), ("Harbour Bridge Renovation", "push button"))
    # A section is left for another through the services, not by Esc; back up the page.
    _tab_to(app, "Services", presses=10, back=True)
    ui.key("Return")
    app.find("Close services", "push button")
    # Into the grid on the Forum, open now; the arrows go on to the Calendar.
    _tab_to(app, "Forum")
    _arrow_to(app, "Calendar")
    ui.key("Return")
    app.find(ui.day_pill_name(), "push button", timeout=10)
    app.wait_until(lambda: _focused_name(app), 5, "back in the calendar the keyboard is nowhere")


@road.step("a new meeting by keys takes its title typed at once")
def new_meeting_by_keys(r):
    app = r.app
    _tab_to(app, "Add to Calendar")
    ui.key("Return")
    app.find("Event", "push button", timeout=5)
    _tab_to(app, "Event", presses=4)
    ui.key("Return")
    # Typed at once: the page opens with the keyboard in the open summary, and the Space
    # between the words neither leaves the page nor drops the meeting.
    if not r.options.at_once:
        app.wait_focus("Meeting summary", "text", timeout=10)
    ui.type_text(NEW_MEETING)
    app.wait_focus("Meeting summary", "text", timeout=10)
    app.wait_until(lambda: NEW_MEETING in ui.text_of(app.focused()), 5,
                   lambda: "the summary did not take the title typed at once: it holds "
                           f"{ui.text_of(app.focused())!r}")
    r.shot("10a_new_meeting_typed")
    # Esc leaves the page, which makes the meeting on the service.
    ui.key("Escape")
    app.find(ui.day_pill_name(), "push button", timeout=10)


def _discussion_typed(r, at_once):
    app = r.app
    _tab_to(app, "Design review", presses=80)
    ui.key("Return")
    app.find("Discussion", "push button", timeout=10)
    _tab_to(app, "Discussion")
    ui.key("Return")
    # The discussion opens with the keyboard in its message field, once its channel is found;
    # what is typed before is kept for it.
    if not at_once:
        app.wait_focus("Message", "text", timeout=15)
    ui.type_text(DISCUSSION_LINE)
    app.wait_focus("Message", "text", timeout=15)
    app.wait_until(lambda: DISCUSSION_LINE in ui.text_of(app.focused()), 10,
                   lambda: "the message field did not keep what was typed: it holds "
                           f"{ui.text_of(app.focused())!r}")
    r.shot("11a_discussion_typed")
    _tab_to(app, "Send", presses=4)
    ui.key("Return")
    app.find_text(DISCUSSION_LINE, timeout=10)
    ui.key("Escape")
    app.wait_focus("Discussion", "push button", timeout=10)
    ui.key("Escape")
    app.find(ui.day_pill_name(), "push button", timeout=10)


@road.step("a message typed in a meeting's discussion once its field has the keyboard",
           skip_when=("at_once", "the next step types before the discussion's channel comes"))
def discussion_typed(r):
    _discussion_typed(r, at_once=False)


@road.step("a message typed at once in a meeting's discussion, before its channel comes",
           only_when=("at_once", "the run --at-once types before the channel comes"))
def discussion_typed_at_once(r):
    _discussion_typed(r, at_once=True)


@road.step("the meeting made by keys is there after a restart, reached by Tab and opened")
def new_meeting_after_restart(r):
    r.restart_client()
    app = r.app
    app.find(ui.day_pill_name(), "push button", timeout=20)
    app.wait_until(lambda: _focused_name(app), 10, "after the restart the keyboard is nowhere")
    # Its card stands among today's in their order on screen: Tab reaches it, and a card the
    # keyboard is on is in view.
    card = _tab_to(app, NEW_MEETING, presses=80)
    wx, wy, ww, wh = app.window_extents()
    x, y, w, h = ui.extents(card)
    expect(wy <= y and y + h <= wy + wh,
           f"the card the keyboard is on stands at y={y}..{y + h}, out of the window's "
           f"{wy}..{wy + wh}")
    r.shot("12a_new_meeting_after_restart")
    ui.key("Return")
    app.find("Date & time", "push button", timeout=10)
    app.find(NEW_MEETING, "label", timeout=5)
    r.shot("12b_new_meeting_opened")
    ui.key("Escape")
    app.wait_focus(NEW_MEETING, "push button", timeout=10)


if __name__ == "__main__":
    sys.exit(road.main())
