#include "utils/extensions/map_ex.h"

namespace MapEx {

QString encoded(const Json &map)
{
    return QString::fromStdString(map.dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace MapEx
