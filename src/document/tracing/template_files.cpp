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
#include "framework/translation/resource_string.h"
#include "framework/xml/qx_sax.h"
#include "math/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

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
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool TemplateFileDate(const std::string& aFileName, TDateTime& modified)
{
  std::error_code ec;
  const auto t = fs::last_write_time(aFileName, ec);
  if (ec) return false;
  const auto sys = std::chrono::file_clock::to_sys(t);
  const double seconds = std::chrono::duration<double>(sys.time_since_epoch()).count();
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  if (ext != ".qxrx") return SUntitled.str();
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) return {};
  std::string result;
  try {
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&result](TqxSAX& s, const TqxSAXTag& t) {
      if (t.TagType == tagStart && t.Name == "patientTemplate") {
        result = XMLUnescape(t.Attributes ? t.Attributes->Values("name") : std::string());
        s.StopParsing = true;
      }
    });
    sax.ParseStream(&in);
  } catch (const std::exception&) {
    return result;
  }
  return result;
}

TTemplateFileNameArray GetTemplates()
{
  TTemplateFileNameArray result;
  const std::string folder = TemplatesFolderPath();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (!IsTemplateName(file)) continue;
    result.push_back({folder + file, ReadName(folder + file)});
  }
  return result;
}

static bool SameName(const std::string& a, const std::string& b)
{
  return AsciiLower(a) == AsciiLower(b);
}

std::string GetTemplateFileName(const std::string& aName)
{
  for (const TTemplateFileName& t : GetTemplates())
    if (SameName(t.templateName, aName)) return t.fileName;
  return {};
}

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
  if (resolved.empty() || !IsTemplateName(resolved)) return {};
  return resolved;
}

std::vector<std::unique_ptr<TXRayType>>& LoadedTypes()
{
  static std::vector<std::unique_ptr<TXRayType>> loaded;
  return loaded;
}

TXRayType* GetOrLoadType(const std::string& aName, const std::string& aFileName, bool silent)
{
  auto& loaded = LoadedTypes();
  TDateTime date = 0;
  const bool exists = !aFileName.empty() && TemplateFileDate(aFileName, date);
  for (auto& t : loaded)
    if (t->name == aName && t->FileName == aFileName && (!exists || t->fileDateModified == date))
      return t.get();
  auto load = [&](const std::string& file) -> TXRayType* {
    auto t = std::make_unique<TXRayType>();
    if (!t->ReadFromFile(file)) return nullptr;
    t->FileName = file;
    loaded.push_back(std::move(t));
    return loaded.back().get();
  };
  if (exists && SameName(ReadName(aFileName), aName))
    if (TXRayType* t = load(aFileName)) return t;
  if (!silent)
    MainServices().PostToConsole(
        "Dataset template file not found or of another template: " + aFileName, 1, -1);
  std::vector<std::string> holders;
  GetTemplateFileNames(aName, holders);
  if (!holders.empty()) {
    const std::string& other = holders.front();
    if (holders.size() > 1)
      MainServices().PostToConsole("Caution: " + std::to_string(holders.size()) +
                                       " template files of the template [" + aName +
                                       "] were found. Loading file \"" + other + "\".",
                                   1, -1);
    for (auto& t : loaded)
      if (t->FileName == other && SameName(t->name, aName)) return t.get();
    if (TXRayType* t = load(other)) return t;
  }
  if (!silent)
    MainServices().PostToConsole("No dataset template file holds the template " + aName, 1, -1);
  auto empty = std::make_unique<TXRayType>();
  empty->name = aName;
  empty->FileName = aFileName;
  empty->fileMissing = true;
  loaded.push_back(std::move(empty));
  return loaded.back().get();
}
