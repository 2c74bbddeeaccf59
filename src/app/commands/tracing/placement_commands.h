#pragma once

class TCommandContext;
class TCommandRegistry;

// The placement commands of records that need nothing of the window but its refreshes:
// "Pin" of the selected record, the selected image's undo, "Reset" of the selected record's
// position, "Align Tracing" (then the Digitizer is taken up), the pivot to the origin or to
// the selected record's origin or centre, and "Snap Movements".
void RegisterPlacementCommands(TCommandRegistry& commands, TCommandContext& window);
