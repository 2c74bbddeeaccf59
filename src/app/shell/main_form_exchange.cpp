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
}

bool TMainForm::PickPatientRecords(std::string& file, std::vector<int32_t>& records)
{
  auto* browser = findChild<TOpenXRayDlg*>(QStringLiteral("OpenXRayDlg"));
  if (!browser) browser = new TOpenXRayDlg(*openPatients_, PatientQuestions(), this);
  browser->PrepareShow(PatientDefaults().defaultFile);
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
