/*
 * Connects the four exchange commands to their windows and lets the user choose records in the
 * patient-file browser. RegisterExchangeCommands stores one handler per command; a handler creates
 * its window on the first run, parks the pointer in a struct shared by the handlers and shows the
 * window modally. The export, convert and batch windows receive the same record picker, which ends
 * in PickPatientRecords. The handlers hold the command registry and the context by reference, so
 * both must outlive them.
 */
#include "app/commands/exchange/exchange_commands.h"

#include <QAction>
#include <memory>
#include <utility>
#include <vector>

#include "app/commands/command_host.h"
#include "app/commands/exchange/batch_process_form.h"
#include "app/commands/exchange/convert_type_form.h"
#include "app/commands/exchange/export_form.h"
#include "app/commands/exchange/import_form.h"
#include "app/commands/patient_browser.h"
#include "app/commands/warp_commands.h"
#include "app/settings/settings_values.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"

namespace {

// The exchange windows, made at their first use; the main window owns them as their parent.
struct TExchangeWindows {
  TExportForm* exportForm = nullptr;
  TImportDataForm* importForm = nullptr;
  TConvertTypeForm* convertForm = nullptr;
  TBatchProcessFrm* batchForm = nullptr;
};

// The commands a batch may run, in this order; those the program does not have yet are
// not offered.
std::vector<TBatchCommand> BatchCommands(TCommandRegistry& commands)
{
  std::vector<TBatchCommand> available;
  // Stands outside the table because it calls RepeatSlideProject instead of triggering an action;
  // being added first, it heads the list.
  if (commands.Has(ActionId::ActionWarpTPS))
    available.push_back(
        {"Slide and Project Semilandmarks", [&commands] { RepeatSlideProject(commands); }});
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
      {ActionId::ActionLockAllChildren, "Lock all objects together"},
      {ActionId::ActionSuperimposeOnRef,
       "Superimpose all datasets on Reference dataset (default superimposition)"}};
  // The address of the action is taken now and used when the batch runs, so the registry must keep
  // its actions in place while the batch window exists.
  for (const auto& [id, caption] : table)
    if (commands.Has(id))
      available.push_back({caption, [action = &commands.Action(id)] { action->trigger(); }});
  return available;
}

}  // namespace

bool PickPatientRecords(TCommandContext& window, std::string& file, std::vector<int32_t>& records)
{
  QWidget* parent = window.DialogParent();
  // Looks for a browser already living under this parent, whoever created it. The search goes by
  // object name, so renaming the form would lead to a second browser.
  auto* browser = parent->findChild<TOpenXRayDlg*>(QStringLiteral("OpenXRayDlg"));
  if (!browser)
    browser = CreateForm<TOpenXRayDlg>(window.OpenPatients(), window.PatientQuestions(), parent);
  browser->PrepareShow(RadiographSettings.defaultFile);
  // Leaves before the outputs are written, so a cancelled choice does not disturb what the caller
  // passed in.
  if (browser->exec() != QDialog::Accepted) return false;
  file = browser->FFileName;
  records = browser->SelectedRecordsArray;
  return true;
}

void RegisterExchangeCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // Shared by the handlers through their copies of the pointer, so the struct lives as long as the
  // last of them.
  auto windows = std::make_shared<TExchangeWindows>();
  const auto pick = [&window](std::string& file, std::vector<int32_t>& records) {
    return PickPatientRecords(window, file, records);
  };
  SetControlHint(&commands.Action(ActionId::ActionExport),
                 QStringLiteral("Analyze datasets from a file and export the results."));
  commands.Register(ActionId::ActionExport, [&window, windows, pick] {
    if (!windows->exportForm) {
      windows->exportForm = CreateForm<TExportForm>(window.OpenPatients(), window.DialogParent());
      windows->exportForm->pickRecords = pick;
    }
    windows->exportForm->exec();
  });

  commands.Register(ActionId::ActionImport, [&window, windows] {
    {
      // Limited to the inner block, so that the wait cursor ends before exec starts to wait for
      // the user.
      const TWaitCursor wait;
      if (!windows->importForm)
        windows->importForm = CreateForm<TImportDataForm>(window.DialogParent());
      // Set on every run and not only at creation, so a default type changed in the meantime
      // reaches the kept window.
      windows->importForm->DefaultType = RadiographSettings.defaultType;
    }
    windows->importForm->exec();
  });

  commands.Register(ActionId::ActionConvert, [&window, windows, pick] {
    if (!windows->convertForm) {
      windows->convertForm = CreateForm<TConvertTypeForm>(window.DialogParent());
      windows->convertForm->pickRecords = pick;
    }
    windows->convertForm->exec();
  });
  commands.Register(ActionId::ActionBatchProcess, [&commands, &window, windows, pick] {
    // The list of batch commands is built once, together with the window; a command registered
    // after that moment is not offered.
    if (!windows->batchForm) {
      windows->batchForm = CreateForm<TBatchProcessFrm>(
          window.OpenPatients(), window.PatientQuestions(), BatchCommands(commands),
          window.DialogParent());
      windows->batchForm->pickRecords = pick;
      // Each processed patient was closed, which leaves no tool at work.
      windows->batchForm->afterBatch = [&window] {
        window.ChooseTool(ActionId::ActionNone);
        window.UpdateIconArea();
        window.DrawDisplay();
        window.UpdateActionsAndMenus();
      };
    }
    windows->batchForm->exec();
  });
}
