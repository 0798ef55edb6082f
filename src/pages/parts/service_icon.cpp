/*
 * Draws one section's cell in the services grid and acts on its taps. setIcon binds the cell to a
 * section and watches that section's service, then refresh gathers what to show into a Look.
 * setLook compares it with the current one and, on a visible icon, starts a cross-fade when they
 * differ. While m_fromLook is set, paintSurface blends the two looks by the progress of m_fade.
 * open goes by the greyed flag of the last Look and does not read the setting again.
 */
#include "pages/parts/service_icon.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/text_style.h"
#include "pages/parts/count_badge.h"
#include "utils/corvane/services/service_base.h"
#include "utils/corvane/services/service_extras.h"
#include "utils/corvane/services/services.h"
#include "utils/settings/settings.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/links/corvane_url.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/svg_string_source.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QPainter>

namespace {

Settings &serviceIconSettings(QWidget *view)
{
    Settings *settings = Provider::of<Settings>(view, false);
    return settings ? *settings : Settings::instance();
}

Services &serviceIconServices(QWidget *view)
{
    Services *services = Provider::of<Services>(view, false);
    return services ? *services : Services::instance();
}

} // namespace

ServiceIcon::ServiceIcon(const ServiceSheetCalc &calc, ServiceIconState iconState,
                         ServiceType section, QWidget *parent)
    : InkWell(parent), m_calc(calc), m_iconState(iconState), m_section(section)
{
    setInkShape(InkShape::rounded(cornerRadius));
    setOnTap([this] { open(); });
    setOnDoubleTap([this] { refreshService(); });
    m_fade.setDuration(fadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // With the old look dropped, paintSurface draws the current one alone at full opacity.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        m_fromLook.reset();
        update();
    });
    setIcon(calc, iconState, section);
}

void ServiceIcon::setIcon(const ServiceSheetCalc &calc, ServiceIconState iconState,
                          ServiceType section)
{
    const bool resized = calc.cellSize != m_calc.cellSize;
    m_calc = calc;
    m_iconState = iconState;
    m_section = section;
    ServiceBase *service = ServiceExtras::service(section);
    // The watch moves only when the service changes, so a rebuild with the same section keeps the
    // existing one. m_serviceBase is a QPointer: if the old service has been destroyed it reads
    // null, and nothing is unwatched.
    if (service != m_serviceBase) {
        if (m_serviceBase)
            watcher().unwatch(m_serviceBase);
        m_serviceBase = service;
        if (service)
            watcher().watch(service);
    }
    setFixedSize(sizeHint());
    if (resized)
        updateGeometry();
    refresh();
}

bool ServiceIcon::isFading() const
{
    return m_fade.state() == QAbstractAnimation::Running;
}

QSize ServiceIcon::sizeHint() const
{
    // Width rounds down so that a row of cells cannot outgrow the grid, height rounds up so that
    // the label keeps its room: a cell of 72.8 by 71.2 gives 72 by 72. ServiceIcons places its
    // cells with the same rounding, so the two must change together.
    return QSize(int(std::floor(m_calc.cellSize.width())),
                 int(std::ceil(m_calc.cellSize.height())));
}

void ServiceIcon::refresh()
{
    Look look;
    look.greyed =
        ServiceTypes::webOnly(m_section) && !serviceIconSettings(this).enableAllServices();
    look.active = m_iconState == ServiceIconState::active;
    if (m_serviceBase) {
        look.red = CountBadge::text(m_serviceBase->redCount());
        look.orange = CountBadge::text(m_serviceBase->orangeCount());
    }
    look.label = ServiceTypes::label(m_section);
    setLook(std::move(look));
}

QString ServiceIcon::accessibleDescription() const
{
    // The parts that apply are joined in a fixed order: red text "3" and orange text "12" on the
    // current section read "3 for you, 12 unread, current section". With no part the description
    // is empty.
    QStringList parts;
    if (!m_look.red.isEmpty())
        parts << tr("%1 for you").arg(m_look.red);
    if (!m_look.orange.isEmpty())
        parts << tr("%1 unread").arg(m_look.orange);
    if (m_look.greyed)
        parts << tr("opens on the web");
    if (m_look.active)
        parts << tr("current section");
    return parts.join(QStringLiteral(", "));
}

void ServiceIcon::setLook(Look look)
{
    // A refresh that changes nothing ends here, so it does not restart a fade in progress.
    if (look == m_look)
        return;
    if (look.label != m_look.label)
        notifyAccessibleNameChanged(this);
    if (!isVisible()) {
        // Nothing to fade from on a hidden icon.
        m_look = std::move(look);
        m_fromLook.reset();
        update();
        return;
    }
    // The start padding belongs to the outgoing look, so it is read before m_look is replaced.
    m_fromPadding = m_look.active ? activePadding : offPadding;
    m_fromLook = m_look;
    m_look = std::move(look);
    // Stopping a fade before its end does not emit finished, so the m_fromLook just set survives
    // and the new fade runs from 0.
    m_fade.stop();
    m_fade.start();
}

void ServiceIcon::open()
{
    if (m_look.greyed) {
        // Opens on the web; the overlay stays.
        const ServiceType section = m_section;
        Settings &settings = serviceIconSettings(this);
        CorvaneUrlOptions options;
        options.mobileUrl = ServiceExtras::mobileUrl(section);
        // The callbacks may outlive this call, so they hold the settings through a QPointer and
        // the section by value. Once the settings are gone, reading answers `ask` and writing does
        // nothing.
        QPointer<Settings> kept(&settings);
        options.getSetting = [kept, section] {
            return kept ? kept->useServiceMobileUrl(section) : CorvaneWebViewType::ask;
        };
        options.setSetting = [kept, section](CorvaneWebViewType choice) {
            if (kept)
                kept->setUseServiceMobileUrl(section, choice);
        };
        options.settingSaveString = QStringLiteral("Use for all ") + ServiceTypes::label(section);
        detached(corvaneUrl(this, ServiceExtras::url(section), std::move(options)),
                 QStringLiteral("Opening the web page of ") + enumName(section));
        return;
    }
    if (RollupController *rollup = RollupController::of(this, false))
        rollup->down(true);
    serviceIconServices(this).setShowServices(false);
    const QString path = QLatin1Char('/') + enumName(m_section);
    Log::note(QStringLiteral("Replace route: ") + path);
    if (const auto navigator = Navigator::instance())
        navigator->replace(Route{QString(), path, {}, {}, {}, {}});
}

void ServiceIcon::refreshService()
{
    Log::note(QStringLiteral("Service \"%1\" double clicked").arg(ServiceTypes::label(m_section)));
    if (m_serviceBase)
        detached(m_serviceBase->refresh(),
                 QStringLiteral("Refreshing the service of ") + enumName(m_section));
}

QRectF ServiceIcon::pictureBox() const
{
    const double size = m_calc.iconSize;
    return QRectF((width() - size) / 2, 0, size, size);
}

void ServiceIcon::paintSurface(QPainter &painter)
{
    const double t = m_fromLook ? m_fade.currentValue().toDouble() : 1.0;
    const double toPadding = m_look.active ? activePadding : offPadding;
    // Both looks share one padding: from off to active it runs from 12 to 6 and is 9 at t = 0.5,
    // so the picture grows gradually instead of jumping.
    const double padding = m_fromLook ? m_fromPadding + (toPadding - m_fromPadding) * t : toPadding;
    if (m_fromLook)
        paintLook(painter, *m_fromLook, &m_look, 1 - t, padding);
    paintLook(painter, m_look, m_fromLook ? &*m_fromLook : nullptr, t, padding);
}

void ServiceIcon::paintLook(QPainter &painter, const Look &look, const Look *other, double opacity,
                            double padding)
{
    // Items equal in both looks are drawn once, fully, by the look faded in.
    const bool fadingOut = &look != &m_look;
    // At t = 0.3 a changed item gets 0.7 in the outgoing pass and 0.3 in the incoming one. An item
    // equal in both gets 0 and then 1, so it neither dims nor is drawn twice in mid-fade.
    auto itemOpacity = [&](bool same) -> double {
        if (!other)
            return 1;
        if (same)
            return fadingOut ? 0 : 1;
        return opacity;
    };
    const double scale = MediaQuery::of(this, false).textScaleFactor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const QRectF box = pictureBox();
    if (const double a = itemOpacity(other && other->greyed == look.greyed); a > 0) {
        if (SvgStringSource *icon = IconResolver::resolve(ServiceTypes::icon(m_section))) {
            painter.setOpacity(a);
            const SvgPicture picture = look.greyed ? icon->grey() : icon->svg();
            picture.paint(painter, box.adjusted(padding, padding, -padding, -padding));
        }
    }

    // The badges: orange left of red, the row's right edge on the picture's.
    double right = box.right();
    const QString &red = look.red;
    const bool sameRed = other && other->red == red;
    // The orange badge stands left of the red one, so a changed red text can move it. An unchanged
    // orange text must then cross-fade as well, from its old place to the new one.
    const bool sameOrange = other && other->orange == look.orange && sameRed;
    if (!red.isEmpty()) {
        CountBadge::paint(painter, red, CorvaneTheme::of(this).color(ColorRole::badgeRed),
                          QPointF(right, box.top()), scale, itemOpacity(sameRed));
        right -= CountBadge::size(red, scale).width() + CountBadge::gap;
    }
    if (!look.orange.isEmpty())
        CountBadge::paint(painter, look.orange,
                          CorvaneTheme::of(this).color(ColorRole::badgeOrange),
                          QPointF(right, box.top()), scale, itemOpacity(sameOrange));

    // The label at the bottom: the current section's bold over its underline.
    if (const double a =
            itemOpacity(other && other->label == look.label && other->active == look.active);
        a > 0) {
        TextStyle style;
        style.fontSize = m_calc.fontSize;
        style.fontWeight = look.active ? 700 : 400;
        const QFont font = style.font(scale);
        const QFontMetricsF metrics(font);
        // The label is placed from the bottom edge: with a height of 80 and a text height of 18,
        // the current section's starts at 60, right above its underline, and another's at 58.
        const double below = look.active ? underline : offSpace;
        const QRectF textBox(0, height() - below - metrics.height(), width(), metrics.height());
        QColor colour = CorvaneTheme::of(this).color(ColorRole::servicesLabel);
        if (!look.active)
            colour.setAlphaF(offLabelOpacity);
        painter.setOpacity(a);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(look.label, Qt::ElideRight, width()));
        if (look.active) {
            const double textWidth =
                std::min(double(width()), metrics.horizontalAdvance(look.label));
            // The painter's opacity is still `a`, so the underline fades together with its label.
            painter.fillRect(
                QRectF((width() - textWidth) / 2, height() - underline, textWidth, underline),
                CorvaneTheme::of(this).color(ColorRole::brandBlue));
        }
    }
    painter.restore();
}
