#pragma once

#include "widgets/dialogs/dialog_placement.h"
#include "widgets/view/watching_widget.h"

#include <QMargins>
#include <QString>

#include <optional>

class DialogContainer;
class PillBox;
class StyledText;

// The card of the person and chat message dialogs: the dialog surface 12 away from the
// window's edges, holding the standard content box, shaped by `ControlStyles::dialogCard` (its
// corners, the room around the content, the title's text). With an icon, a title or a close
// pill the box starts with a header row (the icon in a 30 square, the title taking the rest,
// the close pill at the end) above the content; without any of them it holds only the
// content. Shown through `DialogHost::open` / `showDialog`; the close pill dismisses it.
class DialogCard : public WatchingWidget, public DialogPlacement
{
    Q_OBJECT
public:
    struct Options
    {
        // Shown at the left of the header; the card takes it.
        QWidget *icon = nullptr;
        std::optional<QString> title;
        bool showClose = false;
        // The widest the card may be; never more than 800.
        std::optional<int> width;
    };

    static constexpr int windowGap = 12;
    static constexpr int iconBox = 30;
    static constexpr int closeSize = 40;
    static constexpr int headerGap = 6;

    DialogCard(QWidget *child, Options options, QWidget *parent = nullptr);
    explicit DialogCard(QWidget *child, QWidget *parent = nullptr)
        : DialogCard(child, Options(), parent)
    {}

    QWidget *child() const { return m_child; }
    DialogContainer *container() const { return m_container; }
    // The header's parts; null when the card has no header or the part is not there.
    QWidget *header() const { return m_header; }
    QWidget *icon() const { return m_icon; }
    StyledText *titleLabel() const { return m_title; }
    PillBox *closeButton() const { return m_close; }
    bool hasHeader() const { return m_header != nullptr; }

    QRect placeIn(const QRect &area) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeHeader(const Options &options);

    QWidget *m_child;
    QWidget *m_header = nullptr;
    QWidget *m_icon = nullptr;
    StyledText *m_title = nullptr;
    PillBox *m_close = nullptr;
    DialogContainer *m_container = nullptr;
};
