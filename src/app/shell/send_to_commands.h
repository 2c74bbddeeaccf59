#pragma once

#include <functional>
#include <string>

class TCommandContext;
class TCommandRegistry;
class TMainForm;

// The Send To menu: "Microsoft Excel" and "Microsoft Word" write the current dataset's
// shown measurements into a workbook or a word-processor document, "Microsoft PowerPoint"
// the 2D display as editable shapes into a presentation. Each document is written whole
// (or not at all) and then shown by the window's document opener. The documents of this
// run of the program stay active: the next export adds to them, as the settings of
// section "OLE" say, while their files hold what was written there; a file another program
// has saved into since is left as it is and a new document started.
// Shows a document the Send To commands wrote in the desktop's program for its kind; false
// when no program could be started. Tests put a recorder in its place.
extern std::function<bool(const std::string& path)> OpenSentDocument;

void RegisterSendToCommands(TCommandRegistry& commands, TCommandContext& window, TMainForm& form);
