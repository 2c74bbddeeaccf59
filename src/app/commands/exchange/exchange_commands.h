#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TCommandContext;
class TCommandRegistry;

// Records of a patient file chosen in the patient-file browser; false when cancelled.
bool PickPatientRecords(TCommandContext& window, std::string& file, std::vector<int32_t>& records);

// "Export...", "Import...", "Convert Template..." and "Batch Processing..." show their
// windows, each made at its first use and kept; the records they work on are chosen in the
// patient-file browser. A batch offers the window's commands it has, in a fixed order.
void RegisterExchangeCommands(TCommandRegistry& commands, TCommandContext& window);
