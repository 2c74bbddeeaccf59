// Opening, saving and creating meshes, point clouds, soft bodies and volumes of the
// current patient.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "app/commands/file_questions.h"
#include "app/commands/patient_questions.h"
#include "app/objects/cloud_commands.h"
#include "app/objects/mesh_create.h"
#include "app/objects/mesh_open.h"
#include "app/objects/object_commands.h"
#include "app/objects/object_create.h"
#include "app/objects/object_properties.h"
#include "app/objects/object_save.h"
#include "app/objects/volume_labels.h"
#include "app/objects/volume_open.h"
#include "app/objects/volume_processing.h"
#include "app/panels/cloud_page.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/shell/cancel_long_process_form.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "ui/objects/rad_obj_prop_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"
#include "volume/slices/vol_slice.h"

void TMainForm::SaveLinkedObject(TRadChild* record)
{
  bool saved = false;
  if (auto* image = dynamic_cast<TRawImage*>(record))
    saved = DoImageSave(*image);
  else if (auto* mesh = dynamic_cast<TMeshSurface*>(record))
    saved = SaveLinkedMesh(*mesh, FileQuestions(), this);
  else if (auto* cloud = dynamic_cast<TPointCloud*>(record))
    saved = SaveLinkedCloud(*cloud, FileQuestions(), this);
  else if (auto* volume = dynamic_cast<TRawVolume*>(record))
    saved = SaveLinkedVolume(*volume, FileQuestions());
  if (!saved) return;
  UpdateIconArea();
  UpdateActionsAndMenus();
}

namespace {

bool IsMesh(const TRadChild& record)
{
  return dynamic_cast<const TMeshSurface*>(&record) != nullptr;
}

bool IsVolume(const TRadChild& record)
{
  return dynamic_cast<const TRawVolume*>(&record) != nullptr;
}

bool IsCloud(const TRadChild& record)
{
  return dynamic_cast<const TPointCloud*>(&record) != nullptr;
}

TObjectKind ObjectKindOf(const TRadChild& record)
{
  if (dynamic_cast<const TVolSlice*>(&record)) return TObjectKind::Slice;
  if (IsMesh(record)) return TObjectKind::Mesh;
  if (IsVolume(record)) return TObjectKind::Volume;
  if (IsCloud(record)) return TObjectKind::PointCloud;
  return ImageOrOtherKind(record);
}

}  // namespace

void TMainForm::ShowObjectProperties(TRadChild& record)
{
  if (!RadObjPropDlg) RadObjPropDlg = CreateForm<TRadObjPropDlg>(this);
  bool redraw = false;
  if (!ObjectProperties(*RadObjPropDlg, record, redraw)) return;
  UpdateIconArea();
  UpdateRadAuxPages();
  if (redraw) DrawDisplay();
}

namespace {

QColor ToQColor(const tagRGBTRIPLE& c)
{
  return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue);
}

tagRGBTRIPLE ToRgb(const QColor& c)
{
  tagRGBTRIPLE colour;
  colour.rgbtRed = uint8_t(c.red());
  colour.rgbtGreen = uint8_t(c.green());
  colour.rgbtBlue = uint8_t(c.blue());
  return colour;
}

}  // namespace

void TMainForm::InstallShapeCommands()
{
  TCreatePage& page = *properties_->Pages().TabCreate;
  page.SetCreateColor(ToQColor(CreationColor()));
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuCreateShapes"));
  menu->addSection(QStringLiteral("Create Shape"));
  const char* const shapes[][2] = {{"ActionShapeCube", "Cube"},
                                   {"ActionShapeSphereLow", "Sphere (80 faces)"},
                                   {"ActionShapeSphere", "Sphere (320 faces)"},
                                   {"ActionShapeSphereHigh", "Sphere (1280 faces)"},
                                   {"ActionShapeTorus", "Torus"}};
  for (int32_t tag = 0; tag < 5; ++tag) {
    QAction* action = MakeAction(shapes[tag][0], QString::fromLatin1(shapes[tag][1]), tag);
    menu->addAction(action);
    OnAction(action, [this, &page, tag] {
      TQXPatient* patient = openPatients_->CurrentPatient;
      if (!patient) return;
      if (!CreateShapeMesh(*openPatients_, *patient, page.MeshCreateNameEd->text().toStdString(),
                           ToRgb(page.CreateColor()), tag))
        return;
      page.SetCreateColor(ToQColor(CreationColor()));
      UpdateActionsAndMenus();
      UpdateIconArea();
      DrawDisplay();
    });
  }
}

void TMainForm::InstallMeshFromImageCommand()
{
  TCreatePage& page = *properties_->Pages().TabCreate;
  QAction* action = Action("ActionMeshCreateFromIm");
  action->setStatusTip(QStringLiteral("Create height field mesh from image"));
  OnAction(action, [this, &page] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    const auto* image = patient ? dynamic_cast<const TRawImage*>(patient->SelectedChild) : nullptr;
    if (!image) return;
    if (!CreateMeshFromImage(*openPatients_, *patient, *image,
                             page.MeshCreateNameEd->text().toStdString(),
                             ToRgb(page.CreateColor())))
      return;
    page.SetCreateColor(ToQColor(CreationColor()));
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });
  page.CreateMeshFromImBut->setDefaultAction(action);
}

void TMainForm::InstallMeshFromVolumeCommands()
{
  TCreatePage& page = *properties_->Pages().TabCreate;
  connect(IconListBox, &TObjectTree::RowsRebuilt, this, [this, &page] {
    page.FillVolumes(openPatients_->CurrentPatient);
    page.FillCloudSources(openPatients_->CurrentPatient);
  });
  // The creation page's volume: told when there is none to choose.
  const auto chosenVolume = [this, &page]() -> const TRawVolume* {
    const TRawVolume* volume = page.ChosenVolume(openPatients_->CurrentPatient);
    if (volume) return volume;
    FileQuestions().Message(page.MeshSelectVolumeCB->count() == 0
                                ? "There are no volumes available to create a mesh."
                                : "No volume selected. Please select a volume from the list.",
                            "", false);
    return nullptr;
  };
  const auto created = [this, &page](TMeshSurface* mesh, bool named) {
    if (!mesh) return;
    if (named) mesh->name = page.MeshCreateNameEd->text().toStdString();
    page.SetCreateColor(ToQColor(CreationColor()));
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  };
  OnAction("ActionMeshCreateFrom", [this, &page, chosenVolume, created] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    if (!patient) return;
    if (const TRawVolume* volume = chosenVolume())
      created(CreateMeshFromVolume(*openPatients_, *patient, *volume, page.MeshOptions(),
                                   ToRgb(page.CreateColor()), FileQuestions()),
              true);
  });
  MakeAction("ActionMeshCreateSeg", QStringLiteral("Create"));
  OnAction("ActionMeshCreateSeg", [this, &page, chosenVolume, created] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    if (!patient) return;
    if (const TRawVolume* volume = chosenVolume())
      created(CreateMeshFromVolumeLabel(*openPatients_, *patient, *volume,
                                        ToRgb(page.CreateColor()), FileQuestions()),
              true);
  });
  OnAction("ActionMeshCreateFromCur", [this, &page, created] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    if (!patient) return;
    const auto* volume = dynamic_cast<const TRawVolume*>(patient->SelectedChild);
    if (!volume) {
      FileQuestions().Message("No volume selected. Please select a volume to create a mesh", "",
                              false);
      return;
    }
    created(CreateMeshFromVolume(*openPatients_, *patient, *volume, page.MeshOptions(),
                                 ToRgb(page.CreateColor()), FileQuestions()),
            false);
  });
  OnAction("ActionPtCloudCreateFrom", [this, &page] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    if (!patient) return;
    const TRadChild* source = page.ChosenCloudSource(patient);
    if (!source) {
      FileQuestions().Message(
          page.PtCloudSelectSourceCB->count() == 0
              ? "There are no Volumes or Meshes available to create a Point Cloud."
              : "No Volume or Mesh selected. Please select from the list.",
          "", false);
      return;
    }
    if (!CreateCloudFrom(*openPatients_, *patient, *source, page.CloudThreshold(),
                         page.CloudCreateNameEd->text().toStdString(), ToRgb(page.CreateColor())))
      return;
    page.SetCreateColor(ToQColor(CreationColor()));
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });
  page.CreateCloudBut->setDefaultAction(Action("ActionPtCloudCreateFrom"));
  page.CreateMeshThresholdBut->setDefaultAction(Action("ActionMeshCreateFrom"));
  page.CreateMeshSegBut->setDefaultAction(Action("ActionMeshCreateSeg"));
}

void TMainForm::InstallVolumeLabelCommands(const std::function<TRawVolume*()>& volume,
                                           const TVolumeQuestions& questions)
{
  AddActionInputs([volume](TActionInputs& inputs) {
    const TRawVolume* v = volume();
    inputs.selectedVolumeHasLabels = v && v->HasLabels;
  });
  OnAction("ActionVolDeleteLabels", [this, volume, questions] {
    TRawVolume* v = volume();
    if (!v || !DeleteVolumeLabels(*v, questions)) return;
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });
  QAction* show = Action("ActionVolShowLbls");
  show->setCheckable(true);
  show->setChecked(ShowVolumeLabels);
  OnAction(show, [this, show] {
    ShowVolumeLabels = show->isChecked();
    DrawDisplay();
  });
  QAction* multi = Action("ActionVolMultiSelToggle");
  multi->setCheckable(true);
  OnAction(multi, [this, volume, questions, multi] {
    TRawVolume* v = volume();
    if (v) ToggleVolumeMultiSelection(*v, questions);
    // The check tells whether several labels may be selected, whatever was answered.
    multi->setChecked(v && !v->undoSegMode);
    UpdateActionsAndMenus();
    DrawDisplay();
  });
}

void TMainForm::InstallVolumeProcessingCommands()
{
  TVolumePage& page = *properties_->Pages().TabVolume;
  const auto volume = [this]() -> TRawVolume* {
    TQXPatient* patient = openPatients_->CurrentPatient;
    return patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
  };
  TVolumeQuestions questions;
  questions.ask = [this](const std::string& question) {
    return ShowTaskMessage(this, QString::fromStdString(question), QString(), tdiNone,
                           TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo) == mrYes;
  };
  questions.tell = [this](const std::string& message) {
    ShowTaskMessage(this, QString::fromStdString(message), QString(), tdiError, tcbClose, tcbClose);
  };
  const auto done = [this] {
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  };
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuVolFilter"));
  menu->addSection(QStringLiteral("Filter"));
  const char* const filters[][3] = {
      {"ActionVolBilateralFilter25", "De-noise", "De-noise|Apply a filter to reduce noise."},
      {"ActionVolMeanFilter", "3D Mean",
       "Mean Filter|Apply a mean filter to reduce noise and blur data."},
      {"ActionVolMedianFilter", "3D Median",
       "Median Filter|Apply a median filter to reduce noise."},
      {"ActionVolSharpenFilter", "3D Sharpen", "Sharpen Filter|Apply a 3x3x3 sharpen filter."},
      {"ActionVolLoGFilter", "Edges",
       "Edges Filter|Apply a Laplacian of Gaussian filter to detect edges."}};
  const auto hint = [](QAction* action, const char* text) {
    const QString both = QString::fromLatin1(text);
    action->setToolTip(both.section(QLatin1Char('|'), 0, 0));
    action->setStatusTip(both.section(QLatin1Char('|'), 1));
  };
  for (int32_t filter = 0; filter < 5; ++filter) {
    QAction* action = MakeAction(filters[filter][0], QString::fromLatin1(filters[filter][1]));
    hint(action, filters[filter][2]);
    menu->addAction(action);
    OnAction(action, [volume, &page, questions, done, filter] {
      if (TRawVolume* v = volume()) {
        VolumeNeighbourhoodFilter(*v, filter, page.FilterRadius(), questions);
        done();
      }
    });
  }
  QAction* invert = MakeAction("ActionVolInvertFilter", QStringLiteral("Invert"));
  hint(invert, "Invert Voxels|Invert the values of the voxels.");
  menu->addAction(invert);
  OnAction(invert, [volume, done] {
    if (TRawVolume* v = volume()) {
      VolumeInvert(*v);
      done();
    }
  });
  menu->addSeparator();
  const TLongRunner run = [](const TLongProcedure& operation, const TLongProcessStruct& params,
                             const std::string& message) {
    if (CancelLongProcessForm)
      return RunLongProcess(operation, params, QString::fromStdString(message),
                            QStringLiteral("Stop"));
    TLongProcessStruct direct = params;
    const TGaugeScope gauge(message, 0);
    direct.gauge = gauge.Bar();
    operation(direct);
    direct.gauge = nullptr;
    return direct;
  };
  const auto sliceFilter = [this, volume, run, menu](const char* name, const char* caption,
                                                     bool edges) {
    QAction* action = MakeAction(name, QString::fromLatin1(caption));
    menu->addAction(action);
    OnAction(action, [this, volume, run, edges] {
      if (TRawVolume* v = volume()) {
        VolumeSliceFilter(*v, edges, run);
        UpdateActionsAndMenus();
        DrawDisplay();
      }
    });
  };
  sliceFilter("ActionVolFilterNLMDenoise", "NLM De-noise", false);
  const std::pair<const char*, const char*> mappings[] = {
      {"ActionVolClipVoxels", "Transform Voxel Values to Range"},
      {"ActionVolConvert8bit", "Convert Voxel Values to 8 Bits"}};
  for (const auto& [name, caption] : mappings) {
    QAction* action = MakeAction(name, QString::fromLatin1(caption));
    menu->addAction(action);
    const bool toEightBits = std::string_view(name) == "ActionVolConvert8bit";
    OnAction(action, [volume, done, toEightBits] {
      if (TRawVolume* v = volume()) {
        VolumeMapValues(*v, toEightBits);
        done();
      }
    });
  }
  Action("ActionVolConvert8bit")->setToolTip(QStringLiteral("Convert to 8 bits"));
  QAction* clahe = MakeAction("ActionVolFilterCLAHE", QStringLiteral("CLAHE by Z"));
  menu->addAction(clahe);
  OnAction(clahe, [this, volume] {
    if (TRawVolume* v = volume()) {
      VolumeClaheByZ(*v);
      UpdateActionsAndMenus();
      DrawDisplay();
    }
  });
  sliceFilter("ActionVolFilterSusanEnhance", "Enhance on Edges", true);

  QAction* downsample = MakeAction("ActionVolDownsampleHalf", QStringLiteral("1/2 Size"));
  hint(downsample, "Downsample|Downsample the volume by half in each dimension.");
  OnAction(downsample, [this, volume, questions, done] {
    if (TRawVolume* v = volume()) {
      VolumeDownsample(*v, questions);
      UpdateRadAuxPages();
      done();
    }
  });
  QAction* crop = MakeAction("ActionVolCrop", QStringLiteral("Crop"));
  hint(crop, "Crop to Clipped|Crop volume to the clip extents.");
  OnAction(crop, [volume, questions, done] {
    if (TRawVolume* v = volume()) {
      VolumeCrop(*v, questions);
      done();
    }
  });
  InstallVolumeLabelCommands(volume, questions);
  page.VolumeDownsampleBut->setDefaultAction(downsample);
  page.VolumeCropClippedBut->setDefaultAction(crop);
}

void TMainForm::InstallObjectFileCommands()
{
  // Meshes, volumes and point clouds in the object tree, the action rules and as
  // reference objects.
  TTreeRowKinds& rowKinds = IconListBox->RowKinds();
  rowKinds.Set(TTreeRowKind::Mesh, IsMesh);
  rowKinds.Set(TTreeRowKind::Volume, IsVolume);
  rowKinds.Set(TTreeRowKind::PointCloud, IsCloud);
  openPatients_->AddReferenceObjectKind(IsMesh);
  openPatients_->AddReferenceObjectKind(IsVolume);
  AddActionInputs([](TActionInputs& inputs) { inputs.objectKind = ObjectKindOf; });
  OnAction("ActionMeshOpen", [this] {
    const auto newPatient = [this] {
      CreateNewPatient(false);
      return openPatients_->CurrentPatient != nullptr;
    };
    const auto refresh = [this] {
      UpdateActionsAndMenus();
      UpdateIconArea();
      DrawDisplay();
    };
    repaint();
    OpenMeshes(*openPatients_, FileQuestions(), newPatient, refresh);
  });

  const auto openVolume = [this](auto open) {
    return [this, open] {
      repaint();
      open(*openPatients_, FileQuestions(), [this] {
        CreateNewPatient(false);
        return openPatients_->CurrentPatient != nullptr;
      });
      UpdateIconArea();
      UpdateActionsAndMenus();
      DrawDisplay();
    };
  };
  OnAction("ActionVolumeOpen", openVolume(VolumeMainOpen));
  OnAction("ActionVolumeOpenDICOMFolder", openVolume(VolumeOpenDICOMFolder));

  QAction* crop = MakeAction("ActionPtCloudCrop", QStringLiteral("Crop"));
  crop->setToolTip(QStringLiteral("Crop to Clipped"));
  crop->setStatusTip(QStringLiteral("Crop the Point Cloud to the clip extents."));
  OnAction(crop, [this] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    auto* cloud = patient ? dynamic_cast<TPointCloud*>(patient->SelectedChild) : nullptr;
    if (!cloud || !CropPointCloud(*cloud, FileQuestions())) return;
    UpdateRadAuxPages();
    DrawDisplay();
  });
  properties_->Pages().TabCloud->CloudCropClippedBut->setDefaultAction(crop);
  OnAction("ActionCloudOpen", [this] {
    repaint();
    OpenPointCloud(*openPatients_, FileQuestions(), [this] {
      CreateNewPatient(false);
      return openPatients_->CurrentPatient != nullptr;
    });
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });

  const auto selected = [this]() -> TRadChild* {
    TQXPatient* patient = openPatients_->CurrentPatient;
    return patient ? patient->SelectedChild : nullptr;
  };
  OnAction("ActionObjectDuplicate", [this, selected] {
    if (!ObjectDuplicate(*openPatients_, selected(), true)) return;
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });
  OnAction("ActionObjectUndo", [this, selected] {
    TRadChild* record = selected();
    if (!record) return;
    {
      TWaitCursor wait;
      record->ObjectUndo();
    }
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  OnAction("ActionObjFreezeTransform", [this, selected] {
    TWaitCursor wait;
    const auto continueWithoutUndo = [this] {
      return PatientQuestions().AskYesNo(
          "Not enough memory for allowing undo after this action.\r\nContinue anyway?", "");
    };
    if (auto* cloud = dynamic_cast<TPointCloud*>(selected()))
      FreezeCloudTransform(*cloud);
    else if (!FreezeMeshTransform(selected(), continueWithoutUndo))
      return;
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  const std::pair<const char*, void (*)(TOpenPatients&, TRadChild*)> alignments[] = {
      {"ActionObjAlignToAxes", ObjectAlignToAxes}, {"ActionObjAlignToRef", ObjectAlignToRef}};
  MakeAction("ActionObjAlignToAxes", QStringLiteral("Align Object to Axes"));
  MakeAction("ActionObjAlignToRef", QStringLiteral("Align Object to Reference"));
  for (const auto& [name, align] : alignments)
    OnAction(name, [this, selected, align = align] {
      if (TRadChild* record = selected()) {
        align(*openPatients_, record);
        DrawDisplay();
      }
    });
  InstallShapeCommands();
  InstallMeshFromImageCommand();
  InstallMeshFromVolumeCommands();
  InstallVolumeProcessingCommands();
  MakeAction("ActionObjCenterToOrigin", QStringLiteral("Object to Origin"));
  OnAction("ActionObjCenterToOrigin", [this, selected] {
    if (TRadChild* record = selected()) {
      ObjectCenterToOrigin(*openPatients_, record);
      DrawDisplay();
    }
  });
}
