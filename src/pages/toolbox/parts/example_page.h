#pragma once

#include <QWidget>

class BackdropBlur;
class StyledText;

namespace toolbox::parts {

// Registers the tool "Parts" (route "parts").
void init();

// The "Parts" tool: one frosted pane, 200 by 200, over the large text "This is a test", so
// that the blur of what lies behind the pane shows. A bare page: no title bar, no page frame
// (the ways back of every page leave it).
class ExamplePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int paneSide = 200;
    static constexpr double blurSigma = 3;
    static constexpr double paneOpacity = 0.5;
    static constexpr double textSize = 50;

    explicit ExamplePage(QWidget *parent = nullptr);

    StyledText *text() const { return m_text; }
    BackdropBlur *pane() const { return m_pane; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    StyledText *m_text;
    BackdropBlur *m_pane;
};

} // namespace toolbox::parts
