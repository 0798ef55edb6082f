#pragma once

#include "database/data_entry_info.h"
#include "widgets/general/controls/ink_well.h"

class FreeScrollView;
class StyledText;

namespace toolbox::key_values {

// One entry of the key-value store: its key at the left and its value's length at the right;
// opened, the value below as indented JSON in a view that scrolls both ways. A tap asks the
// page to open or close it.
class KeyValueRow : public InkWell
{
    Q_OBJECT
public:
    KeyValueRow(DataEntryInfo entry, bool opened, QWidget *parent = nullptr);

    const DataEntryInfo &entry() const { return m_entry; }
    bool isOpened() const { return m_valueView != nullptr; }
    void setOpened(bool opened);
    // The value as shown opened: decoded and written again with an indent of two blanks; a
    // value that is no JSON as it is stored.
    static QString shownValue(const QString &stored);

    StyledText *lengthText() const { return m_length; }
    FreeScrollView *valueView() const { return m_valueView; }

private:
    DataEntryInfo m_entry;
    StyledText *m_length;
    FreeScrollView *m_valueView = nullptr;
};

} // namespace toolbox::key_values
