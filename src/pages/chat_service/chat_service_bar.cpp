#include "pages/chat_service/chat_service_bar.h"

#include "pages/chat_service/chat_service_controller.h"
#include "utils/corvane/chat/chat_service_mode_info.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/busy/fading_circle.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/media_query.h"
#include "widgets/view/retired_views.h"

#include <QHBoxLayout>

namespace {

QWidget *chatBarIconBox(SvgPictureView *picture)
{
    auto *box = new QWidget;
    box->setFixedWidth(ChatServiceBar::iconBoxWidth);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture, 0, Qt::AlignCenter);
    return box;
}

// Whether most of what `picture` draws at `size` is in `ground`'s colour, so that it would not
// show on it (the "@" of the mentions is drawn in the brand blue of the pill).
bool lostOn(const SvgPicture &picture, QSize size, const QColor &ground)
{
    // Channels closer than this to the ground's read as the ground.
    constexpr int alike = 48;
    const QImage drawn = picture.toImage(QSizeF(size), 1).convertToFormat(QImage::Format_ARGB32);
    qint64 ink = 0;
    qint64 apart = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = line[x];
            ink += qAlpha(pixel);
            if (std::abs(qRed(pixel) - ground.red()) > alike ||
                std::abs(qGreen(pixel) - ground.green()) > alike ||
                std::abs(qBlue(pixel) - ground.blue()) > alike)
                apart += qAlpha(pixel);
        }
    }
    return ink > 0 && apart * 2 < ink;
}

StyledText *chatBarText(const QString &text)
{
    return new StyledText(text, TextStyle{}
                                    .withColor(CorvaneColors::fixed(ColorRole::chatServiceLabel))
                                    .withSize(ChatServiceBar::labelFontSize)
                                    .withWeight(400));
}

} // namespace

ChatServiceBar::ChatServiceBar(ChatServiceController *controller, QWidget *parent)
    : WatchingWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("ChatServiceBar"));
    setFixedHeight(barHeight);
    // As wide as the bars it stands among.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(pillLeft, barPadding, 0, barPadding);
    layout->setSpacing(0);

    m_row = new QWidget;
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    PillBox::Options options;
    options.backgroundColor = CorvaneColors::fixed(ColorRole::brandBlue);
    options.radius = 40;
    options.padding = QMargins(12, 6, 12, 6);
    options.shrink = true;
    QPointer<ChatServiceBar> self(this);
    options.onTap = [self] {
        if (!self)
            return;
        if (MMenuController *menu = MMenuController::of(self, false))
            menu->setValue(MenuType::chatQuickView);
    };
    m_pill = new PillBox(m_row, options, this);
    m_pill->setObjectName(QStringLiteral("modePill"));
    layout->addWidget(m_pill, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);

    // 1: the controller, its mode and that mode's busy notifier.
    if (m_controller)
        connect(m_controller, &ChatServiceController::changed, this,
                &ChatServiceBar::controllerUpdate);
    controllerUpdate();
    // `update`: the mode's information is asked to update.
    if (m_info)
        m_info->update();
}

ChatServiceBar::~ChatServiceBar()
{
    disconnect(m_busyListener);
    disconnect(m_listListener);
}

void ChatServiceBar::controllerUpdate()
{
    if (!m_controller)
        return;
    m_mode = m_controller->mode();
    ChatServiceModeInfo *info = &m_controller->info();
    if (info != m_info) {
        disconnect(m_busyListener);
        disconnect(m_listListener);
        m_info = info;
        m_busyListener = connect(&info->loadingNotifier(), &ChangeNotifier::changed, this,
                                 [this] { watcher().markDirty(); });
        m_listListener =
            connect(info, &ChatServiceModeInfo::changed, this, [this] { watcher().markDirty(); });
    }
    watcher().markDirty();
}

void ChatServiceBar::refresh()
{
    build();
}

void ChatServiceBar::build()
{
    auto *row = static_cast<QHBoxLayout *>(m_row->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        RetiredViews::retire(item->widget());
        delete item;
    }
    m_count = nullptr;
    m_busy = nullptr;
    const SvgStringSource *icon = IconResolver::resolve(ChatServiceModes::icon(m_mode));
    SvgPicture picture = icon ? icon->svg() : SvgPicture();
    const QSize iconSize(ChatServiceBar::iconSize, ChatServiceBar::iconSize);
    // A mode's icon shows in its own colours, the star and the flame; one drawn in the pill's
    // own blue would vanish into it and takes the label's colour instead.
    const QColor labelColor = CorvaneColors::fixed(ColorRole::chatServiceLabel);
    if (!picture.isNull() && lostOn(picture, iconSize, m_pill->backgroundColor()))
        picture = picture.withFilter(
            std::make_shared<SvgColorFilter>(SvgColorFilter::sourceIn(labelColor)));
    m_icon = new SvgPictureView(picture);
    m_icon->setFixedSize(iconSize);
    row->addWidget(chatBarIconBox(m_icon));
    m_label = chatBarText(ChatServiceModes::label(m_mode));
    m_label->setObjectName(QStringLiteral("modeLabel"));
    row->addWidget(m_label);
    row->addSpacing(labelGap);
    row->addWidget(chatBarText(QStringLiteral("(")));
    ChatServiceModeInfo *info = m_info;
    // The busy mark shows while a load runs, beside the count of the last one: a reload does
    // not blank the count, and nothing spins before a first load has started.
    if (info && info->loading()) {
        // It stands among the texts: as large as they are.
        const int size = qRound(busySize * MediaQuery::of(this).textScaleFactor());
        m_busy = new FadingCircle(CorvaneColors::fixed(ColorRole::chatModeBusy), size, busyCycleMs);
        row->addWidget(m_busy, 0, Qt::AlignVCenter);
    }
    if (info && !info->firstLoad()) {
        info->getList();
        m_count = chatBarText(QString::number(info->count()));
        m_count->setObjectName(QStringLiteral("modeCount"));
        if (m_busy)
            row->addSpacing(labelGap);
        row->addWidget(m_count);
    }
    row->addWidget(chatBarText(QStringLiteral(")")));
    // In the label's colour: the arrow's own grey is hardly seen on the pill's blue.
    m_arrow = new SvgPictureView(IconsWidgets::menuDown().svg().withFilter(
        std::make_shared<SvgColorFilter>(SvgColorFilter::sourceIn(labelColor))));
    m_arrow->setFixedSize(iconSize);
    row->addWidget(chatBarIconBox(m_arrow));
    // One name for the pill rather than its pieces ("Unread", "(", "22", ")").
    m_pill->setAccessibleName(QStringLiteral("Chat mode: ") + m_label->text() +
                              (m_count ? QStringLiteral(" (%1)").arg(m_count->text()) : QString()));
    m_pill->updateGeometry();
}

QString ChatServiceBar::text() const
{
    return m_label->text() + QStringLiteral(" (") + (m_count ? m_count->text() : QString()) +
           QStringLiteral(")");
}

QSize ChatServiceBar::sizeHint() const
{
    return QSize(pillLeft + m_pill->sizeHint().width(), barHeight);
}
