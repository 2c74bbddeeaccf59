/*
 * Builds a small window whose controls write the global cut settings directly. Track bar positions
 * go through CutDepthTBChange and CutThicknessTBChange, which update the caption and store the
 * value; the check boxes store theirs in small lambdas. ShowOptions goes the other way and loads
 * the settings into the controls before showing the window. Depth, closed path and extensions also
 * call redraw_, so it must hold a callable function.
 */
#include "ui/mesh/mesh_cut_opt_frm.h"

#include <cmath>

#include "mesh/model/mesh_settings.h"
#include "framework/widgets/position_tip.h"
#include "ui/mesh/smoothing_dialog_layout.h"

TMeshCutOptFrm::TMeshCutOptFrm(std::function<void()> redraw, QWidget* owner)
    : TBaseForm(owner), redraw_(std::move(redraw))
{
  setObjectName(QStringLiteral("MeshCutOptFrm"));
  setWindowTitle(QStringLiteral("Mesh Cut Options"));
  // A tool window over its owner, left open while the user edits the cut line.
  setWindowFlag(Qt::Tool);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  Label1 = Named(new QLabel(QStringLiteral("Cut Depth (mm):"), this), "Label1");
  CutDepthTB = PositionTrackBar(this, "CutDepthTB", 1, 200, 1, 10, 10, QSlider::TicksAbove);
  Label2 = Named(new QLabel(QStringLiteral("Cut Thickness (mm):"), this), "Label2");
  CutThicknessTB = PositionTrackBar(this, "CutThicknessTB", 1, 50, 1, 10, 5, QSlider::TicksAbove);
  SelectOnlyBut = HintedCheckBox(this, "SelectOnlyBut",
                                 QStringLiteral("Do not cut, but select cutting line"), false, {});
  PathClosedCB = HintedCheckBox(this, "PathClosedCB", QStringLiteral("Path Closed"), false, {});
  PathExtCB =
      HintedCheckBox(this, "PathExtCB", QStringLiteral("Path Extensions (if open)"), false, {});
  // The cut does not smooth: the box stays hidden and disabled, and nothing reads it.
  SmoothCB = HintedCheckBox(this, "SmoothCB", QStringLiteral("Smooth before cutting"), false, {});
  SmoothCB->setEnabled(false);
  SmoothCB->setVisible(false);
  for (QWidget* control : std::initializer_list<QWidget*>{
           Label1, CutDepthTB, Label2, CutThicknessTB, SelectOnlyBut, PathClosedCB, PathExtCB})
    layout->addWidget(control);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(HelpButton(*this, HelpContext));
  layout->addLayout(buttons);
  // Connected after the controls are built, so giving the track bars their starting positions
  // writes no setting.
  connect(CutDepthTB, &QSlider::valueChanged, this, &TMeshCutOptFrm::CutDepthTBChange);
  connect(CutThicknessTB, &QSlider::valueChanged, this, &TMeshCutOptFrm::CutThicknessTBChange);
  // clicked is raised by the user's clicks and not by setChecked, so loading the boxes in
  // ShowOptions neither stores nor redraws.
  connect(SelectOnlyBut, &QCheckBox::clicked, this,
          [](bool checked) { MeshCutSelectOnly = checked; });
  connect(PathClosedCB, &QCheckBox::clicked, this, [this](bool checked) {
    MeshCutClosed = checked;
    redraw_();
  });
  connect(PathExtCB, &QCheckBox::clicked, this, [this](bool checked) {
    CutLineEndExtensions = checked;
    redraw_();
  });
}

void TMeshCutOptFrm::CutDepthTBChange(int position)
{
  // The cast makes this a floating-point division, so tenths of a millimetre are not lost.
  Label1->setText(QString::asprintf("Cut Depth (mm): %.1f", double(position) / LengthUnitFactor));
  MeshCutDepth = position;
  redraw_();
}

void TMeshCutOptFrm::CutThicknessTBChange(int position)
{
  Label2->setText(QString::asprintf("Cut Thickness (mm): %.1f", double(position) / LengthUnitFactor));
  MeshCutThickness = position;
}

void TMeshCutOptFrm::ShowOptions()
{
  // A window already open is not reloaded: its controls have been writing the settings all along.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  PathClosedCB->setChecked(MeshCutClosed);
  PathExtCB->setChecked(CutLineEndExtensions);
  // Setting the track bars runs their change handlers, as a move by the user does; a
  // position already there is still shown and stored.
  CutDepthTB->setValue(int(std::nearbyint(MeshCutDepth)));  // halves to even
  // setValue raises valueChanged only when the position changes, so the handler is also called
  // directly; without it an unchanged position would leave the bare caption. The value is read
  // back from the bar, so a setting of 12.5 is stored as 12, 13.5 as 14, and one outside the bar's
  // range as the nearest end.
  CutDepthTBChange(CutDepthTB->value());
  CutThicknessTB->setValue(int(std::nearbyint(MeshCutThickness)));
  CutThicknessTBChange(CutThicknessTB->value());
  SelectOnlyBut->setChecked(MeshCutSelectOnly);
  show();
}
