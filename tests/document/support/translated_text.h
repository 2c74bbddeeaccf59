#pragma once

#include <string>

class ResourceString;

// Gives the resource string of that name a translated text while it lives, as a loaded
// language file would. Throws std::runtime_error when no resource string has the name.
class TranslatedText {
public:
  TranslatedText(const std::string& name, std::string text);
  ~TranslatedText();
  TranslatedText(const TranslatedText&) = delete;
  TranslatedText& operator=(const TranslatedText&) = delete;

private:
  const ResourceString* string_;
  std::string text_;
};
