#pragma once

#include <QLineEdit>

namespace toolbox::figma {

// The outlined text fields of the design-file viewer: the token field, whose text is shown as
// "•" characters, and the file-address field, with a plus in front (which adds, as Enter does)
// and, while it holds more than blanks, a clear button at its end that empties it.
class FigmaField : public QLineEdit
{
    Q_OBJECT
public:
    enum class Kind { token, fileUrl };

    FigmaField(Kind kind, const QString &hint, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // The clear button's action (the address field only).
    QAction *clearAction() const { return m_clear; }
    // Dresses the field in the theme in force where it stands; its view calls it at every
    // theme change (a style sheet keeps the palette it was set with).
    void dress();

Q_SIGNALS:
    // The clear button emptied the field.
    void cleared();

private:
    void updateClear();

    Kind m_kind;
    QString m_hint;
    QAction *m_add = nullptr;
    QAction *m_clear = nullptr;
};

} // namespace toolbox::figma
