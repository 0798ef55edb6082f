/*
 * Shows one stored entry as a line with its key and length, and below it, while opened, the value.
 * `setOpened` creates the value view on opening and gives it up on closing, so the JSON of a row
 * that stays closed is not parsed.
 */
#include "pages/toolbox/key_values/key_value_row.h"

#include "utils/extensions/json_reader.h"
#include "utils/extensions/map_ex.h"
#include "utils/extensions/num_ex.h"
#include "widgets/general/scroll/free_scroll_view.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/retired_views.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace toolbox::key_values {

namespace {

constexpr int rowInset = 3;
constexpr int valueMaxHeight = 320;

} // namespace

KeyValueRow::KeyValueRow(DataEntryInfo entry, bool opened, QWidget *parent)
    : InkWell(parent), m_entry(std::move(entry))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, rowInset, 0, rowInset);
    layout->setSpacing(rowInset);
    auto *line = new QHBoxLayout;
    auto *key = new StyledText(m_entry.key);
    key->setRole(TextRole::bodyLarge);
    line->addWidget(key, 1);
    m_length = new StyledText(NumEx::i(double(m_entry.length)));
    m_length->setRole(TextRole::bodyLarge);
    line->addWidget(m_length);
    layout->addLayout(line);
    setAccessibleName(m_entry.key);
    // Comes last because opening appends the value view to the layout, below the line added above.
    setOpened(opened);
}

QString KeyValueRow::shownValue(const QString &stored)
{
    try {
        // Text that the reader rejects is shown as stored. Other exceptions are not caught here
        // and reach the caller.
        return MapEx::encoded(readJson(stored.toUtf8(), storedJsonMaxDepth));
    } catch (const JsonReadError &) {
        return stored;
    }
}

void KeyValueRow::setOpened(bool opened)
{
    // Without this check, opening an open row would add a second value view.
    if (opened == isOpened())
        return;
    if (!opened) {
        // Closed by a tap on the row, perhaps on the value itself.
        RetiredViews::retire(m_valueView);
        m_valueView = nullptr;
        return;
    }
    auto *value = new StyledText(shownValue(m_entry.value),
                                 TextStyle{.fontFamily = QStringLiteral("monospace")});
    value->setRole(TextRole::bodyMedium);
    value->setContentsMargins(4, 4, 4, 4);
    m_valueView = new FreeScrollView(value);
    m_valueView->setMaximumHeight(valueMaxHeight);
    // The cast relies on the constructor having installed a QVBoxLayout; another layout type there
    // needs a change here.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_valueView);
}

} // namespace toolbox::key_values
