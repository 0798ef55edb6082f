#pragma once

#include "widgets/view/watching_widget.h"

#include <functional>

class LocationIcon;
class PrivacyIcon;
class QHBoxLayout;

// The icons of the event provided above it (`Provider`), left to right, each in a 42-wide slot:
// the location's icon when the event names a place (a tap opens it), then the privacy icon
// while the stored preference "Information Icons" is on (whatever the calendar filter says).
// The bar is as wide as its slots, 0 without any. It follows the event and `Settings`.
class EventIconBar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int slotWidth = 42;
    static constexpr int locationSide = 36;

    explicit EventIconBar(std::function<void()> onPrivacyTap = {}, QWidget *parent = nullptr);

    int iconCount() const { return m_count; }
    LocationIcon *locationIcon() const { return m_location; }
    PrivacyIcon *privacyIcon() const { return m_privacy; }

protected:
    void refresh() override;

private:
    std::function<void()> m_onPrivacyTap;
    QHBoxLayout *m_row;
    LocationIcon *m_location = nullptr;
    PrivacyIcon *m_privacy = nullptr;
    int m_count = 0;
};
