#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The main window's start-up, idle and closing decisions as plain code over the
// shell's globals (shell_globals.h) and links (shell_links.h); the window calls them.

#include "app/state/console_lines.h"

// After the OpenGL set-up: the error lines for a missing context or one older than
// 3.3 (numVersion: 330 for 3.3). Clears OpenGLReady for a context that is too old.
// Empty when OpenGL is usable.
std::vector<TConsoleLine> CheckOpenGLVersion(int32_t numVersion);

// Creates the user's missing folders (data, settings, templates, template icons,
// rendering); each folder that cannot be made is logged with the system's reason.
void MakeUserFolders();

// Copies the shipped data folder (CommonDocumentsFolder) into the user's
// (UserDataFolder) when the settings file is missing or was written by another
// version; never replaces a user's file. Logs each step; a shipped folder that is
// missing is logged as a failure with the system's reason.
void CopyShippedDataIfNeeded();

// The help folder for a language: ExeFolder + "help/", or + "help_<code>/" when
// the language is set and that folder exists.
std::string ChooseHelpFolder(const std::string& exeFolder, const std::string& languageCode);
// The page of a help context in HelpFileName: "<context>.html", the contents
// "index.html" for context 0.
std::string HelpPageFor(int32_t helpContext);

// Points the rotation axis along the positive x (tag 0), y (1) or z (2) world axis,
// keeping its start and length; another tag leaves it at its start point.
void RotationAxisAlignXYZ(int32_t tag);

// A grey level 0..1 that contrasts with the 3D view's background (settings of section
// "3D View": style 0 one colour, 1 a gradient of two colours, others none).
float GetBackgroundContrastGrey();

// What the main window does when it is asked to close.
enum TCloseDecision : uint8_t {
  cdKeepRunning,  // the user cancelled a save prompt
  cdHide,  // automation start: the window only hides
  cdEnd,  // the settings are written; the program ends
};
// Holds the automatic update check off while it lives by setting the update period to -1
// (while the program's own command line runs); the user's period comes back when it ends,
// also through an error, and a closing meanwhile writes the user's period to the settings.
class TUpdateCheckHold {
public:
  TUpdateCheckHold();
  ~TUpdateCheckHold();
  TUpdateCheckHold(const TUpdateCheckHold&) = delete;
  TUpdateCheckHold& operator=(const TUpdateCheckHold&) = delete;
};

// The close query: save prompts (unless CloseWithoutPrompts), then the start mode's
// decision; writes the settings (silently) when the program ends.
TCloseDecision MainCloseQuery();

// The background work of the 3D view run while the program is idle.
class TIdleWork {
public:
  virtual ~TIdleWork() = default;
  virtual bool Display3DVisible() = 0;
  virtual void SetupOpenGL() = 0;
  virtual void FullRepaint3D(int32_t renderMode) = 0;
  // One step of every soft body of the current patient when it is visible; true
  // when a step was made.
  virtual bool StepSoftBodies() = 0;
  virtual void MultiaxisObjectEnd() = 0;
  virtual void DrawDisplay() = 0;
};
// One idle call; true (done) when nothing more is to be done until the next event.
bool AppOnIdle(TIdleWork& work);
