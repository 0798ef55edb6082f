#pragma once

#include <QString>

// Console colour pens (ANSI select-graphic-rendition sequences, always emitted) and the
// escaping of projects-file fields.
class StringColors
{
public:
    struct Pen
    {
        QString open;
        QString close;
        QString operator()(const QString &text) const { return open + text + close; }
    };

    static const Pen &yellowPen();
    static const Pen &yellowBoldPen();
    static const Pen &greenPen();
    static const Pen &greenBoldPen();
    static const Pen &redPen();
    static const Pen &redBoldPen();
    static const Pen &cyanPen();
    static const Pen &lightBluePen();
    static const Pen &deepOrangePen();
    static const Pen &pinkPen();

    static QString yellow(const QString &text) { return yellowPen()(text); }
    static QString yellowBold(const QString &text) { return yellowBoldPen()(text); }
    static QString green(const QString &text) { return greenPen()(text); }
    static QString greenBold(const QString &text) { return greenBoldPen()(text); }
    static QString red(const QString &text) { return redPen()(text); }
    static QString redBold(const QString &text) { return redBoldPen()(text); }
    static QString cyan(const QString &text) { return cyanPen()(text); }
    static QString lightBlue(const QString &text) { return lightBluePen()(text); }
    static QString deepOrange(const QString &text) { return deepOrangePen()(text); }
    static QString pink(const QString &text) { return pinkPen()(text); }
    static QString lightPink(const QString &text) { return pinkPen()(text); }

    // A field of the projects file: "*" separates fields and a bare "null" marks a missing
    // one, so neither may appear in a field's own text. `unStarFix(starFix(t)) == t`.
    static QString starFix(const QString &text);
    static QString unStarFix(const QString &field);
};
