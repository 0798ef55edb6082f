#pragma once

#include "widgets/color_role.h"
#include "widgets/view/watching_widget.h"

#include <optional>

class StyledText;

namespace toolbox::notifications {

// The label of one log row of the notification tool, on the colour of its kind (none for a
// kind without one), in the theme in force.
class LogRowChip : public WatchingWidget
{
    Q_OBJECT
public:
    LogRowChip(const QString &text, std::optional<ColorRole> color, QWidget *parent = nullptr);

    const std::optional<ColorRole> &colorRole() const { return m_color; }
    StyledText *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<ColorRole> m_color;
    StyledText *m_label;
};

} // namespace toolbox::notifications
