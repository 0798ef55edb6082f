#pragma once

#include <QWidget>

#include <functional>

// The page of a route that names a registered page ("/settings/:page", "/toolbox/:page"): the
// page that the entry registered under the route builds, or, when there is none, the
// `NotFoundPage` of the route.
class RegisteredPageHost : public QWidget
{
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(QWidget *context)>;

    const QString &page() const { return m_page; }
    // The page shown: the registered one, or the "Cannot find page" text.
    QWidget *content() const { return m_content; }
    bool found() const { return m_found; }

protected:
    RegisteredPageHost(const QString &page, QWidget *parent);

    // Shows what `builder` makes with this host as its context; the not-found page when there
    // is no builder or it makes nothing.
    void showPage(const Builder &builder);

private:
    QString m_page;
    QWidget *m_content = nullptr;
    bool m_found = false;
};
