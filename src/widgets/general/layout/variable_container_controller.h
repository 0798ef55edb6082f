#pragma once

#include <QMargins>
#include <QObject>

// The padding of a `VariableContainer`, which its owner may change at any time. Notifies
// (`changed`) only when the padding really changes.
class VariableContainerController : public QObject
{
    Q_OBJECT
public:
    explicit VariableContainerController(QMargins padding = {}, QObject *parent = nullptr);

    const QMargins &padding() const { return m_padding; }
    void setPadding(const QMargins &padding);

Q_SIGNALS:
    void changed();

private:
    QMargins m_padding;
};
