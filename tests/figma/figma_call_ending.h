#pragma once

#include "figma/src/client/figma_error.h"
#include "figma/src/models/read_error.h"
#include "framework/http_call.h"
#include "utils/extensions/json_reader.h"

#include "test_await.h"

#include <QString>

// How a design-service call ended, as one comparable text: "ok", or the failure's kind and its
// text ("FigmaError {code: 404, message: {}}", "ReadError ...", "JsonReadError",
// "HttpNoAnswerError ..."). Any other failure escapes to the test.
template <typename T> QString figmaCallEnding(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
        return QStringLiteral("ok");
    } catch (const figma::FigmaError &error) {
        return QStringLiteral("FigmaError ") + error.toString();
    } catch (const figma::ReadError &error) {
        return QStringLiteral("ReadError ") + error.message();
    } catch (const JsonReadError &) {
        return QStringLiteral("JsonReadError");
    } catch (const HttpNoAnswerError &error) {
        return QStringLiteral("HttpNoAnswerError ") + error.message();
    }
}
