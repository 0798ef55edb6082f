#pragma once

#include "widgets/view/watching_widget.h"

#include <QColor>
#include <QSharedPointer>

class AvatarWithName;
class ChatMessage;
class FromTimeShort;
class PillBox;
class SvgPictureView;

// The header of a chat message's bubble: the author's picture and name at the left (a blank 40
// high in their place when the bubble continues a run of the same author), and over the right
// end the post time and the marks (question, hold, tags, source) with the "more" pill. The
// marks lie on the bubble's colour behind a 12-wide fade, so a long name fades out under them.
class ChatMessageHeader : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int avatarSize = 36;
    static constexpr int blankHeight = 40;
    static constexpr int fadeWidth = 12;
    static constexpr int timeGap = 12;
    static constexpr int markSize = 20;
    static constexpr int moreSize = 40;

    ChatMessageHeader(QSharedPointer<ChatMessage> message, bool showAuthor,
                      QWidget *parent = nullptr);

    // The bubble's colour under the marks, and the text colour of name and time.
    void setColors(const QColor &bubble, const QColor &text);

    AvatarWithName *author() const { return m_author; }
    FromTimeShort *time() const { return m_time; }
    SvgPictureView *question() const { return m_question; }
    SvgPictureView *hold() const { return m_hold; }
    SvgPictureView *tag() const { return m_tag; }
    SvgPictureView *source() const { return m_source; }
    PillBox *more() const { return m_more; }
    QWidget *marks() const { return m_marks; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();

    QSharedPointer<ChatMessage> m_message;
    AvatarWithName *m_author = nullptr;
    QWidget *m_marks;
    FromTimeShort *m_time;
    SvgPictureView *m_question;
    SvgPictureView *m_hold;
    SvgPictureView *m_tag;
    SvgPictureView *m_source;
    PillBox *m_more;
    QColor m_bubble;
    QColor m_text;
};
