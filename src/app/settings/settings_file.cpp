/*
 * Loads and saves the whole settings file by running the keys that the section functions supply.
 * Both directions build the same section list: saving walks it as it stands, and loading visits it
 * in the order of kReadOrder. A load skips over single failures, while a save stops at the first
 * one and leaves the file alone.
 */
#include "app/settings/settings_file.h"

#include <filesystem>
#include <stdexcept>

#include "app/settings/load_defaults.h"
#include "app/settings/settings_sections.h"
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "app/settings/window_positions.h"
#include "framework/files/file_io.h"
#include "framework/program/version.h"
#include "platform/ini_file.h"

std::function<void(const std::string&)> SettingsWarning;
std::function<bool(const std::string&)> DigitizeCursorLoader;

namespace {

// Sections in the order the writer creates them.
std::vector<TSettingsSection> SectionsInWriteOrder()
{
  // A new section must be added here and, by its name, to kReadOrder; with only this entry it
  // would be saved but not loaded.
  std::vector<TSettingsSection> sections;
  sections.push_back(GeneralSection());
  sections.push_back(StylesSection());
  sections.push_back(ViewSection());
  sections.push_back(View3DSection());
  sections.push_back(PdfExportSection());
  sections.push_back(OfficeExportSection());
  sections.push_back(PrintSection());
  sections.push_back(RadiographSection());
  sections.push_back(ExtAnalysisSection());
  sections.push_back(DigitizersSection());
  sections.push_back(EditorSection());
  sections.push_back(StartupScriptsSection());
  return sections;
}

// Reading visits the styles first, then the general keys, so that later keys may use
// what earlier ones set.
constexpr std::array<const char*, 12> kReadOrder{
    "Styles", "General",    "Print",       "OLE",        "View",   "3D View",
    "3D PDF", "Radiograph", "ExtAnalysis", "Digitizers", "Editor", "Startup Scripts"};

// One key's failure (a cursor loader that throws, say) leaves that key as it was and
// reading goes on.
void ReadGuarded(const TSettingsKey& key, const IniFile& ini)
{
  try {
    key.read(ini);
  } catch (const std::exception&) {}
}

void Warn()
{
  // Calling an empty std::function throws, hence the test.
  if (SettingsWarning) SettingsWarning(SettingsSaveErrorTitle);
}

}  // namespace

void ReadIniSettings(const std::string& fileName)
{
  std::unique_ptr<IniFile> ini;
  try {
    ini = std::make_unique<IniFile>(fileName);
  } catch (const EStreamError&) {
    ini = std::make_unique<IniFile>("");
  }
  const std::vector<TSettingsSection> sections = SectionsInWriteOrder();
  // The outer loop fixes the order of sections, and within a section the keys run in list order,
  // on which some keys depend.
  for (const char* name : kReadOrder)
    for (const TSettingsSection& section : sections)
      if (section.name == name)
        for (const TSettingsKey& key : section.keys) ReadGuarded(key, *ini);
}

int WriteIniSettings(const std::string& fileName, bool silent)
{
  try {
    // A bare file name has an empty parent path, so no folder is created for it.
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    IniFile ini(fileName);
    for (const TSettingsSection& section : SectionsInWriteOrder())
      for (const TSettingsKey& key : section.keys) key.write(ini);
    // The disk file is replaced only here, after every key has written to the object in memory, so
    // a key that throws leaves the old file complete.
    ini.UpdateFile();
    return 0;
  } catch (const std::exception&) {
    if (!silent) Warn();
    return -1;
  }
}

void WriteTransferFunctIniSettings(const std::string& fileName)
{
  try {
    IniFile ini(fileName);
    // The General section's own entry for this key writes nothing, so a full save does not change
    // what is stored here.
    ini.WriteString("General", "Default Transfer Function",
                    GeneralSettings.defaultTransferFunction);
    ini.UpdateFile();
  } catch (const std::exception&) {
    Warn();
  }
}

bool SettingsVersionDiffers(const std::string& fileName)
{
  std::error_code ec;
  // The overload with an error code does not throw; a failed check counts as a missing file.
  if (!std::filesystem::exists(fileName, ec)) return true;
  try {
    return IniFile(fileName).ReadString("General", "Version", "") != ProgramFileVersion();
  } catch (const EStreamError&) {
    return true;
  }
}

void SetBuiltInSettings()
{
  SetLoadDefaults();
  ResetSettingsValues();
  ResetTextStyles();
  ResetWindowPositions();
}
