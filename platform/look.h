// Positions in twips, colours as 0x00BBGGRR numbers, fonts by their design
// names: how the windows' layout tables are turned into Qt widgets.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <string_view>

#include "platform/palette.h"

class QWidget;

namespace tolvek {

// 1440 twips an inch at 96 logical pixels an inch.
inline constexpr int kTwipsPerPixel = 15;
int Px(int twips);

// Sets a widget's position and size, given in twips within its parent.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// A colour of the layouts (platform/palette.h) as this desktop draws it:
// system colours (0x800000nn) as the desktop has them.
QColor ColorOf(std::uint32_t bgr);

// Fonts by the faces named in the layouts, mapped onto faces Debian ships:
// "MS Sans Serif" -> Liberation Sans, "MS Serif" -> Liberation Serif,
// "Courier" -> Liberation Mono.
QFont FontOf(std::string_view face, double points, bool bold);

// Relative luminance and contrast ratio, as the accessibility guidelines
// reckon them: 1 (no contrast) to 21 (black on white).
double Luminance(const QColor& color);
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever stands out more on `face`: the colour of marks
// drawn over a face of any colour (the focus mark).
QColor MarkColorOn(const QColor& face);

// Back and text colour of a widget's own palette.
void SetColors(QWidget* widget, std::uint32_t back, std::uint32_t fore);

// Record text (Windows-1252) to and from the texts that widgets show.
QString FromRecordText(std::string_view cp1252);
std::string ToRecordText(const QString& text);

}  // namespace tolvek
