#pragma once

#include <QWidget>

// The page of "/settings/:page": the registered settings page of that route, or, for a route
// that is not registered or has no page, a bare page saying "Cannot find page <route>". It
// fills the registry first when nothing has yet (a page opened directly, before the list).
class SettingPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingPage(const QString &page, QWidget *parent = nullptr);

    const QString &page() const { return m_page; }
    // The page shown: the registered one, or the "Cannot find page" text.
    QWidget *content() const { return m_content; }
    bool found() const { return m_found; }

    static QString notFoundText(const QString &route);

private:
    QString m_page;
    QWidget *m_content = nullptr;
    bool m_found = false;
};
