#pragma once
// "Threshold Properties": the isovalue, transparency, colour and rendering style (plain
// colour or a texture picture of the rendering folder) of one isosurface threshold of a
// volume. Every change shows at once; OK keeps the changes, any other way of closing
// restores the threshold as it was when the dialog opened. The isovalue and its bounds
// (the display window) are shown and typed as the volume's real values.

#include <functional>
#include <string>
#include <vector>

#include "document/patient/record_link.h"
#include "framework/graphics/colour_conversions.h"
#include "framework/shared_records.h"
#include "framework/widgets/base_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TRawVolume;

// The texture pictures of a folder: its ".bmp", ".jpg", ".jpeg" and ".png" files (case
// ignored), by extension in this order, each group sorted by name.
std::vector<std::string> ThresholdTextureFiles(const std::string& folder);

class TThresholdPropDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TThresholdPropDlg(QWidget* owner = nullptr);

  // Set before the dialog is shown: the volume and the threshold (0 primary, 1 secondary).
  TRecordLink<TRawVolume> theVol;
  int32_t tIndex = 0;
  // Runs after every change shown live and after a restore (redraw of the views).
  std::function<void()> changed;
  // Runs after the isovalue changed live and after a restore, once changed has run (the
  // histogram window shows the thresholds).
  std::function<void()> isovalueChanged;

  QLineEdit* IsovalueEd;
  QSlider* ThresholdTB;
  QLabel* ThresholdRangeLbl;
  QSlider* TransparencyTB;
  QLabel* TransLbl;
  QPushButton* ColorPanel;
  QComboBox* TexturesCB;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  // The panel's colour as the program's colour value.
  TColor PanelColor() const { return panelColor_; }
  void SetPanelColor(TColor color);

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  // Resizing closes the shared balloon tip (moving does in the base).
  void resizeEvent(QResizeEvent* event) override;

private:
  // The stored isovalue of the edit when it is an integer within the display window.
  bool EditedIsovalue(int32_t& value) const;
  void MarkEdit(bool valid);
  void IsovalueEdChange();
  void ThresholdTBChange();
  void TransparencyTBChange();
  void ColorPanelClick();
  void TexturesCBChange();
  void Changed();
  void IsovalueChanged();

  bool updating_ = false;
  TColor panelColor_ = 0;
  // The threshold as it was at show time.
  int32_t keptIsovalue_ = 0;
  float keptTransparency_ = 0;
  std::string keptTexture_;
  tagRGBTRIPLE keptColor_;
};
