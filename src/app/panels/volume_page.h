#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/panels/property_page.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QPushButton;
class QToolButton;
class TRawVolume;
class TTransferFunctionCombo;

// The "Volume" page: a volume's name, size and display slices, and its rendering: mode,
// engine (shared by all volumes), rendered voxels, isosurface choice, layer peeling,
// sampling rate, maximum-intensity and X-ray parameters, shading, shininess and the
// opacity of the label overlay; the filters, cropping and halving; the labels panel. The
// options of the current mode and engine show on one page of OptionsRenderPC. The "Ortho
// Slices" controls choose which orthogonal slices of the volume are drawn and where
// (volume_page_slices.cpp).
class TVolumePage : public TPropertyPage {
  Q_OBJECT
public:
  TVolumePage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
              QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;
  // The radius of the neighbourhood filters in voxels (1 to 5).
  int32_t FilterRadius() const;

  // Renames the volume on Enter or when the field is left.
  void RadAuxChildNameEdExit();
  // The shared sampling rate := the list's item index.
  void RadAuxSamplingCBChange(QComboBox* list);
  // The engine, mode and rendered voxels := the chosen action's number; nothing when it
  // is already in force.
  void ActionVolEngineExecute(QAction* action);
  void ActionVolModeExecute(QAction* action);
  void ActionVolObjExecute(QAction* action);
  void RadAuxVolIsoRBClick(int isoRender);
  void RadAuxPeelingTBChange(QSlider* bar);
  void RadAuxXRayGammaTBChange();
  void RadAuxXRayBrightTBChange();
  void RadAuxGPUMipGammaTBChange();
  void RadAuxGPUMipBrightTBChange();
  void RadAuxTransferGPUTBChange(QSlider* bar);
  void RadAuxTransferGPUShadeCBClick(QCheckBox* box);
  void RadAuxVolTransferMIDAgammaTBChange();
  void RadVolSpecularTBChange();
  void RadVolLabelsAlphaTBChange();
  void Detail_MIP_BrightTBChange();
  void Detail_MIP_DepthCueCBClick();
  void Detail_MIP_DepthCueTBChange();
  void ActionVolXRaySharpenExecute();
  // A slice track bar moved (axis 0 x, 1 y, 2 z): the labels show the positions, and
  // unless the page is being filled the selected volume takes them and the view redraws
  // when the volume shows that slice.
  void Draw3DSliceTrackChange(int axis);
  // Unless the page is being filled: the selected volume's slice visibility := the boxes.
  void Draw3DSliceCheckClick();

  QLineEdit* RadAuxVolNameEd;
  QLabel* RadAuxVolVoxelsLbl;
  QLabel* RadAuxVolSizesLbl;
  std::array<QCheckBox*, 3> Draw3DSlice;  // Draw3DSliceX, Y, Z
  std::array<QSlider*, 3> Draw3DSliceTrack;  // Draw3DSliceTrackX, Y, Z (Tag 1, 2, 4)
  std::array<QLabel*, 3> Draw3DSliceLbl;  // Draw3DSliceLblX, Y, Z
  QCheckBox* RadAuxVolRenderCB;
  // "Show Isolines" and "Show Gradient" of the slices.
  QToolButton* VolRenderShowIsolinesBut;
  QToolButton* VolRenderShowGradientBut;
  // "Colourize..." of the slices', MIP and x-ray colour table.
  QToolButton* VolRenderColorizeBut;
  QToolButton* ToolButVolRenderMode;
  QToolButton* ToolButVolRenderEngine;
  QToolButton* ToolButVolRenderSel;
  QMenu* PopupMenuVolMode;
  QMenu* PopupMenuVolEngine;
  QMenu* PopupMenuVolObj;
  std::array<QAction*, 4> ActionVolMode;  // ActionVolMode1..4
  std::array<QAction*, 3> ActionVolEngine;  // ActionVolEngine1..3
  std::array<QAction*, 3> ActionVolObj;  // ActionVolObj1..3
  QAction* ActionVolXRaySharpen;
  QStackedWidget* OptionsRenderPC;
  QWidget* RenderOptTabIso;
  QWidget* RenderOptTabTransfer;
  QWidget* RenderOptTabTransferGPU;
  QWidget* RenderOptTabTransferSlice;
  QWidget* RenderOptTabMIP;
  QWidget* RenderOptTabXRay;
  QRadioButton* RadAuxVolIso1RB;
  QRadioButton* RadAuxVolIso2RB;
  QRadioButton* RadAuxVolIso12RB;
  QSlider* RadAuxIsoPeelingTB;
  QSlider* RadAuxTransferPeelingTB;
  QComboBox* RadAuxSamplingCB;
  QComboBox* RadAuxSamplingGPUCB;
  QComboBox* RadAuxSamplingXrayCB;
  QSlider* RadAuxVolTransferMIDAgammaTB;
  QCheckBox* RadAuxTransferGPUShadeCB;
  QCheckBox* RadAuxTransferGPUSliceShadeCB;
  QSlider* RadAuxTransferGPUTB;
  QLabel* RadAuxGPUMIPQualLbl;
  QSlider* RadAuxTransferGPUMipTB;
  QSlider* RadAuxGPUMipGammaTB;
  QSlider* RadAuxGPUMipBrightTB;
  QSlider* Detail_MIP_BrightTB;
  QCheckBox* Detail_MIP_DepthCueCB;
  QSlider* Detail_MIP_DepthCueTB;
  QSlider* RadAuxXRayGammaTB;
  QSlider* RadAuxXRayBrightTB;
  QToolButton* TBXRaySharpenBut;
  QSlider* RadVolSpecularTB;
  QSlider* RadVolLabelsAlphaTB;
  // The filter radius, the button of the main window's volume filter menu
  // (PopupMenuVolFilter) and the buttons of "Crop" and "1/2 Size", whose actions the main
  // window gives them.
  QComboBox* AuxVolFilterRadius;
  // "Primary..." and "Secondary...": the threshold properties dialog, opened by the main
  // window.
  QPushButton* RenderOptIso1But;
  QPushButton* RenderOptIso2But;
  QToolButton* VolumeFilterBut;
  QToolButton* VolumeCropClippedBut;
  QToolButton* VolumeDownHalfBut;
  // The transfer functions of the rendering folder on the software, GPU ray-casting and
  // GPU slice tabs; each shows the function loaded, and a choice loads and applies it.
  std::array<TTransferFunctionCombo*, 3>
      TransferFunctionLists;  // RadVolTransferFunctCB, RadVolTransferGPUFunctCB,
                              // RadVolTransferSliceFunctCB
  // Fills the three lists from the rendering folder.
  void RefillTransferFunctionLists();
  // The labels and the segmentation commands.
  class TVolumeLabelsPanel* LabelsPanel;

private:
  void BuildOrthoSlices(QFormLayout& form);
  // The selected volume when an edit may be written to it, else null.
  TRawVolume* EditedVolume() const;
  // True while the page is being filled by anyone: edits are not written back.
  bool Filling() const { return Updating() || refilling_; }
  // Fills the page again after an edit that shows or enables other controls.
  void Refill();
  // A volume field edit: marks the patients file changed, then refills the page or
  // updates the actions, and redraws.
  enum class After { Pages, Actions, Display };
  void Edited(TRawVolume& volume, After after);
  void ShowEngine();

  bool refilling_ = false;
};
