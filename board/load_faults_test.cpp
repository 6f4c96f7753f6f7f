// The main window's load when writing the data file fails part-way through
// the roll-forward: each record is either moved on or as it was, each one
// whole; the user is told which file failed and why; and the board still
// comes up, built from what the file holds.
#include <QtTest>

#include <cerrno>
#include <cstring>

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
  DueTable due = CollectDue(w.data, w.dates, kTestNow.year, w.Count());
  BoardRows rows = EmptyBoardRows();
  OrderDue(due, w.dates.TodayNo, kTestNow.year, rows);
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
  void aFailedRollForwardWriteIsReportedAndTheBoardStillComesUp() {
    const std::vector<ReminderRecord> old_set = Stored();
    const std::vector<ReminderRecord> rolled = Rolled();
    for (std::size_t i = 0; i < old_set.size(); ++i) QVERIFY2(!(rolled[i] == old_set[i]), "a record that does not move");

    int faults = 0;
    for (const int error : {ENOSPC, EIO, EACCES}) {
      // The n-th write fails once; with `sticky` every write from it on.
      for (const bool sticky : {false, true}) {
        for (int nth = 1;; ++nth) {
          const QString where = QString("%1, write %2%3").arg(std::strerror(error)).arg(nth)
                                    .arg(sticky ? " and on" : "");
          FaultEnv env(Env::Default());
          TestWorld world(kTestNow, &env);
          Register(*world.app);
          WriteFileBytes(world.PathOf("Tolvek.Dat"), EncodeRecords(old_set));
          env.FailAt(unsigned(FileOp::Write), nth, error, sticky);
          world.app->forms.Show(FormId::Calendar);
          if (!env.fired()) {
            QCOMPARE(nth, int(old_set.size()) + 1);
            break;
          }
          ++faults;
          auto* form = world.app->forms.As<CalendarForm>(FormId::Calendar);
          QVERIFY2(form && form->isVisible(), qPrintable(where));
          QCOMPARE(world.end.ended, 0);

          QCOMPARE(world.messages.shown.size(), std::size_t(1));
          const ShownMessage& m = world.messages.shown.front();
          const std::string data_path = world.PathOf("Tolvek.Dat");
          QVERIFY2(m.text.find("\"" + data_path + "\"") != std::string::npos, m.text.c_str());
          QVERIFY2(m.text.find(std::strerror(error)) != std::string::npos, m.text.c_str());
          QCOMPARE(m.title, std::string("Tolvek"));

          // The records before the failed one are moved on, the others not.
          const std::vector<ReminderRecord> disk = ReadRecords(data_path);
          QCOMPARE(ReadFileBytes(data_path).size(), old_set.size() * kRecordLength);
          for (std::size_t i = 0; i < old_set.size(); ++i) {
            const bool moved = int(i) + 1 < nth;
            QVERIFY2(disk[i] == (moved ? rolled[i] : old_set[i]),
                     qPrintable(where + QString(": slot %1").arg(i + 1)));
          }
          // The board is what the file now holds gives.
          const BoardRows expected = BoardOf(disk);
          for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 5; ++c)
              QVERIFY2(form->board_grid_->CellText(r, c) == FromRecordText(expected[r][c]),
                       qPrintable(where + QString(": row %1").arg(r)));

          // The next start moves the rest on.
          env.Disarm();
          world.app->files.CloseAll();
          world.app->forms.Unload(FormId::Calendar);
          world.app->forms.Show(FormId::Calendar);
          QCOMPARE(world.messages.shown.size(), std::size_t(1));
          QVERIFY(ReadRecords(data_path) == rolled);
        }
      }
    }
    QCOMPARE(faults, 3 * 2 * int(old_set.size()));
    qInfo("roll-forward faults injected: %d", faults);
  }
};

QTEST_MAIN(LoadFaultsTest)
#include "load_faults_test.moc"
