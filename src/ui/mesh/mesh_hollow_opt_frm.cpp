/*
 * Lays out the choices for an inner or outer shell of a mesh and keeps the dependent controls in
 * step; the shell itself is not made here. Refresh derives the distance caption and the state of
 * SelectCB from the other controls. It runs at the end of the constructor, at each showing and
 * after changes by the user.
 */
#include "ui/mesh/mesh_hollow_opt_frm.h"

#include <QGroupBox>
#include <QRadioButton>

#include "framework/widgets/position_tip.h"
#include "ui/mesh/smoothing_dialog_layout.h"

TMeshHollowOptFrm::TMeshHollowOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshHollowOptFrm"));
  setWindowTitle(QStringLiteral("Inset / Offset"));
  auto* layout = new QVBoxLayout(this);
  auto* distanceRow = new QHBoxLayout;
  distanceRow->addWidget(
      Named(new QLabel(QStringLiteral("Offset distance: (mm)"), this), "TargetLenLbl"));
  ThicknessLbl = Named(new QLabel(this), "ThicknessLbl");
  distanceRow->addWidget(ThicknessLbl);
  distanceRow->addStretch();
  layout->addLayout(distanceRow);
  ThicknessTB = Named(new QSlider(Qt::Horizontal, this), "ThicknessTB");
  // Positions are tenths of a millimetre: 1 to 50 stands for 0.1 to 5.0 mm, and the starting 15
  // for 1.5 mm. Code reading the bar has to divide by 10.
  ThicknessTB->setRange(1, 50);
  ThicknessTB->setValue(15);
  ThicknessTB->setPageStep(10);
  ThicknessTB->setTickInterval(5);
  ThicknessTB->setTickPosition(QSlider::TicksBothSides);
  layout->addWidget(ThicknessTB);
  layout->addWidget(Named(new QLabel(QStringLiteral("Detail:"), this), "Label1"));
  DetailTB = PositionTrackBar(this, "DetailTB", 10, 300, 50, 50, 20, QSlider::TicksBothSides);
  auto* detailRow = new QHBoxLayout;
  detailRow->addWidget(Named(new QLabel(QStringLiteral("Coarse"), this), "Label2"));
  detailRow->addWidget(DetailTB, 1);
  detailRow->addWidget(Named(new QLabel(QStringLiteral("Fine"), this), "Label3"));
  layout->addLayout(detailRow);
  SurfaceDirection = Named(new QGroupBox(QStringLiteral("Direction"), this), "SurfaceDirection");
  auto* directions = new QVBoxLayout(SurfaceDirection);
  InsetRB = Named(new QRadioButton(QStringLiteral("Inset (hollow)"), SurfaceDirection), "InsetRB");
  OffsetRB = Named(new QRadioButton(QStringLiteral("Offset"), SurfaceDirection), "OffsetRB");
  InsetRB->setChecked(true);
  directions->addWidget(InsetRB);
  directions->addWidget(OffsetRB);
  layout->addWidget(SurfaceDirection);
  SelectCB = HintedCheckBox(this, "SelectCB", QStringLiteral("Select new triangles"), true, {});
  CreateNewCB =
      HintedCheckBox(this, "CreateNewCB", QStringLiteral("Create as New Mesh"), false, {});
  layout->addWidget(SelectCB);
  layout->addWidget(CreateNewCB);
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
  connect(ThicknessTB, &QSlider::valueChanged, this, &TMeshHollowOptFrm::Refresh);
  connect(DetailTB, &QSlider::valueChanged, this, &TMeshHollowOptFrm::Refresh);
  // clicked does not report a setChecked made by the program; such a change shows at the next
  // Refresh, at the latest when the window is shown again.
  connect(CreateNewCB, &QCheckBox::clicked, this, &TMeshHollowOptFrm::Refresh);
  // The bar got its value before the connections were made, so the caption is still empty until
  // this call.
  Refresh();
}

int32_t TMeshHollowOptFrm::Direction() const
{
  // 1 for the offset and 0 for the inset, which is the choice at the start.
  return OffsetRB->isChecked() ? 1 : 0;
}

void TMeshHollowOptFrm::showEvent(QShowEvent* event)
{
  // Done before the base class handles the event, so the controls are in step when the window
  // appears.
  Refresh();
  TBaseForm::showEvent(event);
}

void TMeshHollowOptFrm::Refresh()
{
  // Dividing by 10.0 keeps the fraction, and the fixed format keeps the last digit: 15 shows as
  // 1.5 and 20 as 2.0.
  ThicknessLbl->setText(QString::number(ThicknessTB->value() / 10.0, 'f', 1));
  // Disabling leaves the tick as it is, so the choice returns when "Create as New Mesh" is
  // cleared. A reader of SelectCB must therefore look at CreateNewCB too.
  SelectCB->setEnabled(!CreateNewCB->isChecked());
}
