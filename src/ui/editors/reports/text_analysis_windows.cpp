/*
 * Keeps one report window per record and builds every request on finding or making it. Each lookup
 * goes through Find, which first frees the windows whose record has gone.
 */
#include "ui/editors/reports/text_analysis_windows.h"

#include "document/tracing/radiograph.h"
#include "ui/editors/reports/detailed_form.h"

// Defined here because deleting through the unique_ptr needs the complete TDetailedForm, which the
// header only forward-declares.
TTextAnalysisWindows::TTextAnalysisWindows() = default;
TTextAnalysisWindows::~TTextAnalysisWindows() = default;

TDetailedForm& TTextAnalysisWindows::Window(TRadiograph& record)
{
  if (TDetailedForm* window = Find(record)) return *window;
  std::unique_ptr<TDetailedForm>& window =
      windows_.Add(record, std::unique_ptr<TDetailedForm>(CreateForm<TDetailedForm>()));
  // Must be set before MyUpdate, which builds the report from this link.
  window->theRadiograph = &record;
  return *window;
}

TDetailedForm* TTextAnalysisWindows::Find(const TRadChild& record)
{
  CloseGone();
  std::unique_ptr<TDetailedForm>* window = windows_.Find(record);
  return window ? window->get() : nullptr;
}

void TTextAnalysisWindows::CloseGone()
{
  windows_.TakeGone();
}

void TTextAnalysisWindows::UpdateTextAnalysis(TRadiograph& record)
{
  TDetailedForm& window = Window(record);
  window.MyUpdate();
  window.show();
}

void TTextAnalysisWindows::Refresh(const TRadChild& record)
{
  TDetailedForm* window = Find(record);
  // A hidden window is left stale; ShowWindow rebuilds it before it appears again.
  if (window && window->isVisible()) window->MyUpdate();
}

void TTextAnalysisWindows::ShowWindow(TRadiograph& record)
{
  TDetailedForm& window = Window(record);
  if (!window.isVisible()) UpdateTextAnalysis(record);
  window.raise();
  window.activateWindow();
}

void TTextAnalysisWindows::Close(const TRadChild& record)
{
  CloseGone();
  windows_.Take(record);
}
