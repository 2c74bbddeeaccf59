// File functions: existence, listing a folder, the parts of a file name, and reading an
// outline's points from a text file. Only the files a script names are touched.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"
#include "framework/text/text_lines.h"
#include "script/builtins.h"
#include "script/script_error.h"

namespace fs = std::filesystem;

namespace {

// Position of the last path separator, or npos.
size_t LastSeparator(const std::string& name) { return name.find_last_of('/'); }

// Position of the extension's dot (after the last separator), or npos.
size_t ExtensionDot(const std::string& name)
{
  const size_t dot = name.find_last_of('.');
  const size_t sep = LastSeparator(name);
  return dot != std::string::npos && (sep == std::string::npos || dot > sep) ? dot : std::string::npos;
}

// Wildcard match: * any run, ? any one character.
bool Matches(std::string_view name, std::string_view pattern)
{
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

TQXmObjectPtr FileExists(const TQXmParams& params, TScriptContext&)
{
  std::error_code ec;
  return std::make_unique<TQXmBool>(fs::is_regular_file(params[0]->str, ec));
}

// The matching files of one folder (not its subfolders), sorted by name.
TQXmObjectPtr GetFiles(const TQXmParams& params, TScriptContext&)
{
  const std::string& folder = params[0]->str;
  const std::string& pattern = params[1]->str;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) throw EScriptError("Folder not found: " + folder);
  auto result = std::make_unique<TQXmObjectArray>();
  result->arrayType = qxmaTStringArray;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    if (Matches(it->path().filename().string(), pattern)) result->aTStringArray.push_back(it->path().string());
  }
  if (ec) throw EScriptError("Cannot list the folder: " + folder);
  std::sort(result->aTStringArray.begin(), result->aTStringArray.end());
  return result;
}

TQXmObjectPtr ExtractFilePath(const TQXmParams& params, TScriptContext&)
{
  const std::string& name = params[0]->str;
  const size_t sep = LastSeparator(name);
  return std::make_unique<TQXmString>(sep == std::string::npos ? "" : name.substr(0, sep + 1));
}

TQXmObjectPtr ExtractFileName(const TQXmParams& params, TScriptContext&)
{
  const std::string& name = params[0]->str;
  const size_t sep = LastSeparator(name);
  return std::make_unique<TQXmString>(sep == std::string::npos ? name : name.substr(sep + 1));
}

TQXmObjectPtr ExtractFileExt(const TQXmParams& params, TScriptContext&)
{
  const std::string& name = params[0]->str;
  const size_t dot = ExtensionDot(name);
  return std::make_unique<TQXmString>(dot == std::string::npos ? "" : name.substr(dot));
}

TQXmObjectPtr ChangeFileExt(const TQXmParams& params, TScriptContext&)
{
  const std::string& name = params[0]->str;
  const size_t dot = ExtensionDot(name);
  return std::make_unique<TQXmString>(name.substr(0, dot) + params[1]->str);
}

// The items of one line: split at commas and blanks (any character up to the space),
// double-quoted text staying one item with "" standing for a quote.
std::vector<std::string> LineItems(const std::string& line)
{
  std::vector<std::string> items;
  size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && static_cast<unsigned char>(line[k]) <= ' ') ++k;
    if (k >= line.size()) break;
    std::string item;
    if (line[k] == '"') {
      for (++k; k < line.size(); ++k) {
        if (line[k] == '"') {
          if (k + 1 < line.size() && line[k + 1] == '"') {
            item += '"';
            ++k;
          } else {
            ++k;
            break;
          }
        } else {
          item += line[k];
        }
      }
    } else {
      while (k < line.size() && line[k] != ',' && static_cast<unsigned char>(line[k]) > ' ') item += line[k++];
    }
    items.push_back(item);
    while (k < line.size() && static_cast<unsigned char>(line[k]) <= ' ') ++k;
    if (k < line.size() && line[k] == ',') ++k;
  }
  return items;
}

// One point per line (x, y, z; missing items 0). A file that cannot be read, an item
// that is no number or a fourth item gives a nil value.
TQXmObjectPtr LoadOutline2D(const TQXmParams& params, TScriptContext&)
{
  const std::string& name = params[0]->str;
  if (name.empty()) return nullptr;
  std::string text;
  try {
    text = ReadWholeFile(name);
  } catch (const EStreamError&) {
    // The script's own answer for a file it cannot read: nil, which it tests for.
    return std::make_unique<TQXmNil>();
  }
  auto result = std::make_unique<TQXmObjectArray>();
  result->arrayType = qxmaTVd3Array;
  for (const std::string& line : SplitTextLines(text)) {
    const std::vector<std::string> items = LineItems(line);
    if (items.size() > 3) return std::make_unique<TQXmNil>();
    vectord3 p{0, 0, 0};
    for (size_t k = 0; k < items.size(); ++k)
      if (!TryStrToFloat(items[k], p[k], ScriptFormatSettings())) return std::make_unique<TQXmNil>();
    result->aTVd3Array.push_back(p);
  }
  return result;
}

}  // namespace

void AddFileBuiltins(std::vector<TBuiltin>& table)
{
  table.insert(table.end(), {
    {"fileexists", 1, 1, FileExists},
    {"getfiles", 2, 2, GetFiles},
    {"extractfilepath", 1, 1, ExtractFilePath},
    {"extractfilename", 1, 1, ExtractFileName},
    {"extractfileext", 1, 1, ExtractFileExt},
    {"changefileext", 2, 2, ChangeFileExt},
    {"loadoutline2d", 1, 1, LoadOutline2D},
  });
}
