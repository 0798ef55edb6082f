#pragma once

#include <QWidget>

class StyledText;

// The page of a registered-page route that names no page (a settings page or a tool): the page
// frame around a centred column holding the one text "Cannot find page <route>", without a
// title bar. The frame stays, since the window has no other title bar to move or close it by;
// Esc, Alt+Left and the mouse's back button go back (`PageBackKeys`).
class NotFoundPage : public QWidget
{
    Q_OBJECT
public:
    explicit NotFoundPage(const QString &route, QWidget *parent = nullptr);

    static QString text(const QString &route);

    StyledText *label() const { return m_label; }

private:
    StyledText *m_label;
};
