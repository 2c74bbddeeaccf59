#pragma once

#include <optional>

#include "framework/widgets/base_form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

// Asks for the JPEG quality (1 to 100) and the grey-scale option before an image is
// saved as JPEG. Created once at start; its choices stay from one save to the next while
// the program runs (they are not stored in the settings).
class TJPGOptionsDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TJPGOptionsDlg(QWidget* owner = nullptr);

  struct TJPEGChoice {
    int quality = 90;  // 1..100
    bool grayscale = false;
  };
  // Shows the dialog modally; the choice on OK, nothing on Cancel.
  std::optional<TJPEGChoice> Execute();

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
