// The real program's terminal commands, run as a user runs them, without a
// display: --help, --version and wrong arguments; --list against the main
// window's own board on the same data file and day; what --list and
// --export-ics leave on disk. The program runs from a folder of its own, a
// copy beside its data file, since it keeps its reminders beside itself.
#include <QtTest>

#include <filesystem>
#include <set>

#include "app/command_line.h"
#include "board/calendar_form.h"
#include "store/text.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {

struct Run {
  int exit = -1;
  QString out, err;
};

// A program folder holding the program and its export module.
class ProgramFolder {
 public:
  ProgramFolder() : temp_("tolvek-cli") {
    for (const char* file : {TOLVEK_PROGRAM, TOLVEK_ICAL_MODULE}) {
      const std::filesystem::path from(file);
      std::error_code linked;
      std::filesystem::create_hard_link(from, temp_.PathOf(from.filename()), linked);
      if (linked) std::filesystem::copy_file(from, temp_.PathOf(from.filename()));
    }
  }
  std::string PathOf(const std::string& name) const { return temp_.PathOf(name); }
  std::string DataPath() const { return PathOf("Tolvek.Dat"); }

  // Runs the program with the arguments, in an environment with no display
  // at all: a window application would abort there.
  Run Start(const QStringList& arguments) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(display);
    env.insert("HOME", QString::fromStdString(temp_.path()));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(PathOf("tolvek")), arguments);
    Run run;
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      return run;
    }
    run.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
  }

 private:
  TempFolder temp_;
};

QString Joined(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + "\n";
  return text;
}

QString DateArgument(const DateTime& d) {
  return QString::asprintf("%04d-%02d-%02d", d.year, d.month, d.day);
}

// The main window's board for the records on that day, as --list prints it:
// the grid's cells, through the listing's layout.
QString MainWindowListing(const std::vector<ReminderRecord>& records, const DateTime& today) {
  TestWorld world(today);
  world.app->forms.Register(FormId::Calendar, MakeCalendarForm);
  RegisterProbe(*world.app, FormId::Editor);
  RegisterProbe(*world.app, FormId::About);
  WriteFileBytes(world.PathOf("Tolvek.Dat"), EncodeRecords(records));
  world.app->forms.Show(FormId::Calendar);
  auto* form = world.app->forms.As<CalendarForm>(FormId::Calendar);
  if (!form) return "(no main window)";
  BoardRows rows = EmptyBoardRows();
  int count = 0;
  for (int r = 1; !form->board_grid_->CellText(r, 1).isEmpty() || !form->board_grid_->CellText(r, 4).isEmpty(); ++r) {
    if (r >= static_cast<int>(rows.size())) rows.resize(r + 1);
    for (int c = 1; c <= 5; ++c) rows[r][c] = Utf8ToCp1252(form->board_grid_->CellText(r, c).toStdString());
    count = r;
  }
  const QString listing = Joined(ListingLines(rows, count));
  world.app->files.CloseAll();
  return listing;
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void helpVersionAndWrongArguments() {
    ProgramFolder program;
    struct Case {
      QStringList arguments;
      int exit;
      QString out;  // expected within standard output
      QString err;  // expected within standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "--export-ics <FILE>", ""},
        {{"-h"}, 0, "--list", ""},
        {{"--version"}, 0, "Tolvek 3.6\n", ""},
        {{"--frobnicate"}, 2, "", "tolvek: Unknown option 'frobnicate'.\n\nUsage:"},
        {{"-x"}, 2, "", "Unknown option 'x'."},
        {{"--list", "extra"}, 2, "", "Unexpected argument 'extra'."},
        {{"--date", "2026-03-10"}, 2, "", "give --list or --export-ics"},
        {{"--list", "--export-ics", "-"}, 2, "", "one at a time"},
        {{"--list", "--date"}, 2, "", "Missing value after '--date'."},
        {{"--list", "--date", "2026-02-30"}, 2, "", "tolvek: --date \"2026-02-30\" is not a date of the form YYYY-MM-DD\n"},
        {{"--list", "--date", "tomorrow"}, 2, "", "is not a date"},
        {{"--list", "--date", "2026-3-10"}, 2, "", "is not a date"},
    };
    for (const Case& c : cases) {
      const Run run = program.Start(c.arguments);
      const QByteArray what = c.arguments.join(' ').toUtf8();
      QVERIFY2(run.exit == c.exit, what + ": exit " + QByteArray::number(run.exit) + ", " + run.err.toUtf8());
      QVERIFY2(run.out.contains(c.out), what + ": " + run.out.toUtf8());
      QVERIFY2(run.err.contains(c.err), what + ": " + run.err.toUtf8());
      if (c.exit == 0) QVERIFY2(run.err.isEmpty(), what);
      else QVERIFY2(run.out.isEmpty(), what);
    }
    // No command, no data file: nothing was created beside the program.
    QVERIFY(!std::filesystem::exists(program.DataPath()));
  }

  void theCalendarLibraryIsNoPartOfAStart() {
    // Only the export module needs libical; the program loads it when an
    // export runs.
    QProcess ldd;
    ldd.start("ldd", {TOLVEK_PROGRAM});
    QVERIFY(ldd.waitForFinished(30000));
    const QString program_needs = QString::fromUtf8(ldd.readAllStandardOutput());
    QVERIFY2(program_needs.contains("libQt6Core"), qPrintable(program_needs));
    QVERIFY2(!program_needs.contains("libical"), qPrintable(program_needs));
    ldd.start("ldd", {TOLVEK_ICAL_MODULE});
    QVERIFY(ldd.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(ldd.readAllStandardOutput()).contains("libical"));
  }

  void listShowsTheMainWindowsBoardAndLeavesTheFileAlone() {
    ProgramFolder program;
    struct Case {
      const char* what;
      DateTime today;
      std::vector<ReminderRecord> records;
    };
    const Case cases[] = {
        {"10 March of a common year", kTestNow,
         {MakeRecord(3, 10, 0, "Dentist"), MakeRecord(3, 11, 0, "Call plumber"),
          MakeRecord(3, 15, 7, "Mother's birthday", "A ", 2026 - 75), MakeRecord(3, 20, 7, "Car service"),
          MakeRecord(1, 5, 10, "Old event"), MakeRecord(3, 12, 3, "Team meeting"), MakeRecord(3, 12, 5, "Pay rent")}},
        {"30 December of a common year", DateTime{2026, 12, 30, 9, 5, 0},
         {MakeRecord(12, 31, 0, "Pay insurance"), MakeRecord(1, 1, 3, "New Year"),
          MakeRecord(1, 2, 5, "Wedding day", "  ", 2026 - 35), MakeRecord(12, 30, 0, "Year-end check")}},
        {"weekly team meeting two weeks behind", DateTime{2027, 1, 20, 8, 30, 0},
         {MakeRecord(1, 6, 0, "Team meeting", "W ", 0, 6)}},
        {"monthly bill three months behind", DateTime{2026, 6, 15, 8, 30, 0},
         {MakeRecord(3, 18, 7, "Electricity bill", "M ", 0, 77)}},
        {"weekly December reminders met in January", DateTime{2027, 1, 5, 8, 30, 0},
         {MakeRecord(12, 1, 0, "Choir practice", "W ", 0, 335), MakeRecord(12, 17, 3, "Book club", "W ", 0, 351)}},
        {"31 December of a leap year", DateTime{2028, 12, 31, 8, 30, 0},
         {MakeRecord(1, 1, 0, "New Year", "A ", 0, 1), MakeRecord(1, 2, 5, "Wedding day", "A ", 1990, 2)}},
        {"daily, accents and the euro sign", kTestNow,
         {MakeRecord(1, 2, 0, "Pills", "D ", 0, 2), MakeRecord(3, 12, 4, "Caf\xE9 with Ren\xE9\x65 \x80 5", "A ", 2001)}},
        {"months outside the calendar, a warning above a year", kTestNow,
         {MakeRecord(14, 3, 0, "Month 14", "  ", 0, 70), MakeRecord(0, 5, 0, "Month 0", "  ", 0, 69),
          MakeRecord(3, 12, 400, "Listed for two years"), MakeRecord(-3, 9, 0, "Weekly, month -3", "W ", 0, 71)}},
        {"more rows than the grid's 498", kTestNow,
         std::vector<ReminderRecord>(600, MakeRecord(1, 1, 0, "Every day", "D ", 1990))},
        {"nothing due", kTestNow, {MakeRecord(3, 20, 7, "Car service"), MakeRecord(1, 5, 10, "Old event")}},
        {"empty data file", kTestNow, {}},
    };
    for (const Case& c : cases) {
      const std::string bytes = EncodeRecords(c.records);
      WriteFileBytes(program.DataPath(), bytes);
      const Run run = program.Start({"--list", "--date", DateArgument(c.today)});
      QVERIFY2(run.exit == 0 && run.err.isEmpty(), c.what + QByteArray(": ") + run.err.toUtf8());
      QCOMPARE(ReadFileBytes(program.DataPath()), bytes);
      QCOMPARE(run.out, MainWindowListing(c.records, c.today));
    }
  }

  void listingLayout() {
    // The worked example's board as a terminal shows it, and the board with
    // nothing due.
    ProgramFolder program;
    WriteFileBytes(program.DataPath(),
                   EncodeRecords({MakeRecord(3, 10, 0, "Dentist"),
                                  MakeRecord(3, 15, 7, "Mother's birthday", "A ", 2026 - 75),
                                  MakeRecord(3, 12, 3, "Caf\xE9")}));
    QCOMPARE(program.Start({"--list", "--date", "2026-03-10"}).out,
             QString::fromUtf8(" Today        Mar.  10 Dentist\n"
                               " In 2 Days    Mar.  12 Café\n"
                               " In 5 Days    Mar.  15 Mother's birthday 75 Years\n"));
    QCOMPARE(program.Start({"--list", "--date", "2026-08-10"}).out, QString("No Events Scheduled.\n"));
  }

  void listNeedsNoDataFileNorTheLockAndCreatesNothing() {
    ProgramFolder program;
    // No data file: nothing due, and none created.
    Run run = program.Start({"--list"});
    QCOMPARE(run.exit, 0);
    QCOMPARE(run.out, QString("No Events Scheduled.\n"));
    QVERIFY(!std::filesystem::exists(program.DataPath()));
    QVERIFY(!std::filesystem::exists(program.PathOf(kLockFile)));

    // A running copy holds the lock: the listing still runs, and leaves the
    // lock to it.
    WriteFileBytes(program.DataPath(), EncodeRecords({MakeRecord(3, 10, 0, "Dentist")}));
    {
      std::unique_ptr<FileLock> running = Env::Default().TryLock(program.PathOf(kLockFile));
      QVERIFY(running);
      run = program.Start({"--list", "--date", "2026-03-10"});
      QCOMPARE(run.exit, 0);
      QCOMPARE(run.out, QString(" Today Mar.  10 Dentist\n"));
    }
    QVERIFY(Env::Default().TryLock(program.PathOf(kLockFile)));

    // Bytes after the last whole record belong to no record, and stay.
    const std::string stray = EncodeRecords({MakeRecord(3, 11, 0, "Call plumber")}) + "0123456789abcdef";
    WriteFileBytes(program.DataPath(), stray);
    run = program.Start({"--list", "--date", "2026-03-10"});
    QCOMPARE(run.out, QString(" Tomorrow Mar.  11 Call plumber\n"));
    QCOMPARE(ReadFileBytes(program.DataPath()), stray);
  }

  void unreadableDataFileOrUnwritableExport() {
    ProgramFolder program;
    // A data file that cannot be read (here a folder of that name: the tests
    // may run as root, who reads any file).
    std::filesystem::create_directory(program.DataPath());
    for (const QStringList& arguments : {QStringList{"--list"}, QStringList{"--export-ics", "-"}}) {
      const Run run = program.Start(arguments);
      QCOMPARE(run.exit, 1);
      QCOMPARE(run.err, QString::fromStdString("tolvek: cannot read the reminders in \"" + program.DataPath() +
                                               "\": Is a directory\n"));
      QVERIFY(run.out.isEmpty());
    }
    std::filesystem::remove(program.DataPath());

    const std::string bytes = EncodeRecords({MakeRecord(3, 10, 0, "Dentist")});
    WriteFileBytes(program.DataPath(), bytes);
    const std::string old_export = program.PathOf("old.ics");
    WriteFileBytes(old_export, "an older export");
    const std::string folder_export = program.PathOf("a-folder");
    std::filesystem::create_directory(folder_export);
    struct Case {
      std::string target;
      QString reason;
    };
    const Case cases[] = {
        {program.PathOf("no-such-folder/out.ics"), "No such file or directory"},
        {folder_export, "Is a directory"},
    };
    const auto files_before = [&] {
      std::set<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(program.PathOf(""))) names.insert(entry.path().filename());
      return names;
    };
    const std::set<std::string> before = files_before();
    for (const Case& c : cases) {
      const Run run = program.Start({"--export-ics", QString::fromStdString(c.target)});
      QCOMPARE(run.exit, 1);
      QCOMPARE(run.err, "tolvek: cannot write \"" + QString::fromStdString(c.target) + "\": " + c.reason + "\n");
      QCOMPARE(files_before(), before);  // no temporary file left
    }
    QCOMPARE(ReadFileBytes(old_export), std::string("an older export"));

    // A good export replaces the old one whole and leaves the data file as it was.
    Run run = program.Start({"--export-ics", QString::fromStdString(old_export), "--date", "2026-03-10"});
    QCOMPARE(run.exit, 0);
    QVERIFY(ReadFileBytes(old_export).starts_with("BEGIN:VCALENDAR\r\n"));
    QCOMPARE(files_before(), before);
    run = program.Start({"--export-ics", "-"});
    QCOMPARE(run.exit, 0);
    QVERIFY(run.out.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(run.out.contains("SUMMARY:Dentist\r\n"));
    QCOMPARE(ReadFileBytes(program.DataPath()), bytes);
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
