/*
 * Keeps the alignment windows by record and passes visibility, drawing, point and refresh calls on
 * to the window of the record in question. These calls look it up through AlignWindow, which first
 * releases the windows of gone records, and they do nothing when the record has none. Both ways of
 * closing end in ReleaseAlignWindow, after the window has been taken out of alignWindows_.
 */
#include "app/commands/tracing/object_placement.h"
#include "app/shell/main_form_services.h"
#include "document/tracing/radiograph.h"
#include "ui/digitize/digitize_windows.h"
#include "ui/editors/reports/text_analysis_windows.h"
#include "ui/digitize/align_tracing_dlg.h"

// One alignment window per dataset being aligned: image movements are applied and
// recorded through the program-wide commit, snapshots only recorded.
void TMainFormTracingWindows::OpenAlignTracingWindow(TRadChild& aRecord)
{
  auto* dataset = dynamic_cast<TRadiograph*>(&aRecord);
  if (!dataset || AlignWindow(aRecord)) return;
  TAlignMoves moves;
  moves.doTheMovement = [this](TMovement& aMov, TRadChild& aChild) {
    DoTheMovement(open_, aMov, aChild);
  };
  moves.keepTheMovement = [](TMovement& aMov, TRadChild& aChild) { KeepTheMovement(aMov, aChild); };
  auto* window = CreateForm<TAlignTracingDlg>(*dataset, std::move(moves), alignOwner);
  // Closing the window must not delete it, because alignWindows_ still holds its plain pointer;
  // deletion is left to ReleaseAlignWindow.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  alignWindows_.Add(aRecord, window);
  window->show();
}

void TMainFormTracingWindows::CloseAlignTracingWindow(TRadChild& aRecord)
{
  CloseGoneAlignWindows();
  // Take removes the entry before the release, so no later lookup can return a window that is
  // already waiting for deletion.
  if (std::optional<TAlignTracingDlg*> window = alignWindows_.Take(aRecord))
    ReleaseAlignWindow(*window);
}

void TMainFormTracingWindows::CloseWindowsOfGoneRecords()
{
  if (textAnalysis) textAnalysis->CloseGone();
  if (digitizeWindows) digitizeWindows->CloseGone();
  CloseGoneAlignWindows();
}

void TMainFormTracingWindows::CloseGoneAlignWindows()
{
  for (TAlignTracingDlg* window : alignWindows_.TakeGone()) ReleaseAlignWindow(window);
}

void TMainFormTracingWindows::ReleaseAlignWindow(TAlignTracingDlg* window)
{
  window->hide();
  // Deletion waits for the event loop, so a window may be released from within one of its own
  // handlers; hide() above makes it disappear at once.
  window->deleteLater();
}

void TMainFormTracingWindows::ShowAlignTracingWindow(TRadChild& aRecord, bool visible)
{
  // Passing false only hides the window: it stays registered, and a later true shows the same one
  // again.
  if (TAlignTracingDlg* window = AlignWindow(aRecord)) window->setVisible(visible);
}

void TMainFormTracingWindows::DrawAlignTracingPoints(TRadChild& aRecord, TShapeCanvas* aCanvas)
{
  if (TAlignTracingDlg* window = AlignWindow(aRecord)) window->DrawPoints(aCanvas);
}

void TMainFormTracingWindows::UpdateAlignTracingWindow(TRadChild& aRecord)
{
  if (TAlignTracingDlg* window = AlignWindow(aRecord)) window->MyUpdate();
}

void TMainFormTracingWindows::AlignTracingWindowPoint(TRadChild& aRecord, double x, double y,
                                                      double z)
{
  if (TAlignTracingDlg* window = AlignWindow(aRecord)) window->AddPoint(x, y, z);
}

TAlignTracingDlg* TMainFormTracingWindows::AlignWindow(TRadChild& aRecord)
{
  CloseGoneAlignWindows();
  TAlignTracingDlg** window = alignWindows_.Find(aRecord);
  return window ? *window : nullptr;
}
