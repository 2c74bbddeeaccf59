/*
 * Edits the derived point that is current in the template form: its construction kind, up to five
 * source elements and up to three numbers. A user's choice goes to an edit function of the
 * document; after a change of kind or source, MainCBChange reloads the controls from the point, so
 * the form shows what was really stored. The updating_ flag is up while code fills the controls,
 * because their signals fire then too and would write back. A timer turns the construction picture
 * while this is the template's active editor.
 */
#include "ui/editors/points/der_points_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "document/derived/der_point_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/editors/base/kind_captions.h"
#include "ui/editors/base/shown_numbers.h"
#include "ui/editors/points/der_point_schematic.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/editor_edits.h"
#include "ui/editors/widgets/schematic_box.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// Numbers are stored in data units, ten to the millimetre, whatever they mean.
constexpr double kDerPointsFormUnitsPerMM = 10;
// At most two decimals are shown, so a field can hold less than the stored number; shownAux_ keeps
// the exact one beside it.
constexpr const char* kAuxPicture = "0.##";
const QString kDerPointsFormNone = QStringLiteral("<none>");

// The three captions of a kind's label text ("a|b|c"); missing ones are empty.
std::array<std::string, 3> AuxLabelParts(const std::string& labels)
{
  // For "A|*B" this gives "A", "*B" and an empty string. The third part takes all that is left, so
  // further bars would stay in it.
  std::array<std::string, 3> parts;
  size_t start = 0;
  for (size_t k = 0; k < 3; ++k) {
    const size_t bar = k < 2 ? labels.find('|', start) : std::string::npos;
    parts[k] = labels.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// Returns a reference into the point itself. An index of 2, or any other than 0 and 1, means aux3.
double& AuxValue(TDerPoint& d, int k)
{
  return k == 0 ? d.aux1 : k == 1 ? d.aux2 : d.aux3;
}

}  // namespace

TDerPointsForm::TDerPointsForm(QWidget* owner) : TTemplateForm(owner)
{
  setWindowTitle(QStringLiteral("Derived Points"));
  theElementType = xrDerPoint;
  SetHelpContext(127);
  RearrangeBut->hide();

  QWidget* page = ClientArea();
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  DerKindCB = Named(new QComboBox(page), "DerKindCB");
  DerKindCB->setMaxVisibleItems(10);
  KindLbl = Named(new QLabel(QStringLiteral("&Type:"), page), "KindLbl");
  KindLbl->setBuddy(DerKindCB);
  grid->addWidget(KindLbl, 0, 0);
  grid->addWidget(DerKindCB, 0, 1);
  // currentIndexChanged also fires when code fills or resets a combo, which is why the handlers
  // test updating_ first.
  connect(DerKindCB, &QComboBox::currentIndexChanged, this, [this] { DerKindCBChange(); });
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    DerCB[i] = Named(new QComboBox(page), ("DerCB" + n).c_str());
    DerCB[i]->setMaxVisibleItems(15);
    SetSortedCombo(DerCB[i]);
    SetTag(DerCB[i], i + 1);
    DerLabel[i] = Named(new QLabel(page), ("DerLabel" + n).c_str());
    DerLabel[i]->setBuddy(DerCB[i]);
    grid->addWidget(DerLabel[i], i + 1, 0);
    grid->addWidget(DerCB[i], i + 1, 1);
    connect(DerCB[i], &QComboBox::currentIndexChanged, this,
            [this, i] { DerCB12345Change(i + 1); });
  }
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    DerAux[k] = Named(new QLineEdit(page), ("DerAux" + n).c_str());
    DerLabelAux[k] = Named(new QLabel(page), ("DerLabelAux" + n).c_str());
    DerLabelAux[k]->setBuddy(DerAux[k]);
    grid->addWidget(DerLabelAux[k], 6 + k, 0);
    grid->addWidget(DerAux[k], 6 + k, 1);
    connect(DerAux[k], &QLineEdit::textChanged, this, [this] { DerAuxChange(); });
    // Lets eventFilter see the Enter key in the number fields.
    DerAux[k]->installEventFilter(this);
  }
  CheckBoxAux2 = Named(new QCheckBox(page), "CheckBoxAux2");
  grid->addWidget(CheckBoxAux2, 9, 0, 1, 2);
  connect(CheckBoxAux2, &QCheckBox::clicked, this, [this] { CheckBoxAux2Click(); });

  auto* panel = Named(new QWidget(page), "PanelDig");
  auto* glPanel = Named(new QWidget(panel), "OpenGLPanel");
  OpenGLPaintBox =
      Named(new TSchematicBox(
                glPanel,
                [this](QPainter& painter, int w, int h) {
                  // The point is looked up again at each paint, so the picture follows the current
                  // element and no pointer to a deleted one is kept here.
                  TDerPoint* d = CurrentDerPoint();
                  PaintDerPointSchematic(painter, w, h, d ? d->GetKind() : ek_None, RotationAngle);
                },
                [this] { OpenGLPaintBoxClick(); }),
            "OpenGLPaintBox");
  (new QVBoxLayout(glPanel))->addWidget(OpenGLPaintBox);
  (new QVBoxLayout(panel))->addWidget(glPanel);
  grid->addWidget(panel, 0, 2, 10, 1);
  grid->setColumnStretch(1, 1);

  Timer1 = Named(new QTimer(this), "Timer1");
  // A tick adds 2 degrees every 20 ms, so a full turn takes 180 ticks, at best 3.6 seconds.
  Timer1->setInterval(20);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
}

TDerPoint* TDerPointsForm::CurrentDerPoint() const
{
  return dynamic_cast<TDerPoint*>(CurrentElement());
}

void TDerPointsForm::FormShow()
{
  // Clearing and filling the combo changes its index, which must not set the kind of the current
  // point. The row number is kept as item data, for DerKindCBChange to turn into a kind.
  updating_ = true;
  DerKindCB->clear();
  const std::vector<std::string> captions = DerPointKindCaptions();
  for (int row = 0; row < static_cast<int>(captions.size()); ++row)
    DerKindCB->addItem(Q(captions[row]), row);
  DerKindCB->setCurrentIndex(0);
  updating_ = false;
  TTemplateForm::FormShow();
}

void TDerPointsForm::HideAll()
{
  for (int i = 0; i < 5; ++i) {
    DerLabel[i]->hide();
    DerCB[i]->hide();
  }
  for (int k = 0; k < 3; ++k) {
    DerLabelAux[k]->hide();
    DerAux[k]->hide();
  }
  CheckBoxAux2->hide();
}

void TDerPointsForm::MainCBChange(QObject*)
{
  TDerPoint* d = CurrentDerPoint();
  if (!d) {
    DisableAllButNew();
    HideAll();
  } else {
    EnableAll();
    updating_ = true;
    // Kind values start one above the row numbers: the kind with value 1 is row 0. A kind without
    // a row leaves the combo as it was.
    const int row = DerKindCB->findData(int(d->GetKind()) - 1);
    if (row >= 0) DerKindCB->setCurrentIndex(row);
    LoadSlots(*d);
    LoadAux(*d);
    updating_ = false;
  }
  OpenGLPaintBox->update();
  MainServices().DrawDisplay();
}

// Shows a combo for each slot the kind uses and hides the rest. xrAllPoints offers digitized and
// derived points together, xrDrawingSnake drawings and curves. The caller holds updating_ up, as
// each fill and selection here fires the change handler.
void TDerPointsForm::LoadSlots(TDerPoint& d)
{
  const array5ElementType types = d.GetPointsTypes();
  for (int i = 0; i < 5; ++i) {
    const TElementType t = types[i];
    QComboBox* combo = DerCB[i];
    DerLabel[i]->setVisible(t != xrNone);
    combo->setVisible(t != xrNone);
    if (t == xrNone) continue;
    if (t == xrAllPoints) {
      FillCBNames(combo, theXRType->DigPoints);
      AddCBNames(combo, theXRType->DerPoints);
    } else if (t == xrDrawingSnake) {
      FillCBNames(combo, theXRType->Xgraphics);
      AddCBNames(combo, theXRType->DigSnakes);
    } else {
      FillCBNames(combo, theXRType->ElementList(t));
    }
    // Added after the names are filled in, so it is row 0, the choice that stands when the slot
    // has no element.
    combo->insertItem(0, kDerPointsFormNone);
    DerLabel[i]->setText(Q(ElementListName(t) + " &" + std::to_string(i + 1) + ":"));
    combo->setCurrentIndex(0);
    if (const TXRayElement* ref = d.points[i]) SelectCBText(combo, Q(ref->name));
  }
}

void TDerPointsForm::LoadAux(TDerPoint& d)
{
  const TFormatSettings settings = DefaultLocaleFormatSettings();
  const std::array<std::string, 3> labels = AuxLabelParts(d.AuxLabels());
  for (int k = 0; k < 3; ++k) {
    const std::string& label = labels[k];
    // An empty caption hides the field, a leading star asks for a check box and anything else for
    // a number edit. "A|*B" therefore gives the flags 1, 2 and 0.
    auxCheckFlags[k] = label.empty() ? 0 : label[0] == '*' ? 2 : 1;
    const bool edit = auxCheckFlags[k] == 1;
    DerLabelAux[k]->setVisible(edit);
    DerAux[k]->setVisible(edit);
    shownAux_[k] = AuxValue(d, k);
    if (edit) {
      DerLabelAux[k]->setText(Q(label));
      DerAux[k]->setText(Q(ShownNumber(kAuxPicture, shownAux_[k], kDerPointsFormUnitsPerMM, settings)));
    }
    MarkEditValid(DerAux[k], true);
  }
  // Only the second number has a check box; the star is cut from its caption, and a stored value
  // above 0 counts as ticked.
  CheckBoxAux2->setVisible(auxCheckFlags[1] == 2);
  if (auxCheckFlags[1] == 2) {
    CheckBoxAux2->setText(Q(labels[1].substr(1)));
    FitCheckBoxWidth(CheckBoxAux2);
    CheckBoxAux2->setChecked(d.aux2 > 0);
  }
}

void TDerPointsForm::DerKindCBChange()
{
  TDerPoint* d = CurrentDerPoint();
  if (updating_ || !d || DerKindCB->currentIndex() < 0) return;
  const int row = DerKindCB->currentData().toInt();
  SetDerPointKind(*theXRType, *d, DerPointKindOfRow(row));
  // Another kind can have other slots and captions, so all the controls are loaded again.
  MainCBChange(nullptr);
}

void TDerPointsForm::DerCB12345Change(int slot)
{
  TDerPoint* d = CurrentDerPoint();
  if (updating_ || !d) return;
  const int i = slot - 1;
  const QString text = DerCB[i]->currentText();
  // The name is looked up among the element types this slot accepts, the same types LoadSlots
  // listed.
  TXRayElement* element =
      text == kDerPointsFormNone ? nullptr : theXRType->FindElement(text.toStdString(), d->GetPointsTypes()[i]);
  // A refused reference is reported, and the combo is emptied under the guard so that this handler
  // is not entered again. The reload below then selects what the point holds.
  if (!SetDerPointReference(*theXRType, *d, i, element)) {
    ShowTaskMessage(this, QStringLiteral("Circular reference detected"),
                    QStringLiteral("You attempted to derive \"%1\" using itself.").arg(Q(d->name)),
                    tdiError, tcbClose, tcbClose);
    updating_ = true;
    DerCB[i]->setCurrentIndex(-1);
    updating_ = false;
  }
  MainCBChange(nullptr);
}

void TDerPointsForm::DerAuxChange()
{
  TDerPoint* d = CurrentDerPoint();
  if (updating_ || !d) return;
  const TFormatSettings settings = DefaultLocaleFormatSettings();
  // A keystroke in one field passes through all three. Fields that were not touched hand in their
  // exact shownAux_ value for reading back, and a field that holds no number is marked and leaves
  // its stored value alone.
  for (int k = 0; k < 3; ++k) {
    if (auxCheckFlags[k] == 1) {
      const std::optional<double> value = ReadBackNumber(
          DerAux[k]->text().toStdString(), kAuxPicture, shownAux_[k], kDerPointsFormUnitsPerMM, settings);
      MarkEditValid(DerAux[k], value.has_value());
      if (value) SetDerPointAux(*theXRType, *d, k, *value);
    } else if (auxCheckFlags[k] == 2) {
      SetDerPointAux(*theXRType, *d, k, CheckBoxAux2->isChecked() ? 1 : 0);
    }
  }
}

void TDerPointsForm::CheckBoxAux2Click()
{
  TDerPoint* d = CurrentDerPoint();
  if (updating_ || !d) return;
  SetDerPointAux(*theXRType, *d, 1, CheckBoxAux2->isChecked() ? 1 : 0);
  MainServices().DrawDisplay();
}

void TDerPointsForm::ShowAuxCoordinates(double X, double Y, double Z)
{
  SetAux(X, Y, Z);
}

void TDerPointsForm::SetAux(double X, double Y, double Z)
{
  // The caller stored the exact values: the fields only show them.
  const TFormatSettings settings = DefaultLocaleFormatSettings();
  // Without the guard each setText would start DerAuxChange, which reads all three fields while
  // some still show old numbers.
  updating_ = true;
  const double values[] = {X, Y, Z};
  for (int k = 0; k < 3; ++k) {
    shownAux_[k] = values[k];
    DerAux[k]->setText(Q(ShownNumber(kAuxPicture, values[k], kDerPointsFormUnitsPerMM, settings)));
    MarkEditValid(DerAux[k], true);
  }
  updating_ = false;
  OpenGLPaintBox->update();
}

void TDerPointsForm::OpenGLPaintBoxClick()
{
  if (Timer1->isActive())
    Timer1->stop();
  else
    Timer1->start();
}

void TDerPointsForm::Timer1Timer()
{
  // The timer keeps running while another editor is active, but the angle then stands still.
  if (!theXRType || theXRType->theActiveTypeDlg != EditorLink()) return;
  RotationAngle += 2;
  // Keeps the angle below 360: 358 + 2 becomes 0.
  if (RotationAngle >= 360) RotationAngle -= 360;
  OpenGLPaintBox->update();
}

bool TDerPointsForm::eventFilter(QObject* watched, QEvent* event)
{
  // Typing in a number field does not redraw the display from here; Enter does. Returning true
  // ends the key press, so the dialog does not act on it as well.
  if (IsEnterKey(event)) {
    MainServices().DrawDisplay();
    return true;
  }
  return TTemplateForm::eventFilter(watched, event);
}
