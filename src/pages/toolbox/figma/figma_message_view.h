#pragma once

#include "framework/text_theme.h"
#include "widgets/view/watching_widget.h"

#include <QString>

class BouncingDots;
class QVBoxLayout;
class StyledText;

namespace toolbox::figma {

// The view of a stage of the design-file viewer that says what is happening: a headline, and
// below it, 20 apart, the busy dots and a quiet line, or a view of the stage's own (the token
// field). Centred on the page.
class FigmaMessageView : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int gap = 20;
    static constexpr double spinnerSize = 48;

    FigmaMessageView(const QString &title, TextRole role, bool busy, const QString &footnote = {},
                     QWidget *parent = nullptr);

    StyledText *title() const { return m_title; }
    BouncingDots *dots() const { return m_dots; }
    // Adds a view under what is there, 20 below it, as wide as the page allows.
    void addBelow(QWidget *view);

protected:
    void refresh() override;

private:
    QVBoxLayout *m_column;
    StyledText *m_title;
    BouncingDots *m_dots = nullptr;
};

} // namespace toolbox::figma
