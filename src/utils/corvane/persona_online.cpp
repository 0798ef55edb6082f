// The online state of a person and the texts of how long ago it was online.
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_time_notifier.h"
#include "utils/extensions/date_time_ex.h"

#include <QMetaMethod>

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;
// The longest single wait of a timer; a check further away is made in steps.
constexpr qint64 kLongestOnlineWaitMs = kDayMs;

} // namespace

bool Persona::isOn()
{
    // Negative once the time has passed. Read from the online clock, so a test can move past the
    // time without racing the real one.
    const qint64 remaining = m_lastOnMsecs - onlineNowMsecs();
    const bool online = remaining >= 0;
    if (!hasListeners()) {
        m_online = online;
        return online;
    }
    if (online != m_online) {
        m_online = online;
        // Told on a later turn, so a view that reads this while it is drawn is not told during
        // that.
        QTimer::singleShot(0, this, [this] { notifyListeners(); });
    }
    // Read offline before its check came due (a clock moved on): nothing is left to check.
    if (!online && offlineCheckArmed())
        m_offlineCheck->stop();
    if (online && !offlineCheckArmed()) {
        if (!m_offlineCheck) {
            m_offlineCheck = new QTimer(this);
            m_offlineCheck->setSingleShot(true);
            m_offlineCheck->setTimerType(Qt::PreciseTimer);
            connect(m_offlineCheck, &QTimer::timeout, this, &Persona::offlineCheck);
        }
        m_offlineCheck->start(int(std::min(remaining, kLongestOnlineWaitMs)) + 1);
    }
    return online;
}

void Persona::offlineCheck()
{
    isOn();
}

void Persona::disconnectNotify(const QMetaMethod &signal)
{
    // An invalid method means "every signal" (a disconnect of all of them). Qt may call this
    // while it holds the lock that asking for the listeners takes (a listener being destroyed),
    // so the question is asked on the next turn.
    if (signal.isValid() && signal != QMetaMethod::fromSignal(&Item::changed))
        return;
    if (!m_offlineCheck)
        return;
    QTimer::singleShot(0, this, [this] {
        if (!hasListeners())
            m_offlineCheck->stop();
    });
}

void Persona::notifyListeners()
{
    // The time notifier first: a view that shows how long ago the person was online re-arms
    // its tick from the new state before the person's own listeners redraw.
    if (m_timeNotifier)
        m_timeNotifier->notifyListeners();
    Item::notifyListeners();
}

PersonaTimeNotifier &Persona::timeNotifier()
{
    if (!m_timeNotifier)
        m_timeNotifier = new PersonaTimeNotifier(*this);
    return *m_timeNotifier;
}

QString Persona::shortLastOnline() const
{
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - m_lastOnMsecs;
    if (age <= 0)
        return QStringLiteral("0m");
    if (age < kMinuteMs)
        return QStringLiteral("1m");
    if (age < kHourMs)
        return QString::number(age / kMinuteMs) + QLatin1Char('m');
    if (age < kDayMs)
        return QString::number(age / kHourMs) + QLatin1Char('h');
    const qint64 days = age / kDayMs;
    if (days < 7)
        return QString::number(days) + QLatin1Char('d');
    if (days < 30)
        return QString::number(days / 7) + QLatin1Char('w');
    if (days >= 365)
        return QString::number(days / 365) + QLatin1Char('y');
    return QString::number(days / 30) + QLatin1Char('m');
}

QString Persona::lastOnLine() const
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 age = now.toMSecsSinceEpoch() - m_lastOnMsecs;
    if (age <= 0)
        return QStringLiteral("Currently online");
    if (age < 2 * kDayMs) {
        if (age < 2 * kHourMs)
            return QString::number(age / kMinuteMs) + QStringLiteral(" minutes ago");
        return QString::number(age / kHourMs) + QStringLiteral(" hours ago");
    }
    const QDateTime lastOn = this->lastOn();
    return DateTimeEx::mediumDate(lastOn, now) + QLatin1Char(' ') + DateTimeEx::shortTime(lastOn);
}

std::chrono::milliseconds Persona::onlineChange() const
{
    using std::chrono::milliseconds;
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 age = now.toMSecsSinceEpoch() - m_lastOnMsecs;
    if (age <= 0)
        return milliseconds(-age);
    if (age < kMinuteMs)
        return milliseconds(age);
    if (age < kHourMs)
        return std::chrono::duration_cast<milliseconds>(DateTimeEx::tillNextMinute(now));
    if (age < kDayMs)
        return milliseconds(kHourMs);
    return milliseconds(kDayMs);
}
