#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the program finds and keeps its files. Set once by InitProgramFolders before
// any window exists; every folder name ends with '/'.
extern std::string UserDataFolder;  // documents + "/Zelk Morvane 4/"
extern std::string SettingsFileName;  // UserDataFolder + "Settings/MorvaneSettings.ini"
extern std::string TemplatesFolder;  // UserDataFolder + "Templates/"
extern std::string TemplateIconsFolder;  // UserDataFolder + "Templates/Icons/"
extern std::string RenderingFolder;  // UserDataFolder + "Rendering/"
extern std::string CommonDataFolder;  // common data + "/Zelk Software/Morvane/4.1/"
extern std::string CommonDocumentsFolder;  // CommonDataFolder + "Documents/" (shipped data)
extern std::string ExeFileName;  // the running program's file name, no folder
extern std::string ExeFolder;  // the running program's folder
extern std::string TranslationMapFile;  // ExeFolder + "map_" + ExeFileName, extension ".txt"

// Settings-backed folders: they start as copies of the folders above; the settings
// code reads and writes the first four (see SettingsBackedFolders), the file dialogs
// start in them.
extern std::string TemplatePath;  // templates
extern std::string DataFilePath;  // patient files, also the automation's data path
extern std::string ImagePath;  // images
extern std::string RenderingPath;  // colour maps, transfer functions, textures
extern std::string IconPath;  // template icons and digitizing cursors
extern std::string SegLibraryPath;  // segmentation libraries

// A settings-backed folder with its key in the settings section "General".
struct TSettingsBackedFolder {
  const char* key;
  std::string* path;
};
// "QXR Path" TemplatePath, "CSV Path" DataFilePath, "BMP Path" ImagePath,
// "Rendering Path" RenderingPath.
std::vector<TSettingsBackedFolder> SettingsBackedFolders();

enum class TSpecialFolder {
  // The user's documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
  // (default ~/.config), else ~/Documents.
  Documents,
  // The shared read-only application data: the first folder of $XDG_DATA_DIRS
  // (default /usr/local/share:/usr/share) that holds the program's sub-folder, else
  // the first of them.
  CommonAppData,
};

// The path of a special folder without a trailing '/'; created (with missing
// parents) when create is set. Empty when it cannot be determined or created.
std::string GetSpecialFolderPath(TSpecialFolder folder, bool create);

// The common application-data folder of the program at exePath: the "share" folder
// beside the program's folder (<program folder>/../share, where an installed program and
// the build tree keep the shipped data) when it holds the program's sub-folder, else
// GetSpecialFolderPath(TSpecialFolder::CommonAppData). No trailing '/'.
std::string CommonAppDataFolderFor(std::string_view exePath);

// Sets every name above from the documents folder, CommonAppDataFolderFor the running
// program (neither created) and the running program's path.
void InitProgramFolders();
// The same from given parts; an empty documents or common-data path makes the
// derived names begin with the '/' of their fixed part.
void InitProgramFolders(std::string_view documents, std::string_view commonData,
                        std::string_view exePath);

// Creates the user's folders that are missing: UserDataFolder with its settings,
// templates, template icons and rendering folders. Returns one text per folder that
// could not be made: its path and the system's reason.
std::vector<std::string> CreateUserFolders();
