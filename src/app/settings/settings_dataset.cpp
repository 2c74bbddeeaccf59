/*
 * Builds the settings sections for radiographs, digitizers, the editor and start-up scripts. Each
 * function returns a named list of keys, and a key is a pair of closures, one reading from an
 * IniFile and one writing to it, bound to the global settings variables. Building a section
 * therefore touches no file; ReadIniSettings and WriteIniSettings run the closures later. The
 * digitizer and script lists have a varying number of entries, so each is handled as one key that
 * covers its whole section.
 */
#include "app/settings/settings_sections.h"
#include "app/settings/settings_values.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/display_defaults.h"
#include "document/tracing/xray.h"
#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"
#include "platform/string_list.h"

namespace {

using namespace settings_keys;

const std::string kRadiograph = "Radiograph";

// Colour, line style (0..5) and width, stored as converted; a style above 5 ends the key.
TSettingsKey PositionStyleKey(size_t n)
{
  // The closures copy the key text, because this local ends with the call, but hold the style by
  // reference. PositionStyles must keep its elements in place for as long as the key is used.
  const std::string key = "Position Style " + IntToStr(static_cast<int64_t>(n));
  TPositionStyle& style = PositionStyles[n];
  return {[key, &style](const IniFile& ini) {
            const auto parts = SplitQuoted(ini.ReadString(kRadiograph, key, ""), ' ');
            int32_t number = 0;
            // A missing key reads as empty text, which holds no number, so colour, style and width
            // all stay as they are.
            if (parts.size() < 1 || !TryStrToInt(parts[0], number)) return;
            style.color = static_cast<TColor>(number);
            // The parts are stored one by one, so an early stop keeps what came before it. With
            // "255 9 2" the colour becomes 255, 9 is refused as a style, and the width 2 is not
            // looked at.
            if (parts.size() < 2 || !TryStrToInt(parts[1], number) || number < 0 || number > 5)
              return;
            style.dashStyle = static_cast<DashStyle>(number);
            if (parts.size() < 3 || !TryStrToInt(parts[2], number)) return;
            style.width = number;
          },
          [key, &style](IniFile& ini) {
            ini.WriteString(kRadiograph, key,
                            IntToStr(style.color) + " " + IntToStr(style.dashStyle) + " " +
                                IntToStr(style.width));
          }};
}

TSettingsKey TextLayoutKey()
{
  auto& layout = RadiographSettings.textLayout;
  return {[&layout](const IniFile& ini) {
            // Without the key the current layout stays untouched.
            if (!ini.ValueExists(kRadiograph, "Text Layout")) return;
            StringList items;
            items.SetCommaText(ini.ReadString(kRadiograph, "Text Layout", ""));
            // At most five numbers are taken and each goes to the element of the same index, so
            // the layout needs at least five elements.
            ConvertWholeNumbers(items.Items(), 5,
                                [&](int i, int32_t n) { layout[static_cast<size_t>(i)] = n; });
          },
          [&layout](IniFile& ini) {
            std::string text;
            // Every number brings a blank after it and Trim takes off the last one. The reader
            // depends on SetCommaText splitting at blanks as well as at commas.
            for (int32_t value : layout) text += IntToStr(value) + " ";
            ini.WriteString(kRadiograph, "Text Layout", Trim(text));
          }};
}

// The keys of a section in file order with their values; an empty value is the key itself.
std::vector<std::pair<std::string, std::string>> KeysAndValues(const IniFile& ini,
                                                               const std::string& section)
{
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& key : ini.ReadSection(section)) {
    const std::string value = ini.ReadString(section, key, "");
    // A line "Script 0=" without a value thus comes back as the pair "Script 0", "Script 0".
    entries.emplace_back(key, value.empty() ? key : value);
  }
  return entries;
}

}  // namespace

TSettingsSection RadiographSection()
{
  TRadiographSettings& r = RadiographSettings;
  TSettingsKeys keys{
      ClampedInt(kRadiograph, "Title", DatasetTitleMode, 0, 5),
      ClampedInt(kRadiograph, "Age Format", AgeFormatMode, 0, 4),
  };
  // The index is part of the key name, from "Position Style 0" upwards, so reordering
  // PositionStyles would give stored styles to other elements.
  for (size_t n = 0; n < PositionStyles.size(); ++n) keys.push_back(PositionStyleKey(n));
  // The list holds pointers because its pairs are copied; *value then hands Text the settings
  // field itself and not a copy of it.
  for (auto [key, value] : std::initializer_list<std::pair<const char*, std::string*>>{
           {"Default Type", &r.defaultType},
           {"Default ID", &r.defaultID},
           {"Default Name", &r.defaultName},
           {"Default DOB", &r.defaultDOB},
           {"Default Date Taken", &r.defaultDateTaken},
           {"Default Magnification", &r.defaultMagnification},
           {"Default Comments", &r.defaultComments}})
    keys.push_back(Text(kRadiograph, key, *value));
  keys.push_back(Bool(kRadiograph, "Default Sex", r.defaultSex));
  keys.push_back(Text(kRadiograph, "Default File", r.defaultFile));
  keys.push_back(Bool(kRadiograph, "Default Remember", r.defaultRemember));
  keys.push_back(Bool(kRadiograph, "Best Fit on Loading", r.bestFitOnLoading));
  keys.push_back(Bool(kRadiograph, "Best Fit on Selecting", r.bestFitOnSelecting));
  keys.push_back(Bool(kRadiograph, "Auto Orientate", r.autoOrientate));
  keys.push_back(Bool(kRadiograph, "Show Life Size", ShowLifeSize));
  keys.push_back(Int(kRadiograph, "Text Format", r.textFormat));
  keys.push_back(Bool(kRadiograph, "Text Word Wrap", r.textWordWrap));
  keys.push_back(TextLayoutKey());
  return {kRadiograph, std::move(keys)};
}

TSettingsSection DigitizersSection()
{
  // The names are the user's data, so the section cannot be split into fixed keys. The digitizer
  // in use is read in the same closure because its fallback needs the finished list.
  TSettingsKey key{[](const IniFile& ini) {
                     const auto entries = KeysAndValues(ini, "Digitizers");
                     // An empty or missing section keeps both the present list and the present
                     // choice; the stored choice is then not read either.
                     if (entries.empty()) return;
                     Digitizers.clear();
                     for (const auto& [name, definition] : entries)
                       Digitizers.push_back({name, definition});
                     DigitizerInUse = ini.ReadString("Digitizer", "Digitizer", "");
                     // Element 0 exists here, since the list was just filled from entries that are
                     // not empty.
                     if (DigitizerInUse.empty()) DigitizerInUse = Digitizers[0].name;
                   },
                   [](IniFile& ini) {
                     // WriteString only adds or replaces single keys, so digitizers removed from
                     // the list would stay in the file without this.
                     ini.EraseSection("Digitizers");
                     // An empty list is saved as the built-in digitizers with the first of them in
                     // use. Only the file gets them: Digitizers and DigitizerInUse do not change
                     // in memory.
                     const bool builtIn = Digitizers.empty();
                     const std::vector<TDigitizerEntry> list =
                         builtIn ? std::vector<TDigitizerEntry>(BuiltInDigitizers.begin(),
                                                                BuiltInDigitizers.end())
                                 : Digitizers;
                     for (const TDigitizerEntry& entry : list)
                       ini.WriteString("Digitizers", entry.name, entry.definition);
                     ini.WriteString("Digitizer", "Digitizer",
                                     builtIn ? BuiltInDigitizers[0].name : DigitizerInUse);
                   }};
  return {"Digitizers", {std::move(key)}};
}

TSettingsSection EditorSection()
{
  return {"Editor", {Bool("Editor", "Show Space Character", EditorShowSpaceCharacter)}};
}

TSettingsSection StartupScriptsSection()
{
  TSettingsKey key{[](const IniFile& ini) {
                     // Cleared before anything is read, unlike the digitizers: an empty or missing
                     // section means no start-up scripts. The key names are ignored, so the order
                     // in the file decides the order in the list.
                     StartupScripts.clear();
                     for (const auto& entry : KeysAndValues(ini, "Startup Scripts"))
                       StartupScripts.push_back(entry.second);
                   },
                   [](IniFile& ini) {
                     // The scripts are numbered anew on each save. If three scripts shrink to two,
                     // the old "Script 2" would otherwise stay and be read again.
                     ini.EraseSection("Startup Scripts");
                     for (size_t i = 0; i < StartupScripts.size(); ++i)
                       ini.WriteString("Startup Scripts",
                                       "Script " + IntToStr(static_cast<int64_t>(i)),
                                       StartupScripts[i]);
                   }};
  return {"Startup Scripts", {std::move(key)}};
}
