/*
 * Stacks a title bar over a body inside an `AppContainer`, and offers a helper that wraps a column
 * in a scroll area fit to be passed as that body.
 */
#include "pages/settings/settings_page_frame.h"

#include "pages/settings/settings_top_bar.h"

#include <QScrollArea>
#include <QVBoxLayout>

SettingsPageFrame::SettingsPageFrame(const QString &title, QWidget *body, QWidget *parent,
                                     AppContainerOptions options)
    : QWidget(parent), m_topBar(new SettingsTopBar(title)), m_body(body), m_page(new QWidget)
{
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_topBar);
    // The body alone has a stretch factor, so spare height goes to it and not to the bar.
    column->addWidget(m_body, 1);
    m_container = new AppContainer(m_page, std::move(options), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
}

QScrollArea *SettingsPageFrame::scrolling(QWidget *column)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The column follows the viewport's width, which matters because the horizontal scroll bar is
    // switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    scroll->setWidget(column);
    return scroll;
}
