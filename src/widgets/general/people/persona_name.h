#pragma once

#include "framework/text_style.h"
#include "widgets/view/watching_widget.h"

#include <QSharedPointer>

class CircularBusy;
class OverflowText;
class Persona;

// A person's nickname (followed by "'s" when `possessive`), or, while the person's details are
// on their way, a small busy arc and " Loading...". It listens to the person only while it
// loads, and shows the name as soon as the person has it.
class PersonaName : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int busySide = 10;
    static constexpr double busyStroke = 2;
    static constexpr int busyAlpha = 0x7F;

    PersonaName(QSharedPointer<Persona> persona, TextStyle style = {}, bool possessive = false,
                QWidget *parent = nullptr);

    // The busy mark shown before " Loading..." while a person loads (for views that draw a
    // name themselves, the chat bubble), for text of the colour `text`.
    static CircularBusy *makeBusyMark(QWidget *parent, const QColor &text);
    // The mark is the text's colour at half opacity: black text (the light look) gives the
    // usual grey arc, and the arc stays visible on a dark surface.
    static QColor busyColor(const QColor &text);

    // The nickname, with "'s" when possessive.
    static QString nameOf(const Persona &persona, bool possessive);

    const QSharedPointer<Persona> &persona() const { return m_persona; }
    QString text() const;
    bool isShowingLoading() const;
    // Another style for the name (a colour that eases with its surface, say).
    void setTextStyle(TextStyle style);

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QSharedPointer<Persona> m_persona;
    bool m_possessive;
    CircularBusy *m_busy;
    OverflowText *m_text;
};
