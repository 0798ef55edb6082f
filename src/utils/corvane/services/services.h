#pragma once

#include "utils/settings/service_type.h"

#include <QList>
#include <QObject>

#include <optional>

class Settings;
class TextStyle;
class QSize;

// The sections as the user sees them: their order on the services page, the current section,
// whether the section picker is shown and the sum of the red counts of the sections with
// counters. One object for the process; the views find it through the provider.
class Services : public QObject
{
    Q_OBJECT
public:
    // The shared instance over the shared preferences.
    static Services &instance();
    // Forgets the shared instance's state (tests start each case afresh).
    static void resetInstance();

    // Reads the user's order ("cServiceOrder") from the preferences.
    explicit Services(Settings &settings, QObject *parent = nullptr);

    // The user's order ("cServiceOrder"); every section exactly once.
    const QList<ServiceType> &order() const { return m_order; }
    // Replaces the order from a stored text: "2", then section names, each after ",". Unknown
    // and repeated names are skipped, the sections left out follow in the fixed order; a text
    // without the leading "2" is an old version and gives the fixed order.
    void loadOrder(const QString &text);

    // The current section: the stored one (calendar when none) until set.
    ServiceType current();
    // Stores the section, hides the picker and notifies once; the same section does nothing.
    void setCurrent(ServiceType section);

    bool showServices() const { return m_showServices; }
    void setShowServices(bool show);

    // Starts following the counts of the sections with counters (chat, tasks, dashboard).
    void open();
    // The sum of those sections' red counts, kept until one of them changes.
    int redCount();

    // The size any section label needs on one line in the style at that text scale; kept per
    // style and scale.
    static QSize maxTextSize(const TextStyle &style, double textScale = 1);

    // The session's start and end of the fourteen section services (started together in the
    // fixed order, a failure logged without stopping the others; closed together at
    // sign-out) and of the count listening.
    static QList<struct CorvaneSessionService> sessionServices();

Q_SIGNALS:
    void changed();

private:
    void countTouch();

    Settings &m_settings;
    QList<ServiceType> m_order;
    std::optional<ServiceType> m_current;
    bool m_showServices = false;
    std::optional<int> m_redCount;
    QList<QObject *> m_listened;
};
