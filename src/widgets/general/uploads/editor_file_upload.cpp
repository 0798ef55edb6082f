/*
 * Paints a file upload as a capsule with icon, name and progress bar, and animates it between
 * states. refresh() turns the upload's state into a target look with lookOf(), starts the easing
 * from what is on show, and sets the dots and tooltip; animation steps call redraw(), and painting
 * reads the blended look from shown(). The bar is measured from the width stored by resizeEvent(),
 * so none is drawn before the first resize. The upload is held by a QPointer, and once it is gone
 * the size hints and painting fall back to the "Unknown File" text.
 */
#include "widgets/general/uploads/editor_file_upload.h"

#include "utils/corvane/uploads/file_upload.h"
#include "utils/extensions/color_ex.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/busy/busy_switch.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/text/std_text_height.h"
#include "widgets/painting/rounded_rectangle_border.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/icons_tmplates_files.h"
#include "widgets/view/media_query.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// How much of its end a cut name fades over.
constexpr double editorUploadFadeWidth = 16;

// A rectangle with round left corners of `left` and right corners of `right`.
QPainterPath editorUploadCapsule(const QRectF &rect, double left, double right)
{
    // Radii are capped at half the width and half the height, so a bar just begun stays a valid
    // shape: at 4 wide and 20 high, a left radius of 10 becomes 2.
    left = std::min({left, rect.width() / 2, rect.height() / 2});
    right = std::min({right, rect.width() / 2, rect.height() / 2});
    return RoundedRectangleBorder::pathWithCorners(rect, {left, right, right, left});
}

bool editorUploadFailed(FileUploadState state)
{
    return state == FileUploadState::error || state == FileUploadState::canceled;
}

} // namespace

EditorFileUpload::EditorFileUpload(FileUpload *upload, Options options, QWidget *parent)
    : WatchingWidget(parent), m_upload(upload), m_hadUpload(upload != nullptr),
      m_options(std::move(options))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (upload)
        watcher().watch(upload);
    m_ease.setDuration(animationMs);
    m_ease.setStartValue(0.0);
    m_ease.setEndValue(1.0);
    connect(&m_ease, &QVariantAnimation::valueChanged, this, &EditorFileUpload::redraw);
    m_dots.setDuration(BouncingDots::defaultCycleMs);
    m_dots.setStartValue(0.0);
    m_dots.setEndValue(1.0);
    // Loops until refresh() stops it, when the upload is no longer processing.
    m_dots.setLoopCount(-1);
    connect(&m_dots, &QVariantAnimation::valueChanged, this, &EditorFileUpload::redraw);
    refresh();
}

double EditorFileUpload::blockHeight() const
{
    return m_options.height.value_or(stdTextHeight(const_cast<EditorFileUpload *>(this)));
}

EditorFileUpload::Look EditorFileUpload::lookOf(const FileUpload *upload)
{
    Look look;
    if (!upload)
        return look;
    switch (upload->state()) {
    case FileUploadState::init:
        break;
    case FileUploadState::uploading:
        look.ratio = upload->ratio();
        look.barColor = CorvaneColors::fixed(ColorRole::progress);
        break;
    case FileUploadState::processing:
        look.ratio = 1;
        break;
    // The bar colour stays transparent here, as it does for processing, so a finished bar fades
    // out at full width instead of shrinking back.
    case FileUploadState::success:
    case FileUploadState::error:
    case FileUploadState::canceled:
    case FileUploadState::disposed:
        look.ratio = 1;
        look.opacity = 1;
        look.failed = editorUploadFailed(upload->state());
        break;
    }
    return look;
}

EditorFileUpload::Look EditorFileUpload::shown() const
{
    if (!isAnimating())
        return m_to;
    const double t = m_ease.currentValue().toDouble();
    // Copying the target first makes `failed` switch at once, while the other three fields are
    // blended: halfway from ratio 0.2 to 0.6 the bar stands at 0.4.
    Look look = m_to;
    look.ratio = m_from.ratio + (m_to.ratio - m_from.ratio) * t;
    look.barColor = ColorEx::lerp(m_from.barColor, m_to.barColor, t);
    look.opacity = m_from.opacity + (m_to.opacity - m_from.opacity) * t;
    return look;
}

double EditorFileUpload::barEndRadius(double width, double ratio, double radius)
{
    // `left` is the unfilled width. For a block 100 wide with radius 10, ratio 0.8 leaves 20 and
    // gives square corners, 0.95 leaves 5 and gives radius 5, and 1 leaves nothing and gives the
    // full 10.
    const double left = width - barWidth(width, ratio);
    if (left <= 0)
        return radius;
    if (left >= radius)
        return 0;
    return radius - left;
}

QString EditorFileUpload::statusText() const
{
    if (!m_upload)
        return {};
    if (editorUploadFailed(m_upload->state()))
        return QStringLiteral("Upload of \"%1\" failed").arg(m_upload->file().name);
    return m_upload->toolTipMessage();
}

void EditorFileUpload::refresh()
{
    const Look target = lookOf(m_upload);
    // The first look is taken as it is, so a new view doesn't ease in from the default values.
    if (!m_started) {
        m_started = true;
        m_from = m_to = target;
    } else if (target != m_to) {
        // shown() must be read before m_to changes and before the easing stops, as it blends the
        // old pair; a change in mid-animation then goes on from what is on show, without a jump.
        m_from = shown();
        m_to = target;
        // start() does nothing on a running animation, so it is stopped first to run the full time
        // again.
        m_ease.stop();
        m_ease.start();
    }
    const bool processing = m_upload && m_upload->state() == FileUploadState::processing;
    if (processing && m_dots.state() != QAbstractAnimation::Running)
        m_dots.start();
    else if (!processing)
        m_dots.stop();
    setToolTip(statusText());
    redraw();
}

// update() serves a view on the screen; the signal serves an editor that draws the view while it
// is hidden.
void EditorFileUpload::redraw()
{
    update();
    Q_EMIT repaintNeeded();
}

QFont EditorFileUpload::nameFont() const
{
    return CorvaneTheme::of(this).textTheme.bodySmall().font(
        MediaQuery::of(const_cast<EditorFileUpload *>(this)).textScaleFactor());
}

QSize EditorFileUpload::sizeHint() const
{
    if (!m_hadUpload || !m_upload) {
        const QFontMetricsF metrics(CorvaneTheme::of(this).textTheme.bodyMedium().font(
            MediaQuery::of(const_cast<EditorFileUpload *>(this)).textScaleFactor()));
        return QSize(int(std::ceil(metrics.horizontalAdvance(QStringLiteral("Unknown File")))),
                     int(std::ceil(metrics.height())));
    }
    const double h = blockHeight();
    const QFontMetricsF metrics(nameFont());
    // Must match the layout in paintBlock(): inset, icon (4 free above and below), inset, name,
    // end inset. With height 20 and a name 50 wide this is 6 + 12 + 6 + 50 + 6 = 80.
    const double width = iconInset + (h - 8) + iconInset +
                         metrics.horizontalAdvance(m_upload->file().name) + nameEndInset;
    return QSize(int(std::ceil(std::max(width, m_options.minWidth))), int(std::ceil(h)));
}

QSize EditorFileUpload::minimumSizeHint() const
{
    if (!m_hadUpload || !m_upload)
        return sizeHint();
    // The block may get narrower than its name; paintBlock() then cuts the name and fades its end.
    return QSize(int(std::ceil(m_options.minWidth)), int(std::ceil(blockHeight())));
}

void EditorFileUpload::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    // The bar's length depends on the width alone, so a change of height needs no new measure.
    if (width() != m_measured) {
        m_measured = width();
        refresh();
    }
}

void EditorFileUpload::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_upload)
        paintUnknown(painter);
    else
        paintBlock(painter);
}

void EditorFileUpload::paintUnknown(QPainter &painter)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const TextStyle style = theme.textTheme.bodyMedium();
    painter.setFont(
        style.font(MediaQuery::of(const_cast<EditorFileUpload *>(this)).textScaleFactor()));
    painter.setPen(style.colorOr(theme.color(ColorRole::schemeOnSurface)));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Unknown File"));
}

void EditorFileUpload::paintBlock(QPainter &painter)
{
    const Look look = shown();
    const double h = blockHeight();
    const double r = h / 2;
    const QRectF block(0, (height() - h) / 2, width(), h);
    const QPainterPath capsule = editorUploadCapsule(block, r, r);
    painter.fillPath(capsule, look.failed ? CorvaneTheme::of(this).color(ColorRole::fileBlockFailed)
                                          : m_options.color);

    const double bar = barWidth(m_measured, look.ratio);
    if (bar > 0 && look.barColor.alpha() > 0) {
        painter.save();
        // The clip keeps the bar inside the block's rounded ends: a narrow bar has smaller left
        // corners than the capsule and would stick out at them.
        painter.setClipPath(capsule);
        painter.fillPath(editorUploadCapsule(QRectF(block.left(), block.top(), bar, h), r,
                                             barEndRadius(m_measured, look.ratio, r)),
                         look.barColor);
        painter.restore();
    }

    const double side = std::max(0.0, h - 8);
    painter.save();
    // Applies to icon and name only: the ground and the bar are already filled at full strength.
    painter.setOpacity(look.opacity);
    const QRectF iconBox(iconInset, block.top() + (h - side) / 2, side, side);
    (look.failed ? IconsLarge::warning() : IconsTmplatesFiles::template_())
        .svg()
        .paint(painter, iconBox);
    const double nameLeft = iconInset + side + iconInset;
    const QRectF nameBox(nameLeft, block.top(), std::max(0.0, width() - nameLeft - nameEndInset),
                         h);
    const QFont font = nameFont();
    painter.setFont(font);
    const QColor ink = CorvaneTheme::of(this).color(look.failed ? ColorRole::fileBlockFailedText
                                                                : ColorRole::fileBlockText);

    const QString name = m_upload->file().name;
    const double needed = QFontMetricsF(font).horizontalAdvance(name);
    if (needed > nameBox.width() && nameBox.width() > 0) {
        // A cut name fades out toward its end instead of stopping at a hard edge.
        QLinearGradient fade(nameBox.right() - editorUploadFadeWidth, 0, nameBox.right(), 0);
        fade.setColorAt(0, ink);
        QColor clear = ink;
        clear.setAlpha(0);
        fade.setColorAt(1, clear);
        painter.setPen(QPen(QBrush(fade), 1));
    } else {
        painter.setPen(ink);
    }
    // The text is drawn in a rectangle wide enough for the whole name; this clip cuts it at the
    // box, clear of the end inset.
    painter.setClipRect(nameBox);
    painter.drawText(QRectF(nameBox.left(), nameBox.top(), std::max(needed, nameBox.width()), h),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter.restore();

    // Drawn last, over icon and name, after restore() has undone their opacity and the name's
    // clip.
    if (m_dots.state() == QAbstractAnimation::Running && m_measured > 0) {
        // The busy dots of a line spinner, run across the block while the service processes.
        const double size = LineSpinner::dotsSize;
        const double phase = m_dots.currentValue().toDouble();
        const QPointF origin(-iconInset + BusySwitch::leftInset, block.top() + (h - size) / 2);
        const double diameter = BouncingDots::dotDiameter(size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CorvaneTheme::of(this).color(ColorRole::progress));
        for (int i = 0; i < 3; ++i) {
            const QPointF centre = origin + BouncingDots::dotCentre(i, phase, size);
            painter.drawEllipse(centre, diameter / 2, diameter / 2);
        }
    }
}
