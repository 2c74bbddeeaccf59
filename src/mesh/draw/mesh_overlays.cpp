// Overlays of the selected mesh: the outlines of its holes, its cut line with the band
// that shows where the cut will go, and the contacts and centre of mass of a drop.

#include <cmath>
#include <exception>

#include "document/patient/patient.h"
#include "framework/graphics/graphic_info.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"

namespace {

// Hole i is drawn under pick number 40000 + i and cut point j under 50000 + j, so hole 3 is 40003.
// The two ranges stay apart for up to 10000 holes.
constexpr int32_t HolePickBase = 40000;
constexpr int32_t CutPointPickBase = 50000;

bool IsSelectedChild(const TMeshSurface& m)
{
  return m.parent && m.parent->SelectedChild == &m;
}

vector3 Single(const vectord3& p)
{
  return {float(p[0]), float(p[1]), float(p[2])};
}

// Pulls the projection's depth towards the viewer by factor on [2][2] until it ends.
class TDepthPull {
public:
  explicit TDepthPull(double factor)
  {
    ProjectionStack->PushMatrix();
    TMatrix4d p = ProjectionStack->GetMatrix();
    // Element 10 lies on the diagonal, so the index is the same for row and column order. The
    // change is made on a pushed copy, and the destructor brings the old projection back, also
    // when drawing throws.
    p[2 * 4 + 2] *= factor;
    ProjectionStack->LoadMatrix(p);
  }
  ~TDepthPull() { ProjectionStack->PopMatrix(); }
};

// Pushes the model-view stack times the mesh matrix until it ends.
class TMeshFrame {
public:
  explicit TMeshFrame(const TMatrix4d& matrix)
  {
    ModelViewStack->PushMatrix();
    ModelViewStack->MultMatrix(matrix);
  }
  ~TMeshFrame() { ModelViewStack->PopMatrix(); }
};

// A world length L in the mesh's own coordinates.
float LocalLength(double L, const TMatrix4d& inverse)
{
  // The images of (L, 0, 0) and of the origin are subtracted so that the matrix's translation
  // drops out. Only the x direction is measured, which stands for every direction when the scale
  // is uniform: under a mesh matrix that doubles sizes, L = 1 gives 0.5.
  const TVector4f a = MatrixProjectVector4S({float(L), 0, 0, 1}, inverse);
  const TVector4f o = MatrixProjectVector4S({0, 0, 0, 1}, inverse);
  return std::hypot(a[0] - o[0], a[1] - o[1], a[2] - o[2]);
}

// One band segment: three triangles over A-, A+, B+, B- meeting at B, as position and
// normal pairs appended to band.
void AddCutLineBandSegment(TV3Array& band, const vectord3& A, const vectord3& B, const vector3& rA,
                           const vector3& rB, double w)
{
  const vector3 d = Single(VectorSub3D(B, A));
  auto offset = [&](const vectord3& p, const vector3& r, double s) {
    return vector3{float(p[0] + r[0] * s), float(p[1] + r[1] * s), float(p[2] + r[2] * s)};
  };
  const vector3 aMinus = offset(A, rA, -w), aPlus = offset(A, rA, w), bMinus = offset(B, rB, -w),
                bPlus = offset(B, rB, w), b = Single(B);
  // The normals are not unit length, and they vanish when A and B coincide. The first triangle
  // takes A's ray and the other two B's.
  const vector3 nA = VectorCross3S(rA, d), nB = VectorCross3S(rB, d);
  // The order keeps all three triangles wound alike. With A = (0, 0), B = (1, 0), both rays along
  // +y and w = 1, each turns clockwise seen from +z, and the normals point to -z.
  for (const auto& [p, n] : {std::pair{aMinus, nA},
                             {aPlus, nA},
                             {b, nA},
                             {aPlus, nB},
                             {bPlus, nB},
                             {b, nB},
                             {aMinus, nB},
                             {b, nB},
                             {bMinus, nB}}) {
    band.push_back(p);
    band.push_back(n);
  }
}

}  // namespace

void TMeshSurface::DrawOglHoles()
{
  if (!showHoles || DrawPass.ShadowPass || !IsSelectedChild(*this)) return;
  // Sizes are set for 96 pixels per inch: at 144 the factor is 1.5, and the 12-pixel discs become
  // 18.
  const float ppi = float(MainFormPixelsPerInch) / 96.0f;
  TV3Array points;
  for (size_t i = 0; i < meshHoles.size(); ++i) {
    try {
      points.clear();
      for (int32_t v : meshHoles[i]) {
        const TMeshVertex& p = vertices.at(size_t(v));
        points.push_back({p.x, p.y, p.z});
      }
      // The info list may be shorter than the list of holes; a hole without an entry counts as
      // unmarked.
      const bool marked = i < meshHolesInfo.size() && meshHolesInfo[i].visible;
      SetCurrentColor4f(marked ? 1.0f : 0.5f, 0, 0, 1);
      SetPickColor(HolePickBase + int32_t(i));
      const TMeshFrame frame(theMatrix);
      {
        const TDepthPull pull(0.99999);
        TGraphicInfo pen;
        pen.penWidth = 4.0f * float(SceneUnitsPerMM) * ppi;
        pen.penUnits = 1;
        pen.penDashStyle = DashStyleSolid;
        pen.penDashFactor = 1.0f;
        pen.isFlat = true;
        // Read after the mesh frame is pushed, so the viewer's z axis comes back in the mesh's own
        // coordinates, the ones the points are in.
        const vector3 eye =
            MatrixTransformDirection3S({0, 0, 1}, MatrixInverse4x4D(ModelViewStack->GetMatrix()));
        GLDrawStyledPolyline(points, pen, eye, true);
      }
      // The outline's pull has ended with its block, so the two do not multiply. This one is
      // stronger, which puts the discs in front of the outline.
      const TDepthPull pull(0.9999);
      if (meshHolesEditMode && marked) {
        SetPickColor(HolePickBase + int32_t(i));
        glPointSize(12.0f * ppi);
        GLDrawDiscPoints(GL_POINTS, points, {1, 1, 1, 1}, {1, 0, 0, 1}, 0);
        const int32_t chosen = meshHolesDividingInfo[1];
        if (meshHolesDividingInfo[0] == int32_t(i) && chosen >= 0) {
          // The chosen entry is an index into the mesh's vertices, not a place within the hole's
          // list. Its larger disc goes over the one already drawn at that vertex.
          const TMeshVertex& p = vertices.at(size_t(chosen));
          glPointSize(18.0f * ppi);
          GLDrawDiscPoints(GL_POINTS, {{p.x, p.y, p.z}}, {0, 1, 0, 1}, {0, 0.7f, 0, 1}, 0);
        }
      }
    } catch (const std::exception&) {
      // A hole that cannot be drawn is left out; the others still are.
    }
  }
  // Placed after the loop so that the size is also reset when a hole threw halfway through its
  // discs.
  glPointSize(1.0f);
}

void TMeshSurface::DrawOglCutLine()
{
  // The stored count may exceed the points held; the smaller of the two keeps every index below
  // inside the array.
  const int32_t n = std::min<int32_t>(cutLinePtsN, int32_t(cutLineTriPts.size()));
  if (n <= 0 || !IsSelectedChild(*this)) return;
  const TMeshFrame frame(theMatrix);
  // Restores the sphere quality on every way out of the method, exceptions included.
  struct TSphereQualityScope {
    int32_t saved = SphereQuality;
    TSphereQualityScope() { SphereQuality = 1; }
    ~TSphereQualityScope() { SphereQuality = saved; }
  } quality;
  const TMatrix4d inverse = MatrixInverse4x4D(theMatrix);
  // The spheres are drawn inside the mesh frame, so their world radius is converted first;
  // otherwise the mesh's scale would change their size.
  const float markerRadius = LocalLength(0.02 * Zoom3D, inverse);
  const double w = LocalLength(MeshCutDepth, inverse);

  for (int32_t j = 0; j < n; ++j) {
    // The last point is red and the earlier ones green; a single point is therefore red.
    if (j == n - 1)
      SetCurrentColor4f(1, 0, 0, 1);
    else
      SetCurrentColor4f(0, 1, 0, 1);
    SetPickColor(CutPointPickBase + j);
    const vector3 p = Single(cutLineTriPts[size_t(j)].coords);
    GLDrawSphere(p[0], p[1], p[2], markerRadius);
  }

  SetCurrentColor4f(0, 1, 0, 1);
  // Without this the line would go on under the pick number of the last cut point.
  SetPickColor(0);
  TV3Array line;
  for (int32_t j = 0; j < n; ++j) line.push_back(Single(cutLineTriPts[size_t(j)].coords));
  glLineWidth(2.0f);
  try {
    GLDrawVertices(GL_LINE_STRIP, line);
  } catch (...) {
    glLineWidth(1.0f);
    throw;
  }
  glLineWidth(1.0f);

  SetCurrentColor4f(0.5f, 0.5f, 1, 1);
  SetPickColor(0);
  TV3Array band;
  // A segment appends nine vertices of position and normal, 18 entries. Four points make 4
  // segments when closed, 5 with both end extensions and 3 otherwise.
  band.reserve(size_t(MeshCutClosed ? n : CutLineEndExtensions ? n + 1 : n - 1) * 18);
  auto at = [&](int32_t j) -> const TMeshCutLinePt& { return cutLineTriPts[size_t(j)]; };
  // One point makes no band: the n > 1 test also keeps at(j - 1) and at(1) below within range.
  for (int32_t j = 0; n > 1 && j < n; ++j) {
    const vectord3& Pj = at(j).coords;
    const vector3 rj = Single(at(j).ray);
    if (j == n - 1) {
      // A closed cut joins the last point to the first and takes no end extensions, even when they
      // are switched on.
      if (MeshCutClosed) {
        AddCutLineBandSegment(band, Pj, at(0).coords, rj, Single(at(0).ray), w);
      } else if (CutLineEndExtensions) {
        // Mirrors the previous point through the last one, so the extension is as long as the last
        // segment: with x going from 7 to 10, it ends at 13. Both its ends use the last point's
        // ray.
        const vectord3 E = VectorAdd3D(Pj, VectorSub3D(Pj, at(j - 1).coords));
        AddCutLineBandSegment(band, Pj, E, rj, rj, w);
      }
      continue;
    }
    if (j == 0 && !MeshCutClosed && CutLineEndExtensions) {
      // The same mirroring at the start, running from S to the first point so that the band keeps
      // its direction.
      const vectord3 S = VectorSub3D(Pj, VectorSub3D(at(1).coords, Pj));
      AddCutLineBandSegment(band, S, Pj, rj, rj, w);
    }
    AddCutLineBandSegment(band, Pj, at(j + 1).coords, rj, Single(at(j + 1).ray), w);
  }
  if (!band.empty()) GLDrawLitVertices(GL_TRIANGLES, band);
}

void TMeshSurface::DrawOglDynamics()
{
  const TDrawPass& pass = DrawPass;
  if (pass.PickingPass || pass.HighlightPass || pass.ShadowPass || !DynamicsViewOn ||
      !IsSelectedChild(*this))
    return;
  if (DynamicsShowContacts) {
    SetCurrentColor4ub(255, 0, 0, 255);
    for (const TImpulse& contact : Impulses) {
      // Contact points are used as they are, with no mesh matrix pushed, whereas the centre of
      // mass further down goes through theMatrix first.
      const vector3 p = Single(contact.cpoint);
      GLDrawBox(p[0], p[1], p[2], 0.5f, 0.5f, 0.5f);
    }
  }
  if (DynamicsShowContactNormals && !Impulses.empty()) {
    const double s = Zoom3D * 0.5;
    TV3Array lines;
    lines.reserve(4 * Impulses.size());
    for (const TImpulse& contact : Impulses) {
      const vector3 n = Single(contact.cnormal);
      lines.push_back(Single(contact.cpoint));
      lines.push_back(n);
      // The line runs from the contact against its normal, by half of Zoom3D times the normal's
      // length: with Zoom3D = 10, a contact at z = 0 and normal (0, 0, 1), it ends at z = -5. Each
      // end is followed by the normal for lighting, hence four entries a contact.
      lines.push_back(Single(VectorSub3D(contact.cpoint, VectorScale3D(contact.cnormal, s))));
      lines.push_back(n);
    }
    SetCurrentColor4f(0.5f, 0.5f, 1.0f, 1.0f);
    GLDrawLitVertices(GL_LINES, lines);
  }
  if (DynamicsShowCentre) {
    const vector3 p = Single(MatrixTransformPoint3D(CG, theMatrix));
    GLDrawColoredModel(p[0], p[1], p[2], float(Zoom3D * 0.04));
  }
}
