/*
 * Stacks the bouncing dots over a label in a column without margins or spacing, both centred.
 */
#include "widgets/general/busy/busy_line.h"

#include "widgets/corvane_colors.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

BusyLine::BusyLine(const QString &text, QWidget *parent)
    : QWidget(parent),
      m_dots(new BouncingDots(CorvaneColors::fixed(ColorRole::busyLineSpinner), dotsSize)),
      m_label(new StyledText(text))
{
    m_dots->setFixedSize(dotsBox);
    m_label->setAlignment(Qt::AlignHCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    // Maximum makes the size hint's height the upper limit, so a tall layout cannot stretch the
    // line and pull its parts apart.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}
