/*
 * Each factory here ties one variable to one key of the settings file and returns a pair of
 * closures, one to read and one to write. Nothing touches the file until a closure is called. The
 * closures copy the section and key names but hold the variable by reference, so the variable must
 * outlive the key. Limits apply only on reading; writing stores the variable as it stands.
 * ConvertWholeNumbers is the shared step for values that hold a list of numbers.
 */
#include "app/settings/settings_keys.h"

#include <algorithm>
#include <cmath>

#include "framework/text/format_settings.h"

namespace settings_keys {

TSettingsKey Int(const std::string& section, const std::string& key, int32_t& value)
{
  return {[=, &value](const IniFile& ini) { value = ini.ReadInteger(section, key, value); },
          [=, &value](IniFile& ini) { ini.WriteInteger(section, key, value); }};
}

TSettingsKey ClampedInt(const std::string& section, const std::string& key, int32_t& value,
                        int32_t lo, int32_t hi)
{
  // The current value is the default and passes through the clamp too, so with limits 0..2 and no
  // key in the file a variable holding 5 becomes 2. std::clamp needs lo <= hi.
  return {[=, &value](const IniFile& ini) {
            value = std::clamp(ini.ReadInteger(section, key, value), lo, hi);
          },
          [=, &value](IniFile& ini) { ini.WriteInteger(section, key, value); }};
}

TSettingsKey FixedInt(const std::string& section, const std::string& key, int32_t& value,
                      int32_t fixed, int32_t lo, int32_t hi)
{
  return {[=, &value](const IniFile& ini) {
            // The variable's old value plays no part here, so reading twice from the same file
            // gives the same result whatever was set in between.
            value = std::clamp(ini.ReadInteger(section, key, fixed), lo, hi);
          },
          [=, &value](IniFile& ini) { ini.WriteInteger(section, key, value); }};
}

TSettingsKey Bool(const std::string& section, const std::string& key, bool& value)
{
  return {[=, &value](const IniFile& ini) { value = ini.ReadBool(section, key, value); },
          [=, &value](IniFile& ini) { ini.WriteBool(section, key, value); }};
}

TSettingsKey FixedBool(const std::string& section, const std::string& key, bool& value, bool fixed)
{
  return {[=, &value](const IniFile& ini) { value = ini.ReadBool(section, key, fixed); },
          [=, &value](IniFile& ini) { ini.WriteBool(section, key, value); }};
}

TSettingsKey Color(const std::string& section, const std::string& key, TColor& value)
{
  return {
      [=, &value](const IniFile& ini) {
        value = static_cast<TColor>(ini.ReadInteger(section, key, static_cast<int32_t>(value)));
      },
      [=, &value](IniFile& ini) { ini.WriteInteger(section, key, static_cast<int32_t>(value)); }};
}

TSettingsKey Color(const std::string& section, const std::string& key, tagRGBTRIPLE& value)
{
  return {[=, &value](const IniFile& ini) {
            // The default is converted to the integer form first, because the file holds a colour
            // as one whole number and not as three components.
            const auto color = static_cast<int32_t>(RGBTripleToColor(value));
            value = ColorToRGBTriple(static_cast<TColor>(ini.ReadInteger(section, key, color)));
          },
          [=, &value](IniFile& ini) {
            ini.WriteInteger(section, key, static_cast<int32_t>(RGBTripleToColor(value)));
          }};
}

TSettingsKey Text(const std::string& section, const std::string& key, std::string& value)
{
  return {[=, &value](const IniFile& ini) { value = ini.ReadString(section, key, value); },
          [=, &value](IniFile& ini) { ini.WriteString(section, key, value); }};
}

TSettingsKey Number(const std::string& section, const std::string& key, double& value,
                    const char* picture)
{
  // Copied into a string because the closure may run long after the caller's pointer has gone. The
  // picture must not be null; pass an empty text for the shortest form.
  const std::string pattern = picture;
  return {[=, &value](const IniFile& ini) {
            double read = 0;
            // Parsed into a local, so a failed conversion cannot disturb the variable.
            if (TryStrToFloat(ini.ReadString(section, key, ""), read)) value = read;
          },
          [=, &value](IniFile& ini) {
            ini.WriteString(section, key,
                            pattern.empty() ? FloatToStr(value) : FormatFloat(pattern, value));
          }};
}

TSettingsKey ClampedNumber(const std::string& section, const std::string& key, double& value,
                           const char* picture, double lo, double hi)
{
  TSettingsKey number = Number(section, key, value, picture);
  // The plain reader is copied out before number.read is replaced, and the new closure calls that
  // copy. The clamp runs even if nothing was parsed: with limits 0..10, a current 12 ends as 10.
  auto read = number.read;
  number.read = [read, lo, hi, &value](const IniFile& ini) {
    read(ini);
    value = std::clamp(value, lo, hi);
  };
  return number;
}

TSettingsKey RoundedInt(const std::string& section, const std::string& key, double& value)
{
  return {[=, &value](const IniFile& ini) {
            // The default is the rounded current value, so a missing key turns 2.6 into 3. Halves
            // round away from zero: 2.5 gives 3 and -2.5 gives -3.
            value = ini.ReadInteger(section, key, static_cast<int32_t>(std::lround(value)));
          },
          [=, &value](IniFile& ini) {
            ini.WriteInteger(section, key, static_cast<int32_t>(std::lround(value)));
          }};
}

TSettingsKey RoundedInt(const std::string& section, const std::string& key, float& value)
{
  return {[=, &value](const IniFile& ini) {
            value = static_cast<float>(
                ini.ReadInteger(section, key, static_cast<int32_t>(std::lround(value))));
          },
          [=, &value](IniFile& ini) {
            ini.WriteInteger(section, key, static_cast<int32_t>(std::lround(value)));
          }};
}

TSettingsKey Scaled(const std::string& section, const std::string& key, double& value, double scale)
{
  return {[=, &value](const IniFile& ini) {
            // With a scale of 100, 0.126 is stored as 13 and read back as 0.13, so the scale sets
            // the precision that survives. It must not be zero. Being a double, it also keeps the
            // division from dropping the fraction.
            value =
                ini.ReadInteger(section, key, static_cast<int32_t>(std::lround(value * scale))) /
                scale;
          },
          [=, &value](IniFile& ini) {
            ini.WriteInteger(section, key, static_cast<int32_t>(std::lround(value * scale)));
          }};
}

}  // namespace settings_keys

int ConvertWholeNumbers(const std::vector<std::string>& parts, int count,
                        const std::function<void(int, int32_t)>& take)
{
  for (int i = 0; i < count; ++i) {
    int32_t number = 0;
    // The size test comes first, so the index is in range when the part is parsed. For "4", "x",
    // "6" and a count of 3, take gets (0, 4) and the result is 1; the 6 is not looked at.
    if (i >= static_cast<int>(parts.size()) || !TryStrToInt(parts[static_cast<size_t>(i)], number))
      return i;
    take(i, number);
  }
  return count;
}
