#pragma once

#include "app/settings/settings_keys.h"

// The keys of every section of the settings file, each list in the writer's order.
TSettingsSection GeneralSection();
TSettingsSection StylesSection();
TSettingsSection PrintSection();
TSettingsSection ExtAnalysisSection();
TSettingsSection OfficeExportSection();
TSettingsSection ViewSection();
TSettingsSection View3DSection();
TSettingsSection PdfExportSection();
TSettingsSection RadiographSection();
TSettingsSection DigitizersSection();  // "Digitizers" with "Digitizer"
TSettingsSection EditorSection();
TSettingsSection StartupScriptsSection();

// A font's "<prefix>Name", "Size", "Charset", "Bold" and "Italic" keys. A charset outside
// 0..255 keeps the current one.
void AddFontKeys(TSettingsKeys& keys, const std::string& section, const std::string& prefix,
                 struct TSettingsFont& font);
