// The readers of numbers and small texts from outside: integers in any form, integer lists,
// "\xHH" escapes, version texts, projects-file fields.

#include "../support/fuzz_target.h"

#include "utils/extensions/int_ex.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_colors.h"
#include "utils/extensions/string_extension.h"
#include "utils/version.h"

#include <stdexcept>

CORVANE_FUZZ_TARGET(numbers_texts)
{
    const QString text = fuzzText(data, size);

    if (const auto number = StringExtension::asInt(text))
        FUZZ_CHECK(StringExtension::asInt(QString::number(*number)) == number);
    StringExtension::toIntList(text);
    StringExtension::fixHex(text);
    StringExtension::capitalize(text);
    StringExtension::htmlEscaped(text);
    StringExtension::encodeUriComponent(text);

    IntEx::safeParse(Json(toStd(text)));
    try {
        IntEx::safeParse(readJson(toStd(text)));
    } catch (const JsonReadError &) {
    }

    try {
        Version::compare(text, QStringLiteral("0.0.32+32"));
    } catch (const std::invalid_argument &) {
        // Not a version text: refused as such.
    }

    FUZZ_CHECK(StringColors::unStarFix(StringColors::starFix(text)) == text);
    StringColors::unStarFix(text);
    return 0;
}
