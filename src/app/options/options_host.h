#pragma once

#include <string>

class QTimer;
class TRadiograph;
struct TOptionsDialogs;

// What the options windows call in the main window and in parts of the program built
// elsewhere. The main window installs its answers at creation; tests install a fake.
class TOptionsHost {
public:
  virtual ~TOptionsHost() = default;
  // Writes the settings file; 0 on success, -1 on failure (the writer reports it unless
  // silent).
  virtual int WriteSettings(bool silent) = 0;
  virtual void ReadSettings() = 0;
  // Closes the main window, starts the program again and ends this instance.
  virtual void RestartApplication() = 0;
  // Switches all datasets between life size and image size and stores the setting.
  virtual void SetAutoLifeSize(bool flag) = 0;
  // The check mark of the main window's grid command.
  virtual void ShowGridChecked(bool checked) = 0;
  virtual void UpdatePrinterData() = 0;
  virtual void Rebuild3DFont() = 0;
  // Applies the script editor's settings to every open script page.
  virtual void UpdateScriptEditor() = 0;
  // Whether print option dialog `which` exists (the numbers of ShowPrintOptions); its
  // button is disabled otherwise.
  virtual bool HasPrintOptions(int which) = 0;
  // Shows one of the print option dialogs modally: 0 2D page, 1 text page, 2 extended
  // analysis, 3 3D page.
  virtual void ShowPrintOptions(int which) = 0;
  // The dataset being worked on, or null.
  virtual TRadiograph* ActiveRadiograph() = 0;
  // Rebuilds the pictures that show deviation colours.
  virtual void UpdateBitmapsForDevColors() = 0;
  // Marks every object of the open patients for a render update of its shading.
  virtual void ChildrenNotifyAmbientOcclusion() = 0;
  // Sets the digitizing cursor from a cursor file (empty: the built-in cursor); false
  // when the file does not load as a cursor.
  virtual bool SetDigitizeCursor(const std::string& fileName) = 0;
  // The standard dialogs the options windows open.
  virtual TOptionsDialogs& Dialogs() = 0;
  // The main window's pop-up guard: while it runs, a menu button opens no menu, so the
  // click that closes a menu does not open it again.
  virtual QTimer& PopupGuard() = 0;
};

// The installed host; throws ELinkNotInstalled when none is installed.
TOptionsHost& OptionsHost();
// Installs the host (null removes it); the installer keeps it alive while installed.
void InstallOptionsHost(TOptionsHost* host);
TOptionsHost* InstalledOptionsHost();
