/*
 * Edits the three shared settings of the mesh intersection commands in a modal dialog.
 * EditSettings copies them into the controls, runs the dialog and writes them back only when it
 * was accepted, so cancelling changes nothing. The slider works in whole world units, and its
 * label shows the position divided by LengthUnitFactor with one decimal.
 */
#include "ui/mesh/mesh_intersect_opt_frm.h"

#include <cmath>

#include "mesh/model/mesh_settings.h"
#include "framework/widgets/position_tip.h"
#include "ui/mesh/smoothing_dialog_layout.h"

TMeshIntersectOptFrm::TMeshIntersectOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshIntersectOptFrm"));
  setWindowTitle(QStringLiteral("Mesh Intersection and Boolean Settings"));
  auto* layout = new QVBoxLayout(this);
  Label2 = Named(new QLabel(QStringLiteral("Width of seam will not be larger than: (mm)"), this), "Label2");
  layout->addWidget(Label2);
  CutThicknessTB = PositionTrackBar(this, "CutThicknessTB", 1, 100, 20, 10, 5, QSlider::TicksAbove);
  layout->addWidget(CutThicknessTB);
  SelectOnlyBut = HintedCheckBox(this, "SelectOnlyBut", QStringLiteral("Do not cut, but select intersection"),
                                 false, {});
  SelectSeamsCB = HintedCheckBox(this, "SelectSeamsCB", QStringLiteral("Select connection area"), false, {});
  layout->addWidget(SelectOnlyBut);
  layout->addWidget(SelectSeamsCB);
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
  connect(CutThicknessTB, &QSlider::valueChanged, this, &TMeshIntersectOptFrm::CutThicknessTBChange);
}

void TMeshIntersectOptFrm::CutThicknessTBChange(int position)
{
  Label2->setText(QString::asprintf("Cut Thickness (mm): %.1f", double(position) / LengthUnitFactor));
}

bool TMeshIntersectOptFrm::EditSettings()
{
  // The slider takes whole steps only, so a stored width of 2.6 is shown as 3 and becomes 3 once
  // the dialog is accepted. QSlider holds a value outside its range at the nearer end.
  CutThicknessTB->setValue(int(std::lround(IntersectSeamWidth)));
  SelectOnlyBut->setChecked(IntersectSelectOnly);
  SelectSeamsCB->setChecked(IntersectSelectSeams);
  if (exec() != QDialog::Accepted) return false;
  IntersectSeamWidth = CutThicknessTB->value();
  IntersectSelectOnly = SelectOnlyBut->isChecked();
  IntersectSelectSeams = SelectSeamsCB->isChecked();
  return true;
}
