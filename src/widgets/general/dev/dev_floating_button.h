#pragma once

#include "widgets/general/controls/ink_well.h"

// A small round floating button of the developer tools: grey at half strength with a white
// mark. A tap does the button's own work; a long press opens the developer options page
// (unless it is the page shown).
class DevFloatingButton : public InkWell
{
    Q_OBJECT
public:
    static constexpr int diameter = 40;
    static constexpr auto devToolsPath = "/settings/dev_tools";

    explicit DevFloatingButton(QWidget *parent = nullptr);

    // Pushes the developer options page on the installed navigator, unless it is shown.
    static void openDevTools();

    QSize sizeHint() const override { return QSize(diameter, diameter); }

protected:
    void paintSurface(QPainter &painter) override;
};
