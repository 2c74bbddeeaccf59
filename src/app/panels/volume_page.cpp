#include "app/panels/volume_page.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/panels/transfer_function_combo.h"
#include "app/panels/volume_labels_panel.h"
#include "app/settings/settings_values.h"
#include "framework/program/program_folders.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

namespace {

const ResourceString SVolumeVoxels{"volume_page.SVolumeVoxels", "Voxels: %d x %d x %d"};
const ResourceString SVolumeSizes{"volume_page.SVolumeSizes", "mm: %.1f x %.1f x %.1f"};

QSlider* Bar(QWidget* parent, const char* name, int lo, int hi)
{
  auto* bar = Named(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(lo, hi);
  return bar;
}

QComboBox* SamplingList(QWidget* parent, const char* name, bool withFive)
{
  auto* list = Named(new QComboBox(parent), name);
  for (const char* item : {"1/4", "1/2", "1", "2", "3", "4"})
    list->addItem(QString::fromLatin1(item));
  if (withFive) list->addItem(QStringLiteral("5"));
  return list;
}

// Halves go to the even position.
int Rounded(double v)
{
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

TVolumePage::TVolumePage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
                         QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabVolume"));
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  column->addLayout(form);
  RadAuxVolNameEd = Named(new QLineEdit(this), "RadAuxVolNameEd");
  form->addRow(QStringLiteral("Name:"), RadAuxVolNameEd);
  RadAuxVolVoxelsLbl = Named(new QLabel(this), "RadAuxVolVoxelsLbl");
  form->addRow(RadAuxVolVoxelsLbl);
  RadAuxVolSizesLbl = Named(new QLabel(this), "RadAuxVolSizesLbl");
  form->addRow(RadAuxVolSizesLbl);
  BuildOrthoSlices(*form);
  RadAuxVolRenderCB =
      Named(new QCheckBox(QStringLiteral("Render:"), this), "RadAuxVolRenderCB");
  RadAuxVolRenderCB->setEnabled(false);
  // Beside it, the slices' isolines and gradient display, switched by the main window.
  auto* renderRow = new QHBoxLayout;
  renderRow->addWidget(RadAuxVolRenderCB);
  for (QToolButton** button : {&VolRenderShowIsolinesBut, &VolRenderShowGradientBut}) {
    *button = new QToolButton(this);
    (*button)->setCheckable(true);
    renderRow->addWidget(*button);
  }
  VolRenderShowIsolinesBut->setObjectName(QStringLiteral("VolRenderShowIsolinesBut"));
  VolRenderShowIsolinesBut->setText(QStringLiteral("Isolines"));
  VolRenderShowIsolinesBut->setToolTip(QStringLiteral("Show Isolines"));
  VolRenderShowGradientBut->setObjectName(QStringLiteral("VolRenderShowGradientBut"));
  VolRenderShowGradientBut->setText(QStringLiteral("Gradient"));
  VolRenderShowGradientBut->setToolTip(QStringLiteral("Show Gradient"));
  VolRenderColorizeBut = Named(new QToolButton(this), "VolRenderColorizeBut");
  renderRow->addWidget(VolRenderColorizeBut);
  renderRow->addStretch();
  form->addRow(renderRow);

  // Filters over the chosen radius, cropping to the clip box and halving.
  auto* filters = new QHBoxLayout;
  column->addLayout(filters);
  filters->addWidget(new QLabel(QStringLiteral("R:"), this));
  AuxVolFilterRadius = Named(new QComboBox(this), "AuxVolFilterRadius");
  AuxVolFilterRadius->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5")});
  AuxVolFilterRadius->setToolTip(QStringLiteral("Filter Radius"));
  AuxVolFilterRadius->setStatusTip(QStringLiteral("Set the filter radius (in voxels)."));
  filters->addWidget(AuxVolFilterRadius);
  auto filterButton = [this, filters](const char* name, const QString& caption) {
    auto* b = Named(new QToolButton(this), name);
    b->setText(caption);
    filters->addWidget(b);
    return b;
  };
  VolumeFilterBut = filterButton("VolumeFilterBut", QStringLiteral("Filter"));
  VolumeFilterBut->setToolTip(QStringLiteral("Volume Filter"));
  VolumeFilterBut->setStatusTip(QStringLiteral("Apply a filter to the volume data."));
  connect(VolumeFilterBut, &QToolButton::clicked, this,
          [this] { this->links.PopupMenu(*VolumeFilterBut, "PopupMenuVolFilter"); });
  VolumeCropClippedBut = filterButton("VolumeCropClippedBut", QStringLiteral("Crop"));
  VolumeDownHalfBut = filterButton("VolumeDownHalfBut", QStringLiteral("1/2 Size"));
  filters->addStretch();
  LabelsPanel = new TVolumeLabelsPanel(this);
  LabelsPanel->SetLabelSource(
      [this]() -> const TRawVolume* { return static_cast<const TRawVolume*>(EditedRecord()); });
  column->addWidget(LabelsPanel);

  // Mode, engine and rendered voxels: a tool button each, dropping its menu of actions.
  auto* buttons = new QHBoxLayout;
  column->addLayout(buttons);
  auto makeChoice = [&](const char* buttonName, const char* menuName, auto& actions,
                        std::initializer_list<const char*> names,
                        std::initializer_list<const char*> captions,
                        void (TVolumePage::*run)(QAction*)) {
    auto* button = Named(new QToolButton(this), buttonName);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buttons->addWidget(button);
    auto* menu = Named(new QMenu(this), menuName);
    auto* group = new QActionGroup(this);
    auto name = names.begin();
    auto caption = captions.begin();
    for (size_t i = 0; i < actions.size(); ++i, ++name, ++caption) {
      QAction* action = Named(new QAction(QString::fromLatin1(*caption), this), *name);
      action->setCheckable(true);
      action->setData(static_cast<int>(i));
      group->addAction(action);
      menu->addAction(action);
      connect(action, &QAction::triggered, this, [this, action, run] { (this->*run)(action); });
      actions[i] = action;
    }
    connect(button, &QToolButton::clicked, this,
            [this, button, menuName] { this->links.PopupMenu(*button, menuName); });
    return std::pair{button, menu};
  };
  std::tie(ToolButVolRenderMode, PopupMenuVolMode) = makeChoice(
      "ToolButVolRenderMode", "PopupMenuVolMode", ActionVolMode,
      {"ActionVolMode1", "ActionVolMode2", "ActionVolMode3", "ActionVolMode4"},
      {"Isosurface", "Transfer Function", "Maximum Intensity Projection (MIP)", "Average (X-Ray)"},
      &TVolumePage::ActionVolModeExecute);
  std::tie(ToolButVolRenderEngine, PopupMenuVolEngine) =
      makeChoice("ToolButVolRenderEngine", "PopupMenuVolEngine", ActionVolEngine,
                 {"ActionVolEngine1", "ActionVolEngine2", "ActionVolEngine3"},
                 {"GPU Ray Casting", "GPU Slices", "Software Ray Casting"},
                 &TVolumePage::ActionVolEngineExecute);
  ActionVolEngine[1]->setVisible(false);
  std::tie(ToolButVolRenderSel, PopupMenuVolObj) =
      makeChoice("ToolButVolRenderSel", "PopupMenuVolObj", ActionVolObj,
                 {"ActionVolObj1", "ActionVolObj2", "ActionVolObj3"},
                 {"All", "Selected", "Unselected"}, &TVolumePage::ActionVolObjExecute);

  OptionsRenderPC = Named(new QStackedWidget(this), "OptionsRenderPC");
  column->addWidget(OptionsRenderPC);
  auto page = [&](const char* name) {
    auto* w = Named(new QWidget(OptionsRenderPC), name);
    OptionsRenderPC->addWidget(w);
    return w;
  };
  RenderOptTabIso = page("RenderOptTabIso");
  RenderOptTabTransfer = page("RenderOptTabTransfer");
  RenderOptTabTransferGPU = page("RenderOptTabTransferGPU");
  RenderOptTabTransferSlice = page("RenderOptTabTransferSlice");
  RenderOptTabMIP = page("RenderOptTabMIP");
  RenderOptTabXRay = page("RenderOptTabXRay");

  auto* iso = new QFormLayout(RenderOptTabIso);
  RadAuxVolIso1RB =
      Named(new QRadioButton(QStringLiteral("Primary"), RenderOptTabIso), "RadAuxVolIso1RB");
  RadAuxVolIso2RB =
      Named(new QRadioButton(QStringLiteral("Secondary"), RenderOptTabIso), "RadAuxVolIso2RB");
  RadAuxVolIso12RB =
      Named(new QRadioButton(QStringLiteral(" Both Isosurfaces"), RenderOptTabIso), "RadAuxVolIso12RB");
  auto* isoChoice = new QHBoxLayout;
  isoChoice->addWidget(RadAuxVolIso1RB);
  isoChoice->addWidget(RadAuxVolIso2RB);
  isoChoice->addWidget(RadAuxVolIso12RB);
  iso->addRow(isoChoice);
  RadAuxIsoPeelingTB = Bar(RenderOptTabIso, "RadAuxIsoPeelingTB", 0, 10);
  iso->addRow(QStringLiteral("Layer peeling"), RadAuxIsoPeelingTB);
  auto* isoDialogs = new QHBoxLayout;
  RenderOptIso1But =
      Named(new QPushButton(QStringLiteral("Primary..."), RenderOptTabIso), "RenderOptIso1But");
  RenderOptIso2But =
      Named(new QPushButton(QStringLiteral("Secondary..."), RenderOptTabIso), "RenderOptIso2But");
  isoDialogs->addWidget(RenderOptIso1But);
  isoDialogs->addWidget(RenderOptIso2But);
  iso->addRow(isoDialogs);

  const std::array<std::pair<QWidget*, const char*>, 3> transferTabs{
      {{RenderOptTabTransfer, "RadVolTransferFunctCB"},
       {RenderOptTabTransferGPU, "RadVolTransferGPUFunctCB"},
       {RenderOptTabTransferSlice, "RadVolTransferSliceFunctCB"}}};
  for (size_t i = 0; i < 3; ++i)
    TransferFunctionLists[i] =
        Named(new TTransferFunctionCombo(transferTabs[i].first), transferTabs[i].second);
  auto* soft = new QFormLayout(RenderOptTabTransfer);
  soft->addRow(QStringLiteral("Function"), TransferFunctionLists[0]);
  RadAuxSamplingCB = SamplingList(RenderOptTabTransfer, "RadAuxSamplingCB", true);
  soft->addRow(QStringLiteral("Sampling"), RadAuxSamplingCB);
  RadAuxTransferPeelingTB = Bar(RenderOptTabTransfer, "RadAuxTransferPeelingTB", 0, 10);
  soft->addRow(QStringLiteral("Layer peeling"), RadAuxTransferPeelingTB);
  RadAuxVolTransferMIDAgammaTB = Bar(RenderOptTabTransfer, "RadAuxVolTransferMIDAgammaTB", 0, 100);
  soft->addRow(QStringLiteral("MIDA effect"), RadAuxVolTransferMIDAgammaTB);

  auto* gpu = new QFormLayout(RenderOptTabTransferGPU);
  gpu->addRow(QStringLiteral("Function"), TransferFunctionLists[1]);
  RadAuxSamplingGPUCB = SamplingList(RenderOptTabTransferGPU, "RadAuxSamplingGPUCB", false);
  gpu->addRow(QStringLiteral("Sampling"), RadAuxSamplingGPUCB);
  RadAuxTransferGPUShadeCB =
      Named(new QCheckBox(QStringLiteral("Shading (+2D Transfer)"), RenderOptTabTransferGPU),
            "RadAuxTransferGPUShadeCB");
  gpu->addRow(RadAuxTransferGPUShadeCB);

  auto* slices = new QFormLayout(RenderOptTabTransferSlice);
  slices->addRow(QStringLiteral("Function"), TransferFunctionLists[2]);
  RadAuxTransferGPUTB = Bar(RenderOptTabTransferSlice, "RadAuxTransferGPUTB", 100, 1000);
  slices->addRow(QStringLiteral("Slices"), RadAuxTransferGPUTB);
  RadAuxTransferGPUSliceShadeCB =
      Named(new QCheckBox(QStringLiteral("Shading (+2D Transfer)"), RenderOptTabTransferSlice),
            "RadAuxTransferGPUSliceShadeCB");
  slices->addRow(RadAuxTransferGPUSliceShadeCB);

  auto* mip = new QFormLayout(RenderOptTabMIP);
  Detail_MIP_BrightTB = Bar(RenderOptTabMIP, "Detail_MIP_BrightTB", 0, 20);
  mip->addRow(QStringLiteral("Brightness"), Detail_MIP_BrightTB);
  Detail_MIP_DepthCueCB =
      Named(new QCheckBox(QStringLiteral("Depth Cue:"), RenderOptTabMIP), "Detail_MIP_DepthCueCB");
  Detail_MIP_DepthCueTB = Bar(RenderOptTabMIP, "Detail_MIP_DepthCueTB", 1, 1500);
  mip->addRow(Detail_MIP_DepthCueCB, Detail_MIP_DepthCueTB);
  RadAuxGPUMIPQualLbl =
      Named(new QLabel(QStringLiteral("Slices"), RenderOptTabMIP), "RadAuxGPUMIPQualLbl");
  RadAuxTransferGPUMipTB = Bar(RenderOptTabMIP, "RadAuxTransferGPUMipTB", 100, 1000);
  mip->addRow(RadAuxGPUMIPQualLbl, RadAuxTransferGPUMipTB);
  RadAuxGPUMipGammaTB = Bar(RenderOptTabMIP, "RadAuxGPUMipGammaTB", 1, 100);
  mip->addRow(QStringLiteral("Gamma"), RadAuxGPUMipGammaTB);
  RadAuxGPUMipBrightTB = Bar(RenderOptTabMIP, "RadAuxGPUMipBrightTB", 1, 200);
  mip->addRow(QStringLiteral("Brightness"), RadAuxGPUMipBrightTB);

  auto* xray = new QFormLayout(RenderOptTabXRay);
  RadAuxSamplingXrayCB = SamplingList(RenderOptTabXRay, "RadAuxSamplingXrayCB", false);
  xray->addRow(QStringLiteral("Sampling"), RadAuxSamplingXrayCB);
  RadAuxXRayGammaTB = Bar(RenderOptTabXRay, "RadAuxXRayGammaTB", 5, 50);
  xray->addRow(QStringLiteral("Gamma"), RadAuxXRayGammaTB);
  RadAuxXRayBrightTB = Bar(RenderOptTabXRay, "RadAuxXRayBrightTB", 1, 100);
  xray->addRow(QStringLiteral("Brightness"), RadAuxXRayBrightTB);
  ActionVolXRaySharpen =
      Named(new QAction(QStringLiteral("Sharpen..."), this), "ActionVolXRaySharpen");
  ActionVolXRaySharpen->setCheckable(true);
  ActionVolXRaySharpen->setToolTip(QStringLiteral("Sharpen"));
  ActionVolXRaySharpen->setStatusTip(QStringLiteral("Sharpen by applying a 3D sharpen kernel."));
  TBXRaySharpenBut = Named(new QToolButton(RenderOptTabXRay), "TBXRaySharpenBut");
  TBXRaySharpenBut->setDefaultAction(ActionVolXRaySharpen);
  xray->addRow(TBXRaySharpenBut);

  auto* common = new QFormLayout;
  column->addLayout(common);
  RadVolSpecularTB = Bar(this, "RadVolSpecularTB", 0, 100);
  common->addRow(QStringLiteral("Shininess"), RadVolSpecularTB);
  RadVolLabelsAlphaTB = Bar(this, "RadVolLabelsAlphaTB", 0, 100);
  common->addRow(QStringLiteral("Transparency"), RadVolLabelsAlphaTB);
  column->addStretch();

  connect(RadAuxVolNameEd, &QLineEdit::editingFinished, this, &TVolumePage::RadAuxChildNameEdExit);
  for (QComboBox* list : {RadAuxSamplingCB, RadAuxSamplingGPUCB, RadAuxSamplingXrayCB})
    connect(list, &QComboBox::currentIndexChanged, this,
            [this, list] { RadAuxSamplingCBChange(list); });
  const std::array<QRadioButton*, 3> isoButtons{RadAuxVolIso1RB, RadAuxVolIso2RB, RadAuxVolIso12RB};
  for (int i = 0; i < 3; ++i)
    connect(isoButtons[i], &QRadioButton::clicked, this, [this, i] { RadAuxVolIsoRBClick(i); });
  for (QSlider* bar : {RadAuxIsoPeelingTB, RadAuxTransferPeelingTB})
    connect(bar, &QSlider::valueChanged, this, [this, bar] { RadAuxPeelingTBChange(bar); });
  for (QSlider* bar : {RadAuxTransferGPUTB, RadAuxTransferGPUMipTB})
    connect(bar, &QSlider::valueChanged, this, [this, bar] { RadAuxTransferGPUTBChange(bar); });
  for (QCheckBox* box : {RadAuxTransferGPUShadeCB, RadAuxTransferGPUSliceShadeCB})
    connect(box, &QCheckBox::clicked, this, [this, box] { RadAuxTransferGPUShadeCBClick(box); });
  connect(RadAuxXRayGammaTB, &QSlider::valueChanged, this, &TVolumePage::RadAuxXRayGammaTBChange);
  connect(RadAuxXRayBrightTB, &QSlider::valueChanged, this, &TVolumePage::RadAuxXRayBrightTBChange);
  connect(RadAuxGPUMipGammaTB, &QSlider::valueChanged, this,
          &TVolumePage::RadAuxGPUMipGammaTBChange);
  connect(RadAuxGPUMipBrightTB, &QSlider::valueChanged, this,
          &TVolumePage::RadAuxGPUMipBrightTBChange);
  connect(RadAuxVolTransferMIDAgammaTB, &QSlider::valueChanged, this,
          &TVolumePage::RadAuxVolTransferMIDAgammaTBChange);
  connect(RadVolSpecularTB, &QSlider::valueChanged, this, &TVolumePage::RadVolSpecularTBChange);
  connect(RadVolLabelsAlphaTB, &QSlider::valueChanged, this,
          &TVolumePage::RadVolLabelsAlphaTBChange);
  connect(Detail_MIP_BrightTB, &QSlider::valueChanged, this,
          &TVolumePage::Detail_MIP_BrightTBChange);
  connect(Detail_MIP_DepthCueCB, &QCheckBox::clicked, this,
          &TVolumePage::Detail_MIP_DepthCueCBClick);
  connect(Detail_MIP_DepthCueTB, &QSlider::valueChanged, this,
          &TVolumePage::Detail_MIP_DepthCueTBChange);
  connect(ActionVolXRaySharpen, &QAction::triggered, this,
          &TVolumePage::ActionVolXRaySharpenExecute);
  for (TTransferFunctionCombo* list : TransferFunctionLists) {
    list->droppingDown = [this, list] {
      if (!Filling()) list->Refill(RenderingFolder);
    };
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] {
      if (Filling() || list->currentIndex() < 0) return;
      this->links.ChooseTransferFunction(list->currentText().toStdString());
    });
  }
}

void TVolumePage::RefillTransferFunctionLists()
{
  for (TTransferFunctionCombo* list : TransferFunctionLists) list->Refill(RenderingFolder);
}

int32_t TVolumePage::FilterRadius() const
{
  return AuxVolFilterRadius->currentIndex() + 1;
}

QString TVolumePage::Caption() const
{
  return QStringLiteral("Volume");
}

bool TVolumePage::Shows(const TRadChild& record) const
{
  return dynamic_cast<const TRawVolume*>(&record) != nullptr;
}

void TVolumePage::Fill(TRadChild& record)
{
  auto& v = static_cast<TRawVolume&>(record);
  RadAuxVolNameEd->setText(QString::fromStdString(v.name));
  RadAuxVolVoxelsLbl->setText(QString::fromStdString(
      Format(SVolumeVoxels.str(), {int64_t(v.xnum), int64_t(v.ynum), int64_t(v.znum)})));
  const vector3 size = v.PixelSize();
  RadAuxVolSizesLbl->setText(QString::fromStdString(
      Format(SVolumeSizes.str(),
             {v.xnum * size[0] / VolumeUnitsPerMM, v.ynum * size[1] / VolumeUnitsPerMM,
              v.znum * size[2] / VolumeUnitsPerMM},
             DefaultLocaleFormatSettings())));
  const int counts[3] = {v.xnum, v.ynum, v.znum};
  for (int a = 0; a < 3; ++a) {
    Draw3DSliceTrack[a]->setMaximum(std::max(counts[a], 1));
    Draw3DSliceTrack[a]->setValue(v.sliceTrackPositions[a]);
    Draw3DSlice[a]->setChecked(v.sliceVisibility[a]);
  }
  RadAuxVolRenderCB->setChecked(v.renderVolumeFlag);
  LabelsPanel->Fill(v);
  for (QComboBox* list : {RadAuxSamplingCB, RadAuxSamplingGPUCB, RadAuxSamplingXrayCB})
    list->setCurrentIndex(VoxelSampling < list->count() ? VoxelSampling : -1);
  const int mode = std::clamp<int>(v.renderingMode, 0, 3);
  ActionVolMode[mode]->setChecked(true);
  ToolButVolRenderMode->setText(ActionVolMode[mode]->text());
  ToolButVolRenderMode->setToolTip(ActionVolMode[mode]->text());
  QWidget* options = RenderOptTabIso;
  switch (v.renderingMode) {
    case vrmIso: options = RenderOptTabIso; break;
    case vrmTransfer:
      options = VolumeRenderEngine == vreGPURay     ? RenderOptTabTransferGPU
                : VolumeRenderEngine == vreGPUSlice ? RenderOptTabTransferSlice
                                                    : RenderOptTabTransfer;
      break;
    case vrmMIP: options = RenderOptTabMIP; break;
    case vrmXRay: options = RenderOptTabXRay; break;
  }
  OptionsRenderPC->setCurrentWidget(options);
  const std::string loaded = links.LoadedTransferFunction();
  for (TTransferFunctionCombo* list : TransferFunctionLists) list->SelectName(loaded);
  const std::array<QRadioButton*, 3> iso{RadAuxVolIso1RB, RadAuxVolIso2RB, RadAuxVolIso12RB};
  if (v.isoRender >= 0 && v.isoRender <= 2) iso[v.isoRender]->setChecked(true);
  ShowEngine();
  const int object = std::clamp(v.renderingObject, 0, 2);
  ActionVolObj[object]->setChecked(true);
  ToolButVolRenderSel->setText(ActionVolObj[object]->text());
  ToolButVolRenderSel->setToolTip(ActionVolObj[object]->text());
  Detail_MIP_DepthCueCB->setChecked(MIPDepthCueOn);
  Detail_MIP_DepthCueTB->setValue(Rounded(MIPDepthCue));
  Detail_MIP_BrightTB->setValue(Rounded(MIPDetailBright));
  RadAuxIsoPeelingTB->setValue(v.peelingCount);
  RadAuxTransferPeelingTB->setValue(v.peelingCount);
  RadAuxXRayGammaTB->setValue(Rounded(v.xrayGamma * 10));
  RadAuxXRayBrightTB->setValue(Rounded(v.xrayBright * 100));
  ActionVolXRaySharpen->setChecked(v.xraySharpen);
  RadAuxTransferGPUTB->setValue(v.gpuSlices);
  RadAuxTransferGPUMipTB->setValue(v.gpuSlices);
  RadAuxGPUMipGammaTB->setValue(Rounded(v.mipGamma * 10));
  RadAuxGPUMipBrightTB->setValue(Rounded(v.mipBright * 100));
  RadAuxTransferGPUShadeCB->setChecked(v.shadingTransfer);
  RadAuxTransferGPUSliceShadeCB->setChecked(v.shadingTransfer);
  RadAuxVolTransferMIDAgammaTB->setValue(Rounded(v.MIDAeffect * 100 + 100));
  RadVolSpecularTB->setValue(Rounded(v.FShininessFactor * RadVolSpecularTB->maximum()));
  RadVolLabelsAlphaTB->setValue(Rounded((1 - VolumeLabelsOpacity) * 100));
}

void TVolumePage::ShowEngine()
{
  const int engine = std::clamp<int>(VolumeRenderEngine, 0, 2);
  ActionVolEngine[engine]->setChecked(true);
  ToolButVolRenderEngine->setText(ActionVolEngine[engine]->text());
  ToolButVolRenderEngine->setToolTip(ActionVolEngine[engine]->text());
  const bool software = VolumeRenderEngine == vreSoftRay;
  ToolButVolRenderSel->setEnabled(software);
  RadAuxGPUMIPQualLbl->setEnabled(VolumeRenderEngine == vreGPUSlice);
  RadAuxTransferGPUMipTB->setEnabled(VolumeRenderEngine == vreGPUSlice);
  // Each bar goes with its caption.
  auto* mip = static_cast<QFormLayout*>(RenderOptTabMIP->layout());
  mip->setRowVisible(Detail_MIP_BrightTB, software);
  mip->setRowVisible(RadAuxGPUMipGammaTB, !software);
}

TRawVolume* TVolumePage::EditedVolume() const
{
  return refilling_ ? nullptr : static_cast<TRawVolume*>(EditedRecord());
}

void TVolumePage::Refill()
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  refilling_ = true;
  Fill(*v);
  refilling_ = false;
}

void TVolumePage::Edited(TRawVolume& volume, After after)
{
  // A rendering edit marks the volume changed like an edit of its other properties.
  volume.SetDirty(true, d_ChangedProperties, "");
  if (after == After::Pages) Refill();
  // Updating the actions refills the pages too.
  if (after == After::Actions) links.UpdateActionsAndMenus();
  links.DrawDisplay();
}

void TVolumePage::RadAuxChildNameEdExit()
{
  TRawVolume* v = EditedVolume();
  if (!v || !RadAuxVolNameEd->isModified()) return;
  RadAuxVolNameEd->setModified(false);
  v->name = RadAuxVolNameEd->text().toStdString();
  // The name is kept in the patients file, not in the volume's own file.
  v->SetLinkDirty(true, d_ObjectModified, "");
  links.UpdateIconArea();
}

void TVolumePage::RadAuxSamplingCBChange(QComboBox* list)
{
  if (Filling() || list->currentIndex() < 0) return;
  VoxelSampling = list->currentIndex();
  links.DrawDisplay();
}

void TVolumePage::ActionVolEngineExecute(QAction* action)
{
  const int engine = action->data().toInt();
  if (engine == VolumeRenderEngine) return;
  VolumeRenderEngine = static_cast<TVolRenderingEngine>(engine);
  // The engine enables and shows other controls.
  if (EditedVolume())
    Refill();
  else
    ShowEngine();
  links.DrawDisplay();
}

void TVolumePage::ActionVolModeExecute(QAction* action)
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  const int mode = action->data().toInt();
  if (mode == v->renderingMode) return;
  v->renderingMode = static_cast<TVolRenderingMode>(mode);
  Edited(*v, After::Actions);
}

void TVolumePage::ActionVolObjExecute(QAction* action)
{
  TRawVolume* v = EditedVolume();
  if (!v || action->data().toInt() == v->renderingObject) return;
  v->renderingObject = action->data().toInt();
  Edited(*v, After::Pages);
}

void TVolumePage::RadAuxVolIsoRBClick(int isoRender)
{
  TRawVolume* v = EditedVolume();
  if (!v || isoRender == v->isoRender) return;
  v->isoRender = isoRender;
  Edited(*v, After::Actions);
}

void TVolumePage::RadAuxPeelingTBChange(QSlider* bar)
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  v->peelingCount = bar->value();
  Edited(*v, After::Pages);
}

void TVolumePage::RadAuxXRayGammaTBChange()
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  v->xrayGamma = static_cast<float>(RadAuxXRayGammaTB->value()) / 10;
  Edited(*v, After::Pages);
}

void TVolumePage::RadAuxXRayBrightTBChange()
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  v->xrayBright = static_cast<float>(RadAuxXRayBrightTB->value()) / 100;
  Edited(*v, After::Pages);
}

void TVolumePage::RadAuxGPUMipGammaTBChange()
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  v->mipGamma = static_cast<float>(RadAuxGPUMipGammaTB->value()) / 10;
  Edited(*v, After::Pages);
}

void TVolumePage::RadAuxGPUMipBrightTBChange()
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  v->mipBright = static_cast<float>(RadAuxGPUMipBrightTB->value()) / 100;
  Edited(*v, After::Pages);
}

void TVolumePage::RadAuxTransferGPUTBChange(QSlider* bar)
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  v->gpuSlices = bar->value();
  Edited(*v, After::Pages);
}

void TVolumePage::RadAuxTransferGPUShadeCBClick(QCheckBox* box)
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  v->shadingTransfer = box->isChecked();
  Edited(*v, After::Pages);
}

void TVolumePage::RadAuxVolTransferMIDAgammaTBChange()
{
  if (Filling()) return;
  if (TRawVolume* v = EditedVolume()) {
    v->MIDAeffect = static_cast<float>(RadAuxVolTransferMIDAgammaTB->value() - 100) / 100;
    v->SetDirty(true, d_ChangedProperties, "");
  }
  links.DrawDisplay();
}

void TVolumePage::RadVolSpecularTBChange()
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  v->FShininessFactor = static_cast<float>(RadVolSpecularTB->value()) /
                        static_cast<float>(RadVolSpecularTB->maximum());
  Edited(*v, After::Display);
}

void TVolumePage::RadVolLabelsAlphaTBChange()
{
  if (Filling()) return;
  VolumeLabelsOpacity = 1 - static_cast<float>(RadVolLabelsAlphaTB->value()) / 100;
  links.DrawDisplay();
}

void TVolumePage::Detail_MIP_BrightTBChange()
{
  if (Filling()) return;
  MIPDetailBright = static_cast<float>(Detail_MIP_BrightTB->value());
  links.DrawDisplayConditional(dcpMIPBrightness, 0);
}

void TVolumePage::Detail_MIP_DepthCueCBClick()
{
  if (Filling()) return;
  MIPDepthCueOn = Detail_MIP_DepthCueCB->isChecked();
  links.DrawDisplayConditional(dcpMIPBrightness, 0);
}

void TVolumePage::Detail_MIP_DepthCueTBChange()
{
  if (Filling()) return;
  MIPDepthCue = static_cast<float>(Detail_MIP_DepthCueTB->value());
  links.DrawDisplayConditional(dcpMIPBrightness, 0);
}

void TVolumePage::ActionVolXRaySharpenExecute()
{
  TRawVolume* v = EditedVolume();
  if (!v) {
    ActionVolXRaySharpen->setChecked(!ActionVolXRaySharpen->isChecked());
    return;
  }
  v->xraySharpen = ActionVolXRaySharpen->isChecked();
  Edited(*v, After::Display);
}
