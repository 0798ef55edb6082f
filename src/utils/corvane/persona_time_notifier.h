#pragma once

#include <QObject>
#include <QTimer>

class Persona;

// Ticks when a person's short last-online text can change, and whenever the person notifies:
// a view of that text listens to it. While nothing listens no timer runs.
class PersonaTimeNotifier : public QObject
{
    Q_OBJECT
public:
    explicit PersonaTimeNotifier(Persona &persona);

    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void doListen();
    void arm();

    Persona &m_persona;
    QTimer m_timer;
};
