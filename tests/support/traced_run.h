// For tests that kill a helper program at one of its system calls: the
// helper gets ready, says "ready" and waits for a line on its input; strace
// attaches to it then, so that only the calls of what the helper does next
// are counted, and kills it at call number nth of one kind.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

namespace tolvek {

// Whether a tracer is attached to the process.
inline bool Traced(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("TracerPid:")) return line.mid(10).trimmed() != "0";
  return false;
}

struct DriverOutcome {
  bool killed = false;
  QString error;  // empty when the helper got through or was killed
};

// Runs the helper program with args; with a syscall name, under strace that
// kills it at call number nth of that kind made after "ready".
inline DriverOutcome RunDriver(const QString& program, const QStringList& args,
                               const QString& syscall = {}, int nth = 0) {
  DriverOutcome out;
  QProcess driver;
  driver.setProcessChannelMode(QProcess::SeparateChannels);
  driver.start(program, args);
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

}  // namespace tolvek
