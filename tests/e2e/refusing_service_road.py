#!/usr/bin/python3
"""The refusing service road: the client against a service that refuses every change it sends,
in a real window.

Run by CTest as e2e_refusing_service_road; alone:

    /usr/bin/python3 tests/e2e/refusing_service_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e/refusing_service

The stand-in answers every command that changes something (the calendar's and the chat's) with
the service's failure answer (its --refuse). A person makes a memo, edits a meeting, answers an
invitation, and posts, reads, holds, tags and asks a chat message, with the pointer and the
keyboard: each refusal is told at the window's bottom, naming what did not stay and saying that
the service refused it, and nothing the person typed is lost.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ui  # noqa: E402  (found through the path above)
from ui import StepFailure, expect  # noqa: E402
from road import Road  # noqa: E402

# Every command by which the client changes something on the service.
REFUSED = ("calendar.event.set", "calendar.event.new", "calendar.event.delete",
           "calendar.event.state.set", "chat.postmsg", "chat.holdMessage", "chat.tagMessage",
           "chat.trackMessage", "chat.clearmessages", "chat.unclearmessages")

# About a minute and a half on a busy machine; the budget catches a hang.
road = Road("refusing service road", budget=180)
road.standin_args = ["--refuse", ",".join(REFUSED)]

# What the road types: a memo, words added to a meeting's summary, a message, a tag.
MEMO = "Ask the harbour master"
MEETING = "Design review"
SUMMARY_ADDED = " and the gangway"
POST = "Gangway delivered on Friday"
TAG = "gangway"
CHANNEL = "Harbour Bridge Renovation"
# What answers an invitation.
ANSWERS = ("Attending", "Maybe", "Decline")


def _texts(app):
    """What the showing nodes say: their names and descriptions (a notice is read so)."""
    said = []
    for root in app.windows():
        for node in ui.walk(root):
            for read in (lambda: node.name, lambda: node.description):
                try:
                    text = read() or ""
                except Exception:
                    continue
                if text:
                    said.append(text)
    return said


def _notices(app):
    """The notices showing now: what the window's bottom tells of a change that did not
    stay."""
    return [text for text in _texts(app) if text.startswith("Could not")]


def _refusal(app, names, timeout=15, also=()):
    """Waits for the notice that names what did not stay (one of `names`: a title, a text's
    start; and every one of `also`) and says that the service refused it; answers its text.
    The notice shows for a few seconds at the window's bottom, after those before it."""
    names = (names,) if isinstance(names, str) else tuple(names)
    seen = []

    def told():
        for text in _notices(app):
            if text not in seen:
                seen.append(text)
            if (any(name in text for name in names) and all(part in text for part in also)
                    and "refused" in text.lower()):
                return text
        return None

    try:
        return app.wait_until(told, timeout, "")
    except StepFailure:
        raise StepFailure(f"no notice names {' or '.join(map(repr, names))} as refused by the "
                          f"service; notices seen: {seen or 'none'}") from None


def _quiet(app):
    """Waits until no notice shows, so that the next one is the next action's."""
    app.wait_until(lambda: not _notices(app), 15, "a notice stays on screen")


def _back_to_day(app):
    app.press("Back")
    app.find(ui.day_pill_name(), "push button", timeout=10)


def _over_list(app):
    wx, wy, ww, wh = app.window_extents()
    return (wx + ww // 2, wy + wh * 3 // 4)


@road.step("signing in, which the service takes, reaches the calendar's day")
def sign_in(r):
    app = r.app
    app.type_into(app.find("Email", "text", timeout=20), r.login[0])
    app.type_into(app.find("Password", "password text"), r.login[1])
    ui.key("Return")
    app.find(ui.day_pill_name(), "push button", timeout=15)
    app.find("Harbour open day", "push button", contains=True, timeout=15)


@road.step("a memo made is refused and told; its text stays")
def memo_refused(r):
    app = r.app
    app.press("Add to Calendar")
    app.press("Memo")
    field = app.find("Memo text", timeout=10)
    app.type_into(field, MEMO)
    app.wait_until(lambda: MEMO in ui.text_of(field), 5, "the memo did not take the text")
    # Leaving the page makes the memo on the service, which refuses it.
    app.press("Back")
    r.shot("02a_memo_refused")
    _refusal(app, MEMO)
    _kept(app, MEMO)


def _kept(app, text):
    """Waits until `text`, typed by the road, is on screen: in a field, a card or a label."""
    def shown():
        if app.exists(text, contains=True):
            return True
        try:
            return app.find_text(text, timeout=0) is not None
        except StepFailure:
            return False

    app.wait_until(shown, 10, f"what was typed, {text!r}, is gone from the screen")


@road.step("a meeting's summary changed is refused and told; the words typed stay")
def meeting_refused(r):
    app = r.app
    if not app.exists(ui.day_pill_name(), "push button"):
        _back_to_day(app)
    app.scroll_to(MEETING, "push button", _over_list(app), contains=True)
    app.press(MEETING, "push button", contains=True)
    section = app.find("Summary", "push button", timeout=10)
    ui.click(ui.centre(section))
    field = app.find("Meeting summary", "text", timeout=10)
    app.wait_until(lambda: field.getState().contains(ui.pyatspi.STATE_FOCUSED), 5,
                   "the summary field did not take the keyboard focus")
    # The caret stands after the summary.
    ui.type_text(SUMMARY_ADDED)
    app.wait_until(lambda: SUMMARY_ADDED in ui.text_of(field), 5,
                   "the summary did not take the words typed")
    # Return completes the summary, which the service refuses.
    ui.key("Return")
    r.shot("03a_meeting_refused")
    _refusal(app, MEETING)
    _kept(app, MEETING + SUMMARY_ADDED)
    _back_to_day(app)


@road.step("an invitation answered is refused and told; it still waits")
def invitation_refused(r):
    app = r.app
    badge = app.find("Invitations: ", "push button", contains=True, timeout=10)
    waiting = badge.name
    ui.do(badge)
    app.find("Accept all", "push button", timeout=10)
    _, back_top, _, back_height = ui.extents(app.find("Back", "push button"))
    cards = sorted((node for node in app.matches(role="push button")
                    if ui._name(node) not in ANSWERS + ("Accept all",) and
                    ui.extents(node)[1] > back_top + back_height),
                   key=lambda node: ui.extents(node)[1])
    expect(cards, "the invitations page shows no invitation")
    title = ui._name(cards[0])
    # Its first answer, below its card.
    answers = sorted((node for node in app.matches("Maybe", "push button")
                      if ui.extents(node)[1] > ui.extents(cards[0])[1]),
                     key=lambda node: ui.extents(node)[1])
    expect(answers, f"the invitation {title!r} shows no Maybe")
    ui.click(ui.centre(answers[0]))
    r.shot("04a_invitation_refused")
    _refusal(app, title.split(",")[0])
    app.press("Back")
    app.find(waiting, "push button", timeout=10)


def _channel(app):
    """The harbour channel, from the chat section's list."""
    app.press("Services")
    app.press("Forum", timeout=10)
    app.find("Chat mode:", "push button", contains=True, timeout=15)
    app.scroll_to(CHANNEL, "push button", _over_list(app))
    app.press(CHANNEL)
    return app.find("Message", "text", timeout=10)


@road.step("a message posted is refused and told; its text stays")
def post_refused(r):
    app = r.app
    field = _channel(app)
    app.type_into(field, POST)
    app.press("Send")
    r.shot("05a_post_refused")
    # A post is named by where it went.
    _refusal(app, f"send your message in \u201c{CHANNEL}\u201d")
    # In the field, or shown as a message that did not go.
    _kept(app, POST)


# The message the road changes in the harbour channel: the newest, unread, by Dev.
MESSAGE = "The 1962 drawing of the pier"


def _message(app):
    """The list item of the road's message in the channel."""
    for item in app.matches(role="list item"):
        for i in range(item.childCount):
            if MESSAGE in ui._name(item.getChildAtIndex(i)):
                return item
    raise StepFailure(f"no message holding {MESSAGE!r} on screen")


def _part(app, name):
    """The control `name` of the road's message (its More, its read spot)."""
    return app.find(name, "push button", within=_message(app))


def _told_of_message(app, verb):
    """Waits for the notice of a refused change of the road's message: the change, then whose
    message it is and where ("Could not hold Dev's message in “Harbour Bridge Renovation”")."""
    _refusal(app, f"Could not {verb} ", also=(f"\u201c{CHANNEL}\u201d",))


def _dialog_saved(app, change):
    """Opens the message's dialog, makes `change` in it and saves it with OK."""
    ui.do(_part(app, "More"))
    app.find("Priority", "label", timeout=10)
    change()
    app.press("OK")
    app.wait_gone("Priority", "label")


@road.step("a message read, held, tagged and asked: each refused and told")
def message_changes_refused(r):
    app = r.app
    _quiet(app)
    # Read by its spot; it stays unread.
    ui.do(_part(app, "Mark as read or unread"))
    _told_of_message(app, "mark")
    app.wait_until(lambda: ui._name(_message(app)).endswith("unread"), 10,
                   "the message refused as read is not unread")
    _quiet(app)
    _dialog_saved(app, lambda: app.press("Hot", "menu item"))
    _told_of_message(app, "hold")
    _quiet(app)
    _dialog_saved(app, lambda: app.type_into(app.find("Project tags", "text"), TAG))
    _told_of_message(app, "tag")
    _quiet(app)
    _dialog_saved(app, lambda: app.press("Your question", "check box"))
    r.shot("06a_question_refused")
    _told_of_message(app, "make")


if __name__ == "__main__":
    sys.exit(road.main())
