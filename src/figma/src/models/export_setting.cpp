/*
 * Reads, writes and compares an export setting through one static table, which both readers,
 * toJson and operator== use.
 */
#include "figma/src/models/export_setting.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &exportSettingSchema()
{
    using namespace schema;
    // The constraint is a record of its own: its value must be an object, which Constraint's
    // readers then take apart. The suffix is kept as sent, even when empty, since Text checks only
    // that it is a string.
    static const auto table = schema::make<ExportSetting>(
        "ExportSetting",
        std::make_tuple(
            optional<codec::Text>("suffix", &ExportSetting::suffix),
            optional<codec::Enum<ExportFormat>>("format", &ExportSetting::format),
            optional<codec::Record<Constraint>>("constraint", &ExportSetting::constraint)));
    return table;
}

} // namespace

ExportSetting ExportSetting::fromJson(const Json &object)
{
    ExportSetting record;
    exportSettingSchema().read(object, record);
    return record;
}

ExportSetting ExportSetting::fromPull(JsonPull &json)
{
    ExportSetting record;
    exportSettingSchema().read(json, record);
    return record;
}

Json ExportSetting::toJson() const
{
    return exportSettingSchema().write(*this);
}

bool ExportSetting::operator==(const ExportSetting &other) const
{
    return exportSettingSchema().same(*this, other);
}

} // namespace figma
