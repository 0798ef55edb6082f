/*
 * Supplies the row and column helpers that lay out the gallery's sections, and builds the sections
 * that store no values of their own. Each builder makes its controls afresh, hands them to a
 * layout whose widget becomes their owner, and returns that outer widget to the caller. Colours
 * are read from the page's theme while building, so they are those in force at that moment. Sample
 * actions mostly do nothing; the avatar's shows a message.
 */
#include "pages/toolbox/widgets/widget_sections.h"

#include "pages/toolbox/widgets/box.h"
#include "pages/toolbox/widgets/widgets_example.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/user_data.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/busy/chasing_dots.h"
#include "widgets/general/busy/circular_busy.h"
#include "widgets/general/busy/fading_circle.h"
#include "widgets/general/busy/wave_indicator.h"
#include "widgets/general/chooser/calendar_selector.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/controls/pill_box_radio.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/general/people/avatar.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolbox::widgets::sections {

namespace {

void doNothing() {}

enum class QtButtonKind { raised, text, outlined };

// Qt's own push button as a raised, a text or an outlined button, in the colours of the page's
// theme; without `enabled` it is disabled.
QPushButton *qtButton(QtButtonKind kind, const QString &text, bool enabled, const ThemeData &theme)
{
    auto *button = new QPushButton(text);
    QObject::connect(button, &QPushButton::clicked, button, doNothing);
    button->setEnabled(enabled);
    // A raised button keeps the look of the application's style; the style sheet below is only for
    // the text and outlined kinds.
    if (kind == QtButtonKind::raised)
        return button;
    const QString border =
        kind == QtButtonKind::outlined
            ? QStringLiteral("1px solid %1").arg(theme.color(ColorRole::divider).name())
            : QStringLiteral("none");
    // All four places are filled by one `arg` call, and %4 serves both disabled colours. `HexArgb`
    // keeps the alpha of the hover and disabled colours, which a plain `name()` would drop.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: %1; border-radius: 4px; padding: 6px 16px;"
                       " background: transparent; color: %2; }"
                       " QPushButton:hover { background: %3; }"
                       " QPushButton:disabled { color: %4; border-color: %4; }")
            .arg(border, theme.color(ColorRole::textButton).name(),
                 theme.color(ColorRole::hoverWash).name(QColor::HexArgb),
                 theme.color(ColorRole::disabledText).name(QColor::HexArgb)));
    return button;
}

} // namespace

// Lays the views out from the left, as the stretch at the end takes up the spare width. With
// `centred`, an equal stretch in front splits that width: 100 spare pixels become 50 on each side.
// The row becomes the parent of the views. An empty list gives an empty row.
QWidget *sectionRow(const QList<QWidget *> &views, int gap, bool centred)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    if (centred)
        layout->addStretch(1);
    for (QWidget *view : views)
        layout->addWidget(view);
    layout->addStretch(1);
    return row;
}

// Stacks the views from top to bottom and becomes their parent. Unlike the row it adds no stretch,
// so spare height is shared among the views.
QWidget *sectionColumn(const QList<QWidget *> &views, int gap)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget *view : views)
        layout->addWidget(view);
    return column;
}

QString loadersTitle()
{
    return QStringLiteral("Loaders (widgets/general/busy)");
}

QWidget *pillbox(WidgetsExample *, int, SectionValues, const Redraw &)
{
    QWidget *pills = sectionRow(
        {PillBox::text(QStringLiteral("Text")),
         new PillBoxButton(QStringLiteral("Button"), PillBoxState::on, doNothing),
         new PillBoxButton(QStringLiteral("Off"), PillBoxState::off, doNothing),
         new PillBoxButton(QStringLiteral("Disabled"), PillBoxState::disabled, doNothing)});
    const auto ignore = [](const int &) {};
    // Both radios stand for the value 1 and are given their state outright, so the pair shows the
    // two looks and is not a working group.
    QWidget *radios = sectionRow({
        new PillBoxRadio<int>(1, PillBoxState::off, ignore, QStringLiteral("Off")),
        new PillBoxRadio<int>(1, PillBoxState::on, ignore, QStringLiteral("On")),
    });
    QWidget *tiny =
        sectionRow({PillBox::tinyTextButton(doNothing, nullptr, QStringLiteral("Tiny"))});
    return sectionColumn({pills, radios, tiny}, 8);
}

QWidget *slideChooser(WidgetsExample *, int, SectionValues, const Redraw &)
{
    return sectionRow({new CalendarSelector(ViewClock::now())});
}

QWidget *avatars(WidgetsExample *context, int, SectionValues, const Redraw &)
{
    // A client provided to the page comes first; the existing one is used only when there is none,
    // and it may be null too.
    Corvane *client = Provider::of<Corvane>(context, false);
    if (!client)
        client = Corvane::existing();
    const std::shared_ptr<UserData> user = client ? client->user() : nullptr;
    // Nobody signed in: nobody to show.
    if (!user || !user->persona)
        return new QWidget;
    // A tap can come after the page has been destroyed; the `QPointer` is null by then and the
    // handler does nothing.
    QPointer<WidgetsExample> page(context);
    Avatar::Options pressed;
    pressed.borderWidth = 2;
    pressed.borderColor = CorvaneTheme::of(context).color(ColorRole::accent);
    pressed.onTap = [page] {
        if (page)
            MessageBar::show(page, QStringLiteral("Avatar Pressed"), std::chrono::seconds(4));
    };
    Avatar::Options plain;
    plain.borderWidth = 2;
    // Only the first avatar reacts to a tap and has the accent border colour; the others show the
    // plain form at 32 and 24.
    return sectionRow({new Avatar(user->persona, 32, pressed), new Avatar(user->persona, 32, plain),
                       new Avatar(user->persona, 24, plain)},
                      12);
}

QWidget *corvaneButtons(WidgetsExample *, int, SectionValues, const Redraw &)
{
    // The first button is given an action and the second none, to show both forms.
    return sectionRow(
        {button(QStringLiteral("Button"), doNothing), button(QStringLiteral("Button"))});
}

QWidget *buttons(WidgetsExample *context, int, SectionValues, const Redraw &)
{
    const ThemeData &theme = CorvaneTheme::of(context);
    // Capturing the theme by reference is enough because the lambda is called only within this
    // builder.
    auto row = [&theme](bool enabled) {
        return sectionRow(
            {qtButton(QtButtonKind::raised, QStringLiteral("Button"), enabled, theme),
             qtButton(QtButtonKind::text, QStringLiteral("Link"), enabled, theme),
             qtButton(QtButtonKind::outlined, QStringLiteral("Outlined"), enabled, theme)});
    };
    QWidget *disabled = row(false);
    // A disabled button shows no tooltip of its own; the row under it does.
    disabled->setToolTip(QStringLiteral("Thes buttons are disabled"));
    return sectionColumn({row(true), disabled}, 5);
}

QWidget *loaders(WidgetsExample *context, int, SectionValues, const Redraw &)
{
    // One colour is shared by all five indicators, so they differ only in shape, size and timing.
    const QColor blue = CorvaneTheme::of(context).color(ColorRole::toolBusyDots);
    auto *boxes = new QWidget;
    auto *flow = new FlowLayout(boxes);
    // `Box` takes 8 from each side, so 64 leaves 48 across, matching the 48 passed here.
    flow->addWidget(new Box(64, 64, new CircularBusy(blue, 48, 4)));
    flow->addWidget(new Box(64, 64, new ChasingDots(blue, 50, 2000)));
    // The wave and the bouncing dots get boxes 150 wide, leaving 134 across, at the same height as
    // the others so that the flow's lines stay even.
    flow->addWidget(new Box(150, 64, new WaveIndicator(blue, 50, 5, 1200)));
    flow->addWidget(new Box(64, 64, new FadingCircle(blue, 50, 1200)));
    auto *dots = new BouncingDots(blue, 50);
    dots->setCycleMs(1400);
    flow->addWidget(new Box(150, 64, dots));
    return boxes;
}

} // namespace toolbox::widgets::sections
