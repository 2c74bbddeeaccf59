#pragma once

#include <QColor>
#include <QWidget>

#include "app/panels/property_page.h"
#include "volume/record/volume_voxel_source.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TQXPatient;
class TRawVolume;

// The "Create" page of the side panel: the "Mesh..." button shows the sheet of new
// meshes, with the name and colour the next mesh takes, "Create Shape", which drops
// the main window's PopupMenuCreateShapes under it, and the meshes made from a volume
// (its isosurface by "Thresholding", its current label by "Segmentation").
class TCreatePage : public QWidget {
  Q_OBJECT
public:
  TCreatePage(const TPropertyPageLinks& links, QWidget* parent);

  // The colour the next new mesh takes; the colour dialog changes it.
  QColor CreateColor() const { return colour_; }
  void SetCreateColor(const QColor& colour);

  // Lists the patient's volumes, the one chosen before staying chosen (else the first).
  void FillVolumes(const TQXPatient* patient);
  // The chosen volume while it is still one of the patient's records; null otherwise.
  TRawVolume* ChosenVolume(const TQXPatient* patient) const;
  // The isosurface the "Threshold:" choice and the two check boxes ask for.
  TVolumeMeshOptions MeshOptions() const;

  QPushButton* RadAuxCreateMeshBut;
  QTabWidget* CreateChildPgCtrl;
  QWidget* CreateMeshTS;
  QLineEdit* MeshCreateNameEd;
  QPushButton* MeshCreateColorPanel;
  QPushButton* CreateMeshShapesBut;
  QComboBox* MeshSelectVolumeCB;
  QRadioButton* MeshCreateThresholdRG[3];  // "Primary", "Secondary", "Adaptive"
  QCheckBox* CreateMeshMCQualityCB;
  QCheckBox* CreateMeshMCCapCB;
  QToolButton* CreateMeshThresholdBut;  // "ActionMeshCreateFrom"
  QToolButton* CreateMeshSegBut;  // "ActionMeshCreateSeg"

private:
  void CreateColorPanelClick();
  const TPropertyPageLinks& links_;
  QColor colour_;
};
