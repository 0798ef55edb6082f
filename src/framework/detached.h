#pragma once

#include "utils/extensions/log.h"

#include <QCoroTask>
#include <QString>

#include <exception>

namespace DetachedDetail {

template <typename T> QCoro::Task<> watch(QCoro::Task<T> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        Log::error(what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    } catch (...) {
        Log::error(what + QStringLiteral(": unknown error"));
    }
}

} // namespace DetachedDetail

// Lets a started task run on without anybody waiting for it. A failure is reported through
// Log::error under `what`; it never reaches the event loop.
template <typename T> void detached(QCoro::Task<T> task, const QString &what)
{
    DetachedDetail::watch(std::move(task), what);
}
