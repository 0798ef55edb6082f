#include "screen_sheet.h"

#include "support/screen_capture.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

ScreenSheet::ScreenSheet(const QString &title, QWidget *parent)
    : WatchingWidget(parent), m_column(new QVBoxLayout(this))
{
    // A sheet is measured before its picture is taken: under the look it is pictured in.
    ScreenCapture::useApplicationLook();
    m_column->setContentsMargins(24, 20, 24, 24);
    m_column->setSpacing(8);
    auto *heading = new StyledText(title);
    heading->setRole(TextRole::headlineSmall);
    m_column->addWidget(heading);
}

void ScreenSheet::addRow(const QString &caption, const QList<QWidget *> &views)
{
    addCaption(caption);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    for (QWidget *view : views)
        row->addWidget(view, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_column->addLayout(row);
}

void ScreenSheet::addBlock(const QString &caption, QWidget *view)
{
    addCaption(caption);
    // Through a row, so that a view kept narrower than the sheet is measured at its own width.
    // The column would add up the heights of its views at its full width but lay each out at
    // its maximum width: the text of a narrow view wraps onto more lines than it was given room
    // for, and the views are squeezed.
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(view);
    // A narrow view stays at the left instead of being centred in the spare width.
    if (view->maximumWidth() < QWIDGETSIZE_MAX)
        row->addStretch(1);
    m_column->addLayout(row);
}

void ScreenSheet::fitToWidth(int width)
{
    // Refreshes that are due first: they make the views' parts.
    QCoreApplication::sendPostedEvents();
    // Each view's remembered sizes and each layout's sums are dropped.
    for (QWidget *view : findChildren<QWidget *>())
        view->updateGeometry();
    for (QLayout *layout : findChildren<QLayout *>())
        layout->invalidate();
    const int sheetWidth = std::max(width, m_column->totalSizeHint().width());
    resize(sheetWidth, m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(sheetWidth)
                                                     : m_column->totalSizeHint().height());
}

void ScreenSheet::addCaption(const QString &caption)
{
    if (caption.isEmpty())
        return;
    auto *label = new StyledText(caption);
    label->setRole(TextRole::labelMedium);
    m_column->addSpacing(6);
    m_column->addWidget(label);
}

void ScreenSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::canvas));
}
