#pragma once

#include "widgets/general/time/tick_builder.h"

// Content made anew at every whole minute of the view clock, for the tick's time.
class OneMinuteBuilder : public TickBuilder
{
    Q_OBJECT
public:
    explicit OneMinuteBuilder(Builder builder, QWidget *parent = nullptr)
        : TickBuilder(Step::minute, std::move(builder), parent)
    {}
};
