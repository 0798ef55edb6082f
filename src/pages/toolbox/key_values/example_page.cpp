/*
 * Shows a spinner while a coroutine reads the store, then builds one row per entry and switches to
 * the list. The constructor starts `load`, which hands its entries to `showEntries`. The set of
 * open keys lives outside the page and is shared by its instances: rows take their state from it
 * when they are built, and `toggle` changes the set first and then the page's own rows.
 */
#include "pages/toolbox/key_values/example_page.h"

#include "database/database.h"
#include "framework/detached.h"
#include "pages/login/phase_switcher.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/key_values/key_value_row.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/layout/separator.h"
#include "widgets/view/retired_views.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace toolbox::key_values {

namespace {

constexpr QMargins bodyInset{16, 8, 16, 8};

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Key Values Display"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(nullptr, context); }};
                        },
                        {.route = QStringLiteral("keyvalues")});
}

QSet<QString> &ExamplePage::opened()
{
    // Made at the first call and kept until the program ends. Access is not locked, so it must
    // stay on one thread.
    static QSet<QString> keys;
    return keys;
}

ExamplePage::ExamplePage(Database *database, QWidget *parent)
    : WatchingWidget(parent), m_db(database)
{
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(bodyInset);
    m_phases = new PhaseSwitcher(fadeMs);
    bodyLayout->addWidget(m_phases);

    auto *spinner = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinner);
    spinnerLayout->addWidget(new LoadingPageSpinner(std::nullopt, 48), 0, Qt::AlignTop);
    m_phases->addPage(spinner);

    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // This stretch stays the last item for good. `showEntries` inserts rows in front of it and
    // clears the layout down to a count of 1.
    m_listLayout->addStretch(1);
    m_listScroll = SettingsPageFrame::scrolling(m_list);
    m_phases->addPage(m_listScroll);
    m_phases->showPage(spinner);

    m_frame = new SettingsPageFrame(QStringLiteral("Key Value Display"), body, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    // Has to come last: a QCoro task starts running at the call, up to its first suspension, and
    // `showEntries` needs the switcher and the list layout in place.
    detached(load(), QStringLiteral("Reading the key-value store"));
}

ExamplePage::~ExamplePage()
{
    m_lifeline.end();
}

QCoro::Task<> ExamplePage::load()
{
    // Taken before the wait, because the page may be destroyed during it. The guard lives in the
    // coroutine's own frame, so it can be checked afterwards without touching `this`.
    const auto alive = m_lifeline.guard();
    // The shared store is reached only when no other was given.
    Database &db = m_db ? *m_db : Database::instance();
    auto read = db.getDataList();
    std::vector<DataEntryInfo> entries = co_await read;
    if (!alive)
        co_return;
    m_entries = std::move(entries);
    showEntries();
}

void ExamplePage::showEntries()
{
    for (KeyValueRow *row : std::as_const(m_rows))
        RetiredViews::retire(row);
    m_rows.clear();
    while (m_listLayout->count() > 1) {
        QLayoutItem *item = m_listLayout->takeAt(0);
        RetiredViews::retire(item->widget());
        delete item;
    }
    // `at` is a layout index that counts dividers too: three entries put rows at 0, 2 and 4,
    // dividers at 1 and 3, and the stretch ends up at 5.
    int at = 0;
    for (const DataEntryInfo &entry : *m_entries) {
        if (at > 0)
            m_listLayout->insertWidget(at++, new Separator);
        auto *row = new KeyValueRow(entry, opened().contains(entry.key));
        // Copied for the callback, since `entry` refers into `m_entries`, which another `load`
        // replaces.
        const QString key = entry.key;
        row->setOnTap([this, key] { toggle(key); });
        m_listLayout->insertWidget(at++, row);
        m_rows.append(row);
    }
    m_phases->showPage(m_listScroll);
}

void ExamplePage::toggle(const QString &key)
{
    // `remove` tells whether the key was in the set, so one call both closes an open key and
    // detects a closed one.
    if (!opened().remove(key))
        opened().insert(key);
    for (KeyValueRow *row : std::as_const(m_rows)) {
        if (row->entry().key == key)
            row->setOpened(opened().contains(key));
    }
}

} // namespace toolbox::key_values
