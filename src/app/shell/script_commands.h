#pragma once

class TCommandRegistry;

// The ten "Run Script" shortcuts: each runs the script of its page of the code editor (the
// installed script link); a shortcut without its page does nothing.
void RegisterScriptCommands(TCommandRegistry& commands);
