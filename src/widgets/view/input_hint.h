#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

// The hint of a line edit, drawn over it while it is empty at the theme's hint size times the
// text scale in force (Qt draws its own placeholder only in the field's font). It takes no
// input; it follows the field's text, the theme (a palette change) and the text scale.
class InputHint : public QWidget
{
    Q_OBJECT
public:
    // Puts `text` over `input` as its hint, replacing an earlier one; an empty text removes it.
    // `fontSize` none: the theme's hint size.
    static void install(QLineEdit *input, const QString &text,
                        std::optional<double> fontSize = std::nullopt);
    static InputHint *of(const QLineEdit *input);

    const QString &text() const { return m_text; }
    // Drawn in italics (the project picker's hint).
    bool italic() const { return m_italic; }
    void setItalic(bool italic);
    // The size the hint is drawn at, in pixels before the device's scale: the size given or
    // the theme's hint size, times the text scale in force.
    double fontSize() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    InputHint(QLineEdit *input, const QString &text, std::optional<double> fontSize);
    void follow();

    QLineEdit *m_input;
    QString m_text;
    std::optional<double> m_fontSize;
    bool m_italic = false;
};
