/*
 * Puts a wrapping headline over a page spinner in one column. The spinner is given no colour of
 * its own, so it takes the theme's.
 */
#include "widgets/general/busy/page_loading.h"

#include "framework/text_theme.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

PageLoading::PageLoading(const QString &text, QWidget *parent)
    : QWidget(parent), m_headline(new StyledText(text)),
      m_spinner(new LoadingPageSpinner(std::nullopt, LoadingPageSpinner::defaultSize))
{
    m_headline->setRole(TextRole::headlineMedium);
    m_headline->setAlignment(Qt::AlignHCenter);
    m_headline->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end share the spare height, which keeps the pair in
    // the middle.
    column->addStretch(1);
    column->addWidget(m_headline, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
