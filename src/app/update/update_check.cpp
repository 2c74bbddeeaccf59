/*
 * Runs the version check from trigger to message. A check builds the address from the host
 * setting, starts one worker thread, and receives its text back through a queued signal; the
 * thread is then joined and released before the text is evaluated. The thread pointer doubles as
 * the running flag, so both triggers test it before starting a check. The silent flag travels with
 * the thread and decides whether failures and an up-to-date result reach the user as messages.
 */
#include "app/update/update_check.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include "app/settings/settings_values.h"
#include "app/update/latest_version.h"
#include "framework/program/services.h"
#include "framework/program/version.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"

namespace {

const ResourceString SNewVersion{"update.SNewVersion", "There is a new version available: %s"};
const ResourceString SRunningVersion{
    "update.SRunningVersion",
    "You are running version %s\r\nDo you want to be directed to the download web page?"};
const ResourceString SClosingConnections{
    "update.SClosingConnections",
    "Checking for updates, please wait while we close all connections..."};

const ResourceString SNoUpdateHost{"update.SNoUpdateHost", "No update host is set."};
const ResourceString SSetUpdateHost{
    "update.SSetUpdateHost",
    "Checking for updates needs the setting \"Update Host\" in section \"General\" of the "
    "settings file: the name of the host that serves the version file."};
const ResourceString SBadUpdateHost{"update.SBadUpdateHost", "The update host is not usable."};
const ResourceString SFixUpdateHost{
    "update.SFixUpdateHost",
    "The setting \"Update Host\" in section \"General\" holds \"%s\", which is not a host "
    "name."};

constexpr int kTransferTimeoutMs = 30000;
constexpr int kStopPollMs = 50;

}  // namespace

QUrl UpdateServerUrl(const std::string& host, const std::string& path)
{
  if (host.empty()) return {};
  QUrl url(QString::fromStdString("https://" + host + path), QUrl::StrictMode);
  // Comparing the parsed path with the one asked for rejects a setting that carries more than a
  // host: "example.org/x" would give "/x/qxinfo.xml" instead of "/qxinfo.xml".
  if (!url.isValid() || url.host().isEmpty() || url.path() != QString::fromStdString(path))
    return {};
  return url;
}

TDownloadThread::TDownloadThread(bool silent, QUrl url, QList<QSslCertificate> extraAuthorities)
    : FSilent(silent), url_(std::move(url)), extraAuthorities_(std::move(extraAuthorities))
{}

void TDownloadThread::run()
{
  // Created inside run() so that it belongs to the worker thread, whose event loop below drives
  // the transfer.
  QNetworkAccessManager client;
  client.setCookieJar(nullptr);
  QNetworkRequest request(url_);
  request.setHeader(QNetworkRequest::UserAgentHeader,
                    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0; SLCC1");
  request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml");
  request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setTransferTimeout(kTransferTimeoutMs);
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  // These add to the default authorities and do not replace them.
  tls.addCaCertificates(extraAuthorities_);
  request.setSslConfiguration(tls);

  // Declared after the client, so the reply is destroyed first, while its manager still exists.
  std::unique_ptr<QNetworkReply> reply(client.get(request));
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer stopPoll;
  // An interruption request only sets a flag and does not wake the event loop, so the flag is
  // polled every 50 ms; aborting finishes the reply, which ends the loop.
  QObject::connect(&stopPoll, &QTimer::timeout, [&] {
    if (isInterruptionRequested()) reply->abort();
  });
  stopPoll.start(kStopPollMs);
  // A reply that has already finished would not signal again, and the loop would then wait without
  // end.
  if (!reply->isFinished()) loop.exec();

  QString text;
  if (reply->error() == QNetworkReply::NoError) {
    text = QString::fromUtf8(reply->readAll());
  } else {
    // The status exists only when an HTTP answer came: a missing page reads "Error: Not Found
    // 404", while a failed connection gives Qt's error text and -1.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString responseText =
        status.isValid() ? reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()
                         : reply->errorString();
    Q_EMIT ErrorLine("Error: " + responseText + " " +
                   QString::number(status.isValid() ? status.toInt() : -1));
  }
  // Emitted after failures too, since this signal is what makes the checker release the thread and
  // allow another check.
  Q_EMIT Finished(text);
}

TUpdateChecker::TUpdateChecker(TUpdateMessages& messages) : messages_(messages) {}

TUpdateChecker::~TUpdateChecker()
{
  if (!UpdateThread) return;
  // The request has to precede the wait, which could otherwise last until the transfer ends or
  // times out; a QThread must not be destroyed while it runs.
  UpdateThread->requestInterruption();
  UpdateThread->wait();
}

void TUpdateChecker::FirstActivation()
{
  const TGeneralSettings& settings = GeneralSettings;
  // A negative period turns the automatic check off; with zero it is due as soon as the clock
  // reaches the last check date.
  if (settings.updatePeriod < 0) return;
  if (Now() >= settings.updateCheckDate + settings.updatePeriod && !Running()) StartCheck(true);
}

void TUpdateChecker::ActionGetLatestVersionExecute()
{
  if (!Running()) StartCheck(false);
}

void TUpdateChecker::StartCheck(bool silent)
{
  const std::string& host = GeneralSettings.updateHost;
  const QUrl url = UpdateServerUrl(host, "/qxinfo.xml");
  if (url.isEmpty()) {
    if (silent) return;
    if (host.empty())
      messages_.ShowMessage(SNoUpdateHost, SSetUpdateHost, TUpdateMessages::TIcon::Information);
    else
      messages_.ShowMessage(SBadUpdateHost, Format(SFixUpdateHost.str(), {host}),
                            TUpdateMessages::TIcon::Error);
    return;
  }
  UpdateThread = std::make_unique<TDownloadThread>(silent, url, extraAuthorities_);
  // Both connections are made before the thread starts, so no signal is missed, and they are
  // queued so that the handlers run on the checker's thread.
  connect(
      UpdateThread.get(), &TDownloadThread::ErrorLine, this,
      [](const QString& line) { MainServices().PostToConsole(line.toStdString(), 0, -1); },
      Qt::QueuedConnection);
  connect(UpdateThread.get(), &TDownloadThread::Finished, this,
          &TUpdateChecker::WMUpdateCheckResult, Qt::QueuedConnection);
  UpdateThread->start();
}

void TUpdateChecker::WMUpdateCheckResult(const QString& text)
{
  // A check stopped while the program closes reports nothing.
  if (!UpdateThread) return;
  // Read before the reset below, which destroys the thread object holding the flag.
  const bool silent = UpdateThread->FSilent;
  // The signal is emitted from within run(), so the thread may still be finishing when its result
  // is handled here.
  UpdateThread->wait();
  UpdateThread.reset();
  ProcessUpdateString(text.toStdString(), silent);
  Q_EMIT CheckHandled();
}

void TUpdateChecker::Stop()
{
  if (!UpdateThread) return;
  // Moving the pointer out makes Running() false before events are processed, while the local
  // owner keeps the thread alive until it has been joined.
  const std::unique_ptr<TDownloadThread> ending = std::move(UpdateThread);
  MainServices().PostToConsole(SClosingConnections, 1, -1);
  // Shows the line before the wait; a result that arrives meanwhile finds no check.
  QCoreApplication::processEvents();
  ending->requestInterruption();
  ending->wait();
}

void TUpdateChecker::ProcessUpdateString(const std::string& theUpdateStr, bool silent)
{
  const std::string ownVersion = ProgramFileVersion();
  const TReturnStruct result = GetLatestVersionParse(theUpdateStr, ownVersion);
  // Stamped whatever the result, so a failed download also postpones the next automatic check by a
  // full period.
  GeneralSettings.updateCheckDate = Now();
  switch (result.returnType) {
    case rtFatal:
      if (silent)
        MainServices().PostToConsole(result.title, 1, -1);
      else
        messages_.ShowMessage(result.title, result.subtitle, TUpdateMessages::TIcon::Error);
      break;
    case rtTrue:
      // Asked in silent checks as well; the title holds the latest version and the subtitle the
      // program's own.
      if (messages_.AskYesNo(Format(SNewVersion.str(), {result.title}),
                             Format(SRunningVersion.str(), {result.subtitle}))) {
        const QUrl page = UpdateServerUrl(GeneralSettings.updateHost, "/download.htm");
        if (!page.isEmpty()) messages_.OpenDownloadPage(page.toString().toStdString());
      }
      break;
    default:
      if (!silent) messages_.ShowMessage(result.title, "", TUpdateMessages::TIcon::Information);
      break;
  }
}
