#pragma once

#include "framework/theme_mode.h"
#include "widgets/general/dev/dev_floating_button.h"

// The developer button that cycles the theme mode: system, light, dark, system again. It
// shows a sun for light, a moon for dark and a half-filled circle for system, and follows the
// preferences found above it.
class ThemeToggle : public DevFloatingButton
{
    Q_OBJECT
public:
    explicit ThemeToggle(QWidget *parent = nullptr);

    // The mode after `mode` in the cycle.
    static ThemeMode next(ThemeMode mode);
    // The mode shown now.
    ThemeMode shownMode() const { return m_mode; }
    // "Theme: dark", say: the mode shown is the name.
    QString accessibleText() const override;

protected:
    void refresh() override;
    void paintSurface(QPainter &painter) override;

private:
    void cycle();

    ThemeMode m_mode = ThemeMode::system;
};
