// The program's real windows killed at every file operation of the start
// (the roll-forward), storing a change, Add and Delete. After each kill the
// data file holds the records as they were or as the command leaves them,
// each one whole (the start may have moved some reminders on and not yet the
// others); and the next start comes up on it without a message and takes no
// leftover file for data.
//
// The driver gets ready and waits; strace attaches to it then, so that only
// the command's own calls are counted, and kills it at the N-th call of one
// kind, for N = 1, 2, ... until the command gets through.
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <filesystem>

#include "store/record.h"
#include "store/text.h"
#include "tests/support/records.h"
#include "tests/support/traced_run.h"

using namespace tolvek;

namespace {

// Each moves at the first start on 10 March and stays at any later one.
std::string Rolling() {
  return EncodeRecords({MakeRecord(3, 5, 40, "Monthly rent", "M ", 0, 64),
                        MakeRecord(3, 3, 3, "Weekly choir", "W ", 0, 62),
                        MakeRecord(1, 1, 0, "Daily pills", "D ", 0, 1),
                        MakeRecord(3, 12, 5, "Birthday", "A ", 1990, 72), MakeRecord(3, 11, 2, "Dentist")});
}

// Day numbers as this year gives them: a start rewrites them unchanged.
std::string Settled() {
  return EncodeRecords({MakeRecord(5, 1, 0, "May", "  ", 0, 121), MakeRecord(1, 20, 2, "Jan", "A ", 1990, 20),
                        MakeRecord(3, 12, 0, "Mar", "  ", 0, 71), MakeRecord(2, 7, 10, "Feb", "  ", 0, 38)});
}

// Runs the driver's command on folder; with a syscall name, under strace
// that kills it at call number nth of that kind made by the command.
DriverOutcome Run(const QString& folder, const QString& command, const QString& syscall = {},
                  int nth = 0) {
  return RunDriver(TOLVEK_DRIVER, {folder, command}, syscall, nth);
}

// Slot by slot, each record whole and either as before or as after.
bool RecordByRecord(const std::string& data, const std::string& before, const std::string& after) {
  if (data.size() != before.size() || before.size() != after.size()) return false;
  for (std::size_t at = 0; at < data.size(); at += kRecordLength) {
    const std::string d = data.substr(at, kRecordLength);
    if (d != before.substr(at, kRecordLength) && d != after.substr(at, kRecordLength)) return false;
  }
  return true;
}

// File operations of every kind the program makes, as the kernel names them.
const QStringList kCalls = {"openat", "newfstatat", "fstat", "pread64", "pwrite64", "fsync",
                            "rename", "unlink",     "flock", "close"};

}  // namespace

class ProgramCrashTest : public QObject {
  Q_OBJECT

 private slots:
  void killedAtAnyFileOperationNoRecordIsLost_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("settled");  // the records a start rewrites unchanged
    QTest::newRow("start") << "start" << false;
    QTest::newRow("store a change") << "store" << true;
    QTest::newRow("Add") << "add" << true;
    QTest::newRow("Delete") << "delete" << true;
    QTest::newRow("Delete the only record") << "delete-only" << true;
  }

  void killedAtAnyFileOperationNoRecordIsLost() {
    if (QStandardPaths::findExecutable("strace").isEmpty()) QSKIP("strace is not installed");
    QFETCH(QString, command);
    QFETCH(bool, settled);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const std::string before =
        command == "delete-only" ? Settled().substr(0, kRecordLength) : settled ? Settled() : Rolling();
    // Leftovers of an earlier run that must never be taken for data.
    const std::string stray =
        EncodeRecords({MakeRecord(1, 5, 0, "stray 1", "  ", 0, 5), MakeRecord(1, 6, 0, "stray 2", "  ", 0, 6)});
    int run = 0;
    auto prepare = [&] {
      const QString folder = root.path() + "/run" + QString::number(++run);
      QDir().mkpath(folder);
      WriteFileBytes((folder + "/Tolvek.Dat").toStdString(), before);
      WriteFileBytes((folder + "/Tmp.Tmp").toStdString(), stray);
      WriteFileBytes((folder + "/Tolvek.Dat.new").toStdString(), stray);
      return folder;
    };

    // Undisturbed, the command leaves the new records (or no file at all).
    const QString clean = prepare();
    const DriverOutcome first = Run(clean, command);
    QVERIFY2(first.error.isEmpty() && !first.killed, qPrintable(first.error));
    const bool file_goes = !QFile::exists(clean + "/Tolvek.Dat");
    const std::string after = ReadFileBytes((clean + "/Tolvek.Dat").toStdString());
    QVERIFY(file_goes || after != before);

    int kills = 0;
    for (const QString& call : kCalls) {
      for (int nth = 1;; ++nth) {
        const QString where = QString("%1 killed at %2 #%3").arg(command, call).arg(nth);
        QVERIFY2(nth < 300, qPrintable(where));
        const QString folder = prepare();
        const DriverOutcome o = Run(folder, command, call, nth);
        QVERIFY2(o.error.isEmpty(), qPrintable(where + ": " + o.error));
        const bool exists = QFile::exists(folder + "/Tolvek.Dat");
        const std::string data = ReadFileBytes((folder + "/Tolvek.Dat").toStdString());
        const bool whole_set = data == before || data == after ||
                               (!settled && RecordByRecord(data, before, after));
        QVERIFY2(exists ? whole_set : file_goes,
                 qPrintable(where + QString(": %1 bytes").arg(data.size())));
        if (!o.killed) break;
        ++kills;
        // The next start comes up on what was left, without a message, and
        // the data file holds the same records afterwards.
        const DriverOutcome again = Run(folder, "start");
        QVERIFY2(again.error.isEmpty() && !again.killed, qPrintable(where + ", then start: " + again.error));
        const std::string restarted = ReadFileBytes((folder + "/Tolvek.Dat").toStdString());
        if (!exists) QVERIFY2(restarted.empty(), qPrintable(where));
        else if (settled) QVERIFY2(restarted == data, qPrintable(where));
        else QVERIFY2(restarted == after, qPrintable(where));
      }
    }
    qInfo("%s: %d kill points", qPrintable(command), kills);
    QVERIFY(kills > 0);
  }
};

QTEST_MAIN(ProgramCrashTest)
#include "program_crash_test.moc"
