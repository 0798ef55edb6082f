/*
 * Stacks a picture, a name on a tinted tag and the time since the person was online, centred in
 * one cell. The person's time notifier drives `refresh`, which updates the texts and the online
 * state and then lays out again. The two labels are child widgets placed by `resizeEvent`; the tag
 * behind the name is painted by `paintEvent` from the label's geometry.
 */
#include "widgets/general/people/full_avatar.h"

#include "utils/corvane/persona.h"
#include "utils/corvane/persona_time_notifier.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/text/overflow_text.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kTagRadius = 6;
constexpr int kTagPadX = 6;
constexpr int kTagPadY = 2;
constexpr int kFullAvatarGap = 2;

} // namespace

// The avatar is made from `m_persona`, since `persona` has been moved from by then; this relies on
// `m_persona` being declared before `m_picture`.
FullAvatar::FullAvatar(QSharedPointer<Persona> persona, double size, QWidget *parent)
    : WatchingWidget(parent), m_persona(std::move(persona)), m_size(size),
      m_picture(new Avatar(m_persona, size - pictureInset,
                           Avatar::Options{{}, borderWidth, std::nullopt, std::nullopt}, this)),
      m_name(new OverflowText(
          QString(),
          TextStyle{}.withSize(fontSize).withColor(CorvaneColors::fixed(ColorRole::avatarTagText)),
          this)),
      m_lastOnline(new OverflowText(QString(), TextStyle{}.withSize(fontSize), this))
{
    for (OverflowText *text : {m_name, m_lastOnline}) {
        // Both texts stay on one line and fade out, because their width is capped at the cell's.
        text->setSoftWrap(false);
        text->setOverflow(TextOverflow::fade);
    }
    if (m_persona)
        watcher().watch(&m_persona->timeNotifier());
}

QString FullAvatar::nameText() const
{
    return m_name->text();
}

QString FullAvatar::lastOnlineText() const
{
    return m_lastOnline->text();
}

QSize FullAvatar::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, int(std::ceil(m_size - pictureInset)) + textHeight());
}

int FullAvatar::textHeight() const
{
    // With both texts 16 high this gives 2 + 16 + 4 + 16 = 38.
    return kFullAvatarGap + m_name->sizeHint().height() + 2 * kTagPadY +
           m_lastOnline->sizeHint().height();
}

void FullAvatar::refresh()
{
    if (m_persona) {
        m_online = m_persona->isOn();
        m_name->setText(m_persona->nickname());
        m_lastOnline->setText(m_persona->shortLastOnline());
    }
    updateGeometry();
    // New texts change the widths of the labels while the cell may keep its size, and then no
    // resize event would come. Calling the handler directly places them anew.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
    update();
}

void FullAvatar::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    const int picture = int(std::ceil(m_size - pictureInset));
    m_picture->move((width() - picture) / 2, 0);
    const QSize name = m_name->sizeHint();
    // In a cell 67 wide, a name of 40 gets a tag of 52 starting at 7, with the text at 13. A name
    // of 100 is capped: the tag fills all 67 and the text gets 55.
    const int tagWidth = std::min(width(), name.width() + 2 * kTagPadX);
    const int tagTop = picture + kFullAvatarGap;
    m_name->setGeometry((width() - tagWidth) / 2 + kTagPadX, tagTop + kTagPadY,
                        tagWidth - 2 * kTagPadX, name.height());
    const QSize last = m_lastOnline->sizeHint();
    const int lastWidth = std::min(width(), last.width());
    m_lastOnline->setGeometry((width() - lastWidth) / 2, tagTop + name.height() + 2 * kTagPadY,
                              lastWidth, last.height());
}

void FullAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tag = Avatar::onlineColor(m_online, this);
    tag.setAlphaF(0.5);
    // Adds back the padding that `resizeEvent` took off, so both must use the same constants.
    const QRect name = m_name->geometry().adjusted(-kTagPadX, -kTagPadY, kTagPadX, kTagPadY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tag);
    painter.drawRoundedRect(QRectF(name), kTagRadius, kTagRadius);
}
