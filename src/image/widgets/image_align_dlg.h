#pragma once
// "Image Align": moves the selected image so that its selected area matches the
// reference image best (mutual information of grey values, pattern search over x, y and
// rotation), applied as one undoable movement. A tool window; the main window supplies
// the two images and applies the movement through the host.

#include <functional>
#include <random>

#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TRawImage;

// What the window needs of the main window.
struct TImageAlignHost {
  // The moving image (the current patient's selected image) and the fixed one (the
  // reference object when it is an image); null when there is none.
  std::function<TRawImage*()> movingImage;
  std::function<TRawImage*()> fixedImage;
  // Applies the relative transform to the image as one undoable movement.
  std::function<void(TRawImage& image, const TMatrix4d& relative)> applyMovement;
  // Disables the main window during a search and enables it again.
  std::function<void(bool enabled)> enableMainWindow;
};

class TImageAlignDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TImageAlignDlg(TImageAlignHost host, QWidget* owner = nullptr);

  static constexpr int HelpContext = 0;
  static constexpr int SubsamplePercent[6] = {5, 10, 25, 50, 75, 100};

  QGroupBox* ConstraintGB;
  QCheckBox* AdjustX;
  QCheckBox* AdjustY;
  QCheckBox* AdjustR;
  QGroupBox* OptionsRG;
  QRadioButton* OptionsItems[3];
  QGroupBox* SubsampleRG;
  QRadioButton* SubsampleItems[6];
  QPushButton* AlignBut;
  QLineEdit* MutualInfoEd;
  QLineEdit* PixelNumEd;
  QLineEdit* MIRunEd;
  QPushButton* MapBut;
  QPushButton* HelpBut;

  bool AlignRunning = false;

  void AlignButClick();
  void MapButClick();
  void HelpButClick();
  void EnableControls(bool flag);
  // The generator of the subsampling and of the jitter option.
  std::mt19937 Random{std::random_device{}()};

private:
  // The samples, centre and reference values of a run; false when a precondition fails.
  bool PrepareSamples(TRawImage& moving, TV2WordArray& samples, vectord2& centre, bool showMessage);
  int32_t Option() const;
  int32_t Subsample() const;

  TImageAlignHost host_;
};
