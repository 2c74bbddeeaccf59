/*
 * Builds the options window from top to bottom: each control is created with its starting state
 * and joins the one vertical layout, so the order of the statements is the order on screen. The
 * constructor does no smoothing; it only fills the public control members, whose state can be read
 * later, and the number of passes is parsed from the list's text on request.
 */
#include "ui/mesh/mesh_smooth_opt_frm.h"

#include "ui/mesh/smoothing_dialog_layout.h"

TMeshSmoothOptFrm::TMeshSmoothOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshSmoothOptFrm"));
  setWindowTitle(QStringLiteral("Mesh Smooth"));
  auto* layout = new QVBoxLayout(this);
  RespectBorderCB = HintedCheckBox(
      this, "RespectBorderCB", QStringLiteral("Do not smooth &border vertices"), true,
      QStringLiteral(
          "Smoothing of border vertices may result in constriction of mesh along the edges"));
  SelectionOnlyCB = HintedCheckBox(this, "SelectionOnlyCB",
                                   QStringLiteral("&Selected part only (if something is selected)"),
                                   true, QStringLiteral("Apply to selected part of the mesh only"));
  AggresiveCB = HintedCheckBox(this, "AggresiveCB",
                               QStringLiteral("&Aggressive (shrinks the mesh)"), false, {});
  for (QCheckBox* box : {RespectBorderCB, SelectionOnlyCB, AggresiveCB}) layout->addWidget(box);
  RadAuxMeshSmoothIter = IterationsList(*this, *layout, "RadAuxMeshSmoothIter",
                                        {"1", "10", "50", "100", "1000"}, QStringLiteral("10"));
  SmoothingEffectRG = new TSmoothingEffectGroup(this);
  layout->addWidget(SmoothingEffectRG);
  RecalcNormalsCB = HintedCheckBox(
      this, "RecalcNormalsCB", QStringLiteral("&Recalculate normals after smoothing"), true,
      QStringLiteral("Recalculate vertex normals for correct smooth lighting"));
  layout->addWidget(RecalcNormalsCB);
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
}

int32_t TMeshSmoothOptFrm::Iterations() const
{
  // The number comes from the text, not the position, so "50" gives 50 wherever it stands in the
  // list. toInt gives 0 for text that is not a whole number.
  return RadAuxMeshSmoothIter->currentText().toInt();
}
