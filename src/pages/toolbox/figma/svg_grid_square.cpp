#include "pages/toolbox/figma/svg_grid_square.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "pages/settings/settings_icons.h"
#include "pages/toolbox/figma/svg_grid_cache.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_picture_view.h"

#include <QCoroFuture>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace toolbox::figma {

namespace {

// A label that paints its rounded half-white ground.
class SquareLabel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CorvaneTheme::of(this).color(ColorRole::figmaCellLabel));
        painter.drawRoundedRect(QRectF(rect()), SvgGridSquare::radius, SvgGridSquare::radius);
    }
};

} // namespace

SvgGridSquare::SvgGridSquare(::figma::NodePtr node, QString url, QWidget *parent)
    : WatchingWidget(parent), m_node(std::move(node)), m_url(std::move(url)),
      m_dots(new BouncingDots(CorvaneTheme::of(this).color(ColorRole::spinner), spinnerSize, this)),
      m_failureMark(nullptr), m_label(new SquareLabel(this)), m_labelText(new StyledText)
{
    setObjectName(QStringLiteral("svgGridSquare"));
    setAccessibleName(label());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_labelText->setText(label());
    m_labelText->setRole(TextRole::bodyMedium);
    auto *labelRow = new QHBoxLayout(m_label);
    labelRow->setContentsMargins(labelPadding);
    labelRow->addWidget(m_labelText);

    if (const std::optional<QString> kept = SvgGridCache::instance().find(m_url)) {
        m_svg = kept;
        m_picture = SvgPicture(kept->toUtf8());
        m_dots->hide();
    } else {
        detached(awaitPicture(), QStringLiteral("Showing a design picture"));
    }
}

QString SvgGridSquare::label() const
{
    if (m_node && m_node->name)
        return *m_node->name;
    return QStringLiteral("Unknown");
}

QSize SvgGridSquare::sizeHint() const
{
    return {240, 240};
}

QCoro::Task<> SvgGridSquare::awaitPicture()
{
    const auto alive = m_lifeline.guard();
    try {
        QString text = co_await SvgGridCache::instance().fetch(m_url);
        if (!alive)
            co_return;
        m_svg = std::move(text);
        m_picture = SvgPicture(m_svg->toUtf8());
        m_dots->hide();
    } catch (...) {
        const QString why = Log::describe(std::current_exception());
        if (!alive)
            co_return;
        Log::note(QStringLiteral("The picture of %1 did not arrive: %2").arg(label(), why));
        m_failed = true;
        m_dots->hide();
        m_failureMark = SettingsIcons::view(SettingsIcon::brokenPicture,
                                            CorvaneTheme::of(this).color(ColorRole::schemeError),
                                            int(spinnerSize));
        m_failureMark->setParent(this);
        m_failureMark->setToolTip(QStringLiteral("The picture could not be loaded"));
        m_failureMark->setAccessibleName(QStringLiteral("The picture could not be loaded"));
        m_failureMark->show();
    }
    layOutChildren();
    update();
}

void SvgGridSquare::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    m_dots->setColor(theme.color(ColorRole::spinner));
    m_labelText->setTextStyle(TextStyle().withColor(theme.color(ColorRole::figmaCellLabelText)));
    if (m_failureMark)
        SettingsIcons::recolor(m_failureMark, SettingsIcon::brokenPicture,
                               theme.color(ColorRole::schemeError));
    update();
}

QRectF SvgGridSquare::box() const
{
    return QRectF(rect()).adjusted(outerMargin + 0.5, outerMargin + 0.5, -outerMargin - 0.5,
                                   -outerMargin - 0.5);
}

void SvgGridSquare::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    layOutChildren();
}

void SvgGridSquare::layOutChildren()
{
    const QRect inner = rect().adjusted(outerMargin + innerMargin, outerMargin + innerMargin,
                                        -outerMargin - innerMargin, -outerMargin - innerMargin);
    const int side = int(spinnerSize);
    const QRect centre(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
    m_dots->setGeometry(centre);
    if (m_failureMark)
        m_failureMark->setGeometry(centre);
    const QSize wanted = m_label->sizeHint();
    const int width = std::min(wanted.width(), inner.width());
    m_label->setGeometry(inner.center().x() - width / 2,
                         rect().bottom() - outerMargin - labelBottom - wanted.height() + 1, width,
                         wanted.height());
}

void SvgGridSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = CorvaneTheme::of(this);
    const QRectF outline = box();
    QPainterPath rounded;
    rounded.addRoundedRect(outline, radius, radius);
    if (m_svg) {
        painter.save();
        painter.setClipPath(rounded);
        const QRectF inner = outline.adjusted(innerMargin, innerMargin, -innerMargin, -innerMargin);
        painter.fillRect(outline, theme.color(ColorRole::figmaCellPicture));
        m_picture.paint(painter, inner);
        painter.restore();
    }
    painter.setPen(QPen(theme.color(ColorRole::figmaCellBorder), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
}

} // namespace toolbox::figma
