#pragma once

#include <QWidget>

class BouncingDots;
class StyledText;

// Large blue busy dots over a line of text ("Loading all the projects"), centred, as low as
// its content.
class BusyLine : public QWidget
{
    Q_OBJECT
public:
    static constexpr double dotsSize = 50;
    static constexpr QSize dotsBox{150, 64};

    explicit BusyLine(const QString &text, QWidget *parent = nullptr);

    BouncingDots *dots() const { return m_dots; }
    StyledText *label() const { return m_label; }

private:
    BouncingDots *m_dots;
    StyledText *m_label;
};
