#pragma once

class TCommandContext;
class TCommandRegistry;

// "Open Image..." (images into the current patient, a new one when none is open) and
// "Reload from File" of the selected record.
void RegisterPatientFileCommands(TCommandRegistry& commands, TCommandContext& window);
