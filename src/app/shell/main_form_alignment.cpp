#include "app/commands/tracing/object_placement.h"
#include "app/shell/main_form_services.h"
#include "document/tracing/radiograph.h"
#include "ui/digitize/align_tracing_dlg.h"

// One alignment window per dataset being aligned: image movements are applied and
// recorded through the program-wide commit, snapshots only recorded.
void TMainFormTracingWindows::OpenAlignTracingWindow(TRadChild& aRecord)
{
  auto* dataset = dynamic_cast<TRadiograph*>(&aRecord);
  if (!dataset || alignWindows_.count(&aRecord)) return;
  TAlignMoves moves;
  moves.doTheMovement = [this](TMovement& aMov, TRadChild& aChild) {
    DoTheMovement(open_, aMov, aChild);
  };
  moves.keepTheMovement = [](TMovement& aMov, TRadChild& aChild) { KeepTheMovement(aMov, aChild); };
  auto* window = CreateForm<TAlignTracingDlg>(*dataset, std::move(moves), alignOwner);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  alignWindows_[&aRecord] = window;
  window->show();
}

void TMainFormTracingWindows::CloseAlignTracingWindow(TRadChild& aRecord)
{
  const auto it = alignWindows_.find(&aRecord);
  if (it == alignWindows_.end()) return;
  TAlignTracingDlg* window = it->second;
  alignWindows_.erase(it);
  window->hide();
  window->deleteLater();
}

void TMainFormTracingWindows::ShowAlignTracingWindow(TRadChild& aRecord, bool visible)
{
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

TAlignTracingDlg* TMainFormTracingWindows::AlignWindow(TRadChild& aRecord) const
{
  const auto it = alignWindows_.find(&aRecord);
  return it == alignWindows_.end() ? nullptr : it->second;
}
