#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "app/panels/property_page_links.h"
#include "volume/record/volume_voxel_source.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TQXPatient;
class TRadChild;
class TRawVolume;

// The "Create" page of the side panel: the "Dataset..." button makes a new dataset of the
// current patient; the "Mesh..." button shows the sheet of new meshes, with the name and
// colour the next mesh takes, "Create Shape", which drops the main window's
// PopupMenuCreateShapes under it, and the meshes made from a volume
// (its isosurface by "Thresholding", its current label by "Segmentation"); the "Point
// Cloud..." button shows the sheet of new point clouds made from a volume or a mesh; the
// "Slice..." button the sheet of new slices, "Image..." that of new images (of the 3D
// view, a composite of the patient's images, a slice of a volume), "Soft Body..." that of
// new soft bodies (an empty one, or one read from a file).
class TCreatePage : public QWidget {
  Q_OBJECT
public:
  TCreatePage(TPropertyPageLinks& links, QWidget* parent);

  // The colours the next new mesh and point cloud take, each chosen at its own panel;
  // SetCreateColor offers one colour at both (the colour cycle).
  QColor MeshCreateColor() const { return meshColour_; }
  QColor CloudCreateColor() const { return cloudColour_; }
  void SetCreateColor(const QColor& colour);

  // Lists the volumes of the open patients (in slot order), the one chosen before staying
  // chosen (else the first).
  void FillVolumes(const std::vector<TQXPatient*>& patients);
  // The chosen volume while it is still a record of one of the patients; null otherwise.
  TRawVolume* ChosenVolume(const std::vector<TQXPatient*>& patients) const;
  // The isosurface the "Threshold:" choice and the two check boxes ask for.
  TVolumeMeshOptions MeshOptions() const;
  // Lists the volumes, meshes, datasets and templates of the open patients as sources of a
  // point cloud, the one chosen before staying chosen (else the first); the threshold
  // choice is offered for volumes.
  void FillCloudSources(const std::vector<TQXPatient*>& patients);
  // The chosen source while it is still a record of one of the patients; null otherwise.
  TRadChild* ChosenCloudSource(const std::vector<TQXPatient*>& patients) const;
  // 0 "Primary Threshold", 1 "Secondary Threshold", 2 "Selected Voxels".
  int32_t CloudThreshold() const;

  QPushButton* RadAuxCreateDatasetBut;  // "ActionNew", with a caption of its own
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
  // The merge of the visible meshes: grid size ("Auto" or a number of voxels along the
  // longest side), "Use Weights", and the button of "ActionMeshCreateMergeMeshes".
  QComboBox* MeshMergeVoxelsCB;
  QCheckBox* MeshMergeUseWeightsCB;
  QToolButton* MeshMergeBut;

  QPushButton* RadAuxCreatePtCloudBut;
  QWidget* CreatePtCloudTS;
  QLineEdit* CloudCreateNameEd;
  QPushButton* CloudCreateColorPanel;
  QComboBox* PtCloudSelectSourceCB;
  class QGroupBox* CloudCreateThresholdRG;
  QRadioButton* CloudCreateThresholds[3];
  QToolButton* CreateCloudBut;  // "ActionPtCloudCreateFrom"
  // Shows or hides the transfer-function window ("ActionVTransferFunctDlg"), down while it
  // is shown; enabled for volume sources only.
  QToolButton* ShowHistoStickButCloud;

  QToolButton* CreateMeshFromImBut;  // "ActionMeshCreateFromIm"

  QPushButton* RadAuxCreateVSliceBut;
  QWidget* CreateVSliceTS;
  QLineEdit* SliceCreateNameEd;
  QToolButton* CreateSliceBut;  // "ActionSliceCreate"

  QPushButton* RadAuxCreateImageBut;
  QWidget* CreateImageTS;
  QLineEdit* ImageCreateNameEd;
  class QGroupBox* ImageFrom3DGB;
  QLineEdit* ImageCreateXEd;  // Tag 1
  QLineEdit* ImageCreateYEd;  // Tag 2
  QLineEdit* ImageCreateResolutionEd;  // Tag 0
  QCheckBox* ImageRadAuxAlphaCB;
  QToolButton* ImageCreateFromBut;  // "ActionImageCreateFrom"
  QRadioButton* ImageCompositeOptionRG[2];  // "Average", "Minimum"
  QToolButton* ImageCreateCompositeBut;  // "ActionImageCreateComposite"
  QRadioButton* ImageVolSliceRG[3];  // "X", "Y", "Z"
  QToolButton* ImageCreateVolSliceBut;  // "ActionImageCreateVolSlice"

  QPushButton* RadAuxCreateSoftBdBut;
  QWidget* CreateSoftBdTS;
  QToolButton* CreateSoftBdBut;  // "ActionSoftBdCreate"
  QToolButton* OpenSoftBdBut;    // "ActionSoftBodyOpen"
  // The plane chosen in "Slice:" (0 X, 1 Y, 2 Z); -1 for none.
  int32_t ImageVolSlicePlane() const;

private:
  void BuildMeshFromImageGroup();
  void BuildSliceSheet(class QVBoxLayout& layout);
  void BuildImageSheet(class QVBoxLayout& layout);
  void BuildSoftBodySheet(class QVBoxLayout& layout);
  // A button of the page (inserted at at) that shows its sheet, a new tab of the sheets;
  // the sheet's form layout.
  class QFormLayout* AddSheet(class QVBoxLayout& layout, int at, QPushButton*& button,
                              const char* buttonName, const QString& caption, QWidget*& sheet,
                              const char* sheetName, const QString& tab);
  void CreateColorPanelClick(QPushButton* panel, QColor& colour);
  void ShowSheet(QWidget* sheet, bool show);
  void PtCloudSelectSourceCBChange();
  TPropertyPageLinks& links_;
  QColor meshColour_;
  QColor cloudColour_;
};
