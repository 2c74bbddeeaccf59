// Arrow-key steps on the 3D page: the active handle of the object widget moves the
// selected record, the pivot or both by one step, each step its own undoable movement.

#include <cmath>

#include "app/commands/object_reload.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/linalg/svd.h"
#include "mesh/model/mesh_settings.h"
#include "render/opengl_camera.h"

namespace {

constexpr double kDegrees = M_PI / 180.0;

TVector4f Point(const vector3& v)
{
  return {v[0], v[1], v[2], 1.0f};
}

vector3 Sub(const vector3& a, const vector3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

vector3 Cross(const vector3& a, const vector3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const vector3& a, const vector3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

vector3 Normalise(const vector3& v)
{
  const float l = std::sqrt(Dot(v, v));
  return l == 0 ? v : vector3{v[0] / l, v[1] / l, v[2] / l};
}

vector3 Scaled(const vector3& v, float f)
{
  return {v[0] * f, v[1] * f, v[2] * f};
}

vector3 Add(const vector3& a, const vector3& b)
{
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

vector3 Project(const vector3& p, const TMatrix4d& m)
{
  const TVector4f r = MatrixProjectVector4S(Point(p), m);
  return {r[0], r[1], r[2]};
}

TMatrix4d Translation(const vector3& t)
{
  return MatrixTranslate4x4D(MatrixIdentity4x4D(), t[0], t[1], t[2], true);
}

TMatrix4d RotationAbout(const vector3& p, const vector3& d, float a)
{
  return MatrixRotationAboutLine4x4D(Point(p), Point(d), a, true);
}

TMatrix4d RotationThrough(const vector3& p, const vector3& q, float a)
{
  return MatrixRotationAboutLine4x4D(Point(p), Point(q), a, false);
}

// The upper-left 3 x 3 block made a pure rotation: U V^T of its decomposition.
void Orthonormalise(TMatrix4d& m)
{
  T2DRealArray A(3, std::vector<double>(3));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) A[i][j] = m[4 * i + j];
  T1DRealVector w;
  T2DRealArray V;
  RealMatrixSVD(A, w, V, true);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += A[i][k] * V[j][k];
      m[4 * i + j] = sum;
    }
}

}  // namespace

void TView3D::KeyboardMove(int& key, Qt::KeyboardModifiers shift)
{
  if (!((Tool3DState >= 1 && Tool3DState <= 16) || (Tool3DState >= 40 && Tool3DState <= 65)))
    return;
  double dx = 0, dy = 0, dtheta = 0;
  switch (key) {
    case Qt::Key_Left: dx = -10, dtheta = -1; break;
    case Qt::Key_Up: dy = -10, dtheta = -1; break;
    case Qt::Key_Right: dx = 10, dtheta = 1; break;
    case Qt::Key_Down: dy = 10, dtheta = 1; break;
    default: return;
  }
  const double f = shift.testFlag(Qt::ControlModifier) ? 0.1
                   : shift.testFlag(Qt::ShiftModifier) ? 10.0
                                                        : 1.0;
  Child3DMoveKeyboard(dx * f, dy * f, dtheta * f);
  links_.drawDisplay();
  key = 0;
}

void TView3D::Child3DMoveKeyboard(double dx, double dy, double dtheta)
{
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  if (!record) return;
  SavedPivotMatrix = PivotMatrix;
  const float fdx = float(dx), fdy = float(dy), a = float(dtheta * kDegrees);
  const vector3 o = Project({0, 0, 0}, PivotMatrix);
  const std::array<vector3, 3> P{Project({1, 0, 0}, PivotMatrix), Project({0, 1, 0}, PivotMatrix),
                                 Project({0, 0, 1}, PivotMatrix)};
  const std::array<vector3, 3> A{Sub(P[0], o), Sub(P[1], o), Sub(P[2], o)};
  const TGLCameraPos& pos = camera_->cameraPos;
  const vector3 s = Add(Scaled(pos.side, fdx), Scaled(pos.up, fdy));
  const TVector4f cw = record->ObjectClipCenter(true);
  const TVector4f cl = record->ObjectClipCenter(false);
  const vector3 c{cw[0], cw[1], cw[2]}, cL{cl[0], cl[1], cl[2]};
  const TMatrix4d& M0 = record->theMatrix;
  std::array<vector3, 3> O;
  const vector3 origin = Project({0, 0, 0}, M0);
  for (int k = 0; k < 3; ++k) {
    vector3 e{0, 0, 0};
    e[k] = 1;
    O[k] = Normalise(Sub(Project(e, M0), origin));
  }
  // The window point (dx, dy) at depth 0 taken into the scene.
  auto screenPoint = [&] {
    double x = dx, y = dy, z = 0;
    UnProjectCoords(x, y, z, false);
    return vector3{float(x), float(y), float(z)};
  };
  auto planeMove = [&](const vector3& u, const vector3& v) {
    return Translation(Add(Scaled(u, Dot(s, u)), Scaled(v, Dot(s, v))));
  };
  const int32_t state = Tool3DState;
  TMatrix4d M = MatrixIdentity4x4D();
  if (state >= 1 && state <= 3) {
    M = Translation(Scaled(A[state - 1], fdx));
  } else if (state >= 4 && state <= 6) {
    const int u = state == 6 ? 1 : 0, v = state == 4 ? 1 : 2;
    M = Translation(Add(Scaled(A[u], fdx), Scaled(A[v], fdy)));
  } else if (state == 7) {
    M = Translation(s);
  } else if (state >= 8 && state <= 10) {
    M = RotationThrough(o, P[state - 8], a);
  } else if (state == 11) {
    M = RotationAbout(o, Normalise(Cross(Sub(screenPoint(), o), s)), a);
  } else if (state == 12) {
    M = RotationAbout(o, pos.eye, a);
  } else if (state == 13) {
    M = RotationAbout(c, Cross(pos.up, pos.eye), a);
  } else if (state == 14) {
    M = RotationAbout(c, pos.up, a);
  } else if (state == 15) {
    M = RotationAbout(c, pos.eye, a);
  } else if (state == 16 || (state >= 40 && state <= 47)) {
    M = RotationAbout(c, Normalise(Cross(Sub(screenPoint(), c), s)), a);
  } else if (state >= 48 && state <= 59) {
    vector3 axis{0, 0, 1};
    if (state <= 55) axis = state % 2 == 0 ? vector3{1, 0, 0} : vector3{0, 1, 0};
    M = RotationThrough(Project(cL, M0), Project(Add(cL, axis), M0), a);
  } else if (state == 60 || state == 62) {
    M = planeMove(O[0], O[2]);
  } else if (state == 61 || state == 63) {
    M = planeMove(O[1], O[2]);
  } else if (state == 64 || state == 65) {
    M = planeMove(O[0], O[1]);
  }
  MultiaxisMoveMatrix = M;
  Orthonormalise(MultiaxisMoveMatrix);
  const bool handle = state >= 1 && state <= 16;
  if (handle && (ObjTransformMode == 1 || ObjTransformMode == 2))
    PivotMatrix = MatrixMultiply4x4D(PivotMatrix, MultiaxisMoveMatrix);
  if (!handle || ObjTransformMode == 0 || ObjTransformMode == 2) {
    auto movement = TMovement::BuildGeneric(mRotAll, nullptr);
    movement->theMatrix = MultiaxisMoveMatrix;
    DoTheMovement(open_, *movement, *record);
    const TMatrixComponents parts = MatrixDecompose4x4D(MultiaxisMoveMatrix);
    const double r = 180.0 / M_PI;
    links_.statusText(
        Format("Rx: %.2f Ry: %.2f Rz: %.2f (°) dx: %.2f dy: %.2f dz: %.2f (mm)",
               {parts.angles[0] * r, parts.angles[1] * r, parts.angles[2] * r,
                parts.translation[0] / LengthUnitFactor, parts.translation[1] / LengthUnitFactor,
                parts.translation[2] / LengthUnitFactor}));
  }
}
