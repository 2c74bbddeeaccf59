/*
 * Works out where the program's files live and stores the names in global strings. The
 * environment, the password database, the user-dirs file and the program's own path supply three
 * inputs: documents folder, common data folder and executable path. The three-argument
 * InitProgramFolders derives every global from these by joining strings, without touching the
 * disk. CreateUserFolders uses the results, so it has to run after one of the InitProgramFolders
 * calls. The globals have no lock.
 */
#include "framework/program/program_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string UserDataFolder;
std::string SettingsFileName;
std::string TemplatesFolder;
std::string TemplateIconsFolder;
std::string RenderingFolder;
std::string CommonDataFolder;
std::string CommonDocumentsFolder;
std::string ExeFileName;
std::string ExeFolder;
std::string TranslationMapFile;

std::string TemplatePath;
std::string DataFilePath;
std::string ImagePath;
std::string RenderingPath;
std::string IconPath;
std::string SegLibraryPath;

namespace {

constexpr const char* UserDataSubFolder = "/Zelk Morvane 4/";
constexpr const char* CommonDataSubFolder = "/Zelk Software/Morvane/4.1/";

std::string EnvOr(const char* name, std::string fallback)
{
  const char* value = std::getenv(name);
  // A variable set to an empty text counts as unset.
  return value && *value ? std::string(value) : fallback;
}

std::string HomeFolder()
{
  // HOME wins; the password entry of the effective user is read only when HOME is unset or empty.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 also when no entry exists, so found is tested as well. The strings of the
  // entry lie in buffer, and the return copies the folder before buffer goes.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir)
    return found->pw_dir;
  return {};
}

std::string WithoutTrailingSlash(std::string path)
{
  while (!path.empty() && path.back() == '/') path.pop_back();
  // A lone "/" becomes empty, which callers then treat as no folder.
  return path;
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: "$HOME/..." or an absolute
// path in double quotes, with backslash escapes. Empty when absent or unusable.
std::string DocumentsFromUserDirs(const fs::path& file, const std::string& home)
{
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    // Only blanks may stand before the key, so a line starting with "#" is passed over. The first
    // line with the key decides the result, usable or not.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string raw = line.substr(start + key.size());
    if (raw.size() < 2 || raw.front() != '"') return {};
    std::string value;
    for (size_t i = 1; i < raw.size() && raw[i] != '"'; ++i) {
      // A backslash is dropped and the character after it taken as it is, so an escaped quote does
      // not end the loop.
      if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
      value += raw[i];
    }
    // Five is the length of "$HOME": with home /home/u, "$HOME/Docs" gives /home/u/Docs. A name
    // such as "$HOMEX/Docs" does not match and, not being absolute, yields empty.
    if (value == "$HOME" || value.starts_with("$HOME/"))
      return home.empty() ? std::string() : home + value.substr(5);
    return value.starts_with('/') ? value : std::string();
  }
  return {};
}

std::string DocumentsFolder()
{
  const std::string home = HomeFolder();
  std::string config = EnvOr("XDG_CONFIG_HOME", "");
  // A relative XDG_CONFIG_HOME is ignored just like an unset one.
  if (!config.starts_with('/')) config = home.empty() ? std::string() : home + "/.config";
  if (!config.empty()) {
    const std::string documents = DocumentsFromUserDirs(fs::path(config) / "user-dirs.dirs", home);
    if (!documents.empty()) return documents;
  }
  return home.empty() ? std::string() : home + "/Documents";
}

std::string CommonAppDataFolder()
{
  const std::string dirs = EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  std::string first;
  size_t pos = 0;
  // Walks the colon-separated list. For "/a/:/b" the first colon is at 3, giving "/a", and pos
  // becomes 4; the rest gives "/b", and pos becomes 7, past the size of 6, which ends the loop.
  while (pos <= dirs.size()) {
    size_t end = dirs.find(':', pos);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = WithoutTrailingSlash(dirs.substr(pos, end - pos));
    pos = end + 1;
    // Skips relative and empty entries, and also "/", which the slash removal has emptied.
    if (!dir.starts_with('/')) continue;
    std::error_code ec;
    // The error_code form reports an unreadable folder as false instead of raising, so the search
    // moves on to the next entry.
    if (fs::is_directory(dir + CommonDataSubFolder, ec)) return dir;
    if (first.empty()) first = dir;
  }
  return first;
}

std::string ExePath()
{
  std::error_code ec;
  // On Linux this link names the running executable, whatever the working directory or argv[0]; a
  // failed read gives an empty path.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

}  // namespace

std::vector<TSettingsBackedFolder> SettingsBackedFolders()
{
  // The entries point at the globals themselves, so writing through path changes the folder the
  // program uses.
  return {{"QXR Path", &TemplatePath},
          {"CSV Path", &DataFilePath},
          {"BMP Path", &ImagePath},
          {"Rendering Path", &RenderingPath}};
}

std::string GetSpecialFolderPath(TSpecialFolder folder, bool create)
{
  std::string path = WithoutTrailingSlash(
      folder == TSpecialFolder::Documents ? DocumentsFolder() : CommonAppDataFolder());
  if (!path.empty() && create) {
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(path, ec);
    if (ec) return {};
  }
  return path;
}

std::string CommonAppDataFolderFor(std::string_view exePath)
{
  // For /opt/m/bin/app the two parent steps give /opt/m, hence /opt/m/share.
  const fs::path share =
      (fs::path(exePath).parent_path().parent_path() / "share").lexically_normal();
  std::error_code ec;
  if (!exePath.empty() && fs::is_directory(share.string() + CommonDataSubFolder, ec))
    return WithoutTrailingSlash(share.string());
  return GetSpecialFolderPath(TSpecialFolder::CommonAppData, false);
}

void InitProgramFolders()
{
  const std::string exe = ExePath();
  InitProgramFolders(GetSpecialFolderPath(TSpecialFolder::Documents, false),
                     CommonAppDataFolderFor(exe), exe);
}

void InitProgramFolders(std::string_view documents, std::string_view commonData,
                        std::string_view exePath)
{
  // The fixed parts begin with "/", so documents and commonData are expected without a trailing
  // one.
  UserDataFolder = std::string(documents) + UserDataSubFolder;
  SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
  TemplatesFolder = UserDataFolder + "Templates/";
  TemplateIconsFolder = UserDataFolder + "Templates/Icons/";
  RenderingFolder = UserDataFolder + "Rendering/";
  CommonDataFolder = std::string(commonData) + CommonDataSubFolder;
  CommonDocumentsFolder = CommonDataFolder + "Documents/";

  const fs::path exe(exePath);
  ExeFileName = exe.filename().string();
  ExeFolder = exe.parent_path().string();
  // parent_path drops the trailing slash except for the root, so "/" is not doubled.
  if (!ExeFolder.ends_with('/')) ExeFolder += '/';
  // A program file named app gives map_app.txt; an extension it already has is replaced.
  TranslationMapFile =
      ExeFolder + "map_" + fs::path(ExeFileName).replace_extension(".txt").string();

  // These are copies: a later change to one of them leaves the folder it came from as it was.
  TemplatePath = TemplatesFolder;
  DataFilePath = UserDataFolder;
  ImagePath = UserDataFolder;
  RenderingPath = RenderingFolder;
  IconPath = TemplateIconsFolder;
  SegLibraryPath = UserDataFolder;
}

std::vector<std::string> CreateUserFolders()
{
  std::vector<std::string> failures;
  const std::string settings = fs::path(SettingsFileName).parent_path().string();
  for (const std::string& folder :
       {UserDataFolder, settings, TemplatesFolder, TemplateIconsFolder, RenderingFolder}) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // One failure does not stop the loop, so the remaining folders are still tried.
    if (ec) failures.push_back(folder + ": " + ec.message());
  }
  return failures;
}
