/*
 * Starts a separate D-Bus session daemon for a test and calls services on it through the gdbus
 * command. The bus object holds the address and process id that the daemon prints; the test passes
 * the address to the call function, which returns the exit code and both output streams. The bus
 * object must outlive the calls made on it.
 */
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <csignal>
#include <string>

// A message bus of its own for one test, ended with it.
class PrivateBus {
public:
  PrivateBus()
  {
    QProcess daemon;
    daemon.start("dbus-daemon",
                 {"--session", "--fork", "--nosyslog", "--print-address=1", "--print-pid=1"});
    // With --fork the started process exits once the daemon runs in the background, so this waits
    // for the launcher and its output, not for the daemon's end.
    daemon.waitForFinished(10000);
    const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split('\n');
    // Address first, process id second. With less output the address stays empty and pid stays 0,
    // which a test can check.
    if (lines.size() >= 2) {
      address = lines[0].trimmed();
      pid = lines[1].trimmed().toInt();
    }
  }
  ~PrivateBus()
  {
    // The guard matters: kill with pid 0 would signal this process's own group.
    if (pid > 0) ::kill(pid, SIGTERM);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  QString address;
  int pid = 0;
};

struct TBusCallResult {
  int exitCode = -1;
  std::string out, err;
};

// Calls a member of the service through gdbus on the bus while this process goes on
// handling its events (it may serve the call itself).
inline TBusCallResult CallOverBus(const QString& busAddress, const QString& service,
                                  const QString& path, const QString& member,
                                  const QStringList& args = {})
{
  QProcess gdbus;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
  gdbus.setProcessEnvironment(environment);
  gdbus.start("gdbus", QStringList{"call", "--session", "--dest", service, "--object-path", path,
                                   "--method", member} +
                           args);
  QElapsedTimer timer;
  timer.start();
  // Blocking here instead would keep a service living in this process from answering until the
  // wait ran out.
  while (gdbus.state() != QProcess::NotRunning && timer.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  gdbus.waitForFinished(1000);
  return {gdbus.exitStatus() == QProcess::NormalExit ? gdbus.exitCode() : -1,
          QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed().toStdString(),
          QString::fromUtf8(gdbus.readAllStandardError()).toStdString()};
}
