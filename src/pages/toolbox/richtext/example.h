#pragma once

#include <QWidget>

class SettingsPageFrame;
class StringRichText;

namespace toolbox::richtext {

// Registers the tool "Rich Text" (route "rich_text").
void init();

// The "Rich Text" tool: how `StringRichText` turns the web addresses of a text into links, on
// one grey sample of three addresses (a plain one, a map and a video conference, so both kinds
// of link show) at most 200 wide.
class Example : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sampleWidth = 200;
    static const QString &sampleText();

    explicit Example(QWidget *parent = nullptr);

    StringRichText *sample() const { return m_sample; }
    SettingsPageFrame *frame() const { return m_frame; }

private:
    StringRichText *m_sample;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::richtext
