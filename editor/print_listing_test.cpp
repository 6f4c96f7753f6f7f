// The printed listing: its layout as text (one character a column), and the
// listing printed through the real print service to a PDF queue.
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <set>

#include "editor/print_listing.h"
#include "tests/support/print_pages.h"

Q_DECLARE_METATYPE(std::vector<int>)

using namespace tolvek;
using namespace tolvek::print_test;

namespace {

using Items = std::vector<std::pair<int, std::string>>;  // (column, UTF-8 text)

// Checks that line holds each item at its column and blanks everywhere else,
// and ends with the last item.
void ExpectItems(const std::string& utf8_line, const Items& items) {
  const QString line = QString::fromUtf8(utf8_line);
  QString expected;
  for (const auto& [column, text] : items) {
    QVERIFY2(expected.size() <= column - 1, "items overlap in the expectation");
    expected = expected.leftJustified(column - 1, u' ') + QString::fromUtf8(text);
  }
  QCOMPARE(line, expected);
}

const Items kHeading = {{13, "Mo"}, {17, "Day"}, {24, "Warn"}, {40, "Event"}, {60, "Repeat"},
                        {69, "Ann"}};

// The record number a listing line stands for ("Rec 17" -> 17), or 0.
int RecordOn(const std::string& line) {
  const auto at = line.find("Rec ");
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 4);
}

// The first line of a later page: three empty lines, the heading, an empty line.
void ExpectLaterPageTop(const TextPage& page) {
  QVERIFY(page.size() >= 6);
  for (int i = 0; i < 3; ++i) QCOMPARE(page[i], std::string());
  ExpectItems(page[3], kHeading);
  QCOMPARE(page[4], std::string());
}

}  // namespace

class PrintListingTest : public QObject {
  Q_OBJECT

 private slots:
  void titleAndHeading() {
    const auto pages = LayoutListing(Numbered(50));
    QCOMPARE(pages.size(), std::size_t{2});
    const TextPage& first = pages[0];
    for (int i = 0; i < 3; ++i) QCOMPARE(first[i], std::string());
    ExpectItems(first[3], {{35, "Reminder Dates"}});
    ExpectItems(first[4], {{35, "--------------"}});
    QCOMPARE(first[5], std::string());
    ExpectItems(first[6], kHeading);
    QCOMPARE(first[7], std::string());
    QCOMPARE(RecordOn(first[8]), 1);
    ExpectLaterPageTop(pages[1]);
    QCOMPARE(RecordOn(pages[1][5]), 50);
  }

  void recordLine_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("annual") << 0;
    QTest::newRow("one-time reminder prints two blanks") << 1;
    QTest::newRow("Ann 0") << 2;
    QTest::newRow("negative Warn") << 3;
    QTest::newRow("3-digit Month fits") << 4;
    QTest::newRow("4-digit Month wraps") << 5;
    QTest::newRow("Month -1000 wraps") << 6;
    QTest::newRow("never-written record") << 7;
    QTest::newRow("widest Day and Warn") << 8;
    QTest::newRow("accented Event keeps its columns") << 9;
    QTest::newRow("unprintable bytes print as blanks") << 10;
  }
  void recordLine() {
    QFETCH(int, which);
    const std::string blanks16(16, ' ');
    struct Case {
      ReminderRecord record;
      std::vector<Items> lines;
    };
    ReminderRecord never_written;  // numbers 0, NUL bytes in the texts
    ReminderRecord odd_bytes = Rec(2, 3, 4, "", "A ", 5);
    odd_bytes.event = FixedWidth<30>(std::string_view("A\tB\x81" "C\x9D"));
    const std::string event30 = "Mum's birthday" + blanks16;
    const Case cases[] = {
        {Rec(3, 14, 5, "Mum's birthday", "A ", 1950),
         {{{12, " 3 "}, {17, " 14 "}, {24, " 5 "}, {31, event30}, {63, "A "}, {68, " 1950 "}}}},
        {Rec(7, 1, 2, "Dentist", "", 2026),
         {{{12, " 7 "}, {17, " 1 "}, {24, " 2 "}, {31, "Dentist" + std::string(23, ' ')},
           {63, "  "}, {68, " 2026 "}}}},
        {Rec(12, 31, 10, "Year end", "M ", 0),
         {{{12, " 12 "}, {17, " 31 "}, {24, " 10 "}, {31, "Year end" + std::string(22, ' ')},
           {63, "M "}, {68, " 0 "}}}},
        {Rec(1, 2, -12, "Late", "W ", 1),
         {{{12, " 1 "}, {17, " 2 "}, {24, "-12 "}, {31, "Late" + std::string(26, ' ')},
           {63, "W "}, {68, " 1 "}}}},
        {Rec(100, 2, 3, "X", "D ", 4),
         {{{12, " 100 "}, {17, " 2 "}, {24, " 3 "}, {31, "X" + std::string(29, ' ')},
           {63, "D "}, {68, " 4 "}}}},
        {Rec(1000, 2, 3, "X", "D ", 4),
         {{{12, " 1000 "}},
          {{17, " 2 "}, {24, " 3 "}, {31, "X" + std::string(29, ' ')}, {63, "D "}, {68, " 4 "}}}},
        {Rec(-1000, 2, 3, "X", "D ", 4),
         {{{12, "-1000 "}},
          {{17, " 2 "}, {24, " 3 "}, {31, "X" + std::string(29, ' ')}, {63, "D "}, {68, " 4 "}}}},
        {never_written,
         {{{12, " 0 "}, {17, " 0 "}, {24, " 0 "}, {31, std::string(30, ' ')}, {63, "  "},
           {68, " 0 "}}}},
        {Rec(1, -32768, 32767, "Edge", "A ", -32768),
         {{{12, " 1 "}, {17, "-32768 "}, {24, " 32767 "}, {31, "Edge" + std::string(26, ' ')},
           {63, "A "}, {68, "-32768 "}}}},
        {Rec(5, 6, 7, "Zoë's name day", "A ", 1990),
         {{{12, " 5 "}, {17, " 6 "}, {24, " 7 "}, {31, "Zoë's name day" + blanks16},
           {63, "A "}, {68, " 1990 "}}}},
        {odd_bytes,
         {{{12, " 2 "}, {17, " 3 "}, {24, " 4 "}, {31, "A B C" + std::string(25, ' ')},
           {63, "A "}, {68, " 5 "}}}},
    };
    const Case& c = cases[which];
    const std::vector<std::string> lines = ListingRecordLines(c.record);
    QCOMPARE(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) ExpectItems(lines[i], c.lines[i]);
  }

  // Where pages break, for record counts around every break.
  void pageRhythm_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<int>>("first_on_page");
    QTest::newRow("no record") << 0 << std::vector<int>{0};
    QTest::newRow("1") << 1 << std::vector<int>{1};
    QTest::newRow("49: one page") << 49 << std::vector<int>{1};
    QTest::newRow("50: record 50 opens page 2") << 50 << std::vector<int>{1, 50};
    QTest::newRow("101") << 101 << std::vector<int>{1, 50};
    QTest::newRow("102") << 102 << std::vector<int>{1, 50, 102};
    QTest::newRow("206") << 206 << std::vector<int>{1, 50, 102, 154, 206};
    QTest::newRow("257: five pages") << 257 << std::vector<int>{1, 50, 102, 154, 206};
    QTest::newRow("258: a sixth page") << 258 << std::vector<int>{1, 50, 102, 154, 206, 258};
    QTest::newRow("311") << 311 << std::vector<int>{1, 50, 102, 154, 206, 258, 310};
  }
  void pageRhythm() {
    QFETCH(int, count);
    QFETCH(std::vector<int>, first_on_page);
    const auto pages = LayoutListing(Numbered(count));
    QCOMPARE(pages.size(), first_on_page.size());
    int expected = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const TextPage& page = pages[p];
      QVERIFY2(page.size() <= std::size_t{kListingPageLines}, "a line past the foot of the page");
      const std::size_t top = p == 0 ? 8 : 5;
      if (p > 0) ExpectLaterPageTop(page);
      if (count == 0) {
        QCOMPARE(page.size(), top);
        continue;
      }
      QCOMPARE(RecordOn(page[top]), first_on_page[p]);
      for (std::size_t l = top; l < page.size(); ++l) QCOMPARE(RecordOn(page[l]), expected++);
    }
    QCOMPARE(expected, count + 1);  // every record once, in slot order, no empty last page
  }

  // Wrapped records and short paper: nothing past the foot, nothing lost.
  void pageFoot() {
    // A wrapped record on a page the paper has room for keeps the rhythm.
    auto records = Numbered(60);
    records[9].month = 1000;
    auto pages = LayoutListing(records, 59);
    QCOMPARE(pages.size(), std::size_t{2});
    QCOMPARE(pages[0].size(), std::size_t{58});
    QCOMPARE(RecordOn(pages[1][5]), 50);

    // Past record 257 the rhythm goes on, however long the page.
    pages = LayoutListing(Numbered(311), 70);
    QCOMPARE(pages.size(), std::size_t{7});
    QCOMPARE(RecordOn(pages[5][5]), 258);
    QCOMPARE(RecordOn(pages[6][5]), 310);

    // On paper of exactly 57 lines, a record that would pass the foot moves on.
    records = Numbered(49);
    records[48].month = 1000;
    pages = LayoutListing(records, 57);
    QCOMPARE(pages.size(), std::size_t{2});
    QCOMPARE(pages[0].size(), std::size_t{56});
    ExpectLaterPageTop(pages[1]);
    QCOMPARE(RecordOn(pages[1][6]), 49);  // its second line carries the event

    // Paper shorter than the listing's page: each page is filled to its foot.
    pages = LayoutListing(Numbered(100), 30);
    int expected = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      QVERIFY(pages[p].size() <= 30);
      if (p + 1 < pages.size()) QCOMPARE(pages[p].size(), std::size_t{30});
      if (p > 0) ExpectLaterPageTop(pages[p]);
      for (std::size_t l = p == 0 ? 8 : 5; l < pages[p].size(); ++l)
        QCOMPARE(RecordOn(pages[p][l]), expected++);
    }
    QCOMPARE(expected, 101);
  }

  // The default printer is a PDF queue of a real print service: the PDF it
  // makes holds the listing at its columns, page by page.
  void printsThroughThePrintService() {
    if (qEnvironmentVariableIsEmpty("TOLVEK_TEST_CUPS") ||
        qEnvironmentVariableIsEmpty("TOLVEK_TEST_PRINT_OUT"))
      QSKIP("no print service started for this run (scripts/test.sh starts one)");
    if (!HavePdfToText()) QSKIP("pdftotext is not installed");

    TestWorld world;
    App& app = *world.app;
    const std::string token = "Job" + std::to_string(getpid());
    auto records = Numbered(103, token + " ");
    records[0] = Rec(3, 14, 5, token + " 1 birthday", "A ", 1950);
    records[1] = Rec(7, 1, -12, token + " 2 one-time", "", 0);
    records[101] = Rec(1000, 9, 4, token + " 102 odd month", "M ", 2001);  // wraps
    OpenDataFile(world, records);
    const std::string before = ReadFileBytes(world.PathOf("Tolvek.Dat"));
    const std::set<QString> old_files = PdfFiles();

    Form form(app, FormId::Editor, "Tolvek Change Form", 8310, 4785, 0x0080FFFF, 0x00FF0000,
              QFont());
    PrintListing(app, &form, 103);
    QVERIFY2(world.messages.shown.empty(),
             world.messages.shown.empty() ? "" : world.messages.shown[0].text.c_str());
    QVERIFY(!form.Hourglass());
    QCOMPARE(ReadFileBytes(world.PathOf("Tolvek.Dat")), before);

    const auto [path, text] = WaitForPdfWith(old_files, token);
    QVERIFY2(!text.empty(), "the print service produced no PDF with the listing");
    QFile::remove(path);
    const std::string diff = PdfDiffersFrom(text, LayoutListing(records));
    QVERIFY2(diff.empty(), diff.c_str());
    QCOMPARE(SplitPages(text).size(), std::size_t{3});  // breaks before records 50 and 102
  }

 private:
  // The test run's print server keeps each finished job as a file in a
  // folder of the run's own.
  static std::set<QString> PdfFiles() {
    std::set<QString> files;
    const QDir folder(qEnvironmentVariable("TOLVEK_TEST_PRINT_OUT"));
    for (const QFileInfo& f : folder.entryInfoList({"*.pdf"}, QDir::Files))
      files.insert(f.absoluteFilePath());
    return files;
  }
  static bool QueueEmpty() {
    QProcess p;
    p.start("lpstat", {"-o", "PDF"});
    p.waitForFinished(10000);
    return p.readAllStandardOutput().trimmed().isEmpty();
  }
  // The new PDF that holds token, and its text, once the queue has done it.
  static std::pair<QString, std::string> WaitForPdfWith(const std::set<QString>& old_files,
                                                        const std::string& token) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120000) {
      if (QueueEmpty()) {
        for (const QString& f : PdfFiles()) {
          if (old_files.count(f)) continue;
          const std::string text = PdfText(f.toStdString());
          if (text.find(token) != std::string::npos) return {f, text};
        }
      }
      QTest::qWait(200);
    }
    return {};
  }
};

QTEST_MAIN(PrintListingTest)
#include "print_listing_test.moc"
