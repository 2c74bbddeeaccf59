#pragma once

#include <memory>
#include <string>

// Translation of a window's design texts from the language file: the section named
// after the window's class holds lines "Window.Component.Property=text" (dotted paths;
// the first element, the window's name by convention, is not used). The window kit
// implements the two interfaces below over its widgets; the logic here walks the paths.

// An object a path can reach: the window, a component of it, or an object held by a
// property (a font, a column).
class TTranslationTarget {
public:
  enum class TPropertyKind { None, String, StringList, Object, Other };
  virtual ~TTranslationTarget() = default;

  // What the property of that name is: None when there is none; String for a text
  // property; StringList for a property holding a list of texts (items, lines); Object
  // for a property holding another object; Other for anything else (numbers, flags).
  virtual TPropertyKind PropertyKind(const std::string& name) const = 0;
  virtual void SetString(const std::string& name, const std::string& value) = 0;
  // Sets item `index` (0-based) of a string-list property; ignores an index out of range.
  virtual void SetListItem(const std::string& name, int index, const std::string& value) = 0;
  // The object held by an Object property; nullptr when it holds none.
  virtual std::unique_ptr<TTranslationTarget> ObjectProperty(const std::string& name) = 0;
};

class TTranslatableWindow : public TTranslationTarget {
public:
  // The class name that names the window's section ("TMainForm").
  virtual std::string ClassName() const = 0;
  // The window's name, used in the log lines.
  virtual std::string Name() const = 0;
  // The component of that name owned by the window; nullptr when none.
  virtual std::unique_ptr<TTranslationTarget> FindComponent(const std::string& name) = 0;
};

// Applies the window's section of LanguageFile and writes its progress to the log.
// A path that names nothing, an index that is not a number or is out of range, or a
// list property without an index element changes nothing.
void TranslateForm(TTranslatableWindow& window);
