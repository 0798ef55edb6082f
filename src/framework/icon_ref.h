#pragma once

#include <QHashFunctions>
#include <QString>

// A built-in icon named by value: the icon set ("IconsServices") and its member ("calendar").
// The data model hands icons out this way so that it never includes view code; the view layer
// resolves the reference to the picture.
struct IconRef
{
    QString set;
    QString member;

    bool isNull() const { return set.isEmpty() || member.isEmpty(); }
    friend bool operator==(const IconRef &, const IconRef &) = default;
};

inline size_t qHash(const IconRef &icon, size_t seed = 0)
{
    return qHashMulti(seed, icon.set, icon.member);
}
