// The members of curves, sliding groups, areas and shapes of a dataset's template (the
// points of a curve in curve_points.cpp).
// Coordinates are lent by the dataset before each read (TransferTo) and handed back
// after each change (TransferFrom); scripts see millimetres.

#include "script/wrappers/element_members.h"

#include <cmath>
#include <limits>

#include "document/elements/area_protocol.h"
#include "document/measure/shape_model.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "script/wrappers/script_program.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// For positions only. Tangents are directions and are returned without this division.
TQXmObjectPtr Millimetres(const vectord3& v)
{
  return std::make_unique<TQXmVector>(
      vectord3{v[0] / kScriptUnitsPerMM, v[1] / kScriptUnitsPerMM, v[2] / kScriptUnitsPerMM});
}

// A point count argument of "setcount" and "distribute": 0 to 1000, else -1.
int32_t CurveCount(const TQXmParams& params)
{
  const auto* n = ArgumentOf<TQXmNumber>(params, 0);
  if (params.size() != 1 || !n) return -1;
  const int32_t count = RoundIndex(n->num);
  // Zero is a permitted count, so a failure needs a negative mark, which CurveMember tests with
  // count < 0.
  return count >= 0 && count <= 1000 ? count : -1;
}

TQXmObjectPtr CurveMember(TRadiograph& dataset, TDigSnake& curve, const std::string& name,
                          const TQXmParams& params)
{
  if (name == "count") {
    dataset.TransferTo();
    const auto count = static_cast<double>(curve.activePoints.size());
    dataset.TransferFrom();
    return MakeNumber(count);
  }
  if (name == "setcount" || name == "distribute") {
    const int32_t count = CurveCount(params);
    if (name == "distribute" && !ArgumentOf<TQXmNumber>(params, 0)) ScriptProgram().Refresh();
    // A bad count leaves before the transfers, so the curve and the dataset stay untouched.
    if (count < 0) return nullptr;
    dataset.TransferTo();
    if (name == "setcount") curve.SetNumberOfPoints(count);
    else curve.DistributePoints(count);
    dataset.TransferFrom();
    if (name == "distribute") ScriptProgram().Refresh();
    return MakeNil();
  }
  if (name == "closest" || name == "tangentat") {
    if (params.size() != 1) return nullptr;
    // The argument is read before TransferTo, because it may be a point of another dataset whose
    // GetVector lends other coordinates to the same template. Read afterwards, it could leave the
    // curve with the wrong points for the search.
    const vectord3 p = params[0]->GetVector();
    dataset.TransferTo();
    vectord3 found{0, 0, 0};
    int32_t segment = 0;
    const double x = p[0] * kScriptUnitsPerMM, y = p[1] * kScriptUnitsPerMM, z = p[2] * kScriptUnitsPerMM;
    const bool ok = name == "closest" ? curve.ClosestToCurvePt(x, y, z, found, segment)
                                      : curve.TangentAtPt(x, y, z, found);
    dataset.TransferFrom();
    // Tested after the transfers, so a search that fails passes through the same steps as one that
    // succeeds.
    if (!ok) return nullptr;
    if (name == "closest") return Millimetres(found);
    return std::make_unique<TQXmVector>(found);
  }
  return nullptr;
}

// Where a curve is projected: a mesh, image, slice or volume wrapper's record, whether
// a mesh is searched on its active selection group only (OnSelected, false when absent)
// and the plane of a slice (SlicePlane rounded, 2 when absent).
struct TProjectionTarget {
  // Borrowed from the target's wrapper. Null means that the arguments did not fit, whatever the
  // other two fields hold.
  TRadChild* record = nullptr;
  bool onSelected = false;
  int32_t slicePlane = 2;
};

// The target from the arguments from `first` on; a null record when they do not fit.
TProjectionTarget ProjectionTarget(const TQXmParams& params, size_t first)
{
  // The record is filled in last, so each early return below hands back a null record, even when
  // onSelected has been read already.
  TProjectionTarget t;
  // With first at 0 this allows 1 to 3 arguments, and with first at 1, for "projectpoint", 2 to 4.
  if (params.size() < first + 1 || params.size() > first + 3) return t;
  const auto* target = ArgumentOf<TQXmPatientObject>(params, first);
  if (!target || !(target->Has(qxmoMesh) || target->Has(qxmoImage) || target->Has(qxmoSlice) ||
                   target->Has(qxmoVolume)))
    return t;
  // The options go by position, so a slice plane can be given only after a boolean, even for a
  // slice, where the boolean concerns meshes.
  if (params.size() > first + 1) {
    const auto* onSelected = ArgumentOf<TQXmBool>(params, first + 1);
    if (!onSelected) return t;
    t.onSelected = onSelected->boolean;
  }
  if (params.size() > first + 2) {
    if (!ArgumentOf<TQXmNumber>(params, first + 2)) return t;
    t.slicePlane = RoundIndex(params[first + 2]->num);
  }
  // Done only once all arguments fit: a misfit gives null, and the record is asked for after that.
  target->CheckRecordsPresent();
  t.record = target->Record();
  return t;
}

// "project" and "projectpoint": the curve's points, or the one at an index, moved onto a
// record.
TQXmObjectPtr ProjectMember(TRadiograph& dataset, TDigSnake& curve, const std::string& name,
                            const TQXmParams& params)
{
  const bool one = name == "projectpoint";
  if (one && !ArgumentOf<TQXmNumber>(params, 0)) return nullptr;
  // For "projectpoint" the point's index takes the first place and shifts the target by one. The
  // target is settled before the transfer, so a refusal changes nothing.
  const TProjectionTarget target = ProjectionTarget(params, one ? 1 : 0);
  if (!target.record) return nullptr;
  dataset.TransferTo();
  if (one)
    curve.ProjectPoint(RoundIndex(params[0]->num), target.record, target.onSelected,
                       target.slicePlane);
  else
    curve.ProjectPoints(target.record, target.onSelected, target.slicePlane);
  dataset.TransferFrom();
  ScriptProgram().Refresh();
  return MakeNil();
}

TQXmObjectPtr SlidingGroupMember(TRadiograph& dataset, TXRSlidingGroup& group, const std::string& name,
                                 const TQXmParams& params)
{
  if (name == "count") return MakeNumber(static_cast<double>(group.points.size()));
  TXRayType* type = dataset.xRType;
  if (!type) return nullptr;
  // Searches by address and returns a double, because the rows hold doubles. As 0 is a real index,
  // -1 stands for an element that is null or not in the list.
  auto indexIn = [](const TElementOwnList& list, const TXRayElement* element) {
    for (size_t k = 0; k < list.size(); ++k)
      if (element && list[k].get() == element) return static_cast<double>(k);
    return -1.0;
  };
  if (name == "points") {
    // One row per point: its index among the digitized points, its sliding mode and the
    // index of its curve (-1 for none).
    auto rows = std::make_unique<TQXmObjectArray>();
    rows->arrayType = qxmaTVd3Array;
    // The modes and curves may be shorter than the points; a missing mode reads as 0 and a missing
    // curve as -1. A point that is third among the digitized points, with mode 1 and no curve,
    // gives {2, 1, -1}.
    for (size_t k = 0; k < group.points.size(); ++k)
      rows->aTVd3Array.push_back({indexIn(type->DigPoints, group.points[k]),
                                  k < group.slidingModes.size() ? double(group.slidingModes[k]) : 0.0,
                                  k < group.slidingCurves.size() ? indexIn(type->DigSnakes, group.slidingCurves[k])
                                                                 : -1.0});
    return rows;
  }
  if (name == "setpointsnotvalid") {
    const auto* mode = ArgumentOf<TQXmNumber>(params, 0);
    if (params.size() != 1 || !mode) return nullptr;
    const int32_t wanted = RoundIndex(mode->num);
    dataset.TransferTo();
    // The loop ends with the shorter list, so a point without a stored mode is left alone, even
    // when mode 0 is wanted.
    for (size_t k = 0; k < group.points.size() && k < group.slidingModes.size(); ++k)
      if (group.slidingModes[k] == wanted)
        if (auto* point = dynamic_cast<TXRPoint*>(group.points[k])) point->SetValid(false);
    dataset.TransferFrom();
    return MakeNil();
  }
  return nullptr;
}

}  // namespace

// Picks the branch by the wrapper's kind, then checks the element's class. Names and points have
// been dealt with by TQXmElement before the call, and null tells the script side that there is no
// such member or that it failed.
TQXmObjectPtr ElementMember(TQXmElement& wrapper, TRadiograph& dataset, const std::string& name,
                            const TQXmParams& params)
{
  TXRayElement* element = wrapper.Element();
  if (wrapper.Has(qxmoCurve))
    if (auto* curve = dynamic_cast<TDigSnake*>(element)) {
      if (name == "points") {
        // The array holds no coordinates, only the curve. CurvePointCount and CurvePointItem work
        // from it on demand, so later changes to the curve show. The curve joins the tree because
        // CurveOf needs it as a parent, beside the dataset that the copied tree brings.
        auto points = std::make_unique<TQXmObjectArray>();
        points->arrayType = qxmaTListVector;
        points->objPointer = curve;
        points->tree = wrapper.tree;
        points->AddToTree(curve);
        return points;
      }
      if (name == "project" || name == "projectpoint") return ProjectMember(dataset, *curve, name, params);
      return CurveMember(dataset, *curve, name, params);
    }
  if (wrapper.Has(qxmoSlidingGroup))
    if (auto* group = dynamic_cast<TXRSlidingGroup*>(element))
      return SlidingGroupMember(dataset, *group, name, params);
  if (wrapper.Has(qxmoArea) && name == "average")
    if (auto* area = dynamic_cast<TArea*>(element)) {
      dataset.TransferTo();
      vectord3 mean{0, 0, 0};
      if (!area->AverageOfPoints(mean[0], mean[1], mean[2])) return nullptr;
      // The mean is formed from the lent coordinates, so it needs converting to millimetres like
      // any position.
      return Millimetres(mean);
    }
  if (wrapper.Has(qxmoPCA))
    if (auto* shape = dynamic_cast<TXRPCA*>(element)) {
      if (name == "count") return MakeNumber(static_cast<double>(shape->points.size()));
      if (name == "centroidsize") {
        double size = 0;
        dataset.TransferTo();
        const bool ok = shape->CentroidSize(0, size, true);
        dataset.TransferFrom();
        if (!ok) return nullptr;
        // Returned as measured, without conversion. SetCentroidSize measures with the same call,
        // so a size read here can be passed there as the wanted one.
        return MakeNumber(size);
      }
    }
  return nullptr;
}

TQXmObjectPtr SetCentroidSize(TRadiograph& dataset, const TQXmParams& params)
{
  const auto* shapeWrapper = ArgumentOf<TQXmElement>(params, 0);
  const auto* wanted = ArgumentOf<TQXmNumber>(params, 1);
  if (params.size() != 2 || !shapeWrapper || !wanted || !shapeWrapper->Has(qxmoPCA)) return nullptr;
  auto* shape = dynamic_cast<TXRPCA*>(shapeWrapper->Element());
  if (!shape) return nullptr;
  double size = 0;
  dataset.TransferTo();
  // The size is the divisor below, so a shape of size zero must be refused: no factor could bring
  // it to the wanted size.
  if (!shape->CentroidSize(0, size, true) || size == 0) return nullptr;
  // The whole dataset is scaled, not only the shape's points. A size of 50 with 100 wanted gives
  // the factor 2.
  dataset.ScaleBy(wanted->num / size);
  ScriptProgram().Refresh();
  return MakeNil();
}

TQXmObjectPtr ProjectDigPoint(TRadiograph& dataset, TDigPoint& point, const TQXmParams& params)
{
  const auto* target = ArgumentOf<TQXmPatientObject>(params, 0);
  if (params.empty() || params.size() > 2 || !target) return nullptr;
  // A second argument must be a number for every kind of target, though only a slice uses it.
  if (params.size() == 2 && !ArgumentOf<TQXmNumber>(params, 1)) return nullptr;
  target->CheckRecordsPresent();
  TRadChild* record = target->Record();
  dataset.TransferTo();
  const vectord3 start{point.GetX(), point.GetY(), point.GetZ()};
  // Starts at the point itself, so a volume that reports no hit leaves the point where it was.
  vectord3 found = start;
  if (auto* image = dynamic_cast<TRawImage*>(record)) {
    image->ProjectPtOnPlane(start[0], start[1], start[2], found);
  } else if (auto* mesh = dynamic_cast<TMeshSurface*>(record)) {
    // NaN goes in the first component when the point has no surface direction, as it cannot be
    // mistaken for a real one. Any test for it needs isnan, because NaN compares unequal even to
    // itself.
    vectord3 direction{std::numeric_limits<double>::quiet_NaN(), 0, 0};
    if (vectord3 surface; point.calcSurfaceDir(surface)) direction = surface;
    vectord3 normal;
    mesh->ClosestToPtNN(start, direction, found, normal);
  } else if (auto* volume = dynamic_cast<TRawVolume*>(record)) {
    if (TRulerIntersection hit; volume->ClosestToPt(start[0], start[1], start[2], hit)) found = hit.coords;
  } else if (auto* slice = dynamic_cast<TVolSlice*>(record)) {
    // The default plane is 2, the same as in TProjectionTarget, so points and curves project onto
    // a slice alike.
    const int32_t plane = params.size() == 2 ? RoundIndex(params[1]->num) : 2;
    slice->ProjectPtOnPlane(start[0], start[1], start[2], plane, found);
  } else {
    // An unsuitable record leaves before the point is moved.
    return nullptr;
  }
  // The search ran in the dataset's units from start to found, so the result goes back without
  // conversion.
  point.SetX(found[0]);
  point.SetY(found[1]);
  point.SetZ(found[2]);
  dataset.TransferFrom();
  ScriptProgram().Refresh();
  return MakeNil();
}
