#include "app/automation/automation_registration.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "app/automation/automation_service.h"
#include "framework/files/file_io.h"

namespace fs = std::filesystem;

namespace {

// The program file as one word of the service file's "Exec" line, which the bus splits
// like a shell: quoted when it holds anything but plain path characters.
std::string ExecWord(const std::string& program)
{
  if (program.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                "0123456789/._+-") == std::string::npos)
    return program;
  std::string word = "'";
  for (const char c : program) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace

std::string AutomationServiceFile()
{
  std::string dataHome;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    dataHome = xdg;
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    dataHome = std::string(home) + "/.local/share";
  if (dataHome.empty()) return {};
  return dataHome + "/dbus-1/services/" + AutomationServiceName + ".service";
}

bool RegisterAutomationServer(const std::string& program, std::string& error)
{
  const std::string file = AutomationServiceFile();
  if (file.empty()) {
    error = "There is no user data folder: neither XDG_DATA_HOME nor HOME is set.";
    return false;
  }
  try {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    WriteFileAtomically(file, std::string("[D-BUS Service]\nName=") + AutomationServiceName +
                                  "\nExec=" + ExecWord(program) + " /automation\n");
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

bool UnregisterAutomationServer(std::string& error)
{
  const std::string file = AutomationServiceFile();
  if (file.empty()) return true;
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) {
    error = file + ": " + ec.message();
    return false;
  }
  return true;
}
