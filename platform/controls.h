// The controls the windows are built from: labels with click events, buttons,
// text boxes that select their text on focus, scroll bars whose change
// handler runs inside the assignment, and a picture box.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tolvek {

struct Style {
  std::uint32_t back;
  std::uint32_t fore;
  std::string_view face;
  double points;
  bool bold = true;
};

// A label. Click comes on the button's release; a double-click raises Click
// and then DblClick. A disabled label raises neither.
class Label : public QLabel {
 public:
  Label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
        const Style& style, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);

  std::function<void()> Click;
  std::function<void()> DblClick;

  void SetColors(std::uint32_t back, std::uint32_t fore);
  std::uint32_t BackColor() const { return back_; }
  std::uint32_t ForeColor() const { return fore_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::uint32_t back_;
  std::uint32_t fore_;
  bool releasing_double_ = false;  // the release that ends a double-click
};

class Button : public QPushButton {
 public:
  Button(QWidget* parent, const QString& caption, int left, int top, int width, int height,
         const Style& style);

  std::function<void()> Click;
};

// A one-line text box; gaining the focus selects its whole text.
class TextBox : public QLineEdit {
 public:
  TextBox(QWidget* parent, int left, int top, int width, int height, const Style& style);

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

// A scroll bar whose Change runs at once, inside SetValue or the user's move,
// whenever the value becomes a different one; setting the value it already
// has runs nothing. Values outside minimum..maximum are clamped.
class ScrollBar : public QScrollBar {
 public:
  ScrollBar(QWidget* parent, Qt::Orientation orientation, int left, int top, int width,
            int height, int minimum, int maximum, int small_step, int large_step, int value);

  std::function<void()> Change;
};

// A picture box: draws its picture from the top-left corner, clipped.
class PictureBox : public QWidget {
 public:
  using Painter = std::function<void(QPainter&)>;
  PictureBox(QWidget* parent, int left, int top, int width, int height, std::uint32_t back,
             Painter painter);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Painter painter_;
};

}  // namespace tolvek
