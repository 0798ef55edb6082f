#pragma once

#include "utils/extensions/json.h"

#include <QUrl>

#include <optional>

// The two avatar pictures of a person record. The server names a picture in several ways (a
// full address on one of its hosts, a path with or without a size suffix, an e-mail marker);
// all of them come down to one path on the base host and an extension, from which the 18 x 18
// and the 80 x 80 pictures are named.
//
// The pictures are fetched from the base host, so a path that is not a single-"/" path there
// (anything that would move the address to another host, port or user) is not used: the
// person then has no avatars and shows the default pictures.
struct PersonaAvatar
{
    std::optional<QUrl> small;
    std::optional<QUrl> large;

    // What a record says of its pictures: "avatar", else "url", else "surl", and "ext". The
    // pictures are a function of it (and of the base address), so a person can keep it and
    // work the pictures out when they are first wanted.
    struct Source
    {
        std::optional<QString> address;
        std::optional<QString> ext;

        static Source fromRecord(const Json &record);
        friend bool operator==(const Source &, const Source &) = default;
    };

    // Reads "avatar", else "url", else "surl", and "ext". Values must be texts or null.
    static PersonaAvatar fromRecord(const Json &record);
    static PersonaAvatar fromSource(const Source &source);
    friend bool operator==(const PersonaAvatar &, const PersonaAvatar &) = default;

    // The path and extension worked out from a picture address ("/upload/p/12", ".jpg").
    struct PathAndExt
    {
        QString path;
        QString ext;
    };
    static PathAndExt pathAndExt(const std::optional<QString> &source,
                                 const std::optional<QString> &recordExt);

    // base + "/images/Avatar_Default.png" and base + "/images/Avatar_Default-18x18.gif".
    static QUrl defaultAvatarUri();
    static QUrl defaultSmallAvatarUri();
};
