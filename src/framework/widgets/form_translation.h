#pragma once

#include <functional>
#include <string>
#include <vector>

class QObject;
class QWidget;

// Translation of a window's design texts by dotted paths of component and property
// names ("AboutForm.OKBut.Caption", "MainForm.ViewMenu.Items.Strings[2]").

// One key of a window's section of the language file, in file order.
struct TFormTextItem {
  std::string key;
  std::string value;
};

// Supplies the section of the language file named after a window class; answers false
// (and logs why) when there is no language file. Installed by the translation start-up.
using TFormTextSource =
    std::function<bool(const std::string& className, std::vector<TFormTextItem>& items)>;
void SetFormTextSource(TFormTextSource source);

// Translates `form` from the section of its class name (the meta-object class name,
// "TAboutForm"), through the installed source; nothing when none is installed.
void TranslateForm(QWidget* form);

// Applies the texts to `form`. Per key: the first element (the window's name) is skipped;
// each further element names a property of the current object or, failing that, a
// component (objectName) anywhere below the window. A string property takes the value; a
// string-list property ("Items", "Lines") takes it at the index in brackets of the next
// element; a key that names nothing changes nothing. Design property names map onto the
// widgets: Caption (window title, text or title), Hint (tool tip), Text, Items, Lines.
void ApplyFormTexts(QWidget* form, const std::vector<TFormTextItem>& items);
