#include "widgets/dialogs/chat_message.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "widgets/dialogs/chat_tags_controller.h"
#include "widgets/dialogs/dialog_field.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/menu/menu_cancel_save.h"
#include "widgets/general/menu/menu_child_row.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/menu/menu_section_title.h"
#include "widgets/general/menu/menu_seperator.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/retired_views.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The dialog's column: as large as its rows want, scrolling when the window is shorter.
class ChatMessageDialogScroll : public QScrollArea
{
public:
    ChatMessageDialogScroll()
    {
        setFrameShape(QFrame::NoFrame);
        // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setBackgroundRole(QPalette::NoRole);
        viewport()->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        QSize hint = widget()->sizeHint();
        if (verticalScrollBar()->isVisible())
            hint.rwidth() += verticalScrollBar()->sizeHint().width();
        return hint;
    }
    QSize minimumSizeHint() const override
    {
        return QSize(widget() ? widget()->minimumSizeHint().width() : 0, 0);
    }
    // A scroll area does not pass on a change of its column's preferred size (rows shown on
    // the next turn, rows made anew): it does here, so the card grows with the column.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

QWidget *chatMessageIcon(const SvgPicture &picture)
{
    return new SvgPictureView(picture);
}

// "Project tags" or "Private tags", the gap, and the field filling the rest.
QWidget *chatMessageTagRow(const QString &label, QLineEdit *field)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new StyledText(label), 0, Qt::AlignVCenter);
    layout->addSpacing(ChatMessageDialog::tagLabelGap);
    field->setMinimumWidth(ChatMessageDialog::tagFieldMinWidth);
    field->setTextMargins(4, 0, 4, 0);
    layout->addWidget(field, 1, Qt::AlignVCenter);
    return row;
}

// The edits go to the message after the dialog has closed: a request that fails puts the
// message's earlier value back (the message does that itself) and is logged here.
QCoro::Task<> saveChatMessageEdits(QSharedPointer<ChatMessage> message,
                                   QSharedPointer<ChatMessage> edited)
{
    const qint64 id = message->msgId();
    try {
        co_await message->saveFrom(edited);
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("Saving chat message %1 failed: %2")
                       .arg(id)
                       .arg(QString::fromUtf8(error.what())));
        co_return;
    }
    QStringList lost;
    if (message->hold() != edited->hold())
        lost.append(QStringLiteral("priority"));
    if (message->publicTags() != edited->publicTags() ||
        message->privateTags() != edited->privateTags())
        lost.append(QStringLiteral("tags"));
    const ChatTracked wanted = edited->tracked();
    if (wanted != ChatTracked::byOther && message->tracked() != wanted)
        lost.append(QStringLiteral("question"));
    if (!lost.isEmpty())
        Log::error(QStringLiteral("Saving chat message %1 failed: the service kept its %2")
                       .arg(id)
                       .arg(lost.join(QStringLiteral(", "))));
}

} // namespace

ChatMessageDialog::ChatMessageDialog(QSharedPointer<ChatMessage> message, QWidget *parent)
    : DialogCard(new ChatMessageDialogScroll, parent), m_message(std::move(message)),
      m_controller(new ChatTagsController(*m_message, this))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new MenuSectionTitle(QStringLiteral("Priority")));
    m_choices = new QWidget;
    m_choicesLayout = new QVBoxLayout(m_choices);
    m_choicesLayout->setContentsMargins(0, 0, 0, 0);
    m_choicesLayout->setSpacing(0);
    layout->addWidget(m_choices);
    layout->addWidget(new MenuSeperator);
    layout->addWidget(new MenuSectionTitle(QStringLiteral("Tags")));

    m_publicTags = new QLineEdit(m_controller->publicTagsText());
    m_publicTags->setObjectName(QStringLiteral("publicTags"));
    m_publicTags->setAccessibleName(QStringLiteral("Project tags"));
    layout->addWidget(
        new MenuChildRow(chatMessageIcon(IconsWidgets::project().svg()),
                         chatMessageTagRow(QStringLiteral("Project tags"), m_publicTags)));
    m_privateTags = new QLineEdit(m_controller->privateTagsText());
    m_privateTags->setObjectName(QStringLiteral("privateTags"));
    m_privateTags->setAccessibleName(QStringLiteral("Private tags"));
    layout->addWidget(
        new MenuChildRow(chatMessageIcon(IconsSmall::member().svg()),
                         chatMessageTagRow(QStringLiteral("Private tags"), m_privateTags)));
    m_cancelSave = new MenuCancelSave([this] { DialogHost::close(this); }, [this] { save(); });
    layout->addWidget(m_cancelSave);
    layout->addStretch(1);
    // Everything in place before the scroll area first measures the column; shown now, so the
    // measure counts it (a layout would show it only on the next turn of the event loop).
    buildChoices();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *row = layout->itemAt(i)->widget())
            row->show();
    }
    auto *scroll = static_cast<QScrollArea *>(child());
    scroll->setWidget(column);
    // The scroll area fills its column with the window colour; the card's surface shows here.
    column->setAutoFillBackground(false);
    // The card's layouts measured the scroll area while it was empty.
    scroll->updateGeometry();

    connect(m_publicTags, &QLineEdit::textChanged, m_controller,
            &ChatTagsController::setPublicTagsText);
    connect(m_privateTags, &QLineEdit::textChanged, m_controller,
            &ChatTagsController::setPrivateTagsText);
    watcher().watch(m_controller->edited().data());
}

void ChatMessageDialog::save()
{
    detached(saveChatMessageEdits(m_message, m_controller->edited()),
             QStringLiteral("Saving a chat message"));
    DialogHost::close(this);
}

void ChatMessageDialog::refresh()
{
    buildChoices();
    decorateDialogField(m_publicTags, false, QString());
    decorateDialogField(m_privateTags, false, QString());
}

void ChatMessageDialog::buildChoices()
{
    // The rows follow the copy: made anew whenever what they show changed (a tap's row goes on
    // the next turn of the event loop, after its tap has run), and only then, so a refresh for
    // another reason (the first polish, the theme) leaves the shown rows in place.
    const QSharedPointer<ChatMessage> edited = m_controller->edited();
    const ChatTracked tracked = edited->tracked();
    // Whose question the row speaks of: the copy's asker; once the copy's question is cleared,
    // the message's own (so clearing another person's question still reads "Open question").
    QSharedPointer<Persona> asker = edited->trackedPersona();
    if (!asker && tracked == ChatTracked::none)
        asker = m_message->trackedPersona();
    const QString label =
        !asker || asker->isMe() ? QStringLiteral("Your question") : QStringLiteral("Open question");
    const ChoicesShown shown{edited->hold(), tracked, label};
    if (m_questionRow && shown == m_choicesShown)
        return;
    m_choicesShown = shown;
    for (MenuIconRowValue *row : std::as_const(m_holdRows))
        RetiredViews::retire(row);
    m_holdRows.clear();
    RetiredViews::retire(m_questionRow);
    const QPointer<ChatTagsController> controller(m_controller);
    std::function<void(const HoldType &)> setHold = [controller](const HoldType &hold) {
        if (controller)
            detached(controller->edited()->setHold(hold),
                     QStringLiteral("Choosing a message's priority"));
    };
    for (const HoldType hold : enumTable<HoldType>().all()) {
        const IconRef icon = HoldTypes::icon(hold);
        auto *row = new MenuIconRowValue(
            chatMessageIcon(IconResolver::picture(icon)), HoldTypes::label(hold), setHold, hold,
            edited->hold() == hold ? PillBoxState::on : PillBoxState::off);
        // One of four: the others are told unchecked, not merely not checked.
        row->setAccessibleChecked(edited->hold() == hold);
        m_holdRows.append(row);
        m_choicesLayout->addWidget(row);
    }
    std::function<void(const bool &)> setTracked = [controller](const bool &on) {
        if (controller)
            detached(controller->edited()->setTracked(on),
                     QStringLiteral("Marking a message's question"));
    };
    m_questionRow = new MenuIconRowValue(
        chatMessageIcon(tracked == ChatTracked::none ? IconsWidgets::checkbox().svg()
                                                     : IconsWidgets::checkboxSet().svg()),
        label, setTracked, tracked == ChatTracked::none, PillBoxState::off);
    // Drawn as a box that is ticked or not, whatever the row's own state: a check box.
    m_questionRow->setAccessibleRole(QAccessible::CheckBox);
    m_questionRow->setAccessibleChecked(tracked != ChatTracked::none);
    m_choicesLayout->addWidget(m_questionRow);
    // Shown at once: a layout would show them only on the next turn of the event loop and
    // measure the column without them until then.
    for (MenuIconRowValue *row : std::as_const(m_holdRows))
        row->show();
    m_questionRow->show();
}

QCoro::Task<> showChatMessageExtra(QWidget *context, QSharedPointer<ChatMessage> message)
{
    if (!message)
        co_return;
    co_await DialogHost::open(context, new ChatMessageDialog(std::move(message)));
}
