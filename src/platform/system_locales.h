#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A locale of the system: its identifier, display name and the three-letter abbreviated
// name of its language ("DEU" for German (Germany), "DES" for German (Switzerland),
// "ENG" for English (United Kingdom)), which names its translation file.
struct TSystemLocale {
  uint32_t identifier;
  std::string displayName;
  std::string abbreviation;
};

// The system's locales in ascending order of their identifiers.
const std::vector<TSystemLocale>& SystemLocales();
