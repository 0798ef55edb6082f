/*
 * Builds a vertical column once, in the constructor, between two stretches that keep its content
 * in the middle of the page. Views added later go in before the closing stretch, so the centring
 * holds. A refresh changes the colour of the dots and repaints; the texts stay as they were set.
 */
#include "pages/toolbox/figma/figma_message_view.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

namespace toolbox::figma {

FigmaMessageView::FigmaMessageView(const QString &title, TextRole role, bool busy,
                                   const QString &footnote, QWidget *parent)
    : WatchingWidget(parent), m_column(new QVBoxLayout(this)), m_title(new StyledText(title))
{
    m_column->setContentsMargins(32, 12, 32, 12);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    m_title->setRole(role);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_column->addWidget(m_title);
    if (busy) {
        m_dots = new BouncingDots(CorvaneTheme::of(this).color(ColorRole::spinner), spinnerSize);
        m_dots->setAccessibleName(QStringLiteral("Busy"));
        m_column->addSpacing(gap);
        m_column->addWidget(m_dots, 0, Qt::AlignHCenter);
    }
    if (!footnote.isEmpty()) {
        auto *note = new StyledText(footnote);
        note->setRole(TextRole::bodyLarge);
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        m_column->addSpacing(gap);
        m_column->addWidget(note);
    }
    m_column->addStretch(1);
}

void FigmaMessageView::addBelow(QWidget *view)
{
    // With a headline alone the column holds stretch, title, stretch: the count is 3, the gap goes
    // to 2 and the view to 3. A second call then starts at 4, below the first view.
    const int at = m_column->count() - 1; // before the closing stretch
    m_column->insertSpacing(at, gap);
    m_column->insertWidget(at + 1, view);
}

void FigmaMessageView::refresh()
{
    if (m_dots)
        m_dots->setColor(CorvaneTheme::of(this).color(ColorRole::spinner));
    update();
}

} // namespace toolbox::figma
