/*
 * Builds the dialog with the visibility threshold, 0 to 100 percent starting at 50, and the choice
 * to recalculate the visibility, which starts unticked; both are left in the public controls.
 */
#include "ui/mesh/mesh_select_visibility_frm.h"

#include "framework/widgets/position_tip.h"
#include "ui/mesh/smoothing_dialog_layout.h"

TMeshSelectVisibilityFrm::TMeshSelectVisibilityFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshSelectVisibilityFrm"));
  setWindowTitle(QStringLiteral("Mesh Select by Visibility"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Named(new QLabel(QStringLiteral("Visibility Threshold: (%)"), this), "Label1"));
  VisibilityTB = PositionTrackBar(this, "VisibilityTB", 0, 100, 50, 10, 10);
  VisibilityTB->setToolTip(QStringLiteral("Set to zero to select completely hidden vertices."));
  layout->addWidget(VisibilityTB);
  RecalcOcclusionCB =
      HintedCheckBox(this, "RecalcOcclusionCB", QStringLiteral("Recalculate Visibility"), false, {});
  layout->addWidget(RecalcOcclusionCB);
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
  // Has to follow ApplyCancelRow, which supplies the button that OKBut points to.
  OKBut->setText(QStringLiteral("OK"));
}
