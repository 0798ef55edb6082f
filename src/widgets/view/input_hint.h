#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

// The hint of a text input, drawn over it while it is empty at the theme's hint size times the
// text scale in force (Qt draws its own placeholder only in the field's font), in the input's
// placeholder colour. Over a line edit it stands where the text starts, centred in the field's
// height, and keeps the field at least as high as its line; over a text edit (one or more
// lines) it stands on the first line, and the edit makes room for it. It takes no input; it
// follows the input's text, the theme (a palette change) and the text scale.
class InputHint : public QWidget
{
    Q_OBJECT
public:
    // Puts `text` over `input` as its hint, replacing an earlier one; an empty text removes it.
    // `fontSize` none: the theme's hint size.
    static void install(QLineEdit *input, const QString &text,
                        std::optional<double> fontSize = std::nullopt);
    static void install(QPlainTextEdit *input, const QString &text,
                        std::optional<double> fontSize = std::nullopt);
    static void install(QTextEdit *input, const QString &text,
                        std::optional<double> fontSize = std::nullopt);
    static InputHint *of(const QWidget *input);

    const QString &text() const { return m_text; }
    // Drawn in italics (the project picker's hint).
    bool italic() const { return m_italic; }
    void setItalic(bool italic);
    // The size the hint is drawn at, in pixels before the device's scale: the size given or
    // the theme's hint size, times the text scale in force.
    double fontSize() const;
    // The font it is drawn in, and the height of its line: an input shows its hint whole.
    QFont hintFont() const;
    double lineHeight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    InputHint(QWidget *input, QWidget *host, const QString &text, std::optional<double> fontSize);
    static void install(QWidget *input, QWidget *host, const QString &text,
                        std::optional<double> fontSize);
    // Where the hint of `input` lives: over a text edit, in its viewport.
    static QWidget *hostOf(const QWidget *input);
    bool inputIsEmpty() const;
    void follow();

    QWidget *m_input;
    QWidget *m_host;
    QString m_text;
    std::optional<double> m_fontSize;
    bool m_italic = false;
    // The least height the hint gave its line edit (0: none).
    int m_setMinimum = 0;
};
