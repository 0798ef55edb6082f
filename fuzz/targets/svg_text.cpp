// The text helpers of icon pictures: moving the definitions block behind the svg tag and the
// white-to-black rewrite, on any text.

#include "../support/fuzz_target.h"

#include "widgets/svg/replace_multi_data.h"
#include "widgets/svg/svg_data.h"
#include "widgets/svg/svg_string_source.h"

#include <algorithm>

namespace {

// The characters of the text other than white space, sorted.
QString svgFuzzVisibleCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

CORVANE_FUZZ_TARGET(svg_text)
{
    const QString text = fuzzText(data, size);

    // The block moves: nothing but white space after it is lost, and at most a line break is
    // added. (Taking the block out may join the text around it into a new "<defs>", so the
    // characters are compared, not the tags.)
    const QString fixed = SvgData::fix(text);
    FUZZ_CHECK(fixed.size() <= text.size() + 1);
    FUZZ_CHECK(svgFuzzVisibleCharacters(fixed) == svgFuzzVisibleCharacters(text));

    const QString dark = whiteToBlack().redo(text);
    FUZZ_CHECK(dark.size() == text.size());
    FUZZ_CHECK(!dark.contains(QStringLiteral("white")));

    const SvgStringSource source(text, QStringLiteral("fuzz"));
    FUZZ_CHECK(source.modifyData(whiteToBlack()) == dark);
    return 0;
}
