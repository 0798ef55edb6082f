#pragma once

#include "widgets/general/time/tick_builder.h"

// Content made anew at every whole second of the view clock, for the tick's time.
class OneSecondBuilder : public TickBuilder
{
    Q_OBJECT
public:
    explicit OneSecondBuilder(Builder builder, QWidget *parent = nullptr)
        : TickBuilder(Step::second, std::move(builder), parent)
    {}
};
