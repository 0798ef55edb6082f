#include "widgets/view/input_decoration.h"

#include "widgets/view/input_hint.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString inputBorderRule(const std::optional<InputDecoration::Border> &border)
{
    if (!border)
        return QStringLiteral("border: none;");
    return QStringLiteral("border: %1px solid %2; border-radius: %3px;")
        .arg(border->width)
        .arg(border->color.name(QColor::HexArgb))
        .arg(border->radius);
}

// The style sheet of an input of type `type`: the normal border (the enabled one when given),
// the focused and the disabled ones.
QString inputStyleSheet(const InputDecoration &decoration, const char *type)
{
    const auto &normal = decoration.enabledBorder ? decoration.enabledBorder : decoration.border;
    QString colours;
    if (decoration.fillColor)
        colours += QStringLiteral(" background-color: %1;")
                       .arg(decoration.fillColor->name(QColor::HexArgb));
    if (decoration.textColor)
        colours += QStringLiteral(" color: %1;").arg(decoration.textColor->name(QColor::HexArgb));
    return QStringLiteral("%1 { %2%5 } %1:focus { %3 } %1:disabled { %4 }")
        .arg(QLatin1String(type), inputBorderRule(normal),
             inputBorderRule(decoration.focusedBorder), inputBorderRule(decoration.disabledBorder),
             colours);
}

} // namespace

void InputDecoration::applyTo(QLineEdit *input) const
{
    // The hint at the theme's hint size, which Qt's own placeholder cannot take (the same for
    // the text edits below).
    InputHint::install(input, hintText);
    input->setFrame(border || enabledBorder || focusedBorder || disabledBorder);
    input->setStyleSheet(inputStyleSheet(*this, "QLineEdit"));
}

void InputDecoration::applyTo(QTextEdit *input) const
{
    InputHint::install(input, hintText);
    input->setFrameShape(QFrame::NoFrame);
    input->setStyleSheet(inputStyleSheet(*this, "QTextEdit"));
}

void InputDecoration::applyTo(QPlainTextEdit *input) const
{
    InputHint::install(input, hintText);
    input->setFrameShape(QFrame::NoFrame);
    input->setStyleSheet(inputStyleSheet(*this, "QPlainTextEdit"));
}
