/*
 * Takes the settings file through reading, writing and reading back, and compares the results with
 * stored samples and with the values Python's configparser took from them. The settings live in
 * global variables: a read copies the file's keys into them and a write stores them again, so the
 * fixture restores the built-in values before each test. Two replaceable hooks, for warnings and
 * for loading a cursor, let the tests watch or force failures.
 */
#include "app/settings/settings_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include <gtest/gtest.h>

#include "app/settings/settings_values.h"
#include "app/settings/window_positions.h"
#include "framework/program/version.h"
#include "stats/plot/plot_settings.h"
#include "platform/ini_file.h"
#include "settings_test_support.h"
#include "support/temp_folder.h"

namespace {

const std::string kData = std::string(MORVANE_TEST_DATA) + "/app/settings/";

// Every "section<TAB>key<TAB>value" line Python's configparser read from a file.
std::vector<std::tuple<std::string, std::string, std::string>> ConfigParserValues(
    const std::string& dumpFile)
{
  std::vector<std::tuple<std::string, std::string, std::string>> values;
  std::istringstream in(ReadText(dumpFile));
  std::string line;
  while (std::getline(in, line)) {
    // Only the first two tabs split the line, so further tabs stay in the value. With General, Log
    // and 0 joined by tabs, a is 7 and b is 11, and the parts start at 0, 8 and 12.
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    values.emplace_back(line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1));
  }
  return values;
}

// Every key our INI reader finds in a file, in file order.
std::vector<std::tuple<std::string, std::string, std::string>> IniValues(
    const std::string& fileName)
{
  std::vector<std::tuple<std::string, std::string, std::string>> values;
  const IniFile ini(fileName);
  for (const std::string& section : ini.ReadSections())
    for (const std::string& key : ini.ReadSection(section))
      values.emplace_back(section, key, ini.ReadString(section, key, ""));
  return values;
}

// Gives each test the built-in settings and a temporary folder. The Settings subfolder is not
// created here: a test that writes the file by hand must create it first, while WriteIniSettings
// makes it itself.
class SettingsFileTest : public ::testing::Test {
protected:
  void SetUp() override { RestoreBuiltInSettings(); }
  TempFolder folder;
  std::string SettingsFile() const { return folder.File("Settings/MorvaneSettings.ini"); }
};

// The first start has no file: the writer creates the folder and a file holding every
// key at its built-in value, which Python's configparser reads to the same values.
TEST_F(SettingsFileTest, FirstWriteCreatesTheFolderAndEveryKeyAtItsBuiltInValue)
{
  ReadIniSettings(SettingsFile());
  ASSERT_EQ(WriteIniSettings(SettingsFile(), true), 0);
  const std::string written = ReadText(SettingsFile());
  // The version line depends on the running program, so it is left out of the comparison and
  // checked separately below.
  EXPECT_EQ(WithoutVersionLine(written),
            WithoutVersionLine(ReadText(kData + "settings_builtin.ini")));
  const IniFile ini(SettingsFile());
  EXPECT_EQ(ini.ReadString("General", "Version", ""), ProgramFileVersion());
  EXPECT_EQ(ini.ReadString("General", "Log", ""), "0");
  auto python = ConfigParserValues(kData + "settings_builtin_configparser.txt");
  auto ours = IniValues(kData + "settings_builtin.ini");
  // Vector equality compares the order too, so both readers must list sections and keys alike.
  EXPECT_EQ(ours, python);
}

// A file with every key away from its built-in value reads into the variables and is
// written back unchanged, key for key.
TEST_F(SettingsFileTest, EveryKeyRoundTrips)
{
  ReadIniSettings(kData + "settings_changed.ini");
  // The window positions have a reader of their own; both run before the write, whose output is
  // compared with the whole file.
  ReadWindowPositions(kData + "settings_changed.ini");
  // The PCA viewer's per-group keys are the plot's own settings.
  EXPECT_EQ(PlotSettings().groupMarker[0], 3);  // "Diamond"
  EXPECT_EQ(PlotSettings().groupSize[0], 4);
  EXPECT_TRUE(PlotSettings().groupFlat[0]);
  EXPECT_EQ(PlotSettings().groupColor[0].rgbtRed, 221);
  ASSERT_EQ(WriteIniSettings(SettingsFile(), true), 0);
  EXPECT_EQ(WithoutVersionLine(ReadText(SettingsFile())),
            WithoutVersionLine(ReadText(kData + "settings_changed.ini")));
  EXPECT_EQ(IniValues(kData + "settings_changed.ini"),
            ConfigParserValues(kData + "settings_changed_configparser.txt"));
}

TEST_F(SettingsFileTest, MissingFileLeavesEveryVariable)
{
  GeneralSettings.claheClip = 7.5;
  Digitizers = {{"Pad", "def"}};
  ReadIniSettings(folder.File("none.ini"));
  EXPECT_EQ(GeneralSettings.claheClip, 7.5);
  EXPECT_EQ(Digitizers.size(), 1u);
}

TEST_F(SettingsFileTest, UnknownSectionsAndKeysSurviveAWrite)
{
  std::filesystem::create_directories(folder.Path() / "Settings");
  WriteText(SettingsFile(), "[Mine]\nA=1\n[General]\nOwn Key=x\nLog=1\n");
  ReadIniSettings(SettingsFile());
  ASSERT_EQ(WriteIniSettings(SettingsFile(), true), 0);
  const IniFile ini(SettingsFile());
  EXPECT_EQ(ini.ReadString("Mine", "A", ""), "1");
  EXPECT_EQ(ini.ReadString("General", "Own Key", ""), "x");
  // A log turned on by hand serves the next start only: every save turns it off.
  EXPECT_EQ(ini.ReadString("General", "Log", ""), "0");
}

TEST_F(SettingsFileTest, FailedWriteReturnsMinusOneAndWarnsUnlessSilent)
{
  // An ordinary file where a folder is needed makes creating the path fail.
  WriteText(folder.File("blocker"), "");
  const std::string impossible = folder.File("blocker/Settings/MorvaneSettings.ini");
  std::vector<std::string> warnings;
  // The hook captures the local vector by reference, so it must be cleared before the test
  // returns. The checks here are EXPECT, which carry on after a failure and so reach that line.
  SettingsWarning = [&](const std::string& title) { warnings.push_back(title); };
  EXPECT_EQ(WriteIniSettings(impossible, true), -1);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(WriteIniSettings(impossible, false), -1);
  EXPECT_EQ(warnings,
            std::vector<std::string>{"File Error.\r\nMorvane settings could not be saved."});
  WriteTransferFunctIniSettings(impossible);
  EXPECT_EQ(warnings.size(), 2u);

  // A read-only settings file is refused and left as it was.
  std::filesystem::create_directories(folder.Path() / "Settings");
  WriteText(SettingsFile(), "[General]\nUpdate Period=9\n");
  std::filesystem::permissions(SettingsFile(), std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
  EXPECT_EQ(WriteIniSettings(SettingsFile(), false), -1);
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_EQ(ReadText(SettingsFile()), "[General]\nUpdate Period=9\n");
  SettingsWarning = nullptr;
}

TEST_F(SettingsFileTest, TransferFunctionKeyIsWrittenAloneAndReadBack)
{
  std::filesystem::create_directories(folder.Path() / "Settings");
  GeneralSettings.defaultTransferFunction = "skin.vtf";
  // No file exists yet, so the exact text below shows that no other key is added.
  WriteTransferFunctIniSettings(SettingsFile());
  EXPECT_EQ(ReadText(SettingsFile()), "[General]\nDefault Transfer Function=skin.vtf\n");
  GeneralSettings.defaultTransferFunction = "other";
  ReadIniSettings(SettingsFile());
  EXPECT_EQ(GeneralSettings.defaultTransferFunction, "skin.vtf");
}

TEST_F(SettingsFileTest, DigitizeCursorThatDoesNotLoadIsClearedForTheNextSave)
{
  std::filesystem::create_directories(folder.Path() / "Settings");
  WriteText(SettingsFile(), "[General]\nDigitizeCursor=notes.txt\n");
  // Accepts only names ending in .ani, so notes.txt is refused and the setting becomes empty.
  DigitizeCursorLoader = [](const std::string& name) { return name.ends_with(".ani"); };
  ReadIniSettings(SettingsFile());
  EXPECT_EQ(GeneralSettings.digitizeCursor, "");

  // A loader that fails badly costs only its own key.
  WriteText(SettingsFile(), "[General]\nDigitizeCursor=x.ani\nUpdate Period=5\n");
  DigitizeCursorLoader = [](const std::string&) -> bool { throw std::runtime_error("no cursor"); };
  ReadIniSettings(SettingsFile());
  // Cleared before the ASSERT below, which on failure would leave the test early with the throwing
  // hook still in place.
  DigitizeCursorLoader = nullptr;
  EXPECT_EQ(GeneralSettings.digitizeCursor, "");
  EXPECT_EQ(GeneralSettings.updatePeriod, 5);
  ASSERT_EQ(WriteIniSettings(SettingsFile(), true), 0);
  // The default of a question mark tells a key stored empty from one not stored at all.
  EXPECT_EQ(IniFile(SettingsFile()).ReadString("General", "DigitizeCursor", "?"), "");
}

// SettingsVersionDiffers is true for a missing file and for one with another Version, and false
// right after a write, which stores the current one. A file of another version can still be read:
// its Update Period of 9 is taken over.
TEST_F(SettingsFileTest, ShippedDataIsCopiedWhenTheFileIsMissingOrFromAnotherVersion)
{
  EXPECT_TRUE(SettingsVersionDiffers(SettingsFile()));
  ASSERT_EQ(WriteIniSettings(SettingsFile(), true), 0);
  EXPECT_FALSE(SettingsVersionDiffers(SettingsFile()));
  WriteText(SettingsFile(), "[General]\nVersion=1.0.0.0\nUpdate Period=9\n");
  EXPECT_TRUE(SettingsVersionDiffers(SettingsFile()));
  ReadIniSettings(SettingsFile());
  EXPECT_EQ(GeneralSettings.updatePeriod, 9);
}

}  // namespace
