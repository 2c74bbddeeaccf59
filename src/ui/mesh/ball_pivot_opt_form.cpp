/*
 * Builds a fixed-size dialog that asks for a ball radius and a mesh side. Radius() is the one
 * check of the entry: it returns 0 for anything unusable, and OKButClick closes the dialog only on
 * a positive result, otherwise pointing a balloon at the field.
 */
#include "ui/mesh/ball_pivot_opt_form.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "framework/text/format_settings.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "ui/mesh/smoothing_dialog_layout.h"

namespace {

// Radius() and the balloon text use this limit, but the label in the constructor spells out 1000
// itself, so change both together.
constexpr double MaxRadius = 1000;

}  // namespace

TBallPivotOptForm::TBallPivotOptForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("BallPivotOptForm"));
  setWindowTitle(QStringLiteral("Ball Pivoting Options"));
  setFixedSize(300, 170);
  auto* label = new QLabel(QStringLiteral("Radius of ball (mm): (0 to 1000)"), this);
  label->setGeometry(8, 10, 284, 18);
  RadiusEd = Named(new QLineEdit(this), "RadiusEd");
  RadiusEd->setGeometry(8, 30, 120, 22);
  auto* side = Named(new QGroupBox(QStringLiteral("Side:"), this), "ActiveSideRG");
  side->setGeometry(8, 60, 284, 66);
  FrontRB = Named(new QRadioButton(QStringLiteral("Front"), side), "FrontRB");
  FrontRB->setGeometry(10, 20, 260, 20);
  BackRB = Named(new QRadioButton(QStringLiteral("Back"), side), "BackRB");
  BackRB->setGeometry(10, 42, 260, 20);
  // Both buttons share the group box as parent, which makes them exclusive, so one side is chosen
  // from the start.
  FrontRB->setChecked(true);
  OKBut = Named(new QPushButton(QStringLiteral("Apply"), this), "OKBut");
  OKBut->setGeometry(24, 136, 84, 26);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(116, 136, 84, 26);
  HelpButton(*this, HelpContext)->setGeometry(208, 136, 84, 26);
  connect(OKBut, &QPushButton::clicked, this, &TBallPivotOptForm::OKButClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

double TBallPivotOptForm::Radius() const
{
  double value = 0;
  // The finite test is needed for NaN, which would pass both comparisons after it. An entry of
  // 1000 is accepted, while 0, 1000.5 and text that does not parse all give 0.
  if (!TryStrToFloat(RadiusEd->text().trimmed().toStdString(), value,
                     DefaultLocaleFormatSettings()) ||
      !std::isfinite(value) || value <= 0 || value > MaxRadius)
    return 0;
  return value;
}

void TBallPivotOptForm::OKButClick()
{
  if (Radius() > 0) {
    accept();
    return;
  }
  // Without a balloon object the refused entry just leaves the dialog open.
  if (BalloonTip)
    BalloonTip->Show(RadiusEd, 0, QStringLiteral("Entry is not valid"),
                     QStringLiteral("Enter a number greater than zero and smaller or equal to %1.")
                         .arg(int(MaxRadius)));
}

void TBallPivotOptForm::changeEvent(QEvent* event)
{
  // The balloon belongs to the window as it stands: switching applications closes it.
  if (event->type() == QEvent::ActivationChange && BalloonTip) BalloonTip->Close();
  TBaseForm::changeEvent(event);
}
