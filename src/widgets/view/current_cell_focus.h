#pragma once

#include <QObject>

class QAbstractItemView;

// An item view's current cell, told to assistive technology as focused only while the view has
// the keyboard. The toolkit tells the current cell focused whether its view has the focus or
// not, so a table the keyboard has left (for a drawer over it, a field beside it) would read as
// a second focused object, and a screen reader would follow it. The view forgets its current
// cell as the focus leaves and takes the same row back as the focus returns.
class CurrentCellFocus : public QObject
{
    Q_OBJECT
public:
    static void install(QAbstractItemView *view);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CurrentCellFocus(QAbstractItemView *view);

    QAbstractItemView *m_view;
    int m_row = -1;
    int m_column = 0;
};
