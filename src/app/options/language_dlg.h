#pragma once

#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "platform/system_locales.h"

class QListWidget;
class QPushButton;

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
};
