/*
 * Turns layout numbers and record bytes into the pixels, colours, fonts and strings Qt works with,
 * and back again for text. The functions keep no state, so they can be called in any order. Packed
 * colours are decoded in one place before they reach a palette, and the choice of a mark's colour
 * rests on the luminance and contrast calculations.
 */
#include "platform/look.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "store/text.h"

namespace tolvek {

int Px(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  // Each value is rounded on its own, so neighbours can drift by a pixel: two widths of 8 twips
  // give 1 + 1 pixels, a single 16 gives 1.
  widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QColor ColorOf(std::uint32_t bgr) {
  // The top bit marks a system colour, chosen by the low byte; otherwise red is the low byte, so
  // 0x0000FF is pure red.
  if (bgr & 0x80000000u) {
    switch (bgr & 0xFF) {
      case 5: return QColor(Qt::white);  // window background
      case 8: return QColor(Qt::black);  // window text
      case 15: return QColor(0xC0, 0xC0, 0xC0);  // button face
      default: return QColor(Qt::black);
    }
  }
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont FontOf(std::string_view face, double points, bool bold) {
  // Any face not matched exactly below stays sans.
  QString family = "Liberation Sans";
  if (face == "MS Serif") family = "Liberation Serif";
  else if (face == "Courier") family = "Liberation Mono";
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

double Luminance(const QColor& color) {
  auto channel = [](double c) {
    // Undoes the sRGB gamma, as the weights below hold only for linear light.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // Taking max and min makes the argument order irrelevant; 0.05 keeps the divisor above zero.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor MarkColorOn(const QColor& face) {
  const QColor black(Qt::black), white(Qt::white);
  // A tie goes to black. Pure red has luminance 0.2126: black gives about 5.3, white 4.0, so
  // black.
  return ContrastRatio(black, face) >= ContrastRatio(white, face) ? black : white;
}

void SetColors(QWidget* widget, std::uint32_t back, std::uint32_t fore) {
  QPalette pal = widget->palette();
  const QColor b = ColorOf(back), f = ColorOf(fore);
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, b);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, f);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Window, b);
    pal.setColor(group, QPalette::Base, b);
    pal.setColor(group, QPalette::Button, b);
  }
  // Without this a plain child widget would not paint its Window colour.
  widget->setAutoFillBackground(true);
  widget->setPalette(pal);
}

QString FromRecordText(std::string_view cp1252) {
  // One character a byte, each in the Basic Multilingual Plane: straight
  // into the string, with no UTF-8 on the way.
  QString text(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
  QChar* to = text.data();
  // The unsigned cast keeps bytes above 0x7F from turning negative where char is signed.
  for (char c : cp1252) *to++ = QChar(static_cast<char16_t>(Cp1252CodePoint(static_cast<unsigned char>(c))));
  return text;
}

std::string ToRecordText(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

}  // namespace tolvek
