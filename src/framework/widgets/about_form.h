#pragma once

#include "framework/widgets/base_form.h"

class QLabel;
class QFrame;
class QPlainTextEdit;
class QPushButton;

// The About window: the product picture with the product and version lines on it, and
// below it a panel with the credits text and OK. The main window creates it with itself
// as owner, sets the picture (ProgramIcon), shows it modally and frees it.
class TAboutForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* owner = nullptr);

  // "version <file version> 64bit <product version>" (no product version on this platform).
  static QString VersionLine();

  QLabel* ProgramIcon;
  QLabel* Label2;  // version line
  QLabel* Label3;  // product line
  QFrame* Panel1;
  QPushButton* OKBut;
  QPlainTextEdit* Memo1;

  static constexpr int HelpContext = 101;

protected:
  void FormCreate() override;
  // Centres the window over its owner.
  void showEvent(QShowEvent* event) override;
};
