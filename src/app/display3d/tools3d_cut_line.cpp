// The Cut Line tool on the selected mesh: a right click adds a point where the viewing
// ray meets the surface (with Ctrl it cuts the mesh along the line instead), a right drag
// adds one every 20 pixels of mouse travel, a point dragged by its marker follows the
// surface, and the point menu deletes a point or adds one after it. A ray that misses the
// mesh adds or moves nothing.

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t CutLineMinSpacing = 20;
constexpr int32_t CutPointCodeBase = 50000;

// The index of the cut-line point under the mouse, or -1.
int32_t CutPointUnderMouse()
{
  return PickedObj3D >= CutPointCodeBase && PickedObj3D < CutPointCodeBase + 10000
             ? PickedObj3D - CutPointCodeBase
             : -1;
}

}  // namespace

TMeshSurface* TView3D::SelectedMesh()
{
  TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  return dynamic_cast<TMeshSurface*>(selected);
}

void TView3D::AddCutLinePointAt(TMeshSurface& mesh, int32_t x, int32_t y)
{
  vectord3 origin{}, direction{};
  if (!EyeRay(x, y, origin, direction)) return;
  CutLastPoint = {x, y};
  mesh.AddCutLinePt(origin, direction);
}

void TView3D::CutOutlineDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  TMeshSurface* mesh = SelectedMesh();
  if (!mesh) return;
  // Ctrl is the cut along the line, which starts no drag and adds no point.
  if (keys.testFlag(Qt::ControlModifier)) {
    MouseDown3D = false;
    links_.reactions.CutAlongLine();
    return;
  }
  AddCutLinePointAt(*mesh, x, y);
  links_.reactions.DrawDisplay();
}

void TView3D::CutOutlineMove(int32_t x, int32_t y)
{
  TMeshSurface* mesh = SelectedMesh();
  if (!mesh) return;
  const int32_t dx = x - CutLastPoint[0], dy = y - CutLastPoint[1];
  if (dx * dx + dy * dy < CutLineMinSpacing * CutLineMinSpacing) return;
  AddCutLinePointAt(*mesh, x, y);
}

void TView3D::CutLinePointMove(int32_t x, int32_t y)
{
  TMeshSurface* mesh = SelectedMesh();
  vectord3 origin{}, direction{};
  if (!mesh || CutPointUnderMouse() < 0 || !EyeRay(x, y, origin, direction)) return;
  mesh->MoveCutLinePt(CutPointUnderMouse(), origin, direction);
}

void TView3D::ActionMeshCutDeletePtExecute()
{
  TMeshSurface* mesh = SelectedMesh();
  if (!mesh || CutPointUnderMouse() < 0) return;
  mesh->DeleteCutLinePt(CutPointUnderMouse());
  links_.reactions.DrawDisplay();
}

void TView3D::ActionMeshCutAddPtAfterExecute()
{
  TMeshSurface* mesh = SelectedMesh();
  if (!mesh || CutPointUnderMouse() < 0) return;
  mesh->InsertCutLinePt(CutPointUnderMouse());
  links_.reactions.DrawDisplay();
}
