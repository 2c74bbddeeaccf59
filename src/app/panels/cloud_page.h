#pragma once

#include "app/panels/property_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;
class TPointCloud;

// The "Point Cloud" page: the selected cloud's name, colour, point count and size, "Crop"
// and "Create Convex Hull" (the main window gives their commands), the point size and the
// display switches.
class TCloudPage : public TPropertyPage {
  Q_OBJECT
public:
  TCloudPage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
             QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  QLineEdit* RadAuxCloudNameEd;
  QToolButton* RadAuxCloudColorP;
  // "Points: n" and "mm: x x y x z".
  QLabel* RadAuxCloudVertLbl;
  QLabel* RadAuxCloudSizeLbl;
  QToolButton* CloudCropClippedBut;
  // "Create Convex Hull" of the cloud (the main window gives its command).
  QToolButton* CloudConvexHullBut;
  // "Get Points": the main window adds the points of a cloud or mesh picked in the object
  // tree.
  class QPushButton* CloudsCombineBut;
  QCheckBox* RadAuxShowCloudNormsCB;
  QSlider* CloudPtSizeTB;
  QCheckBox* RadAuxCloudLightCB;
  QCheckBox* RadAuxShowCloudMarkerCB;
  QCheckBox* RadAuxCloudColorCB;

private:
  TPointCloud* EditedCloud() const;
  void CloudPtSizeTBChange();
  // The four switches read together at every click; not a change to save.
  void RadAuxCloudLightCBClick();
};
