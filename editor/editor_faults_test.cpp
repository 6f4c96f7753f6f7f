// Every file operation that storing a change, Add, Delete and Sort make is
// failed in turn, with a full disk, a device error and a refused permission.
// Each time the editor stays up, the user is told which file failed and why,
// and the data file holds the records as they were before the command or as
// they are after it, every one of them whole; the next command goes on from
// there without losing any. Then the power is cut at every file operation of
// the writing commands.
#include <QtTest>

#include <algorithm>
#include <cstring>

#include "tests/support/editor_world.h"

using namespace tolvek;
using namespace tolvek::editor_test;

namespace {

// Not in day order, so that the sort has work to do.
std::vector<ReminderRecord> OldSet() {
  return {DatedRecord(5, 1, 0, "May"), DatedRecord(1, 20, 2, "Jan", "A ", 1990),
          DatedRecord(3, 3, 0, "Mar", "W "), DatedRecord(2, 7, 10, "Feb")};
}

// The records of a file as a sorted list, day numbers left out: a record
// appended before the sort that would compute its day number is the same
// reminder as the one the sort leaves.
std::vector<std::string> Contents(const std::vector<ReminderRecord>& records) {
  std::vector<std::string> out;
  for (ReminderRecord r : records) {
    r.day_no = 0;
    const RecordBytes b = EncodeRecord(r);
    out.emplace_back(reinterpret_cast<const char*>(b.data()), b.size());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The text between the first two quotes of a message: the file named.
std::string NamedFile(const std::string& text) {
  const auto open = text.find('"');
  const auto close = open == std::string::npos ? open : text.find('"', open + 1);
  if (close == std::string::npos) return {};
  return text.substr(open + 1, close - open - 1);
}

struct Command {
  const char* name;
  std::vector<ReminderRecord> records;
  std::function<void(EditorWorld&)> prepare;  // before the faults are armed
  std::function<void(EditorWorld&)> run;
};

void Pick(EditorWorld& w, int row) {
  w.editor->record_grid_->SetRow(row);
  w.editor->record_grid_->on_click();
}

std::vector<Command> Commands() {
  return {
      {"store a change by Next", OldSet(),
       [](EditorWorld& w) {
         Pick(w, 2);
         w.Type({"1", "21", "2", "Jan moved", "A", "1990"});
       },
       [](EditorWorld& w) { w.editor->next_button_->click(); }},
      {"store a new entry by Previous", OldSet(),
       [](EditorWorld& w) { w.Type({"6", "6", "1", "June", "", "0"}); },
       [](EditorWorld& w) { w.editor->previous_button_->click(); }},
      {"Add", OldSet(), [](EditorWorld& w) { w.Type({"4", "1", "3", "April", "M", "0"}); },
       [](EditorWorld& w) { w.editor->add_button_->click(); }},
      {"Add on a changed record", OldSet(),
       [](EditorWorld& w) {
         Pick(w, 3);
         w.Type({"3", "4", "0", "Mar changed", "W", "0"});
       },
       [](EditorWorld& w) { w.editor->add_button_->click(); }},
      {"Delete", OldSet(), [](EditorWorld& w) { Pick(w, 2); },
       [](EditorWorld& w) { w.editor->delete_button_->click(); }},
      {"Sort", OldSet(), {}, [](EditorWorld& w) { w.editor->sort_button_->click(); }},
      {"Delete the only record", {DatedRecord(5, 1, 0, "May")}, [](EditorWorld& w) { Pick(w, 1); },
       [](EditorWorld& w) { w.editor->delete_button_->click(); }},
  };
}

}  // namespace

class EditorFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFailedFileOperationIsReportedAndLosesNothing() {
    int faults = 0;
    for (const Command& command : Commands()) {
      // The records the command leaves when nothing fails.
      std::vector<std::string> after_set;
      bool file_goes = false;
      {
        EditorWorld w(command.records);
        QVERIFY(w.Open());
        if (command.prepare) command.prepare(w);
        command.run(w);
        QVERIFY2(w.world.messages.shown.size() <= 1, command.name);  // only the last record's question
        file_goes = !std::filesystem::exists(w.DataPath());
        after_set = Contents(w.Stored());
      }
      const std::vector<std::string> before_set = Contents(command.records);
      QVERIFY2(file_goes || after_set != before_set || std::string(command.name) == "Sort", command.name);

      for (const int error : {ENOSPC, EIO, EACCES}) {
        for (int nth = 1;; ++nth) {
          const QString where = QString("%1, %2, writing operation %3").arg(command.name)
                                    .arg(std::strerror(error)).arg(nth);
          QVERIFY2(nth < 100, qPrintable(where));
          EditorWorld w(command.records);
          EditorForm* e = w.Open();
          QVERIFY(e);
          if (command.prepare) command.prepare(w);
          w.world.messages.shown.clear();
          w.fault.FailAt(kEveryWritingOp, nth, error);
          command.run(w);
          if (!w.fault.fired()) break;
          ++faults;
          w.fault.Disarm();

          // The message names the file and the reason.
          const auto& shown = w.world.messages.shown;
          const auto failure = std::find_if(shown.begin(), shown.end(), [](const ShownMessage& m) {
            return m.icon == MessageIcon::Critical;
          });
          QVERIFY2(failure != shown.end(), qPrintable(where));
          QVERIFY2(failure->text.find(std::strerror(error)) != std::string::npos, qPrintable(where));
          // In the user's terms: the data file or its folder, never a
          // working file.
          const std::string named = NamedFile(failure->text);
          const bool names_file = named == "Tolvek.Dat" || named == w.world.folder();
          QVERIFY2(names_file, qPrintable(where + ": " + QString::fromStdString(failure->text)));
          QVERIFY2(failure->text.find("Tmp.Tmp") == std::string::npos &&
                       failure->text.find(kSortWorkName) == std::string::npos,
                   qPrintable(where + ": " + QString::fromStdString(failure->text)));
          QCOMPARE(failure->title, std::string("Tolvek"));

          // The data file holds the old or the new records, each whole.
          const bool exists = std::filesystem::exists(w.DataPath());
          if (exists) {
            QVERIFY2(ReadFileBytes(w.DataPath()).size() % kRecordLength == 0, qPrintable(where));
            const auto now = Contents(w.Stored());
            QVERIFY2(now == before_set || now == after_set, qPrintable(where));
            // What the message says was stored is what the file holds.
            const bool says_nothing = failure->text.find("Nothing was stored.") != std::string::npos;
            QVERIFY2(says_nothing == (now == before_set) || before_set == after_set,
                     qPrintable(where + ": " + QString::fromStdString(failure->text)));
          } else {
            QVERIFY2(file_goes, qPrintable(where + ": the data file is gone"));
          }

          if (file_goes) {
            // Deleting the only record ends the program whatever happened.
            QCOMPARE(w.world.end.ended, 1);
            continue;
          }
          QCOMPARE(w.world.end.ended, 0);
          QVERIFY2(w.app().forms.IsLoaded(FormId::Editor), qPrintable(where));
          QVERIFY(!e->Hourglass());
          // The editor goes on from there: a command that stored nothing can
          // be given again as it stands; after one that got through before
          // its failure, a sort changes no record.
          const std::size_t messages = shown.size();
          if (Contents(w.Stored()) == before_set) command.run(w);
          else e->sort_button_->click();
          QVERIFY2(shown.size() == messages, qPrintable(where + ": " + QString::fromStdString(shown.back().text)));
          QVERIFY2(Contents(w.Stored()) == after_set, qPrintable(where));
          QCOMPARE(std::size_t(e->record_count_), w.Stored().size());
          for (int r = 1; r <= e->record_count_; ++r)
            QCOMPARE(e->record_grid_->CellText(r, 3).toStdString(), EventOf(w.Stored()[r - 1]));
          QVERIFY(!std::filesystem::exists(w.world.PathOf(kSortWorkName)));
        }
      }
    }
    qInfo("editor faults injected: %d", faults);
    QVERIFY(faults > 0);
  }

  // The power goes after each file operation of a run of writing commands in
  // turn. After the restart the data file holds the records as some command
  // left them, complete: the last one that returned, or the one that was
  // under way. No command that returned loses its result.
  void aPowerCutAnywhereKeepsEveryReturnedCommand() {
    const std::vector<ReminderRecord> start = OldSet();
    const std::vector<Command> runs[] = {
        {{"store a change by Next", {},
          [](EditorWorld& w) {
            Pick(w, 2);
            w.Type({"1", "21", "2", "Jan moved", "A", "1990"});
          },
          [](EditorWorld& w) { w.editor->next_button_->click(); }},
         {"Add", {}, [](EditorWorld& w) { w.Type({"4", "1", "3", "April", "M", "0"}); },
          [](EditorWorld& w) { w.editor->add_button_->click(); }},
         {"Delete", {}, [](EditorWorld& w) { Pick(w, 2); },
          [](EditorWorld& w) { w.editor->delete_button_->click(); }},
         {"store a new entry by Sort", {},
          [](EditorWorld& w) { w.Type({"2", "1", "0", "February", "", "0"}); },
          [](EditorWorld& w) { w.editor->sort_button_->click(); }}},
        {{"Delete the only record", {}, [](EditorWorld& w) { Pick(w, 1); },
          [](EditorWorld& w) { w.editor->delete_button_->click(); }}},
    };
    int cuts = 0, lost = 0;
    for (const auto& run : runs) {
      const std::vector<ReminderRecord> records =
          run.size() == 1 ? std::vector<ReminderRecord>{start[0]} : start;
      // Runs the commands until the power is out; returns how many returned
      // without a failure.
      auto play = [&](EditorWorld& w, std::vector<std::vector<std::string>>* states) {
        int returned = 0;
        for (const Command& c : run) {
          if (w.fault.power_out()) break;
          if (c.prepare) c.prepare(w);
          const std::size_t before = w.world.messages.shown.size();
          c.run(w);
          const auto& shown = w.world.messages.shown;
          const bool failed = std::any_of(shown.begin() + static_cast<long>(before), shown.end(),
                                          [](const ShownMessage& m) { return m.icon == MessageIcon::Critical; });
          if (failed) break;
          ++returned;
          if (states) states->push_back(Contents(w.Stored()));
        }
        return returned;
      };
      // The record sets (order aside: Sort stores a new entry, then sorts)
      // as each command left them.
      std::vector<std::vector<std::string>> states{Contents(records)};
      int ops = 0;
      {
        EditorWorld w(records);
        QVERIFY(w.Open());
        w.fault.StartPowerLog();
        QCOMPARE(play(w, &states), int(run.size()));
        ops = w.fault.power_ops();
      }
      for (int k = 1; k <= ops; ++k) {
        for (const bool torn : {false, true}) {
          const QString where = QString("%1: power cut after operation %2 of %3%4")
                                    .arg(run.front().name).arg(k).arg(ops).arg(torn ? ", torn" : "");
          EditorWorld w(records);
          QVERIFY(w.Open());
          w.fault.StartPowerLog();
          w.fault.CutPowerAfter(k);
          const int returned = play(w, nullptr);
          QVERIFY2(w.fault.power_out(), qPrintable(where));
          w.app().forms.DestroyAll();
          w.app().files.CloseAll();
          w.fault.ApplyPowerCut(torn);
          ++cuts;
          const std::vector<std::string> now = Contents(w.Stored());  // a missing file holds none
          QVERIFY2(ReadFileBytes(w.DataPath()).size() % kRecordLength == 0, qPrintable(where));
          const bool kept = now == states[static_cast<std::size_t>(returned)] ||
                            (returned + 1 < int(states.size()) && now == states[static_cast<std::size_t>(returned) + 1]);
          if (!kept) ++lost;
          QVERIFY2(kept, qPrintable(where + QString(": %1 commands had returned").arg(returned)));
          QVERIFY2(!std::filesystem::exists(w.world.PathOf(kSortWorkName)) || returned < int(run.size()),
                   qPrintable(where));
        }
      }
    }
    qInfo("power cuts tried: %d, runs that lost records: %d", cuts, lost);
    QVERIFY(cuts > 0);
  }
};

QTEST_MAIN(EditorFaultsTest)
#include "editor_faults_test.moc"
