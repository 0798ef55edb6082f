#pragma once

#include "widgets/view/watching_widget.h"

#include <QSharedPointer>

class Avatar;
class OverflowText;
class Persona;

// A person in the grid of recently online people, in a cell `size` wide: the picture
// (`size` − 7 across, a border 3 wide in the online colour), a name tag in the online colour
// at half strength, and how long ago the person was online ("0m", "3h" ...). It follows the
// person's time notifier, so that text changes when it should.
class FullAvatar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr double pictureInset = 7;
    static constexpr double borderWidth = 3;
    static constexpr double fontSize = 13.6;

    FullAvatar(QSharedPointer<Persona> persona, double size, QWidget *parent = nullptr);

    const QSharedPointer<Persona> &persona() const { return m_persona; }
    Avatar *picture() const { return m_picture; }
    QString nameText() const;
    QString lastOnlineText() const;

    QSize sizeHint() const override;
    // The height of the name tag and the time under the picture, with the gap above them.
    int textHeight() const;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSharedPointer<Persona> m_persona;
    double m_size;
    bool m_online = false;
    Avatar *m_picture;
    OverflowText *m_name;
    OverflowText *m_lastOnline;
};
