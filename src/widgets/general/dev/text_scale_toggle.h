#pragma once

#include "widgets/general/dev/dev_floating_button.h"

#include <QList>

#include <optional>

// The developer button that cycles the text-scale override: none, 0.85, 1.0, 1.15, 1.3, 1.5,
// none again. It shows "S" without an override and the override as a number otherwise, in
// white bold 14 that the override itself never scales.
class TextScaleToggle : public DevFloatingButton
{
    Q_OBJECT
public:
    static constexpr double labelSize = 14;
    static const QList<std::optional<double>> &cycle();

    explicit TextScaleToggle(QWidget *parent = nullptr);

    // The override after `current` in the cycle; none after 1.5 and after a value not in it.
    static std::optional<double> next(std::optional<double> current);
    // "S" for none, else the number with at least one decimal ("1.0", "0.85").
    static QString label(std::optional<double> value);

    QString shownLabel() const { return m_label; }
    // "Text scale: 1.5" ("Text scale: system" without an override).
    QString accessibleText() const override;

protected:
    void refresh() override;
    void paintSurface(QPainter &painter) override;

private:
    void step();

    QString m_label = QStringLiteral("S");
};
