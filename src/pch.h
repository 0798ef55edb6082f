// Precompiled header: the heavy, stable headers most of the library's files include. Class
// headers, not whole modules: a module header makes the precompiled file larger than the time
// it saves.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <QCoroFuture>
#include <QCoroTask>
#include <QCoroTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
