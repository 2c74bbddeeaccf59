#pragma once
// "Brightness - Contrast - Gamma": one lookup table of brightness, contrast about the
// image's median grey and gamma on the display bitmap, previewed on the image. OK keeps
// it with an undo step; Cancel restores the display bitmap.

#include "framework/widgets/base_form.h"
#include "framework/widgets/kz_controls.h"
#include "image/widgets/image_preview.h"
#include "platform/bitmap.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TRawImage;

// The program's track bar: also reports double clicks and key presses (after the key has
// moved it).
class TTrackBar : public TkzTrackBar {
  Q_OBJECT
public:
  explicit TTrackBar(QWidget* owner = nullptr);
Q_SIGNALS:
  void OnDblClick();
  void OnKeyDown();

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class TConBrightAdjDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TConBrightAdjDlg(QWidget* owner = nullptr);

  // Shows the dialog modally on the image (the current patient's selected image). True
  // when it closed with OK (the state before is then the image's undo step and the image
  // is marked changed); otherwise
  // the image's display bitmap is as it was.
  bool Execute(TRawImage* image);

  QCheckBox* CheckBox1;
  TTrackBar* BrightnessTB;
  QLabel* Label1;
  QCheckBox* CheckBox2;
  TTrackBar* ContrastTB;
  QLabel* Label2;
  QCheckBox* CheckBox3;
  TTrackBar* GammaTB;
  QLabel* Label3;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  // Applies the current three values to the state before the dialog.
  void DoAdjust();
  // The table of the current values applied to a bitmap.
  void MakeAdjustment(Bitmap* aBitmap) const;

private:
  void FormShow();
  void UpdateLabels();
  void CheckBoxClick(QCheckBox* box, TTrackBar* bar);
  void TBDblClick(TTrackBar* bar);
  void FormClose(bool ok);

  TRawImage* BrightImage = nullptr;
  TImagePreview preview_;
};
