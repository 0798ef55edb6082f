#pragma once

#include "widgets/general/app_container/app_container.h"

#include <QScrollArea>
#include <QWidget>

class SettingsTopBar;

// The frame every settings page and toolbox tool shares: the page frame (`AppContainer`) around a
// column of the page's top bar, titled as given, over the page's body.
class SettingsPageFrame : public QWidget
{
    Q_OBJECT
public:
    SettingsPageFrame(const QString &title, QWidget *body, QWidget *parent = nullptr,
                      AppContainerOptions options = {});

    SettingsTopBar *topBar() const { return m_topBar; }
    AppContainer *container() const { return m_container; }
    QWidget *body() const { return m_body; }
    // The page inside the frame: the top bar over the body (what a side drawer covers).
    QWidget *page() const { return m_page; }

    // `column` in a vertical scroll area that shows the page's background through it.
    static QScrollArea *scrolling(QWidget *column);

private:
    SettingsTopBar *m_topBar;
    QWidget *m_body;
    QWidget *m_page;
    AppContainer *m_container;
};
