#pragma once
// "Select": a modal choice of one item of a list; a double click on an item chooses it.

#include "framework/widgets/base_form.h"

class QLabel;
class QListWidget;
class QPushButton;

class TSelectOneDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TSelectOneDlg(QWidget* owner = nullptr);

  QLabel* Label1;
  QListWidget* ListBox1;
  QPushButton* OKBut;
  QPushButton* CancelBut;
};
