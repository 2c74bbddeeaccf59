#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/text/format_settings.h"

// Translation of the program's user texts (see ResourceString). At start the program
// reads a map file ("map_" + program file name, ".txt") of identifier=key lines and a
// language file ("res_" + program name + "_" + language code + ".txt") whose
// "[STRINGS]" section gives key=text lines; from then on every ResourceString returns
// the table's text. The table is built once, before other threads run, and only read
// afterwards.

// The language chosen in the settings; empty means the program's own texts.
extern std::string LanguageCode;
// A copy of LanguageCode for the help-file choice; empty when no language is chosen.
extern std::string ActiveLanguageCode;
// ExeFolder + "res_" + program name without extension + "_" + LanguageCode + ".txt";
// empty when no language is chosen.
extern std::string LanguageFile;

struct TTranslationEntry {
  int64_t identifier = 0;
  // While loading: the key from the map file, then the translated text; afterwards the
  // text to use.
  std::string text;
  bool pending = true;
};
// One entry per registered resource string, ordered by identifier.
extern std::vector<TTranslationEntry> TranslationTable;

// Builds TranslationTable from TranslationMapFile and LanguageFile. A map file whose
// "version" line differs from the program's file version, a non-numeric identifier, a
// language file without a "[STRINGS]" section (or with it on the last line) or an
// unreadable file gives no translation: the table is emptied and the answer is false.
// A translated text is dropped for the program's own when its "%" count or its format
// placeholders (argument read and its kind) differ, so a language file cannot change
// what a format call reads.
bool LoadTranslation();

// Start-up: reads the language setting, loads the translation and routes every
// ResourceString through it, and sets LogFileName (empty when the "Log" setting is 0).
// Needs the program folders set.
void InitTranslation();
// Shut-down: every ResourceString returns its own text again; the table is released.
void DoneTranslation();

// The table's text for an identifier; the identifier in decimal when it is not in the
// table.
std::string TranslatedLoadResString(int64_t identifier);

// A string requested by bare number, not by a resource string, has no key of its own:
// it reads "SysUtilsLoadStr" whatever the number. The formatting variant formats that
// text with the arguments, which leaves it unchanged.
std::string TranslatedLoadStr(int64_t identifier);
std::string TranslatedFmtLoadStr(int64_t identifier, std::initializer_list<TFormatArg> args);

// "major.minor.release.build" of the running program for an empty name or the name of
// its own file; "0" for any other module (shared libraries carry no version resource).
std::string GetModuleVersionText(const std::string& moduleFileName);

// The value of key "Language" of section "General" in the settings file; empty when
// the file does not exist or cannot be read.
std::string ReadLanguageSetting();

int CountChar(const std::string& text, char c);

// True when both format texts read the same arguments with the same kinds (integer,
// float, string, pointer; "*" reads an integer), and neither has a malformed directive
// the other lacks.
bool SameFormatPlaceholders(const std::string& a, const std::string& b);
