// The versions file the web host publishes, as the version check reads it: a JSON object
// whose entry for this platform names a version to compare with the running one.

#include "../support/fuzz_target.h"

#include "utils/version.h"

#include <stdexcept>

CORVANE_FUZZ_TARGET(versions_file)
{
    const std::optional<Json> file = Version::readVersionsFile(fuzzBytes(data, size));
    if (!file)
        return 0;
    FUZZ_CHECK(file->is_object());
    const auto entry = file->find(toStd(Version::versionKey()));
    if (entry == file->end() || !entry->is_object())
        return 0;
    const auto version = entry->find("version");
    if (version == entry->end() || !version->is_string())
        return 0;
    try {
        Version::compare(QStringLiteral("0.0.32+32"), fromStd(version->get<std::string>()));
    } catch (const std::invalid_argument &) {
    }
    return 0;
}
