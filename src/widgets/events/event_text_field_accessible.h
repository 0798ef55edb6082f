#pragma once

#include <QAccessibleWidget>

class EventTextField;

// What assistive technology reads and edits of an `EventTextField`: the text as `text()` has
// it, at its offsets. The toolkit's own accessible of a plain text field would tell the
// document, in which a long paragraph is held as pieces of one line each: a screen reader
// would read a line break every few thousand characters, and every offset after one would be
// off by the pieces before it. Text put in or replaced goes in as a paste does
// (`EventTextField::replaceText`), cut into pieces before it is laid out: put in as one line,
// a dictated or pasted word of 200,000 characters was laid out whole and held the window for
// seconds.
//
// Lines (`QAccessible::LineBoundary`) are the lines as laid out on screen, each with the line
// feed that ends it; characters, words, sentences and paragraphs are found in the text.
class EventTextFieldAccessible : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface
{
public:
    explicit EventTextFieldAccessible(EventTextField *field);

    // Gives every `EventTextField` this accessible; once per process (the field's constructor
    // asks).
    static void install();

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // Text.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // Editable text: nothing for a field that is read only.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    EventTextField *field() const;
    // The line on screen that holds `offset` (of the text), from its start to the next line's
    // start; none past the lines in so far.
    bool lineAt(int offset, int *startOffset, int *endOffset) const;
};
