// The print module: printing on the system's default printer through Qt's
// print support. It is a library of its own, loaded when the user first
// prints (see PrintOnDefaultPrinter in printer.cpp): the print support and
// the print service's client library it brings cost every start time and
// memory, and most starts never print.
#include <dlfcn.h>

#include <QPrinter>
#include <QPrinterInfo>

#include "platform/print_render.h"

namespace tolvek {
namespace {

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

PrintResult Print(const TextDocument& document, const PageMaker& make_pages) {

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

}  // namespace
}  // namespace tolvek

// The build the module comes from, which the program compares with its own
// before it calls the entry below.
extern "C" __attribute__((visibility("default"))) const char* TolvekPrintModuleBuild() {
  return TOLVEK_PRINT_BUILD;
}

// The module's entry, looked up by name.
extern "C" __attribute__((visibility("default"))) void TolvekPrintOnDefaultPrinter(
    const tolvek::TextDocument* document, const tolvek::PageMaker* make_pages,
    tolvek::PrintResult* result) {
  *result = tolvek::Print(*document, *make_pages);
}
