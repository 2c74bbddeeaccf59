/*
 * Builds three group boxes and runs their commands on the form's active model and specimen table.
 * The commands that change the table hand the calculation to a function that returns an error
 * text, empty on success, and pass that text to Finish. Creating a patient leaves the table alone:
 * it asks for a size, scales the group's consensus shape and opens the result as a new patient.
 */
#include "stats/widgets/viewer/pca_misc_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/tracing/xray_type.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "stats/plot/plot_settings.h"
#include "stats/shape/group_averages.h"
#include "stats/shape/residuals.h"
#include "stats/shape/shape_datasets.h"
#include "stats/widgets/viewer/pca_data_page.h"
#include "stats/widgets/viewer/pca_dataset_size_dlg.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

// Entries 0 to 9 are added in order, so a box's currentIndex() is the group number itself and
// needs no parsing of the text.
QComboBox* GroupChooser(QWidget* parent, const char* name, int chosen)
{
  auto* box = Named(new QComboBox(parent), name);
  for (int g = 0; g < 10; ++g) box->addItem(QString::number(g));
  box->setCurrentIndex(chosen);
  return box;
}

}  // namespace

TPCAMiscPage::TPCAMiscPage(TPCAViewForm& form) : QObject(&form), form_(form)
{
  QWidget* page = form.TabMisc;
  auto* layout = new QVBoxLayout(page);

  auto* resid = Named(new QGroupBox(QStringLiteral("Residuals"), page), "ResidualsGB");
  auto* residRow = new QHBoxLayout(resid);
  RegressionResidualsRG =
      Named(new QGroupBox(QStringLiteral("Compute regression of X on PCs:"), resid), "RegressionResidualsRG");
  auto* modes = new QVBoxLayout(RegressionResidualsRG);
  const char* captions[] = {"Overall regression; replace PCs with residuals",
                            "Overall regression; add residuals as new specimens",
                            "By Group regressions; replace PCs with residuals",
                            "By Group regressions; add residuals as new specimens"};
  for (size_t i = 0; i < 4; ++i) {
    // The position of a button is cast to TResidualMode in CalcResidButClick, so the captions must
    // keep the order of that enumeration.
    ResidualModes[i] = Named(new QRadioButton(QString::fromUtf8(captions[i]), RegressionResidualsRG),
                             ("ResidualMode" + std::to_string(i)).c_str());
    modes->addWidget(ResidualModes[i]);
  }
  ResidualModes[0]->setChecked(true);
  CalcResidBut = Named(new QPushButton(QStringLiteral("Calculate"), resid), "CalcResidBut");
  residRow->addWidget(RegressionResidualsRG, 1);
  residRow->addWidget(CalcResidBut, 0, Qt::AlignBottom);
  layout->addWidget(resid);

  auto* averages = Named(new QGroupBox(QStringLiteral("Group Averages"), page), "GroupAveragesGB");
  auto* ave = new QGridLayout(averages);
  GroupAveCB = GroupChooser(averages, "GroupAveCB", 0);
  AddSpecimenFromAverageBut =
      Named(new QPushButton(QStringLiteral("Add Specimen"), averages), "AddSpecimenFromAverageBut");
  AddPatientFromAverageBut =
      Named(new QPushButton(QStringLiteral("Create Patient"), averages), "AddPatientFromAverageBut");
  AddPatientFromAverageBut->setToolTip(QStringLiteral("Create a dataset equal to the consensus of this group."));
  ave->addWidget(new QLabel(QStringLiteral("Group:"), averages), 0, 0);
  ave->addWidget(GroupAveCB, 0, 1);
  ave->addWidget(AddSpecimenFromAverageBut, 1, 0);
  ave->addWidget(new QLabel(QStringLiteral("Adds the average as a new specimen in the Data list."), averages), 1, 1);
  ave->addWidget(AddPatientFromAverageBut, 2, 0);
  ave->addWidget(new QLabel(QStringLiteral("Creates a new Patient from the average of the Group."), averages), 2, 1);
  layout->addWidget(averages);

  auto* exa = Named(new QGroupBox(QStringLiteral("Exaggerate"), page), "ExaggerateGB");
  auto* exaLayout = new QVBoxLayout(exa);
  exaLayout->addWidget(
      new QLabel(QStringLiteral("Exaggerate the difference between two groups and add as new specimens"), exa));
  auto* exaRow = new QHBoxLayout;
  ExaGroup1cb = GroupChooser(exa, "ExaGroup1cb", 0);
  ExaGroup2cb = GroupChooser(exa, "ExaGroup2cb", 1);
  ExaggerateTimesCB = Named(new QComboBox(exa), "ExaggerateTimesCB");
  ExaggerateTimesCB->addItems({"2", "3", "4", "5", "6", "10"});
  ExaggerateTimesCB->setCurrentIndex(0);
  AddSpecimensExaggerateBut =
      Named(new QPushButton(QStringLiteral("Add Specimens"), exa), "AddSpecimensExaggerateBut");
  exaRow->addWidget(new QLabel(QStringLiteral("Groups:"), exa));
  exaRow->addWidget(ExaGroup1cb);
  exaRow->addWidget(ExaGroup2cb);
  exaRow->addWidget(new QLabel(QStringLiteral("Times:"), exa));
  exaRow->addWidget(ExaggerateTimesCB);
  exaRow->addWidget(AddSpecimensExaggerateBut);
  exaRow->addStretch();
  exaLayout->addLayout(exaRow);
  layout->addWidget(exa);
  layout->addStretch();

  // Push buttons in a dialog are auto-default, so Enter could otherwise press one of these and
  // change the table by accident.
  for (QPushButton* b : {CalcResidBut, AddSpecimenFromAverageBut, AddPatientFromAverageBut,
                         AddSpecimensExaggerateBut})
    b->setAutoDefault(false);
  connect(CalcResidBut, &QPushButton::clicked, this, [this] { CalcResidButClick(); });
  connect(AddSpecimenFromAverageBut, &QPushButton::clicked, this, [this] { AddSpecimenFromAverageButClick(); });
  connect(AddSpecimensExaggerateBut, &QPushButton::clicked, this,
          [this] { AddSpecimensExaggerateButClick(); });
  connect(AddPatientFromAverageBut, &QPushButton::clicked, this, [this] { AddPatientFromAverageButClick(); });
}

// An empty message means success. Otherwise the message is shown and the grid and views are not
// refreshed.
void TPCAMiscPage::Finish(const std::string& message)
{
  if (!message.empty()) {
    ShowTaskMessage(&form_, Q(message), QString(), tdiNone, tcbClose, tcbClose);
    return;
  }
  form_.SpecimenTableChanged();
}

void TPCAMiscPage::CalcResidButClick()
{
  TXRPCA* m = form_.ActivePCA();
  TSpecimenTable* table = form_.ActiveTable();
  if (!m || !table) return;
  int mode = 0;
  for (int i = 0; i < 4; ++i)
    if (ResidualModes[size_t(i)]->isChecked()) mode = i;
  // The kinds of regression come from the shared plot settings, not from a control on this page.
  const TRegressionKinds kinds = PlotSettings().groupRegression;
  std::string problem;
  {
    // The inner block ends the wait cursor before Finish can open a message box.
    const TWaitCursor wait;
    problem = CalcResiduals(*table, static_cast<TResidualMode>(mode), kinds, m->NumOfPCs());
  }
  Finish(problem);
}

void TPCAMiscPage::AddSpecimenFromAverageButClick()
{
  TSpecimenTable* table = form_.ActiveTable();
  const TXRPCA* m = form_.ActivePCA();
  if (!m || !table) return;
  std::string problem;
  {
    const TWaitCursor wait;
    problem = AddSpecimenFromAverage(*table, GroupAveCB->currentIndex(), size_t(m->NumOfPCs()));
  }
  Finish(problem);
}

void TPCAMiscPage::AddSpecimensExaggerateButClick()
{
  TSpecimenTable* table = form_.ActiveTable();
  if (!table) return;
  double factor = 2;
  // Text that can't be read as a number falls back to 2, the list's first entry.
  if (!TryStrToFloat(ExaggerateTimesCB->currentText().toStdString(), factor, ValueFormatSettings)) factor = 2;
  const int g1 = ExaGroup1cb->currentIndex();
  const int g2 = ExaGroup2cb->currentIndex();
  const TXRPCA* m = form_.ActivePCA();
  // Two different groups need a model for the number of components. Equal groups go on without
  // one, passing 0 components, so that the answer of AddSpecimensExaggerate reaches the user
  // through Finish.
  if (g1 != g2 && !m) return;
  std::string problem;
  {
    const TWaitCursor wait;
    problem = AddSpecimensExaggerate(*table, g1, g2, factor, m ? size_t(m->NumOfPCs()) : 0);
  }
  Finish(problem);
}

void TPCAMiscPage::AddPatientFromAverageButClick()
{
  TXRPCA* m = form_.ActivePCA();
  TSpecimenTable* table = form_.ActiveTable();
  const int g = GroupAveCB->currentIndex();
  // A group without specimens has no consensus, so the command ends here before the size dialog
  // opens.
  if (!m || !table || !form_.theXRType || table->GroupCount(g) == 0) return;
  TDatasetSizeOptForm& dlg = form_.DatasetSizeDialog();
  // The dialog is shared and keeps its state, so both consensus choices are enabled on each use;
  // here a group and a sample are both at hand.
  dlg.SetItemEnabled(0, true);
  dlg.SetItemEnabled(1, true);
  if (dlg.exec() != QDialog::Accepted) return;
  // Created after the dialog closes, so the wait cursor covers only the calculation and the
  // opening of the patient.
  const TWaitCursor wait;
  // Element 0 of the result is the logarithm of the group's size and the coordinates follow from
  // element 1.
  const T1DRealVector mean = GroupConsensus(*table, *m, g);
  if (mean.empty()) return;
  double size = dlg.SizeCode();
  // Negative codes stand for a consensus size, stored as a logarithm, so exp() restores it. The
  // result is positive and can't be mistaken for the -1 tested next.
  if (size == -2) size = std::exp(mean[0]);
  if (size == -1) size = std::exp(m->ConsensusLnCS);
  // Applies to consensus and fixed sizes alike: the choice of 100 mm gives a factor of 1000, which
  // turns a coordinate of 0.05 into 50.
  size *= 10;
  TShapeDatasetSpec spec;
  spec.name = Format("Consensus of Group %d", {g});
  // Leaves out the logarithm in element 0, which must not be scaled as a coordinate.
  spec.coords.assign(mean.begin() + 1, mean.end());
  for (double& c : spec.coords) c *= size;
  // The patient takes the dataset's name and holds this single dataset, based on the template for
  // the form's current X-ray type.
  form_.OpenNewPatient(
      ShapePatient(TemplateForNewDatasets(*form_.theXRType), *m, spec.name, {spec}, Now()));
}
