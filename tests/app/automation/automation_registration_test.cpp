/*
 * Checks that registering the program writes a D-Bus service file below XDG_DATA_HOME, with the
 * program path quoted where it needs it, and that unregistering removes the file. The variable
 * points to a temporary folder during the test and is put back at the end.
 */
#include "app/automation/automation_registration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

std::string ReadText(const std::string& file)
{
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

}  // namespace

TEST(AutomationRegistration, WritesTheServiceFileWithTheProgramQuotedForTheBusAndRemovesIt)
{
  TempFolder folder;
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the text that getenv returned. Afterwards the
  // pointer only tells whether the variable was set.
  const std::string before = saved ? saved : "";
  setenv("XDG_DATA_HOME", folder.Str().c_str(), 1);
  const std::string file = folder.Str() + "/dbus-1/services/org.morvane.Morvane.service";
  EXPECT_EQ(AutomationServiceFile(), file);

  // A plain path stays bare and a space calls for single quotes. An apostrophe closes the quotes,
  // is written escaped and opens them again.
  const std::pair<std::string, std::string> programs[] = {
      {"/opt/morvane/bin/morvane", "/opt/morvane/bin/morvane"},
      {"/home/ann/My Tools/morvane", "'/home/ann/My Tools/morvane'"},
      {"/home/o'neil/morvane", "'/home/o'\\''neil/morvane'"},
  };
  for (const auto& [program, word] : programs) {
    std::string error;
    ASSERT_TRUE(RegisterAutomationServer(program, error)) << error;
    EXPECT_EQ(ReadText(file),
              "[D-BUS Service]\nName=org.morvane.Morvane\nExec=" + word + " /automation\n");
  }
  std::string error;
  EXPECT_TRUE(UnregisterAutomationServer(error)) << error;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(UnregisterAutomationServer(error)) << "nothing to remove is no failure";

  // A data folder where no file can be made: the reason, and no file.
  std::ofstream(folder.Str() + "/blocked") << "x";
  // A regular file stands where the data folder should be, so no folder can be created below it.
  setenv("XDG_DATA_HOME", (folder.Str() + "/blocked").c_str(), 1);
  error.clear();
  EXPECT_FALSE(RegisterAutomationServer("/usr/bin/morvane", error));
  EXPECT_FALSE(error.empty());

  if (saved)
    setenv("XDG_DATA_HOME", before.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}
