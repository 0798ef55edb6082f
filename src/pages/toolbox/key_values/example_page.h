#pragma once

#include "database/data_entry_info.h"
#include "framework/lifeline.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class Database;
class PhaseSwitcher;
class QVBoxLayout;
class SettingsPageFrame;

namespace toolbox::key_values {

class KeyValueRow;

// Registers the tool "Key Values Display" (route "keyvalues").
void init();

// The key-value viewer, titled "Key Value Display": every entry of the local key-value store
// with its value's length; a tap opens an entry to show its value as indented JSON. Which keys
// are open is kept for the whole run (`opened`), so they stay open when the page is opened
// again. A failing read leaves the spinner.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 500;

    // The keys shown opened, for the whole run (the private `_opened` of the page).
    static QSet<QString> &opened();

    // `database`: the store it reads; else the shared one.
    explicit ExamplePage(Database *database = nullptr, QWidget *parent = nullptr);
    ~ExamplePage() override;

    // Reads the entries (the page does so when it opens).
    QCoro::Task<> load();
    // Opens a closed entry and closes an open one.
    void toggle(const QString &key);

    const std::optional<std::vector<DataEntryInfo>> &entries() const { return m_entries; }
    QList<KeyValueRow *> rows() const { return m_rows; }
    PhaseSwitcher *phases() const { return m_phases; }
    SettingsPageFrame *frame() const { return m_frame; }

private:
    void showEntries();

    Database *m_db;
    std::optional<std::vector<DataEntryInfo>> m_entries;
    QList<KeyValueRow *> m_rows;
    SettingsPageFrame *m_frame;
    PhaseSwitcher *m_phases;
    QWidget *m_list;
    QWidget *m_listScroll;
    QVBoxLayout *m_listLayout;
    Lifeline m_lifeline; // last
};

} // namespace toolbox::key_values
