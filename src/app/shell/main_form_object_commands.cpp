// Opening, saving and creating meshes, point clouds, soft bodies and volumes of the
// current patient.

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "app/commands/patient_questions.h"
#include "app/objects/mesh_open.h"
#include "app/objects/object_commands.h"
#include "app/objects/object_create.h"
#include "app/objects/object_properties.h"
#include "app/objects/object_save.h"
#include "app/objects/volume_open.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree_rows.h"
#include "app/panels/property_pages.h"
#include "app/shell/main_form_properties.h"
#include "app/state/action_rules.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "ui/objects/rad_obj_prop_dlg.h"
#include "volume/record/raw_volume.h"

void TMainForm::SaveLinkedObject(TRadChild* record)
{
  bool saved = false;
  if (auto* image = dynamic_cast<TRawImage*>(record))
    saved = DoImageSave(*image);
  else if (auto* mesh = dynamic_cast<TMeshSurface*>(record))
    saved = SaveLinkedMesh(*mesh, FileQuestions(), this);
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

TObjectKind ObjectKindOf(const TRadChild& record)
{
  if (IsMesh(record)) return TObjectKind::Mesh;
  if (IsVolume(record)) return TObjectKind::Volume;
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
      const QColor c = page.CreateColor();
      tagRGBTRIPLE colour;
      colour.rgbtRed = uint8_t(c.red());
      colour.rgbtGreen = uint8_t(c.green());
      colour.rgbtBlue = uint8_t(c.blue());
      if (!CreateShapeMesh(*openPatients_, *patient, page.MeshCreateNameEd->text().toStdString(), colour, tag))
        return;
      page.SetCreateColor(ToQColor(CreationColor()));
      UpdateActionsAndMenus();
      UpdateIconArea();
      DrawDisplay();
    });
  }
}

void TMainForm::InstallObjectFileCommands()
{
  // Meshes and volumes in the object tree, the action rules and as reference objects.
  SetRecordRowKindTest(TTreeRowKind::Mesh, IsMesh);
  SetRecordRowKindTest(TTreeRowKind::Volume, IsVolume);
  AddReferenceObjectKind(IsMesh);
  AddReferenceObjectKind(IsVolume);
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

  OnAction("ActionVolumeOpen", [this] {
    repaint();
    VolumeMainOpen(*openPatients_, FileQuestions(), [this] {
      CreateNewPatient(false);
      return openPatients_->CurrentPatient != nullptr;
    });
    UpdateIconArea();
    UpdateActionsAndMenus();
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
    if (!FreezeMeshTransform(selected(), continueWithoutUndo)) return;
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
  MakeAction("ActionObjCenterToOrigin", QStringLiteral("Object to Origin"));
  OnAction("ActionObjCenterToOrigin", [this, selected] {
    if (TRadChild* record = selected()) {
      ObjectCenterToOrigin(*openPatients_, record);
      DrawDisplay();
    }
  });
}
