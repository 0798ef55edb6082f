/*
 * Looks up built-in icons by set and member name through a hash built once from the icon table.
 * The hash stores accessor functions rather than icons, so filling it makes no icon; calling an
 * accessor yields the icon itself.
 */
#include "widgets/svg/icon_resolver.h"

#include "widgets/svg/builtin_icon_table.h"
#include "widgets/svg/svg_string_source.h"

#include <QHash>

namespace {

using IconAccessor = SvgStringSource &(*)();

const QHash<IconRef, IconAccessor> &iconAccessors()
{
    static const QHash<IconRef, IconAccessor> accessors = [] {
        QHash<IconRef, IconAccessor> byRef;
        for (const BuiltinIconEntry &entry : BuiltinIconTable::entries())
            byRef.insert({QLatin1String(entry.set), QLatin1String(entry.member)}, entry.icon);
        return byRef;
    }();
    return accessors;
}

} // namespace

namespace IconResolver {

SvgStringSource *resolve(const IconRef &icon)
{
    // An unknown reference yields a null function pointer, which must be checked before the call.
    const IconAccessor accessor = iconAccessors().value(icon);
    return accessor ? &accessor() : nullptr;
}

SvgPicture picture(const IconRef &icon)
{
    const SvgStringSource *source = resolve(icon);
    return source ? source->svg() : SvgPicture();
}

} // namespace IconResolver
