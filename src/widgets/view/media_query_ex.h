#pragma once

class QWidget;

namespace MediaQueryEx {

// How much the text scale in force at `view` enlarges text: the scaled size of 17-point text
// divided by 17. The view is refreshed when the text scale changes (when it has a watcher).
double estTextScaleFactor(QWidget *view);

} // namespace MediaQueryEx
