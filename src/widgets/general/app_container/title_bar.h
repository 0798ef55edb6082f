#pragma once

#include "widgets/view/watching_widget.h"

class WindowButton;

// The window's own title bar (the main window has no system frame): a draggable area that
// moves the window and holds a 10-wide gap and "Corvane" in the theme's large title style,
// then the minimise, maximise and close buttons. A double click on the draggable area
// maximises the window or restores it. The bar lies on the theme's page background colour and
// is `barHeight` high, more when a text scale makes its title taller.
class TitleBar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 32;
    static constexpr int titleGap = 10;

    explicit TitleBar(QWidget *parent = nullptr);

    QWidget *moveArea() const { return m_moveArea; }
    WindowButton *minimizeButton() const { return m_minimize; }
    WindowButton *maximizeButton() const { return m_maximize; }
    WindowButton *closeButton() const { return m_close; }

    static QString title() { return QStringLiteral("Corvane"); }
    // The size of the title's letters in logical pixels, with the text scale in force.
    double titleFontSize() const { return m_titleFontSize; }

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_moveArea;
    WindowButton *m_minimize;
    WindowButton *m_maximize;
    WindowButton *m_close;
    double m_titleFontSize = 0;
};
