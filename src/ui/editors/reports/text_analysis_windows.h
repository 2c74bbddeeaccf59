#pragma once

#include <memory>

#include "document/patient/per_record.h"

class QWidget;
class TDetailedForm;
class TRadChild;
class TRadiograph;

// The text analysis windows of the tracing records, one per record, made on first use
// and closed with their record: when it is closed, and at the latest at the next call
// once its patient deleted or closed it.
class TTextAnalysisWindows {
public:
  TTextAnalysisWindows();
  ~TTextAnalysisWindows();
  TTextAnalysisWindows(const TTextAnalysisWindows&) = delete;
  TTextAnalysisWindows& operator=(const TTextAnalysisWindows&) = delete;

  // The record's window, made when it has none yet.
  TDetailedForm& Window(TRadiograph& record);
  // The record's window; null when it has none.
  TDetailedForm* Find(const TRadChild& record);
  // Rebuilds and shows the record's window.
  void UpdateTextAnalysis(TRadiograph& record);
  // Rebuilds the record's window when it is shown.
  void Refresh(const TRadChild& record);
  // Shows the record's window, rebuilt first when it was hidden, in front of the others.
  void ShowWindow(TRadiograph& record);
  // Frees the record's window.
  void Close(const TRadChild& record);

  // Frees the windows whose record went.
  void CloseGone();

private:

  TPerRecord<std::unique_ptr<TDetailedForm>> windows_;
};
