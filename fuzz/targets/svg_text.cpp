// The text helpers of icon pictures: moving the definitions block behind the svg tag and the
// white-to-black rewrite, on any text.

#include "../support/fuzz_target.h"

#include "widgets/svg/replace_multi_data.h"
#include "widgets/svg/svg_data.h"
#include "widgets/svg/svg_string_source.h"

CORVANE_FUZZ_TARGET(svg_text)
{
    const QString text = fuzzText(data, size);

    // The block moves; nothing is lost and at most a line break is added.
    const QString fixed = SvgData::fix(text);
    FUZZ_CHECK(fixed.size() <= text.size() + 1);
    FUZZ_CHECK(fixed.count(QStringLiteral("<defs>")) == text.count(QStringLiteral("<defs>")));

    const QString dark = whiteToBlack().redo(text);
    FUZZ_CHECK(dark.size() == text.size());
    FUZZ_CHECK(!dark.contains(QStringLiteral("white")));

    const SvgStringSource source(text, QStringLiteral("fuzz"));
    FUZZ_CHECK(source.modifyData(whiteToBlack()) == dark);
    return 0;
}
