#include "ui/editors/relations/orient_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "document/analysis/orient_edits.h"
#include "document/elements/area_protocol.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/relations/relation_schematics.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/schematic_box.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// The six kinds: fixed texts, in the order of their numbers.
const char* const kOrientKinds[] = {"Set Horizontal", "Set Vertical", "Set to Angle",
                                    "Fix on Points",  "Best Fit",     "<Align to Image>"};

}  // namespace

TOrientForm::TOrientForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("OrientForm"));
  setWindowTitle(QStringLiteral("Orientations"));
  theElementType = xrOrient;
  SetHelpContext(200);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = Named(new QTabWidget(ClientArea()), "PageControl1");
  layout->addWidget(PageControl1);

  auto* definition = Named(new QWidget(PageControl1), "TabDefinition");
  auto* columns = new QHBoxLayout(definition);
  auto* form = new QFormLayout;
  columns->addLayout(form, 1);
  columns->addWidget(SchematicPanel(definition, OpenGLPaintBox, [this](QPainter& painter, int w, int h) {
    const TXROrient* o = Current();
    PaintOrientSchematic(painter, w, h, o ? o->GetKind() : -1);
  }));
  OrientKindCB = Named(new QComboBox(definition), "OrientKindCB");
  OrientKindCB->setMaxVisibleItems(10);
  for (const char* kind : kOrientKinds) OrientKindCB->addItem(QString::fromLatin1(kind));
  auto* kindLabel = Named(new QLabel(QStringLiteral("&Type:"), definition), "KindLbl");
  kindLabel->setBuddy(OrientKindCB);
  form->addRow(kindLabel, OrientKindCB);
  for (int i = 0; i < 4; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    auto* combo = Named(new QComboBox(definition), ("DerCB" + n).constData());
    combo->setMaxVisibleItems(15);
    SetTag(combo, i + 1);
    auto* label = Named(new QLabel(definition), ("DerLabel" + n).constData());
    label->setBuddy(combo);
    Slots.combos[size_t(i)] = combo;
    Slots.labels[size_t(i)] = label;
    form->addRow(label, combo);
    connect(combo, &QComboBox::activated, this, [this, i] { DerCB1234Change(i); });
  }
  DerAux1 = Named(new QLineEdit(definition), "DerAux1");
  DerAux2 = Named(new QLineEdit(definition), "DerAux2");
  DerLabelAux1 = Named(new QLabel(definition), "DerLabelAux1");
  DerLabelAux2 = Named(new QLabel(definition), "DerLabelAux2");
  DerLabelAux1->setBuddy(DerAux1);
  DerLabelAux2->setBuddy(DerAux2);
  form->addRow(DerLabelAux1, DerAux1);
  form->addRow(DerLabelAux2, DerAux2);
  PageControl1->addTab(definition, QStringLiteral("De&finition"));

  auto* options = Named(new QWidget(PageControl1), "TabOptions");
  auto* optionsLayout = new QVBoxLayout(options);
  AffectRG = Named(new QGroupBox(QStringLiteral("&Affect"), options), "AffectRG");
  auto* affectLayout = new QVBoxLayout(AffectRG);
  AffectButtons = new QButtonGroup(AffectRG);
  const char* affects[] = {"All (except Preset)", "Selected only", "Area:"};
  for (int i = 0; i < 3; ++i) {
    auto* button = Named(new QRadioButton(QString::fromLatin1(affects[i]), AffectRG),
                         ("AffectRG" + QByteArray::number(i)).constData());
    AffectButtons->addButton(button, i);
    affectLayout->addWidget(button);
  }
  AreasCB = Named(new QComboBox(options), "AreasCB");
  AreasCB->setMaxVisibleItems(15);
  affectLayout->addWidget(AreasCB);
  optionsLayout->addWidget(AffectRG);
  optionsLayout->addStretch();
  PageControl1->addTab(options, QStringLiteral("O&ptions"));

  connect(OrientKindCB, &QComboBox::activated, this, &TOrientForm::OrientKindCBChange);
  connect(DerAux1, &QLineEdit::textChanged, this, [this] { DerAuxChange(); });
  connect(DerAux2, &QLineEdit::textChanged, this, [this] { DerAuxChange(); });
  connect(AffectButtons, &QButtonGroup::idClicked, this, &TOrientForm::AffectRGClick);
  connect(AreasCB, &QComboBox::activated, this, [this] { AreasCBChange(); });
}

TXROrient* TOrientForm::Current() const
{
  return dynamic_cast<TXROrient*>(CurrentElement());
}

void TOrientForm::MainCBChange(QObject*)
{
  DerLabelAux1->hide();
  DerAux1->hide();
  DerLabelAux2->hide();
  DerAux2->hide();
  TXROrient* o = Current();
  if (!o) {
    DisableAllButNew();
    HideSlots(Slots);
  } else {
    EnableAll();
    OrientKindCB->setCurrentIndex(o->GetKind());
    LoadSlots(Slots, *theXRType, *o);
    {
      const QSignalBlocker block(AreasCB);
      FillCBNames(AreasCB, theXRType->Areas);
    }
    updating_ = true;
    AffectButtons->button(std::clamp(o->affectFl, 0, 2))->setChecked(true);
    AreasCB->setEnabled(o->affectFl == 2);
    if (o->affectArea) SelectCBText(AreasCB, Q(o->affectArea->name));
    const QString labels = Q(o->AuxLabels());
    const qsizetype bar = labels.indexOf(QLatin1Char('|'));
    const QString first = labels.left(bar), second = bar < 0 ? QString() : labels.mid(bar + 1);
    if (!first.isEmpty()) {
      DerLabelAux1->setText(first);
      DerAux1->setText(ShownNumber(o->aux1, "0.0"));
      DerLabelAux1->show();
      DerAux1->show();
    }
    if (!second.isEmpty()) {
      DerLabelAux2->setText(second);
      DerAux2->setText(ShownNumber(o->aux2, "0.0"));
      DerLabelAux2->show();
      DerAux2->show();
    }
    MarkEditValid(DerAux1, true);
    MarkEditValid(DerAux2, true);
    updating_ = false;
  }
  MainServices().DrawDisplay();
  OpenGLPaintBox->update();
}

void TOrientForm::OrientKindCBChange(int index)
{
  TXROrient* o = Current();
  if (!o || index < 0) return;
  SetOrientKind(*theXRType, *o, index);
  MainCBChange(nullptr);
}

void TOrientForm::DerCB1234Change(int slot)
{
  TXROrient* o = Current();
  if (!o || slot >= o->NumberOfPoints()) return;
  const TElementType type = o->GetPointsTypes()[size_t(slot)];
  SetOrientReference(*theXRType, *o, slot,
                     SlotChoice(*theXRType, type, Slots.combos[size_t(slot)]->currentText()));
  MainCBChange(nullptr);
}

void TOrientForm::DerAuxChange()
{
  TXROrient* o = Current();
  if (updating_ || !o) return;
  // Both edits are read, whichever one changed.
  QLineEdit* const edits[] = {DerAux1, DerAux2};
  for (int which = 0; which < 2; ++which) {
    double value = 0;
    if (!edits[which]->isHidden() && ReadNumberEdit(edits[which], value))
      SetOrientParameter(*theXRType, *o, which, value);
  }
}

void TOrientForm::AffectRGClick(int index)
{
  TXROrient* o = Current();
  if (updating_ || !o) return;
  SetOrientAffects(*theXRType, *o, index);
  MainCBChange(nullptr);
}

void TOrientForm::AreasCBChange()
{
  TXROrient* o = Current();
  if (updating_ || !o) return;
  SetOrientArea(
      *theXRType, *o,
      dynamic_cast<TArea*>(theXRType->FindElement(AreasCB->currentText().toStdString(), xrArea)));
  MainCBChange(nullptr);
}
