#pragma once

#include <memory>

#include "framework/widgets/base_form.h"
#include "ui/tablet/digitizer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

// The settings of one digitizer tablet, with a test that opens the tablet with the
// settings shown and displays each decoded position and raw record as it arrives.
class TDigitizerProperties : public TBaseForm {
  Q_OBJECT
public:
  explicit TDigitizerProperties(QWidget* owner = nullptr);
  ~TDigitizerProperties() override;

  // Shows the tablet's settings; on OK they are checked and taken back.
  bool Edit(TDigitizer& digitizer);
  bool Testing() const { return test_ != nullptr; }

  QWidget* PropPanel;
  QComboBox *CBBaud, *CBData, *CBParity, *CBStopBits, *CBPort;
  QLineEdit *EditCtrlString, *EditResolution, *EditYOrig;
  QPlainTextEdit* MemoInitStr;
  QCheckBox* wintabCB;
  QWidget* PanelWinTab;
  QPlainTextEdit* MemoWinTab;
  QWidget* PanelTest;
  QLabel *LblX, *LblY, *LblReceivedStr;
  QPushButton *BitBtnTest, *OKBtn, *CancelBtn, *HelpBtn;
  QTimer* Timer1;

protected:
  void done(int result) override;

private:
  void Fill(const TDigitizer& digitizer);
  // The dialog's values into `digitizer`; false, after saying why, when they cannot
  // drive a tablet.
  bool Take(TDigitizer& digitizer);
  void ApplyWinTabRule();
  void ResetLabels();
  void RefreshWinTabMemo();
  void BitBtnTestClick();
  void StartTest();
  void StopTest();
  void Timer1Timer();

  std::unique_ptr<TDigitizer> test_;
  // The edited tablet's message function, for the tablet the Test button opens.
  TDigitizer::TMessage messages_ = TDigitizer::ErrorDialog;
};
