/*
 * Shows one centred text naming the route that was not found, inside the page frame; the route is
 * appended unchanged, so an empty one leaves just the words before it.
 */
#include "pages/parts/not_found_page.h"

#include "widgets/general/app_container/app_container.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

NotFoundPage::NotFoundPage(const QString &route, QWidget *parent)
    : QWidget(parent), m_label(new StyledText(text(route)))
{
    setObjectName(QStringLiteral("NotFoundPage"));
    m_label->setObjectName(QStringLiteral("notFound"));
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppContainer(m_label));
}

QString NotFoundPage::text(const QString &route)
{
    return QStringLiteral("Cannot find page ") + route;
}
