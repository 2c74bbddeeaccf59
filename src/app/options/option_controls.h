#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/colour_conversions.h"

class QButtonGroup;

// The controls every options page shares: numeric edits that validate as the user types,
// colour panels and radio groups; and the standard dialogs they open, replaceable by
// tests.

// A number typed in the user's locale. Each edit by the user is parsed: a text that is no
// number or lies outside the valid range turns the edit red with white text and stores
// nothing; a valid one restores the normal colours and is stored. Leaving the edit
// restores the colours and rewrites the text from the setting with the pattern, or runs
// `left` where that is set (edits shown together rewrite each other).
class TNumberEdit : public QLineEdit {
public:
  TNumberEdit(QWidget* parent, const char* name, const char* pattern);
  std::function<bool(double)> valid;
  std::function<double()> read;
  std::function<void(double)> store;
  std::function<void()> left;
  // The setting's value as text with the pattern.
  void ShowValue();
  bool Invalid() const { return invalid_; }
  void SetInvalid(bool invalid);

protected:
  void focusOutEvent(QFocusEvent* event) override;

private:
  void Edited(const QString& text);
  std::string pattern_;
  bool invalid_ = false;
};

// Parses a number typed in the user's locale; false when it is none.
bool ParseLocaleNumber(const QString& text, double& value);
// A number with a picture ("0.###") in the user's locale.
QString FormatLocaleNumber(const char* pattern, double value);

// A clickable panel that shows a colour (0xBBGGRR). A click opens the colour dialog
// preset to it; on OK the panel takes the colour and `changed` runs.
class TColourPanel : public QPushButton {
public:
  TColourPanel(QWidget* parent, const char* name);
  TColor Colour() const { return colour_; }
  void SetColour(TColor colour);
  std::function<void()> changed;

private:
  void Pick();
  TColor colour_ = 0;
};

// A titled group of radio buttons answering the checked row (-1 when none).
class TRadioGroup : public QGroupBox {
public:
  TRadioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items);
  int ItemIndex() const;
  void SetItemIndex(int index);
  // Runs after the user checks a row.
  std::function<void()> clicked;

private:
  QButtonGroup* group_;
};

// The highest byte of a colour the colour dialog returns fully transparent.
inline constexpr TColor kTransparentColourMark = 0xFF000000;

// The standard dialogs the options windows open. Each answers false when the user
// cancelled, and so does one that is not set.
struct TOptionsDialogs {
  // The shared colour dialog preset to `colour`; a fully transparent choice comes back with
  // the highest byte `kTransparentColourMark`.
  std::function<bool(QWidget* owner, TColor& colour)> PickColour;
  // A folder picker titled "Select Folder" starting in `folder`.
  std::function<bool(QWidget* owner, std::string& folder)> PickFolder;
  // An open dialog of existing files, several when `multiple`; a name typed without an
  // extension gets `defaultSuffix`.
  std::function<bool(QWidget* owner, const QString& filter, const std::string& start,
                     const QString& defaultSuffix, bool multiple, std::vector<std::string>& files)>
      OpenFiles;
  // A one-file open dialog: a name typed without an extension gets `defaultSuffix`; when
  // `mustExist` only an existing file is taken, else any name in an existing folder.
  std::function<bool(QWidget* owner, const QString& filter, const std::string& start,
                     const QString& defaultSuffix, bool mustExist, std::string& file)>
      PickFile;
  // A save dialog that asks before overwriting.
  std::function<bool(QWidget* owner, const QString& filter, const std::string& start,
                     const QString& defaultSuffix, std::string& file)>
      SaveFile;
  // The font dialog preset to `font`; monospaced: fixed-pitch fonts only.
  std::function<bool(QWidget* owner, QFont& font, bool monospaced)> PickFont;
  // The font dialog with a text colour among its effects, preset to `font` and `colour`.
  std::function<bool(QWidget* owner, QFont& font, TColor& colour)> PickFontAndColour;
  // An input box with caption, prompt and editable text.
  std::function<bool(QWidget* owner, const QString& caption, const QString& prompt, QString& text)>
      InputText;
};
// The program's own dialogs, over Qt's standard dialogs.
TOptionsDialogs ProgramOptionsDialogs();
// The dialogs of the installed options host.
TOptionsDialogs& OptionsDialogs();
