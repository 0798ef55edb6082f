#pragma once

#include <QMap>
#include <QString>

// What the platform hands to an embedded web view.
class PlatformVersionBase
{
public:
    // The cookies (name to value) a web view starts with. This desktop build shares none: the
    // pages it embeds sign in on their own.
    static QMap<QString, QString> getCookies() { return {}; }
};
