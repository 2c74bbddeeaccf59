#pragma once

class TCommandRegistry;
class TUpdateChecker;

// "Check for Updates...": a check that reports every outcome.
void RegisterUpdateCommands(TCommandRegistry& commands, TUpdateChecker& checker);
