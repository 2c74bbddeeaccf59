#pragma once

class TCommandContext;
class TCommandRegistry;

// Images that come from outside a file: "Paste from Clipboard" (the clipboard's picture
// as a new image of the current patient), "Acquire..." (one scanned image into the
// current patient, a new one when none is open, sized by the scanner's resolution or the
// default pixel size) and "Select Source..." (the scanner to acquire from).
void RegisterImageInputCommands(TCommandRegistry& commands, TCommandContext& window);
