// The sort killed at every file operation it makes: "Tolvek.Dat" must hold
// either the old or the new complete set of records each time, and a sort
// run afterwards in the same folder must not take any leftover for data.
//
// The driver opens the editor and waits; strace attaches to it then, so
// that only the sort's own calls are counted, and kills it at the N-th call
// of one kind, for N = 1, 2, ... until the sort gets through.
#include <signal.h>

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "tests/support/editor_world.h"
#include "tests/support/traced_run.h"

using namespace tolvek;
using namespace tolvek::editor_test;

namespace {

// No ties, so that sorting the sorted set again leaves it as it is.
std::vector<ReminderRecord> OldSet() {
  return {DatedRecord(5, 1, 0, "May"),         MakeRecord(13, 2, 0, "Thirteen", "  ", 0, 400),
          DatedRecord(1, 20, 0, "Jan", "A "), DatedRecord(3, 3, 0, "Mar"),
          DatedRecord(12, 900, 0, "Far"),     DatedRecord(2, 7, 3, "Feb", "W ", 1970)};
}

// Runs the driver on folder; with a syscall name, under strace that kills it
// at call number nth of that kind made by the sort.
DriverOutcome RunSort(const QString& folder, const QString& syscall = {}, int nth = 0) {
  return RunDriver(TOLVEK_SORT_DRIVER, {folder}, syscall, nth);
}

}  // namespace

class EditorSortCrashTest : public QObject {
  Q_OBJECT

 private slots:
  void killedAtAnyFileOperationTheDataFileIsOldOrNewAndComplete() {
    if (QStandardPaths::findExecutable("strace").isEmpty()) QSKIP("strace is not installed");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const std::string old_bytes = EncodeRecords(OldSet());
    // A longer "Tmp.Tmp" from an earlier sort lies in the folder as well.
    const std::string old_tmp =
        EncodeRecords({DatedRecord(1, 1, 0, "t1"), DatedRecord(1, 2, 0, "t2"), DatedRecord(1, 3, 0, "t3"),
                       DatedRecord(1, 4, 0, "t4"), DatedRecord(1, 5, 0, "t5"), DatedRecord(1, 6, 0, "t6"),
                       DatedRecord(1, 7, 0, "t7"), DatedRecord(1, 8, 0, "t8")});
    int run = 0;
    auto prepare = [&] {
      const QString folder = root.path() + "/run" + QString::number(++run);
      QDir().mkpath(folder);
      WriteFileBytes(folder.toStdString() + "/Tolvek.Dat", old_bytes);
      WriteFileBytes(folder.toStdString() + "/Tmp.Tmp", old_tmp);
      return folder;
    };

    // The sort undisturbed gives the new set.
    const QString clean = prepare();
    const DriverOutcome first = RunSort(clean);
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QVERIFY(!first.killed);
    const std::string new_bytes = ReadFileBytes(clean.toStdString() + "/Tolvek.Dat");
    QCOMPARE(Events(ReadRecords(clean.toStdString() + "/Tolvek.Dat")),
             (std::vector<std::string>{"Thirteen", "Jan", "Feb", "Mar", "May", "Far"}));
    QVERIFY(new_bytes != old_bytes);

    // Every file operation the sort makes, each of its calls in turn.
    const QString calls[] = {"openat", "newfstatat", "pread64", "pwrite64",
                             "fsync",  "close",      "rename"};
    int kills = 0;
    for (const QString& call : calls) {
      for (int nth = 1;; ++nth) {
        QVERIFY2(nth < 200, qPrintable(call));
        const QString folder = prepare();
        const DriverOutcome o = RunSort(folder, call, nth);
        QVERIFY2(o.error.isEmpty(), qPrintable(call + ": " + o.error));
        const std::string data = ReadFileBytes(folder.toStdString() + "/Tolvek.Dat");
        QVERIFY2(data == old_bytes || data == new_bytes,
                 qPrintable(QString("killed at %1 #%2: %3 bytes").arg(call).arg(nth).arg(data.size())));
        if (!o.killed) break;
        ++kills;
        // A sort after the crash starts from whatever was left behind and
        // finishes with the new set, taking no leftover for data.
        const DriverOutcome again = RunSort(folder);
        QVERIFY2(again.error.isEmpty() && !again.killed, qPrintable(again.error));
        QCOMPARE(ReadFileBytes(folder.toStdString() + "/Tolvek.Dat"), new_bytes);
        QVERIFY(!QFile::exists(folder + "/" + kSortWorkName));
      }
    }
    // Writes of both files, the two flushes and the rename were among them.
    QVERIFY2(kills >= 14, qPrintable(QString::number(kills)));
  }
};

QTEST_MAIN(EditorSortCrashTest)
#include "editor_sort_crash_test.moc"
