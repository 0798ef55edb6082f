/*
 * Paints the theme's text styles, colours, decorations and layout helpers on sheets and saves
 * pictures of them in light and dark. The small widgets read the theme through
 * CorvaneTheme::of(this) when they measure or paint, so one built sheet can follow a theme switch;
 * the sheet classes stack them in layouts. captureBoth() takes three of the sheets through light
 * theme, registration, showing, sizing, saving, then dark and a second saving. The colours sheet
 * is built twice instead, because its named swatches hold colours taken at construction. The tests
 * check that pictures were saved, not how they look.
 */
#include "framework/text_theme.h"
#include "support/screen_capture.h"
#include "support/theme_fixture.h"
#include "widgets/calendar_theme.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_text_styles.h"
#include "widgets/corvane_theme.h"
#include "widgets/decorations.h"
#include "widgets/dialogs/logo_over_corvane.h"
#include "widgets/general/layout/circle.h"
#include "widgets/general/layout/fit_one.h"
#include "widgets/general/layout/nice_wrap.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/layout/separator_vertical.h"
#include "widgets/general/layout/variable_container.h"
#include "widgets/general/layout/variable_container_controller.h"
#include "widgets/general/text/std_text_height.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/theme_manager.h"
#include "widgets/view/watching_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

// Not checks but pictures for a person to look at: the text styles, the colours and
// decorations, and the layout helpers, each in the light and the dark theme. The sheets are
// built once and switched live from light to dark, as the application switches.

namespace {

// Width of every sheet in pixels. With the padding on both sides 920 - 48 = 872 remain for the
// contents, and the swatch grids are counted for that: four swatches of 200 with three gaps of 16
// take 848.
constexpr int sheetWidth = 920;
constexpr int sheetPadding = 24;

// The whole sheet: the theme's page background.
class SheetPage : public WatchingWidget
{
    Q_OBJECT
public:
    using WatchingWidget::WatchingWidget;

protected:
    // The colour is looked up at each paint and not kept, so the page turns dark without being
    // rebuilt. Derived sheets leave this method alone and need no background of their own.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::canvas));
    }
};

// A line of text in one of the theme's text styles.
class SheetText : public WatchingWidget
{
    Q_OBJECT
public:
    // The sheets create their texts without a parent; adding one to a layout that is set on a
    // widget gives it that widget as parent, which then deletes it.
    SheetText(QString text, TextRole role, QWidget *parent = nullptr)
        : WatchingWidget(parent), m_text(std::move(text)), m_role(role)
    {}

    QSize sizeHint() const override
    {
        // Measured in the font that paintEvent() uses. The advance is not the exact extent of the
        // ink, since a last letter may lean out past it, and the two extra pixels leave it room.
        const QFontMetrics metrics(style().font());
        return QSize(metrics.horizontalAdvance(m_text) + 2, metrics.height());
    }

protected:
    // Another theme may give the role another font, so the size the layout remembers has to be
    // dropped too; a repaint alone would draw the new text in the old box.
    void refresh() override
    {
        updateGeometry();
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The local variable hides the method of the same name from here on, which is why the call
        // is written with this->.
        const TextStyle style = this->style();
        painter.setFont(style.font());
        painter.setPen(style.colorOr(Qt::black));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    // Hides QWidget::style(): within this class style() means the text style, and the widget style
    // would have to be asked for as QWidget::style(). Nothing is cached, so measuring and painting
    // both use the theme of the moment.
    TextStyle style() const { return CorvaneTheme::of(this).textTheme.style(m_role); }

    QString m_text;
    TextRole m_role;
};

// Every text style: its name, size and weight, and a sample in it.
class TextStylesSheet : public SheetPage
{
    Q_OBJECT
public:
    explicit TextStylesSheet(QWidget *parent = nullptr) : SheetPage(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
        column->setSpacing(4);
        column->addWidget(new SheetText(QStringLiteral("Text styles"), TextRole::headlineMedium));
        // One caption and one sample for each row of the table, so a row added there appears here
        // without a change. The spacing of 4 keeps the two together and the extra 6 after them
        // sets the pairs apart.
        for (const auto &row : CorvaneTextStyles::table()) {
            const QString name = enumName(row.role);
            // The places are filled one arg() after the other, lowest number first: a size of 14
            // and a weight of 400 give "name · 14 px · weight 400". The name goes in first and is
            // searched again by the later calls, so it must not hold a percent sign followed by a
            // digit.
            column->addWidget(new SheetText(QStringLiteral("%1 · %2 px · weight %3")
                                                .arg(name)
                                                .arg(row.fontSize)
                                                .arg(row.fontWeight),
                                            TextRole::labelMedium));
            // Large display type gets a short sample so that it fits the sheet.
            const QString sample = row.fontSize >= 40
                                       ? QStringLiteral("Teams in step")
                                       : QStringLiteral("Meetings, memos and chats of the team");
            // The sample takes the role of its row while the captions stay in labelMedium, so they
            // remain readable beside any size. The limit itself counts as large: 40 px gets the
            // short sample, 39 px the long one.
            column->addWidget(new SheetText(sample, row.role));
            column->addSpacing(6);
        }
    }
};

// One named colour: a swatch with its name and value; a role's colour in the theme it is
// shown in.
class SheetSwatch : public WatchingWidget
{
    Q_OBJECT
public:
    // A swatch made this way has no role, so it paints the given colour whatever theme it is shown
    // in; only its texts and outline follow the theme.
    SheetSwatch(QString name, QColor color, QWidget *parent = nullptr)
        : WatchingWidget(parent), m_name(std::move(name)), m_color(color)
    {
        // The paint positions are counted for this height: the square runs from 4 to 40, the name
        // from 4 to 22 and the value from 22 to 40. The width may be changed afterwards, as
        // ColourRolesSheet does, because the text boxes are worked out from width().
        setFixedSize(200, 44);
    }
    // The invalid colour passed on is a placeholder that paintEvent() replaces before its first
    // use. The role is set in the body because a constructor that delegates cannot initialise
    // members itself.
    explicit SheetSwatch(ColorRole role, QWidget *parent = nullptr)
        : SheetSwatch(enumName(role), QColor(), parent)
    {
        m_role = role;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = CorvaneTheme::of(this);
        // Resolved anew at each paint and written back to m_color, so both the square and the
        // value printed under the name belong to the theme being shown.
        if (m_role)
            m_color = theme.color(*m_role);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF swatch(1, 4, 36, 36);
        // A checker under the swatch shows its opacity.
        painter.fillRect(swatch, QColor(0xC0, 0xC0, 0xC0));
        // Two white quarters on the grey make the checker: with the square at 1, 4 and 36 wide,
        // they cover 1 to 19 by 4 to 22 and 19 to 37 by 22 to 40.
        painter.fillRect(QRectF(swatch.topLeft(), swatch.size() / 2), Qt::white);
        painter.fillRect(QRectF(swatch.center(), swatch.size() / 2), Qt::white);
        painter.fillRect(swatch, m_color);
        // No brush is set on the painter, so drawRect() adds just the outline and leaves the
        // colour under it as painted.
        painter.setPen(QPen(theme.color(ColorRole::divider), 0.5));
        painter.drawRect(swatch);
        painter.setFont(theme.textTheme.bodySmall().font());
        // The name has the font of bodySmall but the colour of bodyMedium; the value below keeps
        // that font and takes bodySmall's own colour, which tells the two lines apart.
        painter.setPen(theme.textTheme.bodyMedium().colorOr(Qt::black));
        painter.drawText(QRectF(44, 4, width() - 44, 18), Qt::AlignLeft | Qt::AlignVCenter, m_name);
        painter.setPen(theme.textTheme.bodySmall().colorOr(Qt::gray));
        // The value is printed with its opacity first, as rgba() packs it, and padded to eight
        // digits: opaque 0x0088BB reads "#FF0088BB". Without the padding a colour of low opacity
        // would lose its leading zeros and look like a shorter value.
        painter.drawText(
            QRectF(44, 22, width() - 44, 18), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("#%1").arg(m_color.rgba(), 8, 16, QLatin1Char('0')).toUpper());
    }

private:
    QString m_name;
    QColor m_color;
    std::optional<ColorRole> m_role;
};

// The shared decorations and the five event themes, drawn as the screens will use them.
class DecorationsStrip : public WatchingWidget
{
    Q_OBJECT
public:
    explicit DecorationsStrip(QWidget *parent = nullptr) : WatchingWidget(parent)
    {
        // Everything inside is placed by fixed coordinates, so the height has to cover the lowest
        // of them: the event panels start at 130 and are 140 high, ending at 270.
        setFixedHeight(300);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = CorvaneTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Leaves its own font and pen set on the painter, so whatever is drawn after a caption
        // must set its pen again. The text box is 40 wider than the box it describes, for names
        // longer than that box.
        const auto caption = [&](const QRectF &box, const QString &text) {
            painter.setFont(theme.textTheme.bodySmall().font());
            painter.setPen(theme.textTheme.bodySmall().colorOr(Qt::gray));
            painter.drawText(QRectF(box.left(), box.bottom() + 4, box.width() + 40, 16),
                             Qt::AlignLeft, text);
        };

        // The standard box, a menu card with its shadow, a dialog shape.
        const QRectF box(8, 8, 150, 90);
        cStandardBoxDecoration().paint(painter, box);
        caption(box, QStringLiteral("cStandardBoxDecoration"));

        const QRectF card(190, 8, 150, 90);
        // The shared helper gives just the shadow; the colour and the radius of the card are
        // chosen here.
        BoxDecoration menu;
        menu.color = theme.color(ColorRole::menuCard);
        menu.borderRadius = 8;
        menu.boxShadow = cMenuBoxShadow(theme);
        menu.paint(painter, card);
        caption(card, QStringLiteral("cMenuBoxShadow"));

        const QRectF dialog(372, 8, 150, 90);
        // Filled first and outlined after, so that the thin line lies on top of the edge of the
        // fill.
        painter.fillPath(cDialogShape().path(dialog), theme.color(ColorRole::appBar));
        painter.setPen(QPen(theme.color(ColorRole::divider), 0.5));
        painter.drawPath(cDialogShape().path(dialog));
        caption(dialog, QStringLiteral("cDialogShape"));

        // The window buttons of the calendar theme: normal, pointer over, pressed.
        const CalendarTheme &calendar = CalendarTheme::of(this);
        const WindowButtonColors &buttons = calendar.windowButtonColors();
        // Each pair is the background of a button and the colour of its icon, in the order normal,
        // pointer over, pressed.
        const QList<QPair<QColor, QColor>> states{{buttons.normal, buttons.iconNormal},
                                                  {buttons.mouseOver, buttons.iconMouseOver},
                                                  {buttons.mouseDown, buttons.iconMouseDown}};
        for (int i = 0; i < states.size(); ++i) {
            // The buttons start at 560, 608 and 656 and are 46 wide, which leaves 2 px between
            // them.
            const QRectF button(560 + i * 48, 8, 46, 32);
            painter.fillRect(button, states[i].first);
            painter.setPen(QPen(states[i].second, 1.2));
            // The cross reaches 5 px from the centre each way: in the first button, centred on
            // 583, 24, one stroke runs from 578, 19 to 588, 29.
            const QPointF c = button.center();
            painter.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
            painter.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
        }
        caption(QRectF(560, 8, 140, 32), QStringLiteral("window buttons"));

        // The event themes: panel, bar, the left side over the base, the corner mark, the
        // summary and the attendee names by answer.
        int x = 8;
        // The panels are 160 wide in steps of 170. Five of them end at 8 + 4 * 170 + 160 = 848,
        // inside the 872 a sheet has for its contents; a sixth would run out of the strip.
        for (const QString &name : CalendarTheme::themeNames()) {
            const EventTheme &event = calendar.eventTheme(name);
            const QRectF panel(x, 130, 160, 140);
            painter.fillRect(panel, event.fullPanelColor());
            painter.fillRect(QRectF(panel.left(), panel.top(), panel.width(), 22),
                             event.fullAppBarColor());
            // Starts below the 22 px bar, so a partly transparent stripe mixes with the panel
            // colour and not with the bar.
            painter.fillRect(QRectF(panel.left(), panel.top() + 22, 6, panel.height() - 22),
                             event.leftSide());
            // A right triangle in the top right corner with sides of 24, so it covers the bar
            // there and reaches 2 px below it. In the first panel its points are 144, 130 and 168,
            // 130 and 168, 154.
            QPainterPath corner;
            corner.moveTo(panel.right() - 24, panel.top());
            corner.lineTo(panel.right(), panel.top());
            corner.lineTo(panel.right(), panel.top() + 24);
            corner.closeSubpath();
            painter.fillPath(corner, event.thumbColor());
            painter.setFont(event.titleStyle().font());
            painter.setPen(event.titleStyle().colorOr(Qt::black));
            painter.drawText(QRectF(panel.left() + 12, panel.top() + 28, 144, 20), name);
            // The size is set to 12 whatever the style says, so that the rows fit their panel: the
            // last begins at 120 and ends at 138 of 140. The panel is captured by reference, so
            // the helper is good for this round of the loop only.
            const auto line = [&](double y, const TextStyle &style, const QString &text) {
                painter.setFont(style.withSize(12).font());
                painter.setPen(style.colorOr(Qt::black));
                painter.drawText(QRectF(panel.left() + 12, panel.top() + y, 144, 18), text);
            };
            line(52, event.summaryStyle(), QStringLiteral("Weekly planning"));
            line(70, event.descriptionStyle(), QStringLiteral("Agenda and notes"));
            line(88, event.stateStyle(ActorState::attending), QStringLiteral("Ann attends"));
            line(104, event.stateStyle(ActorState::declined), QStringLiteral("Bo declined"));
            line(120, event.noProjectStyleUnderline(), QStringLiteral("no project"));
            x += 170;
        }
    }
};

// Every named colour and the decorations.
class ColoursSheet : public SheetPage
{
    Q_OBJECT
public:
    // The mode must be the one the application is set to when the picture is taken. The named
    // swatches keep the colours of `dark`, while the page, the texts and the decorations look the
    // theme up as they paint; with different modes the picture would mix two themes.
    explicit ColoursSheet(bool dark, QWidget *parent = nullptr) : SheetPage(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
        column->addWidget(new SheetText(QStringLiteral("Colours"), TextRole::headlineMedium));
        const ThemeData &theme = CorvaneTheme::forMode(dark);
        // Colours asked of `theme` depend on the mode, those from CorvaneColors::fixed() are asked
        // by role alone. Seeing both kinds side by side in each picture shows how a fixed colour
        // sits on either background.
        const QList<QPair<QString, QColor>> colours{
            {QStringLiteral("canvas"), theme.color(ColorRole::canvas)},
            {QStringLiteral("top bar"), theme.color(ColorRole::appBar)},
            {QStringLiteral("top bar text"), theme.color(ColorRole::appBarText)},
            {QStringLiteral("divider"), theme.color(ColorRole::divider)},
            {QStringLiteral("disabled"), theme.color(ColorRole::disabledText)},
            {QStringLiteral("button"), theme.color(ColorRole::button)},
            {QStringLiteral("text button"), theme.color(ColorRole::textButton)},
            {QStringLiteral("cursor"), theme.color(ColorRole::cursor)},
            {QStringLiteral("selection"), theme.color(ColorRole::selection)},
            {QStringLiteral("selection handles"), theme.color(ColorRole::selectionHandle)},
            {QStringLiteral("tooltip"), theme.color(ColorRole::tooltip)},
            {QStringLiteral("scheme primary"), theme.color(ColorRole::schemePrimary)},
            {QStringLiteral("brandBlue"), CorvaneColors::fixed(ColorRole::brandBlue)},
            {QStringLiteral("accent"), CorvaneColors::fixed(ColorRole::accent)},
            {QStringLiteral("highlight"), CorvaneColors::fixed(ColorRole::matchHighlight)},
            {QStringLiteral("disabled grey"), CorvaneColors::fixed(ColorRole::disabled)},
            {QStringLiteral("disabledStrong"), CorvaneColors::fixed(ColorRole::disabledStrong)},
            {QStringLiteral("separator"), CorvaneColors::fixed(ColorRole::separator)},
            {QStringLiteral("serviceButton"), theme.color(ColorRole::serviceButton)},
            {QStringLiteral("progressColor"), CorvaneColors::fixed(ColorRole::progress)},
            {QStringLiteral("spinnerColor"), theme.color(ColorRole::spinner)},
            {QStringLiteral("general icon"), CorvaneColors::fixed(ColorRole::generalIcon)},
            {QStringLiteral("figmaColor(0, 50)"), figmaColor(0, 50)},
            {QStringLiteral("figmaColor(0x0088BB, 70)"), figmaColor(0x0088BB, 70)},
        };
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        // Filled row by row, four to a row: entry 5, the button colour, lands in row 1, column 1,
        // and the 24 entries make six full rows.
        for (int i = 0; i < colours.size(); ++i)
            grid->addWidget(new SheetSwatch(colours[i].first, colours[i].second), i / 4, i % 4);
        column->addLayout(grid);
        column->addSpacing(12);
        column->addWidget(
            new SheetText(QStringLiteral("Decorations and event themes"), TextRole::titleLarge));
        column->addWidget(new DecorationsStrip);
    }
};

// Every colour role of the table, named, in the theme the sheet is shown in.
class ColourRolesSheet : public SheetPage
{
    Q_OBJECT
public:
    // Takes no mode, unlike ColoursSheet: its swatches hold roles and not colours, so one sheet
    // serves both pictures.
    explicit ColourRolesSheet(QWidget *parent = nullptr) : SheetPage(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
        column->addWidget(new SheetText(QStringLiteral("Colour roles"), TextRole::headlineMedium));
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        // Three wide columns: the longest role names fit.
        const QList<ColorRole> &roles = enumTable<ColorRole>().all();
        for (int i = 0; i < roles.size(); ++i) {
            auto *swatch = new SheetSwatch(roles[i]);
            // Replaces the width of 200 set by the swatch itself and leaves its height. Three of
            // 280 and two gaps of 16 take exactly the 872 px available, so neither number can grow
            // without the other shrinking.
            swatch->setFixedWidth(280);
            grid->addWidget(swatch, i / 3, i % 3);
        }

        column->addLayout(grid);
    }
};

// A chip for the wrap: a rounded box in the brand blue.
class SheetChip : public WatchingWidget
{
    Q_OBJECT
public:
    SheetChip(QString text, QWidget *parent = nullptr)
        : WatchingWidget(parent), m_text(std::move(text))
    {}

    QSize sizeHint() const override
    {
        // Adds 14 px on either side of the text. The height of 34 is twice the corner radius used
        // for painting, which rounds the ends fully.
        const QFontMetrics metrics(chipStyle().font());
        return QSize(metrics.horizontalAdvance(m_text) + 28, 34);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The inset leaves 33 px of a 34 px chip, so Qt cuts the radius of 17 to 16.5 and the ends
        // become half circles. A chip held to a smaller height keeps that shape for the same
        // reason.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 17, 17);
        painter.fillPath(path, CorvaneColors::fixed(ColorRole::brandBlue));
        painter.setFont(chipStyle().font());
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    TextStyle chipStyle() const { return CorvaneTheme::of(this).textTheme.labelLarge(); }

    QString m_text;
};

// A dotted frame that shows the bounds of what it holds.
class SheetFrame : public WatchingWidget
{
    Q_OBJECT
public:
    explicit SheetFrame(QWidget *parent = nullptr) : WatchingWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(CorvaneTheme::of(this).color(ColorRole::divider), 1, Qt::DotLine));
        // A 1 px outline is drawn one pixel past the right and bottom of its rectangle; without
        // the correction those two sides would fall outside the widget and be clipped.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Takes over the widgets, which become children of the new row. The row itself has no parent yet,
// so the caller must put it into a layout. An empty alignment lets the widgets fill the height of
// the row; the default centres them at their own height.
QWidget *sheetRow(std::initializer_list<QWidget *> widgets, int spacing = 12,
                  Qt::Alignment alignment = Qt::AlignVCenter)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets)
        layout->addWidget(widget, 0, alignment);
    // Takes up the width left over, so the widgets stay together on the left.
    layout->addStretch();
    return row;
}

// Offers FitOne the same three chips as a row and as a column, to be chosen by `width`. A widget
// can have just one parent, so the chips are made once for each variant.
QWidget *fitOneVariants(double width)
{
    auto *wide = sheetRow({new SheetChip(QStringLiteral("Show all")),
                           new SheetChip(QStringLiteral("Next meeting")),
                           new SheetChip(QStringLiteral("Custom"))},
                          6);
    auto *narrow = new QWidget;
    auto *column = new QVBoxLayout(narrow);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const char *label : {"Show all", "Next meeting", "Custom"})
        column->addWidget(new SheetChip(QLatin1String(label)), 0, Qt::AlignLeft);
    auto *frame = new SheetFrame;
    auto *inside = new QVBoxLayout(frame);
    inside->setContentsMargins(4, 4, 4, 4);
    inside->addWidget(new FitOne({wide, narrow}, width));
    // Adds back the margins of 4 on each side, so the inside gets the full width asked for: 420
    // makes a frame of 428.
    frame->setFixedWidth(int(width) + 8);
    return frame;
}

// The layout helpers with real content.
class LayoutHelpersSheet : public SheetPage
{
    Q_OBJECT
public:
    explicit LayoutHelpersSheet(QWidget *parent = nullptr) : SheetPage(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
        column->setSpacing(8);
        const auto heading = [&](const QString &text) {
            column->addSpacing(8);
            column->addWidget(new SheetText(text, TextRole::titleMedium));
        };
        column->addWidget(
            new SheetText(QStringLiteral("Layout helpers"), TextRole::headlineMedium));

        heading(QStringLiteral("NiceWrap: five replies in 360, then in 240"));
        auto *wraps = new QWidget;
        auto *wrapsRow = new QHBoxLayout(wraps);
        wrapsRow->setContentsMargins(0, 0, 0, 0);
        wrapsRow->setSpacing(24);
        // The same replies at two widths show where the wrap breaks its lines; the dotted frame
        // marks the width it had to work with.
        for (const int width : {360, 240}) {
            auto *frame = new SheetFrame;
            auto *wrap = new NiceWrap(frame);
            for (const char *label : {"Accept", "Decline", "Maybe", "Propose", "Forward"})
                wrap->addWidget(new SheetChip(QLatin1String(label)));
            // The chips have to be added before this call, because the height depends on how many
            // rows they need at this width.
            frame->setFixedSize(width, wrap->heightForWidth(width));
            wrapsRow->addWidget(frame, 0, Qt::AlignTop);
        }
        wrapsRow->addStretch();
        column->addWidget(wraps);

        heading(QStringLiteral("FitOne: the row where 420 allow it, the column in 200"));
        column->addWidget(sheetRow({fitOneVariants(420), fitOneVariants(200)}, 24, Qt::AlignTop));

        heading(QStringLiteral("Separator (margin 8 above and below) and SeparatorVertical"));
        column->addWidget(new SheetText(QStringLiteral("Above the line"), TextRole::bodyMedium));
        column->addWidget(new Separator(QMarginsF(0, 8, 0, 8)));
        // The empty alignment lets the vertical separators stretch over the row, whose height is
        // fixed at 28 just below; centred, they would keep their own height.
        auto *besides = sheetRow(
            {new SheetText(QStringLiteral("Day"), TextRole::bodyMedium), new SeparatorVertical,
             new SheetText(QStringLiteral("Week"), TextRole::bodyMedium), new SeparatorVertical,
             new SheetText(QStringLiteral("Month"), TextRole::bodyMedium)},
            0, {});
        besides->setFixedHeight(28);
        column->addWidget(besides);

        heading(QStringLiteral("Circle"));
        column->addWidget(sheetRow({new Circle(CorvaneColors::fixed(ColorRole::accent)),
                                    new Circle(CorvaneColors::fixed(ColorRole::brandBlue)),
                                    new Circle(CorvaneColors::fixed(ColorRole::matchHighlight)),
                                    new Circle(CorvaneColors::fixed(ColorRole::disabled))}));

        heading(QStringLiteral("VariableContainer: padding 12, 4, 12, 20; stdTextHeight line"));
        // The sheet is the controller's parent and deletes it. The container below receives its
        // padding through the controller, so that has to exist first.
        m_padding = new VariableContainerController(QMargins(12, 4, 12, 20), this);
        auto *padded = new SheetFrame;
        auto *paddedLayout = new QVBoxLayout(padded);
        // With no margins here, the space seen between the dotted frame and the chip is the
        // container's own padding.
        paddedLayout->setContentsMargins(0, 0, 0, 0);
        auto *line = new SheetChip(QStringLiteral("One standard line"));
        // Measured for the chip itself, so the chip must exist before its height can be set. The
        // fraction is dropped, and the fixed height takes the place of the chip's 34.
        line->setFixedHeight(int(stdTextHeight(line)));
        paddedLayout->addWidget(new VariableContainer(m_padding, line));
        column->addWidget(sheetRow({padded}));

        heading(QStringLiteral("SVGCorvaneIconText in LogoOverCorvane"));
        auto *logo = new LogoOverCorvane;
        logo->setFixedSize(sheetWidth - 2 * sheetPadding, 90);
        column->addWidget(logo);
        // Takes up surplus height at the bottom, so the rows above are not pulled apart while the
        // sheet is taller than its contents.
        column->addStretch();
    }

private:
    VariableContainerController *m_padding;
};

} // namespace

class TestThemeSheets : public QObject
{
    Q_OBJECT
private:
    // Shows `sheet` in the light theme and then, switched live, in the dark one.
    void captureBoth(QWidget &sheet, const QString &screen, ThemeFixture &themes)
    {
        // Set before the window is registered and shown, so the first picture does not depend on
        // the mode in force earlier.
        themes.setDark(false);
        sheet.setFixedWidth(sheetWidth);
        ThemeManager::instance().addWindow(&sheet);
        sheet.show();
        // A failed QVERIFY returns from this helper and not from the test that called it. The
        // tests call it as their last statement, so nothing goes on after a failure.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // As tall as its contents, even past the (small) offscreen screen.
        sheet.resize(sheetWidth, sheet.sizeHint().height());
        QString path = ScreenCapture::save(sheet, screen, false);
        QVERIFY(!path.isEmpty());
        qInfo("%s", qPrintable(path));

        // The widget already on screen changes theme here. It is not resized again, so the size
        // asked for in light serves the dark picture as well.
        themes.setDark(true);
        path = ScreenCapture::save(sheet, screen, true);
        QVERIFY(!path.isEmpty());
        qInfo("%s", qPrintable(path));
    }

private Q_SLOTS:
    // Qt Test runs this once before the other slots, so the application's look is in place before
    // a sheet is built.
    void initTestCase() { ThemeManager::instance().installApplicationLook(); }

    void textStyles()
    {
        // Declared before the sheet and therefore destroyed after it, so the fixture is there for
        // the sheet's whole life. The other tests keep the same order.
        ThemeFixture themes;
        TextStylesSheet sheet;
        captureBoth(sheet, QStringLiteral("text_styles"), themes);
    }

    void colours()
    {
        // Goes its own way instead of using captureBoth(), since one sheet cannot serve both
        // modes. The sheets are not shown here, just sized and handed over for saving.
        ThemeFixture themes;
        themes.setDark(false);
        ColoursSheet light(false);
        light.setFixedWidth(sheetWidth);
        ThemeManager::instance().addWindow(&light);
        light.resize(sheetWidth, light.sizeHint().height());
        QVERIFY(!ScreenCapture::save(light, QStringLiteral("colours"), false).isEmpty());
        // The light sheet still exists when the theme changes, but its picture has been saved by
        // then. The mode is switched before the dark sheet is built, so its own colours and those
        // it looks up agree.
        themes.setDark(true);
        ColoursSheet dark(true);
        dark.setFixedWidth(sheetWidth);
        ThemeManager::instance().addWindow(&dark);
        dark.resize(sheetWidth, dark.sizeHint().height());
        QVERIFY(!ScreenCapture::save(dark, QStringLiteral("colours"), true).isEmpty());
    }

    void colourRoles()
    {
        ThemeFixture themes;
        ColourRolesSheet sheet;
        captureBoth(sheet, QStringLiteral("colour_roles"), themes);
    }

    void layoutHelpers()

    {
        ThemeFixture themes;
        LayoutHelpersSheet sheet;
        captureBoth(sheet, QStringLiteral("layout_helpers"), themes);
    }
};

// The include that follows brings in the code moc generates for the Q_OBJECT classes declared in
// this source; without it they would not link. Its name has to follow the name of the source.
CORVANE_TEST_MAIN(TestThemeSheets)
#include "tst_theme_sheets.moc"
