#pragma once

class TCommandContext;
class TCommandRegistry;

// The commands of datasets and templates (new, redigitize, open, browse, the element
// editors, "Flip Left-Right", paste, point recalculation and relabelling, "Auto VTO", the analysis
// mode), of digitizing (selection, edge lock, coordinates got, projected and relocated, "Digitized
// Dots", "Lock on Objects") and of superimposition and orientation.
void RegisterTracingCommands(TCommandRegistry& commands, TCommandContext& window);
