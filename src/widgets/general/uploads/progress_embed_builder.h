#pragma once

#include "widgets/view/rich_text_embeds.h"

#include <QPointer>

// Draws an editor's "progress" objects as a green square 40 wide and high (the editor test of
// the developer tools uses it).
class ProgressEmbedBuilder : public RichTextEmbedBuilder
{
    Q_OBJECT
public:
    static constexpr int side = 40;

    explicit ProgressEmbedBuilder(QWidget *host, QObject *parent = nullptr);
    ~ProgressEmbedBuilder() override;

    QString key() const override { return QStringLiteral("progress"); }
    QWidget *view(const QString &data) override;

    // A new green square.
    static QWidget *build(QWidget *parent = nullptr);

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_view;
};
