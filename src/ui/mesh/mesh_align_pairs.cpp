// Alignment on digitized point pairs, and the joint alignment of the pairs kept from
// automatic runs.

#include <QCheckBox>
#include <QListWidget>
#include <QProgressBar>
#include <QRandomGenerator>
#include <map>

#include "document/elements/movement.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/kz_controls.h"
#include "math/geometry/matrix_ops.h"
#include "math/linalg/procrustes.h"
#include "math/linalg/thin_plate_spline.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_align_frm.h"

namespace {


// The rows are read by index without a check, so `n` must not exceed points.size();
// ManualAlignButClick passes the smaller of its two point counts.
T2DRealArray Rows(const TVd3Array& points, size_t n)
{
  T2DRealArray rows;
  for (size_t i = 0; i < n; ++i) rows.push_back({points[i][0], points[i][1], points[i][2]});
  return rows;
}

// The offsets go into elements 12 to 14, the last row of a matrix stored row by row. This matches
// the rotation that ManualAlignButClick writes at [4 * r + c].
TMatrix4d Translation(double x, double y, double z)
{
  TMatrix4d m = MatrixIdentity4x4D();
  m[12] = x, m[13] = y, m[14] = z;
  return m;
}

// The correspondences of every active link of `moving` to an object of `placed`: points
// of `moving` and of the other object, each through its current matrix.
void GatherLinks(const std::vector<TglobalICPStruct>& list, const TMeshSurface* moving,
                 const std::vector<TMeshSurface*>& placed, TVd3Array& movingPts,
                 TVd3Array& fixedPts)
{
  const auto isPlaced = [&](const TMeshSurface* m) {
    return std::find(placed.begin(), placed.end(), m) != placed.end();
  };
  for (const TglobalICPStruct& e : list) {
    if (!e.active || !e.source || !e.target) continue;
    // A link counts whichever way round it was made, as long as its other end is placed. `mine`
    // and `theirs` are chosen to suit, so the output is moving against fixed in both cases.
    const bool asSource = e.source.get() == moving && isPlaced(e.target);
    const bool asTarget = e.target.get() == moving && isPlaced(e.source);
    if (!asSource && !asTarget) continue;
    const TVd3Array& mine = asSource ? e.sourcePoints : e.targetPoints;
    const TVd3Array& theirs = asSource ? e.targetPoints : e.sourcePoints;
    const TMeshSurface* other = asSource ? e.target.get() : e.source.get();
    for (size_t k = 0; k < std::min(mine.size(), theirs.size()); ++k) {
      // Both points go through the matrices of this moment, so a fit on them gives a move to add
      // to the present pose, and they must be gathered again after each movement. Points are
      // appended, so callers pass empty arrays.
      movingPts.push_back(MatrixTransformPoint3D(mine[k], moving->theMatrix));
      fixedPts.push_back(MatrixTransformPoint3D(theirs[k], other->theMatrix));
    }
  }
}

}  // namespace

// Brings the source object onto the target using points paired by index. Option 0 is a rigid fit,
// 1 adds uniform scaling, and anything above warps the mesh with a thin-plate spline. The refusals
// come before any change to the mesh.
void TMeshAlignFrm::ManualAlignButClick()
{
  const TAlignObjects o = GetAlignObjects();
  if (!CheckMeshes(o, false)) return;
  if (o.source->pinned) {
    Refuse("Object is pinned",
           "Pinned objects cannot be moved. Un-pin the object to allow movement.");
    return;
  }
  if (theSourcePoints.size() < 3 || theTargetPoints.size() < 3) {
    Refuse("Could not align meshes",
           "Manual aligning needs at least 3 Mesh Points and 3 Target Points.");
    return;
  }
  // With 5 source and 4 target points, 4 pairs are used and the fifth source point is ignored.
  const size_t n = std::min(theSourcePoints.size(), theTargetPoints.size());
  T2DRealArray A = Rows(theTargetPoints, n), B = Rows(theSourcePoints, n);
  if (ManualAlignOptionsRG->ItemIndex() < 2) {
    T2DRealArray R;
    double sizeA = 0, sizeB = 0;
    ProcrustesFit(A, B, R, sizeA, sizeB, 0);
    // Coincident points give no fit (and no rotation): nothing moves.
    if (R.size() >= 5) {
      // Rows 0 to 2 of R are the rotation, row 3 is the offset taken off first and row 4 the
      // offset added last.
      TMatrix4d rotation = MatrixIdentity4x4D();
      for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) rotation[4 * r + c] = R[r][c];
      TMatrix4d move = Translation(-R[3][0], -R[3][1], -R[3][2]);
      // A target size of 50 against a source size of 40 scales the source by 1.25. The scale
      // stands between the first offset and the rotation, so it acts about the point R[3] and not
      // about the world origin. A zero size leaves the fit rigid.
      if (ManualAlignOptionsRG->ItemIndex() == 1 && sizeA != 0 && sizeB != 0) {
        TMatrix4d scale = MatrixIdentity4x4D();
        scale[0] = scale[5] = scale[10] = sizeA / sizeB;
        move = MatrixMultiply4x4D(move, scale);
      }
      move = MatrixMultiply4x4D(MatrixMultiply4x4D(move, rotation),
                                Translation(R[4][0], R[4][1], R[4][2]));
      auto movement = TMovement::BuildGeneric(mTransAll, nullptr);
      movement->theMatrix = move;
      host_.doTheMovement(*movement, *o.source);
    }
  } else {
    T2DRealArray W, L;
    if (TPSBuildMatrix(3, B, A, W, L) != 0) {
      Refuse("Could not align meshes", "Error during TPS warping.");
    } else if (host_.takeCoordsUndo(*o.source, "Thin-Plate-Spline Warp")) {
      // Warping is switched on for this one operation. The earlier flag is put back both after a
      // normal warp and when WarpTPS throws, in which case the exception is passed on.
      const bool saved = o.source->WarpingEnabled;
      o.source->WarpingEnabled = true;
      // The warp starts from the shape of now.
      o.source->WarpPrepare();
      try {
        o.source->WarpTPS(B, W, 1.0);
      } catch (...) {
        o.source->WarpingEnabled = saved;
        throw;
      }
      o.source->WarpingEnabled = saved;
      o.source->SetDirty(true, d_ObjectModified, "");
    }
  }
  host_.poseChanged();
  if (AfterClearAll->isChecked()) {
    theSourcePoints.clear();
    theTargetPoints.clear();
    MyUpdate();
  }
  host_.drawDisplay();
}

// Keeps the last automatic result as a link for the joint alignment. It needs both objects still
// present and at least one target point; otherwise the list stays as it is.
void TMeshAlignFrm::ResultsPopRetainGlobalClick()
{
  if (!LastICPResult.source || !LastICPResult.target || LastICPResult.targetPoints.empty()) return;
  TMeshSurface* s = LastICPResult.source;
  TMeshSurface* t = LastICPResult.target;
  for (size_t i = 0; i < GlobalICPList.size(); ++i) {
    const TglobalICPStruct& e = GlobalICPList[i];
    // Two objects share one link at most, in either direction: a new B-A result replaces a kept
    // A-B. The last entry fills the hole, so the list order can change.
    if ((e.source.get() == s && e.target.get() == t) ||
        (e.source.get() == t && e.target.get() == s)) {
      GlobalICPList[i] = GlobalICPList.back();
      GlobalICPList.pop_back();
      break;
    }
  }
  TglobalICPStruct kept = LastICPResult;
  // The source points are rebuilt from the target points through the fitted matrix, so entry k of
  // one array corresponds to entry k of the other, which GatherLinks relies on.
  kept.sourcePoints.clear();
  for (const vectord3& p : kept.targetPoints)
    kept.sourcePoints.push_back(MatrixTransformPoint3D(p, kept.target2sourceMatrix));
  GlobalICPList.push_back(std::move(kept));
  RefreshGlobalList();
  host_.drawDisplay();
}

void TMeshAlignFrm::RefreshGlobalList()
{
  // Pairs whose objects were closed go.
  std::erase_if(GlobalICPList, [](const TglobalICPStruct& e) { return !e.source || !e.target; });
  // Clearing the list and setting the check states would otherwise emit the list's change signals
  // during the rebuild. Row i ends up showing GlobalICPList[i], which the delete command depends
  // on.
  const QSignalBlocker block(GlobalObjectsLB);
  GlobalObjectsLB->clear();
  for (const TglobalICPStruct& e : GlobalICPList) {
    auto* item = new QListWidgetItem(
        Q(e.source->name + " - " + e.target->name + " - " + std::to_string(e.sourcePoints.size())),
        GlobalObjectsLB);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(e.active ? Qt::Checked : Qt::Unchecked);
  }
}

void TMeshAlignFrm::GlobalMenuClick(int tag)
{
  // Tag 1 activates all links, tag 2 deactivates them, and any other value inverts each one.
  for (TglobalICPStruct& e : GlobalICPList)
    e.active = tag == 1 ? true : tag == 2 ? false : !e.active;
  RefreshGlobalList();
}

void TMeshAlignFrm::GlobalListDeleteSelClick()
{
  // currentRow() is -1 when nothing is current, hence the lower bound check.
  const int row = GlobalObjectsLB->currentRow();
  if (row >= 0 && size_t(row) < GlobalICPList.size())
    GlobalICPList.erase(GlobalICPList.begin() + row);
  RefreshGlobalList();
  host_.drawDisplay();
}

void TMeshAlignFrm::GlobalListDeleteAllClick()
{
  GlobalICPList.clear();
  RefreshGlobalList();
  host_.drawDisplay();
}

// Places the linked objects one after another, starting from the strongest link, then refits them
// for the chosen number of iterations and reports the remaining distance. The list is refreshed
// first because the loops below dereference both ends of every link.
void TMeshAlignFrm::GlobalAlignButClick()
{
  RefreshGlobalList();
  std::vector<TMeshSurface*> objects;
  const auto collect = [&](TMeshSurface* m) {
    if (std::find(objects.begin(), objects.end(), m) == objects.end()) objects.push_back(m);
  };
  const TglobalICPStruct* anchor = nullptr;
  for (const TglobalICPStruct& e : GlobalICPList) {
    if (!e.active) continue;
    collect(e.source);
    collect(e.target);
    if (!anchor || e.sourcePoints.size() > anchor->sourcePoints.size()) anchor = &e;
  }
  // Two objects imply at least one active link, so `anchor` is set from here on.
  if (objects.size() < 2) return;
  // The target of the link with the most points starts the placed set where it stands; on a tie
  // the earlier link wins.
  std::vector<TMeshSurface*> placed{anchor->target};
  const auto moveOnto = [&](TMeshSurface* o) {
    TVd3Array movingPts, fixedPts;
    GatherLinks(GlobalICPList, o, placed, movingPts, fixedPts);
    TMatrix4d m = MatrixIdentity4x4D();
    RigidAlignPoints(fixedPts, movingPts, m);
    auto movement = TMovement::BuildGeneric(mTransAll, nullptr);
    movement->theMatrix = m;
    host_.doTheMovement(*movement, *o);
    host_.poseChanged();
    host_.drawDisplay();
  };
  for (;;) {
    // The unplaced object with the heaviest links to the placed ones.
    TMeshSurface* next = nullptr;
    size_t bestWeight = 0;
    for (TMeshSurface* o : objects) {
      if (std::find(placed.begin(), placed.end(), o) != placed.end()) continue;
      TVd3Array movingPts, fixedPts;
      GatherLinks(GlobalICPList, o, placed, movingPts, fixedPts);
      // Weights add up over all links to placed objects. With B placed and links A-B 500, B-C 300
      // and A-C 200, A goes first with 500, then C with 300 + 200 = 500.
      if (movingPts.size() > bestWeight) bestWeight = movingPts.size(), next = o;
    }
    // Objects with no chain of active links to the anchor keep weight 0, so they are not moved.
    if (!next) break;
    moveOnto(next);
    placed.push_back(next);
  }
  const int iterations = GlobalIterTB->value();
  ProgressBar->setValue(0);
  // A maximum of 0 would turn the Qt progress bar into a busy indicator.
  ProgressBar->setMaximum(std::max(iterations, 1));
  {
    const TWaitCursor wait;
    for (int i = 0; i < iterations && placed.size() > 1; ++i) {
      moveOnto(placed[size_t(QRandomGenerator::global()->bounded(int(placed.size()) - 1))]);
      ProgressBar->setValue(i + 1);
    }
  }
  double sum = 0;
  size_t count = 0;
  for (const TglobalICPStruct& e : GlobalICPList) {
    if (!e.active) continue;
    for (size_t k = 0; k < std::min(e.sourcePoints.size(), e.targetPoints.size()); ++k) {
      const vectord3 a = MatrixTransformPoint3D(e.sourcePoints[k], e.source->theMatrix);
      const vectord3 b = MatrixTransformPoint3D(e.targetPoints[k], e.target->theMatrix);
      for (int c = 0; c < 3; ++c) sum += (a[c] - b[c]) * (a[c] - b[c]);
      ++count;
    }
  }
  // The mean is taken over point pairs, not coordinates: distances of 3 and 4 give sqrt((9 + 16) /
  // 2), about 3.54, before the unit conversion. Without any pair there is nothing to divide by and
  // no line is posted.
  if (count > 0)
    host_.postToConsole(Format("Root Mean Squared Distance (mm): %g.",
                               {std::sqrt(sum / double(count)) / LengthUnitFactor}));
  ProgressBar->setValue(0);
}
