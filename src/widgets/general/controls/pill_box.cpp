/*
 * Builds a rounded box around one child view and paints its fill and border beneath the ink that
 * InkWell adds. The options are kept as the pill's current settings, while a separate surface
 * colour trails behind the fill during an animation. Painting picks between the two by whether the
 * pill is tappable. The static factories start from a control style, adjust the options and hand
 * back a pill without a parent, which the caller has to place or delete. The menu pills close
 * their menu through the controller found from the pill itself.
 */
#include "widgets/general/controls/pill_box.h"

#include "widgets/controllers/menu_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/controls/control_styles.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The label of a pill in its variant's text style and `color`.
StyledText *pillBoxLabel(const QString &text, const ControlStyle &style, const QColor &color)
{
    // The style is shared, so the colour goes into the label's own copy of the text style.
    auto *label = new StyledText(text, style.text.withColor(color));
    label->setRole(style.textRole);
    return label;
}

// The options of a shrinking pill of `style`.
PillBox::Options pillBoxOptions(const ControlStyle &style)
{
    // Fill, border, size and actions keep their defaults here; each factory sets those it needs.
    PillBox::Options options;
    options.padding = style.padding;
    options.radius = style.radius;
    options.shrink = true;
    return options;
}

} // namespace

// The surface colour is read from `m_options`, not from the moved-from parameter, so `m_options`
// must stay declared before `m_surface`.
PillBox::PillBox(QWidget *child, Options options, QWidget *parent)
    : InkWell(parent), m_child(child), m_options(std::move(options)),
      m_surface(m_options.backgroundColor)
{
    setInkShape(InkShape::rounded(m_options.radius));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_options.padding);
    row->setSpacing(0);
    // A child that takes no focus lets the mouse through, with everything inside it, so presses
    // reach the pill. A focusable child, such as an input, keeps its own mouse events. Adding it
    // to the row makes the pill its parent and owner.
    if (child) {
        // Taps on the content are the pill's.
        if (child->focusPolicy() == Qt::NoFocus)
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(child, 0, Qt::AlignCenter);
    }
    if (m_options.height)
        setFixedHeight(*m_options.height);
    if (m_options.width)
        setFixedWidth(*m_options.width);
    // With Maximum the size hint is the upper limit, so a shrinking pill is not stretched
    // sideways. The height is limited this way in both cases.
    setSizePolicy(m_options.shrink ? QSizePolicy::Maximum : QSizePolicy::Preferred,
                  QSizePolicy::Maximum);
    m_surfaceAnimation.setDuration(surfaceAnimationMs);
    connect(&m_surfaceAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) {
                m_surface = value.value<QColor>();
                update();
            });
    setOnTap(m_options.onTap);
    setOnDoubleTap(m_options.onDoubleTap);
}

// A fixed side replaces what the layout computes from child and padding: with a width of 40 and no
// height, the hint is 40 wide and as high as the content needs.
QSize PillBox::sizeHint() const
{
    QSize hint = InkWell::sizeHint();
    if (m_options.height)
        hint.setHeight(*m_options.height);
    if (m_options.width)
        hint.setWidth(*m_options.width);
    return hint;
}

QSize PillBox::minimumSizeHint() const
{
    // A pill that does not wrap its text never gets narrower than its content.
    return sizeHint();
}

// The options take the new fill at once, so backgroundColor() gives the target while
// surfaceColor() may still be on its way there. Setting the same fill again returns early and
// leaves a running animation undisturbed.
void PillBox::setBackgroundColor(const QColor &color)
{
    if (color == m_options.backgroundColor)
        return;
    m_options.backgroundColor = color;
    if (tappable() && isVisible()) {
        m_surfaceAnimation.stop();
        // Starts from the colour painted now, not from the previous target, so a change halfway
        // through an animation does not jump.
        m_surfaceAnimation.setStartValue(m_surface);
        m_surfaceAnimation.setEndValue(color);
        m_surfaceAnimation.start();
    } else {
        // Kept equal to the fill even when the pill is not tappable, so that it paints the right
        // colour if it gains a tap action later.
        m_surface = color;
        update();
    }
}

void PillBox::setBorder(std::optional<BorderSide> border)
{
    if (border == m_options.border)
        return;
    m_options.border = border;
    update();
}

// The action lives both in the options and in InkWell, which runs it. Change it through here so
// that options() stays true; it is copied first and moved only afterwards.
void PillBox::setPillTap(Action onTap)
{
    m_options.onTap = onTap;
    setOnTap(std::move(onTap));
}

void PillBox::paintSurface(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // The radius is capped at half the shorter side: a box of 100 by 40 with radius 50 gets 20,
    // which makes its ends half circles.
    const double radius = std::min(m_options.radius, std::min(box.width(), box.height()) / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tappable() ? m_surface : m_options.backgroundColor);
    painter.drawRoundedRect(box, radius, radius);
    if (m_options.border && m_options.border->width > 0 && m_options.border->color.alpha() > 0) {
        // The line lies inside the box.
        const double half = m_options.border->width / 2;
        // A pen straddles its path, so the path moves in by half the line width. With a width of 2
        // and a radius of 20 it is inset by 1 with radius 19, and the line's outer edge meets the
        // edge of the fill.
        painter.setPen(QPen(m_options.border->color, m_options.border->width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius - half,
                                radius - half);
    }
    painter.restore();
}

PillBox *PillBox::icon(QWidget *view, int size, std::optional<QColor> backgroundColor, Action onTap,
                       std::optional<QMargins> padding)
{
    // `size` fixes both sides, so the padding takes its room from inside the square: size 40 with
    // 8 on each side leaves 24 for the view.
    Options options = pillBoxOptions(ControlStyles::iconPill());
    options.backgroundColor = backgroundColor.value_or(Qt::transparent);
    options.onTap = std::move(onTap);
    options.width = size;
    options.height = size;
    if (padding)
        options.padding = *padding;
    return new PillBox(view, options);
}

PillBox *PillBox::text(const QString &text, std::optional<int> height, Action onTap)
{
    const ControlStyle &style = ControlStyles::textPill();
    Options options = pillBoxOptions(style);
    options.backgroundColor = CorvaneColors::fixed(ColorRole::whiteSurface);
    options.onTap = std::move(onTap);
    options.height = height;
    return new PillBox(pillBoxLabel(text, style, CorvaneColors::fixed(ColorRole::brandBlue)),
                       options);
}

PillBox *PillBox::tinyTextButton(Action onTap, QWidget *child, std::optional<QString> text)
{
    // Checked before anything is created or deleted, so a throw leaves nothing behind. A text that
    // is given but empty counts as a text.
    if (!child && !text)
        throw std::invalid_argument("PillBox.tinyTextButton needs a text or a child view");
    const ControlStyle &style = ControlStyles::tinyPill();
    QWidget *content = child;
    // The pill takes over `child` in either case; when a text is given too, the view is deleted
    // here and the caller must not use it again.
    if (text) {
        // The text wins over a view given beside it.
        delete child;
        content = pillBoxLabel(*text, style, CorvaneColors::fixed(ColorRole::onBrand));
    }
    Options options = pillBoxOptions(style);
    options.backgroundColor = CorvaneColors::fixed(ColorRole::brandBlue);
    options.onTap = std::move(onTap);
    return new PillBox(content, options);
}

PillBox *PillBox::addIcon(QWidget *picture, Action onTap, const QString &text)
{
    const ControlStyle &style = ControlStyles::pictureLabelPill();
    // The column takes no focus, so the constructor makes it transparent to the mouse and a press
    // on picture or label taps the pill.
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(addIconGap);
    if (picture) {
        picture->setFixedSize(addIconPicture, addIconPicture);
        layout->addWidget(picture, 0, Qt::AlignHCenter);
    }
    layout->addWidget(pillBoxLabel(text, style, CorvaneColors::fixed(ColorRole::brandBlue)), 0,
                      Qt::AlignHCenter);
    Options options = pillBoxOptions(style);
    options.onTap = std::move(onTap);
    return new PillBox(column, options);
}

void PillBox::closeMenu(QWidget *view)
{
    // The lookup can come back empty, and then there is nothing to close.
    if (MMenuController *controller = MMenuController::of(view, false))
        controller->setValue(MenuType::none);
}

PillBox *PillBox::menuX()
{
    auto *picture = new SvgPictureView(IconsWidgets::close().svg());
    // The action is needed before the pill exists, so it captures a shared holder that is filled
    // in after construction. The holder contains a QPointer, which turns null when the pill is
    // deleted and does not keep it alive.
    auto pill = std::make_shared<QPointer<PillBox>>();
    PillBox *made = icon(picture, 40, std::nullopt, [pill] {
        if (*pill)
            closeMenu(*pill);
    });
    *pill = made;
    made->setAccessibleName(QStringLiteral("Close the menu"));
    return made;
}

PillBox *PillBox::cancel()
{
    // The same late-filled holder as in menuX(), since this action too must find its own pill.
    auto pill = std::make_shared<QPointer<PillBox>>();
    auto *made = new PillBoxButton(
        QStringLiteral("Cancel"), PillBoxState::on,
        [pill] {
            if (*pill)
                closeMenu(*pill);
        },
        true);
    *pill = made;
    return made;
}
