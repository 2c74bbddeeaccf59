#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TProgressBarGauge;

// The borderless window shown while the program creates its windows: the product
// picture with the version and product lines on it, a short notice and a progress
// bar that advances once per created window. The main window's first show fills the
// bar, keeps the picture and frees the window.
class TSplashForm : public QWidget {
  Q_OBJECT
public:
  TSplashForm();
  ~TSplashForm() override;

  // One progress step, then the waiting events are handled.
  void DisplayText();
  // True fills the progress bar.
  void SetallLoaded(bool value);
  bool allLoaded() const { return FAllLoaded; }
  // The product picture.
  QPixmap Picture() const;

  // "version <file version> 64bit <product version>"; there is no product version
  // resource on this platform, so the line ends with the blank.
  static QString VersionText();

  QFrame* Panel1;
  QLabel* Image1;
  QLabel* Label1;
  QProgressBar* ProgressBar1;
  QFrame* Panel2;
  QPushButton* OKBut;
  QPlainTextEdit* Memo1;
  QLabel* Label2;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  bool FAllLoaded = false;
  TProgressBarGauge* gauge_;
};

// The splash window while it exists.
extern TSplashForm* SplashForm;
