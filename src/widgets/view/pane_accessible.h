#pragma once

#include "widgets/view/plain_widget_accessible.h"

// A plain widget that is no control, as assistive technology sees it (a pane): the inside of a
// scroll area that shows its content (a text field's text, a list's rows), a dialog's barrier.
// It says it has the keyboard focus, and that it can take it, only while the focus is its own.
// The toolkit would say it has the focus whenever the widget it hands its focus to has it (the
// pane of a field: one field would read as two focused objects, the second without a name), and
// that it can take the focus whenever its policy lets it (a barrier that holds the keyboard only
// while its dialog has no controls yet: an unnamed stop a screen reader would list). Cut off
// whole by its ancestors, it is off screen as any plain widget.
class PaneAccessible : public PlainWidgetAccessible
{
public:
    explicit PaneAccessible(QWidget *pane);

    QAccessible::State state() const override;

    // Whether `widget` is the pane of the scroll area it hands its focus to.
    static bool isViewport(const QWidget *widget);
};
