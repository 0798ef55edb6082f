#pragma once

#include <QList>

class QWidget;

// Taking views away when a page builds itself anew.
//
// A view that is deleted at once may be the one whose event is being handled (a tap that
// rebuilds the page), or the one under the pointer: the toolkit then goes on delivering the
// press to freed memory, or sends the enter and leave events of the pointer while the view's
// own class is already destroyed, and a view that keeps a pointer to its neighbours (the one
// hover highlight of the meeting page's sections) reads a half-destroyed object. A retired view
// is hidden and taken out of its layout at once, so the build that follows lays out as if it
// had gone and the pointer's enter and leave are told to whole views only; it is deleted once
// the event being handled has ended (`deleteLater`).
//
// Rebuilds from notifications (model changes, a tap, a poll) retire what they replace; nothing
// else deletes a view that may be shown.
class RetiredViews
{
public:
    // Hides `view`, takes it out of its parent's layout and deletes it after the event being
    // handled. Null and an already retired view are ignored.
    static void retire(QWidget *view);
    // Retires every direct child widget of `parent` but those in `keep`.
    static void retireChildren(QWidget *parent, const QList<QWidget *> &keep = {});
    // Whether `view` was retired and waits for its deletion.
    static bool isRetired(const QWidget *view);
    // The direct child widgets of `parent` that are not retired.
    static QList<QWidget *> liveChildren(const QWidget *parent);
};
