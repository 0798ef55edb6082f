#pragma once

// What the benchmarks of the design-file viewer share: a keyring that holds the token in
// memory, and a note of a view's first paint.

#include "utils/platform/secure_store.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Answers `token` for every read: a benchmark asks no keyring.
class FigmaBenchSecureStore : public SecureStore
{
public:
    explicit FigmaBenchSecureStore(QString token) : m_token(std::move(token)) {}

    QCoro::Task<std::optional<QString>> read(QString) override { co_return m_token; }
    QCoro::Task<bool> write(QString, QString) override { co_return true; }
    QCoro::Task<bool> remove(QString) override { co_return true; }

private:
    QString m_token;
};

// Notes the first paint of a view or of any view inside it, made yet or not.
class FigmaBenchFirstPaint : public QObject
{
public:
    explicit FigmaBenchFirstPaint(QWidget *view) : m_view(view)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (painted || event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == m_view || m_view->isAncestorOf(widget))) {
            painted = true;
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget *m_view;
};
