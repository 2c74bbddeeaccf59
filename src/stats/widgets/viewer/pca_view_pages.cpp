// The PCA viewer's pages "Data", "Statistics" and "Misc" in the window, and the new
// patients its commands make.

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <cmath>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/tracing/xray_type.h"
#include "framework/text/date_time.h"
#include "framework/widgets/control_helpers.h"
#include "stats/shape/shape_datasets.h"
#include "stats/shape/synthetic_specimens.h"
#include "stats/widgets/viewer/pca_data_page.h"
#include "stats/widgets/viewer/pca_dataset_size_dlg.h"
#include "stats/widgets/viewer/pca_misc_page.h"
#include "stats/widgets/viewer/pca_statistics_page.h"
#include "stats/widgets/viewer/pca_view_form.h"

// CreateFromPCBut must exist before this runs, and StatisticsPage must be made before its
// PCsForAngleCB is connected.
void TPCAViewForm::BuildDataPages()
{
  DataPage = new TPCADataPage(*this);
  StatisticsPage = new TPCAStatisticsPage(*this);
  MiscPage = new TPCAMiscPage(*this);
  CreateFromPCBut->setToolTip(QStringLiteral(
      "Create a consensus dataset plus two datasets: at the selected PC setting and at its opposite."));
  connect(CreateFromPCBut, &QPushButton::clicked, this, [this] { CreateFromPCButClick(); });
  // The components of the angle test are chosen like the plot's axes: the regressions and
  // the plot are made again.
  connect(StatisticsPage->PCsForAngleCB, &QComboBox::activated, this,
          [this] { PlotAxesChange(); });
}

// Without an active model the angle test is offered zero components, while grid and regressions
// are still refreshed.
void TPCAViewForm::ShowTableOnPages()
{
  TXRPCA* m = ActivePCA();
  StatisticsPage->FillPCsForAngle(m ? m->NumOfPCs() : 0);
  DataPage->FillGrid();
  DataPage->ShowRegressions();
}

// The regressions are made first, from the changed table. plotDirty has to be set before
// DrawDisplay so that the redraw finds the plot marked as outdated.
void TPCAViewForm::SpecimenTableChanged()
{
  CalcAllRegressions();
  DataPage->FillGrid();
  plotDirty = true;
  DrawDisplay();
}

TDatasetSizeOptForm& TPCAViewForm::DatasetSizeDialog()
{
  if (!datasetSizeDlg_) datasetSizeDlg_ = CreateForm<TDatasetSizeOptForm>(this);
  return *datasetSizeDlg_;
}

void TPCAViewForm::OpenNewPatient(std::unique_ptr<TQXPatient> patient)
{
  // A null patient is dropped silently, and ownership passes to the host here.
  if (patient && host_.openPatient) host_.openPatient(std::move(patient));
}

void TPCAViewForm::CreateFromPCButClick()
{
  TXRPCA* m = ActivePCA();
  const int32_t item = PCNumCB->currentIndex();
  if (!m || !theXRType || item < 0) return;
  TDatasetSizeOptForm& dlg = DatasetSizeDialog();
  dlg.SetItemEnabled(0, false);
  // The dialog keeps its settings between uses, so a choice that is disabled for this model may
  // still be selected. It is moved on before the dialog opens: from 0 to 1, and from 1 to 2 when
  // the model has no positive ConsensusLnCS.
  if (dlg.ItemIndex() == 0) dlg.SetItemIndex(1);
  const bool sampleSize = m->ConsensusLnCS > 0;
  dlg.SetItemEnabled(1, sampleSize);
  if (!sampleSize && dlg.ItemIndex() == 1) dlg.SetItemIndex(2);
  if (dlg.exec() != QDialog::Accepted) return;
  const TWaitCursor wait;
  double size = dlg.SizeCode();
  // Size code -1 stands for the consensus size, which the model holds as a natural logarithm:
  // 6.2146 gives about 500.
  if (size == -1) size = std::exp(m->ConsensusLnCS);
  const TPCValueShapes shapes = PCValueShapes(*m, item, pcaPCValue, pcaPCValues, pcaRegress, size);
  const std::array<std::string, 3> comments = PCValueComments(item, pcaPCValue, pcaPCValues, ValueFormatSettings);
  const std::string name = "Exported from PCA";
  // Shapes and comments are paired by position: minus, consensus, plus. Reordering one without the
  // other would mislabel the datasets.
  const std::vector<TShapeDatasetSpec> datasets{{shapes.MinusShape, name, comments[0]},
                                                {shapes.ConsensusShape, name, comments[1]},
                                                {shapes.PlusShape, name, comments[2]}};
  OpenNewPatient(ShapePatient(TemplateForNewDatasets(*theXRType), *m, name, datasets, Now()));
}
