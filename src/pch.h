// Precompiled header: the heavy, stable headers almost every file includes.
#pragma once

#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtNetwork>

#include <QCoroTask>
#include <QCoroNetworkReply>
#include <QCoroTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
