// The points of a dataset's curves: the "points" array of a curve and one point of it.
// Coordinates are lent by the dataset before each read (TransferTo) and handed back after
// each change (TransferFrom); scripts see millimetres.

#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "script/script_error.h"
#include "script/wrappers/script_program.h"
#include "script/wrappers/wrappers.h"

namespace {

const ResourceString SPointOnCurve{"script.SPointOnCurve", "Point %d on %s"};

// Both members are references because CurveOf either fills them or raises, so code holding this
// struct needs no null checks. It owns neither object.
struct TCurveOfPoint {
  TRadiograph& dataset;
  TDigSnake& curve;
};

// Serves the points array and the single point alike, since both reach the curve and the dataset
// through their parents.
TCurveOfPoint CurveOf(const TQXmObject& wrapper)
{
  wrapper.CheckRecordsPresent();
  auto* curve = wrapper.GetParent<TDigSnake>();
  auto* dataset = wrapper.GetParent<TRadiograph>();
  if (!curve || !dataset) throw EScriptError("The curve point belongs to no dataset");
  return {*dataset, *curve};
}

// The point at index among the curve's active points as the dataset has them.
TXROwnedPoint& PointAt(const TCurveOfPoint& owner, int32_t index)
{
  // Lending comes before the range test, so the size tested and the point returned belong to the
  // same state of the curve. With 3 active points, indexes 0 to 2 pass and 3 raises.
  owner.dataset.TransferTo();
  if (index < 0 || size_t(index) >= owner.curve.activePoints.size())
    throw EScriptError("Curve point index out of range");
  return *owner.curve.activePoints[size_t(index)];
}

vectord3 CoordsMM(const TCurveOfPoint& owner, int32_t index)
{
  TXROwnedPoint& point = PointAt(owner, index);
  return {point.GetX() / kScriptUnitsPerMM, point.GetY() / kScriptUnitsPerMM, point.GetZ() / kScriptUnitsPerMM};
}

// Sets the given coordinates (millimetres) of the point and hands them to the dataset.
void SetCoords(const TCurveOfPoint& owner, int32_t index, const double* x, const double* y, const double* z)
{
  // PointAt has already lent the dataset's coordinates, so a null x, y or z keeps the dataset's
  // own value when TransferFrom writes the point back. A bad index raises before anything changes.
  TXROwnedPoint& point = PointAt(owner, index);
  if (x) point.SetX(*x * kScriptUnitsPerMM);
  if (y) point.SetY(*y * kScriptUnitsPerMM);
  if (z) point.SetZ(*z * kScriptUnitsPerMM);
  owner.dataset.TransferFrom();
}

}  // namespace

int32_t CurvePointCount(const TQXmObjectArray& array)
{
  const TCurveOfPoint owner = CurveOf(array);
  owner.dataset.TransferTo();
  return int32_t(owner.curve.activePoints.size());
}

// The index is not tested against the curve here, so a bad one shows up only when the point is
// used. The copied tree lets CurveOf find the parents later.
TQXmObjectPtr CurvePointItem(const TQXmObjectArray& array, int32_t index)
{
  auto point = std::make_unique<TQXmCurvePoint>();
  point->index = index;
  point->tree = array.tree;
  return point;
}

// From a wrapper of another type only the base part is copied, and index keeps its former value.
void TQXmCurvePoint::CopyFrom(const TQXmObject& other)
{
  TQXmObject::CopyFrom(other);
  if (const auto* point = dynamic_cast<const TQXmCurvePoint*>(&other)) index = point->index;
}

vectord3 TQXmCurvePoint::GetVector() const { return CoordsMM(CurveOf(*this), index); }

TQXmObjectPtr TQXmCurvePoint::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  const TCurveOfPoint owner = CurveOf(*this);
  if (name == "name") {
    owner.dataset.TransferTo();
    // The name is the one member that answers with a string when the index no longer fits; the
    // coordinates, the setters and the tangent raise through PointAt.
    if (index < 0 || size_t(index) >= owner.curve.activePoints.size()) return std::make_unique<TQXmString>("");
    return std::make_unique<TQXmString>(Format(SPointOnCurve.str(), {int32_t(index + 1), owner.curve.name}));
  }
  if (name == "x" || name == "y" || name == "z" || name == "coords") {
    const vectord3 coords = CoordsMM(owner, index);
    if (name == "coords") return std::make_unique<TQXmVector>(coords);
    // The character codes of x, y and z follow each other, so the difference is 0, 1 or 2, and "z"
    // picks coords[2].
    return std::make_unique<TQXmNumber>(coords[size_t(name[0] - 'x')]);
  }
  if (name == "setxyz") {
    double c[3];
    if (params.size() == 1 && ArgumentOf<TQXmVector>(params, 0)) {
      const vectord3 v = params[0]->vect;
      SetCoords(owner, index, &v[0], &v[1], &v[2]);
    } else if (params.size() == 2 || params.size() == 3) {
      // Every argument is read before SetCoords runs, so a wrong last argument changes nothing.
      // With two arguments c[2] stays unset, and the null passed in its place keeps the point's z.
      for (size_t k = 0; k < params.size(); ++k) {
        const auto* n = ArgumentOf<TQXmNumber>(params, k);
        if (!n) return nullptr;
        c[k] = n->num;
      }
      SetCoords(owner, index, &c[0], &c[1], params.size() == 3 ? &c[2] : nullptr);
    } else {
      return nullptr;
    }
    ScriptProgram().Refresh();
    return MakeNil();
  }
  if (name == "setv" || name == "setcoords") {
    if (params.size() != 1) return nullptr;
    // Copied before SetCoords lends this dataset's coordinates: the argument may be a point of
    // another dataset, and reading that one lends coordinates of its own.
    const vectord3 v = params[0]->GetVector();
    SetCoords(owner, index, &v[0], &v[1], &v[2]);
    ScriptProgram().Refresh();
    return MakeNil();
  }
  if (name == "tangent") {
    TXROwnedPoint& point = PointAt(owner, index);
    vectord3 tangent{0, 0, 0};
    // The point's coordinates go in unconverted, as the curve is in the same units. The tangent is
    // a direction, so it is not divided into millimetres either.
    if (!owner.curve.TangentAtPt(point.GetX(), point.GetY(), point.GetZ(), tangent)) return nullptr;
    return std::make_unique<TQXmVector>(tangent);
  }
  return nullptr;
}

bool TQXmCurvePoint::SetProperty(const std::string& name, const TQXmParams&, const TQXmObject& value)
{
  const TCurveOfPoint owner = CurveOf(*this);
  const double v = value.num;
  if (name == "x") SetCoords(owner, index, &v, nullptr, nullptr);
  else if (name == "y") SetCoords(owner, index, nullptr, &v, nullptr);
  else if (name == "z") SetCoords(owner, index, nullptr, nullptr, &v);
  else return false;
  ScriptProgram().Refresh();
  return true;
}
