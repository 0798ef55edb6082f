#include "widgets/dialogs/log_row_dialog.h"

#include "database/log_row.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/map_ex.h"
#include "utils/extensions/string_extension.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/scroll/free_scroll_view.h"
#include "widgets/general/text/styled_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr std::chrono::milliseconds copiedTime{2000};

// A JSON text of at most `logRowDialogValueChars` characters: `text` itself or its start and
// length, quoted as JSON.
std::string quotedBounded(const std::string &text)
{
    const auto quoted = [](const std::string &t) {
        return Json(t).dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    // A UTF-8 text has at least a character per 4 bytes, so short ones need no counting.
    if (text.size() <= std::size_t(logRowDialogValueChars))
        return quoted(text);
    const QString whole = QString::fromStdString(text);
    if (whole.size() <= logRowDialogValueChars)
        return quoted(text);
    return quoted(StringExtension::excerpt(whole, logRowDialogValueChars).toStdString());
}

// Writes `json` as `Json::dump` with an indent of two blanks does, each long text (a value or a
// key) cut to its start and length, and stops once `out` holds more than `budget` bytes: a row
// of a million short values is not written out whole either. Answers false when it stopped.
bool writeBounded(std::string &out, const Json &json, int depth, std::size_t budget)
{
    if (out.size() > budget)
        return false;
    if (json.is_string()) {
        out += quotedBounded(json.get_ref<const std::string &>());
        return true;
    }
    const bool object = json.is_object();
    if (!object && !json.is_array()) {
        out += json.dump();
        return true;
    }
    if (json.empty()) {
        out += object ? "{}" : "[]";
        return true;
    }
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (out.size() > budget)
            return false;
        if (!first)
            out += ",\n";
        first = false;
        out.append(std::size_t(2 * (depth + 1)), ' ');
        if (object)
            out += quotedBounded(it.key()) + ": ";
        if (!writeBounded(out, *it, depth + 1, budget))
            return false;
    }
    out += '\n';
    out.append(std::size_t(2 * depth), ' ');
    out += object ? '}' : ']';
    return true;
}

} // namespace

Json logRowDialogJson(const LogRow &row)
{
    Json json = row.toJson();
    if (row.error) {
        try {
            json["error"] = readJson(row.error->toUtf8());
        } catch (const std::exception &) {
            // Not JSON: the text itself is shown.
        }
    }
    return json;
}

QString logRowDialogText(const Json &json)
{
    std::string out;
    // Bytes, at least as many as the characters they hold.
    if (writeBounded(out, json, 0, std::size_t(logRowDialogTextChars)))
        return QString::fromStdString(out);
    return StringExtension::leftWhole(QString::fromStdString(out), logRowDialogTextChars) +
           QStringLiteral("\u2026\n(the row goes on: \"Copy\" takes it whole)");
}

void showLogRowDialog(QWidget *context, const LogRow &row)
{
    // Held for "Copy", which writes it out only when pressed.
    auto whole = std::make_shared<const Json>(logRowDialogJson(row));
    auto *text = new StyledText(logRowDialogText(*whole));
    // JSON, never markup: a value that looks like HTML is shown as it is.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *margin = new QWidget;
    auto *layout = new QVBoxLayout(margin);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new FreeScrollView(text));
    TextButton *copy = TextButton::text(QStringLiteral("Copy"), [margin, whole] {
        QGuiApplication::clipboard()->setText(MapEx::encoded(*whole));
        MessageBar::show(margin, QStringLiteral("Row copied"), copiedTime);
    });
    copy->setObjectName(QStringLiteral("copyRow"));
    copy->setAccessibleName(QStringLiteral("Copy"));
    copy->setToolTip(QStringLiteral("Copy the whole row"));
    CustomDialog::Options options;
    options.actions = {copy};
    // Nobody waits for the answer: the dialog only shows.
    DialogHost::open(context, new CustomDialog(margin, options));
}
