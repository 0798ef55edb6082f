#pragma once

#include <QStringList>

class QWidget;

// Views laid out smaller than they ask to be, which cut their text or overlap their
// neighbours.
namespace SqueezedViews {

// The views shown under `root` that are lower than the height their width asks for (where their
// height follows their width) or than their least height, each as
// "<class> '<objectName>' <height> high, needs <height>". Empty when every one has its room.
QStringList find(const QWidget &root);

} // namespace SqueezedViews
