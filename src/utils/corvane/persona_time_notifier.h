#pragma once

#include <QObject>
#include <QTimer>

class Persona;

// Tells the views that show how long ago a person was online when that short text can change
// (`Persona::onlineChange`), and whenever the person notifies. It keeps a timer only while
// something listens, so people nobody shows cost nothing.
class PersonaTimeNotifier : public QObject
{
    Q_OBJECT
public:
    explicit PersonaTimeNotifier(Persona &persona);

    Persona &persona() const { return m_persona; }
    bool isArmed() const { return m_timer.isActive(); }
    bool hasListeners() const;

    // Tells the listeners (the person notified).
    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void arm();
    void doListen();

    Persona &m_persona;
    QTimer m_timer;
};
