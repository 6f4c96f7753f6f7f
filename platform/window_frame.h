// The frame a window manager puts around a window, known before the window is
// first shown, so that the window can be placed by its outer size.
#pragma once

#include <QMarginsF>

class QWidget;

namespace tolvek {

// The frame the window manager will draw around `window`, in the window's
// logical pixels (fractions where the device pixels do not divide evenly):
// left, top, right and bottom. Asks the window manager for
// it (creating the native window, with its title and buttons, first) when
// the window is not shown yet. Empty without a window manager, or on a
// platform that draws no frame (offscreen).
QMarginsF ExpectedFrame(QWidget* window);

}  // namespace tolvek
