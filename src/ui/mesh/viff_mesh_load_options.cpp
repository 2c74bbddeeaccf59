/*
 * Asks how a depth image is to be read and hands the answers back in a TVIFFLoadChoices. The
 * constructor sets the starting choices once, and Execute shows the window and copies the controls
 * out after OK. Since Execute never resets the controls, they appear next time as they were left.
 */
#include "ui/mesh/viff_mesh_load_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "mesh/io/viff_mesh.h"

namespace {

// Takes the place of an entry that cannot be used as a scale; the same number stands as the
// starting text of ZEd.
constexpr double DefaultDepthUnits = 1000;
constexpr int32_t HelpContext = 167;

}  // namespace

TVIFFMeshLoadOptions::TVIFFMeshLoadOptions(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("VIFFMeshLoadOptions"));
  setWindowTitle(QStringLiteral("VIFF Load Options"));
  auto* layout = new QVBoxLayout(this);
  auto* depth = new QHBoxLayout;
  depth->setSpacing(4);
  ZLbl = Named(new QLabel(QStringLiteral("&Depth units per mm:"), this), "ZLbl");
  ZEd = Named(new QLineEdit(QStringLiteral("1000"), this), "ZEd");
  ZLbl->setBuddy(ZEd);
  depth->addWidget(ZLbl);
  depth->addWidget(ZEd, 1);
  layout->addLayout(depth);
  IgnoreZeroZCB =
      Named(new QCheckBox(QStringLiteral("Skip vertices at &zero depth"), this), "IgnoreZeroZCB");
  IgnoreZeroZCB->setChecked(true);
  layout->addWidget(IgnoreZeroZCB);
  GroupBox1 = Named(new QGroupBox(QStringLiteral("Triangle threshold"), this), "GroupBox1");
  auto* threshold = new QVBoxLayout(GroupBox1);
  TriThresholdNoneRB =
      Named(new QRadioButton(QStringLiteral("&None (build all triangles)"), GroupBox1),
            "TriThresholdNoneRB");
  TriThresholdYesRB =
      Named(new QRadioButton(QStringLiteral("&Skip if larger than grid size times:"), GroupBox1),
            "TriThresholdYesRB");
  TriThresholdYesRB->setChecked(true);
  TriThresholdList = Named(new QComboBox(GroupBox1), "TriThresholdList");
  // The choices are the whole factors 2 to 8; the list is not editable, so its text always
  // converts to an integer.
  for (int n = 2; n <= 8; ++n) TriThresholdList->addItem(QString::number(n));
  TriThresholdList->setCurrentText(QStringLiteral("4"));
  threshold->addWidget(TriThresholdNoneRB);
  auto* yes = new QHBoxLayout;
  yes->addWidget(TriThresholdYesRB);
  yes->addWidget(TriThresholdList);
  threshold->addLayout(yes);
  layout->addWidget(GroupBox1);
  AddOkCancelRow(this, layout, OKBut, CancelBut);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  // The size hint is complete only once all rows are in the layout, so this comes after the button
  // row.
  setFixedSize(sizeHint());
  // F1 opens the dialog's help page.
  AddHelpKey(this, HelpContext);
}

bool TVIFFMeshLoadOptions::Execute(TVIFFLoadChoices& choices)
{
  CenterInOwner();
  // Cancelling leaves choices untouched.
  if (exec() != QDialog::Accepted) return false;
  double units = DefaultDepthUnits;
  // The number is read in the user's format. Text that does not parse, 0, infinity and NaN all
  // fall back to 1000, without a message and without changing the text in the field.
  if (!TryStrToFloat(ZEd->text().toStdString(), units, DefaultLocaleFormatSettings()) ||
      units == 0 || !std::isfinite(units))
    units = DefaultDepthUnits;
  choices.depthUnitsPerMm = units;
  choices.skipZero = IgnoreZeroZCB->isChecked();
  choices.thresholdOn = TriThresholdYesRB->isChecked();
  // Filled in even when the threshold is off; thresholdOn tells whether it counts.
  choices.t = TriThresholdList->currentText().toInt();
  return true;
}
