/*
 * Walks a screen with real Tab key presses and checks the resulting order against the widgets'
 * positions. tabWalk() collects the stops, and firstBreak() compares each neighbouring pair and
 * names the first that runs backwards.
 */
#include "support/reading_order.h"

#include "widgets/view/accessible_control.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

// In window coordinates, so widgets under different parents can be compared.
QRect readingBox(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

QString readingName(const QWidget *widget)
{
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
    const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
    return name.isEmpty() ? widget->objectName() : name;
}

} // namespace

QList<QWidget *> ReadingOrder::tabWalk(QWidget *from, int presses)
{
    QList<QWidget *> stops{from};
    from->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < presses; ++press) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        // A repeat of any stop also ends the walk, so a loop that never returns to `from` cannot
        // use up all the presses.
        if (!next || next == from || stops.contains(next))
            break;
        stops << next;
    }
    return stops;
}

QString ReadingOrder::firstBreak(const QList<QWidget *> &stops)
{
    installAccessibleControls();
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect a = readingBox(stops[i - 1]);
        const QRect b = readingBox(stops[i]);
        const bool inside = stops[i - 1]->isAncestorOf(stops[i]);
        // With `a` covering rows 0 to 19, a `b` starting at 30 passes wherever it stands sideways;
        // one level with `a` must start further right.
        const bool nextRow = b.top() >= a.center().y() && b.center().y() > a.bottom();
        const bool sameRow =
            b.center().y() >= a.top() && b.center().y() <= a.bottom() && b.left() > a.left();
        if (!inside && !nextRow && !sameRow)
            return QStringLiteral("'%1' before '%2'")
                .arg(readingName(stops[i - 1]), readingName(stops[i]));
    }
    return {};
}
