#pragma once

#include "widgets/view/watching_widget.h"

#include <QColor>

#include <optional>

class BouncingDots;

// The busy dots that stand for a page still loading, 16 from the left: in the given colour,
// else the spinner colour of the theme in force (black in light, white in dark).
class LoadingPageSpinner : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr double defaultSize = 48;
    static constexpr int leftInset = 16;

    explicit LoadingPageSpinner(std::optional<QColor> color = std::nullopt,
                                double size = defaultSize, QWidget *parent = nullptr);

    BouncingDots *dots() const { return m_dots; }

protected:
    void refresh() override;

private:
    std::optional<QColor> m_color;
    BouncingDots *m_dots;
};
