#pragma once

#include <QDateTime>
#include <QMetaType>

#include <optional>

// What the alarm turn-off dialog answers: whether to silence the alarm, and until when (none:
// until it is switched back on).
struct TurnOffDialogAnswer
{
    bool off = false;
    std::optional<QDateTime> until;
};
Q_DECLARE_METATYPE(TurnOffDialogAnswer)
