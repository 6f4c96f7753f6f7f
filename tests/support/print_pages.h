// Helpers shared by the printed listing's tests: records, a data file open
// as the main window leaves it, and the text of a PDF file as pdftotext lays
// it out.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "store/record.h"
#include "store/text.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

namespace tolvek::print_test {

// A record whose event is given in UTF-8.
inline ReminderRecord Rec(std::int16_t month, std::int16_t day, std::int16_t warn,
                          std::string_view event, std::string_view repeat, std::int16_t ann) {
  return MakeRecord(month, day, warn, Utf8ToCp1252(event), repeat, ann);
}

// "Rec 1", "Rec 2", ...: records that say which one they are.
inline std::vector<ReminderRecord> Numbered(int count, const std::string& prefix = "Rec ") {
  std::vector<ReminderRecord> records;
  for (int i = 1; i <= count; ++i)
    records.push_back(Rec(static_cast<std::int16_t>(i % 12 + 1), static_cast<std::int16_t>(i % 28 + 1),
                          3, prefix + std::to_string(i), "A ", 0));
  return records;
}

// The data file of the world's program folder open as the main window
// leaves it, holding the records.
inline void OpenDataFile(TestWorld& world, const std::vector<ReminderRecord>& records) {
  App& app = *world.app;
  LeaveMainWindowState(app);
  for (std::size_t i = 0; i < records.size(); ++i)
    app.data.Write(static_cast<std::int32_t>(i + 1), records[i]);
  app.data.Sync();
}

inline bool HavePdfToText() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

// pdftotext -layout of the file; pages end with a form feed. Without a
// character pitch pdftotext narrows wide gaps between words; the listing's
// face at 12 points advances 7.2 points a character (0.6 em).
inline std::string PdfText(const std::string& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", "-fixed", "7.2", QString::fromStdString(path), "-"});
  if (!p.waitForFinished(60000)) return {};
  return p.readAllStandardOutput().toStdString();
}

// The pages of pdftotext's output, each as its lines.
inline std::vector<std::vector<std::string>> SplitPages(const std::string& text) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      pages.back().push_back(line);
      line.clear();
    } else if (c == '\f') {
      if (!line.empty()) pages.back().push_back(line);
      line.clear();
      pages.emplace_back();
    } else {
      line += c;
    }
  }
  if (!line.empty()) pages.back().push_back(line);
  if (pages.back().empty()) pages.pop_back();  // after the last form feed
  return pages;
}

inline std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline std::vector<std::string> NonEmptyLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (!RightTrimmed(l).empty()) out.push_back(RightTrimmed(l));
  return out;
}

// Compares pdftotext's text of a printed listing with the pages it was made
// from: the same pages, and on each the same lines with every item at its
// column. pdftotext counts columns from the page's edge or from its leftmost
// text, so the heading's "Mo" (column 13) tells how far off column 1 is.
// Gives a description of the first difference, or nothing.
inline std::string PdfDiffersFrom(const std::string& pdf_text, const std::vector<TextPage>& layout) {
  const auto pages = SplitPages(pdf_text);
  if (pages.size() != layout.size())
    return "the PDF has " + std::to_string(pages.size()) + " pages, the listing " +
           std::to_string(layout.size());
  for (std::size_t p = 0; p < layout.size(); ++p) {
    const auto want = NonEmptyLines(layout[p]);
    const auto got = NonEmptyLines(pages[p]);
    const std::size_t heading = p == 0 ? 2 : 0;
    if (got.size() != want.size() || got.size() <= heading)
      return "page " + std::to_string(p + 1) + " has " + std::to_string(got.size()) +
             " lines of text, the listing " + std::to_string(want.size());
    const auto mo = got[heading].find("Mo");
    if (mo == std::string::npos) return "no heading where expected: " + got[heading];
    for (std::size_t l = 0; l < want.size(); ++l) {
      std::string line = got[l];
      if (mo < 12) {
        line.insert(0, 12 - mo, ' ');
      } else if (line.find_first_not_of(' ') < mo - 12) {
        return "page " + std::to_string(p + 1) + ": text left of column 1: " + line;
      } else {
        line.erase(0, mo - 12);
      }
      if (line != want[l])
        return "page " + std::to_string(p + 1) + ": \"" + line + "\" instead of \"" + want[l] +
               "\"";
    }
  }
  return {};
}

// Answers the PDF file question with a fixed path, noting what it was offered.
class AnsweringDialogs : public PrintDialogs {
 public:
  std::string AskPdfPath(QWidget*, const std::string& suggested_path) override {
    offered.push_back(suggested_path);
    return answer;
  }
  std::string answer;
  std::vector<std::string> offered;
};

}  // namespace tolvek::print_test
