#pragma once

#include "framework/enum_table.h"

#include <QString>

#include <exception>

// Why a change the person made did not stay on the service.
enum class NotTakenReason {
    // The service answered and said no (a failure answer, or one that could not be read).
    refused,
    // The service no longer has the item the change was made to.
    deletedElsewhere,
    // The change never got an answer: no network, the service down, the wait timed out.
    unreachable,
};

struct NotTakenReasonInfo
{
    // How a notice says it after naming the change: "the service refused it".
    QString told;
    // The same after naming changes to several items ("your answers to 3 invitations"): "the
    // service refused them".
    QString toldOfMany;
};

const EnumTable<NotTakenReason, NotTakenReasonInfo> &enumTableOf(NotTakenReason);

namespace NotTakenReasons {

// The reason a failed command gives: unreachable when it never got an answer
// (`CorvaneNetworkException`), refused for any other failure.
NotTakenReason of(const std::exception_ptr &failure);
QString told(NotTakenReason reason, bool many = false);

} // namespace NotTakenReasons
