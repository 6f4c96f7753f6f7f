/*
 * Sends a text document either to the default printer, through a print module loaded at run time,
 * or to a PDF file. The printer path checks the module's build before it looks up the entry, then
 * keeps that entry for later calls. The PDF path needs no module and calls Render directly. Both
 * report through a PrintResult, and the page maker runs only once the output device is known.
 */
#include "platform/printer.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibrary>
#include <QPdfWriter>
#include <cstring>

#include "platform/print_render.h"

namespace tolvek {
namespace {

class QtPrintDialogs : public PrintDialogs {
 public:
  // Cancelling leaves the path empty, and no suffix is added to it. "list" becomes "list.pdf",
  // while "list.txt" keeps the suffix it has.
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

PrintModule LoadPrintModule(const std::string& path) {
  const std::string name = "Tolvek's print support (" + std::string(kPrintModule) + ")";
  QLibrary module(QString::fromStdString(path));
  using BuildFn = const char* (*)();
  const auto build = reinterpret_cast<BuildFn>(module.resolve("TolvekPrintModuleBuild"));
  if (!build) {
    // The first resolve also loads the library, so a null result has two causes: the load failed,
    // or the module loaded but lacks this symbol.
    if (!module.isLoaded())
      return {nullptr, name + " could not be loaded: " + module.errorString().toStdString()};
    module.unload();
    return {nullptr, name + " comes from an older build of Tolvek than the program: install the "
                            "program and its print support together"};
  }
  if (std::strcmp(build(), TOLVEK_PRINT_BUILD) != 0) {
    // Copied before the unload, because the returned text lives in the module's own memory.
    const std::string other = build();
    module.unload();
    return {nullptr, name + " comes from another build of Tolvek (" + other + ") than the program (" +
                         TOLVEK_PRINT_BUILD + "): install the program and its print support together"};
  }
  const auto print = reinterpret_cast<PrintEntry>(module.resolve("TolvekPrintOnDefaultPrinter"));
  if (!print) return {nullptr, name + " has no entry: " + module.errorString().toStdString()};
  // QLibrary's destructor does not unload, so the entry stays valid after this local object goes.
  return {print, ""};  // the module stays loaded
}

PrintResult PrintOnDefaultPrinter(const TextDocument& document, const PageMaker& make_pages) {
  static PrintEntry print = nullptr;  // the module stays loaded once it is
  if (!print) {
    const PrintModule module = LoadPrintModule(
        (QCoreApplication::applicationDirPath() + QStringLiteral("/") + QString::fromLatin1(kPrintModule))
            .toStdString());
    // A failure leaves the static pointer null, so the next call tries the load again.
    if (!module.print) return {PrintStatus::Failed, "", module.error};
    print = module.print;
  }
  PrintResult result;
  print(&document, &make_pages, &result);
  return result;
}

PrintResult SaveAsPdf(const TextDocument& document, const PageMaker& make_pages,
                      const std::string& path) {
  // A PDF writer of its own rather than a printer object in PDF mode: the
  // latter asks the print service for its default printer first, which is
  // what may just have failed or hung.
  QPdfWriter writer(QString::fromStdString(path));
  // Set before Render, which measures the font on this device: at 1200 dots an inch, 12 points are
  // 200 units.
  writer.setResolution(1200);
  writer.setTitle(QString::fromStdString(document.title));
  writer.setCreator(QStringLiteral("Tolvek"));
  writer.setPageSize(QPageSize(QPageSize::A4));
  PrintResult result = Render(writer, document, make_pages);
  // Replaces Render's reason, which may speak of a printer.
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
