#pragma once

class TCommandContext;
class TCommandRegistry;

// "Export...", "Import...", "Convert Template..." and "Batch Processing..." show their
// windows, each made at its first use and kept; the records they work on are chosen in the
// patient-file browser. A batch offers the window's commands it has, in a fixed order.
void RegisterExchangeCommands(TCommandRegistry& commands, TCommandContext& window);
