#pragma once

#include <QStringView>

// Where an `EventTextField` breaks a long paragraph for showing it. The text document lays out a
// paragraph whole, at its first show and at every change of width or of its text, and breaking
// a run without spaces into lines costs the square of its length: one word of 200,000
// characters (a pasted base64 block, a long address) held the window for seconds. So the field
// holds a paragraph longer than `longParagraphChars` as pieces of about `pieceChars`, one line
// of its document each, and only the pieces in view are laid out. The pieces are for showing
// only: the field's text is the paragraph whole.
//
// A piece ends after a space near its length where there is one, else where its length is
// reached (never inside a character of two code units or before the mark that goes with the
// character before it); the last piece of a paragraph takes what is left of it, at most
// `longParagraphChars`.
class EventTextPieces
{
public:
    static constexpr qsizetype longParagraphChars = 4000;
    static constexpr qsizetype pieceChars = 2000;
    // How far back from its length a piece looks for a space to end after.
    static constexpr qsizetype spaceReach = pieceChars / 4;

    // Where the piece that starts at `from` ends, in a paragraph of `text` that ends at `end`
    // (its line feed, or the text's end): `end` when what is left fits one piece.
    static qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype end);
};
