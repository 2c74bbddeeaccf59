/*
 * Builds a three-page editor for the current variable and writes each accepted change to it at
 * once, with no apply step. MainCBChange copies the variable into the controls; the change
 * handlers go the other way through the SetVariable functions, and several of them then call
 * MainCBChange to show the result. Filling a control can fire its own change signal, so updating_
 * is raised meanwhile and the handlers return early on it. The handlers, the norm grids and the
 * schematic look up CurrentVariable each time instead of keeping a pointer.
 */
#include "ui/editors/variables/variables_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "document/elements/template_editor.h"
#include "document/measure/variable_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/editors/base/kind_captions.h"
#include "ui/editors/base/shown_numbers.h"
#include "ui/editors/variables/norm_grid.h"
#include "ui/editors/variables/variable_schematic.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/editor_edits.h"
#include "ui/editors/widgets/schematic_box.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// MainCBChange finds a variable's format here by its exact text, and FormatCBChange stores the
// chosen text itself, so the order may change but the spelling matters.
const char* const kNumberFormats[] = {"0",       "0.0",       "0.00",     "0.000", "0.0000",
                                      "0.00e+0", "0.0000e+0", "0.#",      "0.##",  "0.###",
                                      "0.####",  "#.##e+0",   "#.####e+0"};

// Serves both as the list entry and as the text the handlers compare with to recognise an empty
// choice.
const QString kVariablesFormNone = QStringLiteral("<none>");

const char* const kTextCodesHint =
    "@m: Mean##@s: Standard Deviation##@z: Z-score##@g: Text Graph|You may use the codes: @m: "
    "Mean, @s: Standard Deviation, @z: Z-score, @g: Text graph.";

QComboBox* DropDown(QWidget* parent, const char* name, int lines)
{
  auto* combo = Named(new QComboBox(parent), name);
  combo->setMaxVisibleItems(lines);
  return combo;
}

}  // namespace

TVariablesForm::TVariablesForm(QWidget* owner) : TTemplateForm(owner)
{
  setWindowTitle(QStringLiteral("Variables"));
  theElementType = xrVariable;
  SetHelpContext(257);
  RearrangeBut->hide();

  PgCtrl = Named(new QTabWidget(ClientArea()), "PgCtrl");
  PgCtrl->addTab(BuildDefinitionPage(), QStringLiteral("De&finition"));
  PgCtrl->addTab(BuildDisplayPage(), QStringLiteral("D&isplay"));
  PgCtrl->addTab(BuildNormalsPage(), QStringLiteral("Nor&mals"));
  auto* column = new QVBoxLayout(ClientArea());
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(PgCtrl);

  Timer1 = Named(new QTimer(this), "Timer1");
  // Timer1Timer adds 2 degrees per tick, so a full turn takes 180 ticks of 20 ms, about 3.6
  // seconds.
  Timer1->setInterval(20);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
}

QWidget* TVariablesForm::BuildDefinitionPage()
{
  // Created without a parent; the tab widget takes ownership when the constructor adds the page.
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  VarKindCB = DropDown(page, "VarKindCB", 10);
  auto* kindLabel = new QLabel(QStringLiteral("&Type:"), page);
  kindLabel->setBuddy(VarKindCB);
  grid->addWidget(kindLabel, 0, 0);
  grid->addWidget(VarKindCB, 0, 1);
  connect(VarKindCB, &QComboBox::currentIndexChanged, this, [this] { VarKindCBChange(); });
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i + 1);
    VarCB[i] = DropDown(page, ("VarCB" + n).c_str(), 15);
    SetSortedCombo(VarCB[i]);
    SetTag(VarCB[i], i + 1);
    VarLabel[i] = Named(new QLabel(page), ("VarLabel" + n).c_str());
    VarLabel[i]->setBuddy(VarCB[i]);
    grid->addWidget(VarLabel[i], i + 1, 0);
    grid->addWidget(VarCB[i], i + 1, 1);
    // Slots count from 1 in PointChange and in the tags, but from 0 in VarCB. The index is
    // captured by value because the loop variable is gone when the signal arrives.
    connect(VarCB[i], &QComboBox::currentIndexChanged, this, [this, i] { PointChange(i + 1); });
  }
  Aux1Ed = Named(new QLineEdit(page), "Aux1Ed");
  Aux1Lbl = Named(new QLabel(page), "Aux1Lbl");
  Aux1Lbl->setBuddy(Aux1Ed);
  grid->addWidget(Aux1Lbl, 7, 0);
  grid->addWidget(Aux1Ed, 7, 1);
  connect(Aux1Ed, &QLineEdit::textChanged, this, [this] { Aux1EdChange(); });
  // The filter lets eventFilter catch Enter in this edit.
  Aux1Ed->installEventFilter(this);

  auto* panel = Named(new QWidget(page), "PanelType");
  auto* glPanel = Named(new QWidget(panel), "OpenGLPanel");
  OpenGLPaintBox = Named(new TSchematicBox(
                             glPanel,
                             [this](QPainter& painter, int w, int h) {
                               // Runs at every repaint, so a change of variable or kind needs only
                               // an update of the box. Without a variable vk_None leaves just the
                               // ground.
                               const TXRVariable* v = CurrentVariable();
                               PaintVariableSchematic(painter, w, h, v ? v->GetVarKind() : vk_None,
                                                      AnimationAngle);
                             },
                             [this] { OpenGLPaintBoxClick(); }),
                         "OpenGLPaintBox");
  (new QVBoxLayout(glPanel))->addWidget(OpenGLPaintBox);
  (new QVBoxLayout(panel))->addWidget(glPanel);
  // Spans rows 0 to 7: the type, the six slots and the auxiliary value.
  grid->addWidget(panel, 0, 2, 8, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* TVariablesForm::BuildDisplayPage()
{
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  auto labelled = [&](const char* caption, QWidget* field) {
    auto* label = new QLabel(QLatin1String(caption), page);
    // The buddy is what makes the letter after & in the caption move the focus to the field.
    label->setBuddy(field);
    form->addRow(label, field);
  };
  AnchorPtCB = DropDown(page, "AnchorPtCB", 15);
  SetSortedCombo(AnchorPtCB);
  labelled("&Anchor:", AnchorPtCB);
  connect(AnchorPtCB, &QComboBox::currentIndexChanged, this, [this] { AnchorPtCBChange(); });

  auto* offsets = new QHBoxLayout;
  // Holds the addresses of the member pointers, so that the loop below can set the members
  // themselves.
  const std::pair<QLineEdit**, const char*> offsetEdits[] = {
      {&OffsetX, "OffsetX"}, {&OffsetY, "OffsetY"}, {&OffsetZ, "OffsetZ"}};
  const char* const offsetCaptions[] = {"Offset  &X:", "&Y:", "&Z:"};
  for (int i = 0; i < 3; ++i) {
    QLineEdit*& edit = *offsetEdits[i].first;
    edit = Named(new QLineEdit(page), offsetEdits[i].second);
    auto* label = new QLabel(QLatin1String(offsetCaptions[i]), page);
    label->setBuddy(edit);
    offsets->addWidget(label);
    offsets->addWidget(edit);
    connect(edit, &QLineEdit::textChanged, this, [this] { OffsetChange(); });
    edit->installEventFilter(this);
  }
  form->addRow(offsets);

  AlignRG = Named(new QGroupBox(QStringLiteral("A&lign: "), page), "AlignRG");
  AlignButtons = new QButtonGroup(AlignRG);
  auto* alignRow = new QHBoxLayout(AlignRG);
  const char* const aligns[] = {"Left", "Centre", "Right"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QLatin1String(aligns[i]), AlignRG);
    // The button id is the stored alignment: 0 left, 1 centre, 2 right. MainCBChange looks the
    // button up by it and AlignRGClick stores it.
    AlignButtons->addButton(button, i);
    alignRow->addWidget(button);
  }
  connect(AlignButtons, &QButtonGroup::idClicked, this, [this] { AlignRGClick(); });
  form->addRow(AlignRG);

  ShowName = Named(new QCheckBox(QStringLiteral("Show &Name in Display"), page), "ShowName");
  // clicked comes from the user only, not from setChecked, so loading a variable does not trigger
  // it; the same holds for the display boxes below.
  connect(ShowName, &QCheckBox::clicked, this, [this] { ShowNameClick(); });
  form->addRow(ShowName);

  FormatCB = DropDown(page, "FormatCB", 13);
  for (const char* f : kNumberFormats) FormatCB->addItem(QLatin1String(f));
  labelled("&Format:", FormatCB);
  connect(FormatCB, &QComboBox::currentIndexChanged, this, [this] { FormatCBChange(); });

  TextBefEdit = Named(new QLineEdit(page), "TextBefEdit");
  TextAftEdit = Named(new QLineEdit(page), "TextAftEdit");
  for (QLineEdit* edit : {TextBefEdit, TextAftEdit}) {
    SetControlHint(edit, QLatin1String(kTextCodesHint));
    connect(edit, &QLineEdit::textChanged, this, [this] { TextBefAftEditChange(); });
    edit->installEventFilter(this);
  }
  labelled("Text &Before:", TextBefEdit);
  labelled("&Text After:", TextAftEdit);

  VarStyleCB = DropDown(page, "VarStyleCB", 10);
  for (int i = 1; i <= 10; ++i) VarStyleCB->addItem(QStringLiteral("Style %1").arg(i));
  labelled("T&ext Style:", VarStyleCB);
  connect(VarStyleCB, &QComboBox::currentIndexChanged, this, [this] { VarStyleCBChange(); });

  auto* showIn = Named(new QGroupBox(QStringLiteral("Show In:"), page), "ShowInGB");
  auto* showRow = new QHBoxLayout(showIn);
  ShowIn2DBut = Named(new QCheckBox(QStringLiteral("&2D Display"), showIn), "ShowIn2DBut");
  ShowIn3DBut = Named(new QCheckBox(QStringLiteral("&3D Display"), showIn), "ShowIn3DBut");
  ShowInTextBut = Named(new QCheckBox(QStringLiteral("Text &Window"), showIn), "ShowInTextBut");
  // The tags 2 and 4 equal the bits of displayMode that ShowInButClick sets for these boxes.
  SetTag(ShowIn3DBut, 2);
  SetTag(ShowInTextBut, 4);
  for (QCheckBox* box : {ShowIn2DBut, ShowIn3DBut, ShowInTextBut}) {
    showRow->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this] { ShowInButClick(); });
  }
  form->addRow(showIn);
  return page;
}

QWidget* TVariablesForm::BuildNormalsPage()
{
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  GridFemale = new TNormGrid(page, false);
  GridMale = new TNormGrid(page, true);
  for (TNormGrid* grid : {GridFemale, GridMale}) {
    column->addWidget(grid);
    // Captured by value in Stored below, because it has to outlive this loop.
    const bool male = grid == GridMale;
    // Tells the grid whether there is a variable to receive its norms. Stored tests again before
    // it moves the list on, since it needs the pointer.
    grid->Editing = [this] { return CurrentVariable() != nullptr; };
    grid->Stored = [this, male](TNormList norms) {
      if (TXRVariable* v = CurrentVariable())
        SetVariableNorms(*theXRType, *v, male, std::move(norms));
    };
  }
  return page;
}

TXRVariable* TVariablesForm::CurrentVariable() const
{
  // Gives null both when no element is current and when the element is not a variable, so callers
  // need one test only.
  return dynamic_cast<TXRVariable*>(CurrentElement());
}

// Fills the lists before the base class shows the form, so that the lists are there when a
// variable is loaded.
void TVariablesForm::FormShow()
{
  // Without the flag, filling the list would reach VarKindCBChange and could overwrite the kind of
  // the current variable.
  updating_ = true;
  VarKindCB->clear();
  // The position in the list is the kind: MainCBChange selects by GetKind and VarKindCBChange
  // stores the index, so the captions must come in kind order.
  for (const std::string& caption : VariableKindCaptions()) VarKindCB->addItem(Q(caption));
  VarKindCB->setCurrentIndex(0);
  FormatCB->setCurrentIndex(0);
  updating_ = false;
  // Called after the flag is lowered because it raises and lowers updating_ itself. The flag does
  // not count nested uses, so a call inside the guarded block would end the guard early.
  FormActivateExtra();
  TTemplateForm::FormShow();
}

void TVariablesForm::FormActivateExtra()
{
  if (!theXRType) return;
  updating_ = true;
  FillCBNames(AnchorPtCB, theXRType->DigPoints);
  AddCBNames(AnchorPtCB, theXRType->DerPoints);
  // Added after the names so that it lands at index 0, which MainCBChange selects for a variable
  // without an anchor.
  AnchorPtCB->insertItem(0, kVariablesFormNone);
  updating_ = false;
}

void TVariablesForm::Redraw()
{
  OpenGLPaintBox->update();
  MainServices().DrawDisplay();
}

// Refills the slot lists for the variable's kind and selects its present references. Call it with
// updating_ raised: each list change could otherwise reach PointChange and alter the variable
// being shown.
void TVariablesForm::LoadSlots(TXRVariable& v)
{
  const std::array<TElementType, 6> types = v.GetPointsTypes();
  const int count = v.NumberOfPoints();
  const bool reference = v.IsReferenceKind();
  for (int i = 0; i < 6; ++i) {
    QComboBox* combo = VarCB[i];
    // A kind with three points shows slots 0 to 2; the others are hidden and their lists left as
    // they are.
    const bool shown = i < count;
    VarLabel[i]->setVisible(shown);
    combo->setVisible(shown);
    if (!shown) continue;
    const TElementType t = types[i];
    // The first list goes in through the Fill call, further ones through the Add call. Reference
    // kinds take the Ref variants of both.
    auto fill = [&](const TElementOwnList& list, bool first) {
      if (reference)
        first ? FillCBNamesRef(combo, list) : AddCBNamesRef(combo, list);
      else
        first ? FillCBNames(combo, list) : AddCBNames(combo, list);
    };
    // Two slot types draw on two lists each: any point may be digitized or derived, and a curve
    // may come from Xgraphics or DigSnakes. Other types have a single list.
    if (t == xrAllPoints) {
      fill(theXRType->DigPoints, true);
      fill(theXRType->DerPoints, false);
    } else if (t == xrDrawingSnake) {
      fill(theXRType->Xgraphics, true);
      fill(theXRType->DigSnakes, false);
    } else {
      fill(theXRType->ElementList(t), true);
    }
    // Has to follow the filling, so that index 0 means no reference; it is selected below before a
    // stored reference replaces it.
    combo->insertItem(0, kVariablesFormNone);
    VarLabel[i]->setText(Q(ElementListName(t) + " " + std::to_string(i + 1) + ":"));
    // The "[R] " put before a flagged reference must match the list entries and the four
    // characters that PointChange cuts off.
    const TXRayElement* ref = v.points[i];
    combo->setCurrentIndex(0);
    if (ref)
      SelectCBText(combo, (v.pointFlags[i] ? QStringLiteral("[R] ") : QString()) + Q(ref->name));
  }
}

// Loads the current variable into every page. It also serves as the refresh after an edit, since a
// new kind or reference can change which controls apply.
void TVariablesForm::MainCBChange(QObject*)
{
  TXRVariable* v = CurrentVariable();
  if (!v) {
    DisableAllButNew();
    Redraw();
    return;
  }
  EnableAll();
  // From here to the lowering of the flag, the signals of the controls being filled are ignored by
  // the handlers.
  updating_ = true;
  const TFormatSettings settings = DefaultLocaleFormatSettings();
  VarKindCB->setCurrentIndex(v->GetKind());
  LoadSlots(*v);
  const std::string auxLabel = v->GetLabel();
  // An empty label means that the kind has no auxiliary value, so label and edit disappear
  // together.
  Aux1Lbl->setVisible(!auxLabel.empty());
  Aux1Ed->setVisible(!auxLabel.empty());
  if (!auxLabel.empty()) {
    Aux1Lbl->setText(Q(auxLabel));
    // Keeps the exact value beside its shown text, so that Aux1EdChange can tell an unchanged text
    // from a typed number.
    shownAux1_ = v->aux1;
    Aux1Ed->setText(Q(ShownNumber("", shownAux1_, 1, settings)));
    MarkEditValid(Aux1Ed, true);
  }
  AnchorPtCB->setCurrentIndex(0);
  if (v->anchor) SelectCBText(AnchorPtCB, Q(v->anchor->name));
  OffsetX->setText(QString::number(v->anchorOffset.x));
  OffsetY->setText(QString::number(v->anchorOffset.y));
  OffsetZ->setText(QString::number(v->anchorOffset.z));
  for (QLineEdit* edit : {OffsetX, OffsetY, OffsetZ}) MarkEditValid(edit, true);
  // displayMode is a set of bits: 1 for 2D, 2 for 3D, 4 for the text window. A value of 5 ticks
  // the first and the last box.
  ShowIn2DBut->setChecked(v->displayMode & 1);
  ShowIn3DBut->setChecked(v->displayMode & 2);
  ShowInTextBut->setChecked(v->displayMode & 4);
  // button() returns null for an id other than 0 to 2, hence the test.
  if (QAbstractButton* button = AlignButtons->button(v->align)) button->setChecked(true);
  // A format missing from the list gives -1, which leaves the box without a selection and the
  // stored format untouched.
  FormatCB->setCurrentIndex(FormatCB->findText(Q(v->numFormat), Qt::MatchExactly));
  TextBefEdit->setText(Q(v->textBefore));
  TextAftEdit->setText(Q(v->textAfter));
  ShowName->setChecked(v->showName);
  // Styles count from 1 and list rows from 0: style 3 is row 2. VarStyleCBChange adds the 1 again.
  VarStyleCB->setCurrentIndex(v->textStyle - 1);
  updating_ = false;
  // The grids do not look at updating_; they have a loading flag of their own, so they can be
  // filled after it is lowered.
  GridFemale->Load(v->femaleNormals);
  GridMale->Load(v->maleNormals);
  Redraw();
}

void TVariablesForm::VarKindCBChange()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v || VarKindCB->currentIndex() < 0) return;
  SetVariableKind(*theXRType, *v, VarKindCB->currentIndex());
  // The kind decides the number, type and labels of the slots and the auxiliary field, so
  // everything is loaded again.
  MainCBChange(nullptr);
}

void TVariablesForm::PointChange(int slot)
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v) return;
  const int i = slot - 1;
  QString text = VarCB[i]->currentText();
  const bool flagged = text.contains(QLatin1String("[R]"));
  // Cuts off the prefix "[R] ", so "[R] A1" is looked up as "A1", while the flag goes on
  // separately.
  if (flagged) text = text.mid(4);
  // The slot's type narrows the search to the elements its list offers.
  const TElementType t = v->GetPointsTypes()[i];
  TXRayElement* element = text == kVariablesFormNone ? nullptr : theXRType->FindElement(text.toStdString(), t);
  // A false result means the reference would make the variable depend on itself; the user is told
  // and the choice is dropped.
  if (!SetVariableReference(*theXRType, *v, i, element, flagged)) {
    ShowTaskMessage(this, QStringLiteral("Circular reference detected"),
                    QStringLiteral("You attempted to derive \"%1\" using itself.").arg(Q(v->name)),
                    tdiError, tcbClose, tcbClose);
    // Clearing the selection would call this handler again, so the flag is raised around it.
    updating_ = true;
    VarCB[i]->setCurrentIndex(-1);
    updating_ = false;
  }
  // Runs on both paths; after a refusal it brings back the reference the variable still holds.
  MainCBChange(nullptr);
}

void TVariablesForm::Aux1EdChange()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v) return;
  // The empty picture, the factor 1 and shownAux1_ must be the same as in MainCBChange, or an
  // untouched text would not be recognised.
  const std::optional<double> value = ReadBackNumber(Aux1Ed->text().toStdString(), "", shownAux1_,
                                                     1, DefaultLocaleFormatSettings());
  MarkEditValid(Aux1Ed, value.has_value());
  // A half-typed number only marks the edit; the variable keeps its last valid value.
  if (!value) return;
  // No reload follows, because MainCBChange would reset the text under the user's cursor.
  // OffsetChange and TextBefAftEditChange leave it out likewise.
  SetVariableParameter(*theXRType, *v, *value);
}

void TVariablesForm::AnchorPtCBChange()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v) return;
  const QString text = AnchorPtCB->currentText();
  // Null clears the anchor; an element found that is not a TXRPoint becomes null through the cast
  // as well.
  SetVariableAnchor(*theXRType, *v,
                    text == kVariablesFormNone ? nullptr
                                  : dynamic_cast<TXRPoint*>(
                                        theXRType->FindElement(text.toStdString(), xrAllPoints)));
  MainCBChange(nullptr);
}

void TVariablesForm::OffsetChange()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v) return;
  QLineEdit* const edits[] = {OffsetX, OffsetY, OffsetZ};
  // The signal does not tell which edit changed, so all three are read, each on its own: with
  // "12", "x" and "5" the X and Z offsets are stored and Y keeps its value.
  for (int axis = 0; axis < 3; ++axis) {
    int32_t value = 0;
    const bool valid = TryStrToInt(edits[axis]->text().toStdString(), value);
    MarkEditValid(edits[axis], valid, true);
    if (valid) SetVariableAnchorOffset(*theXRType, *v, axis, value);
  }
}

void TVariablesForm::AlignRGClick()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v) return;
  SetVariableAlignment(*theXRType, *v, AlignButtons->checkedId());
  MainCBChange(nullptr);
}

void TVariablesForm::ShowNameClick()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v) return;
  SetVariableShowName(*theXRType, *v, ShowName->isChecked());
  // The schematic does not depend on the name, so only the main display is redrawn.
  MainServices().DrawDisplay();
}

void TVariablesForm::ShowInButClick()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v) return;
  // Adds up the bits that MainCBChange tests: 2D and text window together give 1 + 4 = 5.
  SetVariableDisplay(*theXRType, *v,
                     (ShowIn2DBut->isChecked() ? 1 : 0) + (ShowIn3DBut->isChecked() ? 2 : 0) +
                         (ShowInTextBut->isChecked() ? 4 : 0));
  MainCBChange(nullptr);
}

void TVariablesForm::FormatCBChange()
{
  TXRVariable* v = CurrentVariable();
  // An index of -1 means that nothing is selected, so there is no format to store.
  if (updating_ || !v || FormatCB->currentIndex() < 0) return;
  SetVariableFormat(*theXRType, *v, FormatCB->currentText().toStdString());
  MainCBChange(nullptr);
}

void TVariablesForm::TextBefAftEditChange()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v) return;
  // Both texts are passed whichever edit changed.
  SetVariableTexts(*theXRType, *v, TextBefEdit->text().toStdString(),
                   TextAftEdit->text().toStdString());
}

void TVariablesForm::VarStyleCBChange()
{
  TXRVariable* v = CurrentVariable();
  if (updating_ || !v || VarStyleCB->currentIndex() < 0) return;
  SetVariableTextStyle(*theXRType, *v, VarStyleCB->currentIndex() + 1);
}

// Stores nothing itself: setText fires textChanged, and OffsetChange writes the values. It
// therefore has no effect on the variable while updating_ is raised. Z stays as it is.
void TVariablesForm::SetAnchorPtOffset(int32_t X, int32_t Y)
{
  if (!CurrentVariable()) return;
  OffsetX->setText(QString::number(X));
  OffsetY->setText(QString::number(Y));
}

// Stops or resumes the rotation; AnimationAngle is kept, so the picture goes on from where it
// stood.
void TVariablesForm::OpenGLPaintBoxClick()
{
  if (Timer1->isActive())
    Timer1->stop();
  else
    Timer1->start();
}

void TVariablesForm::Timer1Timer()
{
  // While another dialog is the active one the timer keeps ticking, but the angle stands still and
  // nothing is repainted.
  if (!theXRType || theXRType->theActiveTypeDlg != EditorLink()) return;
  AnimationAngle += 2;
  // Keeps the angle below a full turn: 358 + 2 gives 360, which becomes 0.
  if (AnimationAngle >= 360) AnimationAngle -= 360;
  OpenGLPaintBox->update();
}

bool TVariablesForm::eventFilter(QObject* watched, QEvent* event)
{
  if (IsEnterKey(event)) {
    // The handlers of the filtered edits make no DrawDisplay call of their own; Enter does it for
    // them. Returning true ends the key's handling here, so neither the edit nor the base class
    // sees it.
    MainServices().DrawDisplay();
    return true;
  }
  return TTemplateForm::eventFilter(watched, event);
}
