// The main window's load when storing the moved records fails at any file
// operation: the data file holds every record as it was or every one moved
// on, each whole; the user is told which file failed and why; and the board
// still comes up, with the reminders at their next date. And the load when
// reading the file fails or comes back short.
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "board/calendar_form.h"
#include "platform/guard.h"
#include "platform/look.h"
#include "store/fault_env.h"
#include "tests/support/data_file_world.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {


void Register(App& app) {
  app.forms.Register(FormId::Calendar, MakeCalendarForm);
  RegisterProbe(app, FormId::Editor);
  RegisterProbe(app, FormId::About);
}

// Every record changes at the first load and stays as it is at any later
// load on the same day, so "moved on" has one meaning.
std::vector<ReminderRecord> Stored() {
  return {
      MakeRecord(3, 5, 40, "Monthly rent", "M ", 0, 64),      // to 5 April
      MakeRecord(3, 3, 3, "Weekly choir", "W ", 0, 62),       // to 10 March, today
      MakeRecord(1, 1, 0, "Daily pills", "D ", 0, 1),         // to today
      MakeRecord(3, 12, 5, "Birthday", "A ", 1990, 72),       // day number of a leap year
      MakeRecord(3, 11, 2, "Dentist", "  ", 0, 0),            // day number never computed
      MakeRecord(12, 24, 300, "Christmas", "A ", 0, 0),
  };
}

// The board that the records give, built by the window-free steps.
BoardRows BoardOf(const std::vector<ReminderRecord>& records) {
  DataFileWorld w(kTestNow);
  w.Store(records, false);
  DueTable due = CollectDue(w.data.ReadAll(), w.dates, kTestNow.year);
  BoardRows rows = EmptyBoardRows();
  OrderDue(due, w.dates.today_no, kTestNow.year, rows);
  return rows;
}

// The records after one undisturbed load.
std::vector<ReminderRecord> Rolled() {
  TestWorld world(kTestNow);
  Register(*world.app);
  WriteFileBytes(world.PathOf("Tolvek.Dat"), EncodeRecords(Stored()));
  world.app->forms.Show(FormId::Calendar);
  return ReadRecords(world.PathOf("Tolvek.Dat"));
}

}  // namespace

class LoadFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void aFailedStoreOfTheMovedRecordsIsReportedAndTheBoardStillComesUp() {
    const std::vector<ReminderRecord> old_set = Stored();
    const std::vector<ReminderRecord> rolled = Rolled();
    for (std::size_t i = 0; i < old_set.size(); ++i) QVERIFY2(!(rolled[i] == old_set[i]), "a record that does not move");
    const BoardRows expected = BoardOf(rolled);

    int faults = 0;
    for (const int error : {ENOSPC, EIO, EACCES}) {
      // The n-th file operation that writes fails once; with `sticky` every
      // one from it on. The first is the load's opening of the data file,
      // whose failure ends the program (tested with the damaged files): the
      // count starts after it.
      for (const bool sticky : {false, true}) {
        for (int nth = 2;; ++nth) {
          const QString where = QString("%1, operation %2%3").arg(std::strerror(error)).arg(nth)
                                    .arg(sticky ? " and on" : "");
          FaultEnv env(Env::Default());
          TestWorld world(kTestNow, &env);
          Register(*world.app);
          const std::string data_path = world.PathOf("Tolvek.Dat");
          WriteFileBytes(data_path, EncodeRecords(old_set));
          env.FailAt(kEveryWritingOp, nth, error, sticky);
          world.app->forms.Show(FormId::Calendar);
          env.Disarm();
          if (!env.fired()) {
            QCOMPARE(ReadRecords(data_path), rolled);
            QVERIFY(world.messages.shown.empty());
            break;
          }
          ++faults;
          QVERIFY2(nth < 20, qPrintable(where));
          QCOMPARE(world.messages.shown.size(), std::size_t(1));
          const ShownMessage& m = world.messages.shown.front();
          QVERIFY2(m.text.find(world.folder()) != std::string::npos, m.text.c_str());
          QVERIFY2(m.text.find(std::strerror(error)) != std::string::npos, m.text.c_str());
          QCOMPARE(m.title, std::string("Tolvek"));
          if (world.end.ended) {
            // The new file took the name, and it cannot be opened again: the
            // program ends, as at a start where the file cannot be opened.
            QVERIFY2(sticky, qPrintable(where));
            QVERIFY2(ReadRecords(data_path) == rolled, qPrintable(where));
            continue;
          }
          auto* form = world.app->forms.As<CalendarForm>(FormId::Calendar);
          QVERIFY2(form && form->isVisible(), qPrintable(where));
          QVERIFY2(world.app->data.IsOpen(), qPrintable(where));

          // Every record as it was, or every one moved on; no leftover, unless
          // deleting it failed too (it is never read: the next store starts
          // it empty).
          const std::vector<ReminderRecord> disk = ReadRecords(data_path);
          QVERIFY2(disk == old_set || disk == rolled, qPrintable(where));
          if (!sticky) QVERIFY2(!std::filesystem::exists(world.PathOf("Tolvek.Dat.new")), qPrintable(where));
          // The board shows the reminders at their next date all the same.
          for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 5; ++c)
              QVERIFY2(form->board_grid_->CellText(r, c) == FromRecordText(expected[r][c]),
                       qPrintable(where + QString(": row %1").arg(r)));

          // The next start moves the rest on, without a word.
          world.app->files.CloseAll();
          world.app->forms.Unload(FormId::Calendar);
          world.app->forms.Show(FormId::Calendar);
          QCOMPARE(world.messages.shown.size(), std::size_t(1));
          QVERIFY(ReadRecords(data_path) == rolled);
        }
      }
    }
    QVERIFY(faults >= 3 * 2 * 5);
    qInfo("load store faults injected: %d", faults);
  }

  void aFailedOrShortReadOfTheFileEndsInAMessageNotABoardOfNothing() {
    const std::vector<ReminderRecord> old_set = Stored();
    const BoardRows expected = BoardOf(Rolled());
    const struct {
      const char* what;
      std::function<void(FaultEnv&)> arm;
      bool shown;  // the board comes up, from the records read again
    } cases[] = {
        {"the read fails", [](FaultEnv& e) { e.FailAt(unsigned(FileOp::Read), 1, EIO); }, false},
        {"a read comes back short", [](FaultEnv& e) { e.ShortReadAt(1); }, true},
        {"every read comes back short", [](FaultEnv& e) { e.ShortReadAt(1, true); }, false},
    };
    for (const auto& c : cases) {
      FaultEnv env(Env::Default());
      TestWorld world(kTestNow, &env);
      Register(*world.app);
      const std::string data_path = world.PathOf("Tolvek.Dat");
      WriteFileBytes(data_path, EncodeRecords(old_set));
      c.arm(env);
      world.app->forms.Show(FormId::Calendar);
      auto* form = world.app->forms.As<CalendarForm>(FormId::Calendar);
      if (c.shown) {
        QVERIFY2(form && form->isVisible(), c.what);
        QVERIFY2(world.messages.shown.empty(), c.what);
        QVERIFY(form->board_grid_->CellText(1, 4) == FromRecordText(expected[1][4]));
      } else {
        // As any failure to read the file at start: a message, then the end.
        QCOMPARE(world.messages.shown.size(), std::size_t(1));
        const std::string& text = world.messages.shown.front().text;
        QVERIFY2(text.find("\"" + data_path + "\"") != std::string::npos, text.c_str());
        QCOMPARE(world.end.ended, 1);
      }
      QVERIFY2(ReadRecords(data_path) == (c.shown ? Rolled() : old_set), c.what);
    }
  }
};

QTEST_MAIN(LoadFaultsTest)
#include "load_faults_test.moc"
