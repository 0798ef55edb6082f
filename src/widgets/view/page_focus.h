#pragma once

#include <QWidget>

// Where the keyboard is when a page opens. A person who opens a page types at once: into the
// message field of a discussion, into the summary of a new meeting. So a page that is entered
// (the router's push, replace and sign-in) takes the keyboard on the control it asks for
// (`FocusTrap::markStart`), else on its first control below its bar (`markBar`: the row with
// Back, the title and the page's actions), else on the bar's first control that is not
// `markLeaving`, else on its first named element (`namedIn`: its title), which a screen reader
// reads: never on Back or another control whose key leaves the page or destroys something,
// where the toolkit's own choice (the first control along the tab chain) would put it, and
// where a Space typed as the first word's end would leave the page, nor on the frame around the
// page (`markFrame`: the developer's floating buttons) or a pane without a name.
//
// A page builds its controls over a few turns of the event loop after it shows (a screen chosen
// at its first build, the sections of a meeting): the keyboard follows the page's start control
// as it comes, as long as nobody else moved it (the page itself, or a person). A page whose
// content comes later (a meeting once fetched) enters again then; a control a person put the
// keyboard on stays.
//
// A control marked `markLeaving` answers Space and Return only when a person put the keyboard
// on it (Tab, Shift+Tab, a click, its shortcut), not when it merely landed there (a page that
// opened, a control that went, a window that came back keeps what it was).
class PageFocus
{
public:
    // `control`'s key press leaves its page or destroys something (Back, "Done").
    static void markLeaving(QWidget *control);
    static bool isLeaving(const QWidget *control);
    // Whether the keyboard is on a leaving `control` because a person put it there; true for
    // any other control.
    static bool putByPerson(const QWidget *control);
    // Whether the keyboard merely landed on a leaving `control` (see above).
    static bool merelyLanded(const QWidget *control);

    // `bar` is a page's bar (Back, the title, the page's actions): a page opens below it.
    static void markBar(QWidget *bar);
    // `view` is of the frame around a page (the window's title bar, the developer's floating
    // buttons), none of the page's own: the keyboard never starts there. (Inline: every page
    // frame of the start marks its own.)
    static void markFrame(QWidget *view)
    {
        if (view)
            view->setProperty(frameProperty, true);
    }
    static constexpr const char *frameProperty = "corvanePageFrame";

    // The control `page` opens with (see above); null for none.
    static QWidget *startIn(const QWidget *page);
    // Where the keyboard rests on a page with no control of its own to start on: its first
    // named element (its title, else its first text or picture), which a screen reader reads
    // as the page opens; null for none.
    static QWidget *namedIn(const QWidget *page);
    // The page entered (`enter`) that holds `view`, or null.
    static QWidget *pageOf(const QWidget *view);
    // `page` was entered, or shows what it waited for: the keyboard goes to its start control
    // once that is shown, unless the page or a person moved it meanwhile.
    static void enter(QWidget *page);

    // How many turns of the event loop an entered page has to build its controls.
    static constexpr int turns = 8;
};
