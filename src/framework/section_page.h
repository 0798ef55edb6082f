#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// The page of a section, held by the section's service but made by the view layer: the screens
// register a factory per page kind ("CalendarPage"), and the service asks for its page when
// the shell shows it. The model never includes view code.
//
// The page is made on first request and belongs to its holder for good: a view that shows it
// (the services page) only borrows it (`LentViews`), holds it by QPointer and gives it back
// before it goes itself. The holder closes the page when its section's work ends (sign-out), so
// the next user gets a new one; a container that still shows it then simply loses it.
class SectionPage
{
public:
    using Factory = std::function<QWidget *(const QString &key)>;

    // `kind` names the factory; `key` is handed to it.
    SectionPage(QString kind, QString key);
    ~SectionPage();
    SectionPage(const SectionPage &) = delete;
    SectionPage &operator=(const SectionPage &) = delete;

    const QString &kind() const { return m_kind; }
    const QString &key() const { return m_key; }

    // The page, made on first request; null while no factory of its kind is registered.
    QWidget *widget();
    // The page if it has been made, without making it.
    QWidget *existing() const;
    // Takes the page out of whatever shows it and deletes it; the next request makes a new one.
    void close();

    // Registers (or, with an empty factory, removes) the factory of a kind of page.
    static void registerFactory(const QString &kind, Factory factory);
    static bool hasFactory(const QString &kind);

private:
    QString m_kind;
    QString m_key;
    QPointer<QObject> m_widget; // a QWidget
};
