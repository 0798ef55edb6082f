#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QSharedPointer>

class OverflowText;
class Persona;
class PersonaAvatarView;

// One person's cell in the person picker: the small picture and the name (the long form when
// `full`, as when two people share a nickname) on one line, faded at the end, with the name as
// its tooltip; a light blue wash while selected. The whole cell is one tap area.
class SelectionPersona : public InkWell
{
    Q_OBJECT
public:
    static constexpr QMargins outside{10, 3, 10, 3};
    static constexpr QMargins inside{10, 3, 10, 3};
    static constexpr int avatarBox = 34;
    static constexpr int avatarPadding = 5;
    static constexpr int nameGap = 8;
    static constexpr double radius = 18;

    SelectionPersona(QSharedPointer<Persona> persona, bool selected, bool full, Action onTap,
                     QWidget *parent = nullptr);

    const QSharedPointer<Persona> &persona() const { return m_persona; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool full() const { return m_full; }
    void setFull(bool full);
    // The name as shown.
    QString name() const;

    // The height of a cell whose name is set in `font`.
    static int cellHeight(const QFontMetrics &name);

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void paintSurface(QPainter &painter) override;
    QRectF inkBox() const override;

private:
    QSharedPointer<Persona> m_persona;
    bool m_selected;
    bool m_full;
    PersonaAvatarView *m_avatar;
    OverflowText *m_name;
};
