#include "utils/corvane/persona_time_notifier.h"

#include "utils/corvane/persona.h"

#include <QMetaMethod>

PersonaTimeNotifier::PersonaTimeNotifier(Persona &persona) : QObject(&persona), m_persona(persona)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PersonaTimeNotifier::doListen);
}

bool PersonaTimeNotifier::hasListeners() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&PersonaTimeNotifier::changed));
}

void PersonaTimeNotifier::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&PersonaTimeNotifier::changed) && !m_timer.isActive())
        arm();
}

void PersonaTimeNotifier::disconnectNotify(const QMetaMethod &signal)
{
    // An invalid method means "every signal" (a disconnect of all of them). Qt may call this
    // while it holds the lock that asking for the listeners takes (a listener being destroyed),
    // so the question is asked on the next turn.
    if (signal.isValid() && signal != QMetaMethod::fromSignal(&PersonaTimeNotifier::changed))
        return;
    QTimer::singleShot(0, this, [this] {
        if (!hasListeners())
            m_timer.stop();
    });
}

void PersonaTimeNotifier::arm()
{
    const auto wait = m_persona.onlineChange();
    // A timer cannot wait longer than an int of milliseconds; the text is checked again then.
    const auto capped = std::min<qint64>(std::max<qint64>(wait.count(), 0), 86'400'000);
    m_timer.start(int(capped));
}

void PersonaTimeNotifier::doListen()
{
    m_timer.stop();
    // A receiver that went away without a disconnect call leaves the timer to end here.
    if (hasListeners())
        arm();
    Q_EMIT changed();
}
