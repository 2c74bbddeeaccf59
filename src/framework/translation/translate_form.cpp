#include "framework/translation/translate_form.h"

#include <filesystem>
#include <vector>

#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "framework/translation/text_lines.h"
#include "framework/translation/translation.h"

namespace {

std::vector<std::string> SplitPath(const std::string& key)
{
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = key.find('.', start);
    parts.push_back(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

// "Strings[3]" gives 3: the text between the first "[" and the element's last character.
bool ItemIndex(const std::string& element, int& index)
{
  const auto open = element.find('[');
  if (open == std::string::npos || element.size() < open + 2) return false;
  return TryStrToInt(element.substr(open + 1, element.size() - open - 2), index);
}

void ApplyPath(TTranslatableWindow& window, const std::vector<std::string>& path,
               const std::string& value)
{
  TTranslationTarget* current = &window;
  std::unique_ptr<TTranslationTarget> held;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const std::string& element = path[i];
    switch (current->PropertyKind(element)) {
      case TTranslationTarget::TPropertyKind::String: current->SetString(element, value); return;
      case TTranslationTarget::TPropertyKind::StringList: {
        int index = 0;
        if (i + 1 < path.size() && ItemIndex(path[i + 1], index))
          current->SetListItem(element, index, value);
        return;
      }
      case TTranslationTarget::TPropertyKind::Object: {
        auto next = current->ObjectProperty(element);
        if (!next) return;
        held = std::move(next);
        current = held.get();
        break;
      }
      case TTranslationTarget::TPropertyKind::Other: break;
      case TTranslationTarget::TPropertyKind::None: {
        auto component = window.FindComponent(element);
        if (!component) return;
        held = std::move(component);
        current = held.get();
        break;
      }
    }
  }
}

}  // namespace

void TranslateForm(TTranslatableWindow& window)
{
  const std::string name = window.Name();
  if (LanguageFile.empty()) {
    WriteLog(LogFileName, name + " - Translation: language resource file: nil");
    return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(LanguageFile, ec)) {
    WriteLog(LogFileName,
             name + " - Translation: language resource file not found [" + LanguageFile + "]");
    return;
  }
  WriteLog(LogFileName, name + " - Translation: start [" + LanguageFile + "]");
  std::vector<std::string> lines;
  if (ReadTextFileLines(LanguageFile, lines))
    for (const TIniValue& v : IniSectionValues(lines, window.ClassName()))
      ApplyPath(window, SplitPath(v.key), v.value);
  WriteLog(LogFileName, name + " - Translation: end");
}
