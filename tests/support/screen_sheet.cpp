#include "screen_sheet.h"

#include "support/screen_capture.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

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
    m_column->addWidget(view);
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
