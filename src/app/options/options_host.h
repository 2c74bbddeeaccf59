#pragma once

#include <functional>
#include <string>

class TRadiograph;

// What the options windows call in the main window and in parts of the program built
// elsewhere. The shell installs the calls at start; an unset call does nothing (or
// answers the harmless default given with it), so tests set only what they watch.
struct TOptionsHost {
  // Writes the settings file; 0 on success, -1 on failure (the writer reports it
  // unless silent). Unset: -1.
  std::function<int(bool silent)> WriteSettings;
  std::function<void()> ReadSettings;
  // Closes the main window, starts the program again and ends this instance.
  std::function<void()> RestartApplication;
  // Switches all datasets between life size and image size and stores the setting.
  std::function<void(bool flag)> SetAutoLifeSize;
  // The check mark of the main window's grid command.
  std::function<void(bool checked)> ShowGridChecked;
  std::function<void()> UpdatePrinterData;
  std::function<void()> Rebuild3DFont;
  // Applies the script editor's settings to every open script page.
  std::function<void()> UpdateScriptEditor;
  // Shows one of the print option dialogs modally: 0 2D page, 1 text page, 2 extended
  // analysis, 3 3D page.
  std::function<void(int which)> ShowPrintOptions;
  // The dataset being worked on, or null.
  std::function<TRadiograph*()> ActiveRadiograph;
  // Rebuilds the pictures that show deviation colours.
  std::function<void()> UpdateBitmapsForDevColors;
  // Marks every object of the open patients for a render update of its shading.
  std::function<void()> ChildrenNotifyAmbientOcclusion;
  // Sets the digitizing cursor from a cursor file (empty: the built-in cursor); false
  // when the file does not load as a cursor.
  std::function<bool(const std::string& fileName)> SetDigitizeCursor;
};

// The installed calls; ResetOptionsHost restores the unset defaults.
TOptionsHost& OptionsHost();
void ResetOptionsHost();
