#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/colour_conversions.h"
#include "framework/shared_records.h"
#include "platform/ini_file.h"

// One key of the settings file with the reading and writing that mirror each other.
// Reading takes the variable's current value as the default unless the key says
// otherwise, so a missing key leaves the variable unchanged.
struct TSettingsKey {
  std::function<void(const IniFile&)> read;
  std::function<void(IniFile&)> write;
};
using TSettingsKeys = std::vector<TSettingsKey>;

// The keys of one section in the order the writer writes them.
struct TSettingsSection {
  std::string name;
  TSettingsKeys keys;
};

namespace settings_keys {

TSettingsKey Int(const std::string& section, const std::string& key, int32_t& value);
// Limited to lo..hi on reading.
TSettingsKey ClampedInt(const std::string& section, const std::string& key, int32_t& value,
                        int32_t lo, int32_t hi);
// An integer key with a literal default instead of the current value, limited to lo..hi.
TSettingsKey FixedInt(const std::string& section, const std::string& key, int32_t& value,
                      int32_t fixed, int32_t lo, int32_t hi);
TSettingsKey Bool(const std::string& section, const std::string& key, bool& value);
// A Boolean key whose missing or unreadable value gives `fixed`, not the current value.
TSettingsKey FixedBool(const std::string& section, const std::string& key, bool& value, bool fixed);
TSettingsKey Color(const std::string& section, const std::string& key, TColor& value);
TSettingsKey Color(const std::string& section, const std::string& key, tagRGBTRIPLE& value);
TSettingsKey Text(const std::string& section, const std::string& key, std::string& value);
// Written with the picture ("0.##"...), or in shortest form when the picture is empty;
// text that does not parse leaves the value unchanged.
TSettingsKey Number(const std::string& section, const std::string& key, double& value,
                    const char* picture);
// A Number key limited to lo..hi on reading.
TSettingsKey ClampedNumber(const std::string& section, const std::string& key, double& value,
                           const char* picture, double lo, double hi);
// An integer key of a value held as a Double or Single: written rounded.
TSettingsKey RoundedInt(const std::string& section, const std::string& key, double& value);
TSettingsKey RoundedInt(const std::string& section, const std::string& key, float& value);
// An integer key of a value held scaled: the value is stored as round(value * scale)
// and read as stored / scale.
TSettingsKey Scaled(const std::string& section, const std::string& key, double& value,
                    double scale);

}  // namespace settings_keys

// Whole numbers of a blank- or comma-separated list, converted in order: every
// converted number is handed to `take` (index, number); the first part that is
// missing or no whole number ends the conversion. Returns the count converted.
int ConvertWholeNumbers(const std::vector<std::string>& parts, int count,
                        const std::function<void(int, int32_t)>& take);
