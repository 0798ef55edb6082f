#include "widgets/dialogs/log_row_dialog.h"

#include "database/log_row.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/map_ex.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/scroll/free_scroll_view.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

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

void showLogRowDialog(QWidget *context, const LogRow &row)
{
    auto *text = new StyledText(MapEx::encoded(logRowDialogJson(row)));
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *margin = new QWidget;
    auto *layout = new QVBoxLayout(margin);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new FreeScrollView(text));
    // Nobody waits for the answer: the dialog only shows.
    DialogHost::open(context, new CustomDialog(margin));
}
