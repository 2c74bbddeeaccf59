/*
 * Connects export, import, conversion and batch processing to modal forms that are made at first
 * use and then kept. Export, conversion and batch get their patient records through a callback to
 * one shared method, which runs the patient browser and hands back a file with the chosen records.
 * Because the forms are kept, values that may change between runs have to be set before each exec,
 * while callbacks are set once at creation.
 */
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
  OnAction(ActionId::ActionExport, [this] { ActionExportExecute(); });
  OnAction(ActionId::ActionImport, [this] { ActionImportExecute(); });
  OnAction(ActionId::ActionConvert, [this] { ActionConvertExecute(); });
  OnAction(ActionId::ActionBatchProcess, [this] { ActionBatchProcessExecute(); });
}

// Returns false when the browser is cancelled and leaves both output arguments as they were; they
// are filled only after acceptance.
bool TMainForm::PickPatientRecords(std::string& file, std::vector<int32_t>& records)
{
  // A browser that is already a child of the window is looked up by name and used again; a new one
  // gets the window as its parent, which owns it from then on.
  auto* browser = findChild<TOpenXRayDlg*>(QStringLiteral("OpenXRayDlg"));
  if (!browser) browser = new TOpenXRayDlg(*openPatients_, PatientQuestions(), this);
  // Prepared before every showing, since a reused browser has been through earlier runs and the
  // default file may have changed.
  browser->PrepareShow(RadiographSettings.defaultFile);
  if (browser->exec() != QDialog::Accepted) return false;
  file = browser->FFileName;
  records = browser->SelectedRecordsArray;
  return true;
}

void TMainForm::ActionExportExecute()
{
  if (!ExportForm) {
    // The callback is installed together with the form, so later exports reuse it.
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
  // Set on every call, not only at creation, so the kept form starts from the current default
  // type.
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

// The list of commands is put together only when the form is first made. A command registered
// after that is not offered, and the table's order is the order in which the form receives them.
void TMainForm::ActionBatchProcessExecute()
{
  if (!BatchProcessFrm) {
    // The commands a batch may run, in this order; those the program does not have yet
    // are not offered.
    const std::pair<ActionId, const char*> table[] = {
        {ActionId::ActionDatasetsAllRecalcPoints, "Reset and Add Digitized Points"},
        {ActionId::ActionGetFromTypeTPS, "Get Remaining Point Coords from Template via TPS"},
        {ActionId::ActionClose, "Close Patient"},
        {ActionId::ActionCloseExceptDatasets, "Remove all Objects except Datasets"},
        {ActionId::ActionCloseExceptRefDatasets,
         "Remove all Datasets except compatible to Reference"},
        {ActionId::ActionCloseDatasetExceptFirst, "Remove all Datasets except first"},
        {ActionId::ActionOrientateAllDatasets, "Orientate all Datasets (default orientation)"},
        {ActionId::ActionObjectFlipX, "Mirror Object X"},
        {ActionId::ActionObjectFlipY, "Mirror Object Y"},
        {ActionId::ActionObjectFlipZ, "Mirror Object Z"},
        {ActionId::ActionSelectAll, "Select all Dataset Points"},
        {ActionId::ActionSuperimposeOnRef,
         "Superimpose all datasets on Reference dataset (default superimposition)"}};
    std::vector<TBatchCommand> available;
    for (const auto& [id, caption] : table)
      if (HasCommand(id))
        available.push_back({caption, [action = Action(id)] { action->trigger(); }});
    BatchProcessFrm = CreateForm<TBatchProcessFrm>(*openPatients_, PatientQuestions(),
                                                   std::move(available), this);
    BatchProcessFrm->pickRecords = [this](std::string& file, std::vector<int32_t>& records) {
      return PickPatientRecords(file, records);
    };
    // Brings the icons, the display and the state of the commands up to date with what the batch
    // has done to the open patients.
    BatchProcessFrm->afterBatch = [this] {
      UpdateIconArea();
      DrawDisplay();
      UpdateActionsAndMenus();
    };
  }
  BatchProcessFrm->exec();
}
