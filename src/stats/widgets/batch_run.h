#pragma once
// What the batch dialogs of datasets share around a run on the user-interface thread: the
// start button that doubles as Stop, the controls locked while the run goes on, the
// progress text, the message boxes and the choice of records in the patient-file browser.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/task_message.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TBatchRun {
public:
  using TShowMessage = std::function<int(const QString& title, const QString& text,
                                         TTaskDialogIcon icon, TTaskDialogCommonButtons buttons)>;
  using TPickRecords = std::function<bool(std::string& fileName, std::vector<int32_t>& records)>;

  // form owns the controls; start reads idleCaption, and busyCaption during a run;
  // progress (may be null) shows the progress texts. Messages are task messages over form.
  void Attach(QWidget* form, QPushButton* start, QLabel* progress, QString idleCaption,
              QString busyCaption);

  // Set while a run goes on; cleared by a stop request.
  bool Running = false;
  // Disabled during a run.
  std::vector<QWidget*> locked;
  // Replaceable in tests.
  TShowMessage showMessage;
  // Progress texts too wide for their label are shortened as paths are (the label then
  // never widens its window).
  bool pathEllipsis = false;
  // The window's Close command is greyed during a run (else the window handles a close
  // itself).
  bool lockCloseCommand = true;

  // Locks the controls (and the window's Close command, with lockCloseCommand) and
  // recaptions the start button (or the reverse).
  void SetRunning(bool running);
  // A click on the start button during a run asks the run to stop (Running cleared, the
  // long-run flag set); false when no run goes on.
  bool RequestStop();
  // Shows the progress text at once.
  void Progress(const QString& text);
  int Message(const QString& title, TTaskDialogIcon icon = tdiNone,
              TTaskDialogCommonButtons buttons = tcbClose, const QString& text = {});
  // Records chosen in the browser through pick; on OK the label reads labelFormat with
  // their count and the edit shows the file.
  bool PickRecords(const TPickRecords& pick, std::string& fileName, std::vector<int32_t>& records,
                   QLabel* label, QLineEdit* edit,
                   const QString& labelFormat = QStringLiteral("%1 Patients/Datasets from file:"));

private:
  QWidget* form_ = nullptr;
  QPushButton* start_ = nullptr;
  QLabel* progress_ = nullptr;
  QString idle_, busy_;
};

// The save dialog of the batch dialogs: in folder, with filter (Qt's form) and the default
// extension suffix; asks about an existing file only with confirmOverwrite (the other
// dialogs ask at run time). Empty when cancelled.
std::string ChooseSaveFile(QWidget* parent, const QString& folder, const QString& filter,
                           const QString& suffix, bool confirmOverwrite = false);

// Two names of one file, however spelled (relative parts, links, "..").
bool SameFile(const std::string& a, const std::string& b);

// The extension of fileName in lower case, with its dot.
std::string LowerExtension(const std::string& fileName);
