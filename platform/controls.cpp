#include "platform/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/look.h"

namespace tolvek {

Label::Label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
             const Style& style, Qt::Alignment align)
    : QLabel(caption, parent), back_(style.back), fore_(style.fore) {
  PlaceTwips(this, left, top, width, height);
  setFont(FontOf(style.face, style.points, style.bold));
  setAlignment(align);
  SetColors(style.back, style.fore);
}

void Label::SetColors(std::uint32_t back, std::uint32_t fore) {
  back_ = back;
  fore_ = fore;
  tolvek::SetColors(this, back, fore);
  // A disabled label keeps its colours; only its clicks stop.
  QPalette pal = palette();
  pal.setColor(QPalette::Disabled, QPalette::WindowText, ColorOf(fore));
  setPalette(pal);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A double-click is press, release, double-click, release: the second
  // release belongs to the double-click and is no click of its own.
  if (releasing_double_) {
    releasing_double_ = false;
    return;
  }
  if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()) && Click)
    Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  releasing_double_ = true;
  if (isEnabled() && DblClick) DblClick();
}

Button::Button(QWidget* parent, const QString& caption, int left, int top, int width, int height,
               const Style& style)
    : QPushButton(caption, parent) {
  PlaceTwips(this, left, top, width, height);
  setFont(FontOf(style.face, style.points, style.bold));
  tolvek::SetColors(this, style.back, style.fore);
  connect(this, &QPushButton::clicked, this, [this] {
    if (Click) Click();
  });
}

TextBox::TextBox(QWidget* parent, int left, int top, int width, int height, const Style& style)
    : QLineEdit(parent) {
  PlaceTwips(this, left, top, width, height);
  setFont(FontOf(style.face, style.points, style.bold));
  tolvek::SetColors(this, style.back, style.fore);
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Select the whole text, so that typing replaces it.
  setSelection(0, text().size());
}

ScrollBar::ScrollBar(QWidget* parent, Qt::Orientation orientation, int left, int top, int width,
                     int height, int minimum, int maximum, int small_step, int large_step, int value)
    : QScrollBar(orientation, parent) {
  PlaceTwips(this, left, top, width, height);
  setRange(minimum, maximum);
  setSingleStep(small_step);
  setPageStep(large_step);
  setValue(value);
  // A drag reports its value once, when the thumb is let go.
  setTracking(false);
  connect(this, &QScrollBar::valueChanged, this, [this](int) {
    if (Change) Change();
  });
}

PictureBox::PictureBox(QWidget* parent, int left, int top, int width, int height, std::uint32_t back,
                       Painter painter)
    : QWidget(parent), painter_(std::move(painter)) {
  PlaceTwips(this, left, top, width, height);
  tolvek::SetColors(this, back, kWindowText);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setClipRect(rect());
  if (painter_) painter_(p);
}

}  // namespace tolvek
