#pragma once

class TCommandContext;
class TCommandRegistry;

// "Copy Results" and "Save Results...": the current dataset's measurement values as plain
// text, on the clipboard or in a text file the user chooses (UTF-8 with its byte-order
// mark, written whole or not at all).
void RegisterResultsCommands(TCommandRegistry& commands, TCommandContext& window);
