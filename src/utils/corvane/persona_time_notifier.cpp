#include "utils/corvane/persona_time_notifier.h"

#include "utils/corvane/persona.h"

#include <QMetaMethod>

PersonaTimeNotifier::PersonaTimeNotifier(Persona &persona) : m_persona(persona)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { doListen(); });
}

void PersonaTimeNotifier::arm()
{
    m_timer.start(std::max(std::chrono::milliseconds(1), m_persona.onlineChange()));
}

void PersonaTimeNotifier::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&PersonaTimeNotifier::changed) && !m_timer.isActive())
        arm();
}

void PersonaTimeNotifier::disconnectNotify(const QMetaMethod &signal)
{
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&PersonaTimeNotifier::changed)) {
        if (!isSignalConnected(QMetaMethod::fromSignal(&PersonaTimeNotifier::changed)))
            m_timer.stop();
    }
}

void PersonaTimeNotifier::doListen()
{
    m_timer.stop();
    if (isSignalConnected(QMetaMethod::fromSignal(&PersonaTimeNotifier::changed)))
        arm();
    notifyListeners();
}
