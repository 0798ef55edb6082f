/*
 * Shows a text of web addresses through `StringRichText` in a framed, scrolling page. The
 * constructor works from the inside out: the sample, a padded box, the column, the frame, the
 * page.
 */
#include "pages/toolbox/richtext/example.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/links/string_rich_text.h"

#include <QVBoxLayout>

namespace toolbox::richtext {

namespace {

// The two margins add up: the sample starts 16 + 8 = 24 in from the column's edges.
constexpr int listMargin = 16;
constexpr int sampleMargin = 8;

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Rich Text"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new Example(context); }};
    });
}

const QString &Example::sampleText()
{
    // Built on the first call and kept for the process, so the returned reference stays valid.
    static const QString text =
        QStringLiteral("https://www.example.org/\n"
                       "https://www.openstreetmap.org/#map=15/52.5163/13.3777\n"
                       "https://zoom.us/j/5551234567");
    return text;
}

Example::Example(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RichTextExample"));
    TextStyle grey;
    grey.color = CorvaneColors::fixed(ColorRole::richTextSample);
    // Made without a parent; it becomes a child of `column` once its box is added to the column's
    // layout below.
    m_sample = new StringRichText(sampleText(), grey);
    m_sample->setSoftWrap(true);
    // Caps the width, so the longer addresses have to wrap instead of widening the column.
    m_sample->setMaximumWidth(sampleWidth);

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(listMargin, listMargin, listMargin, listMargin);
    auto *box = new QVBoxLayout;
    box->setContentsMargins(sampleMargin, sampleMargin, sampleMargin, sampleMargin);
    box->addWidget(m_sample, 0, Qt::AlignLeft);
    layout->addLayout(box);
    // Takes up the spare height, which keeps the sample at the top of a tall page.
    layout->addStretch(1);

    m_frame = new SettingsPageFrame(QStringLiteral("Rich Text"),
                                    SettingsPageFrame::scrolling(column), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
}

} // namespace toolbox::richtext
