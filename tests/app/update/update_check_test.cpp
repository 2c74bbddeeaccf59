/*
 * Runs TUpdateChecker against real sockets on the loopback interface: an openssl child process
 * answers complete checks, and a plain listener that never replies serves for stopping and for the
 * start conditions. The checker is steered through the global GeneralSettings, which both fixtures
 * reset in SetUp. Its output lands in two recorders, one for console lines and one for message
 * boxes. Results arrive through the Qt event loop, so tests wait on the CheckHandled signal before
 * they look at the recorders.
 */
#include "app/update/update_check.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <chrono>

#include <gtest/gtest.h>

#include "app/settings/settings_values.h"
#include "framework/program/services.h"
#include "framework/program/version.h"
#include "framework/text/date_time.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kOpenSsl = "/usr/bin/openssl";

class QtEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    // QCoreApplication keeps references to argc and argv, so they are static and outlive it.
    static int argc = 1;
    static char name[] = "app_update_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QCoreApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

private:
  QCoreApplication* app_ = nullptr;
};
// The initialiser registers the environment before main runs. GoogleTest owns the object from then
// on and deletes it, so nothing else may.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

struct TConsoleLine {
  std::string text;
  int priority;
  // Lets tests compare a whole vector of lines, text and priority together.
  bool operator==(const TConsoleLine&) const = default;
};

class RecordingServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    // The priority is kept because the tests tell lines starting with "Error:" (0) from the other
    // messages (1).
    lines.push_back({text, priority});
  }
  std::vector<TConsoleLine> lines;
};

class RecordingMessages : public TUpdateMessages {
public:
  void ShowMessage(const std::string& title, const std::string& text, TIcon icon) override
  {
    // Title, text and icon are joined by bars; an empty text leaves two bars in a row, as in
    // "title||information".
    shown.push_back(title + "|" + text + (icon == TIcon::Error ? "|error" : "|information"));
  }
  bool AskYesNo(const std::string& title, const std::string& text) override
  {
    asked.push_back(title + "|" + text);
    return answerYes;
  }
  void OpenDownloadPage(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> shown, asked, opened;
  // The default answer is yes, which is what leads the checker on to OpenDownloadPage.
  bool answerYes = true;
};

// Runs openssl with the arguments in the folder; true when it succeeded.
bool RunOpenSsl(const QString& folder, const QStringList& arguments)
{
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(kOpenSsl, arguments);
  // The exit code means something only after a normal exit, so a crash is ruled out first. A
  // program that could not be started fails at the wait.
  return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// A free port of the loopback interface.
quint16 FreePort()
{
  QTcpServer probe;
  // Port 0 lets the system pick a free one. The probe closes on return, so the number is only
  // likely to be free still; Serve checks that its own server got it.
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A test authority, a server certificate it signed for "localhost", a self-signed one,
// and an openssl TLS web server on the loopback interface answering with a complete
// HTTP response stored in a file.
class TlsServerTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL(kOpenSsl);
    InstallMainServices(&console);
    folder = QString::fromStdString(dir.Str());
    // The -nodes option leaves the keys unencrypted, so openssl never stops to ask for a
    // passphrase.
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // The host name is matched against subjectAltName, so the signed certificate has to carry
    // localhost there.
    QFile ext(folder + "/server.ext");
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    ext.write(
        "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    ext.close();
    // The authority comes first and the signing request second, because the signing step reads the
    // files of both.
    ASSERT_TRUE(RunOpenSsl(folder, QStringList{"req", "-x509"} + ec +
                                       QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days",
                                                   "2", "-subj", "/CN=Morvane Test Authority"}));
    ASSERT_TRUE(RunOpenSsl(folder, QStringList{"req"} + ec +
                                       QStringList{"-keyout", "server.key", "-out", "server.csr",
                                                   "-subj", "/CN=localhost"}));
    ASSERT_TRUE(RunOpenSsl(
        folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"}));
    // It carries the same host name as the signed certificate, so a refusal can only come from the
    // missing signature of the authority.
    ASSERT_TRUE(RunOpenSsl(
        folder, QStringList{"req", "-x509"} + ec +
                    QStringList{"-keyout", "self.key", "-out", "self.pem", "-days", "2", "-subj",
                                "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"}));
    ResetSettingsValues();
  }
  void TearDown() override
  {
    // GoogleTest runs TearDown even when SetUp or the test gave up early, so the server may never
    // have been started.
    if (server.state() != QProcess::NotRunning) {
      server.kill();
      // Waiting makes sure the process has ended before its working folder is removed along with
      // the fixture.
      server.waitForFinished(10000);
    }
    InstallMainServices(nullptr);
  }

  // Starts the server with the certificate pair ("server" or "self") serving a version
  // file with the text, and points the host setting at it.
  void Serve(const QString& pair, const QByteArray& versionFile,
             const QByteArray& status = "200 OK")
  {
    // With -HTTP the server sends the file as it stands, so the status line and headers have to be
    // written into it. That also lets a test choose the status.
    QFile file(folder + "/qxinfo.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("HTTP/1.0 " + status +
               "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(versionFile.size()) + "\r\n\r\n" + versionFile);
    file.close();
    const quint16 port = FreePort();
    server.setWorkingDirectory(folder);
    server.start(kOpenSsl, {"s_server", "-accept", QString("127.0.0.1:%1").arg(port), "-cert",
                            pair + ".pem", "-key", pair + ".key", "-HTTP", "-quiet"});
    ASSERT_TRUE(server.waitForStarted(10000));
    bool listening = false;
    // A started process is not yet a listening one, so connections are tried up to 100 times, each
    // with a wait of up to 200 ms and a pause of 50 ms: at most about 25 seconds.
    for (int attempt = 0; attempt < 100 && !listening; ++attempt) {
      QTcpSocket probe;
      probe.connectToHost(QHostAddress::LocalHost, port);
      listening = probe.waitForConnected(200);
      if (!listening) QThread::msleep(50);
    }
    ASSERT_TRUE(listening) << "the TLS test server did not start";
    // A connection alone does not prove that our server took it. If another program holds the
    // port, openssl cannot bind it and exits.
    ASSERT_EQ(server.state(), QProcess::Running) << "another program holds the port";
    GeneralSettings.updateHost = "localhost:" + std::to_string(port);
  }

  QList<QSslCertificate> Authority() const { return QSslCertificate::fromPath(folder + "/ca.pem"); }

  // Runs the command and waits for its result to be handled.
  void CheckAndWait(TUpdateChecker& checker)
  {
    // The spy has to exist before the check starts, or the signal could be missed. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    QSignalSpy handled(&checker, &TUpdateChecker::CheckHandled);
    checker.ActionGetLatestVersionExecute();
    ASSERT_TRUE(checker.Running());
    ASSERT_TRUE(handled.wait(60000));
  }

  TempFolder dir;
  QString folder;
  QProcess server;
  RecordingServices console;
  RecordingMessages messages;
};

TEST_F(TlsServerTest, TrustedServerIsReadAndANewerVersionOffersTheDownloadPage)
{
  Serve("server", "<qxinfo>\n<latestversion> 99.0.0.0 </latestversion>\n</qxinfo>\n");
  TUpdateChecker checker(messages);
  checker.SetExtraAuthorities(Authority());
  // An old date shows that the check writes a new one: the final comparison passes only if it
  // moved from 2020 to beyond the start of 2025.
  GeneralSettings.updateCheckDate = EncodeDate(2020, 1, 1);
  CheckAndWait(checker);
  EXPECT_FALSE(checker.Running());
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0],
            "There is a new version available: 99.0.0.0|You are running version " +
                ProgramFileVersion() + "\r\nDo you want to be directed to the download web page?");
  EXPECT_EQ(messages.opened,
            std::vector<std::string>{"https://" + GeneralSettings.updateHost + "/download.htm"});
  EXPECT_TRUE(console.lines.empty());
  EXPECT_GT(GeneralSettings.updateCheckDate, EncodeDate(2025, 1, 1));
}

TEST_F(TlsServerTest, SelfSignedServerIsRefused)
{
  Serve("self", "<latestversion>99.0.0.0</latestversion>");
  TUpdateChecker checker(messages);
  // The authority is known here as well, so the handshake fails because of the certificate the
  // server shows and not for want of an authority.
  checker.SetExtraAuthorities(Authority());
  CheckAndWait(checker);
  EXPECT_TRUE(messages.asked.empty());
  // A check started by command puts its general failure text in a message box, so only the
  // handshake error reaches the console.
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_TRUE(console.lines[0].text.starts_with("Error: SSL handshake failed"))
      << console.lines[0].text;
  EXPECT_EQ(console.lines[0].priority, 0);
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{"Could not get latest version information from Morvane "
                                     "website|Check your internet connection|error"});
}

TEST_F(TlsServerTest, HttpErrorStatusGivesTheErrorLineWithItsCode)
{
  // The body holds a readable newer version, so the absence of a question shows that an error
  // status keeps the body from being used.
  Serve("server", "<latestversion>99.0.0.0</latestversion>", "404 Not Found");
  TUpdateChecker checker(messages);
  checker.SetExtraAuthorities(Authority());
  CheckAndWait(checker);
  ASSERT_FALSE(console.lines.empty());
  EXPECT_EQ(console.lines[0], (TConsoleLine{"Error: Not Found 404", 0}));
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(TlsServerTest, SilentChecksSpeakOnlyAboutFailuresAndNewVersions)
{
  // The same version: nothing anywhere.
  Serve("server",
        QByteArray("<latestversion>") + ProgramFileVersion().c_str() + "</latestversion>");
  TUpdateChecker checker(messages);
  checker.SetExtraAuthorities(Authority());
  // Period 0 makes a check due at every activation, whatever the date of the last one.
  GeneralSettings.updatePeriod = 0;
  QSignalSpy handled(&checker, &TUpdateChecker::CheckHandled);
  checker.FirstActivation();
  ASSERT_TRUE(handled.wait(60000));
  EXPECT_TRUE(console.lines.empty());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(messages.asked.empty());

  // A malformed version: one console line, no message box, no crash.
  checker.ProcessUpdateString("<latestversion>4.one.0.0</latestversion>", true);
  const std::vector<TConsoleLine> expected{
      {"Information received from website, but could not read the latest version number", 1}};
  EXPECT_EQ(console.lines, expected);
}

TEST_F(TlsServerTest, FailedSilentCheckWritesTwoConsoleLines)
{
  Serve("self", "<latestversion>99.0.0.0</latestversion>");
  // No extra authority is set, so the handshake with the self-signed server fails and the failure
  // path runs.
  TUpdateChecker checker(messages);
  GeneralSettings.updatePeriod = 0;
  QSignalSpy handled(&checker, &TUpdateChecker::CheckHandled);
  checker.FirstActivation();
  ASSERT_TRUE(handled.wait(60000));
  ASSERT_EQ(console.lines.size(), 2u);
  EXPECT_TRUE(console.lines[0].text.starts_with("Error: "));
  EXPECT_EQ(console.lines[1],
            (TConsoleLine{"Could not get latest version information from Morvane website", 1}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TlsServerTest, CommandPressedTwiceStartsOneCheck)
{
  Serve("server", "<latestversion>0.0.0.1</latestversion>");
  TUpdateChecker checker(messages);
  checker.SetExtraAuthorities(Authority());
  QSignalSpy handled(&checker, &TUpdateChecker::CheckHandled);
  checker.ActionGetLatestVersionExecute();
  // The event loop has not run since the first call, so that check is still under way and this
  // call must not start another.
  checker.ActionGetLatestVersionExecute();
  ASSERT_TRUE(handled.wait(60000));
  // Gives a second result time to arrive. Running into the timeout is the expected outcome, so the
  // return value is not tested.
  handled.wait(300);
  EXPECT_EQ(handled.count(), 1);
  EXPECT_EQ(messages.shown, std::vector<std::string>{
                                "You are running the latest version of Morvane.||information"});
}

class UpdateCheckTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetSettingsValues();
    InstallMainServices(&console);
  }
  void TearDown() override { InstallMainServices(nullptr); }
  RecordingServices console;
  RecordingMessages messages;
};

// A server that takes the connection and never answers: closing stops the check at
// once instead of waiting for the transfer.
TEST_F(UpdateCheckTest, ClosingStopsAHangingCheckWithoutWaitingForIt)
{
  QTcpServer silentServer;
  // The system completes incoming connections for a listening socket even if nobody accepts them,
  // so the client connects and then waits for an answer that never comes.
  ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost, 0));
  GeneralSettings.updateHost = "127.0.0.1:" + std::to_string(silentServer.serverPort());
  QElapsedTimer elapsed;
  {
    TUpdateChecker checker(messages);
    checker.ActionGetLatestVersionExecute();
    ASSERT_TRUE(checker.Running());
    QThread::msleep(200);
    elapsed.start();
    checker.Stop();
    EXPECT_FALSE(checker.Running());
  }
  EXPECT_LT(elapsed.elapsed(), 10000);  // the transfer itself would wait 30 s
  const std::vector<TConsoleLine> expected{
      {"Checking for updates, please wait while we close all connections...", 1}};
  EXPECT_EQ(console.lines, expected);
  // Delivers whatever the stopped check may have left in the event queue; none of it may open a
  // message box.
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(UpdateCheckTest, AutomaticStartFollowsThePeriodAndNeedsAHost)
{
  QTcpServer silentServer;
  ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost, 0));
  const std::string host = "127.0.0.1:" + std::to_string(silentServer.serverPort());
  struct TCase {
    const char* name;
    std::string host;
    int32_t period;
    double daysSinceCheck;
    bool starts;
  };
  // A check is due once the days since the last one reach the period: 30 of 30 starts, 29 of 30
  // does not. Period 0 is due at once, and a negative period never is.
  for (const TCase& c :
       {TCase{"built-in values", host, 30, 30, true}, TCase{"period 0", host, 0, 0.001, true},
        TCase{"period not over", host, 30, 29, false}, TCase{"never", host, -1, 1000, false},
        TCase{"no host", "", 0, 1000, false},
        TCase{"host with a path", host + "/x", 0, 1000, false}}) {
    GeneralSettings.updateHost = c.host;
    GeneralSettings.updatePeriod = c.period;
    // Dates are day counts with a fraction, so days are simply subtracted; 0.001 is about 86
    // seconds.
    GeneralSettings.updateCheckDate = Now() - c.daysSinceCheck;
    // The checker is destroyed at the end of each turn, also while its check is still waiting for
    // the silent server.
    TUpdateChecker checker(messages);
    checker.FirstActivation();
    EXPECT_EQ(checker.Running(), c.starts) << c.name;
  }
  // The command works whatever the period, but not without a host.
  GeneralSettings.updatePeriod = -1;
  GeneralSettings.updateHost = host;
  TUpdateChecker checker(messages);
  checker.ActionGetLatestVersionExecute();
  EXPECT_TRUE(checker.Running());
}

}  // namespace
