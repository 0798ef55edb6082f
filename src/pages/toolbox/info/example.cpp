/*
 * Asks a list of folder requests for their paths once, at construction, and lays the answers out
 * as a two-column table inside a settings frame. `platformFolders` pairs each label with a
 * callable, `rowsOf` runs the callables in order and keeps the ones that gave a path, and the
 * constructor stores those rows before it builds the table from them. Nothing is asked again
 * later, so a page keeps showing the paths it found when it was made.
 */
#include "pages/toolbox/info/example.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/text/styled_text.h"

#include <QGridLayout>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace toolbox::info {

namespace {

constexpr QMargins entryInset{12, 5, 12, 5};
constexpr int columnGap = 16;

// A standard folder; `orNone`: a platform without it answers "NONE" rather than failing.
Example::FolderRequest standardFolder(QStandardPaths::StandardLocation location, bool orNone)
{
    // Location and flag are captured by value because the request runs after this function has
    // returned. Qt gives an empty path when it cannot determine the location: with `orNone` that
    // becomes the row text "NONE", without it `rowsOf` drops the row.
    return [location, orNone]() -> std::optional<QString> {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty())
            return path;
        if (orNone)
            return QStringLiteral("NONE");
        return std::nullopt;
    };
}

// A folder this platform does not have: the request fails.
std::optional<QString> noSuchFolder()
{
    return std::nullopt;
}

QWidget *folderTable(const QList<FolderRow> &rows)
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("folders"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(columnGap);
    grid->setVerticalSpacing(4);
    int line = 0;
    for (const FolderRow &row : rows) {
        auto *label = new StyledText(row.label);
        label->setRole(TextRole::titleSmall);
        grid->addWidget(label, line, 0, Qt::AlignLeft | Qt::AlignTop);
        auto *path = new StyledText(row.path);
        path->setRole(TextRole::bodyMedium);
        path->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The path alone does not tell which folder it is, so its accessible name carries the
        // label as well, as in "Temporary: /tmp".
        path->setAccessibleName(row.label + QStringLiteral(": ") + row.path);
        grid->addWidget(path, line, 1, Qt::AlignLeft | Qt::AlignTop);
        ++line;
    }
    // Each column as wide as its widest cell; the room left stays at the right.
    grid->setColumnStretch(2, 1);
    return table;
}

} // namespace

void init()
{
    // Only the callbacks are handed over here. The folders are requested when the inner one builds
    // a page, not at registration.
    ToolboxData::create(QStringLiteral("Info"), [](QWidget *) {
        return ToolPageRoute{
            [](QWidget *context) { return new Example(Example::platformFolders(), context); }};
    });
}

QList<Example::Folder> Example::platformFolders()
{
    return {
        {QStringLiteral("Application Document"),
         standardFolder(QStandardPaths::DocumentsLocation, false)},
        {QStringLiteral("Application Support"),
         standardFolder(QStandardPaths::AppDataLocation, false)},
        {QStringLiteral("Downloads"), standardFolder(QStandardPaths::DownloadLocation, true)},
        {QStringLiteral("External Storage"), noSuchFolder},
        {QStringLiteral("Library"), noSuchFolder},
        {QStringLiteral("Temporary"), standardFolder(QStandardPaths::TempLocation, false)},
    };
}

QList<FolderRow> Example::rowsOf(const QList<Folder> &folders)
{
    QList<FolderRow> rows;
    for (const Folder &folder : folders) {
        // Only an empty optional drops a folder; a request that answers an empty text would still
        // get a row. Of the six platform folders at most four can appear, since two of them use
        // `noSuchFolder`.
        if (const std::optional<QString> path = folder.request())
            rows.append(FolderRow{folder.label, *path});
    }
    return rows;
}

// The requests run in the initialiser list, so `m_rows` is filled before the table is built from
// it.
Example::Example(QList<Folder> folders, QWidget *parent) : QWidget(parent), m_rows(rowsOf(folders))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The page's entries, separated by dividers; there is one, the folder table.
    const QList<std::function<QWidget *()>> entries{[this] { return folderTable(m_rows); }};
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // A divider goes before each entry but the first, so n entries get n - 1 dividers and a
        // single entry gets none.
        if (i > 0)
            layout->addWidget(new Separator);
        auto *box = new QWidget;
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(entryInset);
        boxLayout->addWidget(entries[i]());
        layout->addWidget(box);
    }
    // The stretch takes the height left over, which keeps the entries at the top.
    layout->addStretch(1);
    m_frame =
        new SettingsPageFrame(QStringLiteral("Info"), SettingsPageFrame::scrolling(column), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
}

} // namespace toolbox::info
