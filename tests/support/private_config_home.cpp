// Linked into every test executable. Qt's file dialogs remember their last folders in the
// user's configuration folder; a test that points one at an odd folder (one that hangs on
// reading, say) would leave every later dialog, and the user's own, starting there. Each
// test process gets a configuration folder of its own, removed when it ends.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string& ConfigHome()
{
  static std::string folder;
  return folder;
}

void RemoveConfigHome()
{
  std::error_code ignored;
  std::filesystem::remove_all(ConfigHome(), ignored);
}

bool UsePrivateConfigHome()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "morvane-config-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return false;
  ConfigHome() = pattern;
  std::atexit(RemoveConfigHome);
  return ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1) == 0;
}

[[maybe_unused]] const bool privateConfigHome = UsePrivateConfigHome();

}  // namespace
