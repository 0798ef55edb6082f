#!/usr/bin/python3
"""What assistive technology reads and puts into a long paragraph of a memo, in a real window.

Run by CTest as e2e_accessible_text_road; alone:

    /usr/bin/python3 tests/e2e/accessible_text_road.py --client build/src/corvane \\
        --standin build/tools/standin/corvane-standin --out build/e2e/accessible_text

A dictation tool's insert of one word of 200,000 characters through the tree goes in at once and
the window takes the next key; the tree reads the memo as its text, without a line break where
the field's pieces of a long paragraph meet, with the caret, a selection, a character and a line
at the offsets of that text; and a key typed deep in the paragraph is told at its offset there.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

import ui  # noqa: E402
from ui import expect  # noqa: E402
from road import Road  # noqa: E402

road = Road("accessible text road", budget=120)

# One word of a base64 block without its signs: no line break in it but anywhere.
WORD = ("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3ODkxa" * 4500)[:200000]
START = "Site diary\nCrane slots "


@road.step("the demo account signs in")
def sign_in(r):
    app = r.app
    app.set_text(app.find("Email", "text", timeout=20), r.login[0])
    app.set_text(app.find("Password", "password text"), r.login[1])
    app.press("Login")
    app.find(ui.day_pill_name(), "push button", timeout=15)


def _memo_field(r):
    app = r.app
    app.press("Add to Calendar")
    app.press("Memo")
    field = app.find("Memo text", timeout=10)
    app.type_into(field, "Site diary")
    ui.key("Return")
    ui.type_text("Crane slots ")
    app.wait_until(lambda: ui.text_of(field) == START, 5, "the memo's first words")
    return field


@road.step("a word of 200,000 characters dictated through the tree goes in at once")
def dictated_word(r):
    app = r.app
    field = _memo_field(r)
    began = time.monotonic()
    field.queryEditableText().insertText(len(START), WORD, len(WORD))
    took = time.monotonic() - began
    # The window takes the next key at once: the word was not laid out whole first.
    ui.type_text("!")
    app.wait_until(lambda: ui.text_of(field).endswith("!"), 5, "the key after the long word")
    print(f"     the insert returned after {took * 1000:.0f} ms", flush=True)
    r.shot("01_dictated_word")


@road.step("the tree reads the paragraph whole at the offsets of its text")
def read_whole(r):
    field = r.app.find("Memo text", timeout=5)
    expected = START + WORD + "!"
    text = field.queryText()
    whole = text.getText(0, -1)
    expect(whole == expected, f"the tree reads {len(whole)} characters with "
           f"{whole.count(chr(10))} line breaks, not the memo's {len(expected)} with one")
    expect(text.characterCount == len(expected), f"it counts {text.characterCount} characters")
    for offset in (len(START), len(START) + 4000, len(START) + 100001, len(expected) - 1):
        text.setCaretOffset(offset)
        expect(text.caretOffset == offset, f"the caret put at {offset} stands at {text.caretOffset}")
        character = text.getText(offset, offset + 1)
        expect(character == expected[offset], f"the character at {offset} reads {character!r}")
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        expect(start <= offset < end and line == expected[start:end] and "\n" not in line,
               f"the line at {offset} reads {start}-{end}: {line[:30]!r}")
    text.addSelection(len(START) + 6000, len(START) + 6010)
    expect(tuple(text.getSelection(0)) == (len(START) + 6000, len(START) + 6010),
           f"the selection reads {tuple(text.getSelection(0))}")
    r.shot("02_read_whole")


@road.step("a key typed deep in the paragraph is told at its offset in the text")
def told_change(r):
    field = r.app.find("Memo text", timeout=5)
    told = []

    def note(event):
        if event.source == field:
            told.append((event.detail1, event.any_data))

    pyatspi.Registry.registerEventListener(note, "object:text-changed:insert")
    try:
        offset = len(START) + 7000
        field.queryText().setCaretOffset(offset)
        ui.type_text("#")
        loop = GLib.MainLoop()
        deadline = time.monotonic() + ui.scaled(5)

        def done():
            if told or time.monotonic() > deadline:
                loop.quit()
                return False
            return True

        GLib.timeout_add(50, done)
        loop.run()
    finally:
        pyatspi.Registry.deregisterEventListener(note, "object:text-changed:insert")
    expect(ui.text_of(field)[offset] == "#", "the key did not go in at the caret")
    expect(told == [(offset, "#")], f"the insert was told as {told}, not at {offset}")


if __name__ == "__main__":
    sys.exit(road.main())
