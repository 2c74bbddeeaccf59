/*
 * Builds and runs the two modal forms that follow a ruler measurement, and holds the arithmetic
 * that turns the wanted distance into a scale factor. In both forms Execute stores the inputs,
 * lets FormShow fill the fields, runs the form and reads the answer back out of MagnEd. The fields
 * drive one another through textChanged: in the magnification form an edit of either length
 * rewrites MagnEd, and in both forms a change of MagnEd decides whether OKBut is enabled. The
 * signals are connected after the initial texts are set, so those texts trigger no handler.
 */
#include "app/display2d/tools/ruler_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "app/display2d/tools/ruler_readouts.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/help_key.h"

namespace {

// Parses in the same UserFormat that MagnificationText is given, so a computed text reads back
// with the decimal separator it was written with.
bool ReadNumber(const QLineEdit* edit, double& value)
{
  return TryStrToFloat(edit->text().toStdString(), value, UserFormat());
}

QLineEdit* Edit(QWidget* owner, const char* name, const char* text)
{
  auto* e = new QLineEdit(QString::fromUtf8(text), owner);
  e->setObjectName(name);
  return e;
}

QLabel* Label(QWidget* owner, const char* name, const char* text, QWidget* buddy = nullptr)
{
  auto* l = new QLabel(QString::fromUtf8(text), owner);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The buddy takes the focus when the label's mnemonic is pressed; it must exist by now, which is
  // why the constructors create an edit before its label.
  if (buddy) l->setBuddy(buddy);
  return l;
}

QPushButton* Button(QWidget* owner, const char* name, const char* text)
{
  auto* b = new QPushButton(QString::fromUtf8(text), owner);
  b->setObjectName(name);
  // Buttons in a Qt dialog are auto-default, so a focused Cancel or Help would take the Enter key.
  // With this off, Enter stays with the button that was given setDefault.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TRulerMagnDlg::TRulerMagnDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("RulerMagnDlg");
  setWindowTitle("Magnification");
  MeasuredEd = Edit(this, "MeasuredEd", "5.2");
  LifesizeEd = Edit(this, "LifesizeEd", "5.2");
  MagnEd = Edit(this, "MagnEd", "5.2");
  MeasuredLbl = Label(this, "MeasuredLbl", "M&easured:", MeasuredEd);
  LifesizeLbl = Label(this, "LifesizeLbl", "&Life Size:", LifesizeEd);
  MagnLbl = Label(this, "MagnLbl", "&Magnification:", MagnEd);
  OKBut = Button(this, "OKBut", "<< &Set this Magnification");
  OKBut->setDefault(true);
  CancelBut = Button(this, "CancelBut", "Cancel");
  HelpBut = Button(this, "HelpBut", "&Help");
  auto* grid = new QGridLayout(this);
  grid->addWidget(MeasuredLbl, 0, 0);
  grid->addWidget(MeasuredEd, 0, 1);
  grid->addWidget(LifesizeLbl, 1, 0);
  grid->addWidget(LifesizeEd, 1, 1);
  grid->addWidget(MagnLbl, 2, 0);
  grid->addWidget(MagnEd, 2, 1);
  grid->addWidget(OKBut, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CancelBut);
  buttons->addWidget(HelpBut);
  grid->addLayout(buttons, 3, 0, 1, 3);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // Both lengths share one handler because either one changes the ratio. MagnEd has its own, so a
  // magnification typed by hand stands until a length is edited again.
  connect(MeasuredEd, &QLineEdit::textChanged, this, &TRulerMagnDlg::LifesizeEdChange);
  connect(LifesizeEd, &QLineEdit::textChanged, this, &TRulerMagnDlg::LifesizeEdChange);
  connect(MagnEd, &QLineEdit::textChanged, this, &TRulerMagnDlg::MagnEdChange);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, &TRulerMagnDlg::HelpButClick);
  AddHelpKey(this, HelpContext);
  AfterConstruction();
}

// The offset and the measured text must be in place before FormShow, which reads both to propose
// the life size. On cancel the caller's magnification is not touched.
bool TRulerMagnDlg::Execute(const QString& measured, double calibrationOffset,
                            double& magnification)
{
  CalibrationOffset = calibrationOffset;
  MeasuredEd->setText(measured);
  FormShow();
  CenterInOwner();
  if (exec() != QDialog::Accepted) return false;
  return ReadNumber(MagnEd, magnification);
}

// Reads the measured length back from its field; a text that is no number counts as 0, which
// leaves just the rounded offset as the proposal. For 52.3 and an offset of 0 the field gets 50,
// and the change signal then puts 4.6 into MagnEd. The proposal is an integer, so QString::number
// writes it without a decimal separator.
void TRulerMagnDlg::FormShow()
{
  double measured = 0;
  if (!ReadNumber(MeasuredEd, measured)) measured = 0;
  LifesizeEd->setText(QString::number(ProposedLifeSize(measured, CalibrationOffset)));
}

void TRulerMagnDlg::LifesizeEdChange()
{
  // Cleared first, so that an unreadable length or a life size of 0 leaves the field empty instead
  // of showing the previous result.
  MagnEd->setText({});
  double measured = 0, lifeSize = 0;
  if (ReadNumber(MeasuredEd, measured) && ReadNumber(LifesizeEd, lifeSize) && lifeSize != 0)
    MagnEd->setText(QString::fromStdString(MagnificationText(measured, lifeSize, UserFormat())));
}

// Runs for computed texts as well as typed ones: a measured 60 against a life size of 5 gives 1100
// percent, which disables OKBut.
void TRulerMagnDlg::MagnEdChange()
{
  double v = 0;
  OKBut->setEnabled(ReadNumber(MagnEd, v) && v >= -1000 && v <= 1000);
}

void TRulerMagnDlg::HelpButClick()
{
  MainServices().ShowHelpTopic(HelpContext);
}

TRulerScaleDlg::TRulerScaleDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("RulerScaleDlg");
  setWindowTitle("Resize Object");
  // FormShow replaces this filler text before the form is run.
  MeasuredLbl = Label(this, "MeasuredLbl", "[]");
  MagnEd = Edit(this, "MagnEd", "5");
  Label1 = Label(this, "Label1", " Enter the desired distance between the ruler points:", MagnEd);
  OKBut = Button(this, "OKBut", "OK");
  OKBut->setDefault(true);
  CancelBut = Button(this, "CancelBut", "Cancel");
  HelpBut = Button(this, "HelpBut", "&Help");
  auto* grid = new QGridLayout(this);
  grid->addWidget(MeasuredLbl, 0, 0, 1, 2);
  grid->addWidget(Label1, 1, 0);
  grid->addWidget(MagnEd, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBut);
  buttons->addWidget(CancelBut);
  buttons->addWidget(HelpBut);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(MagnEd, &QLineEdit::textChanged, this, &TRulerScaleDlg::MagnEdChange);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, &TRulerScaleDlg::HelpButClick);
  AddHelpKey(this, HelpContext);
  AfterConstruction();
}

bool TRulerScaleDlg::Execute(double rulerDistance, double calibrationOffset, double& wanted)
{
  RulerDistance = rulerDistance;
  CalibrationOffset = calibrationOffset;
  FormShow();
  CenterInOwner();
  if (exec() != QDialog::Accepted) return false;
  return ReadNumber(MagnEd, wanted);
}

void TRulerScaleDlg::FormShow()
{
  MeasuredLbl->setText(QString::fromStdString(
      Format("Ruler has measured a distance of %.2f mm.", {RulerDistance}, UserFormat())));
  // For a ruler distance of 52.3 mm and no offset the starting value is 50.
  MagnEd->setText(QString::number(ProposedLifeSize(RulerDistance, CalibrationOffset)));
}

void TRulerScaleDlg::MagnEdChange()
{
  double v = 0;
  // A wanted distance of 0 can be confirmed; RulerResizeFactor then returns 0, which the caller
  // takes as leaving the object alone.
  OKBut->setEnabled(ReadNumber(MagnEd, v) && v >= 0);
}

void TRulerScaleDlg::HelpButClick()
{
  MainServices().ShowHelpTopic(HelpContext);
}

// The wanted millimetres become data units before the division, so the units cancel: a ruler
// length of 523 (52.3 mm) and a wanted 50 give 500 / 523, about 0.956. The tolerance also keeps a
// nearly zero length out of the divisor.
double RulerResizeFactor(double rulerLength, double wantedMM)
{
  if (std::fabs(rulerLength) <= 1e-12 || std::fabs(wantedMM) <= 1e-12) return 0;
  return wantedMM * DataUnitsPerMM / rulerLength;
}
