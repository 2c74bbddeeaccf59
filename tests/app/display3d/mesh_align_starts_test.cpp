// The Align Meshes window's automatic page through the real main window: the rigid run
// from starting positions spread over the sphere brings back a copy turned far away,
// which a run from the copy's own pose cannot, and the iso-points mode brings back a
// shifted copy by its isolines. The reference is the copy's own vertices: at the right
// pose each lies on the same vertex of the original. Every move is undone by "Undo".

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

#include "app/shell/console_rows.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/vector_ops.h"
#include "mesh_align_window_fixture.h"

namespace {

constexpr double UnitsPerMM = 10;

// The mean distance in mm between vertex i of a and vertex i of b, both in world
// coordinates: 0 exactly when a copy lies on its original.
double MeanVertexGap(const TMeshSurface& a, const TMeshSurface& b)
{
  double sum = 0;
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    const TMeshVertex& p = a.vertices[i];
    const TMeshVertex& q = b.vertices[i];
    sum += std::sqrt(VectorDistanceSq3D(MatrixTransformPoint3D({p.x, p.y, p.z}, a.theMatrix),
                                        MatrixTransformPoint3D({q.x, q.y, q.z}, b.theMatrix)));
  }
  return sum / double(a.vertices.size()) / UnitsPerMM;
}

// The pose home turned by angle (radians) about axis through the world point c, then
// shifted by shift.
TMatrix4d TurnedAbout(const TMatrix4d& home, const TVector4f& c, double angle, const vectord3& axis,
                      const vectord3& shift)
{
  const TMatrix4d centred = MatrixTranslate4x4D(home, -c[0], -c[1], -c[2], true);
  const TMatrix4d turned =
      MatrixMultiply4x4D(centred, MatrixRotationAxis4x4D(angle, axis[0], axis[1], axis[2]));
  return MatrixTranslate4x4D(turned, c[0] + shift[0], c[1] + shift[1], c[2] + shift[2], true);
}

class MeshAlignStarts : public MeshAlignWindow {
protected:
  // The automatic page in mode, with its Align button pressed; the run has ended.
  void Align(TMeshAlignFrm& w)
  {
    QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
    EXPECT_FALSE(w.JobRunning());
    EXPECT_EQ(w.AutoAlignBut->text(), "Align");
  }
  void UndoUntil(const TMeshSurface& mesh, size_t steps)
  {
    while (mesh.TotalUndo.size() > steps) Undo();
  }
  static void ExpectPose(const TMatrix4d& got, const TMatrix4d& want, double tolerance)
  {
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << i;
  }
  int StepLines(const std::string& start)
  {
    int lines = 0;
    for (const std::string& line : ConsoleLines(Form())) lines += line.rfind(start, 0) == 0;
    return lines;
  }
};

// A mesh with three arms of different lengths (no turn maps it onto itself), turned by
// 150 degrees about an oblique axis and shifted by 0.5 mm: ICP from that pose settles far
// off. Four directions with four turns each give 17 starts; the nearest lies 31.5 degrees
// from the answer (the turns go in steps of 60 degrees), inside the 45 degrees from which
// 45 steps of plain ICP bring this mesh back (tests/tools/mesh_align_start_fixture.py), so
// the best start ends on the original.
TEST_F(MeshAlignStarts, StartingPositionsBringBackAMeshTurnedBy150Degrees)
{
  TMeshSurface& target = AddOff("arms.off", "arms");
  TMeshSurface& source = AddOff("arms.off", "copy");
  const TMatrix4d moved = TurnedAbout(target.theMatrix, target.ObjectClipCenter(true),
                                      150 * M_PI / 180, {1, 1, 1}, {3, -4, 0});
  source.theMatrix = moved;
  source.CalculateBoundingCoords();
  EXPECT_GT(MeanVertexGap(source, target), 50.0);
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.AlignModeCB->setCurrentIndex(mamRigid);
  TAutoModeControls& c = w.modeControls[mamRigid];
  c.overlap->setValue(100);  // a whole copy: every pair counts
  c.accuracy->SetItemIndex(5);  // every vertex, in order: no random sample
  c.matching->SetItemIndex(amNormalPlane);
  c.iterations->setValue(45);
  const size_t steps = source.TotalUndo.size();
  const std::string every = "Aligning on " + std::to_string(source.vertices.size()) + " points.";

  // From its own pose only: ICP turns the copy a little and stays far from the original.
  Align(w);
  EXPECT_EQ(StepLines(every), 45);
  EXPECT_GT(MeanVertexGap(source, target), 20.0);
  UndoUntil(source, steps);
  ExpectPose(source.theMatrix, moved, 1e-9);

  QTest::mouseClick(w.RobustAlignCB, Qt::LeftButton);
  ASSERT_TRUE(w.RobustAlignCB->isChecked());
  w.RandomPositionsTB->setValue(4);
  int progressMax = 0;
  QObject::connect(w.ProgressBar, &QProgressBar::valueChanged, &w,
                   [&](int) { progressMax = std::max(progressMax, w.ProgressBar->maximum()); });
  Align(w);
  EXPECT_EQ(progressMax, 17);
  // 17 starts of 45 steps, and the best start's line.
  EXPECT_EQ(StepLines(every), 45 + 17 * 45 + 1);
  // ICP closes in on the original by about a tenth every step: after 45 steps the copy
  // lies within a fifth of a millimetre of it on average, from 58 mm (51 mm after the
  // plain run).
  EXPECT_LT(MeanVertexGap(source, target), 0.25);

  UndoUntil(source, steps);
  ExpectPose(source.theMatrix, moved, 1e-6);
}

// The isolines of a linear attribute on both meshes: the iso-points mode brings a copy
// shifted by about 1 mm back onto the original, on every isoline point.
TEST_F(MeshAlignStarts, TheIsoPointsModeBringsAShiftedCopyBackByItsIsolines)
{
  TMeshSurface& target = AddOff("blob.off", "blob");
  TMeshSurface& source = AddOff("blob.off", "copy");
  for (TMeshSurface* mesh : {&target, &source}) {
    for (TMeshVertex& v : mesh->vertices) v.attr = v.x + 0.5f * v.y - 0.25f * v.z;
    mesh->IsolineSegmentsFromAttributes({-60, -40, -20, 0, 20, 40, 60});
  }
  const size_t points = source.isoLinePoints.size();
  ASSERT_GT(points, 200u);
  const TMatrix4d home = target.theMatrix;
  const TMatrix4d moved = MatrixTranslate4x4D(home, 6, -5, 4, true);
  source.theMatrix = moved;
  source.CalculateBoundingCoords();
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.AlignModeCB->setCurrentIndex(mamIsoPoints);
  w.modeControls[mamIsoPoints].iterations->setValue(30);
  const size_t steps = source.TotalUndo.size();
  Align(w);
  // Every isoline point sampled ("100%", the page's own start) in each of the 30 steps.
  EXPECT_EQ(StepLines("Aligning on " + std::to_string(points) + " points."), 30);
  EXPECT_LT(MeanVertexGap(source, target), 1e-3);
  ExpectPose(source.theMatrix, home, 1e-3);
  EXPECT_TRUE(w.LastICPResult.source);

  UndoUntil(source, steps);
  ExpectPose(source.theMatrix, moved, 1e-6);

  // Without isoline points on the source no step finds a pair: each says so and nothing
  // moves.
  source.isoLinePoints.clear();
  const TMatrix4d undone = source.theMatrix;
  w.modeControls[mamIsoPoints].iterations->setValue(3);
  Align(w);
  EXPECT_EQ(StepLines("Error or interrupted by user."), 3);
  EXPECT_EQ(StepLines("Aligning on 0 points."), 0);
  EXPECT_EQ(source.TotalUndo.size(), steps);
  ExpectPose(source.theMatrix, undone, 0);
}

}  // namespace

namespace {

// A flat strip of 2 x columns vertices, one unit apart, at height z.
TVd3Array StripSoup(int columns, double z)
{
  TVd3Array soup;
  for (int i = 0; i + 1 < columns; ++i) {
    const vectord3 a{double(i), 0, z}, b{i + 1.0, 0, z}, c{i + 1.0, 1, z}, d{double(i), 1, z};
    for (const vectord3& p : {a, b, c, a, c, d}) soup.push_back(p);
  }
  return soup;
}

// The text of the message box the next refusal shows, closed with its "Close" button.
QString* ExpectRefusal()
{
  static QString text;
  text.clear();
  WhenModalShown([](QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) text += label->text();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->objectName() == "Close") button->click();
  });
  return &text;
}

}  // namespace

// What the runs refuse before a job starts, and how far a run goes: 1% of 300 source
// vertices is 3 samples (too few), 1% of 350 rounds 3.5 to 4; a non-rigid run from 100
// smoothing steps down to 0 in 50 iterations stops after the 48th step, whose count rounds
// to 0 (SmoothStep(47/49) = 0.9953), and refuses an end equal to its start; the
// vertex-to-vertex run refuses meshes of different vertex counts.
TEST_F(MeshAlignStarts, RunsRefuseWhatTheyCannotAlignAndEndWhereTheirSettingsSay)
{
  struct SamplingCase {
    int columns;
    bool refused;
  };
  for (const SamplingCase c : {SamplingCase{150, true}, SamplingCase{175, false}}) {
    SCOPED_TRACE(c.columns);
    auto target = std::make_unique<TMeshSurface>(), source = std::make_unique<TMeshSurface>();
    ASSERT_TRUE(target->CreateFromTriSoup(StripSoup(c.columns, 0)));
    ASSERT_TRUE(source->CreateFromTriSoup(StripSoup(c.columns, 5)));
    ASSERT_EQ(source->vertices.size(), size_t(2 * c.columns));
    TMeshSurface& t = AddMesh(std::move(target), "strip");
    TMeshSurface& s = AddMesh(std::move(source), "copy");
    Choose(s, t);
    TMeshAlignFrm& w = ShowWindow();
    w.AlignModeCB->setCurrentIndex(mamRigid);
    w.modeControls[mamRigid].accuracy->SetItemIndex(0);  // 1%
    w.modeControls[mamRigid].iterations->setValue(1);
    w.modeControls[mamRigid].excludeOverhang->setChecked(false);
    // Only the refusal shows a message box.
    const QString* refusal = c.refused ? ExpectRefusal() : nullptr;
    const size_t steps = s.TotalUndo.size();
    Align(w);
    if (refusal)
      EXPECT_TRUE(refusal->contains("At least 4 vertices are required on the source mesh."))
          << refusal->toStdString();
    EXPECT_EQ(s.TotalUndo.size() == steps, c.refused);
    EXPECT_EQ(ConsoleHasLineStarting("Aligning on 4 points."), !c.refused);
    w.close();
  }

  TMeshSurface& original = AddBox({-50, -50, -50}, {50, 50, 50}, "original");
  TMeshSurface& box = AddBox({-50, -50, -50}, {50, 50, 50}, "box");
  box.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 3, 0, 0, true);
  Choose(box, original);
  TMeshAlignFrm& w = ShowWindow();
  w.AlignModeCB->setCurrentIndex(mamNonRigid);
  w.modeControls[mamNonRigid].iterations->setValue(50);
  w.NonRInitialSmoothingTB->setValue(100);
  w.NonRFinalSmoothingTB->setValue(100);
  BalloonTip->Close();
  Align(w);
  EXPECT_EQ(BalloonTip->ti.hwnd, w.NonRFinalSmoothingTB) << "equal counts are refused";
  EXPECT_EQ(StepLines("Aligning on 8 points."), 0);
  w.NonRFinalSmoothingTB->setValue(0);
  Align(w);
  EXPECT_EQ(StepLines("Aligning on 8 points.") + StepLines("No usable point pairs"), 48);

  // The vertex-to-vertex run on 8 against 300 vertices.
  auto strip = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(strip->CreateFromTriSoup(StripSoup(150, 0)));
  TMeshSurface& other = AddMesh(std::move(strip), "strip");
  Open().ObjectSetRef(&other, true);
  w.AlignModeCB->setCurrentIndex(mamV2V);
  const QString* refusal = ExpectRefusal();
  const size_t steps = box.TotalUndo.size();
  Align(w);
  EXPECT_TRUE(refusal->contains("The two meshes do not have the same number of vertices."))
      << refusal->toStdString();
  EXPECT_EQ(box.TotalUndo.size(), steps);
}
