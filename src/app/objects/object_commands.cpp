#include "app/objects/object_commands.h"

#include <cmath>

#include "app/commands/tracing/object_placement.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"

namespace {

bool NameTaken(const TQXPatient& patient, const std::string& name, const TRadChild* except)
{
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    if (patient.Child(i) != except && patient.Child(i)->name == name) return true;
  return false;
}

}  // namespace

std::string DuplicateName(const TQXPatient& patient, const std::string& sourceName,
                          const TRadChild* except)
{
  std::string candidate = sourceName + " - Copy";
  for (int32_t n = 1; NameTaken(patient, candidate, except); ++n)
    candidate = Format("%s - Copy (%d)", {sourceName, n});
  return candidate;
}

TRadChild* ObjectDuplicate(TOpenPatients& open, TRadChild* aChild, bool setAsSelected)
{
  if (!aChild || !aChild->parent) return nullptr;
  TQXPatient& patient = *aChild->parent;
  TRadChild* copy = nullptr;
  if (auto* mesh = dynamic_cast<TMeshSurface*>(aChild)) {
    copy = patient.AddChild(&NewRecord<TMeshSurface>);
    copy->CopyDataFrom(*mesh);
  } else if (auto* image = dynamic_cast<TRawImage*>(aChild)) {
    auto* imageCopy = static_cast<TRawImage*>(patient.AddChild(&NewRecord<TRawImage>));
    imageCopy->CopyData(*image);
    imageCopy->PrepareTexture();
    copy = imageCopy;
  } else {
    return nullptr;
  }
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
  const TVector4f c = aChild->ObjectClipCenter(true);
  const std::unique_ptr<TMovement> move =
      TMovement::BuildTranslation(mTransAll, nullptr, -c[0], -c[1], -c[2]);
  DoTheMovement(open, *move, *aChild);
}

bool FreezeMeshTransform(TRadChild* aChild, const std::function<bool()>& continueWithoutUndo)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(aChild);
  if (!mesh) return false;
  const TReturnStruct snapshot = mesh->SnapshotForUndo({uatMeshAll}, "Freeze Transform");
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
    case 0: own = mesh->CentroidSize(true); other = ref->CentroidSize(true); break;
    case 1: own = mesh->MeshVolume(); other = ref->MeshVolume(); break;
    default: own = mesh->MeshArea(); other = ref->MeshArea(); break;
  }
  if (!(own > 0) || !(other > 0)) return 0;
  const double ratio = other / own;
  return what == 0 ? ratio : what == 1 ? std::cbrt(ratio) : std::sqrt(ratio);
}
