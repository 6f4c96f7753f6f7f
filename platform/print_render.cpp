#include "platform/print_render.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tolvek {
namespace {

// A quarter inch all round: most printers reach that close to the edge, and
// it leaves room for 57 lines of 12 points on an A4 page.
constexpr double kMarginPoints = 18;

QFont PrintFont(double point_size) {
  QFont font(QString::fromLatin1(kPrintFace));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(point_size);
  return font;
}

// Draws the pages on a device that is ready for painting: each run of
// characters between blanks starts at its own column, so the grid holds even
// where a glyph is wider or narrower than the average character.
}  // namespace

PrintResult Render(QPagedPaintDevice& device, const TextDocument& document,
                   const PageMaker& make_pages) {
  device.setPageMargins(QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints),
                        QPageLayout::Point);
  QPainter painter;
  if (!painter.begin(&device))
    return {PrintStatus::Failed, "", "the printer could not be opened for printing"};
  const QFont font = PrintFont(document.point_size);
  painter.setFont(font);
  const QFontMetricsF metrics(font, &device);
  const double column = metrics.averageCharWidth();
  const double line = metrics.lineSpacing();
  const int lines_per_page = std::max(1, static_cast<int>(std::floor(device.height() / line)));

  const std::vector<TextPage> pages = make_pages(lines_per_page);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0 && !device.newPage()) {
      painter.end();
      return {PrintStatus::Failed, "", "the printer could not begin a new page"};
    }
    const TextPage& page = pages[p];
    for (std::size_t l = 0; l < page.size(); ++l) {
      const QString text = QString::fromUtf8(page[l]);
      const double baseline = static_cast<double>(l) * line + metrics.ascent();
      qsizetype i = 0;
      while (i < text.size()) {
        if (text[i] == u' ') {
          ++i;
          continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end] != u' ') ++end;
        painter.drawText(QPointF(static_cast<double>(i) * column, baseline), text.mid(i, end - i));
        i = end;
      }
    }
  }
  if (!painter.end()) return {PrintStatus::Failed, "", "the document could not be finished"};
  return {};
}

}  // namespace tolvek
