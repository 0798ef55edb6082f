#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class StyledText;

// A check box followed by its label, centred in its row. Only the box reacts to taps: ticking
// or clearing it calls `onChanged` with the new value. The owner shows the value it keeps with
// `setValue` (none shows the box half-ticked).
class LabledCheckbox : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(std::optional<bool>)>;
    static constexpr int gap = 8;

    LabledCheckbox(const QString &label, std::optional<bool> value, OnChanged onChanged,
                   QWidget *parent = nullptr);

    std::optional<bool> value() const;
    void setValue(std::optional<bool> value);

    QCheckBox *box() const { return m_box; }
    StyledText *label() const { return m_label; }

private:
    QCheckBox *m_box;
    StyledText *m_label;
    OnChanged m_onChanged;
    bool m_showing = false;
};
