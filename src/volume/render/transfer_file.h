#pragma once
// Transfer functions as ".vtf" files: INI text with one section "Widget" + list
// position per widget, in list order (the widget's own keys: transfer_widget.h).

#include <memory>
#include <string>
#include <vector>

class TTransferWidget;
using TTransferWidgetList = std::vector<std::unique_ptr<TTransferWidget>>;

// The widgets of sections Widget0, Widget1, ... up to the first missing one; an empty
// list for a missing or unreadable file.
TTransferWidgetList LoadTransferFunction(const std::string& aFileName);
// Writes the widgets as the whole file, complete or not at all (the file as it was).
// False for a blank name or a failed write.
bool SaveTransferFunction(const std::string& aFileName, const TTransferWidgetList& widgets);

// The names (without folder) of the ".vtf" entries of a folder in the order the file
// system lists them, case ignored in the extension; empty for a missing folder.
std::vector<std::string> TransferFunctionFileNames(const std::string& folder);
// folder + the first ".vtf" name, or "".
std::string FindFirstTransferFunctionFile(const std::string& folder);
// The item to select after a refill: the index of `previous` among names (case
// ignored), else 0; -1 for an empty list.
int32_t TransferFunctionComboIndex(const std::vector<std::string>& names,
                                   const std::string& previous);
