/*
 * Finds template files by the name stored inside them and keeps the templates read from them in
 * one list for the whole program. The name searches run through WalkTemplates, which opens each
 * candidate with ReadName to get its stored name. GetOrLoadType joins the parts: it checks the
 * file it was given, falls back to a search of the folder, then returns a listed template with the
 * same name, file and date or reads a new one. ResolveTemplateFile stands apart and only turns a
 * file attribute into a path in the templates folder.
 */
#include "document/tracing/template_files.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/patient/patient_file.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/ansi_codepage.h"
#include "framework/translation/resource_string.h"
#include "framework/xml/qx_sax.h"
#include "math/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// Doubles as the result of ReadName for a file without a readable name; GetOrLoadType compares
// against it to tell that case from a file holding another template.
const ResourceString SUntitled{"template_files.SUntitled", "(Untitled)"};

bool IsTemplateName(const std::string& fileName)
{
  const std::string ext = AsciiLower(fs::path(fileName).extension().string());
  return ext == ".qxr" || ext == ".qxrx";
}

}  // namespace

std::string TemplatesFolderPath()
{
  std::string folder = TemplatePath.empty() ? TemplatesFolder : TemplatePath;
  // The search joins folder and file name by plain concatenation, so the separator must be there.
  // An empty folder stays empty instead of turning into "/", the root of the file system.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool TemplateFileDate(const std::string& aFileName, TDateTime& modified)
{
  // With an error code the call reports failure instead of throwing, and modified keeps its old
  // value when the result is false.
  std::error_code ec;
  const auto t = fs::last_write_time(aFileName, ec);
  if (ec) return false;
  const auto sys = std::chrono::file_clock::to_sys(t);
  const double seconds = std::chrono::duration<double>(sys.time_since_epoch()).count();
  // Days as a fraction, counted in UTC: at the start of 1970 the seconds are 0 and the result is
  // 25569.0; 36 hours later they are 129600, which gives 25570.5.
  modified = 25569.0 + seconds / 86400.0;
  return true;
}

std::string ReadName(const std::string& aFileName)
{
  const std::string ext = AsciiLower(fs::path(aFileName).extension().string());
  if (ext == ".qxr") {
    std::ifstream in(aFileName, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return SUntitled.str();
    // Binary mode keeps the CR of a CR LF line end, which would otherwise become part of the name
    // and defeat every comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return AnsiToUtf8(line);
  }
  if (ext != ".qxrx") return SUntitled.str();
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) return SUntitled.str();
  std::string result;
  try {
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&result](TqxSAX& s, const TqxSAXTag& t) {
      if (t.TagType == tagStart && t.Name == "patientTemplate") {
        result = XMLUnescape(t.Attributes ? t.Attributes->Values("name") : std::string());
        // The name stands on the root's start tag, so parsing can end there and the elements and
        // image data need not be read.
        s.StopParsing = true;
      }
    });
    // A parse error is swallowed: a name found before it still counts, and an empty one becomes
    // SUntitled below.
    sax.ParseStream(&in);
  } catch (const std::exception&) {
  }
  return result.empty() ? SUntitled.str() : result;
}

// Hands every template file of the templates folder, with its stored name, to take, in
// the order the folder search gives them, until take returns false.
template <typename Take>
static void WalkTemplates(Take take)
{
  const std::string folder = TemplatesFolderPath();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    // Tested before ReadName, so that files of other kinds in the folder are not opened.
    if (!IsTemplateName(file)) continue;
    if (!take(TTemplateFileName{folder + file, ReadName(folder + file)})) return;
  }
}

TTemplateFileNameArray GetTemplates()
{
  TTemplateFileNameArray result;
  WalkTemplates([&result](TTemplateFileName t) {
    result.push_back(std::move(t));
    return true;
  });
  return result;
}

static bool SameName(const std::string& a, const std::string& b)
{
  return SameTextInLocale(a, b);
}

std::string GetTemplateFileName(const std::string& aName)
{
  // Stops at the first match: the files after it are not opened.
  std::string found;
  WalkTemplates([&](const TTemplateFileName& t) {
    if (SameName(t.templateName, aName)) found = t.fileName;
    return found.empty();
  });
  return found;
}

// Appends to theList without clearing it; all holders are wanted here, so every template file is
// opened.
void GetTemplateFileNames(const std::string& aName, std::vector<std::string>& theList)
{
  for (const TTemplateFileName& t : GetTemplates())
    if (SameName(t.templateName, aName)) theList.push_back(t.fileName);
}

std::string ResolveTemplateFile(const std::string& fileAttribute)
{
  const std::string folder = TemplatesFolderPath();
  if (folder.empty()) return {};
  const std::string base = fs::absolute(folder).lexically_normal().string();
  const std::string resolved = ResolveInsideFolder(fileAttribute, base, base);
  // The extension is tested on the resolved path, because that is the path the caller gets.
  if (resolved.empty() || !IsTemplateName(resolved)) return {};
  return resolved;
}

std::vector<std::unique_ptr<TXRayType>>& LoadedTypes()
{
  // Callers hold plain pointers to these templates. Growing the vector moves only the owning
  // pointers, so those stay valid; removing an entry frees its template and leaves them dangling.
  static std::vector<std::unique_ptr<TXRayType>> loaded;
  return loaded;
}

TXRayType* GetOrLoadType(const std::string& aName, const std::string& aFileName, bool silent)
{
  constexpr int32_t warningIcon = 164;
  const auto namePart = [](const std::string& file) { return fs::path(file).filename().string(); };
  std::string chosen;
  // An empty path, or one ending in a separator, names no file and goes straight to the folder
  // search without a warning.
  if (!namePart(aFileName).empty()) {
    const std::string stored = ReadName(aFileName);
    if (stored == SUntitled.str())
      MainServices().PostToConsole("Template file \"" + namePart(aFileName) +
                                       "\" could not be found. Searching all files for template [" +
                                       aName + "].",
                                   1, warningIcon);
    else if (SameName(stored, aName))
      chosen = aFileName;
    else
      MainServices().PostToConsole("File \"" + namePart(aFileName) + "\" does not contain template [" +
                                       aName + "]. Searching all template files.",
                                   2, warningIcon);
  }
  if (chosen.empty()) {
    std::vector<std::string> holders;
    GetTemplateFileNames(aName, holders);
    if (holders.size() > 1)
      MainServices().PostToConsole("Caution: " + std::to_string(holders.size()) +
                                       " template files of the template [" + aName +
                                       "] were found. Loading file \"" + namePart(holders.front()) +
                                       "\".",
                                   1, warningIcon);
    // The first holder is the first one the directory listing gave, an order that is not sorted
    // and may differ between machines.
    if (!holders.empty()) chosen = holders.front();
  }
  TDateTime date = 0;
  // A file that vanished after the search counts as not existing, so it is reported and marked
  // like one never found.
  const bool exists = !chosen.empty() && TemplateFileDate(chosen, date);
  if (!exists && !silent)
    MainServices().ShowErrorMessage("Could not find file for \"" + aName + "\"\r\nin Directory: " +
                                    TemplatesFolderPath() +
                                    "\r\n\r\nMake sure the Default Directory for Template files is "
                                    "correct.");
  auto& loaded = LoadedTypes();
  // Without a chosen file, a loaded template of that exact name is enough, whatever file it came
  // from. With one, the date must match too: a file saved again since it was loaded is read into a
  // new entry, while the old entry stays for those still using it.
  for (auto& t : loaded)
    if (t->name == aName && (chosen.empty() || t->FileName == chosen) &&
        (!exists || t->fileDateModified == date))
      return t.get();
  // A file that cannot be read leaves an empty template of that name.
  auto made = std::make_unique<TXRayType>();
  made->FileName = chosen;
  // Set before the read, which puts this name into its error messages and then replaces it with
  // the one stored in the file.
  made->name = aName;
  if (exists) made->ReadFromFile(chosen);
  made->fileMissing = !exists;
  loaded.push_back(std::move(made));
  return loaded.back().get();
}
