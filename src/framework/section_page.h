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
// The page is made on first request and kept; it belongs to whoever parents it (the shell's
// page stack). A page nobody took is deleted with its holder.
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

    // Registers (or, with an empty factory, removes) the factory of a kind of page.
    static void registerFactory(const QString &kind, Factory factory);

private:
    QString m_kind;
    QString m_key;
    QPointer<QObject> m_widget; // a QWidget
};
