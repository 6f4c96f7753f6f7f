#include "platform/printer.h"

#include <dlfcn.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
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

// Qt hands the finished document to CUPS but does not say whether CUPS took
// it. libcups, which Qt's print support has loaded, keeps the status of the
// last request of this thread: ask it right after the job was submitted.
// Gives an empty text when the job was taken (or when CUPS is not in use).
std::string CupsSubmitError() {
  void* lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return {};
  using StatusFn = int (*)();
  using TextFn = const char* (*)();
  const auto status = reinterpret_cast<StatusFn>(dlsym(lib, "cupsLastError"));
  const auto text = reinterpret_cast<TextFn>(dlsym(lib, "cupsLastErrorString"));
  std::string error;
  // IPP status codes from 0x0400 on are errors of the client or the server.
  if (status && status() >= 0x0400) {
    error = text && text() ? text() : "";
    if (error.empty()) error = "the print service did not accept the job";
  }
  dlclose(lib);
  return error;
}

class QtPrintDialogs : public PrintDialogs {
 public:
  std::string AskPdfPath(QWidget* parent, const std::string& suggested_path) override {
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save the listing as a PDF file"),
                                                QString::fromStdString(suggested_path),
                                                QStringLiteral("PDF files (*.pdf)"));
    // A name typed without an extension gets the one the filter promises.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    return path.toStdString();
  }
};

}  // namespace

PrintResult PrintOnDefaultPrinter(const TextDocument& document, const PageMaker& make_pages) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return {PrintStatus::NoPrinter, "", ""};
  const std::string name = info.printerName().toStdString();
  QPrinter printer(info, QPrinter::HighResolution);
  if (!printer.isValid()) return {PrintStatus::Failed, name, "the printer is not available"};
  printer.setDocName(QString::fromStdString(document.title));
  PrintResult result = Render(printer, document, make_pages);
  result.printer = name;
  if (result.status == PrintStatus::Done) {
    const std::string error = CupsSubmitError();
    if (!error.empty()) result = {PrintStatus::Failed, name, error};
  }
  return result;
}

PrintResult SaveAsPdf(const TextDocument& document, const PageMaker& make_pages,
                      const std::string& path) {
  // A PDF writer of its own rather than a printer object in PDF mode: the
  // latter asks the print service for its default printer first, which is
  // what may just have failed or hung.
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(1200);
  writer.setTitle(QString::fromStdString(document.title));
  writer.setCreator(QStringLiteral("Tolvek"));
  writer.setPageSize(QPageSize(QPageSize::A4));
  PrintResult result = Render(writer, document, make_pages);
  if (result.status != PrintStatus::Done) result.reason = "the file could not be written";
  return result;
}

PrintDialogs& RealPrintDialogs() {
  static QtPrintDialogs dialogs;
  return dialogs;
}

PrintDialogs& PrintDialogsOf(const Services& services) {
  return services.print_dialogs ? *services.print_dialogs : RealPrintDialogs();
}

}  // namespace tolvek
