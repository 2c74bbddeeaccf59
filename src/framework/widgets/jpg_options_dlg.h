#pragma once

#include <optional>

#include "framework/widgets/base_form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

// Asks for the JPEG quality (1 to 100) and the grey-scale option before an image is
// saved as JPEG. The program has one (JPGOptionsDlg, made with the window kit), so that
// its choices stay from one save to the next while the program runs (they are not
// stored in the settings); callers ask through AskJPEGOptions.
class TJPGOptionsDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TJPGOptionsDlg(QWidget* owner = nullptr);

  struct TJPEGChoice {
    int quality = 90;  // 1..100
    bool grayscale = false;
  };
  // Shows the dialog modally, centred over `owner`'s window (over its own owner when
  // none is given); the choice on OK, nothing on Cancel.
  std::optional<TJPEGChoice> Execute(QWidget* owner = nullptr);

  QSlider* CompressionTrackBar;
  QLabel* Label1;
  QLabel* Lbl2;
  QLabel* Lbl3;
  QCheckBox* GrayscaleCB;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  static constexpr int HelpContext = 223;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void CompressionTrackBarChange();
  void HelpBtnClick();
};

// The program's one JPEG options dialog (no owner), made by InitializeWindowKit and
// freed by FinalizeWindowKit.
extern TJPGOptionsDlg* JPGOptionsDlg;
void CreateJPGOptionsDlg();
void FreeJPGOptionsDlg();

// Shows the program's JPEG options dialog over `owner`'s window, with the choices left
// by its last showing; the choice on OK, nothing on Cancel.
std::optional<TJPGOptionsDlg::TJPEGChoice> AskJPEGOptions(QWidget* owner);
