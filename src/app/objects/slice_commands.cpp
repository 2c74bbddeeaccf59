/*
 * Creates slices, attaches meshes and volumes to them, cuts sections, marks voxels and turns a
 * slice to a given normal. The command handlers look up the selected record or current patient at
 * each run and do nothing without a suitable one; much of the work sits in functions that take the
 * slice or patient directly. Cutting and marking run through RunLongProcess, and a stopped run is
 * not committed. Record links replace plain pointers where a record could be closed between the
 * choice and its use. Placement matrices keep the position in elements 12 to 14.
 */
#include "app/objects/slice_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/commands/tracing/object_placement.h"
#include "app/panels/create_page.h"
#include "app/panels/property_pages.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "document/elements/movement.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/orthonormalize.h"
#include "math/geometry/rotation_builders.h"
#include "ui/slices/slice_sections_opt_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

// A null name leaves the new record's own name in place. attachTo may be null or of another type:
// only a mesh or a volume is attached, and the slice is created either way. The slice ends up
// selected, so a caller passing the selected record must read it beforehand.
TVolSlice* SliceCreate(TOpenPatients& open, TQXPatient& patient, const std::string* name,
                       TRadChild* attachTo)
{
  auto* slice = static_cast<TVolSlice*>(patient.AddChild(&NewRecord<TVolSlice>));
  if (name) slice->name = *name;
  if (dynamic_cast<TMeshSurface*>(attachTo) || dynamic_cast<TRawVolume*>(attachTo))
    slice->AddAttached(attachTo);
  open.SetSelected(&patient, slice);
  return slice;
}

bool SliceHasAttachedMesh(const TVolSlice& slice)
{
  for (const TRadChild* record : slice.theAttachedAr())
    if (dynamic_cast<const TMeshSurface*>(record)) return true;
  return false;
}

TSectionsResult SliceCreateSections(TVolSlice& slice, const TMeshSurface& mesh, int32_t steps,
                                    const TLutArray& lut, TProgressGauge* gauge)
{
  // Written as a negation so that a NaN length is refused along with zero and negative ones.
  if (!(slice.pathLength > 0)) return TSectionsResult::NoPathLength;
  const TLutArray kept = slice.sliceSectionsGroupLUT;
  // The new table is set before the cut, since CreateSlicesGroup is not given one; a stopped cut
  // puts the kept copy back.
  slice.sliceSectionsGroupLUT = lut;
  if (!slice.CreateSlicesGroup(&mesh, steps, gauge)) {
    slice.sliceSectionsGroupLUT = kept;
    return TSectionsResult::Stopped;
  }
  slice.showSectionsGroup = true;
  slice.SetLinkDirty(true, d_ObjectModified, "");
  return TSectionsResult::Made;
}

TVolSlice* MeshSliceSymmetry(TCommandContext& window, TMeshSurface* aMeshSource,
                             TMeshSurface* aMeshTarget, bool silent)
{
  TOpenPatients& open = window.OpenPatients();
  if (!aMeshSource || !open.CurrentPatient) return nullptr;
  // Without a target the reference object serves; a reference that is no mesh casts to null and is
  // refused next, as is a mesh paired with itself.
  if (!aMeshTarget) aMeshTarget = dynamic_cast<TMeshSurface*>(open.ReferenceObject);
  if (!aMeshTarget || aMeshTarget == aMeshSource) return nullptr;
  vectord4 plane;
  vectord3 origin;
  const TReturnStruct result = aMeshSource->SymmetryPlane(aMeshTarget, plane, origin);
  if (result.returnType != rtOK) {
    window.PostToConsole(result.title, 0);
    if (!silent) window.FileQuestions().Message(result.title, result.subtitle, false);
    return nullptr;
  }
  auto* slice = static_cast<TVolSlice*>(open.CurrentPatient->AddChild(&NewRecord<TVolSlice>));
  slice->name = window.Pages().TabCreate->SliceCreateNameEd->text().toStdString();
  slice->AddAttached(aMeshSource);
  slice->AddAttached(aMeshTarget);
  // The slice's +z axis is the plane normal; it sits at the plane's origin.
  TMatrix4d m;
  MatrixRotationBetween4x4D({0, 0, 1}, {plane[0], plane[1], plane[2]}, m);
  // The position goes in after the rotation is built: an origin of (10, 20, 30) fills elements 12,
  // 13 and 14 in that order.
  m[12] = origin[0], m[13] = origin[1], m[14] = origin[2];
  slice->theMatrix = m;
  window.UpdateActionsAndMenus();
  window.UpdateIconArea();
  window.DrawDisplay();
  return slice;
}

void SliceClearSections(TVolSlice& slice)
{
  slice.ClearSlicesGroup();
  slice.SetLinkDirty(true, d_ObjectModified, "");
}

namespace {

TVolSlice* SelectedSlice(TCommandContext& window)
{
  return dynamic_cast<TVolSlice*>(SelectedRecord(window));
}

// Attaches the record to the selected slice, or detaches it when attached.
void ToggleAttached(TCommandContext& window, TRadChild* record)
{
  TVolSlice* slice = SelectedSlice(window);
  if (!slice || !record) return;
  if (slice->IsAttached(record))
    slice->RemoveAttached(record);
  else
    slice->AddAttached(record);
  window.UpdateRadAuxPages();
  window.DrawDisplay();
}

// Rebuilds the attach menu: the meshes and volumes of every open patient, checked when
// attached to the selected slice; empty unless a slice is selected.
void FillAttachMenu(TCommandContext& window, QMenu& menu)
{
  // Clearing deletes the menu's own actions from the last showing, and their connections go with
  // them, so no old entry can toggle a record.
  menu.clear();
  TVolSlice* slice = SelectedSlice(window);
  if (!slice) return;
  std::vector<std::pair<TQXPatient*, TRadChild*>> meshes, volumes;
  for (TQXPatient* patient : OpenPatientsInOrder(window.OpenPatients()))
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      TRadChild* record = patient->Child(i);
      if (dynamic_cast<TMeshSurface*>(record)) meshes.emplace_back(patient, record);
      if (dynamic_cast<TRawVolume*>(record)) volumes.emplace_back(patient, record);
    }
  if (meshes.empty() && volumes.empty()) {
    menu.addSection(QStringLiteral("Nothing Attached"));
    return;
  }
  auto group = [&window, &menu, slice](const QString& title, const auto& records) {
    if (records.empty()) return;
    menu.addSection(title);
    for (const auto& [patient, record] : records) {
      QAction* item =
          menu.addAction(QString::fromStdString(patient->Title() + ": " + record->Title()));
      item->setCheckable(true);
      item->setChecked(slice->IsAttached(record));
      // The link is captured instead of the plain pointer, so an entry whose record has been
      // closed yields null, which ToggleAttached ignores.
      const TRecordLink<TRadChild> target(record);
      QObject::connect(item, &QAction::triggered, &menu,
                       [&window, target] { ToggleAttached(window, target); });
    }
  };
  group(QStringLiteral("Attached Meshes"), meshes);
  group(QStringLiteral("Attached Volumes"), volumes);
}

// Marks the voxels the selected slice covers in its first attached volume (labels
// allocated first when it has none; failing that a console error and nothing marked),
// committed as one label undo step.
void SelectVoxels(TCommandContext& window)
{
  const TWaitCursor wait;
  TVolSlice* slice = SelectedSlice(window);
  TRawVolume* volume = slice ? slice->AttachedVolume() : nullptr;
  if (!volume) return;
  if (!volume->HasLabels && !volume->AddLabels()) {
    window.PostToConsole("Could not allocate memory for segmentation of volume", 2);
    return;
  }
  // One step a path sample: the whole box is walked at every one, which takes a while.
  // Stopped, the labels are as they were.
  bool marked = false;
  // marked is captured by reference and read right after, so the work has to be finished when
  // RunLongProcess returns.
  RunLongProcess(
      [slice, volume, &marked](TLongProcessStruct& s) {
        marked = slice->SelectVoxelsInVolume(volume, s.gauge);
      },
      {}, {.message = " Selecting Voxels "});
  // A stopped run is not pushed, so it adds no undo step.
  if (marked) volume->PushLabels();
  window.DrawDisplay();
}

}  // namespace

void RegisterSlicePageCommands(TCommandRegistry& commands, TCommandContext& window)
{
  auto* attach = new QMenu(window.DialogParent());
  attach->setObjectName(QStringLiteral("PopupMenuSliceAttach"));
  // Filled at each showing rather than once, because the open patients and the selection can
  // change in between. The parent widget owns the menu.
  QObject::connect(attach, &QMenu::aboutToShow, attach,
                   [&window, attach] { FillAttachMenu(window, *attach); });
  commands.Register(ActionId::ActionSliceSelectVoxels, [&window] { SelectVoxels(window); });
  commands.Register(ActionId::ActionSliceSymmetry, [&window] {
    // A selection that is no mesh becomes null here and makes the call return at once; the null
    // target stands for the reference object.
    MeshSliceSymmetry(window, dynamic_cast<TMeshSurface*>(SelectedRecord(window)), nullptr, false);
  });
  SetControlHint(
      &commands.Action(ActionId::ActionSliceSymmetry),
      QStringLiteral("Create a symmetry plane. Requires two identical mirrored meshes."));
}

void RegisterSliceCommands(TCommandRegistry& commands, TCommandContext& window)
{
  TCreatePage& page = *window.Pages().TabCreate;
  // "Create Sections" keeps its options dialog, made at the first use.
  auto options = std::make_shared<TSliceSectionsOptDlg*>(nullptr);
  const auto refresh = [&window] {
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  commands.Register(ActionId::ActionSliceCreateCur, [&window, refresh] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    // SelectedChild is read before the new slice takes over the selection, so the record selected
    // until now is the one attached.
    SliceCreate(window.OpenPatients(), *patient, nullptr, patient->SelectedChild);
    refresh();
  });
  commands.Register(ActionId::ActionSliceCreate, [&window, &page, refresh] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    const std::string name = page.SliceCreateNameEd->text().toStdString();
    SliceCreate(window.OpenPatients(), *patient, &name, patient->SelectedChild);
    refresh();
  });
  // The action must already be registered; the button then takes its text and enabled state from
  // it and triggers it.
  page.CreateSliceBut->setDefaultAction(&commands.Action(ActionId::ActionSliceCreate));
  commands.Register(ActionId::ActionSliceCreateSections, [&window, options] {
    TVolSlice* slice = SelectedSlice(window);
    if (!slice || !SliceHasAttachedMesh(*slice)) return;
    if (!*options) *options = CreateForm<TSliceSectionsOptDlg>(window.DialogParent());
    TSliceSectionsOptDlg& dialog = **options;
    dialog.theMeshes = slice->theAttachedAr();
    dialog.theLUT = slice->sliceSectionsGroupLUT;
    // The slice and the meshes offered may be closed while the dialog is open.
    const TRecordLink<TVolSlice> kept(slice);
    // Copied in the dialog's order, because ChosenMesh answers with an index into that list.
    const std::vector<TRecordLink<TRadChild>> offered(dialog.theMeshes.begin(),
                                                      dialog.theMeshes.end());
    if (dialog.exec() != QDialog::Accepted || !kept) return;
    const int chosen = dialog.ChosenMesh();
    if (chosen < 0 || size_t(chosen) >= offered.size()) return;
    // Attached volumes can be in the list too; the cast turns them, and a mesh closed meanwhile,
    // into null.
    const auto* mesh = dynamic_cast<const TMeshSurface*>(offered[size_t(chosen)].get());
    if (!mesh) return;
    TSectionsResult result = TSectionsResult::Made;
    {
      const TWaitCursor wait;
      RunLongProcess(
          [&](TLongProcessStruct& s) {
            result = SliceCreateSections(*slice, *mesh, dialog.NumberOfSectionTB->value(),
                                         dialog.theLUT, s.gauge);
          },
          {}, {.message = " Creating sections... "});
    }
    if (result == TSectionsResult::Stopped) return;
    if (result == TSectionsResult::NoPathLength) {
      window.FileQuestions().Message(
          "Create Sections", "The slice's path has no length: there is nothing to cut along.",
          true);
      return;
    }
    window.ChooseTool(ActionId::Action3DOrbit);
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionSliceClearSections, [&window] {
    TVolSlice* slice = SelectedSlice(window);
    if (!slice) return;
    SliceClearSections(*slice);
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionSliceCopySections, [&window] {
    TVolSlice* slice = SelectedSlice(window);
    if (!slice) return;
    // Without sections the clipboard keeps what it holds.
    const std::string text = slice->SectionDataText(-1);
    if (text.empty()) {
      window.PostToConsole("The slice has no sections to copy; the clipboard is unchanged.", 0);
      return;
    }
    QApplication::clipboard()->setText(QString::fromStdString(text));
  });
}

void SliceSetNormal(TOpenPatients& open, TVolSlice& slice, const vectord3& direction)
{
  const double length =
      std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
  // A zero or NaN length returns before the slice is touched. Otherwise the direction is scaled to
  // length 1: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
  if (!(length > 0)) return;
  const vectord3 to{direction[0] / length, direction[1] / length, direction[2] / length};

  // P: the placement with its 3 x 3 block replaced by U * V^T of its singular value
  // decomposition A = U * diag(w) * V^T.
  TMatrix4d P = slice.theMatrix;
  ReorthonormalizeRotationBlock(P);

  // N: P's rotation, then the turn of its normal onto the direction, at P's position.
  TMatrix4d rotation = P;
  // With the position left in, the turn would swing it around the world origin as well; cleared
  // here, only the axes turn, and P's position is put back below.
  rotation[12] = rotation[13] = rotation[14] = 0;
  const vectord3 normal = MatrixTransformDirection3D({0, 0, 1}, rotation);
  TMatrix4d turn = MatrixIdentity4x4D();
  MatrixRotationBetween4x4D(normal, to, turn);
  TMatrix4d N = MatrixMultiply4x4D(rotation, turn);
  for (size_t i = 12; i < 15; ++i) N[i] = P[i];

  const std::unique_ptr<TMovement> move = TMovement::BuildGeneric(mTransAll, nullptr);
  // The movement is what leads from P to N: applied after P, it gives P times the inverse of P
  // times N, which is N.
  move->theMatrix = MatrixMultiply4x4D(MatrixInverse4x4D(P), N);
  // The slice must stand at P before the movement runs, because the movement was worked out from P
  // and not from the placement passed in.
  slice.theMatrix = P;
  DoTheMovement(open, *move, slice);
}
