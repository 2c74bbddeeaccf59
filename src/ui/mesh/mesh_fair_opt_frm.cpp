/*
 * Lays out the fairing options; the smoothing itself is done elsewhere, from the public controls
 * and the number that Iterations reads out of the list. The choices set in the constructor are
 * starting values only.
 */
#include "ui/mesh/mesh_fair_opt_frm.h"

#include "ui/mesh/smoothing_dialog_layout.h"

TMeshFairOptFrm::TMeshFairOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshFairOptFrm"));
  setWindowTitle(QStringLiteral("Mesh Fairing"));
  auto* layout = new QVBoxLayout(this);
  RespectBorderCB = HintedCheckBox(
      this, "RespectBorderCB", QStringLiteral("Do not move &border vertices"), true,
      QStringLiteral(
          "Smoothing of border vertices may result in constriction of mesh along the edges"));
  SelectionOnlyCB = HintedCheckBox(this, "SelectionOnlyCB",
                                   QStringLiteral("&Selected part only (if something is selected)"),
                                   true, QStringLiteral("Apply to selected part of the mesh only"));
  layout->addWidget(RespectBorderCB);
  layout->addWidget(SelectionOnlyCB);
  // The entries are kept as text, and Iterations turns the current one into a number.
  FairIterationsCB = IterationsList(*this, *layout, "FairIterationsCB", {"1", "2", "5", "10", "50"},
                                    QStringLiteral("5"));
  SmoothingEffectRG = new TSmoothingEffectGroup(this);
  SmoothingEffectRG->SetItemIndex(1);
  layout->addWidget(SmoothingEffectRG);
  RecalcNormalsCB = HintedCheckBox(
      this, "RecalcNormalsCB", QStringLiteral("&Recalculate normals after fairing"), true,
      QStringLiteral("Recalculate vertex normals for correct smooth lighting"));
  layout->addWidget(RecalcNormalsCB);
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
}

int32_t TMeshFairOptFrm::Iterations() const
{
  // The text "10" gives 10. Text that is not a whole number gives 0, so a caller must be ready for
  // no passes.
  return FairIterationsCB->currentText().toInt();
}
