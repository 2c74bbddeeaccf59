/*
 * Lays out the choice between growing and shrinking a selection, with a repeat count and an
 * overwrite option. It changes no selection itself; the choices are read from the public controls.
 */
#include "ui/mesh/mesh_expand_opt_frm.h"

#include <QGroupBox>
#include <QRadioButton>

#include "framework/widgets/position_tip.h"
#include "ui/mesh/smoothing_dialog_layout.h"

TMeshExpandOptFrm::TMeshExpandOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshExpandOptFrm"));
  setWindowTitle(QStringLiteral("Mesh Expand/Contract Selection"));
  auto* layout = new QVBoxLayout(this);
  MainOptionRG = Named(new QGroupBox(QStringLiteral("Action:"), this), "MainOptionRG");
  auto* options = new QVBoxLayout(MainOptionRG);
  ExpandRB = Named(new QRadioButton(QStringLiteral("Expand"), MainOptionRG), "ExpandRB");
  ContractRB = Named(new QRadioButton(QStringLiteral("Contract"), MainOptionRG), "ContractRB");
  // Radio buttons with the same parent exclude each other, so with one checked here exactly one
  // action is chosen from the start.
  ExpandRB->setChecked(true);
  options->addWidget(ExpandRB);
  options->addWidget(ContractRB);
  layout->addWidget(MainOptionRG);
  auto* repeatsRow = new QHBoxLayout;
  auto* label = Named(new QLabel(QStringLiteral("&Repeats:"), this), "Label1");
  RepeatsTB = PositionTrackBar(this, "RepeatsTB", 1, 10, 1, 1, 1, QSlider::TicksAbove);
  // The buddy makes the caption's shortcut, Alt+R, move the focus to the track bar.
  label->setBuddy(RepeatsTB);
  // The text must match the bar's starting position, because valueChanged reports only later
  // moves.
  RepeatsNumLbl = Named(new QLabel(QStringLiteral("1"), this), "RepeatsNumLbl");
  repeatsRow->addWidget(label);
  repeatsRow->addWidget(RepeatsTB, 1);
  repeatsRow->addWidget(RepeatsNumLbl);
  layout->addLayout(repeatsRow);
  OverwriteCB = HintedCheckBox(this, "OverwriteCB", QStringLiteral("Overwrite neighbouring selections"),
                               true, QStringLiteral("Apply to selected part of the mesh only"));
  layout->addWidget(OverwriteCB);
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
  connect(RepeatsTB, &QSlider::valueChanged, this,
          [this](int position) { RepeatsNumLbl->setNum(position); });
}
