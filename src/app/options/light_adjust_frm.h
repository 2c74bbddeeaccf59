#pragma once

#include "framework/widgets/base_form.h"

class QCheckBox;
class QPushButton;
class QSlider;

// "Light Adjust": the intensities of the 3D view's key, fill, sky and ground lights, the
// ambient-occlusion gamma, specular highlights and shadows, applied as they change. The
// window keeps no values: showing it shows the current ones.
class TLightAdjustFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TLightAdjustFrm(QWidget* owner = nullptr);
  // Moves the controls to the current values without running their handlers.
  void FormShow();
  // All lights (their directions too), the gamma and both switches to their defaults.
  void DefButClick();

  QSlider* DiffuseTB;
  QSlider* DiffuseFillTB;
  QSlider* SkylightTB;
  QSlider* GroundSkyTB;
  QSlider* AmbientOcclGammTB;
  QCheckBox* HighlightsCB;
  QCheckBox* ShadowsCB;
  QPushButton* DefBut;

protected:
  void showEvent(QShowEvent* event) override;
};
