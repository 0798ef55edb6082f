#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

// How a text input is dressed: its hint (shown while it is empty) and its border in each state.
// A state without a border shows none.
struct InputDecoration
{
    struct Border
    {
        QColor color;
        double width = 1;
        double radius = 4;

        friend bool operator==(const Border &, const Border &) = default;
    };

    QString hintText;
    // The fill behind the text and the text's colour; none leaves them to the style. A widget
    // with a style sheet takes the application's palette, not its parent's, so an input on a
    // page in another theme than the application's names both.
    std::optional<QColor> fillColor;
    std::optional<QColor> textColor;
    std::optional<Border> border;
    std::optional<Border> enabledBorder;
    std::optional<Border> focusedBorder;
    std::optional<Border> disabledBorder;
    std::optional<Border> errorBorder;

    // Puts the hint and the borders on an input (the error border is the caller's to show).
    void applyTo(QLineEdit *input) const;
    void applyTo(QTextEdit *input) const;
    void applyTo(QPlainTextEdit *input) const;

    friend bool operator==(const InputDecoration &, const InputDecoration &) = default;
};
