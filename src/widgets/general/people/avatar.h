#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QColor>
#include <QSharedPointer>

#include <functional>
#include <optional>

class BouncingDots;
class NetworkPicture;
class Persona;

// A person's round picture (`Persona::avatarUri`, from the shared picture loader) in a `size`
// square, clipped to a circle. With `borderWidth` above 0 it has a border of that width in
// `borderColor`, or, without one, in orange while the person is online and black otherwise;
// `overlayColor` tints the picture inside the border. While the picture loads, white bouncing
// dots half its size stand in for it; a picture that cannot be loaded shows the error icon.
// With `onTap` the whole picture is a round tap area.
//
// It listens to the person, so a new picture or a change of the online state shows at once
// (and, while it listens, the person checks when it goes offline).
class Avatar : public InkWell
{
    Q_OBJECT
public:
    struct Options
    {
        std::function<void()> onTap;
        double borderWidth = 0;
        std::optional<QColor> borderColor;
        std::optional<QColor> overlayColor;
    };

    Avatar(QSharedPointer<Persona> persona, double size, Options options,
           QWidget *parent = nullptr);
    Avatar(QSharedPointer<Persona> persona, double size, QWidget *parent = nullptr)
        : Avatar(std::move(persona), size, Options(), parent)
    {}

    const QSharedPointer<Persona> &persona() const { return m_persona; }
    double avatarSize() const { return m_size; }
    const Options &options() const { return m_options; }

    // The border as drawn now: none without a border width.
    std::optional<QColor> borderColorNow() const;
    // Whether the picture has arrived, is loading or failed.
    bool isLoading() const;
    bool hasFailed() const;
    // The box the overlay tints: the picture inside the border.
    QRectF overlayBox() const;

    // The colour of a border that names none, by the person's online state, in the theme of
    // `view`; without a view, the light theme's.
    static QColor onlineColor(bool online, const QWidget *view);
    static QColor onlineColor(bool online);

    QSize sizeHint() const override;

    // Named by the person's name, "online" as description; a picture unless it can be tapped.
    QString accessibleText() const override;
    QString accessibleDescription() const override;
    QAccessible::Role accessibleRole() const override;

protected:
    void refresh() override;
    void paintSurface(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSharedPointer<Persona> m_persona;
    double m_size;
    Options m_options;
    bool m_online = false;
    NetworkPicture *m_picture;
    BouncingDots *m_dots;
};
