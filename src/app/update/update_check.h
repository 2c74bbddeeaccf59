#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QThread>
#include <QUrl>
#include <memory>
#include <string>

// The update check: asks the maker's web server (the "Update Host" setting) for the
// latest version over HTTPS with certificate verification, and tells the user when a
// newer one exists. The download runs on a worker thread that touches nothing but its
// own HTTP client and hands its results back by queued signals; evaluation and every
// message happen on the user-interface thread. Without a usable host setting the
// automatic check does nothing and the command says what is missing.

// What the check shows the user, installed by the main window (message boxes and the
// desktop's "open" of the download page); console lines go through MainServices().
class TUpdateMessages {
public:
  enum class TIcon { Error, Information };
  virtual ~TUpdateMessages() = default;
  // A message box with a Close button.
  virtual void ShowMessage(const std::string& title, const std::string& text, TIcon icon) = 0;
  // A question with the information icon and the buttons Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
  virtual void OpenDownloadPage(const std::string& url) = 0;
};

// Downloads the version file once. Emits ErrorLine (when the transfer failed) and then
// Finished with the text received, empty after a failure.
class TDownloadThread : public QThread {
  Q_OBJECT
public:
  TDownloadThread(bool silent, QUrl url, QList<QSslCertificate> extraAuthorities);
  const bool FSilent;

Q_SIGNALS:
  void ErrorLine(const QString& line);
  void Finished(const QString& text);

protected:
  void run() override;

private:
  QUrl url_;
  QList<QSslCertificate> extraAuthorities_;
};

class TUpdateChecker : public QObject {
  Q_OBJECT
public:
  explicit TUpdateChecker(TUpdateMessages& messages);
  // Stops a running check without a word.
  ~TUpdateChecker() override;

  // The automatic check, called at the first activation of the main window: starts a
  // silent check when the period is not negative and has passed since the last check.
  void FirstActivation();
  // The command "Check for Updates...": starts a check that reports every outcome,
  // unless one runs; without a usable "Update Host" setting it says so instead.
  void ActionGetLatestVersionExecute();
  // Closing: tells the console that a running check is being stopped (a warning), lets
  // the line show, then asks the check to stop and waits for its thread, which ends at
  // once. Its result, if any, is dropped.
  void Stop();
  bool Running() const { return UpdateThread != nullptr; }

  // Evaluates the version file's text, stamps the check date and tells the user.
  void ProcessUpdateString(const std::string& theUpdateStr, bool silent);

  // Authorities trusted besides the system's, for a server with a private certificate.
  void SetExtraAuthorities(QList<QSslCertificate> authorities)
  {
    extraAuthorities_ = std::move(authorities);
  }

Q_SIGNALS:
  // Emitted after a result was handled (tests and the main window wait on it).
  void CheckHandled();

private:
  void StartCheck(bool silent);
  void WMUpdateCheckResult(const QString& text);

  TUpdateMessages& messages_;
  std::unique_ptr<TDownloadThread> UpdateThread;
  QList<QSslCertificate> extraAuthorities_;
};

// "https://" + host + path, or an empty URL when the host setting is empty or unusable.
QUrl UpdateServerUrl(const std::string& host, const std::string& path);
