#include "platform/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionSlider>
#include <QTimer>
#include <algorithm>

#include "platform/look.h"

namespace tolvek {

namespace {

// The edge colours of the layout's platform, whatever a control's face.
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kLight(0xC0, 0xC0, 0xC0);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDarkShadow(0x00, 0x00, 0x00);

// A one-pixel frame just inside r.
void Frame(QPainter& p, const QRect& r, const QColor& color) {
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

// Two lines of light above and left, two of shade below and right.
void RaisedEdge(QPainter& p, const QRect& r) {
  auto bevel = [&p](const QRect& q, const QColor& top_left, const QColor& bottom_right) {
    p.fillRect(QRect(q.left(), q.top(), q.width(), 1), top_left);
    p.fillRect(QRect(q.left(), q.top(), 1, q.height()), top_left);
    p.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), bottom_right);
    p.fillRect(QRect(q.right(), q.top(), 1, q.height()), bottom_right);
  };
  bevel(r, kLight, kDarkShadow);
  bevel(r.adjusted(1, 1, -1, -1), kHighlight, kShadow);
}

// The edge of a pressed button: flat, one line of dark and one of shade.
void PressedEdge(QPainter& p, const QRect& r) {
  Frame(p, r, kDarkShadow);
  Frame(p, r.adjusted(1, 1, -1, -1), kShadow);
}

// A dotted rectangle just inside r, in the colour that stands out on `face`.
void FocusMark(QPainter& p, const QRect& r, const QColor& face) {
  QPen pen(MarkColorOn(face), 1, Qt::CustomDashLine);
  pen.setDashPattern({1, 1});
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
}

}  // namespace

Label::Label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
             const Style& style, Qt::Alignment align)
    : QLabel(caption, parent), back_(style.back), fore_(style.fore) {
  PlaceTwips(this, left, top, width, height);
  QFont font = FontOf(style.face, style.points, style.bold);
  if (style.letter_px != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, style.letter_px);
  setFont(font);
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
  if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()) && on_click)
    on_click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  releasing_double_ = true;
  if (isEnabled() && on_double_click) on_double_click();
}

Button::Button(QWidget* parent, const QString& caption, int left, int top, int width, int height,
               const Style& style)
    : QPushButton(caption, parent) {
  PlaceTwips(this, left, top, width, height);
  setFont(FontOf(style.face, style.points, style.bold));
  tolvek::SetColors(this, style.back, style.fore);
  // Enter presses the focused button too, as Space does, in every window.
  setAutoDefault(true);
  connect(this, &QPushButton::clicked, this, [this] {
    if (on_click) on_click();
  });
}

void Button::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor face = palette().color(QPalette::Button);
  QRect r = rect();
  p.fillRect(r, face);
  // The default button, and the one Enter would press, wear a black frame.
  if (isDefault() || hasFocus()) {
    Frame(p, r, kDarkShadow);
    r.adjust(1, 1, -1, -1);
  }
  const bool down = isDown();
  if (down) PressedEdge(p, r);
  else RaisedEdge(p, r);

  QRect caption = r.adjusted(2, 2, -2, -2);
  if (down) caption.translate(1, 1);
  p.setFont(font());
  p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : kShadow);
  p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, text());

  if (hasFocus()) FocusMark(p, r.adjusted(3, 3, -3, -3), face);
}

TextBox::TextBox(QWidget* parent, int left, int top, int width, int height, const Style& style)
    : QLineEdit(parent) {
  PlaceTwips(this, left, top, width, height);
  setFont(FontOf(style.face, style.points, style.bold));
  tolvek::SetColors(this, style.back, style.fore);
}

void Button::focusInEvent(QFocusEvent* event) {
  QPushButton::focusInEvent(event);
  raise();
}

QColor ScrollBar::TrackColor() { return QColor(0xFF, 0xFF, 0xFF); }
QColor ScrollBar::ThumbColor() { return kShadow; }

QRect ScrollBar::PartRect(QStyle::SubControl part) const {
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  return style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, this);
}

void ScrollBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The parts stand where the style's hit testing finds them.
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  auto part = [this](QStyle::SubControl sc) { return PartRect(sc); };
  p.fillRect(rect(), TrackColor());

  const bool vertical = orientation() == Qt::Vertical;
  for (const QStyle::SubControl sc : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
    const QRect r = part(sc);
    if (r.isEmpty()) continue;
    const bool pressed = (opt.activeSubControls & sc) && (opt.state & QStyle::State_Sunken);
    p.fillRect(r, kLight);
    if (pressed) PressedEdge(p, r);
    else RaisedEdge(p, r);
    // A solid arrow pointing the way the step goes.
    const QPointF c = QRectF(r).center() + (pressed ? QPointF(1, 1) : QPointF(0, 0));
    const double a = std::max(2.0, std::min(r.width(), r.height()) / 4.0);
    const double dir = sc == QStyle::SC_ScrollBarSubLine ? -1 : 1;
    QPolygonF arrow;
    if (vertical)
      arrow << QPointF(c.x() - a, c.y() - dir * a / 2) << QPointF(c.x() + a, c.y() - dir * a / 2)
            << QPointF(c.x(), c.y() + dir * a / 2);
    else
      arrow << QPointF(c.x() - dir * a / 2, c.y() - a) << QPointF(c.x() - dir * a / 2, c.y() + a)
            << QPointF(c.x() + dir * a / 2, c.y());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? kDarkShadow : kShadow);
    p.drawPolygon(arrow);
    p.restore();
  }

  const QRect thumb = part(QStyle::SC_ScrollBarSlider);
  if (isEnabled() && maximum() > minimum() && !thumb.isEmpty()) {
    p.fillRect(thumb, ThumbColor());
    RaisedEdge(p, thumb);
    if (hasFocus()) FocusMark(p, thumb.adjusted(3, 3, -3, -3), ThumbColor());
  }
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
    if (on_change) on_change();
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
