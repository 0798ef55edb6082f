#pragma once

class QWidget;

// The standard height of one line of text: 30 times the text scale in force at `view`. The
// view is refreshed when the text scale changes (when it has a `ViewWatcher`).
double stdTextHeight(QWidget *view);

constexpr double stdTextHeightUnscaled = 30;
