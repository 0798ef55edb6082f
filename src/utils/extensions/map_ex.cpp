#include "utils/extensions/map_ex.h"

#include "utils/extensions/json_kept_text.h"

namespace MapEx {

QString encoded(const Json &map)
{
    // Values kept as text show as the JSON they are.
    return QString::fromStdString(
        JsonKeptText::read(map).dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace MapEx
