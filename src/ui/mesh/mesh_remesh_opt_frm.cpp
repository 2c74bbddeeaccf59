/*
 * Builds the remeshing options dialog and gives its iteration choice as a number; the other
 * choices are left in the public controls.
 */
#include "ui/mesh/mesh_remesh_opt_frm.h"

#include "framework/widgets/position_tip.h"
#include "ui/mesh/smoothing_dialog_layout.h"

TMeshRemeshOptFrm::TMeshRemeshOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshRemeshOptFrm"));
  setWindowTitle(QStringLiteral("Mesh Remeshing"));
  auto* layout = new QVBoxLayout(this);
  IterationsCB =
      IterationsList(*this, *layout, "IterationsCB", {"1", "5", "10", "20"}, QStringLiteral("5"));
  layout->addWidget(
      Named(new QLabel(QStringLiteral("Target length: (percentage of average edge length)"), this),
            "TargetLenLbl"));
  // Runs from 10 to 200 percent and starts at 100, which is the average edge length itself.
  LengthTB = PositionTrackBar(this, "LengthTB", 10, 200, 100, 10, 10, QSlider::TicksBothSides);
  layout->addWidget(LengthTB);
  SelectionOnlyCB = HintedCheckBox(this, "SelectionOnlyCB",
                                   QStringLiteral("&Selected part only (if something is selected)"),
                                   true, QStringLiteral("Apply to selected part of the mesh only"));
  DoNotTouchBorderCB = HintedCheckBox(this, "DoNotTouchBorderCB",
                                      QStringLiteral("Do not change border edges"), false, {});
  layout->addWidget(SelectionOnlyCB);
  layout->addWidget(DoNotTouchBorderCB);
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
}

int32_t TMeshRemeshOptFrm::Iterations() const
{
  // Takes the number from the item's text and not from its index, so "10" gives 10. New items must
  // be plain numbers, since toInt gives 0 for other text.
  return IterationsCB->currentText().toInt();
}
