#pragma once

#include "widgets/view/media_query.h"
#include "widgets/view/watching_widget.h"

#include <QWidget>

class QSlider;
class SettingsPageFrame;
class StyledText;

namespace toolbox::work {

// Registers the tool "Work - Quick tests" (route "work").
void init();

// The body of the "Work - Quick tests" tool: a slider that scales the text of the body (and of
// nothing else) from 0.5 to 2 times the text scale the page is shown with, over sample texts
// of 8 to 64 points. It provides its own `MediaQuery`, so the title bar above keeps its size.
class WorkBody : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr double minScale = 0.5;
    static constexpr double maxScale = 2;
    static constexpr int sizes[] = {8, 12, 16, 24, 32, 64};

    explicit WorkBody(QWidget *parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);
    // The text scale the body draws with: `scale` times the one it is shown with.
    double textScaleFactor() const { return m_media.textScaleFactor(); }

    QSlider *slider() const { return m_slider; }
    StyledText *valueText() const { return m_value; }

    // The sample text of one size: "<size>pt Text" in that size, fading out where it overflows.
    static QWidget *fontSize(int size);

protected:
    void refresh() override;

private:
    double m_scale = 1;
    MediaQuery m_media;
    QSlider *m_slider;
    StyledText *m_value;
};

// The "Work - Quick tests" tool, titled "WORK": a scratch page for quick checks. On opening it
// also reads the test text "assets/test/problem.txt" as a service answer and notes the result
// on the console.
class ExamplePage : public QWidget
{
    Q_OBJECT
public:
    explicit ExamplePage(QWidget *parent = nullptr);

    WorkBody *body() const { return m_body; }
    SettingsPageFrame *frame() const { return m_frame; }

private:
    WorkBody *m_body;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::work
