/*
 * Builds two modal resize dialogs in code and turns their settings into scale factors. TScaleDlg
 * hands its factor back through Execute, while TScaleObjectDlg is asked through Choice and Factors
 * once its Execute has answered true. The radio buttons and edits hold the input themselves, so a
 * dialog object that is run again still has the earlier entries. Typed text goes through one
 * locale-aware reader, and the object dialog also checks it before OK may close the window.
 */
#include "app/commands/scale_dialogs.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

namespace {

// Infinity and NaN count as no number, even if the text parses. The callers ignore value when the
// answer is false and use their own fallback.
bool ReadNumber(const QLineEdit* edit, double& value)
{
  return TryStrToFloat(edit->text().toStdString(), value, DefaultLocaleFormatSettings()) &&
         std::isfinite(value);
}

// A scale factor: a number whose single-precision value is finite and greater than 0.
bool ReadFactor(const QLineEdit* edit, double& value)
{
  if (!ReadNumber(edit, value)) return false;
  // The test runs on the float because Factors narrows to float too. A value of 1e-50 is positive
  // as a double but becomes 0 as a float, so it is refused here instead of scaling an object to
  // nothing.
  const float single = static_cast<float>(value);
  return std::isfinite(single) && single > 0;
}

QPushButton* Button(QWidget* owner, const char* name, const char* caption)
{
  auto* button = Named(new QPushButton(QString::fromUtf8(caption), owner), name);
  // With autoDefault off, a focused Cancel or Help does not become the default button, so the
  // default role stays with the one ButtonRow gave it to.
  button->setAutoDefault(false);
  return button;
}

QLineEdit* Edit(QWidget* owner, const char* name, const char* text)
{
  return Named(new QLineEdit(QString::fromUtf8(text), owner), name);
}

QRadioButton* Radio(QWidget* owner, const char* name, const char* caption)
{
  return Named(new QRadioButton(QString::fromUtf8(caption), owner), name);
}

// OK (the default), Cancel and Help in a row at the right.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel, QPushButton* help)
{
  ok->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  return row;
}

}  // namespace

TScaleDlg::TScaleDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("ScaleDlg");
  setWindowTitle("Scale by...");
  RadioGroup1 = Named(new QGroupBox("Scale by:", this), "RadioGroup1");
  const char* captions[] = {"&Reduce to life size", "&Enlarge to dataset size", "&Scaling factor:"};
  auto* group = new QButtonGroup(this);
  auto* items = new QGridLayout(RadioGroup1);
  // The index serves as grid row, button id and position in RadioItems. Factor and
  // RadioGroup1Click rely on this order: 0 reduces, 1 enlarges, 2 takes the typed number.
  for (int i = 0; i < 3; ++i) {
    RadioItems[size_t(i)] = Radio(RadioGroup1, "", captions[i]);
    group->addButton(RadioItems[size_t(i)], i);
    items->addWidget(RadioItems[size_t(i)], i, 0);
  }
  Edit1 = Edit(RadioGroup1, "Edit1", "1");
  // idClicked reports user clicks but not setChecked, so the starting state is set by hand: edit
  // disabled, first item checked.
  Edit1->setEnabled(false);
  items->addWidget(Edit1, 2, 1);
  RadioItems[0]->setChecked(true);
  OKBut = Button(this, "OKBut", "OK");
  CancelBut = Button(this, "CancelBut", "Cancel");
  HelpBut = Button(this, "HelpBut", "&Help");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroup1);
  layout->addLayout(ButtonRow(OKBut, CancelBut, HelpBut));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(group, &QButtonGroup::idClicked, this, &TScaleDlg::RadioGroup1Click);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, &TScaleDlg::HelpButClick);
  AddHelpKey(this, HelpContext);
  AfterConstruction();
}

bool TScaleDlg::Execute(double magnification, double& factor)
{
  CenterInOwner();
  if (exec() != QDialog::Accepted) return false;
  factor = Factor(magnification);
  return true;
}

// At a magnification of 25 the first item gives 100 / 125 = 0.8 and the second 125 / 100 = 1.25,
// so one undoes the other; at 0 both give 1.
double TScaleDlg::Factor(double magnification) const
{
  if (RadioItems[0]->isChecked()) return 100 / (magnification + 100);
  if (RadioItems[1]->isChecked()) return (magnification + 100) / 100;
  double typed = 1;
  return ReadNumber(Edit1, typed) ? typed : 1;
}

void TScaleDlg::RadioGroup1Click()
{
  const bool typed = RadioItems[2]->isChecked();
  // Enabling comes first, since a disabled edit cannot take the focus.
  Edit1->setEnabled(typed);
  if (typed) Edit1->setFocus();
}

void TScaleDlg::HelpButClick()
{
  MainServices().ShowHelpTopic(HelpContext);
}

TScaleObjectDlg::TScaleObjectDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("ScaleObjectDlg");
  setWindowTitle("Object Resize");
  auto* frame = new QGroupBox(this);
  auto* grid = new QGridLayout(frame);
  UniformScaleRB = Radio(frame, "UniformScaleRB", "&Uniform Scaling:");
  UniformScaleRB->setChecked(true);
  UniScaleEd = Edit(frame, "UniScaleEd", "1");
  UniScaleEd->setToolTip("Multiply object size by this scaling factor.");
  NonuniformScaleRB = Radio(frame, "NonuniformScaleRB", "&Non-uniform Scaling:");
  XScaleEd = Edit(frame, "XScaleEd", "1");
  YScaleEd = Edit(frame, "YScaleEd", "1");
  ZScaleEd = Edit(frame, "ZScaleEd", "1");
  // The buddy lets the caption's shortcut move the focus to its edit. Through eventFilter this
  // also checks the matching radio button, so Alt+Y enters YScaleEd and selects non-uniform
  // scaling.
  auto label = [frame](const char* caption, QLineEdit* buddy) {
    auto* l = new QLabel(QString::fromUtf8(caption), frame);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(UniformScaleRB, 0, 0, 1, 2);
  grid->addWidget(label("&Scaling factor:", UniScaleEd), 1, 0);
  grid->addWidget(UniScaleEd, 1, 1);
  grid->addWidget(NonuniformScaleRB, 2, 0, 1, 2);
  grid->addWidget(label("&X:", XScaleEd), 3, 0);
  grid->addWidget(XScaleEd, 3, 1);
  grid->addWidget(label("&Y:", YScaleEd), 4, 0);
  grid->addWidget(YScaleEd, 4, 1);
  grid->addWidget(label("&Z:", ZScaleEd), 5, 0);
  grid->addWidget(ZScaleEd, 5, 1);

  // All six options are one group, though the reference options sit outside the frame.
  ReferencePanel = new QWidget(this);
  auto* references = new QVBoxLayout(ReferencePanel);
  references->setContentsMargins(0, 0, 0, 0);
  SetToRefCentroidSizeRB =
      Radio(ReferencePanel, "SetToRefCentroidSizeRB", "Set to Centroid Size of Reference");
  SetToRefVolumeSizeRB =
      Radio(ReferencePanel, "SetToRefVolumeSizeRB", "Set to Volume Size of Reference");
  SetToRefAreaSizeRB = Radio(ReferencePanel, "SetToRefAreaSizeRB", "Set to Area Size of Reference");
  // On their own, radio buttons exclude only those with the same parent. Without this group an
  // option in the frame and one in ReferencePanel could both be checked, and Choice would report
  // just the first it tests.
  auto* group = new QButtonGroup(this);
  for (QRadioButton* option : {UniformScaleRB, NonuniformScaleRB, SetToRefCentroidSizeRB,
                               SetToRefVolumeSizeRB, SetToRefAreaSizeRB})
    group->addButton(option);
  for (QRadioButton* option : {SetToRefCentroidSizeRB, SetToRefVolumeSizeRB, SetToRefAreaSizeRB})
    references->addWidget(option);

  OKBut = Button(this, "OKBut", "OK");
  CancelBut = Button(this, "CancelBut", "Cancel");
  HelpBut = Button(this, "HelpBut", "&Help");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(ReferencePanel);
  layout->addLayout(ButtonRow(OKBut, CancelBut, HelpBut));
  // The window follows its size hint, so it shrinks or grows as FormShow hides or shows
  // ReferencePanel.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (QLineEdit* edit : {UniScaleEd, XScaleEd, YScaleEd, ZScaleEd}) edit->installEventFilter(this);
  connect(OKBut, &QPushButton::clicked, this, &TScaleObjectDlg::OKButClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, &TScaleObjectDlg::HelpButClick);
  AddHelpKey(this, HelpContext);
  AfterConstruction();
}

bool TScaleObjectDlg::Execute(bool extended)
{
  extendedMode = extended;
  FormShow();
  CenterInOwner();
  const bool ok = exec() == QDialog::Accepted;
  // A tip from a refused OK may still be open when the user cancels.
  if (BalloonTip) BalloonTip->Close();
  return ok;
}

void TScaleObjectDlg::FormShow()
{
  ReferencePanel->setVisible(extendedMode);
  const bool referenceChosen = SetToRefCentroidSizeRB->isChecked() ||
                               SetToRefVolumeSizeRB->isChecked() || SetToRefAreaSizeRB->isChecked();
  // The checked option can stem from an earlier extended run. Left alone, Choice would answer with
  // a reference size the user cannot see; checking the uniform button clears it through the group.
  if (referenceChosen && !extendedMode) {
    UniformScaleRB->setChecked(true);
    UniScaleEd->setFocus();
  }
}

TObjectScaleChoice TScaleObjectDlg::Choice() const
{
  if (UniformScaleRB->isChecked()) return TObjectScaleChoice::Uniform;
  if (NonuniformScaleRB->isChecked()) return TObjectScaleChoice::NonUniform;
  if (SetToRefCentroidSizeRB->isChecked()) return TObjectScaleChoice::RefCentroidSize;
  if (SetToRefVolumeSizeRB->isChecked()) return TObjectScaleChoice::RefVolumeSize;
  // One option is always checked, so only the area size is left here. A new option needs its own
  // test above.
  return TObjectScaleChoice::RefAreaSize;
}

std::array<float, 3> TScaleObjectDlg::Factors() const
{
  // Unreadable text counts as 1, which leaves the size unchanged.
  auto read = [](const QLineEdit* edit) {
    double value = 1;
    return ReadNumber(edit, value) ? static_cast<float>(value) : 1.0f;
  };
  if (UniformScaleRB->isChecked()) {
    const float f = read(UniScaleEd);
    return {f, f, f};
  }
  return {read(XScaleEd), read(YScaleEd), read(ZScaleEd)};
}

void TScaleObjectDlg::OKButClick()
{
  // The lists are named so that their arrays outlive the loop; copying an initializer_list does
  // not copy its elements.
  const std::initializer_list<QLineEdit*> uniform{UniScaleEd};
  const std::initializer_list<QLineEdit*> axes{XScaleEd, YScaleEd, ZScaleEd};
  for (QLineEdit* edit : UniformScaleRB->isChecked() ? uniform : axes) {
    double value = 0;
    if (ReadFactor(edit, value)) continue;
    if (BalloonTip)
      BalloonTip->Show(edit, 0, QStringLiteral("Entry is not valid"),
                       QStringLiteral("Enter a number greater than zero."));
    return;
  }
  accept();
}

void TScaleObjectDlg::HelpButClick()
{
  MainServices().ShowHelpTopic(HelpContext);
}

bool TScaleObjectDlg::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::FocusIn) {
    if (watched == UniScaleEd)
      UniformScaleRB->setChecked(true);
    else if (watched == XScaleEd || watched == YScaleEd || watched == ZScaleEd)
      NonuniformScaleRB->setChecked(true);
  }
  // The filter only observes and passes the event on. Any way of entering an edit counts,
  // including Tab.
  return TBaseForm::eventFilter(watched, event);
}

void TScaleObjectDlg::changeEvent(QEvent* event)
{
  // ActivationChange arrives on gaining and on losing activation; the isActiveWindow test picks
  // out the loss.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && BalloonTip)
    BalloonTip->Close();
  TBaseForm::changeEvent(event);
}
