#pragma once

#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QListWidget;
class QPushButton;

// A locale of the system: its display name and the three-letter code that names its
// translation file (the language's two-letter code and the first letter of the
// territory, upper case: "ENG" for English (United Kingdom), "DED" for German (Germany)).
struct TSystemLocale {
  std::string displayName;
  std::string abbreviation;
};
// The system's locales, one per language and territory, in a fixed order.
std::vector<TSystemLocale> SystemLocales();
// ExeFolder + "res_" + the program file name without extension + "_" + code + ".txt".
std::string TranslationFileName(const std::string& abbreviation);

// "Select Language": the built-in English and every locale whose translation file lies
// beside the program. The choice takes effect at the next start.
class TSelectLangDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TSelectLangDlg(QWidget* owner = nullptr);
  // Fills the list: the built-in entry first, selected.
  void FillList();
  // The code of the selected entry; empty for the built-in language or no selection.
  std::string SelectedLocaleExt() const;

  QListWidget* ListBox1;
  QPushButton* OKBut;
  QPushButton* CancelBut;

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::vector<TSystemLocale> locales_;
};
