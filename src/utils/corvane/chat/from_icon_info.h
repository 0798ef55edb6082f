#pragma once

#include "framework/icon_ref.h"

#include <QHash>
#include <QString>

#include <optional>

// Where a chat message was posted from: the icon and the text its bubble shows. The sources
// are the words the server writes into a message's system tags ("From windows").
struct FromIconInfo
{
    IconRef icon;
    QString text;

    friend bool operator==(const FromIconInfo &, const FromIconInfo &) = default;

    // Every known source under its word.
    static const QHash<QString, FromIconInfo> &fromIconMap();
    // The source named in system tags ("... From <source>, ..."), "web" when they name none.
    static QString sourceOf(const QString &systemTags);
    // The information of a source; a source the table lacks shows as "web".
    static const FromIconInfo &of(const QString &source);
};
