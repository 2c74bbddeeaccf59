/*
 * Collects the settings of a filter without running it: a function type and four numbers held as
 * whole slider positions. The type decides which sliders are enabled, and the labels show the
 * scaled values as the sliders move. A caller runs Execute and, when that returns true, fetches
 * the numbers with ReturnValues. Nothing is reset between showings, so a cancelled change is still
 * there the next time.
 */
#include "image/widgets/fuzzy_histo_hyper_opt_frm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/help_key.h"
#include "image/widgets/paint_box.h"

namespace {

// Formats with the user's locale settings, so the decimal separator follows them.
QString FormatNumber(const char* picture, double value)
{
  return QString::fromStdString(FormatFloat(picture, value, DefaultLocaleFormatSettings()));
}

}  // namespace

TFuzzyHistoHyperOptFrm::TFuzzyHistoHyperOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("FuzzyHistoHyperOptFrm"));
  setWindowTitle(QStringLiteral("Fuzzy Histogram Hyperbolization"));
  setFixedSize(400, 214);

  FunctionLbl = Named(new QLabel(QStringLiteral("&Function Type:"), this), "FunctionLbl");
  FunctionLbl->setGeometry(8, 12, 110, 16);
  FunctionCB = Named(new QComboBox(this), "FunctionCB");
  FunctionCB->setGeometry(120, 8, 180, 24);
  FunctionCB->addItems({QStringLiteral("Linear"), QStringLiteral("Sigmoid"),
                        QStringLiteral("Gaussian"), QStringLiteral("Normalized Gaussian")});
  FunctionLbl->setBuddy(FunctionCB);

  // References to the member pointers let one loop create the controls and fill the members. The
  // limits are slider positions, not the final values: beta's 5, 25 and 10 mean 0.5, 2.5 and a
  // start of 1.0.
  struct Row {
    QLabel*& caption;
    QSlider*& bar;
    QLabel*& value;
    const char* names[3];
    const char* text;
    int low, high, start;
  };
  const Row rows[4] = {
      {BetaCaption, BetaTB, BetaLbl, {"BetaCaption", "BetaTB", "BetaLbl"}, "&Beta:", 5, 25, 10},
      {SigmoidGammaCaption,
       SigmoidGammaTB,
       SigmoidGammaLbl,
       {"SigmoidGammaCaption", "SigmoidGammaTB", "SigmoidGammaLbl"},
       "&Sigmoid Gamma:",
       30,
       70,
       50},
      {SigmoidX0Caption,
       SigmoidX0TB,
       SigmoidX0Lbl,
       {"SigmoidX0Caption", "SigmoidX0TB", "SigmoidX0Lbl"},
       "Sigmoid &X0:",
       30,
       70,
       40},
      {GaussSigmaCaption,
       GaussSigmaTB,
       GaussSigmaLbl,
       {"GaussSigmaCaption", "GaussSigmaTB", "GaussSigmaLbl"},
       "&Gauss Sigma:",
       30,
       50,
       40},
  };
  int y = 42;
  for (const Row& row : rows) {
    row.caption = Named(new QLabel(QString::fromLatin1(row.text), this), row.names[0]);
    row.caption->setGeometry(8, y + 6, 110, 16);
    row.bar = Named(new QSlider(Qt::Horizontal, this), row.names[1]);
    row.bar->setGeometry(120, y, 180, 28);
    row.bar->setRange(row.low, row.high);
    row.bar->setPageStep(5);
    // Range and value are set before the signal is connected below. UpdateLabels reads the sliders
    // and labels of all four rows, and those of later rows do not exist yet while the loop is
    // running.
    row.bar->setValue(row.start);
    row.caption->setBuddy(row.bar);
    row.value = Named(new QLabel(this), row.names[2]);
    row.value->setGeometry(306, y + 6, 40, 16);
    connect(row.bar, &QSlider::valueChanged, this, &TFuzzyHistoHyperOptFrm::UpdateLabels);
    y += 34;
  }

  ApplyBut = Named(new QPushButton(QStringLiteral("Apply"), this), "ApplyBut");
  ApplyBut->setGeometry(148, 180, 75, 25);
  ApplyBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(229, 180, 75, 25);
  HelpBut = Named(new QPushButton(QStringLiteral("Help"), this), "HelpBut");
  HelpBut->setGeometry(310, 180, 75, 25);
  connect(ApplyBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  // Connected last for the same reason: filling the combo box already changes its index, and the
  // slot touches controls that are created after it.
  connect(FunctionCB, &QComboBox::currentIndexChanged, this,
          &TFuzzyHistoHyperOptFrm::FunctionCBChange);
}

void TFuzzyHistoHyperOptFrm::FormCreate()
{
  TBaseForm::FormCreate();
  // The starting type was selected before its signal was connected, so the sliders are enabled or
  // disabled for it once here.
  FunctionCBChange();
}

bool TFuzzyHistoHyperOptFrm::Execute()
{
  return exec() == QDialog::Accepted;
}

void TFuzzyHistoHyperOptFrm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored, and need no refresh. A show from the program does, and the first one gives the
  // labels their initial text, as the starting positions sent no signal.
  if (!event->spontaneous()) UpdateLabels();
}

void TFuzzyHistoHyperOptFrm::UpdateLabels()
{
  // The divisors have to match those in ReturnValues, or the dialog would show other numbers than
  // it hands out. Position 45 of the x0 slider, for instance, reads 0.45 in both.
  BetaLbl->setText(FormatNumber("0.0", BetaTB->value() / 10.0));
  SigmoidGammaLbl->setText(FormatNumber("0.0", SigmoidGammaTB->value() / 10.0));
  SigmoidX0Lbl->setText(FormatNumber("0.00", SigmoidX0TB->value() / 100.0));
  GaussSigmaLbl->setText(FormatNumber("0.00", GaussSigmaTB->value() / 100.0));
}

void TFuzzyHistoHyperOptFrm::FunctionCBChange()
{
  const int type = FunctionCB->currentIndex();
  // Both Gaussian variants, 2 and 3, share the sigma slider; type 0 leaves the sigmoid and
  // Gaussian groups disabled. Beta is not touched and stays available for every type.
  const bool sigmoid = type == 1, gauss = type >= 2;
  // The casts give the list one element type, since labels and sliders have only the widget base
  // in common.
  for (QWidget* w :
       {static_cast<QWidget*>(SigmoidGammaCaption), static_cast<QWidget*>(SigmoidGammaTB),
        static_cast<QWidget*>(SigmoidGammaLbl), static_cast<QWidget*>(SigmoidX0Caption),
        static_cast<QWidget*>(SigmoidX0TB), static_cast<QWidget*>(SigmoidX0Lbl)})
    w->setEnabled(sigmoid);
  for (QWidget* w : {static_cast<QWidget*>(GaussSigmaCaption), static_cast<QWidget*>(GaussSigmaTB),
                     static_cast<QWidget*>(GaussSigmaLbl)})
    w->setEnabled(gauss);
}

void TFuzzyHistoHyperOptFrm::ReturnValues(int32_t& membershipType, double& beta,
                                          double& sigmoidGamma, double& sigmoidX0,
                                          double& gaussSigma) const
{
  // The type is the item's position in the list, so reordering the items in the constructor would
  // change the meaning of the result.
  membershipType = FunctionCB->currentIndex();
  // All sliders are read, including disabled ones, so a caller also gets numbers the chosen type
  // has no use for. Dividing by a floating-point number keeps the fraction: position 15 gives 1.5.
  beta = BetaTB->value() / 10.0;
  sigmoidGamma = SigmoidGammaTB->value() / 10.0;
  sigmoidX0 = SigmoidX0TB->value() / 100.0;
  gaussSigma = GaussSigmaTB->value() / 100.0;
}
