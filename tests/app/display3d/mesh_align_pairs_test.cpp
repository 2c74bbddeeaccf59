// The Align Meshes window's point pairs through the real main window: the joint alignment
// of several kept pairs against poses and an error worked out by hand, the Global list's
// pop-up menu, "Move only" against "Move and scale" on a half-size copy picked with the
// Digitizer, the spline warp, the kept pairs' points drawn where a moved target holds
// them, the automatic page's scaling to the centroid size and its two selection options,
// and the picks on overlapping meshes with the pairs as the 3D view draws them.

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "app/shell/console_rows.h"
#include "framework/widgets/kz_controls.h"
#include "mesh/model/mesh_settings.h"
#include "mesh_align_window_fixture.h"

namespace {

TMatrix4d Translation(double x, double y, double z)
{
  return MatrixTranslate4x4D(MatrixIdentity4x4D(), x, y, z, true);
}

// Turned by angle about the axis through the origin, then shifted by t.
TMatrix4d Rigid(double angle, const vectord3& axis, const vectord3& t)
{
  return MatrixMultiply4x4D(MatrixRotationAxis4x4D(angle, axis[0], axis[1], axis[2]),
                            Translation(t[0], t[1], t[2]));
}

// The inverse of Rigid, built from its factors rather than by inverting a matrix.
TMatrix4d RigidInverse(double angle, const vectord3& axis, const vectord3& t)
{
  return MatrixMultiply4x4D(Translation(-t[0], -t[1], -t[2]),
                            MatrixRotationAxis4x4D(-angle, axis[0], axis[1], axis[2]));
}

// Scaled by s about c.
TMatrix4d ScaleAbout(double s, const vectord3& c)
{
  TMatrix4d scale = MatrixIdentity4x4D();
  scale[0] = scale[5] = scale[10] = s;
  return MatrixMultiply4x4D(MatrixMultiply4x4D(Translation(-c[0], -c[1], -c[2]), scale),
                            Translation(c[0], c[1], c[2]));
}

void ExpectMatrixNear(const TMatrix4d& got, const TMatrix4d& want, double tolerance,
                      const char* what)
{
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " [" << i << "]";
}

class MeshAlignPairs : public MeshAlignWindow {
protected:
  // What an automatic run of source onto target leaves (points in the target's frame and
  // the matrix that carries them into the source's), kept by the Results menu.
  void Keep(TMeshAlignFrm& w, TMeshSurface& source, TMeshSurface& target,
            const TVd3Array& targetPoints, const TMatrix4d& target2source)
  {
    w.LastICPResult.active = true;
    w.LastICPResult.source = &source;
    w.LastICPResult.target = &target;
    w.LastICPResult.targetPoints = targetPoints;
    w.LastICPResult.target2sourceMatrix = target2source;
    MenuItem(w.ResultsMenu, "ResultsPopRetainGlobal");
  }
  // A click on the radio button's mark.
  static void ClickOption(TMeshAlignFrm& w, const char* item)
  {
    auto* option = w.ManualAlignOptionsRG->findChild<QRadioButton*>(QLatin1String(item));
    ASSERT_NE(option, nullptr);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    ASSERT_TRUE(option->isChecked()) << item;
  }
  std::string LastConsoleLine()
  {
    const auto lines = ConsoleLines(Form());
    return lines.empty() ? std::string() : lines.back();
  }
};

TEST_F(MeshAlignPairs, GlobalAlignmentPlacesThreeMeshesOnTheirPairsWithTheHandWorkedError)
{
  TMeshSurface& a = AddBox({-10, -10, -10}, {10, 10, 10}, "skull");
  TMeshSurface& b = AddBox({-10, -10, -10}, {10, 10, 10}, "jaw");
  TMeshSurface& c = AddBox({-10, -10, -10}, {10, 10, 10}, "tooth");
  const TMatrix4d poseA = Rigid(0.4, {0, 0, 1}, {20, -15, 7});
  a.theMatrix = poseA;
  b.theMatrix = Rigid(0.7, {1, 0, 0}, {50, -30, 10});
  c.theMatrix = Rigid(-1.1, {0, 1, 1}, {5, 80, -20});
  Choose(b, a);
  TMeshAlignFrm& w = ShowWindow();

  // Where each pair puts its source relative to its target: B's frame is A's turned and
  // shifted by gBA, C's is B's by gCB.
  const double angBA = 0.3, angCB = -0.5;
  const vectord3 axBA{1, 2, 3}, tBA{12, -4, 9}, axCB{-2, 1, 1}, tCB{-7, 15, 3};
  const TMatrix4d gBA = Rigid(angBA, axBA, tBA), gCB = Rigid(angCB, axCB, tCB);
  // C onto A holds the same points as C onto B through B, except that they lie 1.1 times
  // as far from their centroid (5, 5, 5): a residual the rigid fits cannot remove, but
  // one that leaves C where the exact pairs put it.
  const TVd3Array onA{{0, 0, 0}, {30, 0, 0}, {0, 25, 0}, {0, 0, 20}, {12, 9, -7}, {-5, 14, 6}};
  const TVd3Array onB{{3, 1, 2}, {-20, 4, 0}, {5, -18, 3}, {2, 6, 22}, {-9, -7, -11}};
  const TVd3Array onA2{{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {0, 0, 20}};
  Keep(w, b, a, onA, gBA);  // 6 points: the anchor, its target A placed first
  Keep(w, c, b, onB, gCB);
  Keep(w, c, a, onA2, MatrixMultiply4x4D(ScaleAbout(1.1, {5, 5, 5}), MatrixMultiply4x4D(gBA, gCB)));
  ASSERT_EQ(w.GlobalObjectsLB->count(), 3);
  EXPECT_EQ(w.GlobalObjectsLB->item(1)->text(), "tooth - jaw - 5");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.GlobalObjectsLB->item(i)->checkState(), Qt::Checked);

  w.PgCtrl->setCurrentIndex(2);
  w.GlobalIterTB->setValue(20);
  const size_t stepsB = b.TotalUndo.size(), stepsC = c.TotalUndo.size();
  QTest::mouseClick(w.GlobalAlignBut, Qt::LeftButton);

  // sourcePoints * source = targetPoints * target for the exact pairs: B = gBA^-1 * A and
  // C = gCB^-1 * B; the anchor's target A, re-aligned on pairs that already agree, stays.
  const TMatrix4d wantB = MatrixMultiply4x4D(RigidInverse(angBA, axBA, tBA), poseA);
  const TMatrix4d wantC = MatrixMultiply4x4D(RigidInverse(angCB, axCB, tCB), wantB);
  ExpectMatrixNear(a.theMatrix, poseA, 1e-6, "A");
  ExpectMatrixNear(b.theMatrix, wantB, 1e-6, "B");
  ExpectMatrixNear(c.theMatrix, wantC, 1e-6, "C");
  EXPECT_GT(b.TotalUndo.size(), stepsB);
  EXPECT_GT(c.TotalUndo.size(), stepsC);
  // Only the 4 points of C onto A are off, each by 0.1 of its distance from the centroid:
  // 0.01 * (75 + 3 * 275) = 9 over 15 points, sqrt(9 / 15) / 10 mm.
  const std::string line = LastConsoleLine();
  ASSERT_EQ(line.rfind("Root Mean Squared Distance (mm): ", 0), 0u) << line;
  EXPECT_NEAR(std::stod(line.substr(33)), std::sqrt(0.6) / 10, 1e-6) << line;
  EXPECT_EQ(w.ProgressBar->value(), 0);
}

TEST_F(MeshAlignPairs, TheGlobalListMenuTicksAndDeletesItsEntries)
{
  TMeshSurface& a = AddBox({-10, -10, -10}, {10, 10, 10}, "skull");
  TMeshSurface& b = AddBox({-10, -10, -10}, {10, 10, 10}, "jaw");
  TMeshSurface& c = AddBox({-10, -10, -10}, {10, 10, 10}, "tooth");
  Choose(b, a);
  TMeshAlignFrm& w = ShowWindow();
  const TVd3Array points{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
  const TMatrix4d shift = Translation(5, 0, 0);
  Keep(w, b, a, points, shift);
  Keep(w, c, a, points, shift);
  Keep(w, c, b, points, shift);
  const auto ticks = [&w] {
    std::string t;
    for (int i = 0; i < w.GlobalObjectsLB->count(); ++i)
      t += w.GlobalObjectsLB->item(i)->checkState() == Qt::Checked ? '1' : '0';
    return t;
  };
  const auto flags = [&w] {
    std::string t;
    for (const TglobalICPStruct& e : w.GlobalICPList) t += e.active ? '1' : '0';
    return t;
  };
  EXPECT_EQ(ticks(), "111");

  MenuItem(w.GlobalListMenu, "GlobalUncheckAll");
  EXPECT_EQ(ticks(), "000");
  EXPECT_EQ(flags(), "000");
  // With every entry off the global alignment moves nothing and reports nothing.
  const TMatrix4d poseB = b.theMatrix, poseC = c.theMatrix;
  const size_t lines = ConsoleLines(Form()).size();
  QTest::mouseClick(w.GlobalAlignBut, Qt::LeftButton);
  ExpectMatrixNear(b.theMatrix, poseB, 0, "B");
  ExpectMatrixNear(c.theMatrix, poseC, 0, "C");
  EXPECT_EQ(ConsoleLines(Form()).size(), lines);

  // A tick cleared by hand is the entry's flag; Invert turns every flag over.
  MenuItem(w.GlobalListMenu, "GlobalCheckAll");
  EXPECT_EQ(flags(), "111");
  w.GlobalObjectsLB->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(flags(), "101");
  MenuItem(w.GlobalListMenu, "GlobalInvert");
  EXPECT_EQ(ticks(), "010");
  EXPECT_EQ(flags(), "010");

  // "Delete Selected" removes the highlighted line, not the ticked one.
  w.GlobalObjectsLB->setCurrentRow(2);
  MenuItem(w.GlobalListMenu, "GlobalDeleteSel");
  ASSERT_EQ(w.GlobalObjectsLB->count(), 2);
  EXPECT_EQ(w.GlobalObjectsLB->item(0)->text(), "jaw - skull - 4");
  EXPECT_EQ(w.GlobalObjectsLB->item(1)->text(), "tooth - skull - 4");
  EXPECT_EQ(ticks(), "01");
  MenuItem(w.GlobalListMenu, "GlobalDeleteAll");
  EXPECT_EQ(w.GlobalObjectsLB->count(), 0);
  EXPECT_TRUE(w.GlobalICPList.empty());

  // Keeping a pair of the same two meshes the other way round replaces the first: the
  // last entry takes its place and the new one goes to the end.
  Keep(w, b, a, points, shift);
  Keep(w, c, a, points, shift);
  Keep(w, a, b, {{1, 2, 3}}, shift);
  ASSERT_EQ(w.GlobalObjectsLB->count(), 2);
  EXPECT_EQ(w.GlobalObjectsLB->item(0)->text(), "tooth - skull - 4");
  EXPECT_EQ(w.GlobalObjectsLB->item(1)->text(), "skull - jaw - 1");
}

// A half-size copy of the target, turned and shifted, with four pairs picked at matching
// places on the top faces: "Move only" brings it onto the target's points at half size,
// "Move and scale" back to the target's size and place.
TEST_F(MeshAlignPairs, MoveOnlyKeepsTheSizeAndMoveAndScaleRestoresIt)
{
  TMeshSurface& target = AddBox({-250, -100, -50}, {-50, 100, 50}, "target");
  TMeshSurface& source = AddBox({-250, -100, -50}, {-50, 100, 50}, "source");
  TMatrix4d half = MatrixIdentity4x4D();
  half[0] = half[5] = half[10] = 0.5;
  const TMatrix4d start = MatrixMultiply4x4D(half, Rigid(0.3, {0, 0, 1}, {300, 20, 0}));
  source.theMatrix = start;
  source.CalculateBoundingCoords();
  Choose(source, target);
  Show3DPage();
  TMeshAlignFrm& w = ShowWindow();
  ChooseTool("ActionDig", 8);
  const std::pair<double, double> spots[] = {{-200, -60}, {-90, 70}, {-160, 80}, {-70, -80}};
  const double slack = 2 * View().WorldPerPixel();
  // Whole-pixel picks on the copy's spots, some 60 units apart, turn the fit by up to a
  // couple of pixels over that span.
  const double turn = 3 * View().WorldPerPixel() / 60;

  struct Case {
    const char* item;
    double scale;  // of the source's frame afterwards
  };
  for (const Case& k : {Case{"Item0", 0.5}, Case{"Item1", 1.0}}) {
    SCOPED_TRACE(k.item);
    ClickOption(w, k.item);
    for (const auto& [x, y] : spots) Click(Qt::RightButton, PixelOf(x, y));
    for (const auto& [x, y] : spots) {
      const vectord3 p = MatrixTransformPoint3D({x, y, 50}, start);
      Click(Qt::RightButton, PixelOf(p[0], p[1]));
    }
    ASSERT_EQ(w.theSourcePoints.size(), 4u);
    ASSERT_EQ(w.theTargetPoints.size(), 4u);
    QTest::mouseClick(w.ManualAlignBut, Qt::LeftButton);
    // The turn is undone; the spots' centroid (-130, 2.5, 50) of the source's frame lands
    // on the target's, which the target holds at the same coordinates.
    const TMatrix4d& m = source.theMatrix;
    for (size_t r = 0; r < 3; ++r)
      for (size_t col = 0; col < 3; ++col)
        EXPECT_NEAR(m[4 * r + col], r == col ? k.scale : 0, turn) << r << "," << col;
    const vectord3 centroid{-130, 2.5, 50};
    const vectord3 lands = MatrixTransformPoint3D(centroid, m);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lands[i], centroid[i], slack) << i;
    Undo();
    ExpectMatrixNear(source.theMatrix, start, 1e-9, "undone");
  }
}

// An automatic run onto a moved target keeps its points where they lie: on the target's
// corners, drawn there, and not where the target's matrix would carry world points.
TEST_F(MeshAlignPairs, KeptPointsOfAMovedTargetAreDrawnOnItsCorners)
{
  TMeshSurface& target = AddBox({10, -10, -5}, {30, 10, 5}, "target");
  TMeshSurface& source = AddBox({10, -10, -5}, {30, 10, 5}, "source");
  const TMatrix4d moved = Translation(-20, 7, 0);
  target.theMatrix = moved;  // world x -10..10, y -3..17
  target.CalculateBoundingCoords();
  source.theMatrix = Translation(-18.5, 7.8, 0);
  source.CalculateBoundingCoords();
  Choose(source, target);
  Show3DPage();
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.AlignModeCB->setCurrentIndex(mamRigid);
  w.modeControls[mamRigid].accuracy->SetItemIndex(5);  // every vertex
  w.modeControls[mamRigid].overlap->setValue(100);
  w.modeControls[mamRigid].matching->SetItemIndex(amPoint);
  w.modeControls[mamRigid].iterations->setValue(5);
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  ExpectMatrixNear(source.theMatrix, moved, 1e-6, "aligned");
  MenuItem(w.ResultsMenu, "ResultsPopRetainGlobal");
  ASSERT_EQ(w.GlobalICPList.size(), 1u);
  const TglobalICPStruct& kept = w.GlobalICPList[0];
  ASSERT_FALSE(kept.targetPoints.empty());
  // Every kept point is a corner of the box in each mesh's own frame.
  for (const TVd3Array* points : {&kept.targetPoints, &kept.sourcePoints})
    for (const vectord3& p : *points) {
      EXPECT_NEAR(std::abs(p[0] - 20), 10, 1e-6);
      EXPECT_NEAR(std::abs(p[1]), 10, 1e-6);
      EXPECT_NEAR(std::abs(p[2]), 5, 1e-6);
    }

  Zoom3D = 40;
  // Just beyond the world corner (10, 17) the corner's point shows on the white
  // background; beyond (-10, 24), where world points taken for target coordinates
  // would land, nothing does.
  const QImage frame = Frame();
  EXPECT_TRUE(IsRed(frame.pixel(PixelOf(10.4, 17.4))));
  EXPECT_FALSE(IsRed(frame.pixel(PixelOf(-9.6, 24.4))));
}

// Two blocks of different heights in one mesh, so that picks on their tops are not all in
// one plane (the spline's affine part needs that).
TVd3Array TwoBlocks()
{
  TVd3Array soup = BoxSoup({-250, -100, -50}, {-150, 100, 50});
  const TVd3Array low = BoxSoup({-140, -100, -50}, {-50, 100, 0});
  soup.insert(soup.end(), low.begin(), low.end());
  return soup;
}

// The spline of pairs picked on a copy shifted by a whole number of pixels is that shift
// (a spline reproduces an affine map), so the warp lays every vertex of the copy on the
// target's, near the pairs and far from them; Undo puts the vertices back.
TEST_F(MeshAlignPairs, TheSplineWarpLaysTheCopyOnTheTargetAndUndoTakesItBack)
{
  auto made = [] {
    auto mesh = std::make_unique<TMeshSurface>();
    EXPECT_TRUE(mesh->CreateFromTriSoup(TwoBlocks()));
    return mesh;
  };
  TMeshSurface& target = AddMesh(made(), "target");
  TMeshSurface& source = AddMesh(made(), "source");
  Show3DPage();
  const int shiftPixels = int(std::ceil(300 / View().WorldPerPixel()));
  const double shift = shiftPixels * View().WorldPerPixel();
  source.theMatrix = Translation(shift, 0, 0);
  source.CalculateBoundingCoords();
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  ChooseTool("ActionDig", 8);
  ClickOption(w, "Item2");
  const std::pair<double, double> spots[] = {
      {-230, -80}, {-170, 60}, {-200, 85}, {-120, -70}, {-70, 40}};
  for (const auto& [x, y] : spots) Click(Qt::RightButton, PixelOf(x, y));
  for (const auto& [x, y] : spots) Click(Qt::RightButton, PixelOf(x, y) + QPoint(shiftPixels, 0));
  ASSERT_EQ(w.theTargetPoints.size(), 5u);
  ASSERT_EQ(w.theSourcePoints.size(), 5u);
  EXPECT_NEAR(w.theTargetPoints[0][2], 50, 1e-3);
  EXPECT_NEAR(w.theTargetPoints[3][2], 0, 1e-3);
  const std::vector<TMeshVertex> before = source.vertices;
  QTest::mouseClick(w.ManualAlignBut, Qt::LeftButton);
  ASSERT_EQ(source.vertices.size(), target.vertices.size());
  for (size_t v = 0; v < target.vertices.size(); ++v) {
    const vectord3 p = MatrixTransformPoint3D(
        {source.vertices[v].x, source.vertices[v].y, source.vertices[v].z}, source.theMatrix);
    EXPECT_NEAR(p[0], target.vertices[v].x, 1e-2) << v;
    EXPECT_NEAR(p[1], target.vertices[v].y, 1e-2) << v;
    EXPECT_NEAR(p[2], target.vertices[v].z, 1e-2) << v;
  }
  EXPECT_FALSE(source.WarpingEnabled) << "the flag is put back";
  ExpectMatrixNear(source.theMatrix, Translation(shift, 0, 0), 0, "the vertices move, not the pose");
  EXPECT_TRUE(w.theSourcePoints.empty());
  Undo();
  for (size_t v = 0; v < before.size(); ++v) EXPECT_EQ(source.vertices[v].x, before[v].x) << v;
}

// "Scale Source mesh to Target centroid size": a copy at half size is first scaled by the
// ratio of the centroid sizes worked out by hand: every corner of the 20 x 20 x 10 box lies
// sqrt(225) = 15 units (1.5 mm) from its centre, the copy's 7.5, so the ratio is 2.
TEST_F(MeshAlignPairs, TheRigidRunScalesTheSourceToTheTargetsCentroidSize)
{
  TMeshSurface& target = AddBox({-10, -10, -5}, {10, 10, 5}, "target");
  TMeshSurface& source = AddBox({-10, -10, -5}, {10, 10, 5}, "source");
  TMatrix4d half = MatrixIdentity4x4D();
  half[0] = half[5] = half[10] = 0.5;
  source.theMatrix = half;
  source.CalculateBoundingCoords();
  ASSERT_NEAR(target.CentroidSize(true), 1.5, 1e-9);
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.AlignModeCB->setCurrentIndex(mamRigid);
  w.modeControls[mamRigid].accuracy->SetItemIndex(5);
  w.modeControls[mamRigid].matching->SetItemIndex(amPoint);
  w.modeControls[mamRigid].iterations->setValue(3);
  QTest::mouseClick(w.AlignScaleSameSizeCB, Qt::LeftButton);
  ASSERT_TRUE(w.AlignScaleSameSizeCB->isChecked());
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  std::string scaled;
  for (const std::string& line : ConsoleLines(Form()))
    if (line.rfind("Source mesh scaled by: ", 0) == 0) scaled = line;
  ASSERT_FALSE(scaled.empty());
  EXPECT_NEAR(std::stod(scaled.substr(23)), 2, 1e-9) << scaled;
  // The copy is the target's size and, matched corner to corner, on it.
  ExpectMatrixNear(source.theMatrix, MatrixIdentity4x4D(), 1e-6, "scaled and aligned");
}

// A copy whose bottom corners sit 3 units lower and which is shifted by (1.5, 0.8, 0.6):
// on its selected top face alone the rigid run takes it back exactly; on every vertex the
// bottom pulls it up by half the 3 units.
TEST_F(MeshAlignPairs, TheSelectedAreaOfTheSourceIsWhatTheRigidRunAlignsOn)
{
  struct Case {
    bool useSelection;
    const char* line;
    double z;  // of the aligned copy's offset
  };
  for (const Case& k : {Case{true, "Aligning on 4 points.", 0.0}, Case{false, "Aligning on 8 points.", 1.5}}) {
    SCOPED_TRACE(k.line);
    TMeshSurface& target = AddBox({-10, -10, -5}, {10, 10, 5}, "target");
    TMeshSurface& source = AddBox({-10, -10, -8}, {10, 10, 5}, "source");
    ASSERT_EQ(source.vertices.size(), 8u);
    source.theMatrix = Translation(1.5, 0.8, 0.6);
    source.CalculateBoundingCoords();
    // The two triangles of the top face in the active selection group.
    for (size_t t = 0; t < source.groupingTris.size(); ++t) {
      bool top = true;
      for (size_t c = 0; c < 3; ++c) top = top && source.vertices[size_t(source.edges[3 * t + c].v)].z == 5;
      source.groupingTris[t] = top ? uint8_t(ActiveSelection) : uint8_t(ActiveSelection == 0 ? 1 : 0);
    }
    Choose(source, target);
    TMeshAlignFrm& w = ShowWindow();
    w.PgCtrl->setCurrentIndex(1);
    w.AlignModeCB->setCurrentIndex(mamRigid);
    w.modeControls[mamRigid].accuracy->SetItemIndex(5);
    w.modeControls[mamRigid].matching->SetItemIndex(amPoint);
    w.modeControls[mamRigid].overlap->setValue(100);
    w.modeControls[mamRigid].iterations->setValue(3);
    if (w.AlignUseSelectionCB->isChecked() != k.useSelection)
      QTest::mouseClick(w.AlignUseSelectionCB, Qt::LeftButton);
    QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
    EXPECT_TRUE(ConsoleHasLineStarting(std::string(k.line).substr(0, 20))) << k.line;
    EXPECT_NEAR(source.theMatrix[12], 0, 1e-6);
    EXPECT_NEAR(source.theMatrix[13], 0, 1e-6);
    EXPECT_NEAR(source.theMatrix[14], k.z, 1e-6);
    Open().RemovePatient(patient_);
    auto patient = std::make_unique<TQXPatient>();
    patient_ = patient.get();
    Open().PlacePatient(0, patient);
  }
}

// "Use selected vertices of Source" is offered only while the source has selected
// vertices; with it, a vertex-to-vertex run fits on them alone and ignores a dented
// corner that otherwise pulls the copy off.
TEST_F(MeshAlignPairs, VertexToVertexOnTheSelectedVerticesIgnoresTheOthers)
{
  TMeshSurface& target = AddBox({-10, -10, -5}, {10, 10, 5}, "target");
  TMeshSurface& source = AddBox({-10, -10, -5}, {10, 10, 5}, "source");
  ASSERT_EQ(source.vertices.size(), target.vertices.size());
  source.vertices[0].z += 4;  // the dent
  source.theMatrix = Translation(6, -3, 2);
  source.CalculateBoundingCoords();
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.AlignModeCB->setCurrentIndex(mamV2V);
  EXPECT_FALSE(w.AutoV2VSelectedOnlyCB->isEnabled());
  for (size_t v = 1; v < source.vertices.size(); ++v) source.vertices[v].bitFlag |= 1;
  // The window follows a change of the selection.
  Open().SetSelected(patient_, &target);
  Open().SetSelected(patient_, &source);
  ASSERT_TRUE(w.AutoV2VSelectedOnlyCB->isEnabled());
  EXPECT_EQ(w.NumSelectedVerticesLbl->text(), "Selected vertices: 7");
  QTest::mouseClick(w.AutoV2VSelectedOnlyCB, Qt::LeftButton);
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  ExpectMatrixNear(source.theMatrix, MatrixIdentity4x4D(), 1e-6, "on the seven");
  Undo();
  QTest::mouseClick(w.AutoV2VSelectedOnlyCB, Qt::LeftButton);
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  // On all eight the fit takes the copy's centroid, lifted by the dent to (0, 0, 4 / 8) of
  // its own frame, onto the target's at the origin.
  const vectord3 centroid = MatrixTransformPoint3D({0, 0, 0.5}, source.theMatrix);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(centroid[i], 0, 1e-6) << i;
  EXPECT_GT(std::abs(source.theMatrix[14]), 0.1) << "pulled off by the dent";
}

// A digitizer pick goes to the mesh hit nearer the eye, to the target on a tie, and is
// no pick with Ctrl held; the pairs show as cyan source and red target spheres joined
// in green, one line per pair.
TEST_F(MeshAlignPairs, PicksGoToTheNearerMeshAndPairsDrawAsJoinedMarkers)
{
  TMeshSurface& target = AddBox({-50, -50, 0}, {50, 50, 10}, "target");
  TMeshSurface& source = AddBox({-150, -50, -30}, {150, 50, -20}, "source");
  Choose(source, target);
  Show3DPage();
  TMeshAlignFrm& w = ShowWindow();
  ChooseTool("ActionDig", 8);
  Click(Qt::RightButton, PixelOf(0, 0));  // through both; the target's top is nearer
  Click(Qt::RightButton, PixelOf(100, 0));  // the source alone
  ASSERT_EQ(w.theTargetPoints.size(), 1u);
  ASSERT_EQ(w.theSourcePoints.size(), 1u);
  EXPECT_NEAR(w.theTargetPoints[0][2], 10, 1e-3);
  EXPECT_NEAR(w.theSourcePoints[0][2], -20, 1e-3);
  // A copy of the target as the source: both hit at the same distance.
  TMeshSurface& twin = AddBox({-50, -50, 0}, {50, 50, 10}, "twin");
  Choose(twin, target);
  Click(Qt::RightButton, PixelOf(20, 20));
  EXPECT_EQ(w.theTargetPoints.size(), 2u);
  EXPECT_EQ(w.theSourcePoints.size(), 1u);
  EXPECT_EQ(w.TargetPtsLbl->text(), "Target points: 2");

  // Five source and three target points, off the meshes on the white background.
  target.SetVisible(false);
  source.SetVisible(false);
  twin.SetVisible(false);
  w.theSourcePoints = {{-80, 60, 0}, {-40, 60, 0}, {0, 60, 0}, {40, 60, 0}, {80, 60, 0}};
  w.theTargetPoints = {{-80, -60, 0}, {-40, -60, 0}, {0, -60, 0}};
  const QImage frame = Frame();
  const auto cyan = [](QRgb c) { return qRed(c) < 80 && qGreen(c) > 120 && qBlue(c) > 120; };
  const auto green = [](QRgb c) { return qGreen(c) > 120 && qRed(c) < 80 && qBlue(c) < 80; };
  // A one-pixel line may fall either side of the rounded pixel.
  const auto greenNear = [&](const QImage& picture, double x, double y) {
    const QPoint p = PixelOf(x, y);
    for (int dx = -1; dx <= 1; ++dx)
      if (green(picture.pixel(p.x() + dx, p.y()))) return true;
    return false;
  };
  for (const vectord3& p : w.theSourcePoints)
    EXPECT_TRUE(cyan(frame.pixel(PixelOf(p[0], p[1])))) << "source " << p[0];
  for (const vectord3& p : w.theTargetPoints)
    EXPECT_TRUE(IsRed(frame.pixel(PixelOf(p[0], p[1])))) << "target " << p[0];
  for (const double x : {-80.0, -40.0, 0.0}) EXPECT_TRUE(greenNear(frame, x, 0)) << "pair at " << x;
  for (const double x : {40.0, 80.0}) EXPECT_FALSE(greenNear(frame, x, 0)) << "no pair at " << x;
  w.close();
  EXPECT_FALSE(greenNear(Frame(), 0, 0)) << "a closed window draws no pairs";

  // With Ctrl held the press is the look-at tool's, not a pick (last: it moves the view).
  // The digitizer went with the last visible mesh; it comes back with one.
  ShowWindow();
  source.SetVisible(true);
  Choose(source, target);
  ChooseTool("ActionDig", 8);
  Click(Qt::RightButton, PixelOf(100, 0), Qt::ControlModifier);
  EXPECT_EQ(w.theSourcePoints.size(), 5u);
}

}  // namespace
