#pragma once

#include <string>
#include <vector>

#include "app/state/action_rules.h"

// The Windows-menu entries: one per dataset or template, patient by patient in slot
// order and record by record, captioned "patient title: record title".
std::vector<TDatasetMenuEntry> DatasetMenuEntries(const TOpenPatients& state);
// The Run-menu entries for the first ten script tabs; a caption loses its extension
// (from the last "." on).
std::vector<TScriptMenuEntry> ScriptMenuEntries(const std::vector<std::string>& tabCaptions);
// The status text and the analysis, superimposition and view lists for a current
// dataset (null when none); the superimposition list keeps selectedSuperimposition when
// it is still there, else selects its first item.
TDatasetPanel FillDatasetPanel(const TRadiograph* current,
                               const std::string& selectedSuperimposition);
