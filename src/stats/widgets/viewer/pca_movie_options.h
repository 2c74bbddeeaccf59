#pragma once
// "PCA Movie Options": the number of frames of a movie of the PCA viewer (with its
// duration at 25 frames a second), whether the last frame is left out for looping, and
// the frame size, raised to a multiple of 1, 2, 4, 8 or 16 when a size edit is left.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TPCAMovieOptions : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 205;

  explicit TPCAMovieOptions(QWidget* owner = nullptr);

  int32_t defX = 0, defY = 0;  // proposed by the caller
  int32_t userX = 0, userY = 0;  // settled by the user

  QLineEdit* NumFramesEdit;
  QLabel* DurationLbl;
  QCheckBox* SkipLastFrame;
  QCheckBox* LoopCB;
  QLineEdit* SizeXEd;
  QLineEdit* SizeYEd;
  QComboBox* AdjustMovieSize;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

  void NumFramesEditChange();
  // Takes a positive integer typed in either size edit, raised to the chosen multiple;
  // anything else brings back the last accepted size.
  void SizeEdExit();

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
};
