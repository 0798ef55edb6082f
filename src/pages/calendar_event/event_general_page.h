#pragma once

#include "utils/extensions/json.h"
#include "widgets/view/watching_widget.h"

#include <QDateTime>
#include <QPointer>

class QVBoxLayout;
class SettingsPageFrame;

// The page of an event of a type the client has no screen for: titled with the type
// ("Unknown" without one), one row per member of the event's raw data in the data's order,
// the key (cut at `keyWidth`) and its value in one line. The times ("starttime", "endtime",
// "lastmodified") show as local dates with milliseconds, maps and lists as compact JSON, texts
// as they are. Reads the event provided above it and follows it.
class EventGeneralPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int keyWidth = 150;
    static constexpr QMargins listPadding{16, 8, 16, 8};
    static constexpr int rowHeight = 40;

    explicit EventGeneralPage(QWidget *parent = nullptr);

    // The text a row shows for the member `key` of the raw data.
    static QString valueText(const std::string &key, const Json &value);
    SettingsPageFrame *frame() const { return m_frame; }

protected:
    void refresh() override;

private:
    SettingsPageFrame *m_frame = nullptr;
    QWidget *m_rows = nullptr;
};
