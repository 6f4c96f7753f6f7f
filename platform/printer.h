// The printer: pages of text on a fixed grid of character columns, printed
// on the system's default printer or written to a PDF file.
//
// A column is as wide as the average character of the font, a line as high
// as the font's line spacing, so the columns line up whatever the typeface.
// The printer is looked up only when a document is printed, never before: a
// print service that does not answer can block that look-up for minutes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

class QWidget;

namespace tolvek {

// One page: lines of UTF-8 text, one character a column, column 1 first.
using TextPage = std::vector<std::string>;

// Makes the pages once the device is known; lines_per_page is how many lines
// fit on one page of it. It may be called more than once (the printer, then a
// PDF file) and must give the same text each time.
using PageMaker = std::function<std::vector<TextPage>(int lines_per_page)>;

struct TextDocument {
  std::string title;        // the job's name in the print queue, the PDF's title
  double point_size = 12;   // the font size
};

enum class PrintStatus {
  Done,       // handed to the print system, or the PDF file is written
  NoPrinter,  // no default printer: no print service, or no queue set up
  Failed,     // the printer (or the PDF file) could not take the document
};

struct PrintResult {
  PrintStatus status = PrintStatus::Done;
  std::string printer;  // the printer's name, when one was found
  std::string reason;   // what went wrong, in words for the user (may be empty)
};

// Looks up the default printer now and prints the pages on it. The print
// support is a module beside the program, kPrintModule, loaded at the first
// call; when it cannot be loaded the result is Failed with the reason.
PrintResult PrintOnDefaultPrinter(const TextDocument& document, const PageMaker& make_pages);

// The print module's entry.
using PrintEntry = void (*)(const TextDocument*, const PageMaker*, PrintResult*);
// Loads the print module at path, which must come from the same build as the
// program: modules of other builds may lay out the types above otherwise.
// The entry, or null and the reason in words for the user.
struct PrintModule {
  PrintEntry print = nullptr;
  std::string error;
};
PrintModule LoadPrintModule(const std::string& path);

// Writes the pages to a PDF file at path (replacing it).
PrintResult SaveAsPdf(const TextDocument& document, const PageMaker& make_pages,
                      const std::string& path);

// The print module's file name, in the program's folder.
inline constexpr const char* kPrintModule = "tolvek-print.so";

// The face every listing is printed in: fixed pitch, so that the text also
// reads right when copied out of a PDF.
inline constexpr const char* kPrintFace = "Liberation Mono";

// What printing asks of the user beyond message boxes.
class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // Asks for the name of a PDF file to save into, offering suggested_path;
  // empty when the user cancels.
  virtual std::string AskPdfPath(QWidget* parent, const std::string& suggested_path) = 0;
};

// The real dialogs (a file dialog).
PrintDialogs& RealPrintDialogs();

// The dialogs the services name, or the real ones when they name none.
PrintDialogs& PrintDialogsOf(const Services& services);

}  // namespace tolvek
