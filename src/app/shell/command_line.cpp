#include "app/shell/command_line.h"

#include <array>

namespace {

constexpr std::array<const char*, 5> CommandWords{"/load", "/loadcreate", "/exit", "/forcecloseall",
                                                  "/tofront"};

std::string AsciiLower(const std::string& text)
{
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool StartsWith(const std::string& text, const char* prefix)
{
  return text.rfind(prefix, 0) == 0;
}

bool IsSeparator(char c)
{
  return static_cast<unsigned char>(c) <= ' ' || c == ',';
}

// Sets the option an item names; false when it names none of the command's options.
void ApplyOption(TParamCommand& command, const std::string& item)
{
  const std::string lower = AsciiLower(item);
  const bool create = command.kind == pcLoadCreate;
  if (StartsWith(lower, "f:")) command.fileName = item.substr(2);
  if (StartsWith(lower, "n:")) command.name = item.substr(2);
  if (StartsWith(lower, "id:")) command.id = item.substr(3);
  if (StartsWith(lower, "c:")) command.loadChildren = item.substr(2) == "1";
  if (StartsWith(lower, "p:")) command.partial = item.substr(2) == "1";
  if (!create) return;
  if (StartsWith(lower, "dob:")) command.dob = item.substr(4);
  if (StartsWith(lower, "sex:")) command.female = item.substr(4) == "F";
  if (StartsWith(lower, "e:")) command.editProperties = item.substr(2) == "1";
}

}  // namespace

std::vector<std::string> SplitParameterItems(const std::string& text)
{
  std::vector<std::string> items;
  const size_t n = text.size();
  auto isBlank = [&](size_t i) { return i < n && static_cast<unsigned char>(text[i]) <= ' '; };
  size_t i = 0;
  while (isBlank(i)) ++i;
  while (i < n) {
    std::string item;
    if (text[i] == '"') {
      for (++i; i < n; ++i) {
        if (text[i] != '"') {
          item += text[i];
        } else if (i + 1 < n && text[i + 1] == '"') {
          item += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      while (i < n && !IsSeparator(text[i])) item += text[i++];
    }
    items.push_back(item);
    while (isBlank(i)) ++i;
    if (i < n && text[i] == ',') {
      if (i + 1 == n) items.emplace_back();
      ++i;
      while (isBlank(i)) ++i;
    }
  }
  return items;
}

std::vector<TParamCommand> ParseParameterCommands(const std::vector<std::string>& items)
{
  std::vector<TParamCommand> commands;
  for (size_t index = 0; index < items.size(); ++index) {
    const std::string lower = AsciiLower(items[index]);
    for (size_t k = 0; k < CommandWords.size(); ++k) {
      if (lower != CommandWords[k]) continue;
      TParamCommand command;
      command.kind = static_cast<TParamCommandKind>(k);
      if (command.kind == pcLoad || command.kind == pcLoadCreate) {
        const size_t limit = command.kind == pcLoad ? 5 : 8;
        for (size_t j = index + 1; j < items.size() && j <= index + limit; ++j) {
          if (!items[j].empty() && items[j][0] == '/') break;
          ApplyOption(command, items[j]);
        }
      }
      commands.push_back(command);
      break;
    }
  }
  return commands;
}

const char* ParamCommandWord(TParamCommandKind kind)
{
  return CommandWords[kind];
}
