// Precompiled header of the test programs and their support code.
#pragma once

#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QTest>
// QTest declares comparisons of qfloat16 but only forward-declares the type; comparing JSON
// values then asks whether a qfloat16 converts to one, which needs the complete type.
#include <QtCore/qfloat16.h>

#include <QCoroFuture>
#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
