#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class SettingsPageFrame;
class TextButton;

namespace toolbox::date_time {

// Registers the tool "DateTime" (route "datetime").
void init();

// One line of the page: the text handed to the date formatter and the name shown below it.
struct Line
{
    QString pattern;
    QString name;
};

// The "DateTime" tool ("Date Time"): one moment, the time the page opened, written with every
// named skeleton of the date formatter and every single pattern letter, so that a developer
// can pick the right one. A text that is a named skeleton is formatted as one (expanded for the
// locale), any other as a pattern.
class WidgetsExample : public QWidget
{
    Q_OBJECT
public:
    // The text of the button over the list.
    static constexpr const char *buttonPattern = "yMd h:mm:ss a";

    explicit WidgetsExample(QWidget *parent = nullptr);

    // The 54 lines, in order: 37 named skeletons, then 17 pattern letters. Made once.
    static const QList<Line> &list();

    QDateTime dateTime() const { return m_dateTime; }
    TextButton *button() const { return m_button; }
    SettingsPageFrame *frame() const { return m_frame; }
    // The formatted text of each line, in order.
    QStringList formattedTexts() const { return m_formatted; }

private:
    QDateTime m_dateTime;
    TextButton *m_button;
    SettingsPageFrame *m_frame;
    QStringList m_formatted;
};

} // namespace toolbox::date_time
