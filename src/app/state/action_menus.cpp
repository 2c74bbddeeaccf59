/*
 * Builds the contents of the window's changing menus and lists from the open patients, the script
 * tabs and the current dataset. Each function reads its input and returns fresh values; nothing is
 * kept between calls. TActionRules::Update calls the three exported functions on each update, so
 * the entries follow the state.
 */
#include "app/state/action_menus.h"

#include <algorithm>

#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"

namespace {

// Position of the first exact (case-sensitive) match; -1 when absent.
int32_t IndexOfExact(const std::vector<std::string>& items, const std::string& text)
{
  const auto found = std::find(items.begin(), items.end(), text);
  return found == items.end() ? -1 : static_cast<int32_t>(found - items.begin());
}

std::string WithoutExtension(const std::string& caption)
{
  // "fit.v2.txt" becomes "fit.v2", and ".txt" becomes an empty caption.
  const size_t dot = caption.rfind('.');
  return dot == std::string::npos ? caption : caption.substr(0, dot);
}

}  // namespace

std::vector<TDatasetMenuEntry> DatasetMenuEntries(const TOpenPatients& state)
{
  std::vector<TDatasetMenuEntry> entries;
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    const TQXPatient* patient = state.Slot(slot);
    if (!patient) continue;
    // The IsTracingRecord check is what permits the static_cast. The entries hold plain pointers
    // to records the patient holds, so they must not be used after a record is deleted.
    for (const auto& child : patient->Children)
      if (child->IsTracingRecord())
        entries.push_back(
            {patient->Title() + ": " + child->Title(), static_cast<TRadiograph*>(child.get())});
  }
  return entries;
}

std::vector<TScriptMenuEntry> ScriptMenuEntries(const std::vector<std::string>& tabCaptions)
{
  std::vector<TScriptMenuEntry> entries;
  const auto count = std::min<size_t>(tabCaptions.size(), RunScriptActionCount);
  for (size_t i = 0; i < count; ++i) {
    const auto digit = static_cast<int32_t>(i);
    // Tab 3 gets the position of ActionRunScript3; this needs the run-script ids to be
    // consecutive.
    entries.push_back(
        {WithoutExtension(tabCaptions[i]),
         static_cast<int32_t>(ActionPosition(ActionAfter(ActionId::ActionRunScript0, digit))),
         digit});
  }
  return entries;
}

TDatasetPanel FillDatasetPanel(const TRadiograph* current,
                               const std::string& selectedSuperimposition)
{
  TDatasetPanel panel;
  panel.views.items = {"<all>", NoneView().name};
  if (!current) return panel;

  panel.statusText = current->CurrentAreaName();
  panel.listsEnabled = true;
  panel.views.selected = 0;
  if (!current->xRType) return panel;
  TXRayType& type = *current->xRType;

  panel.analyses.items = type.ElementNames({xrAnalysis});
  if (current->currentAnalysis)
    panel.analyses.selected = IndexOfExact(panel.analyses.items, current->currentAnalysis->name);

  // A selected name that is gone gives -1, which max raises to 0, the first item; an empty list is
  // then set back to -1.
  panel.superimpositions.items = type.ElementNames({xrSupImp});
  panel.superimpositions.selected =
      std::max(IndexOfExact(panel.superimpositions.items, selectedSuperimposition), 0);
  if (panel.superimpositions.items.empty()) panel.superimpositions.selected = -1;

  // Names go after the two fixed items, so the template's first view has index 2. A null
  // currentView selects "<all>".
  for (std::string& name : type.ElementNames({xrView})) panel.views.items.push_back(name);
  panel.views.selected =
      current->currentView ? IndexOfExact(panel.views.items, current->currentView->name) : 0;
  return panel;
}
