#pragma once
// "Colourize": picks a colour map (built in or a ".lut" file of the rendering folder) and
// applies it with live preview, to an image's grey levels or to a volume's colour map.

#include "framework/widgets/base_form.h"
#include "image/processing/colour_maps.h"
#include "image/widgets/colour_map_list.h"
#include "image/widgets/image_preview.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TPaintBox;
class TRawImage;

class TColorizeDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TColorizeDlg(QWidget* owner = nullptr);

  // Image target (the current patient's selected image): true when closed with OK, the
  // image then recoloured, its undo step the state before and marked changed; otherwise
  // the image is as it was.
  bool Execute(TRawImage* image);
  // Volume target: `volumeMap` is the volume's colour map for slices, maximum-intensity
  // projection and x-ray rendering. True when closed with OK (the map keeps the colours
  // last applied); otherwise the map is as it was.
  bool ExecuteVolumeMap(TLutArray* volumeMap);

  QLabel* Label1;
  TColorMapList* LUTComboBox;
  QCheckBox* FlipCB;
  TPaintBox* PaintBox1;
  TPaintBox* PaintBox2;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  void LUTComboBoxChange();
  void Apply();

private:
  bool Run();
  void FormShow();
  void FormClose(bool ok);
  TLutArray AppliedMap() const;

  TRawImage* image_ = nullptr;
  TLutArray* volumeMap_ = nullptr;
  TLutArray working_{};
  TImagePreview preview_;
  TLutArray savedVolumeMap_{};
};
