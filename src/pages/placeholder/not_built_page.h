#pragma once

#include <QWidget>

class SettingsPageFrame;
class StyledText;

// The page of a screen the client does not have yet: in the page frame, a bar with a back
// arrow and the screen's title over the centred words "Not built yet". The router shows it
// for every route whose screen is missing, so no route ends on a bare view without a way back.
class NotBuiltPage : public QWidget
{
    Q_OBJECT
public:
    explicit NotBuiltPage(const QString &title, QWidget *parent = nullptr);

    static QString text() { return QStringLiteral("Not built yet"); }

    SettingsPageFrame *frame() const { return m_frame; }
    QString title() const;

private:
    SettingsPageFrame *m_frame;
    StyledText *m_text;
};
