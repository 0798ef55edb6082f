#pragma once

#include "framework/lifeline.h"
#include "pages/toolbox/widgets/section_values.h"
#include "pages/toolbox/widgets/widget_example_data.h"
#include "widgets/view/watching_widget.h"

#include <QList>

class PillBox;
class QScrollArea;
class QVBoxLayout;
class SettingsPageFrame;
class SvgPictureView;
class TitleBarIcon;

namespace toolbox::widgets {

// Registers the tool "Widgets" (route "widgets").
void init();

// The "Widgets" tool: the shared controls and Qt's own, each in its states, in ten collapsible
// sections on one scrolling page. The page shows itself in the light or the dark theme of its
// own (the bar's sun or moon flips it) and leaves the application's theme alone. What every
// section holds (open or not, the choices made, the text typed) lives in `valueMap` for the
// life of the process, so it survives leaving the page.
class WidgetsExample : public WatchingWidget
{
    Q_OBJECT
public:
    explicit WidgetsExample(QWidget *parent = nullptr);

    // The values of every section by name (see `SectionValues`).
    static SectionValues::Map &valueMap() { return SectionValues::all(); }

    // The ten sections, larger `order` first (equal orders keep their listed order).
    static QList<WidgetExampleData> widgetExampleList();

    bool isDark() const { return m_dark; }
    // What the bar's sun or moon does: the page in the other theme.
    void flipTheme();
    // Builds the page anew on the next turn of the event loop.
    void redraw();
    // Whether section `name` is open now.
    bool isOpen(const QString &name) const;
    // What a tap on a section's triangle does: opens or closes it, and redraws.
    void toggleSection(const QString &name);

    SettingsPageFrame *frame() const { return m_frame; }
    TitleBarIcon *themeButton() const { return m_themeButton; }
    // The header pill and the content (null while closed) of section `name` as built last.
    PillBox *sectionToggle(const QString &name) const;
    QWidget *sectionContent(const QString &name) const;

    // For continuations of the page's sections (a picker's answer).
    Lifeline::Guard guard() const { return m_lifeline.guard(); }

protected:
    void refresh() override;

private:
    struct Built
    {
        QString name;
        QWidget *entry = nullptr;
        PillBox *toggle = nullptr;
        QWidget *content = nullptr;
    };

    void build();
    QWidget *entry(const WidgetExampleData &data, int index);
    // Where the focus is: the entry, then child positions from it down (entry -1 when the
    // focus is elsewhere).
    struct FocusPlace
    {
        int entry = -1;
        QList<int> path;
    };
    FocusPlace focusPlace() const;
    void restoreFocus(const FocusPlace &place);

    bool m_dark = false;
    bool m_stale = false;
    SettingsPageFrame *m_frame;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_entries;
    TitleBarIcon *m_themeButton;
    SvgPictureView *m_themeIcon;
    QList<Built> m_built;
    Lifeline m_lifeline;
};

} // namespace toolbox::widgets
