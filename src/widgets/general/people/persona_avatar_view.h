#pragma once

#include "widgets/view/watching_widget.h"

#include <QSharedPointer>

class NetworkPicture;
class Persona;

// A person's small picture (`Persona::smallAvatarUri`) as a circle filling the room it is
// given: nothing while it loads, the error icon when it cannot be loaded. (The model's
// `PersonaAvatar` names the picture addresses; this is its view.)
class PersonaAvatarView : public WatchingWidget
{
    Q_OBJECT
public:
    explicit PersonaAvatarView(QSharedPointer<Persona> persona, QWidget *parent = nullptr);

    const QSharedPointer<Persona> &persona() const { return m_persona; }
    bool isLoaded() const;
    bool hasFailed() const;

    QSize sizeHint() const override { return QSize(18, 18); }

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSharedPointer<Persona> m_persona;
    NetworkPicture *m_picture;
};
