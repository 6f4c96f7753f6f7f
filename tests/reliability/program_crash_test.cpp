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
#include <fstream>

#include "store/record.h"
#include "store/text.h"

using namespace tolvek;

namespace {

ReminderRecord Rec(int day_no, int month, int day, int warn, const std::string& event,
                   const std::string& repeat = "  ", int ann = 0) {
  ReminderRecord r;
  r.DayNo = static_cast<std::int16_t>(day_no);
  r.Month = static_cast<std::int16_t>(month);
  r.Day = static_cast<std::int16_t>(day);
  r.Warn = static_cast<std::int16_t>(warn);
  r.Event = FixedWidth<30>(event);
  r.Repeat = FixedWidth<2>(repeat);
  r.Ann = static_cast<std::int16_t>(ann);
  return r;
}

std::string Encode(const std::vector<ReminderRecord>& records) {
  std::string bytes;
  for (const ReminderRecord& r : records) {
    const RecordBytes b = EncodeRecord(r);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

std::string Bytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const QString& path, const std::string& bytes) {
  std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each moves at the first start on 10 March and stays at any later one.
std::string Rolling() {
  return Encode({Rec(64, 3, 5, 40, "Monthly rent", "M "), Rec(62, 3, 3, 3, "Weekly choir", "W "),
                 Rec(1, 1, 1, 0, "Daily pills", "D "), Rec(72, 3, 12, 5, "Birthday", "A ", 1990),
                 Rec(0, 3, 11, 2, "Dentist")});
}

// Day numbers as this year gives them: a start rewrites them unchanged.
std::string Settled() {
  return Encode({Rec(121, 5, 1, 0, "May"), Rec(20, 1, 20, 2, "Jan", "A ", 1990),
                 Rec(71, 3, 12, 0, "Mar"), Rec(38, 2, 7, 10, "Feb")});
}

bool Traced(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("TracerPid:")) return line.mid(10).trimmed() != "0";
  return false;
}

struct Outcome {
  bool killed = false;
  QString error;
};

// Runs the driver's command on folder; with a syscall name, under strace
// that kills it at call number nth of that kind made by the command.
Outcome Run(const QString& folder, const QString& command, const QString& syscall = {}, int nth = 0) {
  Outcome out;
  QProcess driver;
  driver.setProcessChannelMode(QProcess::SeparateChannels);
  driver.start(TOLVEK_DRIVER, {folder, command});
  if (!driver.waitForStarted(10000)) return {false, "driver did not start"};
  while (!driver.canReadLine()) {
    if (!driver.waitForReadyRead(30000))
      return {false, "driver never got ready: " + QString::fromUtf8(driver.readAllStandardError())};
  }
  if (driver.readLine().trimmed() != "ready") return {false, "driver said something else"};

  QProcess tracer;
  if (!syscall.isEmpty()) {
    const QString inject = QString("inject=%1:signal=KILL:when=%2").arg(syscall).arg(nth);
    tracer.start("strace", {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscall, "-e", inject,
                            "-p", QString::number(driver.processId())});
    if (!tracer.waitForStarted(10000)) return {false, "strace did not start"};
    QElapsedTimer waited;
    waited.start();
    while (!Traced(driver.processId())) {
      if (waited.elapsed() > 20000) return {false, "strace never attached"};
      QThread::msleep(5);
    }
  }
  driver.write("go\n");
  driver.closeWriteChannel();
  if (!driver.waitForFinished(60000)) {
    driver.kill();
    return {false, "driver hung"};
  }
  if (!syscall.isEmpty()) tracer.waitForFinished(20000);
  out.killed = driver.exitStatus() == QProcess::CrashExit;
  if (!out.killed && driver.exitCode() != 0)
    out.error = QString("driver failed (%1): ").arg(driver.exitCode()) +
                QString::fromUtf8(driver.readAllStandardError());
  return out;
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
    const std::string stray = Encode({Rec(5, 1, 5, 0, "stray 1"), Rec(6, 1, 6, 0, "stray 2")});
    int run = 0;
    auto prepare = [&] {
      const QString folder = root.path() + "/run" + QString::number(++run);
      QDir().mkpath(folder);
      WriteBytes(folder + "/Tolvek.Dat", before);
      WriteBytes(folder + "/Tmp.Tmp", stray);
      WriteBytes(folder + "/Tolvek.Dat.new", stray);
      return folder;
    };

    // Undisturbed, the command leaves the new records (or no file at all).
    const QString clean = prepare();
    const Outcome first = Run(clean, command);
    QVERIFY2(first.error.isEmpty() && !first.killed, qPrintable(first.error));
    const bool file_goes = !QFile::exists(clean + "/Tolvek.Dat");
    const std::string after = Bytes(clean + "/Tolvek.Dat");
    QVERIFY(file_goes || after != before);

    int kills = 0;
    for (const QString& call : kCalls) {
      for (int nth = 1;; ++nth) {
        const QString where = QString("%1 killed at %2 #%3").arg(command, call).arg(nth);
        QVERIFY2(nth < 300, qPrintable(where));
        const QString folder = prepare();
        const Outcome o = Run(folder, command, call, nth);
        QVERIFY2(o.error.isEmpty(), qPrintable(where + ": " + o.error));
        const bool exists = QFile::exists(folder + "/Tolvek.Dat");
        const std::string data = Bytes(folder + "/Tolvek.Dat");
        const bool whole_set = data == before || data == after ||
                               (!settled && RecordByRecord(data, before, after));
        QVERIFY2(exists ? whole_set : file_goes,
                 qPrintable(where + QString(": %1 bytes").arg(data.size())));
        if (!o.killed) break;
        ++kills;
        // The next start comes up on what was left, without a message, and
        // the data file holds the same records afterwards.
        const Outcome again = Run(folder, "start");
        QVERIFY2(again.error.isEmpty() && !again.killed, qPrintable(where + ", then start: " + again.error));
        const std::string restarted = Bytes(folder + "/Tolvek.Dat");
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
