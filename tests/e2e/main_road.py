#!/usr/bin/python3
"""The main road through the client, as a person walks it, in a real window.

Run by CTest as e2e_main_road (see README "Tests"); alone:

    /usr/bin/python3 tests/e2e/main_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e

Each step finds the controls by their accessible names, acts, checks what a person would see,
and leaves a screenshot build/e2e/screens/NN_<step>.png. A later screen adds its steps here (or
a road of its own beside this one, made the same way).
"""

import datetime
import os
import re
import subprocess
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ui  # noqa: E402  (found through the path above)
from ui import expect  # noqa: E402
from road import Road, StepFailure, mean_brightness  # noqa: E402

# It takes about three minutes on a machine busy with other builds (182-195 s, 12 s of them
# waiting for a change poll); the budget catches a hang, each wait its own limit. CTest's limit
# (tests/CMakeLists.txt) lies above the budget, so that the road itself reports a run too long.
road = Road("main road", budget=300)

# What the road posts and uploads: markup that must show as typed, on two lines.
POST_FIRST = "<b>not bold</b> & co"
POST_SECOND = "on a second line"
UPLOAD_NAME = "road-notes.txt"
# The new summary the road gives a meeting.
MEETING_SUMMARY = "Design review, moved to the harbour office"
# A memo typed just before the window is closed, with its save still under way.
MEMO_TEXT = "Bring the harbour map"
# A site diary kept in one memo for years: its page still opens at once.
LONG_MEMO_LINES = 20000
# A memo of two lines made from the calendar: its card shows both.
NEW_MEMO_FIRST = "Call the tug operator"
NEW_MEMO_SECOND = "about the Friday tide"
# A memo typed after the window was minimised while it was still blank.
PAUSED_MEMO = "Order railing paint"
# Whom the road adds to a meeting through the person picker.
ADDED_ATTENDEE = "Mia"


@road.step("a wrong password is refused with a message")
def wrong_password(r):
    app = r.app
    app.set_text(app.find("Email", "text", timeout=20), r.login[0])
    app.set_text(app.find("Password", "password text"), "not-the-password")
    app.press("Login")
    app.find("E-mail or password is incorrect", "label")


@road.step("the right password signs in to the services page")
def sign_in(r):
    app = r.app
    app.set_text(app.find("Password", "password text"), r.login[1])
    app.press("Login")
    app.find("Services", "push button", timeout=15)
    app.find("Account menu", "push button")


def _cell_name(offset=0):
    """A day's cell of the strip, named in words ("Monday, December 15")."""
    day = datetime.date.today() + datetime.timedelta(days=offset)
    return f"{day.strftime('%A, %B')} {day.day}"


@road.step("the calendar opens on today's page with its cards")
def calendar_today(r):
    app = r.app
    app.find(ui.day_pill_name(), "push button", timeout=15)
    app.find("Add to Calendar", "push button")
    # Each card is a button named by what it shows.
    app.find("Harbour open day", "push button", contains=True, timeout=15)
    _scroll_to_card(app, "Daily stand-up")
    # A screen reader is told of today's cards in view only, not of the days built beside it.
    _reads_only_the_day_shown(app, "Daily stand-up",
                              ["Site survey debrief", "Quarterly planning kick-off"])


def _reads_only_the_day_shown(app, shown, beside):
    """The tree reports the card `shown` (in view) as showing, none of the cards `beside` (days
    built next to the one in view, off screen), however far from the window they lie, and no
    card scrolled out of the window."""
    expect(app.reported_showing(shown, "push button", contains=True),
           f"the card {shown!r} of the day in view is not reported as showing")
    for name in beside:
        read = app.reported_showing(name, "push button", contains=True)
        expect(not read, f"a card of a day beside the one shown is reported as showing: "
                         f"{[ui.describe(node) for node in read]}")
    # Nor of the cards of the day shown scrolled out of the window.
    window = app.window_extents()
    away = [ui.describe(node) for node in app.reported_showing("", "push button", contains=True)
            if not ui.on_screen(node, window)]
    expect(not away, f"buttons out of the window are reported as showing: {away}")


def _scroll_to_card(app, name):
    """A card of the day shown, scrolled to if need be: the demo's running meeting and the one
    after it sit near the time of the run, and late in the evening they come before the
    morning's cards (on the next day too)."""
    wx, wy, ww, wh = app.window_extents()
    return app.scroll_to(name, "push button", (wx + ww // 2, wy + wh * 3 // 4), contains=True)


@road.step("a swipe shows the next day, the strip brings today back")
def calendar_swipe(r):
    app = r.app
    wx, wy, ww, wh = app.window_extents()
    y = wy + wh * 3 // 4
    ui.drag((wx + ww * 3 // 4, y), (wx + ww // 5, y), steps=12)
    app.find(ui.day_pill_name(1), "push button")
    app.wait_gone("Harbour open day", "push button", contains=True)
    _scroll_to_card(app, "Daily stand-up")
    _reads_only_the_day_shown(app, "Daily stand-up", ["Harbour open day", "Launch rehearsal"])
    r.shot("03a_next_day")
    app.press(_cell_name())
    app.find(ui.day_pill_name(), "push button")
    # Today's list comes back where it was left (under a larger text scale the all-day card
    # at its top is then above the window).
    app.find("Daily stand-up", "push button", contains=True)


def _bars_top(app):
    """The top of the calendar's type-and-filter pill, at the head of the bars, once it has
    stopped moving; None while the bars are rolled away (the pill is out of the window)."""
    return app.settled_top("Calendar type and filter", gone_settles=True)


@road.step("the bars rolled away come back on a day without cards: by a drag, the wheel, Tab")
def calendar_bars_on_empty_day(r):
    app = r.app
    at_rest = _bars_top(app)
    wx, wy, ww, wh = app.window_extents()
    x, y = wx + ww // 2, wy + wh * 3 // 4
    # Today's list dragged up: the bars roll away.
    ui.drag((x, y), (x, y - wh // 3), steps=12)
    app.wait_until(lambda: _bars_top(app) != at_rest, 5,
                   "dragging today's list up left the bars where they were")
    r.shot("03a1_bars_rolled_away")
    # On, day after day, to one without cards: its list cannot move.
    for _ in range(10):
        ui.drag((wx + ww * 3 // 4, y), (wx + ww // 5, y), steps=12)
        # The page slides in (300 ms) and shows its day once it has loaded.
        time.sleep(ui.scaled(0.5))
        app.wait_gone("Loading data...", "label", timeout=10)
        if app.exists("No Events", "label"):
            break
    expect(app.exists("No Events", "label"), "no day without cards within ten days of today")
    r.shot("03a2_day_without_cards")
    # Dragged down, the list that cannot move brings the bars back, date strip and all.
    message = ui.centre(app.find("No Events", "label"))
    ui.drag((x, message[1] - wh // 6), (x, message[1] + wh // 6), steps=12)
    app.wait_until(lambda: _bars_top(app) == at_rest, 5,
                   "dragging the day without cards down did not bring the bars back")
    r.shot("03a3_bars_back")
    # Rolled away again, the wheel turned up over the list that cannot move brings them back;
    # and so does the keyboard, as Tab goes on into them.
    ui.drag((x, y), (x, y - wh // 3), steps=12)
    app.wait_until(lambda: _bars_top(app) != at_rest, 5, "dragging the list up left the bars")
    ui.wheel((x, y), -1)
    app.wait_until(lambda: _bars_top(app) == at_rest, 5,
                   "the wheel turned up over the day without cards left the bars away")
    ui.drag((x, y), (x, y - wh // 3), steps=12)
    app.wait_until(lambda: _bars_top(app) != at_rest, 5, "dragging the list up left the bars")
    for _ in range(40):
        ui.key("Tab")
        time.sleep(0.1)
        if app.settled_top("Calendar type and filter", gone_settles=True) == at_rest:
            break
    focus = app.focused()
    expect(_bars_top(app) == at_rest and focus is not None,
           f"Tab went on without bringing the bars back (the focus on {focus})")
    r.shot("03a4_bars_back_by_tab")
    # The date strip is back: today is a tap away.
    app.press(_cell_name())
    app.find(ui.day_pill_name(), "push button")


@road.step("the calendar's menus: month, type and filter, add, options")
def calendar_menus(r):
    app = r.app
    app.press(ui.day_pill_name())
    app.find("Close the menu", "push button", contains=True)
    r.shot("03b_month_chooser")
    ui.key("Escape")
    app.wait_gone("Close the menu", "push button", contains=True)
    app.press("Calendar type and filter")
    app.press("Next meeting", "menu item")
    app.wait_until(lambda: app.find("Calendar type and filter").description == "Next", 5,
                   "the type pill saying Next")
    r.shot("03c_next_filter")
    app.press("Show all", "menu item")
    ui.key("Escape")
    app.wait_gone("Next meeting", "menu item")
    app.press("Add to Calendar")
    for name in ("Memo", "Event", "Cancel"):
        app.find(name, "push button")
    r.shot("03d_add_to_calendar")
    app.press("Cancel")
    app.wait_gone("Memo", "push button")
    app.press("Calendar options")
    all_on = app.find("All on", "push button", contains=True)
    x, _, w, _ = ui.extents(all_on)
    wx, _, ww, _ = app.window_extents()
    expect(x + w <= wx + ww, f"the options drawer's All on stands {x + w - wx - ww} px past "
                             f"the window's right edge")
    r.shot("03e_options")
    ui.key("Escape")


def _resize_window(app, width, height):
    """Drags the window's lower right corner until the window is `width` x `height`, as a
    person would; answers the size it had before."""
    wx, wy, ww, wh = app.window_extents()
    # The corner's grip lies within the window's last few pixels.
    corner = (wx + ww - 3, wy + wh - 3)
    ui.drag(corner, (corner[0] + width - ww, corner[1] + height - wh), steps=8)
    app.wait_until(lambda: app.window_extents()[2:] == (width, height), 5,
                   lambda: f"the window stayed {app.window_extents()[2:]} wide and high, "
                           f"not {width} x {height}")
    return ww, wh


def _turn_until_whole(app, name, role, point, turns=8):
    """The control `name`, wholly in the window, turning the wheel at `point` down until it
    is."""
    def whole(node):
        wx, wy, ww, wh = app.window_extents()
        x, y, w, h = ui.extents(node)
        return wx <= x and x + w <= wx + ww and wy <= y and y + h <= wy + wh

    for _ in range(turns):
        found = app.matches(name, role, limit=1)
        if found and whole(found[0]):
            return found[0]
        ui.wheel(point, 3)
        time.sleep(0.2)
    found = app.matches(name, role, limit=1)
    expect(found and whole(found[0]),
           f"the {role} {name!r} is not wholly in the window "
           f"{app.window_extents()}: {[ui.extents(node) for node in found]}")
    return found[0]


@road.step("at the narrowest window every row of the type-and-filter menu and every day of the "
           "month chooser can be reached")
def calendar_menu_narrow(r):
    app = r.app
    # The window's least size.
    before = _resize_window(app, 600, 450)
    app.press("Calendar type and filter")
    first = app.find("Day", "menu item")
    r.shot("03e1_type_menu_narrow")
    # The last row lies wholly in the window, at once or once the menu is turned down to it.
    custom = _turn_until_whole(app, "Custom", "menu item", ui.centre(first))
    r.shot("03e2_type_menu_narrow_end")
    # Chosen, it is on and the menu stays open; then Show all is chosen again.
    ui.do(custom)
    app.wait_until(lambda: ui.checked(app.find("Custom", "menu item")), 5, "Custom is not on")
    show_all = app.find("Show all", "menu item")
    ui.do(show_all)
    app.wait_until(lambda: ui.checked(app.find("Show all", "menu item")), 5,
                   "Show all is not on again")
    ui.key("Escape")
    app.wait_gone("Show all", "menu item")
    # The month chooser ends within the window too; the wheel over it scrolls it and chooses
    # no other day.
    app.press(ui.day_pill_name())
    close = app.find("Close the menu", "push button", contains=True)
    card_top = ui.extents(close)[1]
    wx, wy, ww, wh = app.window_extents()
    r.shot("03e3_month_chooser_narrow")
    over = (wx + ww // 2, (card_top + wy + wh) // 2)
    # A day below the chooser's edge is cut off and told off screen, as a person sees it: the
    # wheel brings it in, and turns no month on the way.
    name = _last_of_month_name()

    def whole_last():
        for day in app.reported_showing(name, "push button"):
            if _seen_part(day) == ui.extents(day):
                return day
        return None

    last = whole_last()
    for _ in range(8):
        if last:
            break
        ui.wheel(over, 3)
        time.sleep(0.2)
        last = whole_last()
    if not last:
        month = datetime.date.today().strftime(", %B ")
        year = f", {datetime.date.today().year}"
        expect([d for d in app.reported_showing(month, "push button", contains=True)
                if ui._name(d).endswith(year)],
               "the wheel over the month chooser turned it to another month: this month is gone")
    expect(last, f"the wheel did not bring {name!r} whole into the month chooser")
    x, y, w, h = ui.extents(last)
    expect(y + h <= wy + wh, f"the month chooser runs {y + h - wy - wh} px past the window")
    ui.wheel(over, -10)
    app.find(ui.day_pill_name(), "push button", timeout=2)
    r.shot("03e4_month_chooser_narrow_turned")
    ui.key("Escape")
    app.wait_gone("Close the menu", "push button", contains=True)
    _resize_window(app, *before)


def _seen_part(node):
    """The part of `node` on the screen that the views around it let show (x, y, width,
    height), None for none: a row below the end of the list it scrolls in shows nothing."""
    x, y, w, h = ui.extents(node)
    left, top, right, bottom = x, y, x + w, y + h
    above = node.parent
    while above is not None and above.getRoleName() != "application":
        try:
            bx, by, bw, bh = ui.extents(above)
        except Exception:
            bx = None
        if bx is not None:
            left, top = max(left, bx), max(top, by)
            right, bottom = min(right, bx + bw), min(bottom, by + bh)
        above = above.parent
    return (left, top, right - left, bottom - top) if right > left and bottom > top else None


def _last_of_month_name():
    """The last day of this month as the month chooser names it ("Thursday, December 31,
    2026")."""
    today = datetime.date.today()
    following = (today.replace(day=28) + datetime.timedelta(days=4)).replace(day=1)
    day = following - datetime.timedelta(days=1)
    return f"{day.strftime('%A, %B')} {day.day}, {day.year}"


def _open_stand_up(app):
    """The stand-up's page, opened from its card. The menus before may have put the list back
    at its top, and the running meeting's cards come before the stand-up once it has
    passed."""
    _scroll_to_card(app, "Daily stand-up")
    app.press("Daily stand-up", "push button", contains=True)
    app.find("Date & time", "push button", timeout=10)


@road.step("a calendar card opens its meeting's page, and Back returns to the day")
def calendar_card_page(r):
    app = r.app
    _open_stand_up(app)
    app.find("Back", "push button")
    app.find("Summary", "push button")
    app.find("Daily stand-up", "label", contains=True)
    r.shot("03f_card_meeting_page")
    app.press("Back")
    app.find(ui.day_pill_name(), "push button")
    _scroll_to_card(app, "Daily stand-up")
    app.wait_gone("Date & time", "push button")


@road.step("a meeting's Discussion counts the messages its discussion holds")
def meeting_discussion_count(r):
    app = r.app
    _open_stand_up(app)

    def counted():
        # The pill's words, left to right: "Discussion (" then the unread and "/" when some
        # are, then the total and ")"; "*" until the counts have come. The row is built anew
        # when they come: the pill is looked up each time.
        pills = app.matches("Discussion", limit=1)
        if not pills:
            return None
        words = app.matches(role="label", within=pills[0])
        shown = "".join(ui.text_of(node) for node in sorted(words, key=lambda n: ui.extents(n)[0]))
        found = re.search(r"\((?:\d+/)?(\d+)\)", shown)
        return int(found.group(1)) if found else None

    total = app.wait_until(counted, 10, "the Discussion pill shows no count")
    expect(total > 0, "the stand-up's discussion counts no message")
    r.shot("03f1_meeting_discussion_count")
    ui.click(ui.centre(app.find("Discussion")))
    app.find("Message", "text", timeout=10)

    # The discussion opens on its newest messages; the list is turned up until it shows no
    # message not seen before.
    def shown():
        return app.reported_showing("", "list item", contains=True)

    app.wait_until(shown, 10, "the discussion shows no message")
    wx, wy, ww, wh = app.window_extents()
    seen, still = set(), 0
    for _ in range(20):
        before = len(seen)
        seen |= {ui.text_of(item) for item in shown()}
        still = still + 1 if len(seen) == before else 0
        if still == 2:
            break
        ui.wheel((wx + ww // 2, wy + wh // 2), -3)
        time.sleep(ui.scaled(0.3))
    expect(len(seen) == total, f"the discussion holds {len(seen)} messages, its pill counts {total}")
    r.shot("03f2_meeting_discussion")
    app.press("Back")
    app.find("Date & time", "push button", timeout=10)
    app.press("Back")
    app.find(ui.day_pill_name(), "push button", timeout=10)


@road.step("a meeting's Add more opens the person picker with its filter")
def person_picker(r):
    app = r.app
    _open_stand_up(app)
    # The attendees in the header open the attendee editor further down the page.
    app.press("Attendees")
    wx, wy, ww, wh = app.window_extents()
    app.scroll_to("Add more", "push button", (wx + ww // 2, wy + wh * 3 // 4))
    # Each involvement chooser reads whole (its longest choice, "Coordinator", included).
    app.find(": Head", "combo box", contains=True)
    r.shot("03h0_attendee_editor")
    app.press("Add more")
    field = app.find("Filter", "text", timeout=10)
    picker = app.find("Choose people", "dialog")
    app.find("Ann", "push button", contains=True)
    r.shot("03h_person_picker")
    # The list narrows as a filter is typed; the field stays where it is.
    top = ui.extents(field)[1]
    app.type_into(field, "mi")
    app.find("Mia", "push button", contains=True, within=picker)
    app.wait_until(lambda: not app.matches("Ann", "push button", within=picker, contains=True),
                   5, "the filter left Ann in the list")
    moved = ui.extents(app.find("Filter", "text"))[1] - top
    expect(moved == 0, f"the person picker's filter field moved {moved} px as the list narrowed")
    app.press("Cancel")
    app.wait_gone("Filter", "text")
    app.press("Back")
    app.find(ui.day_pill_name(), "push button", timeout=10)


@road.step("a card reads its attendees and their pictures; a memo's strip marks it done")
def calendar_card_parts(r):
    app = r.app
    # The card draws the pictures itself and shows them as parts of its own.
    _scroll_to_card(app, "Daily stand-up")
    app.find("Ann, Bo, Carla, Dev", "label", contains=True)
    app.find("Carla", "image", contains=True)
    # The pictures of the running meeting's countdown and of a card's project are named images
    # (told of while the card is in view).
    _scroll_to_card(app, "Steel supplier call")
    # At a large text the card's foot, where the countdown is, may still lie below the list's
    # edge: a notch at a time brings it in.
    wx, wy, ww, wh = app.window_extents()
    app.scroll_to("Ends in", "image", (wx + ww // 2, wy + wh * 3 // 4), clicks=1)
    expect(app.reported_showing("Harbour Bridge Renovation", "image"),
           "no picture named by its project in a card's project pill")
    _scroll_to_card(app, "Bring the signed permits")
    app.press("Mark memo done")
    app.find("Mark memo open", "push button", timeout=10)
    r.shot("03g_memo_done")
    app.press("Mark memo open")
    app.find("Mark memo done", "push button", timeout=10)


def _scrolled(field):
    """Where a text field's own scroll bar stands: "top", "end", "between", or None without one.
    It counts lines: at the end the last one may stand a line short of the maximum, at the
    bottom edge."""
    for node in ui.walk(field, clip=False):
        if node is not field and node.getRoleName() == "scroll bar":
            value = node.queryValue()
            if value.currentValue <= value.minimumValue:
                return "top"
            return "end" if value.currentValue >= value.maximumValue - 1 else "between"
    return None


@road.step("a memo of 20,000 lines shows from its first line and takes typing at its end")
def long_memo(r):
    app = r.app
    title = "Bring the signed permits"
    _scroll_to_card(app, title)
    app.press(title, "push button", contains=True)
    field = app.find("Memo text", "text", timeout=10)
    original = ui.text_of(field)
    # Put in whole, as a paste would: the service takes a single command in the address of its
    # request, too short for such a memo, so it is not saved.
    diary = "\n".join([title] + [f"Entry {i}: crane slot at the north gate, deliveries before nine"
                                  for i in range(2, LONG_MEMO_LINES + 1)])
    app.set_text(field, diary)
    app.wait_until(lambda: ui.text_of(field) == diary, 10, "the memo's 20,000 lines in the field")
    expect(_scrolled(field) == "top", "the long memo does not show from its first line")
    r.shot("03h_long_memo")
    app.focus(field)
    field.queryText().setCaretOffset(len(diary))
    ui.type_text(" and the crane")
    app.wait_until(lambda: ui.text_of(field).endswith(" and the crane"), 5,
                   "the typing at the end of the long memo")
    app.wait_until(lambda: _scrolled(field) == "end", 5, "the long memo scrolled to its end")
    r.shot("03i_long_memo_end")
    # The caret placed as a screen reader places it: the view follows it.
    field.queryText().setCaretOffset(0)
    app.wait_until(lambda: _scrolled(field) == "top", 5, "the first line again with the caret")
    # As it was: nothing changed, nothing is sent.
    app.set_text(field, original)
    app.press("Back")
    app.find(ui.day_pill_name(), "push button", timeout=15)
    _scroll_to_card(app, title)


@road.step("the invitations list shows each card with its reply buttons, and a reply takes")
def calendar_invitations(r):
    app = r.app
    badge = app.find("Invitations: ", "push button", contains=True)
    waiting = int(badge.name.split(": ")[1])
    app.press(badge.name)
    # The answer each waits for is shown on, not as a button to press.
    app.find("Undecided", "panel", timeout=10)
    r.shot("07b_invitations")
    app.press("Maybe")
    # The answered invitation no longer waits: the badge counts one less.
    app.press("Back")
    app.find(f"Invitations: {waiting - 1}", "push button", timeout=10)
    app.find(ui.day_pill_name(), "push button")


def _new_memo(app):
    """A new memo from the calendar's Add to Calendar menu: its text field."""
    app.press("Add to Calendar")
    app.press("Memo")
    return app.find("Memo text", timeout=10)


def _back_to_day(app):
    app.press("Back")
    app.find(ui.day_pill_name(), "push button", timeout=10)


@road.step("a memo made from Add to Calendar shows in its day and opens with its text")
def calendar_new_memo(r):
    app = r.app
    field = _new_memo(app)
    app.type_into(field, NEW_MEMO_FIRST)
    ui.key("Return")
    ui.type_text(NEW_MEMO_SECOND)
    app.wait_until(lambda: NEW_MEMO_SECOND in ui.text_of(field), 5,
                   "the memo did not take its second line")
    r.shot("07c_new_memo_typed")
    _back_to_day(app)
    card = _scroll_to_card(app, NEW_MEMO_FIRST)
    expect(NEW_MEMO_SECOND in card.name, f"the memo's card reads {card.name!r}")
    r.shot("07d_new_memo_card")
    # Opened again from its card, it shows the text as typed.
    ui.do(card)
    field = app.find("Memo text", timeout=10)
    app.wait_until(lambda: ui.text_of(field) == NEW_MEMO_FIRST + "\n" + NEW_MEMO_SECOND, 5,
                   lambda: f"the memo opened with {ui.text_of(field)!r}")
    _back_to_day(app)


@road.step("a blank memo left through a minimised window keeps what is typed after it")
def calendar_memo_after_pause(r):
    app = r.app
    field = _new_memo(app)
    # The window's own Minimize: the client hears the pause at once (its window state turns
    # minimised) and drops the blank memo, while its page stays open. Without a window manager
    # the window stays on the screen, as if restored at once.
    app.press("Minimize")
    app.type_into(field, PAUSED_MEMO)
    app.wait_until(lambda: PAUSED_MEMO in ui.text_of(field), 5, "the memo did not take the text")
    _back_to_day(app)
    _scroll_to_card(app, PAUSED_MEMO)
    r.shot("07e_memo_after_pause")


def _open_design_review(app):
    """The design review's page, opened from its card; answers a point over the page's list
    for the wheel."""
    _scroll_to_card(app, "Design review")
    app.press("Design review", "push button", contains=True)
    app.find("Summary", "push button", timeout=10)
    wx, wy, ww, wh = app.window_extents()
    return (wx + ww // 2, wy + wh * 3 // 4)


# Typed into the design review's sections one after the other, each opened by a click that
# leaves the pointer resting on the section while the page rebuilds its sections: (section,
# its field, the text).
POINTER_SECTIONS = (("Summary", "Meeting summary", " with the beam options"),
                    ("Agenda", "Agenda", "Beams first, then the footpath plan"),
                    ("Location", "Location", ", room Harbour 2"))


@road.step("a meeting's sections opened by the pointer one after another keep what is typed")
def meeting_sections_by_pointer(r):
    app = r.app
    over_list = _open_design_review(app)
    for section, field_name, text in POINTER_SECTIONS:
        # Turned into view with the wheel as a person would, then clicked; the pointer stays.
        ui.click(ui.centre(_turn_until_whole(app, section, "push button", over_list)))
        # The open section may reach below the window: its field is turned into view too.
        app.wait_until(lambda: app.reported_showing(field_name, "text"), 10,
                       f"the {section} field did not open")
        field = _turn_until_whole(app, field_name, "text", over_list)
        app.wait_until(lambda: field.getState().contains(ui.pyatspi.STATE_FOCUSED), 5,
                       f"the {section} field did not take the keyboard focus")
        ui.type_text(text)
        app.wait_until(lambda: text in ui.text_of(field), 5,
                       f"the {section} field did not take {text!r}")
    # The location is completed with Enter; the summary and the agenda were saved as the next
    # section opened.
    ui.key("Return")
    app.wait_gone("Location", "text")
    # Opened anew from its card, the meeting shows every text typed: each save was taken.
    _back_to_day(app)
    _scroll_to_card(app, "Design review")
    app.press("Design review", "push button", contains=True)
    for _, _, text in POINTER_SECTIONS:
        app.scroll_to(text.strip(" ,"), "label", over_list, contains=True)
    r.shot("14a_meeting_sections_reopened")
    # The summary as it was, for the steps that find the meeting's channel by it; at a large
    # text scale the page turned down to the location leaves its summary above the window.
    ui.do(app.scroll_to("Summary", "push button", over_list, turns=8, clicks=-5))
    field = app.find("Meeting summary", "text")
    app.set_text(field, "Design review")
    app.focus(field)
    ui.key("Return")
    app.wait_gone("Meeting summary", "text")
    _back_to_day(app)


# Typed into the design review's Agenda after a double click on its closed section.
DOUBLE_CLICKED_AGENDA = "Check the handrails"


@road.step("a double click on a closed section opens it for typing, and the text is kept")
def meeting_section_double_click(r):
    app = r.app
    over_list = _open_design_review(app)
    section = _turn_until_whole(app, "Agenda", "push button", over_list)
    # On the section's title, as a person aims.
    ui.double_click(ui.centre(app.find("Agenda", "label", within=section)))
    field = app.wait_until(lambda: next(iter(app.matches("Agenda", "text", limit=1)), None), 10,
                           "the double-clicked Agenda did not open")
    app.wait_until(lambda: field.getState().contains(ui.pyatspi.STATE_FOCUSED), 5,
                   "the double-clicked Agenda's field did not take the keyboard focus")
    ui.key("Return")
    ui.type_text(DOUBLE_CLICKED_AGENDA)
    app.wait_until(lambda: DOUBLE_CLICKED_AGENDA in ui.text_of(field), 5,
                   "the double-clicked Agenda did not take what was typed")
    # Still open a moment later: no click of the double click closed it.
    time.sleep(ui.scaled(0.5))
    expect(app.exists("Agenda", "text"), "the double-clicked Agenda closed again")
    r.shot("14b_double_clicked_agenda")
    # Saved as the page closes: opened anew, the meeting shows it.
    _back_to_day(app)
    _scroll_to_card(app, "Design review")
    app.press("Design review", "push button", contains=True)
    app.scroll_to(DOUBLE_CLICKED_AGENDA, "label", over_list, contains=True)
    _back_to_day(app)


@road.step("the services button opens the grid of sections")
def services_grid(r):
    app = r.app
    app.press("Services")
    for section in ("Forum", "Calendar", "Files", "Tasks"):
        app.find(section, "push button")
    app.find("Close services", "push button")
    # The people above the icons show whole, their last-online times too, also in a short
    # window at a large text scale.
    icons_top = ui.extents(app.find("Forum", "push button"))[1]
    times = app.wait_until(lambda: app.matches("0m", "label"), 5,
                           "no person seen online just now shows above the icons")
    for shown in times:
        x, y, w, h = ui.extents(shown)
        expect(y + h <= icons_top,
               f"a person's time ends at {y + h}, under the icons that start at {icons_top}")


@road.step("a section worked on the web opens its page in the browser")
def web_section(r):
    app = r.app
    files = app.find("Files", "push button")
    expect("opens on the web" in files.description,
           f"the Files section does not say it opens on the web ({files.description!r})")
    ui.do(files)
    app.find("This feature is supported on our website.", "label")
    r.shot("04a_web_or_text_only")
    app.press("Web")
    opened = r.wait_for_browser()
    expect(opened.startswith(r.session.service),
           f"the browser was asked for {opened!r}, not a page of the service")
    app.wait_gone("This feature is supported on our website.", "label")


@road.step("the chat section lists the unread messages")
def chat_overview(r):
    app = r.app
    app.press("Forum")
    app.find("Chat mode: Unread", "push button", contains=True, timeout=15)
    app.find_text("Beam delivery is booked")


@road.step("the filter bar's project box opens the project picker with its grey hint")
def project_picker(r):
    app = r.app
    app.press("Pick a project...")
    field = app.find("Search projects", "text")
    app.find("Done", "push button")
    shot = r.shot("05a_project_picker")
    # The hint stands in the field in the hint grey: on the light card its darkest ink, on the
    # dark one its brightest, is grey, neither black nor white (past the caret at its start).
    x, y, w, h = ui.extents(field)
    wx, wy = app.window_extents()[:2]
    mean, darkest, brightest = _grey_range(shot, (x - wx + w // 8, y - wy, w // 3, h))
    ink = darkest if brightest - mean < mean - darkest else brightest
    expect(0.45 <= ink <= 0.85, f"the hint's ink is {ink:.2f} bright, not grey")
    ui.key("Escape")
    app.wait_gone("Search projects", "text")


def _grey_range(path, box):
    """The mean, the darkest and the brightest grey (0 to 1) within `box` (x, y, width,
    height) of a picture."""
    x, y, w, h = box
    answer = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                             "-colorspace", "Gray", "-format",
                             "%[fx:mean] %[fx:minima] %[fx:maxima]", "info:"],
                            capture_output=True, text=True, check=True)
    mean, low, high = answer.stdout.split()
    return float(mean), float(low), float(high)


@road.step("a message's picture in the chat list shows at its size")
def overview_picture(r):
    app = r.app
    wx, wy, ww, wh = app.window_extents()
    over_list = (wx + ww // 2, wy + wh * 3 // 4)
    photo = None
    for _ in range(30):
        try:
            photo = app.find_text("East pier bearings this morning", timeout=0.3)
            break
        except StepFailure:
            ui.wheel(over_list, 2)
    expect(photo is not None, "the message with the photo did not come into view")
    # The service's photo is 220 px high: its message grows by it once it has arrived. The
    # message itself is measured: its text says it is that high even where the row kept its
    # old height and cut the photo off.
    bubble = ui.ancestor(photo, "list item")
    app.wait_until(lambda: ui.extents(bubble)[3] >= 220, 10,
                   lambda: f"the photo's message is {ui.extents(bubble)[3]} px high in the list")
    r.shot("05b_overview_picture")
    for _ in range(25):
        ui.wheel(over_list, -3)


@road.step("the mode menu changes the chat mode")
def chat_mode(r):
    app = r.app
    # Esc closes the open menu.
    app.press("Chat mode: Unread", contains=True)
    app.find("Hot", "menu item", contains=True)
    ui.key("Escape")
    app.wait_gone("Hot", "menu item", contains=True)
    app.press("Chat mode: Unread", contains=True)
    unread = app.find("Unread", "menu item", contains=True)
    expect(ui.checked(unread), "the mode menu does not show Unread as the current mode")
    # The other modes show their counts, loaded as the menu opens.
    app.find("Hot (", "menu item", contains=True)
    app.wait_gone("Hot (*)", "menu item", timeout=5)
    r.shot("06a_mode_menu")
    app.press("Hot", "menu item", contains=True)
    app.find("Chat mode: Hot", "push button", contains=True)
    app.wait_gone("Unread", "menu item", contains=True)


@road.step("dragging the list rolls the bars up, releasing snaps them")
def rollup(r):
    app = r.app
    bar = app.find("Chat mode: Hot", "push button", contains=True)
    _, bar_top, _, bar_height = ui.extents(bar)
    wx, wy, ww, _ = app.window_extents()
    # From a point of the list well below the bars, upwards by 95 px.
    x, y = wx + ww // 2, bar_top + bar_height + 200
    ui.drag((x, y), (x, y - 95), steps=10)
    # Rolled away whole, the bar is out of sight and no longer told showing (None).
    rolled = app.settled_top("Chat mode: Hot", contains=True, gone_settles=True)
    title_bottom = ui.extents(app.find("Corvane", "label"))[1] + \
        ui.extents(app.find("Corvane", "label"))[3]
    expect(rolled != bar_top, "a drag of 95 px did not roll the bars up")
    expect(rolled is None or rolled + bar_height <= title_bottom,
           f"after the drag the mode bar rests half rolled up at y={rolled} (at rest y={bar_top}, "
           f"the title bar ends at y={title_bottom})")
    r.shot("07a_rolled_up")
    ui.drag((x, y - 95), (x, y + 60), steps=10)
    back = app.settled_top("Chat mode: Hot", contains=True)
    expect(back == bar_top, f"dragging back down left the mode bar at y={back}, not {bar_top}")


@road.step("a channel's header opens the channel")
def channel(r):
    app = r.app
    app.press("Harbour Bridge Renovation", "push button")
    app.find("General Chat", contains=True)
    app.find("Message", "text")
    send = app.find("Send", "push button")
    expect(not send.getState().contains(ui.pyatspi.STATE_ENABLED),
           "Send can be pressed while there is nothing to send")


@road.step("a message's picture loads from the service, one from elsewhere stays blank")
def chat_picture(r):
    app = r.app
    photo = app.find_text("East pier bearings this morning", timeout=10)
    blank = app.find_text("The 1962 drawing of the pier", timeout=10)
    # The service's photo is 220 px high: its message grows by it once it has arrived (the
    # message measured, as in the chat list). The drawing's address is not fetched and takes
    # no room.
    bubble = ui.ancestor(photo, "list item")
    app.wait_until(lambda: ui.extents(bubble)[3] >= 220, 10,
                   lambda: f"the photo's message is {ui.extents(bubble)[3]} px high: "
                           "the picture did not arrive")
    line = ui.extents(blank)[3]
    expect(line < 120, f"the message with the picture that is not fetched is {line} px high")


@road.step("a message's link opens in the browser, by the pointer and by its name")
def chat_link(r):
    app = r.app
    address = "https://files.demo.corvane.test/harbour/schedule-v4.xlsx"
    photo = app.find_text("East pier bearings this morning")
    over_list = ui.centre(photo)

    def link_on_screen():
        links = app.matches("schedule-v4.xlsx", "link", limit=1)
        if not links:
            # The message with the link is just above the photo's: up a little.
            ui.wheel(over_list, -1)
        return links[0] if links else None

    link = app.wait_until(link_on_screen, 10, "the message's link did not come into view")

    def opened_count():
        try:
            with open(r.session.opened_file) as f:
                return len(f.read().split())
        except OSError:
            return 0

    for press in (lambda: ui.click(ui.centre(link)), lambda: ui.do(link)):
        before = opened_count()
        press()
        app.wait_until(lambda: opened_count() > before, 5,
                       "the link did not ask the browser to open its address")
        opened = r.wait_for_browser()
        expect(opened == address, f"the link opened {opened!r}, not {address!r}")
    r.shot("14a_link_opened")
    # Back down to the newest message for the posts that follow.
    for _ in range(12):
        ui.wheel(over_list, 3)


@road.step("a post with markup on two lines shows as typed")
def post(r):
    app = r.app
    field = app.find("Message", "text")
    app.type_into(field, POST_FIRST)
    ui.key("Return")
    ui.type_text(POST_SECOND)
    app.press("Send")
    shown = app.find_text(POST_SECOND, timeout=10)
    text = ui.text_of(shown).replace("\u2028", "\n")
    expect(POST_FIRST + "\n" + POST_SECOND in text,
           f"the post shows as {text!r}, not as typed on two lines")


@road.step("a file uploads through the file picker")
def upload(r):
    app = r.app
    path = os.path.join(r.run_dir, UPLOAD_NAME)
    with open(path, "w") as f:
        f.write("Notes from the main road.\n")
    app.press("Attach a file")
    app.press("Upload File", "menu item")
    name_field = app.find("File name:", "text", timeout=10)
    app.set_text(name_field, path)
    app.press("Open")
    app.wait_gone("File name:", "text")
    # Send waits until the upload has ended, then posts the file's link.
    send = app.find("Send", "push button")
    app.wait_until(lambda: send.getState().contains(ui.pyatspi.STATE_ENABLED), 10,
                   "Send did not become available after the upload")
    ui.do(send)
    posted = app.find_text(UPLOAD_NAME, timeout=10)
    bubble = ui.ancestor(posted, "list item")
    expect(bubble is not None, f"the file's name shows outside any message: {ui.describe(posted)}")
    # Posted as a link named by the file, not as its bare address.
    app.find(UPLOAD_NAME, "link", within=bubble)
    text = ui.text_of(posted)
    expect("files.cgi" not in text, f"the message shows the file's address: {text!r}")


@road.step("a message's More opens the message dialog")
def message_dialog(r):
    app = r.app
    bubble = ui.ancestor(app.find_text(UPLOAD_NAME), "list item")
    app.press("More", within=bubble)
    app.find("Priority", "label")
    app.find("Hot", "menu item")
    app.find("Project tags", "text")
    r.shot("11a_message_dialog_open")
    app.press("Cancel")
    app.wait_gone("Priority", "label")


@road.step("a person's picture opens the person's card")
def person_dialog(r):
    app = r.app

    def another_persons_picture():
        """The newest message of someone else whose picture is on screen, and that picture."""
        for bubble in reversed(app.matches("Message from", "list item", contains=True)):
            person = bubble.name[len("Message from "):].split(",")[0]
            if person == "Ann":
                continue
            pictures = app.matches(person, "push button", within=bubble, contains=True, limit=1)
            if pictures:
                return bubble, person
        return None

    bubble, person = app.wait_until(another_persons_picture, 10,
                                    "no message of another person shows its picture")
    picture = app.find(person, "push button", within=bubble, contains=True)
    full_name = picture.name
    ui.do(picture)
    app.find("Corvane member", "label")
    app.find(full_name, "label")
    r.shot("12a_person_dialog_open")
    app.press("Close the dialog")
    app.wait_gone("Corvane member", "label")
    # Esc closes an open dialog too.
    ui.do(app.find(person, "push button", within=bubble, contains=True))
    app.find("Corvane member", "label")
    ui.key("Escape")
    app.wait_gone("Corvane member", "label")


@road.step("the channel's Back returns to the chat overview")
def channel_back(r):
    app = r.app
    app.press("Back")
    app.find("Chat mode:", "push button", contains=True)
    app.wait_gone("Message", "text")


@road.step("an event channel's title opens the meeting's page")
def event_title(r):
    app = r.app
    bar = app.find("Chat mode:", "push button", contains=True)
    _, bar_top, _, bar_height = ui.extents(bar)
    wx, _, ww, _ = app.window_extents()
    title = app.scroll_to("Design review", "push button", (wx + ww // 2, bar_top + bar_height + 200))
    ui.do(title)
    app.find("Back", "push button")
    for section in ("Project", "Summary", "Date & time"):
        app.find(section, "push button")
    app.find("Show Settings menu", "push button")
    r.shot("13a_meeting_page")


@road.step("the meeting's summary is edited in place and shown at once")
def meeting_summary(r):
    app = r.app
    app.press("Summary")
    field = app.find("Meeting summary", "text")
    app.set_text(field, MEETING_SUMMARY)
    app.focus(field)
    ui.key("Return")
    app.wait_gone("Meeting summary", "text")
    # The header and the closed section show the saved summary.
    app.find(MEETING_SUMMARY, "label")
    r.shot("13b_meeting_summary_saved")


@road.step("Date & time opens the duration dialog, and Cancel leaves the meeting as it was")
def meeting_duration(r):
    app = r.app
    app.press("Date & time")
    app.find("All day", contains=True)
    r.shot("13c_duration_dialog")
    app.press("Cancel")
    app.wait_gone("Cancel", "push button")


@road.step("a person picked while a chat message arrives joins the meeting's attendees")
def meeting_add_attendee(r):
    app = r.app
    app.press("Attendees", contains=False)
    r.shot("13c0_attendee_editor")
    wx, wy, ww, wh = app.window_extents()
    ui.do(app.scroll_to("Add more", "push button", (wx + ww // 2, wy + wh * 3 // 4)))
    app.find("Choose people", timeout=10)
    r.shot("13c1_person_picker")
    # A message of the team arrives meanwhile; the page hears of it at the next change poll
    # (every 10 s) and is built anew under the open picker.
    with urllib.request.urlopen(r.session.service + "/standin/chat/arrive", timeout=5) as reply:
        expect(reply.status == 200, f"the stand-in did not post a message ({reply.status})")
    time.sleep(ui.scaled(12))
    app.press(ADDED_ATTENDEE, contains=True, within=app.find("People", timeout=5))
    app.press("OK")
    app.wait_gone("Choose people")
    # The editor's new row, at the end of its list.
    app.scroll_to(ADDED_ATTENDEE, "label", ui.centre(app.find("Add more")))
    # The newcomer coordinates, the longest of the involvements: its chooser reads it whole.
    r.shot("13c2_attendee_added")
    # Closed by a tap on another section, the list is saved and shows the new attendee. The
    # section stands above the long list, scrolled out of sight: looked for upwards.
    wx, wy, ww, wh = app.window_extents()
    ui.do(app.scroll_to("Date & time", "push button", (wx + ww // 2, wy + wh * 3 // 4),
                        clicks=-5))
    app.press("Cancel")
    app.wait_gone("Add more")
    wx, wy, ww, wh = app.window_extents()
    app.scroll_to(ADDED_ATTENDEE, "label", (wx + ww // 2, wy + wh * 3 // 4))


@road.step("a screen reader tells whose each involvement is, and opens the Discussion pill")
def meeting_screen_reader(r):
    app = r.app
    app.press("Attendees", contains=False)
    wx, wy, ww, wh = app.window_extents()
    app.scroll_to(ADDED_ATTENDEE, "label", (wx + ww // 2, wy + wh * 3 // 4))
    # Each row's chooser is named by its person and its value ("Bo: Required"), not by the
    # value alone.
    names = [node.name for node in app.matches(None, "combo box")]
    values = ("Head", "Coordinator", "Optional", "Required", "Watcher")
    expect(f"{ADDED_ATTENDEE}: Coordinator" in names and
           any(name.endswith(": Required") for name in names),
           f"the attendees' choosers read {names}")
    expect(all(name.partition(": ")[0] and name.partition(": ")[2] in values for name in names)
           and len(set(names)) == len(names),
           f"the attendees' choosers do not each tell whose they are: {names}")
    ui.do(app.scroll_to("Date & time", "push button", (wx + ww // 2, wy + wh * 3 // 4),
                        clicks=-5))
    app.press("Cancel")
    app.wait_gone("Add more")
    # The discussion button under the header and the Chat section's pill open the discussion
    # when pressed through the tree, as a tap does.
    for name in ("Discussion", "Open the discussion"):
        wx, wy, ww, wh = app.window_extents()
        pill = app.scroll_to(name, "push button", (wx + ww // 2, wy + wh * 3 // 4))
        actions = pill.queryAction()
        expect(actions.nActions and actions.getName(0) == "Press",
               f"the {name!r} pill cannot be pressed through the tree")
        app.press(name)
        app.find("Message", "text", timeout=10)
        app.press("Back")
        app.find("Show Settings menu", "push button", timeout=10)


@road.step("the meeting's drawer shows its permalinks, and the page leads back to the chat")
def meeting_drawer(r):
    app = r.app
    app.press("Show Settings menu")
    app.find("Delete", contains=True)
    app.find("Permalink", contains=True)
    r.shot("13d_meeting_drawer")
    # Looked up again after the picture: the drawer may have laid its rows out anew meanwhile,
    # and a row found before then is gone (a busy machine shows it).
    app.press("Permalink", role=None, contains=True)
    words = app.find("Use one of the links below to access this event", "label")
    r.shot("13e_permalink_dialog")
    # The dialog's own "Close", below its words (the window's is in the title bar).
    below = [node for node in app.matches("Close", "push button")
             if ui.extents(node)[1] > ui.extents(words)[1]]
    expect(below, "the permalink dialog has no Close button")
    ui.do(below[0])
    app.wait_gone("Use one of the links below to access this event", "label")
    ui.key("Escape")
    app.find("Chat mode:", "push button", contains=True)


@road.step("the avatar menu opens the settings")
def settings(r):
    app = r.app
    app.press("Account menu")
    app.press("Settings", "menu item")
    for entry in ("Profile", "Display", "Dev tools", "Privacy Policy"):
        app.find(entry, "push button")


@road.step("the dark theme switches the window dark", sets_look=True)
def dark_theme(r):
    app = r.app
    app.press("Display")
    light = mean_brightness(r.shot("15a_before_dark"))
    dark = app.find("Dark", "radio button")
    ui.do(dark)
    app.wait_until(lambda: ui.checked(dark) and not ui.checked(app.find("Light", "radio button"))
                   and not ui.checked(app.find("System", "radio button")), 5,
                   "Dark is not the only theme chosen")
    now = app.wait_until(lambda: _darker(r, light), 5,
                         lambda: f"the window did not turn dark (brightness {light:.2f})")
    expect(now < 0.5, f"the dark window is still bright ({now:.2f})")


def _darker(r, light):
    now = mean_brightness(r.shot("15b_dark"))
    return now if now < light - 0.3 else None


@road.step("the floating text button sets the text scale to 1.5", sets_look=True)
def text_scale(r):
    app = r.app
    app.press("Back")
    app.press("Dev tools")
    title = app.find("Dev Tools", "label")
    before = ui.extents(title)[3]
    ui.do(app.find("Show floating text size button", "check box"))
    # The rows are built anew with the new value: looked up again.
    app.wait_until(lambda: ui.checked(app.find("Show floating text size button", "check box")),
                   5, "the floating text button did not switch on")
    # Six presses go round the scales once. A press can reach a button whose view is being
    # replaced (the rows were just rebuilt) and be lost there; the button is then looked up
    # again and pressed once more, as a user would click again.
    for _ in range(10):
        button = app.find("Text scale:", "push button", contains=True)
        if button.name == "Text scale: 1.5":
            break
        ui.do(button)
        try:
            app.wait_gone(button.name, "push button", timeout=4)
        except StepFailure:
            pass
    app.find("Text scale: 1.5", "push button")
    after = app.wait_until(lambda: _grown(app, before), 5,
                           lambda: f"the title did not grow from {before} px")
    expect(after >= before * 1.3, f"the title grew from {before} to only {after} px at 1.5")


def _grown(app, before):
    height = ui.extents(app.find("Dev Tools", "label"))[3]
    return height if height > before else None


def _back_to(app, name, pages):
    """Back, page by page (at most `pages`), until the push button `name` shows."""
    for _ in range(pages):
        if app.exists(name, "push button"):
            return
        back = app.press("Back")
        app.wait_until(lambda: not ui.still_showing(back), 5, "Back did not leave the page")


@road.step("the scale page keeps its window buttons in view on its light bar")
def scale_page(r):
    app = r.app
    # From the settings list (after the dark theme and the text scale, one page further in).
    _back_to(app, "Scale", 3)
    app.press("Scale")
    app.find("PPI:", "label", contains=True, timeout=10)
    shot = r.shot("17a_scale_page")
    # The page is always light, in dark mode too; the minimise, maximise and close buttons at
    # the top right are drawn dark on its white bar, not white on white.
    minimize = ui.extents(app.find("Minimize", "push button"))
    wx, wy, ww = app.window_extents()[:3]
    box = (minimize[0] - wx, minimize[1] - wy, wx + ww - minimize[0], minimize[3])
    _, darkest, brightest = _grey_range(shot, box)
    expect(brightest > 0.9 and darkest < 0.4,
           f"the window buttons do not stand out on the bar ({darkest:.2f} to {brightest:.2f})")
    app.press("Back")
    app.wait_gone("PPI:", "label", contains=True)


@road.step("signing out asks first and returns to the sign-in page")
def sign_out(r):
    app = r.app
    # Back through the pages the road opened, to the services page.
    _back_to(app, "Account menu", 4)
    app.press("Account menu")
    app.press("Sign out", "menu item")
    question = app.find("Do you really wish to sign out of Corvane?", "label")
    r.shot("18a_sign_out_question")
    # One sentence on one line: the dialog takes the window's width less 20 on each side.
    width, height = ui.extents(question)[2:]
    expect(width >= 8 * height, f"the question is {width} by {height} px: on more than one line")
    app.press("Yes")
    app.find("Email", "text", timeout=10)
    app.find("Login", "push button")


@road.step("a memo typed just before the window closes is there after a restart")
def memo_kept_on_close(r):
    app = r.app
    app.set_text(app.find("Email", "text"), r.login[0])
    app.set_text(app.find("Password", "password text"), r.login[1])
    app.press("Login")
    # Signing in again returns to the section last open (the chat): over to the calendar.
    app.press("Services", timeout=15)
    app.press("Calendar")
    app.find(ui.day_pill_name(), "push button", timeout=15)
    app.press("Add to Calendar")
    app.press("Memo")
    field = app.find("Memo text", timeout=10)
    # Empty, the field shows its hint (at the hint size) and the date row its time.
    r.shot("19a_memo_new")
    app.type_into(field, MEMO_TEXT)
    app.wait_until(lambda: MEMO_TEXT in ui.text_of(field), 5, "the memo did not take the text")
    r.shot("19a_memo_typed")
    # The window's own Close, in the title bar: the process ends once the memo is created.
    app.press("Close")
    deadline = time.monotonic() + ui.scaled(15)
    while r.session.alive("client"):
        expect(time.monotonic() < deadline, "the client did not end after its window closed")
        time.sleep(0.1)
    # It ends cleanly: a crash on the way out (after the last window) is a crash all the same.
    code = r.session.exit_code("client")
    expect(code == 0, f"the client ended with {code} after its window closed")
    r.restart_client()
    app = r.app
    app.find(ui.day_pill_name(), "push button", timeout=20)
    # The memo sits at the time it was made, below the day's earlier cards.
    app.find("Harbour open day", "push button", contains=True, timeout=15)
    # The memos made earlier on the road are there as well.
    for memo in (MEMO_TEXT, NEW_MEMO_FIRST, PAUSED_MEMO):
        _scroll_to_card(app, memo)
    r.shot("19b_memo_after_restart")


if __name__ == "__main__":
    sys.exit(road.main())
