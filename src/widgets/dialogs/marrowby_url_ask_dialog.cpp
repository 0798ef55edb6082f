/*
 * Builds the question as a column of text, a two-row table of buttons and, given a label, a
 * checkbox, and returns the answer through a coroutine. `ask` wraps the widget in a `CustomDialog`
 * and waits in `showDialog`; a press on either button runs `choose`, which closes the dialog with
 * the chosen form and the current `m_remember`. The checkbox only updates that flag, so ticking it
 * answers nothing by itself.
 */
#include "widgets/dialogs/marrowby_url_ask_dialog.h"

#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/labled_checkbox.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/text/styled_text.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int kAskGapBelowText = 10;
constexpr int kAskTextIndent = 12;
// Has to equal the frame's own side padding: the column adds only the difference, 16 - 12 = 4 on
// each side.
constexpr int kAskFramePaddingX = 12;

} // namespace

MarrowbyUrlAskDialog::MarrowbyUrlAskDialog(std::optional<QString> settingSaveString,
                                           QWidget *parent)
    : WatchingWidget(parent), m_settingSaveString(std::move(settingSaveString))
{
    auto *column = new QVBoxLayout(this);
    // The dialog frame pads its content by 12 across and 16 up and down; this makes it 16 all
    // round.
    column->setContentsMargins(padding - kAskFramePaddingX, 0, padding - kAskFramePaddingX, 0);
    column->setSpacing(0);
    auto *question = new StyledText(QStringLiteral("This feature is supported on our website."));
    question->setWordWrap(true);
    column->addWidget(question);
    column->addSpacing(kAskGapBelowText);

    auto *table = new QWidget(this);
    table->setFixedWidth(tableWidth);
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    // With no spacing between the columns, the captions get at most 250 - 75 = 175 of the table's
    // width, their indent of 12 included.
    grid->setColumnMinimumWidth(0, firstColumn);
    grid->setColumnStretch(1, 1);
    m_web = new PillBoxButton(QStringLiteral("Web"), PillBoxState::on,
                              [this] { choose(CorvaneWebViewType::web); });
    m_mobile = new PillBoxButton(QStringLiteral("Mobile"), PillBoxState::on,
                                 [this] { choose(CorvaneWebViewType::mobile); });
    const QList<QPair<QWidget *, QString>> rows{
        {m_web, QStringLiteral("Launch Website")},
        {m_mobile, QStringLiteral("Use text only website")}};
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(rows[row].first, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        auto *text = new StyledText(rows[row].second);
        text->setContentsMargins(kAskTextIndent, 0, 0, 0);
        grid->addWidget(text, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    column->addWidget(table, 0, Qt::AlignLeft);

    // Without a label no box is made, `m_box` stays null and the answer carries `remember` as
    // false unless `setRemember` is called from outside.
    if (m_settingSaveString) {
        column->addSpacing(kAskGapBelowText);
        auto *box =
            new LabledCheckbox(*m_settingSaveString, m_remember, [this](std::optional<bool> value) {
                // A cleared box counts as not remembering.
                setRemember(value.value_or(false));
            });
        m_box = box;
        column->addWidget(box, 0, Qt::AlignLeft);
    }
}

void MarrowbyUrlAskDialog::setRemember(bool remember)
{
    // Set before the box is looked up, so the flag holds even without one; the cast of a null
    // `m_box` gives null.
    m_remember = remember;
    if (auto *box = qobject_cast<LabledCheckbox *>(m_box))
        box->setValue(remember);
}

void MarrowbyUrlAskDialog::choose(CorvaneWebViewType type)
{
    // Pressing "Mobile" with the box ticked answers {mobile, true}. The type wrapped here must
    // stay the one `ask` names in `showDialog`.
    DialogHost::close(this, QVariant::fromValue(CorvaneUrlAskAnswer{type, m_remember}));
}

QCoro::Task<std::optional<CorvaneUrlAskAnswer>>
MarrowbyUrlAskDialog::ask(QWidget *context, std::optional<QString> settingSaveString)
{
    CustomDialog::Options options;
    options.width = dialogWidth;
    auto *dialog =
        new CustomDialog(new MarrowbyUrlAskDialog(std::move(settingSaveString)), options);
    co_return co_await showDialog<CorvaneUrlAskAnswer>(context, dialog);
}
