#pragma once

#include <functional>
#include <string>

// The settings file "MorvaneSettings.ini" (the program passes SettingsFileName): every
// section and key of the program's preferences, in UTF-8 INI text.

// Reads every key into the settings variables. A missing file or key leaves the
// variables as they are; a damaged value falls back to the variable's current value
// (or the key's literal default) and reading goes on. The file is never written.
void ReadIniSettings(const std::string& fileName);

// Writes every key, keeping sections and keys the program does not know. Creates the
// folder with its parents; the file is replaced complete or not at all. Returns 0, or
// -1 when anything failed; then, unless silent, SettingsWarning shows the title
// "File Error.\r\nMorvane settings could not be saved.".
int WriteIniSettings(const std::string& fileName, bool silent);

// Writes only "General"/"Default Transfer Function"; on failure always warns.
void WriteTransferFunctIniSettings(const std::string& fileName);

// True when the file does not exist, cannot be read, or its "Version" is not the running
// program's: then the shipped data folders are copied to the user's before reading.
bool SettingsVersionDiffers(const std::string& fileName);

// Every settings variable at its value when the program loads (before the main window
// reads the file): the load-time defaults, the settings values, the text styles and
// the tool-window positions. Needs the program folders and the language set.
void SetBuiltInSettings();

inline constexpr const char* SettingsSaveErrorTitle =
    "File Error.\r\nMorvane settings could not be saved.";

// Installed by the main window: shows a warning message box with the title and a Close
// button. Unset (tests, start-up) the warning goes nowhere.
extern std::function<void(const std::string& title)> SettingsWarning;
// Installed by the main window: loads a cursor file as the digitizing cursor and says
// whether it worked. A name it refuses is cleared, so the next save writes it empty.
extern std::function<bool(const std::string& fileName)> DigitizeCursorLoader;
