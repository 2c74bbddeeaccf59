#include <QAction>

#include "app/commands/exchange/batch_process_form.h"
#include "app/commands/exchange/convert_type_form.h"
#include "app/commands/exchange/export_form.h"
#include "app/commands/exchange/import_form.h"
#include "app/commands/patient_browser.h"
#include "app/commands/patient_open.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"

void TMainForm::InstallExchangeCommands()
{
  OnAction("ActionExport", [this] { ActionExportExecute(); });
  OnAction("ActionImport", [this] { ActionImportExecute(); });
  OnAction("ActionConvert", [this] { ActionConvertExecute(); });
  OnAction("ActionBatchProcess", [this] { ActionBatchProcessExecute(); });
}

bool TMainForm::PickPatientRecords(std::string& file, std::vector<int32_t>& records)
{
  auto* browser = findChild<TOpenXRayDlg*>(QStringLiteral("OpenXRayDlg"));
  if (!browser) browser = new TOpenXRayDlg(*openPatients_, PatientQuestions(), this);
  browser->PrepareShow(RadiographSettings.defaultFile);
  if (browser->exec() != QDialog::Accepted) return false;
  file = browser->FFileName;
  records = browser->SelectedRecordsArray;
  return true;
}

void TMainForm::ActionExportExecute()
{
  if (!ExportForm) {
    ExportForm = CreateForm<TExportForm>(*openPatients_, this);
    ExportForm->pickRecords = [this](std::string& file, std::vector<int32_t>& records) {
      return PickPatientRecords(file, records);
    };
  }
  ExportForm->exec();
}

void TMainForm::ActionImportExecute()
{
  if (!ImportDataForm) ImportDataForm = CreateForm<TImportDataForm>(this);
  ImportDataForm->DefaultType = RadiographSettings.defaultType;
  ImportDataForm->exec();
}

void TMainForm::ActionConvertExecute()
{
  if (!ConvertTypeForm) {
    ConvertTypeForm = CreateForm<TConvertTypeForm>(this);
    ConvertTypeForm->pickRecords = [this](std::string& file, std::vector<int32_t>& records) {
      return PickPatientRecords(file, records);
    };
  }
  ConvertTypeForm->exec();
}

void TMainForm::ActionBatchProcessExecute()
{
  if (!BatchProcessFrm) {
    // The commands a batch may run, in this order; those the program does not have yet
    // are not offered.
    const std::pair<const char*, const char*> table[] = {
        {"ActionDatasetsAllRecalcPoints", "Reset and Add Digitized Points"},
        {"ActionGetFromTypeTPS", "Get Remaining Point Coords from Template via TPS"},
        {"ActionClose", "Close Patient"},
        {"ActionCloseExceptDatasets", "Remove all Objects except Datasets"},
        {"ActionCloseExceptRefDatasets", "Remove all Datasets except compatible to Reference"},
        {"ActionCloseDatasetExceptFirst", "Remove all Datasets except first"},
        {"ActionOrientateAllDatasets", "Orientate all Datasets (default orientation)"},
        {"ActionObjectFlipX", "Mirror Object X"},
        {"ActionObjectFlipY", "Mirror Object Y"},
        {"ActionObjectFlipZ", "Mirror Object Z"},
        {"ActionSelectAll", "Select all Dataset Points"},
        {"ActionLockAllChildren", "Lock all objects together"},
        {"ActionSuperimposeOnRef",
         "Superimpose all datasets on Reference dataset (default superimposition)"}};
    std::vector<TBatchCommand> available;
    for (const auto& [name, caption] : table)
      if (HasCommand(name))
        available.push_back({caption, [action = Action(name)] { action->trigger(); }});
    BatchProcessFrm = CreateForm<TBatchProcessFrm>(*openPatients_, PatientQuestions(),
                                                   std::move(available), this);
    BatchProcessFrm->pickRecords = [this](std::string& file, std::vector<int32_t>& records) {
      return PickPatientRecords(file, records);
    };
    BatchProcessFrm->afterBatch = [this] {
      UpdateIconArea();
      DrawDisplay();
      UpdateActionsAndMenus();
    };
  }
  BatchProcessFrm->exec();
}
