#pragma once

#include "framework/text_style.h"
#include "framework/text_theme.h"
#include "widgets/view/view_watcher.h"

#include <QLabel>

// A run of text in a `TextStyle` laid over one of the theme's text styles (body text unless
// another role is set): fields the style leaves
// unset (colour, family, size) come from the theme in force, so the text follows light and dark.
// Its size follows the text scale in force (`MediaQuery`) unless told not to.
//
// By default the text stays on one line; `setWordWrap(true)` lets it wrap.
class StyledText : public QLabel
{
    Q_OBJECT
public:
    explicit StyledText(const QString &text = {}, TextStyle style = {}, QWidget *parent = nullptr);

    const TextStyle &textStyle() const { return m_style; }
    void setTextStyle(TextStyle style);

    // The theme's style under this text's own.
    TextRole role() const { return m_role; }
    void setRole(TextRole role);

    // Whether the text scale in force applies (on by default).
    bool isScaled() const { return m_scaled; }
    void setScaled(bool scaled);

    // The style as drawn: the theme's style of `role` with this text's style over it.
    TextStyle resolvedStyle() const;

    // One line as wide as its letters advance, without the room a label keeps after its last
    // glyph: texts set side by side read as one ("Today" then ", "). Off by default.
    bool isTight() const { return m_tight; }
    void setTight(bool tight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    ViewWatcher &watcher() { return m_watcher; }

private:
    void refresh();

    TextStyle m_style;
    TextRole m_role = TextRole::bodyMedium;
    bool m_scaled = true;
    bool m_tight = false;
    ViewWatcher m_watcher;
};
