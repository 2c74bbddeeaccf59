/*
 * Merges a map file (identifier to key) and a language file (key to text) into one table sorted by
 * identifier, then points the registered resource strings at its texts. InitTranslation works out
 * the file name, LoadTranslation builds or empties the table, and ApplyTable hands out addresses.
 * Those addresses lie inside the vector's elements, so the table must not grow, shrink or be
 * reordered while they are in use. LoadTranslation and DoneTranslation therefore set the strings
 * back before they clear it. Lookups are binary searches and depend on the sort order.
 */
#include "framework/translation/translation.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

#include "framework/program/program_folders.h"
#include "framework/program/version.h"
#include "framework/translation/log_file.h"
#include "framework/translation/resource_string.h"
#include "framework/translation/text_lines.h"

std::string LanguageCode;
std::string ActiveLanguageCode;
std::string LanguageFile;
std::vector<TTranslationEntry> TranslationTable;

namespace {

std::string LowerAsciiLetters(std::string s)
{
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// Takes blanks around the number and one sign, nothing else: " 42 " gives 42 and "-7" gives -7,
// while "", "+" and "4 2" fail. On failure value keeps what it held.
bool ParseDecimal(std::string_view s, int64_t& value)
{
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  uint64_t v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    if (v > static_cast<uint64_t>(INT64_MAX)) return false;
  }
  value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

// Makes one pass from left to right; inserted text is not searched again. from must not be empty,
// because a match moves i on by its length.
void ReplaceAllIgnoringCase(std::string& s, std::string_view from, std::string_view to)
{
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + from.size() <= s.size() &&
        SameTextIgnoringCase(std::string_view(s).substr(i, from.size()), from)) {
      out += to;
      i += from.size();
    } else {
      out.push_back(s[i++]);
    }
  }
  s = std::move(out);
}

std::string UnescapeTranslation(std::string s)
{
  ReplaceAllIgnoringCase(s, "\\\"", "\"");
  ReplaceAllIgnoringCase(s, "\\r", "\r");
  ReplaceAllIgnoringCase(s, "\\n", "\n");
  ReplaceAllIgnoringCase(s, "\\t", "\t");
  return s;
}

// The arguments a format text reads, each with its kind, as the Format routine walks
// it: "%" [index ":"] ["-"] [width | "*"] ["." (precision | "*")] type; "%%" is a
// literal. Kinds: 'i' integer (d u x and "*"), 'f' float (e f g n m), 's', 'p'; a
// directive Format would reject reads nothing and marks the text malformed.
struct TPlaceholders {
  std::map<int, char> reads;
  bool conflicting = false;
  bool malformed = false;
};

// next is the argument the following directive reads, and an index resets it: "%1:s %d" reads 1 as
// 's' and then 2 as 'i', and "%*.*f" reads 0 and 1 as 'i' and 2 as 'f'.
TPlaceholders Placeholders(const std::string& s)
{
  TPlaceholders result;
  int next = 0;
  auto read = [&](char kind) {
    const auto [it, inserted] = result.reads.emplace(next, kind);
    if (!inserted && it->second != kind) result.conflicting = true;
    ++next;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i++] != '%') continue;
    if (i < s.size() && s[i] == '%') {
      ++i;
      continue;
    }
    // Digits may be an index or a width, and only a colon after them tells which. j looks ahead
    // while i stays, so in "%5d" the 5 is read again as a width.
    std::size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j > i && j < s.size() && s[j] == ':') {
      // Nine digits at most reach stoi, since 999999999 still fits an int and a longer number
      // could throw.
      next = std::stoi(s.substr(i, std::min<std::size_t>(j - i, 9)));
      i = j + 1;
    }
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '*') {
      read('i');
      ++i;
    } else {
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    if (i < s.size() && s[i] == '.') {
      ++i;
      if (i < s.size() && s[i] == '*') {
        read('i');
        ++i;
      } else {
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
      }
    }
    if (i >= s.size()) {
      result.malformed = true;
      break;
    }
    switch (s[i] | 0x20) {
      case 'd':
      case 'u':
      case 'x': read('i'); break;
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': read('f'); break;
      case 's': read('s'); break;
      case 'p': read('p'); break;
      default: result.malformed = true;
    }
    ++i;
  }
  return result;
}

void ApplyTable()
{
  for (const ResourceString* s : ResourceString::All()) {
    const auto it =
        std::lower_bound(TranslationTable.begin(), TranslationTable.end(), s->Identifier(),
                         [](const TTranslationEntry& e, int64_t id) { return e.identifier < id; });
    s->SetTranslated(it != TranslationTable.end() && it->identifier == s->Identifier() ? &it->text
                                                                                       : nullptr);
  }
}

// The steps of LoadTranslation; false stops without a translation.
bool BuildTable(std::map<int64_t, const ResourceString*>& own)
{
  // The map sorts by identifier and keeps the first string of a repeated one, so the table filled
  // from it is in the order lower_bound needs.
  for (const ResourceString* s : ResourceString::All()) own.emplace(s->Identifier(), s);
  for (const auto& [id, s] : own) TranslationTable.push_back({id, std::string(), true});

  std::error_code ec;
  if (LanguageFile.empty() || !std::filesystem::exists(LanguageFile, ec) ||
      !std::filesystem::exists(TranslationMapFile, ec))
    return false;

  std::vector<std::string> lines;
  if (!ReadTextFileLines(TranslationMapFile, lines)) return false;
  for (const std::string& line : lines) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    if (LowerAsciiLetters(name) == "version") {
      if (value != GetModuleVersionText("")) return false;
      continue;
    }
    int64_t id = 0;
    if (!ParseDecimal(name, id)) return false;
    const auto it =
        std::lower_bound(TranslationTable.begin(), TranslationTable.end(), id,
                         [](const TTranslationEntry& e, int64_t v) { return e.identifier < v; });
    // Identifiers the program does not have are passed over, and a repeated one takes its last
    // key.
    if (it != TranslationTable.end() && it->identifier == id) it->text = value;
  }

  if (!ReadTextFileLines(LanguageFile, lines)) return false;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("[STRINGS]") == std::string::npos) ++i;
  if (i + 1 >= lines.size()) return false;
  for (++i; i < lines.size() && !lines[i].starts_with('['); ++i) {
    const auto eq = lines[i].find('=');
    if (eq == std::string::npos) continue;
    const std::string key = lines[i].substr(0, eq);
    // Entries without a key in the map are never translated, not even by an empty key.
    for (TTranslationEntry& e : TranslationTable)
      if (e.pending && !e.text.empty() && e.text == key) {
        // The text takes the place of the key, and clearing pending keeps it from being compared
        // as a key later. The break serves one entry per line, so two identifiers sharing a key
        // need two lines.
        e.text = UnescapeTranslation(lines[i].substr(eq + 1));
        e.pending = false;
        break;
      }
  }

  for (TTranslationEntry& e : TranslationTable) {
    const std::string& original = own.at(e.identifier)->Text();
    // An entry still pending holds a bare key or nothing, so it gets the original. The "%" count
    // also covers literal signs: "50%% of %s" and "half of %s" read the same argument but count 3
    // against 1.
    if (e.pending || CountChar(e.text, '%') != CountChar(original, '%') ||
        !SameFormatPlaceholders(e.text, original))
      e.text = original;
    e.pending = false;
  }
  return true;
}

}  // namespace

int CountChar(const std::string& text, char c)
{
  return static_cast<int>(std::count(text.begin(), text.end(), c));
}

bool SameFormatPlaceholders(const std::string& a, const std::string& b)
{
  // Order in the text does not matter, since reads is keyed by argument: "%1:s %0:d" matches "%d
  // %s". A conflicting text matches nothing, not even itself.
  const TPlaceholders pa = Placeholders(a), pb = Placeholders(b);
  return !pa.conflicting && !pb.conflicting && pa.malformed == pb.malformed && pa.reads == pb.reads;
}

std::string GetModuleVersionText(const std::string& moduleFileName)
{
  if (moduleFileName.empty()) return ProgramFileVersion();
  std::error_code ec;
  // Compares the files themselves, not their names, so a link to the executable also matches. A
  // file that cannot be examined sets ec and gives "0".
  return std::filesystem::equivalent(moduleFileName, "/proc/self/exe", ec) ? ProgramFileVersion()
                                                                           : "0";
}

bool LoadTranslation()
{
  // No string may keep pointing into the table being rebuilt.
  for (const ResourceString* s : ResourceString::All()) s->SetTranslated(nullptr);
  TranslationTable.clear();
  std::map<int64_t, const ResourceString*> own;
  bool loaded = false;
  try {
    loaded = BuildTable(own);
  } catch (const std::exception&) {
    loaded = false;
  }
  // A failure may leave keys and half-filled entries in the table, so it is emptied rather than
  // used.
  if (!loaded) TranslationTable.clear();
  return loaded;
}

std::string TranslatedLoadResString(int64_t identifier)
{
  const auto it =
      std::lower_bound(TranslationTable.begin(), TranslationTable.end(), identifier,
                       [](const TTranslationEntry& e, int64_t id) { return e.identifier < id; });
  if (it != TranslationTable.end() && it->identifier == identifier) return it->text;
  return std::to_string(identifier);
}

std::string TranslatedLoadStr(int64_t)
{
  return "SysUtilsLoadStr";
}

std::string TranslatedFmtLoadStr(int64_t identifier, std::initializer_list<TFormatArg> args)
{
  return Format(TranslatedLoadStr(identifier), args);
}

std::string ReadLanguageSetting()
{
  std::vector<std::string> lines;
  if (!ReadTextFileLines(SettingsFileName, lines)) return {};
  return IniReadString(lines, "General", "Language", "");
}

namespace {

// A language code becomes part of a file name: letters, digits, '-' and '_' only.
bool IsPlainLanguageCode(const std::string& code)
{
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

}  // namespace

void InitTranslation()
{
  LanguageFile.clear();
  ActiveLanguageCode.clear();
  LanguageCode = ReadLanguageSetting();
  if (!IsPlainLanguageCode(LanguageCode)) LanguageCode.clear();
  if (!LanguageCode.empty()) {
    // Folder and name are joined without a separator, so ExeFolder has to end in one. With
    // ExeFileName "viewer.bin" and code "de" the name is "res_viewer_de.txt" in that folder.
    LanguageFile = ExeFolder + "res_" + std::filesystem::path(ExeFileName).stem().string() + "_" +
                   LanguageCode + ".txt";
    ActiveLanguageCode = LanguageCode;
  }
  // After a failure the strings already return their own texts, so nothing needs applying;
  // LanguageCode and LanguageFile keep the chosen values.
  if (LoadTranslation()) ApplyTable();
  LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
  if (ReadLogSetting() == 0) LogFileName.clear();
}

void DoneTranslation()
{
  // The pointers go first, because clearing the table destroys the texts they refer to.
  for (const ResourceString* s : ResourceString::All()) s->SetTranslated(nullptr);
  TranslationTable.clear();
}
