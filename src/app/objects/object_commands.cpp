/*
 * Carries out the commands that act on one record of a patient, and hooks them and the open
 * commands to their actions. RegisterObjectCommands builds the handlers; a handler looks up the
 * selection when it runs, hands it to a function such as ObjectDuplicate or FreezeMeshTransform,
 * and then refreshes the window, which those functions leave alone. The alignments share one path:
 * PrincipalAxes fills the mesh's centroid and axes, and AlignPrincipalAxes turns them into
 * movements for DoTheMovement. The axes are stored in the mesh's own coordinates, so they are
 * mapped through the record's matrix when they are used.
 */
#include "app/objects/object_commands.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QToolButton>

#include "app/commands/command_host.h"
#include "app/commands/object_reload.h"
#include "app/commands/patient_questions.h"
#include "app/commands/tracing/object_placement.h"
#include "app/objects/cloud_commands.h"
#include "app/objects/mesh_open.h"
#include "app/objects/soft_body_commands.h"
#include "app/objects/volume_open.h"
#include "app/panels/cloud_page.h"
#include "app/panels/property_pages.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/sym_eigen3.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "softbody/soft_body.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// `except` lets a record that is already in the patient's list be named without clashing with
// itself. Names are compared exactly, so "Jaw" and "jaw" count as different.
bool NameTaken(const TQXPatient& patient, const std::string& name, const TRadChild* except)
{
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    if (patient.Child(i) != except && patient.Child(i)->name == name) return true;
  return false;
}

// The centroid and the principal axes of inertia of the mesh in its own coordinates, the
// axis of least inertia first.
void PrincipalAxes(TMeshSurface& mesh)
{
  // The centroid comes first because the tensor is taken about mesh.CG. The results stay in the
  // mesh's own fields, where AlignPrincipalAxes reads CG and eigenVectors.
  mesh.MeshCentroid(mesh.CG, false, false);
  mesh.CalcInertiaTensor(mesh.CG, false);
  T3Vectors axes{};
  vectord3 moments{};
  SymmetricEigen3x3(mesh.InertiaTensor, axes, moments);
  // Sorts indices instead of the moments themselves, so that a moment and its axis stay paired.
  // Moments 5, 2, 9 give the order 1, 0, 2: eigenValues becomes 2, 5, 9 and eigenVectors[0] is
  // axes[1].
  std::array<int, 3> order{0, 1, 2};
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return moments[size_t(a)] < moments[size_t(b)]; });
  for (size_t i = 0; i < 3; ++i) {
    mesh.eigenVectors[i] = axes[size_t(order[i])];
    mesh.eigenValues[i] = moments[size_t(order[i])];
  }
}

vectord3 WorldPoint(const TRadChild& record, const vectord3& p)
{
  return MatrixTransformPoint3D(p, record.theMatrix);
}

// The fourth component 0 keeps the matrix's translation out, as a direction has no position. A
// scale in the matrix stays in, so the result need not have length 1.
vectord3 WorldDirection(const TRadChild& record, const vectord3& d)
{
  const TVector4d w = MatrixTransformVector4D({d[0], d[1], d[2], 0}, record.theMatrix);
  return {w[0], w[1], w[2]};
}

// Turns the record about the line through centre so that its direction `from` (world)
// lies along `to`; one undo step, nothing when they are parallel already.
void TurnOnto(TOpenPatients& open, TRadChild& record, const vectord3& centre, const vectord3& from,
              const vectord3& to)
{
  // The axis is the cross product of `to` and `from`, in that order, which is why theta is negated
  // below. For from = (1, 0, 0) and to = (0, 1, 0) it is (0, 0, -1) with sine 1 and cosine 0:
  // minus 90 degrees about -z, the same turn as plus 90 about +z.
  const vectord3 axis{to[1] * from[2] - to[2] * from[1], to[2] * from[0] - to[0] * from[2],
                      to[0] * from[1] - to[1] * from[0]};
  const double sine = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  // Sine and cosine both carry the product of the two lengths, which cancels in atan2, so neither
  // vector has to be normalised first.
  const double cosine = to[0] * from[0] + to[1] * from[1] + to[2] * from[2];
  // Exactly opposite directions also have a zero sine and leave the record as it is; a principal
  // axis is a line with an arbitrary sign, so it then lies along the target already. The test also
  // keeps the divisions by sine below from dividing by zero.
  if (sine < 1e-12) return;
  TRotationSpec spec;
  spec.centre = centre;
  spec.axis = {axis[0] / sine, axis[1] / sine, axis[2] / sine};
  spec.theta = -std::atan2(sine, cosine);
  spec.axisIsDirection = true;
  const std::unique_ptr<TMovement> turn = TMovement::BuildRotation(mRotAll, nullptr, spec);
  DoTheMovement(open, *turn, record);
}

// Brings the mesh's centroid to `centre` and its first two principal axes onto `first`
// and `second` (world).
void AlignPrincipalAxes(TOpenPatients& open, TMeshSurface& mesh, const vectord3& centre,
                        const vectord3& first, const vectord3& second)
{
  // PrincipalAxes must have run on the mesh before this. Moving the centroid onto `centre` first
  // makes it the fixed point of both turns, so they do not shift it again.
  const vectord3 c = WorldPoint(mesh, mesh.CG);
  const std::unique_ptr<TMovement> move = TMovement::BuildTranslation(
      mTransAll, nullptr, centre[0] - c[0], centre[1] - c[1], centre[2] - c[2]);
  DoTheMovement(open, *move, mesh);
  TurnOnto(open, mesh, centre, WorldDirection(mesh, mesh.eigenVectors[0]), first);
  // The second axis is mapped only now, through the matrix as the first turn left it. Being
  // perpendicular to the first axis, like its target, it is turned about that axis, which
  // therefore keeps its place.
  TurnOnto(open, mesh, centre, WorldDirection(mesh, mesh.eigenVectors[1]), second);
}

}  // namespace

void ObjectAlignToAxes(TOpenPatients& open, TRadChild* aChild)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(aChild);
  if (!mesh) return;
  PrincipalAxes(*mesh);
  AlignPrincipalAxes(open, *mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

void ObjectAlignToRef(TOpenPatients& open, TRadChild* aChild)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(aChild);
  auto* reference = dynamic_cast<TMeshSurface*>(open.ReferenceObject);
  // With no reference object set the cast gives null and nothing happens.
  if (!mesh || !reference || mesh == reference) return;
  PrincipalAxes(*mesh);
  // Measuring the reference overwrites its stored centroid and axes too, although only the mesh is
  // moved.
  PrincipalAxes(*reference);
  AlignPrincipalAxes(open, *mesh, WorldPoint(*reference, reference->CG),
                     WorldDirection(*reference, reference->eigenVectors[0]),
                     WorldDirection(*reference, reference->eigenVectors[1]));
}

std::string DuplicateName(const TQXPatient& patient, const std::string& sourceName,
                          const TRadChild* except)
{
  // The suffix goes onto the whole source name, so copying "Jaw - Copy" gives "Jaw - Copy - Copy".
  // If "Jaw - Copy" and "Jaw - Copy (1)" are taken, a copy of "Jaw" becomes "Jaw - Copy (2)".
  std::string candidate = sourceName + " - Copy";
  for (int32_t n = 1; NameTaken(patient, candidate, except); ++n)
    candidate = Format("%s - Copy (%d)", {sourceName, n});
  return candidate;
}

TRadChild* ObjectDuplicate(TOpenPatients& open, TRadChild* aChild, bool setAsSelected)
{
  // The copy goes to the source's own patient, so a record without a parent cannot be duplicated.
  if (!aChild || !aChild->parent) return nullptr;
  TQXPatient& patient = *aChild->parent;
  if (auto* dataset = dynamic_cast<TXRay*>(aChild)) {
    // A dataset's copy keeps its name; its comments say it is a copy.
    auto* copy = static_cast<TXRay*>(patient.AddChild(&NewRecord<TXRay>));
    copy->CopyXRay(*dataset, true);
    copy->Comments = Format("%s - Copy", {dataset->Comments});
    copy->SetDirty(true, d_XRay_XrayNew, "");
    if (setAsSelected) open.SetSelected(&patient, copy);
    return copy;
  }
  // The kind is settled before AddChild is called, so a record of an unsupported kind leaves the
  // patient unchanged.
  TRadChild* copy = nullptr;
  if (auto* mesh = dynamic_cast<TMeshSurface*>(aChild)) {
    copy = patient.AddChild(&NewRecord<TMeshSurface>);
    copy->CopyDataFrom(*mesh);
  } else if (auto* image = dynamic_cast<TRawImage*>(aChild)) {
    auto* imageCopy = static_cast<TRawImage*>(patient.AddChild(&NewRecord<TRawImage>));
    imageCopy->CopyData(*image);
    imageCopy->PrepareTexture();
    copy = imageCopy;
  } else if (auto* slice = dynamic_cast<TVolSlice*>(aChild)) {
    // The copy keeps the path, planes, sections and attached records of the slice.
    copy = patient.AddChild(&NewRecord<TVolSlice>);
    copy->CopyDataFrom(*slice);
  } else {
    return nullptr;
  }
  // Set after the data copy, so that parent, name and file are the copy's own whatever the copying
  // brought over. The copy is already among the patient's children, hence it is passed as the
  // exception to the name test.
  copy->parent = &patient;
  copy->name = DuplicateName(patient, aChild->name, copy);
  copy->fileName.clear();
  copy->SetDirty(true, d_ObjectCreated, "");
  if (setAsSelected) open.SetSelected(&patient, copy);
  return copy;
}

void ObjectCenterToOrigin(TOpenPatients& open, TRadChild* aChild)
{
  if (!aChild) return;
  // The movement is the negated centre: a centre of (10, -4, 2) gives a translation by (-10, 4,
  // -2). No cast is made, so this works for a record of any kind.
  const TVector4f c = aChild->ObjectClipCenter(true);
  const std::unique_ptr<TMovement> move =
      TMovement::BuildTranslation(mTransAll, nullptr, -c[0], -c[1], -c[2]);
  DoTheMovement(open, *move, *aChild);
}

bool FreezeMeshTransform(TRadChild* aChild, const std::function<bool()>& continueWithoutUndo)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(aChild);
  if (!mesh) return false;
  // The snapshot has to come before FreezeTransform, which changes the state it is meant to
  // restore.
  const TReturnStruct snapshot = mesh->SnapshotForUndo({uatMeshAll}, "Freeze Transform");
  // An empty continueWithoutUndo counts as a refusal, so the mesh then stays as it is.
  if (snapshot.returnType == rtActionNoUndo && !(continueWithoutUndo && continueWithoutUndo()))
    return false;
  mesh->FreezeTransform();
  mesh->SetLinkDirty(true, d_ObjectModified, "");
  return true;
}

double ReferenceSizeFactor(const TRadChild& record, const TRadChild* reference, int what)
{
  const auto* mesh = dynamic_cast<const TMeshSurface*>(&record);
  const auto* ref = dynamic_cast<const TMeshSurface*>(reference);
  if (!mesh || !ref) return 0;
  double own = 0, other = 0;
  switch (what) {
    case 0:
      own = mesh->CentroidSize(true);
      other = ref->CentroidSize(true);
      break;
    case 1:
      own = mesh->MeshVolume();
      other = ref->MeshVolume();
      break;
    // Any value of `what` other than 0 and 1 is taken as area.
    default:
      own = mesh->MeshArea();
      other = ref->MeshArea();
      break;
  }
  // Written as negated comparisons so that a NaN is refused along with zero and negative sizes.
  if (!(own > 0) || !(other > 0)) return 0;
  const double ratio = other / own;
  // The result is a factor for lengths. A volume ratio of 8 gives the cube root 2, an area ratio
  // of 4 the square root 2, and centroid size is a length already, so its ratio is used directly.
  return what == 0 ? ratio : what == 1 ? std::cbrt(ratio) : std::sqrt(ratio);
}

namespace {

// Runs an open command; a record it opened (and selected) brings the 3D display, where
// it shows, to the front.
void OpenFor3D(TCommandContext& window, const std::function<void()>& open)
{
  // This pointer is only compared later, not followed, so it does not matter whether the record
  // still exists after the open. An open that leaves the selection as it was does not raise the
  // display.
  const TRadChild* before = SelectedRecord(window);
  open();
  const TRadChild* after = SelectedRecord(window);
  if (after && after != before) window.Show3DDisplay();
}

}  // namespace

// The handlers run long after this function has returned and hold `window` by reference, so the
// window must outlive the registered commands.
void RegisterObjectCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // "Reload from File": a volume is read and prepared for rendering again; meshes and
  // point clouds read with the gauge showing.
  commands.Register(ActionId::ActionObjectReload, [&window] {
    ActionObjectReloadExecute(window.OpenPatients(), window.FileQuestions(), [&window](TRadChild& r) {
      if (auto* volume = dynamic_cast<TRawVolume*>(&r)) return ReloadVolume(*volume, window.FileQuestions());
      auto* mesh = dynamic_cast<TMeshSurface*>(&r);
      auto* cloud = dynamic_cast<TPointCloud*>(&r);
      // Neither cast matching means another kind of record, which reloads without a gauge.
      if (!mesh && !cloud) return r.ReloadFromFile();
      // The gauge lives until the return expression has been evaluated, so it covers the whole
      // read.
      const TGaugeScope gauge(" Loading mesh... ", 0);
      return mesh ? mesh->ReloadFromFile(gauge.Bar()) : cloud->ReloadFromFile(gauge.Bar());
    });
  });

  commands.Register(ActionId::ActionMeshOpen, [&window] {
    const auto newPatient = [&window] { return window.NewPatientForObject(); };
    const auto refresh = [&window] {
      window.UpdateActionsAndMenus();
      window.UpdateIconArea();
      window.DrawDisplay();
    };
    // repaint() paints at once instead of waiting for the event loop, so the window is redrawn
    // before the open starts to block.
    window.DialogParent()->repaint();
    OpenFor3D(window, [&] {
      // The refresh is handed over instead of being run here, so OpenMeshes decides when the
      // window is updated; the volume and cloud handlers refresh after the open themselves.
      OpenMeshes(window.OpenPatients(), window.FileQuestions(), newPatient, refresh);
    });
  });

  // Makes the handler for one volume opener. `open` is copied into it because the parameter is
  // gone by the time the action runs.
  const auto openVolume = [&window](auto open) {
    return [&window, open] {
      window.DialogParent()->repaint();
      OpenFor3D(window, [&] {
        open(window.OpenPatients(), window.FileQuestions(),
             [&window] { return window.NewPatientForObject(); });
      });
      window.UpdateIconArea();
      window.UpdateActionsAndMenus();
      window.DrawDisplay();
    };
  };
  commands.Register(ActionId::ActionVolumeOpen, openVolume(VolumeMainOpen));
  commands.Register(ActionId::ActionVolumeOpenDICOMFolder, openVolume(VolumeOpenDICOMFolder));
  const auto hint = [&commands](ActionId id, const char* tip, const char* status) {
    commands.Action(id).setToolTip(QString::fromLatin1(tip));
    commands.Action(id).setStatusTip(QString::fromLatin1(status));
  };
  hint(ActionId::ActionVolumeOpen, "Open Volume", "Load volume from file.");
  hint(ActionId::ActionVolumeOpenDICOMFolder, "DICOM Files", "Load volume from DICOM files in folder.");

  QAction* crop = &commands.Action(ActionId::ActionPtCloudCrop);
  crop->setToolTip(QStringLiteral("Crop to Clipped"));
  crop->setStatusTip(QStringLiteral("Crop the Point Cloud to the clip extents."));
  commands.Register(ActionId::ActionPtCloudCrop, [&window] {
    auto* cloud = dynamic_cast<TPointCloud*>(SelectedRecord(window));
    // Another kind of record, or false from CropPointCloud, leaves the pages and the display
    // alone.
    if (!cloud || !CropPointCloud(*cloud, window.FileQuestions())) return;
    window.UpdateRadAuxPages();
    window.DrawDisplay();
  });
  // The tool button takes its text and tips from the action and triggers it when clicked, so it
  // runs the handler registered above.
  window.Pages().TabCloud->CloudCropClippedBut->setDefaultAction(crop);
  commands.Register(ActionId::ActionCloudOpen, [&window] {
    window.DialogParent()->repaint();
    OpenFor3D(window, [&] {
      OpenPointCloud(window.OpenPatients(), window.FileQuestions(),
                     [&window] { return window.NewPatientForObject(); });
    });
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  });

  // Looks the selection up when a command runs, not at registration. The handlers copy this
  // lambda, since the local itself does not outlive the function.
  const auto selected = [&window] { return SelectedRecord(window); };
  commands.Register(ActionId::ActionObjectDuplicate, [&window, selected] {
    if (!ObjectDuplicate(window.OpenPatients(), selected(), true)) return;
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionObjectUndo, [&window, selected] {
    TRadChild* record = selected();
    if (!record) return;
    {
      // The inner braces destroy the wait cursor object before the window is refreshed.
      TWaitCursor wait;
      record->ObjectUndo();
    }
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionObjFreezeTransform, [&window, selected] {
    TWaitCursor wait;
    const auto continueWithoutUndo = [&window] {
      return window.PatientQuestions().AskYesNo(
          "Not enough memory for allowing undo after this action.\r\nContinue anyway?", "");
    };
    // FreezeMeshTransform stands last because it returns false for whatever is not a mesh, a null
    // selection included; the handler then ends without a refresh.
    if (auto* cloud = dynamic_cast<TPointCloud*>(selected()))
      FreezeCloudTransform(*cloud);
    else if (auto* body = dynamic_cast<TSoftBody*>(selected())) {
      if (!FreezeSoftBodyTransform(*body, window.FileQuestions())) return;
    } else if (!FreezeMeshTransform(selected(), continueWithoutUndo))
      return;
    window.UpdateActionsAndMenus();
    // The position window shows the reset matrix, the holes window the moved outlines.
    window.OpenPatients().UpdateAllOpenWindows();
    window.DrawDisplay();
  });
  const std::pair<ActionId, void (*)(TOpenPatients&, TRadChild*)> alignments[] = {
      {ActionId::ActionObjAlignToAxes, ObjectAlignToAxes},
      {ActionId::ActionObjAlignToRef, ObjectAlignToRef}};
  // `align = align` makes a copy under the same name, because structured bindings cannot be
  // captured directly before C++20.
  for (const auto& [id, align] : alignments)
    commands.Register(id, [&window, selected, align = align] {
      if (TRadChild* record = selected()) {
        // The alignments return no result, so the display is redrawn even when they found nothing
        // to do.
        align(window.OpenPatients(), record);
        window.DrawDisplay();
      }
    });
  commands.Register(ActionId::ActionObjCenterToOrigin, [&window, selected] {
    if (TRadChild* record = selected()) {
      ObjectCenterToOrigin(window.OpenPatients(), record);
      window.DrawDisplay();
    }
  });
}
