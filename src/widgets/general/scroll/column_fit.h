#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

// Keeps the column of a scrolling list exactly as tall as its rows at the list's width: the
// list ends right below its last row and few rows stand at the top, with no room made up
// below them. (A scroll area that sizes its widget itself also heeds the rows' minimum
// heights, which wrapped text works out for a narrow width, and so scrolls far past the end.)
//
// A row that the keyboard reaches comes into view whole (Tab may come into the list from the
// controls before or after it, where the scroll area itself would not move).
//
// The fit is the scroll area's child and goes with it.
class ColumnFit : public QObject
{
    Q_OBJECT
public:
    // Sizes `area`'s widget (which must have its layout) from now on.
    static ColumnFit *install(QScrollArea *area);
    // Makes `area` scroll `column` up and down as such a list: no frame, no sideways bar, the
    // background behind the area showing through, the column fitted.
    static ColumnFit *setList(QScrollArea *area, QWidget *column);
    // The same, with `area` the whole of `host`.
    static ColumnFit *fillWithList(QWidget *host, QScrollArea *area, QWidget *column);

    // Sizes the column now.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ColumnFit(QScrollArea *area);
    // Scrolls the row that holds `focus` into view.
    void showFocused(QWidget *focus);
    // The list while it is whole. While it is being destroyed its column and viewport still
    // send events (their layouts letting go of children), and it is no scroll area any more.
    QScrollArea *area() const;

    QPointer<QObject> m_area;
};
