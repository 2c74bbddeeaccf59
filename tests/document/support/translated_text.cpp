/*
 * Looks up a resource string by name and lends it a text.
 */
#include "translated_text.h"

#include <stdexcept>

#include "framework/translation/resource_string.h"

TranslatedText::TranslatedText(const std::string& name, std::string text)
    : string_(nullptr), text_(std::move(text))
{
  for (const ResourceString* s : ResourceString::All())
    if (s->Name() == name) string_ = s;
  if (!string_) throw std::runtime_error("No resource string " + name);
  string_->SetTranslated(&text_);
}

TranslatedText::~TranslatedText()
{
  // Detaches the string before text_, whose address it was given, is destroyed.
  string_->SetTranslated(nullptr);
}
