/*
 * Builds a message header from two overlapping children: the author at the left and a strip
 * holding the time, the marks and the "more" pill at the right. The constructor creates the parts,
 * and refresh() then fills them from the message and decides which marks show. Colours come from
 * outside through setColors(), which hands them to the strip, the time and the author's name. The
 * children of the header itself sit in no layout, so place() has to run whenever the header's size
 * or a part's wanted size changes; inside the strip a row layout does the work.
 */
#include "widgets/general/chat/chat_message_header.h"

#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/hold_type.h"
#include "utils/corvane/persona.h"
#include "widgets/dialogs/openers/chat_message_dialog_opener.h"
#include "widgets/dialogs/openers/persona_dialog_opener.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/general/people/persona_name.h"
#include "widgets/general/time/from_time_short.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/svg/svg_string_source.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The strip over the header's right end: a fade from the bubble's colour at nothing to the
// full colour, then the colour under the time and the marks.
class ChatHeaderMarks : public QWidget
{
public:
    using QWidget::QWidget;
    // Set by setColors(), which must also call update(), as assigning the field repaints nothing.
    QColor bubble;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const double fade = ChatMessageHeader::fadeWidth;
        QLinearGradient ramp(0, 0, fade, 0);
        // The same colour at zero alpha, so that across the 12 pixels of the ramp just the opacity
        // changes, not the hue.
        QColor clear = bubble;
        clear.setAlpha(0);
        ramp.setColorAt(0, clear);
        ramp.setColorAt(1, bubble);
        painter.fillRect(QRectF(0, 0, fade, height()), ramp);
        painter.fillRect(QRectF(fade, 0, width() - fade, height()), bubble);
    }
};

// The mark starts without a picture; refresh() supplies one. The fixed size keeps its room in the
// row the same whatever is drawn.
SvgPictureView *chatHeaderMark(QWidget *parent)
{
    auto *view = new SvgPictureView({}, parent);
    view->setFixedSize(ChatMessageHeader::markSize, ChatMessageHeader::markSize);
    return view;
}

} // namespace

// The message must not be null: it is read here and in refresh() without a check. The body uses
// m_message because the parameter has been moved from.
ChatMessageHeader::ChatMessageHeader(QSharedPointer<ChatMessage> message, bool showAuthor,
                                     QWidget *parent)
    : WatchingWidget(parent), m_message(std::move(message))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (showAuthor) {
        const QSharedPointer<Persona> persona = m_message->persona();
        AvatarWithName::Options options;
        options.avatarSize = avatarSize;
        options.gap = 6;
        options.possessive = false;
        // The callback holds its own shared pointer to the persona taken at construction. A tap
        // does nothing when there is no opener or no persona.
        options.onTap = [this, persona] {
            if (auto opener = PersonaDialogOpener::instance(); opener && persona)
                opener->open(this, persona);
        };
        m_author = new AvatarWithName(persona, options, this);
    }
    auto *marks = new ChatHeaderMarks(this);
    m_marks = marks;
    auto *row = new QHBoxLayout(marks);
    // The margin is 12 + 12 = 24, so the time starts 12 past the end of the fade, on the full
    // colour.
    row->setContentsMargins(fadeWidth + timeGap, 0, 0, 0);
    row->setSpacing(0);
    m_time = new FromTimeShort(m_message->postDate(), {}, marks);
    row->addWidget(m_time, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    m_question = chatHeaderMark(marks);
    m_hold = chatHeaderMark(marks);
    m_tag = chatHeaderMark(marks);
    m_source = chatHeaderMark(marks);
    // The row gives hidden marks no room, so the visible ones close up: with two of the four
    // showing they take 40 pixels, not 80.
    for (QWidget *mark : {m_question, m_hold, m_tag, m_source})
        row->addWidget(mark, 0, Qt::AlignVCenter);
    m_more = PillBox::icon(new SvgPictureView(IconsWidgets::moreHorizontal().svg()), moreSize, {},
                           [this] {
                               if (auto opener = ChatMessageDialogOpener::instance())
                                   opener->open(this, m_message);
                           });
    m_more->setParent(marks);
    m_more->setToolTip(QStringLiteral("More"));
    row->addWidget(m_more, 0, Qt::AlignVCenter);
    watcher().watch(m_message.data());
    // Has to come after all the strip's parts exist, since refresh() uses them without null
    // checks.
    refresh();
}

void ChatMessageHeader::setColors(const QColor &bubble, const QColor &text)
{
    if (bubble == m_bubble && text == m_text)
        return;
    // Compared before m_text is overwritten, so a change of the bubble's colour alone doesn't
    // restyle the texts.
    const bool textMoved = text != m_text;
    m_bubble = bubble;
    m_text = text;
    static_cast<ChatHeaderMarks *>(m_marks)->bubble = bubble;
    if (textMoved) {
        const TextStyle style = TextStyle().withColor(text);
        m_time->setTextStyle(style);
        if (m_author)
            m_author->name()->setTextStyle(style);
    }
    m_marks->update();
}

void ChatMessageHeader::refresh()
{
    const ChatMessage &message = *m_message;
    m_time->setDateTime(message.postDate());

    const ChatTracked tracked = message.tracked();
    m_question->setVisible(tracked != ChatTracked::none);
    if (tracked != ChatTracked::none) {
        m_question->setPicture(IconsLarge::colorQuestion().svg());
        const auto who = message.trackedPersona();
        m_question->setToolTip(tracked == ChatTracked::byMe ? QStringLiteral("Your question")
                                                            : QStringLiteral("Question set by ") +
                                                                  (who ? who->name() : QString()));
    }

    const HoldType hold = message.hold();
    m_hold->setVisible(hold != HoldType::cold);
    if (hold != HoldType::cold) {
        if (SvgStringSource *icon = IconResolver::resolve(HoldTypes::icon(hold)))
            m_hold->setPicture(icon->svg());
        m_hold->setToolTip(HoldTypes::label(hold));
    }

    // Both kinds of tag share one mark: purple for public and private together, blue for public
    // alone, red for private alone.
    const bool publicTags = !message.publicTags().isEmpty();
    const bool privateTags = !message.privateTags().isEmpty();
    m_tag->setVisible(publicTags || privateTags);
    if (publicTags && privateTags)
        m_tag->setPicture(IconsLarge::purpleTag().svg());
    else if (publicTags)
        m_tag->setPicture(IconsLarge::blueTag().svg());
    else if (privateTags)
        m_tag->setPicture(IconsLarge::redTag().svg());

    const auto source = message.sourceIcon();
    m_source->setVisible(source.has_value());
    if (source) {
        if (SvgStringSource *icon = IconResolver::resolve(*source))
            m_source->setPicture(icon->svg());
        m_source->setToolTip(message.fromIconInfo().text);
    }
    // Showing or hiding a mark changes the strip's width, so it must be aligned to the right edge
    // again even though the header was not resized.
    place();
}

QSize ChatMessageHeader::sizeHint() const
{
    const int left = m_author ? m_author->sizeHint().height() : blankHeight;
    const QSize marks = m_marks->sizeHint();
    return QSize((m_author ? m_author->sizeHint().width() : 0) + marks.width(),
                 std::max(left, marks.height()));
}

// The author's width is left out because the strip may cover the name; the height stays that of
// sizeHint().
QSize ChatMessageHeader::minimumSizeHint() const
{
    return QSize(m_marks->sizeHint().width(), sizeHint().height());
}

void ChatMessageHeader::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

bool ChatMessageHeader::event(QEvent *event)
{
    // The header places its parts by hand: one that asks for another size (the author's name
    // at a larger text scale) gets it at once, and the bubble hears that the header changed.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // A new size hint need not change the header's own size, and then no resizeEvent() would
        // come to move the parts.
        place();
    }
    return WatchingWidget::event(event);
}

// The author is centred vertically at its wanted width and the strip is laid over the right end.
// In a header 300 by 40, an author of 200 by 36 lies at (0, 2) and a strip of 160 starts at 140,
// covering the author's last 60 pixels, the first 12 of them with the fade.
void ChatMessageHeader::place()
{
    if (m_author) {
        const QSize author = m_author->sizeHint();
        m_author->setGeometry(0, (height() - author.height()) / 2,
                              std::min(width(), author.width()), author.height());
    }
    const int marksWidth = std::min(width(), m_marks->sizeHint().width());
    m_marks->setGeometry(width() - marksWidth, 0, marksWidth, height());
    // The strip must stack above the author, or a long name would draw over the time instead of
    // fading out.
    m_marks->raise();
}
