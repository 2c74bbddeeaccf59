#pragma once

#include "app/panels/property_page.h"

class QComboBox;
class QToolButton;

// The "Volume" page: the filter radius, the button of the main window's volume filter menu
// (PopupMenuVolFilter) and the buttons of "Crop" and "1/2 Size", whose actions the main
// window gives them.
class TVolumePage : public TPropertyPage {
  Q_OBJECT
public:
  TVolumePage(TOpenPatients& state, const TPropertyPageLinks& links, const bool& pageUpdating,
              QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;
  // The radius of the neighbourhood filters in voxels (1 to 5).
  int32_t FilterRadius() const;

  QComboBox* AuxVolFilterRadius;
  QToolButton* VolumeFilterBut;
  QToolButton* VolumeCropClippedBut;
  QToolButton* VolumeDownsampleBut;
};
