#include "document/analysis/registration_steps.h"
#include "document/analysis/xr_supimp.h"
#include "document/construct/point_constructions.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/traced/element_transform.h"
#include "math/geometry/vector_ops.h"

namespace {

using TPointCopies = std::vector<std::unique_ptr<TXRPoint>>;

// A free point with p's name and coordinates. The registration needs copies because
// the other record may lend its coordinates to the same template.
std::unique_ptr<TXRPoint> FreeCopy(TXRPoint& p)
{
  auto c = TXRPoint::Build3D(p.GetX(), p.GetY(), p.GetZ());
  c->name = p.name;
  return c;
}

// The point of aR's template named like p, when there is one and it reads valid.
TXRPoint* Counterpart(TElementHost& aR, const TXRPoint& p)
{
  auto* o = dynamic_cast<TXRPoint*>(aR.FindElement(p.name, xrAllPoints));
  return o && o->GetValid() ? o : nullptr;
}

// Moves the free copies by the movement's matrix, as the movement moves a record.
void MoveCopies(TPointCopies& copies, const TMovement& m)
{
  TElementList list;
  for (auto& p : copies) list.push_back(p.get());
  TransformElementPoints(list, m.theMatrix);
}

std::unique_ptr<TMovement> Translation(TXRPoint& to, TXRPoint& from)
{
  return TMovement::BuildTranslation(mTransAll, nullptr, to.GetX() - from.GetX(),
                                     to.GetY() - from.GetY(), to.GetZ() - from.GetZ());
}

// Turns line o0-o1 parallel to c0-c1 about an axis through c0 (nothing when the angle
// cannot be measured).
void AppendLineTurn(TXRPoint& c0, TXRPoint& c1, TXRPoint& o0, TXRPoint& o1, TMoveList& out)
{
  double theta = 0;
  if (!LinesAngle3D(&c0, &c1, &o0, &o1, theta)) return;
  const vector3 axis = TurningAxis(VectorSub3S(PointVector3S(c1), PointVector3S(c0)),
                                   VectorSub3S(PointVector3S(o1), PointVector3S(o0)));
  out.push_back(AxisRotation(mRotAll, nullptr, PointVector3S(c0), axis, -theta));
}

// Kind 1: the bisectors of the angles at C0 and O0 made to coincide in the drawing plane.
void CentredAngle(TPointCopies& C, std::vector<TXRPoint*>& O, TMoveList& out)
{
  out.push_back(Translation(*C[0], *O[0]));
  const double a1 = AngleBetweenLines2D(C[0].get(), C[1].get(), C[0].get(), C[2].get());
  const double a2 = AngleBetweenLines2D(O[0], O[1], O[0], O[2]);
  const double a3 = AngleBetweenLines2D(C[0].get(), C[1].get(), O[0], O[1]);
  out.push_back(
      AxisRotation(mRotAll, nullptr, PointVector3S(*C[0]), {0, 0, 1}, (a1 - a2) / 2 - a3));
}

// Kind 2: the plane of O0, O1, O2 turned onto that of C0, C1, C2, then line O1-O2 onto
// line C1-C2 within it.
void PointLines(TPointCopies& C, std::vector<TXRPoint*>& O, TMoveList& out)
{
  TPointCopies P;
  for (TXRPoint* o : O) P.push_back(FreeCopy(*o));
  out.push_back(Translation(*C[0], *O[0]));
  MoveCopies(P, *out.back());
  auto v = [](std::unique_ptr<TXRPoint>& p) { return PointVector3S(*p); };
  const vector3 nC = VectorCross3S(VectorSub3S(v(C[2]), v(C[1])), VectorSub3S(v(C[0]), v(C[1])));
  const vector3 nO = VectorCross3S(VectorSub3S(v(P[2]), v(P[1])), VectorSub3S(v(P[0]), v(P[1])));
  if (const float w = VectorAngle3S(nC, nO); w != 0) {
    out.push_back(AxisRotation(mRotAll, nullptr, v(C[0]), TurningAxis(nC, nO), -w));
    MoveCopies(P, *out.back());
  }
  double theta = 0;
  if (LinesAngle3D(C[1].get(), C[2].get(), P[1].get(), P[2].get(), theta))
    out.push_back(AxisRotation(
        mRotAll, nullptr, v(C[0]),
        TurningAxis(VectorSub3S(v(C[2]), v(C[1])), VectorSub3S(v(P[2]), v(P[1]))), -theta));
}

}  // namespace

bool TXRSupimp::Movements(TElementHost& theCur, TElementHost& aR, TMoveList& moveList)
{
  theCur.TransferTo();
  std::vector<TXRPoint*> references;
  const int n = NumberOfPoints();
  if (FKind <= 2) {
    for (int i = 0; i < n; ++i)
      references.push_back(dynamic_cast<TXRPoint*>(points[static_cast<size_t>(i)]));
  } else if (auto* g = dynamic_cast<TXRGraphic*>(points[0])) {
    references = g->ValidPointsOnlyEx();
  } else if (auto* s = dynamic_cast<TXRPCA*>(points[0])) {
    references = s->ValidPointsOnlyPCA();
  }
  TPointCopies C;
  for (TXRPoint* p : references) {
    if (!p) return false;
    C.push_back(FreeCopy(*p));
  }
  if (C.empty()) return false;
  aR.TransferTo();
  std::vector<TXRPoint*> O;
  for (auto& c : C)
    if (TXRPoint* o = Counterpart(aR, *c)) O.push_back(o);
  if (O.size() < C.size()) return false;

  TMoveList out;
  if (FKind == 0) {
    out.push_back(Translation(*C[0], *O[0]));
    AppendLineTurn(*C[0], *C[1], *O[0], *O[1], out);
  } else if (FKind == 1) {
    CentredAngle(C, O, out);
  } else if (FKind == 2) {
    PointLines(C, O, out);
  } else {
    std::vector<TXRPoint*> fixed;
    for (auto& c : C) fixed.push_back(c.get());
    if (!AppendLeastSquaresFit(fixed, O, FKind >= 4, {mTransAll, mRotAll, nullptr}, out))
      return false;
  }
  for (auto& m : out) moveList.push_back(std::move(m));
  return true;
}
