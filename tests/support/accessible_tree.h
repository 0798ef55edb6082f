#pragma once

#include <QStringList>

class QWidget;

// What assistive technology (a screen reader, the end-to-end road) finds under a view.
namespace AccessibleTree {

// The controls a person can use under `root` (buttons, check boxes, radio buttons, menu items,
// links, text fields ...), shown and without a name, each as "<role> <class> '<objectName>'".
// Empty when every one of them can be named. Installs the client's own accessibles first.
QStringList unnamedControls(QWidget *root);

} // namespace AccessibleTree
