/*
 * Edits the kind of the current superimposition and its reference points, with a picture of the
 * kind beside them. A user's choice goes through the document's edit functions, and MainCBChange
 * then reloads the controls from the element, so the form shows what was stored and not what was
 * clicked. The display and the picture are redrawn in that same step.
 */
#include "ui/editors/relations/supimps_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QLabel>

#include "document/analysis/supimp_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/relations/relation_schematics.h"
#include "ui/editors/widgets/schematic_box.h"

namespace {

// The position in this list is the kind number that is stored and that selects the picture, so the
// order must match PaintSupimpSchematic.
const char* const kSupimpKinds[] = {"Point to point", "Centred angle",        "Point - Lines",
                                    "Best fit",       "Best fit and scaling", "Procrustes"};

}  // namespace

TSupimpsForm::TSupimpsForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("SupimpsForm"));
  setWindowTitle(QStringLiteral("Superimpositions"));
  theElementType = xrSupImp;
  SetHelpContext(246);
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  auto* pages = Named(new QTabWidget(ClientArea()), "PageControl1");
  pages->tabBar()->hide();
  client->addWidget(pages);
  QWidget* page = Named(new QWidget(pages), "TabDefinition");
  pages->addTab(page, QString());
  auto* columns = new QHBoxLayout(page);
  auto* form = new QFormLayout;
  columns->addLayout(form, 1);
  columns->addWidget(SchematicPanel(page, OpenGLPaintBox, [this](QPainter& painter, int w, int h) {
    // Read at each repaint, so the picture follows the current element; -1 leaves only the ground.
    const TXRSupimp* s = Current();
    PaintSupimpSchematic(painter, w, h, s ? s->GetKind() : -1);
  }));
  SupimpKindCB = Named(new QComboBox(page), "SupimpKindCB");
  SupimpKindCB->setMaxVisibleItems(10);
  for (const char* kind : kSupimpKinds) SupimpKindCB->addItem(QString::fromLatin1(kind));
  auto* kindLabel = Named(new QLabel(QStringLiteral("&Type:"), page), "KindLbl");
  kindLabel->setBuddy(SupimpKindCB);
  form->addRow(kindLabel, SupimpKindCB);
  // Slots count from 0 in the code, while the object names and tags count from 1.
  for (int i = 0; i < 4; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    auto* combo = Named(new QComboBox(page), ("VarCB" + n).constData());
    combo->setMaxVisibleItems(15);
    SetTag(combo, i + 1);
    auto* label = Named(new QLabel(page), ("VarLabel" + n).constData());
    label->setBuddy(combo);
    Slots.combos[size_t(i)] = combo;
    Slots.labels[size_t(i)] = label;
    form->addRow(label, combo);
    // The activated signal is sent for a user's choice only, so reloading the combos does not come
    // back as an edit.
    connect(combo, &QComboBox::activated, this, [this, i] { PointChange(i); });
  }
  connect(SupimpKindCB, &QComboBox::activated, this, &TSupimpsForm::SupimpKindCBChange);
}

TXRSupimp* TSupimpsForm::Current() const
{
  return dynamic_cast<TXRSupimp*>(CurrentElement());
}

void TSupimpsForm::MainCBChange(QObject*)
{
  if (TXRSupimp* s = Current()) {
    EnableAll();
    SupimpKindCB->setCurrentIndex(s->GetKind());
    LoadSlots(Slots, *theXRType, *s);
  } else {
    DisableAllButNew();
    HideSlots(Slots);
  }
  MainServices().DrawDisplay();
  OpenGLPaintBox->update();
}

void TSupimpsForm::SupimpKindCBChange(int index)
{
  TXRSupimp* s = Current();
  if (!s || index < 0) return;
  SetSupimpKind(*theXRType, *s, index);
  // Another kind can need other slots, so labels and combos are loaded afresh.
  MainCBChange(nullptr);
}

void TSupimpsForm::PointChange(int slot)
{
  TXRSupimp* s = Current();
  // A kind with three points uses slots 0 to 2; slot 3 is turned away here before it can index the
  // type list.
  if (!s || slot >= s->NumberOfPoints()) return;
  const TElementType type = s->GetPointsTypes()[size_t(slot)];
  SetSupimpReference(*theXRType, *s, slot,
                     SlotChoice(*theXRType, type, Slots.combos[size_t(slot)]->currentText()));
  MainCBChange(nullptr);
}
