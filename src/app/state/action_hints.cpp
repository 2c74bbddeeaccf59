#include "app/state/action_hints.h"

#include <utility>

std::string_view ActionHint(ActionId action)
{
  static constexpr std::pair<ActionId, std::string_view> hints[] = {
      {ActionId::ActionAutoVTO, "VTO On/Off|Turn VTO auto-adaptation on/off."},
      {ActionId::ActionUndoLast, "Undo|Undo last movement."},
      {ActionId::ActionRedoLast, "Redo|Repeat last movement."},
      {ActionId::ActionProperties,
       "Patient Properties|Change the the properties of the current patient."},
      {ActionId::ActionMove, "Specify movement of selected area."},
      {ActionId::ActionNewType, "New Template|Create a new Template."},
      {ActionId::ActionOpenType, "Open Template|Load a Template from a file."},
      {ActionId::ActionTypeBrowser, "Open the Template Browser."},
      {ActionId::ActionRedigitize, "Digitize the current dataset."},
      {ActionId::ActionAnalModeCurrent, "Show the analysis results for the current dataset only."},
      {ActionId::ActionAnalModeCompare,
       "Show the analysis results of datasets similar to the current, side by side."},
      {ActionId::ActionAnalModeAll, "Show the analysis results of all datasets."},
      {ActionId::ActionAnalysisToggle, "Show or Hide the Analysis."},
      {ActionId::ActionExport, "Analyze datasets from a file and export the results."},
      {ActionId::ActionImport,
       "Import from Text File|Import coordinates from a text file and create Datasets."},
      {ActionId::ActionConvert, "Convert Template|Convert from one Template to another."},
  };
  for (const auto& [id, hint] : hints)
    if (id == action) return hint;
  return {};
}
