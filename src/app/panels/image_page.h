#pragma once

#include "app/panels/property_page.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

// The "Image" page: an image's name, size, resolution, transparency and whether its
// pixels' own transparency is ignored, the images' selection transparency, the menus of
// mirroring, turning and flipping, of the pixel selection and of the paintbrush size, and
// its interest points.
class TImagePage : public TPropertyPage {
  Q_OBJECT
public:
  TImagePage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
             QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  void TransparencyTBChange();
  void ImageAuxPixAlphaCBClick();
  // "Mirror / Rotate / Flip": the main window's PopupMenuImageRot under the button.
  void ImageAuxRotClick();
  // "Selection" and "Brush Size": the main window's PopupMenuImageSelect and
  // PopupMenuImBrushSize under the button.
  void RadImSelectButClick();
  void RadImBrushSizeButClick();
  // The opacity of every image's selection overlay := 1 - position / 100.
  void ImageSelectTransTBChange();
  // "Box" and "SURF": the interest points of the image ("Box" scales 1 to 7, "SURF" 1 to 9)
  // into its point list.
  void Button5Click();
  void Button6Click();

  QLineEdit* RadAuxImageNameEd;
  QLabel* RadAuxImageSizeLbl;
  QLabel* RadAuxImageResLbl;
  QSlider* ImageAuxTransparencyTB;
  QCheckBox* ImageAuxPixAlphaCB;
  QPushButton* ImageAuxRot;
  QSlider* ImageSelectTransTB;
  QPushButton* RadImSelectBut;
  QPushButton* RadImBrushSizeBut;
  QPushButton* Button5;
  QPushButton* Button6;
  // The main window's "Blending Mode" on its button; checked while the image blends by maximum.
  QToolButton* ImageBlendModeBut = nullptr;
  void PlaceBlendModeCommand(QAction* blendMode);

private:
  QAction* blendMode_ = nullptr;
};

// The resolution label of an image whose pixels are pixelSize world units (0.1 mm) wide.
std::string ImageResolutionText(double pixelSize);
