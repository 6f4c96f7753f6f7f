#include "editor/print_listing.h"

#include <QDir>
#include <QFileInfo>

#include "platform/guard.h"
#include "store/text.h"

namespace tolvek {
namespace {

// One line being printed, as Windows-1252 bytes: one byte is one column.
class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string>& out) : out_(&out) {}

  // Places item at column (counted from 1). When the line already reaches
  // past that column, the line ends and the item goes to that column of the
  // next one.
  void At(int column, std::string_view item) {
    const std::size_t before = static_cast<std::size_t>(column - 1);
    if (line_.size() > before) EndLine();
    line_.resize(before, ' ');
    line_ += item;
  }

  void EndLine() {
    out_->push_back(Cp1252ToUtf8(line_));
    line_.clear();
  }

 private:
  std::vector<std::string>* out_;
  std::string line_;
};

// A sign place (a blank, or "-"), the digits and one blank: 5 -> " 5 ".
std::string NumberItem(std::int16_t value) {
  return (value < 0 ? "" : " ") + DecimalText(value) + " ";
}

// A byte that stands for no printable character: the control bytes, and the
// five that Windows-1252 leaves undefined.
bool Unprintable(unsigned char b) {
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// The field's bytes unchanged, trailing blanks included. A never-written field
// holds NUL bytes; those (and any other unprintable byte) print as blanks, so
// an empty record keeps its columns like a blank one.
template <std::size_t N>
std::string TextItem(const std::array<char, N>& field) {
  std::string out(field.begin(), field.end());
  for (char& c : out)
    if (Unprintable(static_cast<unsigned char>(c))) c = ' ';
  return out;
}

void AddHeading(std::vector<std::string>& lines) {
  LineWriter w(lines);
  w.At(13, "Mo");
  w.At(17, "Day");
  w.At(24, "Warn");
  w.At(40, "Event");
  w.At(60, "Repeat");
  w.At(69, "Ann");
  w.EndLine();
  lines.emplace_back();
}

TextPage FirstPage() {
  TextPage page(3);
  LineWriter w(page);
  w.At(35, kListingTitle);
  w.EndLine();
  w.At(35, "--------------");
  w.EndLine();
  page.emplace_back();
  AddHeading(page);
  return page;
}

TextPage LaterPage() {
  TextPage page(3);
  AddHeading(page);
  return page;
}

// The fixed breaks: records 50, 102, 154, 206, and on in steps of 52.
bool OpensPage(std::size_t number) {
  return number >= 50 && (number - 50) % 52 == 0;
}

// Puts the hourglass on a window of ours while the listing is made, and
// gives the window back its pointer afterwards.
class Hourglass {
 public:
  explicit Hourglass(QWidget* parent)
      : form_(dynamic_cast<Form*>(parent)), was_(form_ && form_->Hourglass()) {}
  ~Hourglass() { Set(was_); }
  void Set(bool on) {
    if (form_) form_->SetHourglass(on);
  }

 private:
  Form* form_;
  bool was_;
};

// Slots 1 to rec_count of the data file, read in one go for this one
// listing.
std::vector<ReminderRecord> ReadRecords(App& app, std::int32_t rec_count) {
  const RecordSet file = app.data.ReadAll();
  std::vector<ReminderRecord> records;
  records.reserve(static_cast<std::size_t>(std::max<std::int32_t>(rec_count, 0)));
  for (std::int32_t slot = 1; slot <= rec_count; ++slot) records.push_back(file.At(slot));
  return records;
}

std::string WithoutFinalStop(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string FailureMessage(const PrintResult& result) {
  std::string text;
  if (result.status == PrintStatus::NoPrinter) {
    text = "Tolvek could not print the listing: no printer is set up, or the print service is "
           "not running.";
  } else {
    text = result.printer.empty()
               ? std::string("Tolvek could not print the listing.")
               : "Tolvek could not print the listing on the printer \"" + result.printer + "\".";
    if (!result.reason.empty()) text += "\n\nReason: " + WithoutFinalStop(result.reason) + ".";
  }
  return text + "\n\nPress OK to save the listing as a PDF file instead.";
}

}  // namespace

std::vector<std::string> ListingRecordLines(const ReminderRecord& record) {
  std::vector<std::string> lines;
  LineWriter w(lines);
  w.At(12, NumberItem(record.month));
  w.At(17, NumberItem(record.day));
  w.At(24, NumberItem(record.warn));
  w.At(31, TextItem(record.event));
  w.At(63, TextItem(record.repeat));
  w.At(68, NumberItem(record.ann));
  w.EndLine();
  return lines;
}

std::vector<TextPage> LayoutListing(const std::vector<ReminderRecord>& records,
                                    int lines_per_page) {
  // Paper too short for the listing's full page is filled to its foot
  // instead, so that no page is left with a few records only.
  const bool fixed_rhythm = lines_per_page >= kListingPageLines;
  std::vector<TextPage> pages{FirstPage()};
  std::size_t on_page = 0;  // records on the current page
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::vector<std::string> lines = ListingRecordLines(records[i]);
    const bool passes_foot =
        on_page > 0 && pages.back().size() + lines.size() > static_cast<std::size_t>(lines_per_page);
    if ((fixed_rhythm && OpensPage(i + 1)) || passes_foot) {
      pages.push_back(LaterPage());
      on_page = 0;
    }
    pages.back().insert(pages.back().end(), lines.begin(), lines.end());
    ++on_page;
  }
  return pages;
}

void PrintListing(App& app, QWidget* parent, std::int32_t rec_count) {
  Hourglass hourglass(parent);
  hourglass.Set(true);
  std::vector<ReminderRecord> records;
  const bool read = Guarded(app, parent, [&] { records = ReadRecords(app, rec_count); });
  if (!read) return;

  const TextDocument document{kListingTitle, 12};
  const PageMaker make_pages = [&records](int lines_per_page) {
    return LayoutListing(records, lines_per_page);
  };
  const PrintResult printed = PrintOnDefaultPrinter(document, make_pages);
  if (printed.status == PrintStatus::Done) return;

  hourglass.Set(false);
  if (app.Message(parent, FailureMessage(printed), MessageButtons::OkCancel,
                  MessageIcon::Warning) != MessageAnswer::Ok)
    return;
  const std::string suggested =
      QDir(QDir::homePath()).filePath(QStringLiteral("Reminder Dates.pdf")).toStdString();
  const std::string path = PrintDialogsOf(app.services).AskPdfPath(parent, suggested);
  if (path.empty()) return;

  hourglass.Set(true);
  const PrintResult saved = SaveAsPdf(document, make_pages, path);
  hourglass.Set(false);
  if (saved.status != PrintStatus::Done) {
    app.Message(parent, "Tolvek could not write the file \"" + path + "\".\n\nReason: " +
                            WithoutFinalStop(saved.reason) + ".",
                MessageButtons::Ok, MessageIcon::Critical);
    return;
  }
  // The user may have typed a bare name: say in full where the file went.
  app.Message(parent,
              "Tolvek saved the listing as a PDF file:\n\n" +
                  QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString(),
              MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace tolvek
