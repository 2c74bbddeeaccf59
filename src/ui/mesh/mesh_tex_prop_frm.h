#pragma once
// "Texture Properties": how many times a mesh's texture repeats along x and y (in tenths
// of a tile on the track bars, optionally locked to one ratio) and whether it repeats at
// all, with a chessboard preview of the tiling.

#include "framework/widgets/base_form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class TkzStickyButton;

class TMeshTexPropFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TMeshTexPropFrm(QWidget* owner = nullptr);
  static constexpr int HelpContext = 174;

  // Track bars at round(10 x) and round(10 y); different values release the ratio lock.
  void SetTiles(double x, double y);

  QLabel* Label1;
  QWidget* Display;
  QSlider* TrackBarX;
  QSlider* TrackBarY;
  QLabel* LabelX;
  QLabel* LabelY;
  TkzStickyButton* LockRatioBut;
  QPushButton* ResetBut;
  QCheckBox* ClampCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

private:
  void TrackBarChange(QSlider* moved, QSlider* other);
  void UpdateDisplay();
  bool changing_ = false;
};
