/*
 * Makes new meshes out of parts of an existing one by copying the whole mesh into its patient and
 * then deleting what does not belong to the part. The part is marked on the source before copying,
 * so the marks travel with the copy and tell it what to keep. Parts come either from the user's
 * selections or from a flood over connected triangles that uses spare mark bits. The source keeps
 * its triangles, and without a parent patient nothing is made.
 */
#include "app/objects/mesh_from_selection.h"

#include <algorithm>
#include <string>

#include "app/objects/object_create.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/mesh_types.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Bits of a triangle's group byte marking the part being gathered and the parts done.
constexpr uint8_t PartBit = 32;
constexpr uint8_t DoneBit = 64;
// Parts of this many triangles or fewer give no mesh of their own.
constexpr int32_t SmallestPart = 10;

// Gives the copy the name numbered by the patient's child count unless another child has it. After
// a deletion the count can repeat: with children 1 and 3 left, a new copy makes the count 3, which
// is taken, and the copy keeps the name it came with. The copy is already among the children, so
// it is left out of the comparison.
void NameCopy(TQXPatient& patient, TMeshSurface& copy)
{
  const std::string counted = Format(copy.NameTemplate(), {patient.ChildCount()});
  const bool taken =
      std::any_of(patient.Children.begin(), patient.Children.end(),
                  [&](const auto& c) { return c.get() != &copy && c->name == counted; });
  if (!taken) copy.name = counted;
}

TMeshSurface& AddCopy(TQXPatient& patient, const TMeshSurface& aMesh)
{
  // The patient owns the new record; callers get only a reference to it.
  auto& copy = *static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  NameCopy(patient, copy);
  NextCreationColor();
  copy.CopyDataFrom(aMesh);
  return copy;
}

// A copy that is not 2-manifold is told and, when the settings say so, repaired.
void CheckManifold(TMeshSurface& mesh)
{
  // Below 0 the check ran out of memory, 0 means 2-manifold, and above 0 the mesh is not.
  int32_t result = 0;
  // A check runs to its end: no Stop.
  RunLongProcess([&](TLongProcessStruct& s) { result = mesh.TestManifold(s.gauge, {}); }, {},
                 {.message = " Checking mesh... ", .butCaption = ""});
  if (result < 0) {
    MainServices().PostToConsole("Mesh topology could not be checked. Not enough memory.", 1, -1);
  } else if (result > 0) {
    MainServices().PostToConsole(
        "This mesh is not 2-manifold. Some functions are not supported. Try [Repair Mesh].", 2, -1);
    if (AutoCorrectMeshTopology) mesh.FixNonManifold(4, nullptr);
  }
}

TMeshSurface* CopyActiveSelection(TQXPatient& patient, const TMeshSurface& aMesh)
{
  // Tested before the copy is added, so an empty selection leaves no object behind and uses up no
  // colour.
  if (!aMesh.ContainsSelection(ActiveSelection)) return nullptr;
  TMeshSurface& copy = AddCopy(patient, aMesh);
  copy.DeleteInvertedSelection();
  // The copy now consists of the selected triangles alone, and their marks would otherwise show it
  // as fully selected.
  copy.ClearAllSelections();
  CheckManifold(copy);
  return &copy;
}

}  // namespace

TMeshSurface* MeshCreateFromSelection(TOpenPatients& open, TMeshSurface& aMesh)
{
  if (!aMesh.parent) return nullptr;
  TMeshSurface* copy = CopyActiveSelection(*aMesh.parent, aMesh);
  if (copy) open.SetSelected(aMesh.parent, copy);
  return copy;
}

int32_t MeshCreateFromAllSelections(TMeshSurface& aMesh)
{
  if (!aMesh.parent) return 0;
  // The copying works on the global ActiveSelection, so the loop sets it to each group in turn and
  // the user's choice is put back afterwards.
  const int32_t active = ActiveSelection;
  int32_t made = 0;
  for (int32_t group = 1; group <= MaxSelections; ++group) {
    ActiveSelection = group;
    made += CopyActiveSelection(*aMesh.parent, aMesh) != nullptr;
  }
  ActiveSelection = active;
  return made;
}

int32_t MeshCreateSeparate(TMeshSurface& aMesh)
{
  if (!aMesh.HasValidData() || !aMesh.parent) return 0;
  TWaitCursor wait;
  const auto triangles = static_cast<int32_t>(aMesh.groupingTris.size());
  int32_t made = 0;
  // Marks left from earlier work would make the search below skip triangles.
  aMesh.ClearExtSelections();
  // Each pass starts from a triangle not yet done, gathers its connected part and marks that part
  // done; a negative index means that none is left. With parts of 500 and 8 triangles there are
  // two passes, but only the first makes a mesh, and the result is 1.
  for (int32_t first = aMesh.FirstNonSelectedTri(DoneBit); first >= 0;
       first = aMesh.FirstNonSelectedTri(DoneBit)) {
    aMesh.SelectAdjacentTrianglesExtendedSel(first, triangles, PartBit);
    // The flood always reaches its seed; marking it keeps the loop finite regardless.
    aMesh.groupingTris[size_t(first)] |= PartBit;
    // A part of 11 triangles gets a mesh, one of 10 does not.
    if (aMesh.SelectionTriCount(PartBit) > SmallestPart) {
      TMeshSurface& copy = AddCopy(*aMesh.parent, aMesh);
      copy.DeleteInvertedExtSelection(PartBit);
      copy.ClearExtSelections();
      ++made;
    }
    // Done for small parts as well, or the search would find the same part again without end. It
    // also frees PartBit for the next part.
    aMesh.ChangeSelectionExt(PartBit, DoneBit);
  }
  aMesh.ClearExtSelections();
  return made;
}
