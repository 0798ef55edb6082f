#include "pages/login/login_error_box.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

LoginErrorBox::Colors LoginErrorBox::signInColors()
{
    return {ColorRole::signInErrorText, ColorRole::signInErrorBox};
}

LoginErrorBox::LoginErrorBox(int fadeMs, QWidget *parent)
    : LoginErrorBox(fadeMs, signInColors(), parent)
{}

LoginErrorBox::LoginErrorBox(int fadeMs, Colors colors, QWidget *parent)
    : QLabel(parent), m_colors(colors), m_effect(new QGraphicsOpacityEffect(this)),
      m_fade(new QVariantAnimation(this))
{
    setWordWrap(true);
    setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    selectable(false);
    setGraphicsEffect(m_effect);
    applyOpacity(0);
    m_fade->setDuration(fadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOpacity(value.toDouble()); });
    refresh();
}

void LoginErrorBox::setError(const std::optional<QString> &error)
{
    if (error)
        setText(*error);
    const bool show = error.has_value();
    if (show == m_shown)
        return;
    m_shown = show;
    selectable(show);
    m_fade->stop();
    m_fade->setStartValue(m_effect->opacity());
    m_fade->setEndValue(show ? 1.0 : 0.0);
    if (isVisible()) {
        m_fade->start();
    } else {
        applyOpacity(show ? 1.0 : 0.0);
    }
}

void LoginErrorBox::selectable(bool on)
{
    // The text can be selected (and the box takes the focus for it) only while there is an
    // error to read: the empty box that keeps its place would be a focusable node without a
    // name.
    setTextInteractionFlags(on ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
}

void LoginErrorBox::applyOpacity(double opacity)
{
    m_effect->setOpacity(opacity);
    // Fully shown, the box draws itself directly: an effect nested in another page's effects
    // inside a scroll area is not always drawn.
    m_effect->setEnabled(opacity < 1.0);
}

double LoginErrorBox::opacity() const
{
    return m_effect->opacity();
}

bool LoginErrorBox::isAnimating() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

void LoginErrorBox::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    // At the page's text scale, as the fields beside it.
    const double scale = MediaQuery::of(this, false).textScaleFactor();
    setFont(theme.textTheme.bodyMedium().withSize(fontSize).font(scale));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, theme.color(m_colors.text));
    setPalette(palette);
    update();
}

void LoginErrorBox::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(box, CorvaneTheme::of(this).color(m_colors.box));
    }
    QLabel::paintEvent(event);
}
