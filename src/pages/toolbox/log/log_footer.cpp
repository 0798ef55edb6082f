/*
 * Shows below the log table how many rows are loaded and offers to load more. It has two states,
 * counts and loading, and keeps no record of them: the caller picks one by calling showCounts or
 * showLoadingMore, and a tap on the button only runs the callback it was given.
 */
#include "pages/toolbox/log/log_footer.h"

#include "utils/extensions/num_ex.h"
#include "widgets/color_role.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>

namespace toolbox::log {

LogFooter::LogFooter(std::function<void()> onMore, QWidget *parent)
    : QWidget(parent), m_text(new StyledText),
      m_dots(new BouncingDots(CorvaneColors::fixed(ColorRole::logMoreSpinner), dotsSize)),
      m_more(TextButton::text(QStringLiteral("More"), std::move(onMore)))
{
    setObjectName(QStringLiteral("logFooter"));
    setMinimumHeight(height);
    m_text->setObjectName(QStringLiteral("logFooterText"));
    m_dots->setCycleMs(dotsCycleMs);
    m_more->setObjectName(QStringLiteral("More"));
    m_more->setAccessibleName(QStringLiteral("More"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    row->addWidget(m_dots, 0, Qt::AlignVCenter);
    row->addWidget(m_more, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Starts as "0 shown", with dots and button hidden.
    showCounts(0, 0);
}

void LogFooter::showLoadingMore()
{
    m_text->setText(QStringLiteral("Loading more... "));
    m_dots->show();
    m_more->hide();
}

void LogFooter::showCounts(qint64 shown, qint64 total)
{
    m_dots->hide();
    // With 40 of 40 there is nothing older to load, so the text is "40 shown" and the button goes.
    if (shown >= total) {
        m_text->setText(NumEx::i(double(total)) + QStringLiteral(" shown"));
        m_more->hide();
        return;
    }
    // With 100 of 250 it reads "100 of 250 shown"; the blank at the end parts it from the button,
    // as the layout has no spacing.
    m_text->setText(NumEx::i(double(shown)) + QStringLiteral(" of ") + NumEx::i(double(total)) +
                    QStringLiteral(" shown "));
    m_more->show();
}

QString LogFooter::text() const
{
    return m_text->text();
}

} // namespace toolbox::log
