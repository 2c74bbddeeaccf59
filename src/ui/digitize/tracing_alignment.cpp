/*
 * Brings a tracing and an image into register by building movements and applying them to one or
 * the other. AlignByPoints does the placing: it scales, translates and then turns, in that order,
 * from two pairs of matching points. AutoRefine gets its two pairs by fitting a TActiveShape to
 * the image's edges and hands them to AlignByPoints. AdjustPoints uses the same edge search but
 * moves the drawing's points one by one, without moving the image. Image movements go out through
 * the TAlignMoves callbacks, while dataset movements are redone directly on the dataset.
 */
#include "ui/digitize/tracing_alignment.h"

#include <cmath>
#include <memory>
#include <vector>

#include "document/construct/point_constructions.h"
#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/patient/rad_child.h"
#include "document/patient/rad_dirty.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "ui/digitize/active_shape.h"

namespace {

// The image's lock group stays where it is while the image is placed.
class TLockSuspended {
public:
  // The constructor switches the image's lock off and the destructor resets it, so an early way
  // out of the scope restores it too. The image is held by reference and must outlive this object.
  explicit TLockSuspended(TRadChild& image) : image_(image) { image_.TempLockOff(); }
  ~TLockSuspended() { image_.ResetLock(); }
  TLockSuspended(const TLockSuspended&) = delete;
  TLockSuspended& operator=(const TLockSuspended&) = delete;

private:
  TRadChild& image_;
};

// Null when the dataset has no template, when no drawing has that name, or when the element found
// is not a TXRGraphic. Callers answer all three with GraphicNotValid.
TXRGraphic* Drawing(TRadiograph& dataset, const std::string& name)
{
  return dataset.xRType ? dynamic_cast<TXRGraphic*>(dataset.xRType->FindElement(name, xrDrawing))
                        : nullptr;
}

// The shape's range is ten times the hot zone: a setting of 5 gives 50.
int32_t SearchRange(int32_t hotZone)
{
  return static_cast<int32_t>(std::nearbyint(hotZone * 10.0));
}

}  // namespace

TAlignResult AlignByPoints(TRadiograph& dataset, TRadChild* image, TXRPoint& p1, TXRPoint& p2,
                           const TXRPoint& xp1In, const TXRPoint& xp2In,
                           const TAlignOptions& options, const TAlignMoves& moves)
{
  if (!image) return TAlignResult::NoImage;
  // Working copies, because scaling the image also moves the positions picked on it, and the
  // caller's points are const.
  TXRPoint xp1, xp2;
  xp1.CopyFrom(const_cast<TXRPoint*>(&xp1In));
  xp2.CopyFrom(const_cast<TXRPoint*>(&xp2In));
  if (!p1.GetValid() || !p2.GetValid() || !xp1.GetValid() || !xp2.GetValid())
    return TAlignResult::PointsNotValid;
  // Both distances serve as divisors below, so coinciding points in either pair are refused before
  // anything moves.
  const double dT = PointDistance3D(&p1, &p2), dI = PointDistance3D(&xp1, &xp2);
  if (dT == 0 || dI == 0) return TAlignResult::InvalidPointDistance;

  bool imageMoved = false;
  {
    TLockSuspended suspended(*image);
    if (options.resize == TAlignResize::Image) {
      // Both image points are taken back to the image's own coordinates before the scaling and
      // brought forward through the new matrix afterwards. They so stay on the same spot of the
      // picture whatever centre the scaling uses.
      const TMatrix4d inverse = MatrixInverse4x4D(image->theMatrix);
      const vectord3 i1 = MatrixTransformPoint3D({xp1.GetX(), xp1.GetY(), 0}, inverse);
      const vectord3 i2 = MatrixTransformPoint3D({xp2.GetX(), xp2.GetY(), 0}, inverse);
      // With 50 between the tracing's points and 40 between the image's, the image grows by 1.25.
      // In the Dataset case the tracing shrinks by 0.8 instead.
      auto scale = TMovement::BuildScale(mScale, nullptr, dT / dI, dT / dI, 1, 0, 0, 0);
      moves.doTheMovement(*scale, *image);
      const vectord3 w1 = MatrixTransformPoint3D(i1, image->theMatrix);
      const vectord3 w2 = MatrixTransformPoint3D(i2, image->theMatrix);
      xp1.SetXYZ(w1[0], w1[1], w1[2]);
      xp2.SetXYZ(w2[0], w2[1], w2[2]);
      imageMoved = true;
    } else if (options.resize == TAlignResize::Dataset) {
      dataset.ScaleBy(dI / dT);
      dataset.TransferTo();
    }

    if (options.translate == TAlignTarget::Image) {
      // The shift runs from xp1 to p1 when the image moves and from p1 to xp1 when the dataset
      // moves. It must follow the scaling, which can carry the points away from each other again.
      auto shift = TMovement::BuildTranslation(mTransAll, nullptr, p1.GetX() - xp1.GetX(),
                                               p1.GetY() - xp1.GetY(), 0);
      moves.doTheMovement(*shift, *image);
      imageMoved = true;
    } else {
      auto shift = TMovement::BuildTranslation(mTransAll, nullptr, xp1.GetX() - p1.GetX(),
                                               xp1.GetY() - p1.GetY(), 0);
      shift->Redo(dataset);
      dataset.TransferTo();
    }

    // Measured only after scaling and translation. The turn is about p1, where the first pair
    // already meets, so it swings the second pair into line without parting the first.
    const double theta = AngleBetweenLines2D(&xp1, &xp2, &p1, &p2);
    if (theta != 0) {
      const double cx = p1.GetX(), cy = p1.GetY();
      if (options.rotate == TAlignTarget::Image) {
        auto turn = TMovement::BuildGeneric(mRotAll, nullptr);
        // The axis is given by two points above each other, at z 0 and z 1 over p1, so the turn
        // stays in the image plane.
        turn->theMatrix = MatrixRotationAboutLine4x4D({float(cx), float(cy), 0, 1},
                                                      {float(cx), float(cy), 1, 1}, theta, false);
        moves.doTheMovement(*turn, *image);
        imageMoved = true;
      } else {
        TRotationSpec axis;
        axis.centre = {cx, cy, 0};
        axis.axis = {0, 0, 1};
        // The angle is the one that turns the image onto the tracing; turning the tracing onto the
        // image needs the opposite sign.
        axis.theta = -theta;
        axis.axisIsDirection = true;
        TMovement::BuildRotation(mRotAll, nullptr, axis)->Redo(dataset);
        dataset.TransferTo();
      }
    }
  }
  // Marked once for up to three movements, and not at all when only the dataset moved.
  if (imageMoved) image->SetLinkDirty(true, d_ObjectRepositioned, "");
  return TAlignResult::Done;
}

TAlignResult AutoRefine(TRadiograph& dataset, TRadChild* image, const TEdgeFitSettings& settings,
                        const TAlignOptions& options, const TAlignMoves& moves,
                        const TSearchSegmentView& showSegment)
{
  // The cast gives null for a missing image and for a record that is not a TRawImage, so both end
  // as NoImage.
  auto* raw = dynamic_cast<TRawImage*>(image);
  if (!raw) return TAlignResult::NoImage;
  dataset.TransferTo();
  TXRGraphic* drawing = Drawing(dataset, settings.drawing);
  if (!drawing) return TAlignResult::GraphicNotValid;
  const auto samples = drawing->GrPointsForActiveShape(-(settings.interpolate + 1));
  if (samples.size() < 2) return TAlignResult::TooFewPoints;
  // The list only borrows the points; samples owns them and has to live until AlignByPoints has
  // returned.
  std::vector<TXRPoint*> list;
  for (const auto& p : samples) list.push_back(p.get());

  TActiveShape shape;
  shape.maxRange = SearchRange(settings.hotZone);
  shape.Initialize(list);
  for (int32_t round = 0; round <= settings.repeat; ++round) {
    shape.AlignToImage(*raw, showSegment);
    // A round whose found points do not pass the check fits nothing, but the search still goes on
    // to the next round.
    if (shape.CheckFoundPoints()) shape.BestFit();
  }
  // The farthest sample gives the longest base line, so a small error in one point turns or scales
  // the result least. The last sample would not do for a closed outline, where it may lie on the
  // first. Squared distances are enough for comparing.
  size_t far = 1;
  for (size_t i = 2; i < list.size(); ++i)
    if (PointDistanceSq3D(list[0], list[i]) > PointDistanceSq3D(list[0], list[far])) far = i;
  // Each pair is one sample's place in the tracing and the same sample's place in the fitted
  // shape, so both must use the same index.
  return AlignByPoints(dataset, image, *list[0], *list[far], *shape.points[0], *shape.points[far],
                       options, moves);
}

TAlignResult AdjustPoints(TRadiograph& dataset, TRadChild* image, const TEdgeFitSettings& settings,
                          const TAlignMoves& moves, const TSearchSegmentView& showSegment)
{
  auto* raw = dynamic_cast<TRawImage*>(image);
  if (!raw) return TAlignResult::NoImage;
  dataset.TransferTo();
  TXRGraphic* drawing = Drawing(dataset, settings.drawing);
  if (!drawing) return TAlignResult::GraphicNotValid;
  const std::vector<TXRPoint*> points = drawing->ValidDigPointsOnly();
  if (points.size() < 2) return TAlignResult::TooFewPoints;

  TActiveShape shape;
  shape.maxRange = SearchRange(settings.hotZone);
  shape.Initialize(points);
  shape.AlignToImage(*raw, showSegment);
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  // The undo list has to be taken before the points move and the redo list after TransferFrom has
  // taken the new positions into the dataset. Otherwise both lists would hold the same state.
  dataset.SaveTransformCoords(snapshot->undoPList);
  // Found points run parallel to the drawing's points. A point for which no valid edge was found
  // stays where it is.
  for (size_t i = 0; i < points.size(); ++i)
    if (shape.foundPoints[i]->GetValid())
      points[i]->SetXY(shape.foundPoints[i]->GetX(), shape.foundPoints[i]->GetY());
  dataset.TransferFrom();
  dataset.SaveTransformCoords(snapshot->redoPList);
  // The points have moved already, so the snapshot is only recorded; doing it would apply it a
  // second time.
  moves.keepTheMovement(*snapshot, dataset);
  dataset.UpdateMarkers();
  return TAlignResult::Done;
}
