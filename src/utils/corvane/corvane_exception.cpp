/*
 * Constructs the command failures; each subclass passes its text to the base.
 */
#include "utils/corvane/corvane_exception.h"

// `m_what` copies `m_message`, initialised first, as `message` is already moved from.
CorvaneException::CorvaneException(QString message)
    : m_message(std::move(message)), m_what(m_message.toStdString())
{}

CorvaneNetworkException::CorvaneNetworkException(QString message, HttpNoAnswerError::Reason reason)
    : CorvaneException(std::move(message)), m_reason(reason)
{}

// The base reads "msg" before `map` is moved; a missing one gives empty text.
CorvaneParseException::CorvaneParseException(Json map)
    : CorvaneException(fromStd(map.value("msg", std::string()))), m_map(std::move(map))
{}

CorvaneGatewayException::CorvaneGatewayException(QString message, Json detail)
    : CorvaneException(std::move(message)),
      m_detail(std::make_shared<const Json>(std::move(detail)))
{}
