#pragma once

class TCommandContext;
class TCommandRegistry;
class TMainForm;

// The window's own commands: "Exit", the help contents (the page of the shown property page)
// and "About", the maker's web site, the display's page areas, the 3D ruler's view and the
// alignments of the rotation axis.
void RegisterWindowCommands(TCommandRegistry& commands, TCommandContext& window, TMainForm& form);
