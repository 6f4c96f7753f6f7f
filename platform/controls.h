// The controls the windows are built from: labels with click events, buttons,
// text boxes that select their text on focus, scroll bars whose change
// handler runs inside the assignment, and a picture box.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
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
  // Extra space after every character, blanks included, in logical pixels:
  // for texts that line their words up over columns with blanks.
  double letter_px = 0;
};

// A label. on_click comes on the button's release; a double-click raises on_click
// and then on_double_click. A disabled label raises neither.
class Label : public QLabel {
 public:
  Label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
        const Style& style, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);

  std::function<void()> on_click;
  std::function<void()> on_double_click;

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

// A command button drawn as the layout's platform draws one: a flat face of
// exactly its back colour inside a raised edge (sunken while pressed), a
// black frame while it is the default button or has the focus, and a dotted
// focus mark in black or white, whichever stands out on the face. Enter and
// Space press the button that has the focus. A button that gains the focus
// comes to the front, so that its mark shows whole where buttons overlap.
class Button : public QPushButton {
 public:
  Button(QWidget* parent, const QString& caption, int left, int top, int width, int height,
         const Style& style);

  std::function<void()> on_click;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
};

// A one-line text box; gaining the focus selects its whole text.
class TextBox : public QLineEdit {
 public:
  TextBox(QWidget* parent, int left, int top, int width, int height, const Style& style);

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

// A scroll bar whose on_change runs at once, inside SetValue or the user's move,
// whenever the value becomes a different one; setting the value it already
// has runs nothing. Values outside minimum..maximum are clamped.
//
// Drawn with a dark raised thumb on a light track, so that the thumb stands
// out plainly and sits exactly where a press grabs it.
class ScrollBar : public QScrollBar {
 public:
  ScrollBar(QWidget* parent, Qt::Orientation orientation, int left, int top, int width,
            int height, int minimum, int maximum, int small_step, int large_step, int value);

  std::function<void()> on_change;

  // The colours it is drawn in.
  static QColor TrackColor();
  static QColor ThumbColor();
  // Where a part (thumb, arrows, track) stands, as drawn and as a press
  // finds it.
  QRect PartRect(QStyle::SubControl part) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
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
