#pragma once

#include "widgets/dialogs/dialog_placement.h"
#include "widgets/view/watching_widget.h"

#include <QList>
#include <QMargins>

#include <optional>

class DialogContainer;

// The frame of every dialog: a flat surface (no shadow) with corners of radius 20 holding a
// `DialogContainer` of the content, optionally with a row of actions 12 below the content,
// aligned to the end. Shown through `DialogHost::open` / `showDialog`.
//
// Placement in the window: with a `width` narrower than the window, exactly that wide
// (centred, no room above or below); otherwise inside `insetPadding`, by default 20 left and
// right, where a dialog without a width but with actions takes the whole width (at most 800).
// Then by `alignment`, centred unless given.
class CustomDialog : public WatchingWidget, public DialogPlacement
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<QMargins> insetPadding;
        std::optional<int> width;
        QList<QWidget *> actions;
        std::optional<Qt::Alignment> alignment;
        // Around the content; 12 across, 16 above and below (8 below with actions) unless given.
        std::optional<QMargins> padding;
    };

    static constexpr double radius = 20;
    static constexpr int actionsGap = 12;
    static constexpr QMargins defaultInset{20, 0, 20, 0};

    CustomDialog(QWidget *child, Options options, QWidget *parent = nullptr);
    explicit CustomDialog(QWidget *child, QWidget *parent = nullptr)
        : CustomDialog(child, Options(), parent)
    {}

    QWidget *child() const { return m_child; }
    DialogContainer *container() const { return m_container; }
    const Options &options() const { return m_options; }

    // The room left around the dialog in a window `windowWidth` wide.
    QMargins insetFor(int windowWidth) const;
    QRect placeIn(const QRect &area) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
    Options m_options;
    DialogContainer *m_container;
};
