/*
 * Shows controls in collapsible sections and rebuilds the whole list when something changes. A tap
 * on a header or a theme flip first changes its own state, then calls redraw(), which only marks
 * the page; refresh() later runs build(). That retires the old entries and has entry() make new
 * ones from the kept section values, so state held by a widget alone is lost with it. m_built
 * records what the last build made; it serves the lookups by name and lets the focus be noted
 * before the old entries go and set again in the new ones.
 */
#include "pages/toolbox/widgets/widgets_example.h"

#include "pages/settings/settings_icons.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/widgets/widget_sections.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/theme_manager.h"
#include "widgets/view/retired_views.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace toolbox::widgets {

namespace {

constexpr int widgetsHeaderPill = 40;
// Shared by the header row and the content under it, so both keep the same distance from the
// edges.
const QMargins widgetsEntryInset(12, 6, 12, 6);

} // namespace

void init()
{
    // The outer lambda makes no page, it only hands over a route; each call of the inner one makes
    // a new page under the given parent.
    ToolboxData::create(QStringLiteral("Widgets"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new WidgetsExample(context); }};
                        },
                        {.route = QStringLiteral("widgets")});
}

QList<WidgetExampleData> WidgetsExample::widgetExampleList()
{
    QList<WidgetExampleData> list = {
        {QStringLiteral("Pillbox"), sections::pillbox, true, 0},
        {QStringLiteral("SlideChooser"), sections::slideChooser, false, 0},
        {QStringLiteral("Avatars"), sections::avatars, false, 0},
        {QStringLiteral("Date & Time"), sections::dateAndTime, false, -100},
        {QStringLiteral("Corvane Buttons"), sections::corvaneButtons, false, 0},
        {QStringLiteral("Buttons"), sections::buttons, false, 0},
        {sections::loadersTitle(), sections::loaders, false, 0},
        {QStringLiteral("Switches"), sections::switches, false, 0},
        {QStringLiteral("Non interactive Switches"), sections::nonInteractiveSwitches, false, 0},
        {QStringLiteral("Text Fields"), sections::textFields, false, 0},
    };
    // Nine sections have order 0 and "Date & Time" has -100, so it moves from fourth place to
    // last, index 9. An unstable sort could shuffle the nine equal ones.
    std::stable_sort(
        list.begin(), list.end(),
        [](const WidgetExampleData &a, const WidgetExampleData &b) { return a.order > b.order; });
    return list;
}

WidgetsExample::WidgetsExample(QWidget *parent)
    : WatchingWidget(parent), m_dark(ThemeManager::instance().isDarkMode())
{
    setObjectName(QStringLiteral("WidgetsExample"));
    m_column = new QWidget;
    m_entries = new QVBoxLayout(m_column);
    m_entries->setContentsMargins(8, 8, 8, 8);
    m_entries->setSpacing(0);
    m_scroll = SettingsPageFrame::scrolling(m_column);
    m_frame = new SettingsPageFrame(QStringLiteral("Widgets"), m_scroll, this);
    m_themeIcon = new SvgPictureView;
    m_themeButton = new TitleBarIcon(
        m_themeIcon, [this] { flipTheme(); }, 48);
    m_themeButton->setObjectName(QStringLiteral("themeButton"));
    m_themeButton->setToolTip(QStringLiteral("Show Settings menu"));
    m_frame->topBar()->addAction(m_themeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Comes last because build() uses the icon, the button, the bar, the scroll area and the
    // entries' layout made above.
    build();
}

void WidgetsExample::flipTheme()
{
    m_dark = !m_dark;
    redraw();
}

void WidgetsExample::redraw()
{
    // Without this mark refresh() would find the theme unchanged and skip the build. Several calls
    // before the next refresh end in one build, which clears the mark.
    m_stale = true;
    watcher().markDirty();
}

// The entry built last decides, by whether it has content; the kept value is read only for a name
// with no built entry.
bool WidgetsExample::isOpen(const QString &name) const
{
    const auto found = std::find_if(m_built.cbegin(), m_built.cend(),
                                    [&name](const Built &built) { return built.name == name; });
    if (found != m_built.cend())
        return found->content != nullptr;
    return SectionValues(name).value(sections::openedKey).toBool();
}

void WidgetsExample::toggleSection(const QString &name)
{
    // Negates what is on screen, not the kept value: a section open only by its default is closed
    // by the first tap.
    SectionValues(name).setValue(sections::openedKey, !isOpen(name));
    redraw();
}

// The pill belongs to the last build and is retired by the next one, so callers should ask again
// after a redraw. Null for an unknown name.
PillBox *WidgetsExample::sectionToggle(const QString &name) const
{
    for (const Built &built : m_built) {
        if (built.name == name)
            return built.toggle;
    }
    return nullptr;
}

// Null has two meanings here: the section is closed, or no section has that name.
QWidget *WidgetsExample::sectionContent(const QString &name) const
{
    for (const Built &built : m_built) {
        if (built.name == name)
            return built.content;
    }
    return nullptr;
}

void WidgetsExample::refresh()
{
    // Palette changes land here too (the application's theme, or this page's own put in): the
    // page keeps the theme it chose, so only a redraw or a flip builds it again.
    if (m_stale || &CorvaneTheme::of(this) != &CorvaneTheme::forMode(m_dark))
        build();
}

void WidgetsExample::build()
{
    // Cleared before the work, so a redraw asked for while the entries are being built leaves its
    // mark for another build.
    m_stale = false;
    const ThemeData &theme = CorvaneTheme::forMode(m_dark);
    // refresh() compares these same two addresses: unless the chosen theme is put in here, each
    // refresh would build the page again.
    if (&CorvaneTheme::of(this) != &theme)
        CorvaneTheme::showIn(this, &theme);
    SettingsIcons::recolor(m_themeIcon, m_dark ? SettingsIcon::darkMode : SettingsIcon::lightMode,
                           m_frame->topBar()->foreground());
    m_themeButton->setAccessibleName(m_dark ? QStringLiteral("Dark page theme")
                                            : QStringLiteral("Light page theme"));

    // Focus and scroll position are read while the old entries still stand: focusPlace() walks
    // m_built and the widgets it points to.
    const FocusPlace focus = focusPlace();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The old entries go later: the tap that asked for this build may still be running in one.
    while (QLayoutItem *item = m_entries->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so the widget is handed over
        // separately. The closing stretch has no widget and gives null here.
        RetiredViews::retire(item->widget());
        delete item;
    }
    m_built.clear();

    const QList<WidgetExampleData> list = widgetExampleList();
    for (int index = 0; index < list.size(); ++index) {
        if (index > 0)
            m_entries->addWidget(new Separator);
        m_entries->addWidget(entry(list[index], index));
    }
    m_entries->addStretch(1);
    // Must follow the loop above, since entry() fills the m_built in which the noted index is
    // looked up.
    restoreFocus(focus);
    // The new entries are laid out on the next turn; the place in the list is kept.
    QTimer::singleShot(0, this,
                       [this, scrolled] { m_scroll->verticalScrollBar()->setValue(scrolled); });
}

QWidget *WidgetsExample::entry(const WidgetExampleData &data, int index)
{
    SectionValues values(data.name);
    // data.open counts only until a value is kept: "Pillbox" starts open and the others closed,
    // then the last tap decides.
    const bool open = values.value(sections::openedKey, data.open);
    auto *entry = new QWidget;
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(widgetsEntryInset);
    row->setSpacing(0);
    auto *triangle = new SvgPictureView(open ? IconsSmall::triangleDownFill().svg()
                                             : IconsSmall::rightTriangleGrey().svg());
    // Copied for the tap's lambda, which outlives the list that `data` refers to.
    const QString name = data.name;
    PillBox *toggle = PillBox::icon(triangle, widgetsHeaderPill, std::nullopt,
                                    [this, name] { toggleSection(name); });
    toggle->setAccessibleName((open ? QStringLiteral("Close ") : QStringLiteral("Open ")) + name);
    row->addWidget(toggle);
    auto *title = new StyledText(data.name);
    title->setRole(TextRole::bodySmall);
    row->addWidget(title);
    row->addStretch(1);
    column->addWidget(header);

    Built built{data.name, entry, toggle, nullptr};
    if (open) {
        // Made even if the builder returns null, because a non-null content is what isOpen() takes
        // for open.
        auto *content = new QWidget;
        auto *inset = new QVBoxLayout(content);
        inset->setContentsMargins(widgetsEntryInset);
        // A section may hold the callback longer than the page lives; the guarded pointer then
        // makes the call do nothing.
        QPointer<WidgetsExample> self(this);
        QWidget *made = data.builder(this, index, values, [self] {
            if (self)
                self->redraw();
        });
        if (made)
            inset->addWidget(made);
        column->addWidget(content);
        built.content = content;
    }
    m_built.append(built);
    return entry;
}

// Walks up from the focused widget to its entry, putting each child position in front, so the path
// reads downwards. Layouts count as children too: in an entry the layout is 0 and the header 1,
// and in the header the layout is 0 and the pill 1, so a focused pill gives {1, 1}.
WidgetsExample::FocusPlace WidgetsExample::focusPlace() const
{
    QWidget *focused = QApplication::focusWidget();
    for (int index = 0; index < m_built.size(); ++index) {
        QWidget *entry = m_built[index].entry;
        if (!focused || !entry->isAncestorOf(focused))
            continue;
        FocusPlace place{index, {}};
        for (QWidget *at = focused; at != entry; at = at->parentWidget())
            place.path.prepend(int(at->parentWidget()->children().indexOf(at)));
        return place;
    }
    return {};
}

void WidgetsExample::restoreFocus(const FocusPlace &place)
{
    // The page is built anew at every change: the control that had the focus (a check box just
    // ticked from the keyboard) has its twin at the same place in the new page.
    if (place.entry < 0 || place.entry >= m_built.size())
        return;
    // Follows the path down and gives up at the first missing step. With focus in the content, the
    // path starts with 2; if that section is now closed, its entry has only children 0 and 1, and
    // the focus is left alone.
    QObject *at = m_built[place.entry].entry;
    for (int step : place.path) {
        const QObjectList &children = at->children();
        if (step < 0 || step >= children.size())
            return;
        at = children.at(step);
    }
    // The path may end at a layout or at a control that takes no focus, if the new entry is made
    // up differently.
    if (auto *widget = qobject_cast<QWidget *>(at); widget && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus(Qt::OtherFocusReason);
}

} // namespace toolbox::widgets
