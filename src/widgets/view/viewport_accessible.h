#pragma once

#include <QAccessibleWidget>

// The pane inside a scroll area that shows its content (a text field's text, a list's rows) as
// assistive technology sees it: a plain container of what it shows. It hands the keyboard focus
// to its scroll area, so the toolkit would say it has the focus whenever the scroll area has:
// one field would read as two focused objects, the second without a name. Here only the scroll
// area says so.
class ViewportAccessible : public QAccessibleWidget
{
public:
    explicit ViewportAccessible(QWidget *viewport);

    QAccessible::State state() const override;

    // Whether `widget` is the pane of the scroll area it hands its focus to.
    static bool isViewport(const QWidget *widget);
};
