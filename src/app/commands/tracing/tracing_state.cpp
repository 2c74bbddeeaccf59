/*
 * Defines the shared variables of the tracing tools with their start values, together with the
 * function that returns them to those values.
 */
#include "app/commands/tracing/tracing_state.h"

#include "math/geometry/matrix_ops.h"

TMatrix4d GizmoMatrix = MatrixIdentity4x4D();
vectord3 PivotPoint{0.0, 0.0, 0.0};
bool PivotAutoObject = false;
std::array<float, 6> Ruler3DPoints = Ruler3DStartPoints;
int32_t PageAreaToMove = 0;
bool ShowDigitizedDots = true;
bool LockOnObjects = true;
std::vector<vector3> AreaOutline;
std::vector<vector3> PreviousAreaOutline;
bool OutlineSelectsVertices = false;

// Repeats the initializers above, so a start value changed there must be changed here too.
void ResetTracingState()
{
  GizmoMatrix = MatrixIdentity4x4D();
  PivotPoint = {0.0, 0.0, 0.0};
  PivotAutoObject = false;
  Ruler3DPoints = Ruler3DStartPoints;
  PageAreaToMove = 0;
  ShowDigitizedDots = true;
  LockOnObjects = true;
  AreaOutline.clear();
  PreviousAreaOutline.clear();
  OutlineSelectsVertices = false;
  // Both clipboard pointers are cleared together, so neither an element nor its template stays set
  // alone.
  CopiedElement = nullptr;
  CopiedElementTemplate = nullptr;
}
