// The frame a window manager puts around a window, known before the window is
// first shown, so that the window can be placed by its outer size.
#pragma once

#include <QMarginsF>
#include <chrono>
#include <functional>

class QWidget;

namespace tolvek {

// How long ExpectedFrame waits for the window manager's answer. A window
// manager answers within a few milliseconds; one that does not answer at all
// costs this much once for each window.
inline constexpr std::chrono::milliseconds kFrameWait{250};

struct FrameAnswer {
  // Left, top, right and bottom, in the window's logical pixels (fractions
  // where the device pixels do not divide evenly). Empty when not known.
  QMarginsF frame;
  // The window manager was asked but had not answered within the wait: its
  // answer may still come (see WhenFrameArrives).
  bool late = false;
};

// The frame the window manager will draw around `window`. When the window is
// not shown yet, asks a window manager that says it answers such questions
// (creating the native window, with its title and buttons, first) and waits
// up to `wait`. Leaves the native window uncreated, and gives an empty frame,
// where no window manager answers: without one, on a platform that draws no
// frame (offscreen), and under XWayland, whose compositor then takes the
// window's first place from the native window as it is created.
FrameAnswer ExpectedFrame(QWidget* window, std::chrono::milliseconds wait = kFrameWait);

// After ExpectedFrame gave a late answer: calls `arrived` once, from the
// event loop, with the frame when the window manager's answer comes in.
// Never once `window` is gone, nor after a few seconds.
void WhenFrameArrives(QWidget* window, std::function<void(const QMarginsF&)> arrived);

}  // namespace tolvek
