#pragma once

#include <array>
#include <string>

#include "app/settings/settings_values.h"
#include "app/shell/shell_globals.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
#include "support/command_defaults.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"

// A fresh home for a test's main window: the shell's globals, links and settings start from
// their defaults, and the user's folder, the shipped data, the settings file and the log lie
// in a folder of the test's own. All of it is put back when the home goes (after the window).
class FreshHome {
public:
  FreshHome() : saved_{SettingsFileName, LogFileName, UserDataFolder, CommonDocumentsFolder}
  {
    ResetProgramState();
    UserDataFolder = folder_.Str() + "/user/";
    CommonDocumentsFolder = folder_.Str() + "/shipped/";
    SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
    LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
  }
  ~FreshHome()
  {
    SettingsFileName = saved_[0];
    LogFileName = saved_[1];
    UserDataFolder = saved_[2];
    CommonDocumentsFolder = saved_[3];
    ResetProgramState();
  }
  FreshHome(const FreshHome&) = delete;
  FreshHome& operator=(const FreshHome&) = delete;

  TempFolder& Folder() { return folder_; }

private:
  static void ResetProgramState()
  {
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
  }

  TempFolder folder_;
  std::array<std::string, 4> saved_;
};
