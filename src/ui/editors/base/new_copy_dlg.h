#pragma once

#include "framework/widgets/base_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TUpDown;

// "Input": the name of a new element and, for a copy of the current element, the number
// of copies. The name refuses the double quote; the copies edit takes only typed digits
// and, on leaving, rewrites a text that is no number within 1..500 as 1. The editors of
// one window share one (TEditorDialogs).
class TNewCopyDlg : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 126;
  explicit TNewCopyDlg(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QLineEdit* InputEdit = nullptr;
  QCheckBox* CopyCB = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* NumOfCopiesEd = nullptr;
  TUpDown* CopiesUD = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void NumOfCopiesEdExit();
};
