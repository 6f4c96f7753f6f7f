// The main window driven headless: its layout, its load sequence with the
// roll-forward and the board, the sound decision, its commands, and what it
// does when the data file cannot be opened or another copy is running.
#include <QtTest>

#include <cerrno>
#include <filesystem>

#include "board/calendar_form.h"
#include "platform/clock_timer.h"
#include "platform/look.h"
#include "store/fault_env.h"
#include "tests/support/data_file_world.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {

// The real main window; stand-ins for the editor, whose load runs
// editor_load, and the help window.
void RegisterWindows(App& app, std::function<void()> editor_load = {}) {
  app.forms.Register(FormId::Calendar, MakeCalendarForm);
  RegisterProbe(app, FormId::Editor, [editor_load](App&) {
    if (editor_load) editor_load();
  });
  RegisterProbe(app, FormId::About);
}

// Writes the data file: the records, then any stray bytes.
void WriteDataFile(const TestWorld& world, const std::vector<ReminderRecord>& records,
                   const std::string& tail = "") {
  WriteFileBytes(world.PathOf("Tolvek.Dat"), EncodeRecords(records) + tail);
}

CalendarForm* ShowMain(TestWorld& world) {
  world.app->forms.Show(FormId::Calendar);
  return world.app->forms.As<CalendarForm>(FormId::Calendar);
}

// Cells 1..5 of grid rows from..to.
QList<QStringList> GridRows(const Grid& grid, int from, int to) {
  QList<QStringList> rows;
  for (int r = from; r <= to; ++r) {
    QStringList cells;
    for (int c = 1; c <= 5; ++c) cells << grid.CellText(r, c);
    rows << cells;
  }
  return rows;
}

class WatchingSound : public Sound {
 public:
  void PlayAsync(const std::string& path) override {
    played.push_back(path);
    if (on_play) on_play();
  }
  std::vector<std::string> played;
  std::function<void()> on_play;
};

// Passes everything on to the real file system and notes the order of the
// calls that matter: the folder, the lock, opening, creating, renaming and
// syncing files and the folder, and each read or write, as "R" or "W"
// followed by the slot it starts at.
class LoggingEnv : public EnvWrapper {
 public:
  LoggingEnv() : EnvWrapper(Env::Default()) {}

  std::unique_ptr<RandomFile> OpenFile(const std::string& path) override {
    log << QString::fromStdString("open " + path);
    if (on_open) on_open();
    return std::make_unique<File>(this, EnvWrapper::OpenFile(path));
  }
  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override {
    log << QString::fromStdString("create " + path);
    return std::make_unique<File>(this, EnvWrapper::CreateFile(path));
  }
  void RenameFile(const std::string& from, const std::string& to) override {
    log << QString::fromStdString("rename " + from + " " + to);
    EnvWrapper::RenameFile(from, to);
  }
  void SyncFolder(const std::string& folder) override {
    log << "sync folder";
    EnvWrapper::SyncFolder(folder);
  }
  void ChangeFolder(const std::string& folder) override {
    log << "folder";
    EnvWrapper::ChangeFolder(folder);
  }
  std::unique_ptr<FileLock> TryLock(const std::string& path) override {
    log << QString::fromStdString("lock " + path);
    return EnvWrapper::TryLock(path);
  }

  QStringList log;
  std::function<void()> on_open;

 private:
  class File : public RandomFileWrapper {
   public:
    File(LoggingEnv* env, std::unique_ptr<RandomFile> base) : RandomFileWrapper(std::move(base)), env_(env) {}
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
      env_->log << QString("R%1").arg(offset / kRecordLength + 1);
      return RandomFileWrapper::ReadAt(offset, buffer, n);
    }
    void WriteAt(std::uint64_t offset, const void* data, std::size_t n) override {
      env_->log << QString("W%1").arg(offset / kRecordLength + 1);
      RandomFileWrapper::WriteAt(offset, data, n);
    }
    void Sync() override {
      env_->log << QString::fromStdString("sync " + path());
      RandomFileWrapper::Sync();
    }

   private:
    LoggingEnv* env_;
  };
};


}  // namespace

class CalendarFormTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutFollowsTheWindowsTable() {
    TestWorld world(kTestNow);
    RegisterWindows(*world.app);
    CalendarForm* form = ShowMain(world);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QString(" Tolvek V3.6"));
    QCOMPARE(form->size(), QSize(592, 382));
    // A fixed size, which only maximising changes.
    QCOMPARE(form->minimumSize(), QSize(592, 382));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(form->palette().color(QPalette::Window), ColorOf(0x0080FFFF));
    QCOMPARE(form->font().family(), QString("Liberation Sans"));
    QCOMPARE(form->font().pointSizeF(), 8.25);
    QVERIFY(form->font().bold());
    QCOMPARE(form->windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    struct Row {
      QWidget* control;
      int left, top, width, height;
      std::uint32_t back, fore;
      double points;  // zero for the window's own font
      QString caption;
    };
    const std::uint32_t no_colour = 0xFFFFFFFF;
    const Row rows[] = {
        {form->title_label_, 0, 0, 8895, 495, 0x000000FF, 0x00FFFFFF, 18, "Important Dates"},
        {form->clock_label_, 6480, 2880, 2175, 375, 0x0080FFFF, 0x000000FF, 13.5, "9:05 AM"},
        {form->picture_, 3600, 3000, 2535, 1455, 0x80000005, no_colour, 0, {}},
        {form->credits_label_, 3720, 4800, 2415, 855, 0x0080FFFF, 0x80000008, 0, CalendarForm::CreditsText()},
        {form->help_button_, 6480, 3960, 975, 495, 0x80000005, no_colour, 0, "Help"},
        {form->edit_button_, 7560, 3960, 975, 495, 0x80000005, no_colour, 0, "Edit"},
        {form->exit_button_, 6480, 4920, 2055, 735, 0x000000C0, no_colour, 24, "EXIT"},
        {form->board_grid_, 0, 480, 8895, 2295, 0x0080FFFF, 0x80000008, 12, {}},
    };
    QTRY_COMPARE(form->clock_label_->text(), QString("9:05 AM"));  // the clock ticks
    for (const Row& row : rows) {
      QWidget* w = row.control;
      QVERIFY(w);
      QCOMPARE(w->parentWidget(), form);
      QCOMPARE(w->geometry(), QRect(Px(row.left), Px(row.top), Px(row.width), Px(row.height)));
      QCOMPARE(w->palette().color(QPalette::Window), ColorOf(row.back));
      if (row.fore != no_colour) QCOMPARE(w->palette().color(QPalette::WindowText), ColorOf(row.fore));
      QCOMPARE(w->font().family(), QString("Liberation Sans"));
      QCOMPARE(w->font().pointSizeF(), row.points ? row.points : 8.25);
      QVERIFY(w->font().bold());
      if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), row.caption);
      if (auto* button = qobject_cast<QPushButton*>(w)) QCOMPARE(button->text(), row.caption);
    }
    QCOMPARE(form->title_label_->alignment(), Qt::AlignCenter);
    QCOMPARE(form->clock_label_->alignment(), Qt::AlignCenter);
    QVERIFY(form->credits_label_->wordWrap());
    QVERIFY(form->credits_label_->alignment() & Qt::AlignLeft);
    QVERIFY(form->clock_timer_->isActive());
    QVERIFY(form->clock_timer_->timerType() == Qt::PreciseTimer);

    // The board grid as SetupDueGrid leaves it.
    QCOMPARE(form->board_grid_->Cols(), 6);
    QCOMPARE(form->board_grid_->Rows(), 499);
    const int widths[] = {1, 1700, 640, 540, 4360, 1400};
    for (int c = 0; c < 6; ++c) QCOMPARE(form->board_grid_->columnWidth(c), Px(widths[c]));

    // The credits: three texts, each beginning with four blanks.
    const QString credits = CalendarForm::CreditsText();
    QVERIFY(credits.startsWith("    ") && credits[4] != ' ');
    QCOMPARE(credits.count("    "), 3);

    // The picture is drawn from the box's top-left corner and clipped by it:
    // grey sky, the yellow sun, the black horizon, the green hill.
    const QImage picture = form->picture_->grab().toImage();
    QCOMPARE(picture.size(), QSize(169, 97));
    QCOMPARE(picture.pixelColor(5, 5), QColor(192, 192, 192));
    QCOMPARE(picture.pixelColor(46, 32), QColor(255, 255, 0));
    QCOMPARE(picture.pixelColor(10, 78), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(10, 90).green() > 100 && picture.pixelColor(10, 90).red() == 0, true);
  }

  // The clock's text at each tick, and the next tick armed for the next
  // change of minute as read from the clock at that tick: across noon and
  // midnight, after a tick that came early, and after the clock was set back
  // an hour or forward a day.
  void clockTicksAtEachChangeOfMinute() {
    struct Tick {
      DateTime now;
      const char* text;
      int next_ms;
    };
    const Tick ticks[] = {
        {{2026, 3, 10, 0, 5, 0, 0}, "12:05 AM", 60000},  // the first tick, after the load
        {{2026, 3, 10, 0, 5, 59, 999}, "12:05 AM", 1},
        {{2026, 3, 10, 11, 59, 30, 250}, "11:59 AM", 29750},
        {{2026, 3, 10, 12, 0, 0, 5}, "12:00 PM", 59995},
        {{2026, 3, 10, 13, 7, 0, 5}, "1:07 PM", 59995},
        {{2026, 3, 10, 23, 59, 0, 5}, "11:59 PM", 59995},
        {{2026, 3, 11, 0, 0, 0, 5}, "12:00 AM", 59995},   // midnight
        {{2026, 3, 10, 23, 0, 42, 5}, "11:00 PM", 17995},  // set back an hour
        {{2026, 3, 11, 23, 0, 42, 5}, "11:00 PM", 17995},  // forward a day
        {{2026, 3, 11, 23, 1, 60, 0}, "11:01 PM", 1},      // a leap second
    };
    TestWorld world(ticks[0].now);
    RegisterWindows(*world.app);
    CalendarForm* form = ShowMain(world);
    QTRY_COMPARE(form->clock_label_->text(), QString(ticks[0].text));
    for (const Tick& tick : ticks) {
      if (&tick != &ticks[0]) {
        world.clock.Set(tick.now);
        QMetaObject::invokeMethod(form->clock_timer_, "timeout");
      }
      const QByteArray what = QByteArray(tick.text) + " at second " + QByteArray::number(tick.now.second);
      QVERIFY2(form->clock_label_->text() == tick.text, what);
      QVERIFY2(form->clock_timer_->isActive() && form->clock_timer_->isSingleShot(), what);
      QVERIFY2(form->clock_timer_->interval() == tick.next_ms + kClockTickLateMs, what);
      QVERIFY2(form->clock_timer_->timerType() == Qt::PreciseTimer, what);
    }
  }

  void boardWorkedExamples() {
    struct Example {
      const char* what;
      DateTime today;
      std::vector<ReminderRecord> records;
      QList<QStringList> rows;
    };
    const Example examples[] = {
        {"10 March of a common year",
         kTestNow,
         {MakeRecord(3, 10, 0, "Dentist"), MakeRecord(3, 11, 0, "Call plumber"),
          MakeRecord(3, 15, 7, "Mother's birthday", "A ", 2026 - 75), MakeRecord(3, 20, 7, "Car service"),
          MakeRecord(1, 5, 10, "Old event"), MakeRecord(3, 12, 3, "Team meeting"),
          MakeRecord(3, 12, 5, "Pay rent")},
         {{" Today", "Mar. ", "10", "Dentist", ""},
          {" Tomorrow", "Mar. ", "11", "Call plumber", ""},
          {" In 2 Days   ", "Mar. ", "12", "Pay rent", ""},
          {" In 2 Days   ", "Mar. ", "12", "Team meeting", ""},
          {" In 5 Days   ", "Mar. ", "15", "Mother's birthday", "75 Years"}}},
        {"30 December of a common year",
         DateTime{2026, 12, 30, 9, 5, 0},
         {MakeRecord(12, 31, 0, "Pay insurance"), MakeRecord(1, 1, 3, "New Year"),
          MakeRecord(1, 2, 5, "Wedding day", "  ", 2026 - 35), MakeRecord(12, 30, 0, "Year-end check")},
         {{" Today", "Dec. ", "30", "Year-end check", ""},
          {" Tomorrow", "Dec. ", "31", "Pay insurance", ""},
          {" In 2 Days   ", "Jan. ", "01", "New Year", ""},
          {" In 3 Days   ", "Jan. ", "02", "Wedding day", "36 Years"}}},
    };
    for (const Example& e : examples) {
      TestWorld world(e.today);
      RegisterWindows(*world.app);
      WriteDataFile(world, e.records);
      CalendarForm* form = ShowMain(world);
      QVERIFY2(form, e.what);
      const int n = e.rows.size();
      QCOMPARE(GridRows(*form->board_grid_, 1, n), e.rows);
      QCOMPARE(GridRows(*form->board_grid_, n + 1, n + 1), (QList<QStringList>{{"", "", "", "", ""}}));
      QCOMPARE(world.sound.played, std::vector<std::string>{"Tolvek.wav"});
    }
  }

  void boardAfterAHolidayAndAtTheTurnOfTheYear() {
    // The user's cases: reminders several steps behind reach their next
    // occurrence in the one load of a start, and the turn of the year counts
    // next year's days and ages.
    struct Stored {
      int month, day, day_no;
    };
    struct Case {
      const char* what;
      DateTime today;
      std::vector<ReminderRecord> records;
      QList<QStringList> rows;
      bool sound;
      std::vector<Stored> stored;  // each record's month, day and day number after the load
    };
    const Case cases[] = {
        {"weekly team meeting, last moved Wednesday 6 January, started Wednesday 20 January",
         DateTime{2027, 1, 20, 8, 30, 0},
         {MakeRecord(1, 6, 0, "Team meeting", "W ", 0, 6)},
         {{" Today", "Jan. ", "20", "Team meeting", ""}},
         true,
         {{1, 20, 20}}},
        {"monthly bill three months behind",
         DateTime{2026, 6, 15, 8, 30, 0},
         {MakeRecord(3, 18, 7, "Electricity bill", "M ", 0, 77)},
         {{" In 3 Days   ", "Jun. ", "18", "Electricity bill", ""}},
         false,
         {{6, 18, 169}}},
        {"weekly 1 December, not moved over the holidays, met on 5 January",
         DateTime{2027, 1, 5, 8, 30, 0},
         {MakeRecord(12, 1, 0, "Choir practice", "W ", 0, 335), MakeRecord(12, 17, 3, "Book club", "W ", 0, 351)},
         {{" Today", "Jan. ", "05", "Choir practice", ""}, {" In 2 Days   ", "Jan. ", "07", "Book club", ""}},
         true,
         {{1, 5, 5}, {1, 7, 7}}},
        {"31 December: next year's 1 and 2 January, next year's age",
         DateTime{2026, 12, 31, 8, 30, 0},
         {MakeRecord(1, 1, 0, "New Year", "A ", 0, 1), MakeRecord(1, 2, 5, "Wedding day", "A ", 1990, 2)},
         {{" Tomorrow", "Jan. ", "01", "New Year", ""}, {" In 2 Days   ", "Jan. ", "02", "Wedding day", "37 Years"}},
         false,
         {{1, 1, 1}, {1, 2, 2}}},
        {"31 December of a leap year: 1 January is tomorrow",
         DateTime{2028, 12, 31, 8, 30, 0},
         {MakeRecord(1, 1, 0, "New Year", "A ", 0, 1), MakeRecord(1, 2, 5, "Wedding day", "A ", 1990, 2)},
         {{" Tomorrow", "Jan. ", "01", "New Year", ""}, {" In 2 Days   ", "Jan. ", "02", "Wedding day", "39 Years"}},
         false,
         {{1, 1, 1}, {1, 2, 2}}},
    };
    for (const Case& c : cases) {
      TestWorld world(c.today);
      RegisterWindows(*world.app);
      WriteDataFile(world, c.records);
      CalendarForm* form = ShowMain(world);
      QVERIFY2(form, c.what);
      const int n = c.rows.size();
      QCOMPARE(GridRows(*form->board_grid_, 1, n), c.rows);
      QCOMPARE(GridRows(*form->board_grid_, n + 1, n + 1), (QList<QStringList>{{"", "", "", "", ""}}));
      const std::vector<std::string> played = c.sound ? std::vector<std::string>{"Tolvek.wav"}
                                                      : std::vector<std::string>{};
      QCOMPARE(world.sound.played, played);
      const std::string bytes = ReadFileBytes(world.PathOf("Tolvek.Dat"));
      const std::vector<ReminderRecord> after = DecodeRecords(bytes);
      QCOMPARE(after.size(), c.stored.size());
      for (std::size_t i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].month, std::int16_t(c.stored[i].month));
        QCOMPARE(after[i].day, std::int16_t(c.stored[i].day));
        QCOMPARE(after[i].day_no, std::int16_t(c.stored[i].day_no));
      }
      // Coming back to the window the same day moves nothing further.
      world.app->files.CloseAll();
      world.app->forms.Unload(FormId::Calendar);
      form = ShowMain(world);
      QCOMPARE(GridRows(*form->board_grid_, 1, n), c.rows);
      QCOMPARE(ReadFileBytes(world.PathOf("Tolvek.Dat")), bytes);
    }
  }

  void loadSequenceRunsInOrder() {
    // 100 bytes: two records and 16 stray bytes. Slot 1 is a weekly reminder
    // of 3 March that the roll-forward moves to today; slot 2 is tomorrow's.
    LoggingEnv env;
    TestWorld world(kTestNow, &env);
    WatchingSound sound;
    world.services.sound = &sound;
    RegisterWindows(*world.app);
    WriteDataFile(world, {MakeRecord(3, 3, 0, "Weekly", "W "), MakeRecord(3, 11, 0, "Tomorrow")},
                  "0123456789ABCDEF");
    App& app = *world.app;

    bool seen_at_open = false;
    env.on_open = [&] {
      // The month view is drawn for today, the window is not shown yet.
      auto* form = app.forms.As<CalendarForm>(FormId::Calendar);
      QVERIFY(form && !form->isVisible());
      QCOMPARE(form->clock_timer_->interval(), 10);
      QCOMPARE(form->credits_label_->text(), CalendarForm::CreditsText());
      QCOMPARE(form->Month().ShownText(), QString("March 2026"));  // the month view shows today's month
      QCOMPARE(form->Month().Highlight().normal_back, form->Month().CellBack(0));
      QCOMPARE(form->Month().Highlight().normal_fore, form->Month().CellFore(0));
      QCOMPARE(app.dates.today_no, std::int16_t(69));
      QCOMPARE(app.dates.days_in_month[2], std::int16_t(28));
      QCOMPARE(app.files.FreeFile(), std::int16_t(1));
      QCOMPARE(QDir::currentPath(), QDir(QString::fromStdString(world.folder())).canonicalPath());
      seen_at_open = true;
    };
    bool posted_ran = false;
    QTimer::singleShot(0, [&] { posted_ran = true; });
    bool shown_when_played = false, events_done_when_played = false;
    sound.on_play = [&] {
      auto* form = app.forms.As<CalendarForm>(FormId::Calendar);
      shown_when_played = form && form->isVisible();
      events_done_when_played = posted_ran;
    };

    CalendarForm* form = ShowMain(world);
    QVERIFY(form);
    QVERIFY(seen_at_open);
    // The folder, the lock, the data file read in one go; the moved records
    // go into a new file, synced, that takes the data file's name, which is
    // opened again; then the folder is synced. The board is collected from
    // that one read.
    QCOMPARE(env.log, (QStringList{"folder", "lock Tolvek.lck", "open Tolvek.Dat", "R1",
                                   "create Tolvek.Dat.new", "W1", "sync Tolvek.Dat.new",
                                   "rename Tolvek.Dat.new Tolvek.Dat", "open Tolvek.Dat", "sync folder"}));
    QCOMPARE(world.app->data.path(), std::string("Tolvek.Dat"));
    QCOMPARE(world.app->data.FileNo(), std::int16_t(1));
    // The moved reminder is today's, so the board lists it first and plays.
    QCOMPARE(GridRows(*form->board_grid_, 1, 2), (QList<QStringList>{{" Today", "Mar. ", "10", "Weekly", ""},
                                                               {" Tomorrow", "Mar. ", "11", "Tomorrow", ""}}));
    QCOMPARE(sound.played, std::vector<std::string>{"Tolvek.wav"});
    QVERIFY(shown_when_played);
    QVERIFY(events_done_when_played);
    // The stray bytes are kept, the records rewritten.
    const std::string bytes = ReadFileBytes(world.PathOf("Tolvek.Dat"));
    QCOMPARE(bytes.size(), std::size_t(100));
    QCOMPARE(bytes.substr(84), std::string("0123456789ABCDEF"));
    const ReminderRecord first = DecodeRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    QCOMPARE(first.day, std::int16_t(10));
    QCOMPARE(first.day_no, std::int16_t(69));
  }

  void nothingDueShowsNoEventsScheduled() {
    const QStringList no_events{"  ", "", "", "No Events Scheduled.", ""};
    {
      // No data file: it is created empty.
      TestWorld world(kTestNow);
      RegisterWindows(*world.app);
      CalendarForm* form = ShowMain(world);
      QCOMPARE(GridRows(*form->board_grid_, 1, 2), (QList<QStringList>{no_events, {"", "", "", "", ""}}));
      QVERIFY(std::filesystem::exists(world.PathOf("Tolvek.Dat")));
      QCOMPARE(std::filesystem::file_size(world.PathOf("Tolvek.Dat")), std::uintmax_t(0));
      QVERIFY(world.sound.played.empty());
    }
    {
      // Everything further away than its warning, over two loads.
      TestWorld world(kTestNow);
      RegisterWindows(*world.app);
      WriteDataFile(world, {MakeRecord(3, 20, 7, "Car service"), MakeRecord(1, 5, 10, "Old event")});
      QCOMPARE(GridRows(*ShowMain(world)->board_grid_, 1, 1), QList<QStringList>{no_events});
      world.app->files.CloseAll();
      world.app->forms.Unload(FormId::Calendar);
      QCOMPARE(GridRows(*ShowMain(world)->board_grid_, 1, 1), QList<QStringList>{no_events});
      QCOMPARE(world.app->forms.LoadCount(FormId::Calendar), 2);
      QVERIFY(world.sound.played.empty());
    }
  }

  void soundPlaysOnlyForAnEventToday() {
    struct Case {
      const char* what;
      std::vector<ReminderRecord> records;
      bool plays;
    } cases[] = {
        {"today and tomorrow", {MakeRecord(3, 11, 0, "B"), MakeRecord(3, 10, 0, "A")}, true},
        {"tomorrow first", {MakeRecord(3, 11, 0, "B")}, false},
        {"daily reminder, rolled to today", {MakeRecord(1, 1, 0, "Daily", "D ")}, true},
        {"an event named like the empty board", {MakeRecord(3, 10, 0, "No Events Scheduled.")}, false},
    };
    for (const Case& c : cases) {
      TestWorld world(kTestNow);
      RegisterWindows(*world.app);
      WriteDataFile(world, c.records);
      QVERIFY2(ShowMain(world), c.what);
      QCOMPARE(world.sound.played.size(), std::size_t(c.plays ? 1 : 0));
    }
  }

  void boardGrowsBeyond498Rows() {
    TestWorld world(kTestNow);
    RegisterWindows(*world.app);
    std::vector<ReminderRecord> records;
    for (int i = 0; i < 600; ++i) records.push_back(MakeRecord(3, 10 + i % 3, 7, "Event " + std::to_string(i)));
    WriteDataFile(world, records);
    CalendarForm* form = ShowMain(world);
    QCOMPARE(form->board_grid_->Rows(), 601);
    QCOMPARE(GridRows(*form->board_grid_, 1, 1), (QList<QStringList>{{" Today", "Mar. ", "10", "Event 597", ""}}));
    QCOMPARE(GridRows(*form->board_grid_, 600, 600),
             (QList<QStringList>{{" In 2 Days   ", "Mar. ", "12", "Event 2", ""}}));
    QVERIFY(form->board_grid_->verticalScrollBar()->maximum() > 0);  // the user can scroll to them
  }

  // The commands only ask; where they lead is the navigator's (the flow
  // among the real windows is tested in tests/window_flow_test.cpp).
  void commandsAskAndTheLoadSaysWhenTheBoardIsBuilt() {
    TestWorld world(kTestNow);
    App& app = *world.app;
    QStringList asked;
    app.forms.Register(FormId::Calendar, [&asked](App& a) {
      auto* form = new CalendarForm(a);
      form->help_requested = [&asked] { asked << "help"; };
      form->edit_requested = [&asked] { asked << "edit"; };
      form->exit_requested = [&asked] { asked << "exit"; };
      form->board_built = [&asked, form] {
        asked << QString("board built, %1").arg(form->isVisible() ? "shown" : "not shown yet");
      };
      return form;
    });
    CalendarForm* form = ShowMain(world);
    QVERIFY(form->isVisible());
    QVERIFY(!form->Hourglass());
    for (Button* b : {form->help_button_, form->edit_button_, form->exit_button_})
      QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(asked, (QStringList{"board built, not shown yet", "help", "edit", "exit"}));
    QVERIFY(form->isVisible());  // asking changes no window
    QCOMPARE(world.end.ended, 0);

    // Closing through the frame unloads it; the program ends.
    form->close();
    QVERIFY(!app.forms.IsLoaded(FormId::Calendar));
    QCOMPARE(world.end.quits, 1);
  }

  void unusableFolderOrDataFileEndsWithAMessage() {
    struct Case {
      const char* what;
      FileOp op;
      int error;
      QString folder_suffix;
      QStringList message_parts;
    } cases[] = {
        {"data file cannot be opened", FileOp::Open, EACCES, "", {"Tolvek.Dat\"", "Permission denied"}},
        {"folder is read-only", FileOp::Lock, EROFS, "", {"write in its folder \"", "Read-only file system", "must be writable", "folder you can write to"}},
        {"folder is missing", FileOp::Open, 0, "/missing", {"open the folder \"", "/missing\"", "No such file"}},
    };
    for (const Case& c : cases) {
      FaultEnv env(Env::Default());
      if (c.error) env.FailAt(unsigned(c.op), 1, c.error, true);
      TestWorld world(kTestNow, &env);
      const std::string real_folder = world.services.program_folder;
      world.services.program_folder += c.folder_suffix.toStdString();
      RegisterWindows(*world.app);
      QVERIFY2(!ShowMain(world), c.what);
      QCOMPARE(world.messages.shown.size(), std::size_t(1));
      const ShownMessage& m = world.messages.shown.front();
      for (const QString& part : c.message_parts)
        QVERIFY2(QString::fromStdString(m.text).contains(part), m.text.c_str());
      QVERIFY(QString::fromStdString(m.text).contains(QString::fromStdString(world.services.program_folder)));
      // The lock is the program's own business, never the user's.
      QVERIFY2(!QString::fromStdString(m.text).contains("Tolvek.lck"), m.text.c_str());
      QCOMPARE(m.title, std::string("Tolvek"));
      QCOMPARE(m.icon, MessageIcon::Critical);
      QCOMPARE(world.end.ended, 1);
      QVERIFY(!world.app->forms.IsLoaded(FormId::Calendar));
      QVERIFY(world.sound.played.empty());
      // Nothing was written: no data file appeared.
      QVERIFY(!std::filesystem::exists(real_folder + "/Tolvek.Dat"));
      world.services.program_folder = real_folder;
    }
  }

  void secondCopyLeavesTheDataFileAlone() {
    TestWorld first(kTestNow);
    RegisterWindows(*first.app);
    WriteDataFile(first, {MakeRecord(3, 3, 0, "Weekly", "W ")});
    QVERIFY(ShowMain(first));

    // Another copy on the same folder, a week later: it would move the reminder.
    TestWorld second(DateTime{2026, 3, 17, 9, 5, 0});
    const std::string own_folder = second.services.program_folder;
    second.services.program_folder = first.folder();
    RegisterWindows(*second.app);
    const std::string before = ReadFileBytes(first.PathOf("Tolvek.Dat"));
    QVERIFY(!ShowMain(second));
    QCOMPARE(second.messages.shown.size(), std::size_t(1));
    QVERIFY(second.messages.shown.front().text.starts_with("Tolvek is already running."));
    QCOMPARE(second.end.ended, 1);
    QCOMPARE(ReadFileBytes(first.PathOf("Tolvek.Dat")), before);
    QVERIFY(second.sound.played.empty());

    // The first copy keeps its lock through a reload of its main window.
    first.app->files.CloseAll();
    first.app->forms.Unload(FormId::Calendar);
    QVERIFY(ShowMain(first));
    QVERIFY(first.messages.shown.empty());
    second.app->files.CloseAll();
    second.end.ended = 0;
    QVERIFY(!ShowMain(second));
    QCOMPARE(second.end.ended, 1);

    // Once the first copy has ended, the folder is free again.
    first.app->forms.DestroyAll();
    first.app->instance_lock.reset();
    QVERIFY(ShowMain(second));
    second.services.program_folder = own_folder;
  }
};

QTEST_MAIN(CalendarFormTest)
#include "calendar_form_test.moc"
