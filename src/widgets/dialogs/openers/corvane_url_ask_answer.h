#pragma once

#include "utils/settings/corvane_web_view_type.h"

#include <QMetaType>

// The answer of the question how a two-form service page opens.
struct CorvaneUrlAskAnswer
{
    // `web` or `mobile`.
    CorvaneWebViewType type = CorvaneWebViewType::web;
    // Keep the answer as the new choice.
    bool remember = false;
};
Q_DECLARE_METATYPE(CorvaneUrlAskAnswer)
