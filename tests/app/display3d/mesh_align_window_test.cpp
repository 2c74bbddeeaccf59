// The Align Meshes window and the object-position dialog through the real main window:
// pair points picked with the Digitizer in the 3D view and the manual alignment, the
// automatic rigid run, the kept pairs' points in the view, the distance map against VTK's
// vtkDistancePolyDataFilter with its histogram and clipboard, a patient closed while a job
// runs, and a pose typed in the position dialog copied as the matrix numpy computed. Every
// move is undone by "Undo".

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/objects/mesh_align_commands.h"
#include "app/shell/console_rows.h"
#include "app/shell/shell_steps.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh_align_window_fixture.h"
#include "render/primitives/draw_settings.h"
#include "support/box_soup.h"
#include "support/position_tip_drag.h"
#include "ui/mesh/mesh_align_frm.h"
#include "ui/objects/image_pos_dlg.h"

namespace {

// Collects the texts of the next message box into `into` and closes it.
void CollectTextsAndClose(QString& into)
{
  WhenModalShown([&into](QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) into += label->text();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->objectName() == "Close") button->click();
  });
}

TEST_F(MeshAlignWindow, PairsPickedWithTheDigitizerMoveTheSourceOntoTheTargetAndUndoPutsItBack)
{
  TMeshSurface& target = AddBox({-250, -100, -50}, {-50, 100, 50}, "target");
  TMeshSurface& source = AddBox({-250, -100, -50}, {-50, 100, 50}, "source");
  source.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 300, 0, 0, true);
  source.CalculateBoundingCoords();
  Choose(source, target);
  Show3DPage();
  TMeshAlignFrm& w = ShowWindow();
  ChooseTool("ActionDig", 8);

  // "Delete Last Point" on an empty list changes nothing.
  QTest::mouseClick(w.DelLastMeshBut, Qt::LeftButton);
  EXPECT_EQ(w.MeshPtsLbl->text(), "Source points: 0");
  // Three corners' neighbourhoods of the top face, on the target and on the moved copy.
  const std::pair<double, double> spots[] = {{-200, -60}, {-90, 70}, {-160, 80}};
  for (const auto& [x, y] : spots) Click(Qt::RightButton, PixelOf(x, y));
  for (const auto& [x, y] : spots) Click(Qt::RightButton, PixelOf(x + 300, y));
  // A click on the background adds nothing.
  Click(Qt::RightButton, PixelOf(0, -300));
  EXPECT_EQ(w.MeshPtsLbl->text(), "Source points: 3");
  EXPECT_EQ(w.TargetPtsLbl->text(), "Target points: 3");
  ASSERT_EQ(w.theTargetPoints.size(), 3u);
  EXPECT_NEAR(w.theTargetPoints[0][2], 50, 1e-3) << "on the top face";
  // Within the pixel grid: the clicks land on whole pixels.
  const double slack = 2 * View().WorldPerPixel();
  EXPECT_NEAR(w.theSourcePoints[1][0] - w.theTargetPoints[1][0], 300, slack);

  const size_t steps = source.TotalUndo.size();
  QTest::mouseClick(w.ManualAlignBut, Qt::LeftButton);
  EXPECT_NEAR(source.theMatrix[12], 0, slack);
  EXPECT_NEAR(source.theMatrix[13], 0, slack);
  EXPECT_NEAR(source.theMatrix[0], 1, 1e-3) << "move only: no turn, no scale";
  EXPECT_EQ(source.TotalUndo.size(), steps + 1) << "one undoable movement";
  EXPECT_EQ(w.MeshPtsLbl->text(), "Source points: 0") << "cleared after the alignment";
  Undo();
  EXPECT_NEAR(source.theMatrix[12], 300, 1e-9);
}

// Manual alignment refuses a pinned source and fewer than three points on either side,
// moving nothing and keeping the points; with five source and three target points it
// fits the first three pairs only. The source points are the target points shifted by
// (-30, 20, 5), so the fit is the shift back; the two extra points lie far off.
TEST_F(MeshAlignWindow, ManualAlignmentRefusesTooFewPointsAndFitsTheFirstPairs)
{
  TMeshSurface& target = AddBox({-50, -50, -50}, {50, 50, 50}, "target");
  TMeshSurface& source = AddBox({-50, -50, -50}, {50, 50, 50}, "source");
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(0);
  w.AfterClearAll->setChecked(false);
  const TVd3Array targetPoints{{0, 0, 50}, {40, 0, 50}, {0, 30, 50}};
  const TVd3Array sourcePoints{
      {-30, 20, 55}, {10, 20, 55}, {-30, 50, 55}, {400, -90, 7}, {-250, 300, 60}};
  const TMatrix4d start = source.theMatrix;

  struct Refusal {
    bool pinned;
    size_t targets;
    const char* text;
  };
  for (const Refusal& r :
       {Refusal{true, 3, "Pinned objects cannot be moved."},
        Refusal{false, 2, "Manual aligning needs at least 3 Mesh Points and 3 Target Points."}}) {
    SCOPED_TRACE(r.text);
    source.pinned = r.pinned;
    w.theSourcePoints = sourcePoints;
    w.theTargetPoints.assign(targetPoints.begin(),
                             targetPoints.begin() + std::ptrdiff_t(r.targets));
    QString refused;
    CollectTextsAndClose(refused);
    QTest::mouseClick(w.ManualAlignBut, Qt::LeftButton);
    EXPECT_TRUE(refused.contains(QLatin1String(r.text))) << refused.toStdString();
    EXPECT_EQ(source.theMatrix, start);
    EXPECT_EQ(w.theSourcePoints.size(), 5u);
    EXPECT_EQ(w.theTargetPoints.size(), r.targets);
  }

  source.pinned = false;
  w.theTargetPoints = targetPoints;
  const size_t steps = source.TotalUndo.size();
  QTest::mouseClick(w.ManualAlignBut, Qt::LeftButton);
  const TMatrix4d want = MatrixTranslate4x4D(MatrixIdentity4x4D(), 30, -20, -5, true);
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(source.theMatrix[i], want[i], 1e-9) << i;
  EXPECT_EQ(source.TotalUndo.size(), steps + 1);
  EXPECT_EQ(w.theSourcePoints.size(), 5u) << "kept with the clearing box off";
}

TEST_F(MeshAlignWindow, TheRigidRunBringsAMovedCopyBackAndKeepsThePairForTheGlobalPage)
{
  TMeshSurface& target = AddOff("blob.off", "blob");
  TMeshSurface& source = AddOff("blob.off", "copy");
  // The reader's own pose of the blob, then turned by 0.05 rad about its centre and
  // shifted by about 2 mm.
  const TMatrix4d home = target.theMatrix;
  const TVector4f c = target.ObjectClipCenter(true);
  const TMatrix4d turn = MatrixMultiply4x4D(MatrixTranslate4x4D(home, -c[0], -c[1], -c[2], true),
                                            MatrixRotationAxis4x4D(0.05, 1, 2, 3));
  const TMatrix4d moved = MatrixTranslate4x4D(turn, c[0] + 12, c[1] - 10, c[2] + 11, true);
  source.theMatrix = moved;
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.AlignModeCB->setCurrentIndex(mamRigid);
  w.modeControls[mamRigid].accuracy->SetItemIndex(5);  // every vertex
  w.modeControls[mamRigid].iterations->setValue(50);
  w.modeControls[mamRigid].overlap->setValue(100);
  w.modeControls[mamRigid].matching->SetItemIndex(amNormalPlane);
  const size_t steps = source.TotalUndo.size();
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  EXPECT_FALSE(w.JobRunning());
  EXPECT_EQ(w.AutoAlignBut->text(), "Align");
  // Back home within a hundredth of a radian and 0.2 mm (from 0.05 rad and 1.9 mm).
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(source.theMatrix[size_t(i)], home[size_t(i)], i >= 12 ? 2.0 : 0.01) << i;
  EXPECT_TRUE(ConsoleHasLineStarting("Aligning on "));
  EXPECT_GT(source.TotalUndo.size(), steps);

  // The pair distances of the last step, in mm, one per line.
  MenuItem(w.ResultsMenu, "ResultsPopCopyDistances");
  const std::vector<double> copied = Numbers(QApplication::clipboard()->text().toStdString());
  ASSERT_EQ(copied.size(), w.PairDistances.size());
  EXPECT_NEAR(copied[0], std::sqrt(double(w.PairDistances[0])) / 10, 1e-9);

  MenuItem(w.ResultsMenu, "ResultsPopRetainGlobal");
  ASSERT_EQ(w.GlobalObjectsLB->count(), 1);
  EXPECT_EQ(w.GlobalObjectsLB->item(0)->text().toStdString(),
            "copy - blob - " + std::to_string(w.LastICPResult.targetPoints.size()));
  // Kept again the other way round, the pair stays one entry.
  std::swap(w.LastICPResult.source, w.LastICPResult.target);
  MenuItem(w.ResultsMenu, "ResultsPopRetainGlobal");
  EXPECT_EQ(w.GlobalObjectsLB->count(), 1);
  // The global page aligns the kept pair: its points agree, so the error is nil.
  w.GlobalIterTB->setValue(5);
  QTest::mouseClick(w.GlobalAlignBut, Qt::LeftButton);
  ASSERT_FALSE(ConsoleLines(Form()).empty());
  const std::string last = ConsoleLines(Form()).back();
  ASSERT_EQ(last.rfind("Root Mean Squared Distance (mm): ", 0), 0u) << last;
  EXPECT_LT(std::stod(last.substr(33)), 1e-3) << last;

  // Undo walks the applied steps back to where the run started.
  while (source.TotalUndo.size() > steps) Undo();
  // Back home within a hundredth of a radian and 0.2 mm (from 0.05 rad and 1.9 mm).
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(source.theMatrix[size_t(i)], moved[size_t(i)], 1e-6) << i;
}

TEST_F(MeshAlignWindow, TheDistanceMapIsVtksAndItsCopiesReadBack)
{
  TMeshSurface& blob = AddOff("blob.off", "blob");
  TMeshSurface& shell = AddOff("shell.off", "shell");
  Choose(shell, blob);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(3);
  w.ExcludeOverhangCB->setChecked(false);
  QTest::mouseClick(w.CalcDistancesBut, Qt::LeftButton);
  EXPECT_EQ(w.CalcDistancesBut->text(), "Calculate");

  // VTK measures in file units, which the OFF reader takes as millimetres.
  const std::vector<double> vtk = CompareFixture("shell_to_blob.txt");
  ASSERT_EQ(vtk.size(), shell.vertices.size());
  double squares = 0, sum = 0;
  for (double d : vtk) squares += d * d, sum += d;
  const double rmsd = std::sqrt(squares / double(vtk.size())), mean = sum / double(vtk.size());
  EXPECT_NEAR(w.DistRMSDedit->text().toDouble(), rmsd, 1e-4);
  EXPECT_NEAR(w.DistAVEedit->text().toDouble(), mean, 1e-4);

  MenuItem(w.MenuCopy, "CopyVertexDistances");
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
  const std::vector<double> copied = Numbers(text.toStdString());
  ASSERT_EQ(copied.size(), vtk.size());
  for (size_t i = 0; i < vtk.size(); ++i) EXPECT_NEAR(copied[i], vtk[i], 1e-4) << "vertex " << i;

  // Auto Range spans the data: nothing below or above, every vertex between.
  EXPECT_EQ(w.Histo.counts[1], int32_t(vtk.size()));
  EXPECT_NE(w.ResultsMemo->toPlainText().indexOf(
                QStringLiteral("At distance between Low and High: %1").arg(vtk.size())),
            -1);
  MenuItem(w.MenuCopy, "CopyResults");
  EXPECT_EQ(Numbers(QApplication::clipboard()->text().toStdString()).size(), 8u);

  // As a texture: one opaque colour per corner.
  MenuItem(w.TextureMenu, "ApplyAsTexture");
  EXPECT_TRUE(shell.showTexture());
  EXPECT_EQ(shell.texVertices.size(), 512u);
  MenuItem(w.TextureMenu, "SetDistanceAsAttribute");
  EXPECT_NEAR(shell.vertices[0].attr, vtk[0], 1e-4);
}

// A map left half done (as a stop leaves it) asks whether to go on: "Continue" keeps the
// computed half and fills the rest; "Set Distance as Vertex Attribute" on another mesh
// is refused.
TEST_F(MeshAlignWindow, AHalfDoneMapContinuesFromWhereItStopped)
{
  TMeshSurface& blob = AddOff("blob.off", "blob");
  TMeshSurface& shell = AddOff("shell.off", "shell");
  Choose(shell, blob);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(3);
  w.ExcludeOverhangCB->setChecked(false);
  QTest::mouseClick(w.CalcDistancesBut, Qt::LeftButton);
  const T1DSingleVector full = w.VertexDistances;
  const size_t half = full.size() / 2;
  for (size_t v = half; v < full.size(); ++v) w.VertexDistances[v] = MissingDistance;
  w.VertexDistances[0] = 123;  // kept by "Continue"
  QString asked;
  WhenModalShown([&asked](QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) asked += label->text();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->text() == "Continue") button->click();
  });
  QTest::mouseClick(w.CalcDistancesBut, Qt::LeftButton);
  EXPECT_TRUE(asked.contains("Some distances have already been computed")) << asked.toStdString();
  ASSERT_EQ(w.VertexDistances.size(), full.size());
  EXPECT_EQ(w.VertexDistances[0], 123);
  for (size_t v = 1; v < full.size(); ++v) EXPECT_EQ(w.VertexDistances[v], full[v]) << v;

  // The reference is not the mesh the distances belong to.
  Open().SetSelected(patient_, &blob);
  QString refused;
  CollectTextsAndClose(refused);
  MenuItem(w.TextureMenu, "SetDistanceAsAttribute");
  EXPECT_TRUE(refused.contains("Cannot set as vertex attributes")) << refused.toStdString();
}

// Three distances by vertex index, worked by hand: 0.5, 1 and 3 mm between the limits 0
// and 2 fall below 0 times, between twice (bins 64 and 128) and above once.
TEST_F(MeshAlignWindow, TheHistogramCountsBinsAndHintsByHand)
{
  TVd3Array soup{{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
  auto one = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(one->CreateFromTriSoup(soup));
  auto other = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(other->CreateFromTriSoup({{0, 0, 5}, {100, 0, 10}, {0, 100, 30}}));
  TMeshSurface& source = AddMesh(std::move(one), "source");
  TMeshSurface& target = AddMesh(std::move(other), "target");
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(3);
  QTest::mouseClick(w.DistAutoRangeCB, Qt::LeftButton);
  ASSERT_FALSE(w.DistAutoRangeCB->isChecked());
  // Auto Range left both limits at 0 (no data yet).
  Type(w.HistoMaxEd, QStringLiteral("2"));
  QTest::keyClick(w.HistoMaxEd, Qt::Key_Return);
  Type(w.HistoMaxEd, QStringLiteral("abc"));
  QTest::keyClick(w.HistoMaxEd, Qt::Key_Return);
  EXPECT_EQ(w.HistoMaxEd->text(), "2.0000") << "letters put the old value back";
  Type(w.HistoMinEd, QStringLiteral("5"));
  QTest::keyClick(w.HistoMinEd, Qt::Key_Return);
  EXPECT_EQ(w.HistoMinEd->text(), "0.0000") << "a lower limit above the upper one is ignored";
  QTest::mouseClick(w.DistanceVertexByIdxCB, Qt::LeftButton);
  EXPECT_TRUE(w.DistanceAbsoluteCB->isChecked());
  EXPECT_FALSE(w.ExcludeOverhangCB->isEnabled());
  QTest::mouseClick(w.CalcDistancesBut, Qt::LeftButton);

  EXPECT_EQ(w.Histo.counts, (std::array<int32_t, 4>{0, 2, 1, 0}));
  EXPECT_EQ(w.Histo.bins[64], 1);
  EXPECT_EQ(w.Histo.bins[128], 1);
  EXPECT_NEAR(w.DistRMSD, std::sqrt((0.25 + 1 + 9) / 3), 1e-6);
  EXPECT_NEAR(w.DistAverage, 1.5, 1e-6);
  EXPECT_EQ(w.DistResultComplete->text(), "Computed distances: 3 out of 3 (100.0%)");
  // The hint over bin 64 (logical x 128 of 512).
  QWidget* histo = w.PaintBoxHisto;
  const int x = int(std::ceil(129.0 * histo->width() / 511.0));
  const QPointF at(x, histo->height() / 2);
  QMouseEvent move(QEvent::MouseMove, at, histo->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(histo, &move);
  EXPECT_EQ(w.PaintBoxHisto->toolTip(),
            "0.5000 to 0.5078 mm\r\ncount: 1\r\ncumulative: 1 (33.33%)");
  // The texture within the limits: 0.5 and 1 mm take colours 64 and 128; 3 mm lies
  // outside and takes the transparent mean of the other two, 96. Extended, it takes 255.
  const auto corner = [&](float d, bool extended) {
    return d < 0.75f ? 64 : d < 2 ? 128 : extended ? 255 : 256 + 96;
  };
  MenuItem(w.TextureMenu, "ApplyAsTexture");
  for (const TMeshEdge& e : source.edges)
    EXPECT_EQ(e.t, corner(w.VertexDistances[size_t(e.v)], false));
  MenuItem(w.TextureMenu, "TextureExtended");
  for (const TMeshEdge& e : source.edges)
    EXPECT_EQ(e.t, corner(w.VertexDistances[size_t(e.v)], true));
  QTest::mouseClick(w.LogAxisHistoCB, Qt::LeftButton);
  EXPECT_EQ(w.DistMapPageCtrl->tabText(0), "Histogram (log axis)");
}

// Vertex correspondence between meshes of different sizes is refused at its box and starts
// nothing; the extend buttons take the limits out to the data; a mesh that gained a vertex
// since its distances were computed refuses them as attributes. The inner box lies 2 units
// (0.2 mm) from the outer box's left face and 10 units (1 mm) from its nearest face on the
// right.
TEST_F(MeshAlignWindow, RefusedDistanceRunsStartNothingAndTheLimitsExtendToTheData)
{
  TMeshSurface& inner = AddBox({-50, -50, -50}, {50, 50, 50}, "inner");
  TMeshSurface& outer = AddBox({-52, -60, -60}, {70, 60, 60}, "outer");
  auto triangle = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(triangle->CreateFromTriSoup({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}));
  TMeshSurface& small = AddMesh(std::move(triangle), "triangle");
  Choose(inner, small);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(3);
  w.ExcludeOverhangCB->setChecked(false);
  QTest::mouseClick(w.DistanceVertexByIdxCB, Qt::LeftButton);
  BalloonTip->Close();
  QTest::mouseClick(w.CalcDistancesBut, Qt::LeftButton);
  EXPECT_EQ(BalloonTip->ti.hwnd, w.DistanceVertexByIdxCB) << "8 against 3 vertices";
  EXPECT_TRUE(w.VertexDistances.empty());
  EXPECT_FALSE(w.ApplyDistanceMapToTex->isEnabled());
  QTest::mouseClick(w.DistanceVertexByIdxCB, Qt::LeftButton);
  EXPECT_TRUE(w.ExcludeOverhangCB->isEnabled());
  EXPECT_TRUE(w.DistanceAbsoluteCB->isEnabled());
  EXPECT_TRUE(w.DistanceAbsoluteCB->isChecked()) << "unticking keeps the ticks";

  Choose(inner, outer);
  QTest::mouseClick(w.CalcDistancesBut, Qt::LeftButton);
  ASSERT_EQ(w.VertexDistances.size(), inner.vertices.size());
  EXPECT_NEAR(w.DistMin, 0.2, 1e-4);
  EXPECT_NEAR(w.DistMax, 1.0, 1e-4);
  QTest::mouseClick(w.DistAutoRangeCB, Qt::LeftButton);
  Type(w.HistoMaxEd, QStringLiteral("0.6"));
  QTest::keyClick(w.HistoMaxEd, Qt::Key_Return);
  Type(w.HistoMinEd, QStringLiteral("0.5"));
  QTest::keyClick(w.HistoMinEd, Qt::Key_Return);
  EXPECT_EQ(w.Histo.counts, (std::array<int32_t, 4>{4, 0, 4, 0}));
  QTest::mouseClick(w.HistoMinEdLeftBut, Qt::LeftButton);
  EXPECT_EQ(w.HistoMinEd->text(), "0.2000");
  QTest::mouseClick(w.HistoMaxEdRightBut, Qt::LeftButton);
  EXPECT_EQ(w.HistoMaxEd->text(), "1.0000");
  EXPECT_EQ(w.Histo.counts, (std::array<int32_t, 4>{0, 8, 0, 0}));

  inner.vertices.push_back(inner.vertices[0]);
  QString refused;
  CollectTextsAndClose(refused);
  MenuItem(w.TextureMenu, "SetDistanceAsAttribute");
  inner.vertices.pop_back();
  EXPECT_TRUE(refused.contains("does not have the same number of vertices"))
      << refused.toStdString();
}

// The source's patient closes while the alignment runs: the job ends, nothing more is
// applied, the main window is usable again and the window stays working.
TEST_F(MeshAlignWindow, APatientClosedWhileAJobRunsEndsItCleanly)
{
  TMeshSurface& target = AddOff("blob.off", "blob");
  TMeshSurface& source = AddOff("shell.off", "shell");
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.AlignModeCB->setCurrentIndex(mamRigid);
  w.modeControls[mamRigid].iterations->setValue(100);
  w.modeControls[mamRigid].accuracy->SetItemIndex(5);
  // Closed as the first step's progress shows, while the run goes on.
  QObject::connect(w.ProgressBar, &QProgressBar::valueChanged, &w, [this](int value) {
    if (value > 0 && Open().NumberOfPatients() > 0) Open().RemovePatient(patient_);
  });
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  EXPECT_FALSE(w.JobRunning());
  EXPECT_EQ(Open().NumberOfPatients(), 0);
  EXPECT_TRUE(Form().centralWidget()->isEnabled());
  EXPECT_TRUE(w.AutoAlignBut->isEnabled());
  EXPECT_FALSE(w.LastICPResult.source);
  EXPECT_EQ(w.GlobalObjectsLB->count(), 0);
}

// While a run goes on, the pages and the main window are locked and the button stops it
// after the step in progress.
TEST_F(MeshAlignWindow, TheAlignButtonStopsARunningJob)
{
  TMeshSurface& target = AddOff("blob.off", "blob");
  TMeshSurface& source = AddOff("shell.off", "shell");
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.AlignModeCB->setCurrentIndex(mamRigid);
  w.modeControls[mamRigid].iterations->setValue(100);
  bool locked = false;
  QObject::connect(w.ProgressBar, &QProgressBar::valueChanged, &w, [&](int value) {
    if (value != 2) return;
    locked = !w.PgCtrl->tabBar()->isEnabled() && !Form().centralWidget()->isEnabled() &&
             w.AutoAlignBut->isEnabled() && w.AutoAlignBut->text() == "Aligning... Click to Stop";
    QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  });
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  EXPECT_TRUE(locked);
  EXPECT_EQ(w.ProgressBar->value(), 0);
  EXPECT_EQ(w.AutoAlignBut->text(), "Align");
  EXPECT_TRUE(w.PgCtrl->tabBar()->isEnabled());
  int lines = 0;
  for (const std::string& line : ConsoleLines(Form())) lines += line.rfind("Aligning on ", 0) == 0;
  EXPECT_EQ(lines, 2) << "stopped after the second step";
  EXPECT_TRUE(w.LastICPResult.source) << "a stopped run keeps its pair";
}

// With no item of the mode list chosen the window is in the rigid mode: its settings page
// shows and "Align" runs the rigid alignment, not the dataset mode's refusal.
TEST_F(MeshAlignWindow, NoChosenModeIsTheRigidMode)
{
  TMeshSurface& target = AddBox({-50, -50, -50}, {50, 50, 50}, "target");
  TMeshSurface& source = AddBox({-50, -50, -50}, {50, 50, 50}, "source");
  source.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 3, 0, 0, true);
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  w.modeControls[mamRigid].iterations->setValue(1);
  w.modeControls[mamRigid].accuracy->SetItemIndex(5);
  w.AlignModeCB->setCurrentIndex(mamV2V);
  w.AlignModeCB->setCurrentIndex(-1);
  EXPECT_EQ(w.ModePages->currentIndex(), int(mamRigid));
  EXPECT_TRUE(w.AlignAutoWarningIm->isHidden());

  QString refused;
  AnswerModals([&w] { QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton); },
               [&refused](QWidget* dialog) {
                 for (QLabel* label : dialog->findChildren<QLabel*>()) refused += label->text();
                 if (auto* close = dialog->findChild<QAbstractButton*>("Close"))
                   QMetaObject::invokeMethod(close, "click", Qt::QueuedConnection);
               });
  EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
  int lines = 0;
  for (const std::string& line : ConsoleLines(Form())) lines += line.rfind("Aligning on ", 0) == 0;
  EXPECT_EQ(lines, 1) << "one rigid step";
}

// The window's Help button opens its page; the manual page shows its three pictures;
// the mode list draws rows 26 high, each with the picture of what it moves onto what
// before its text, which starts 80 pixels in.
TEST_F(MeshAlignWindow, TheHelpButtonTheManualPicturesAndTheModeListRows)
{
  TMeshAlignFrm& w = ShowWindow();
  std::string helpPage;
  Form().OpenHelpPage = [&helpPage](const std::string& page) { helpPage = page; };
  QTest::mouseClick(w.HelpBut, Qt::LeftButton);
  EXPECT_EQ(helpPage, HelpPageFor(172));
  for (const char* name : {"ImageSource", "ImageTarget", "ImageDigitizer"}) {
    auto* picture = w.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->pixmap().isNull()) << name;
  }

  QAbstractItemView* view = w.AlignModeCB->view();
  const QColor base = view->palette().color(QPalette::Base);
  // The columns of a row that hold anything but the list's background.
  const auto drawnColumns = [&](int row) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    const QModelIndex index = view->model()->index(row, 0);
    option.rect = QRect(QPoint(0, 0), view->itemDelegate()->sizeHint(option, index));
    option.rect.setWidth(400);
    EXPECT_EQ(option.rect.height(), w.MulDivDPI(26)) << row;
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    {
      QPainter painter(&image);
      view->itemDelegate()->paint(&painter, option, index);
    }
    std::vector<bool> drawn(size_t(image.width()), false);
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) != base) drawn[size_t(x)] = true;
    return drawn;
  };
  const int text = w.MulDivDPI(80) - view->viewport()->mapTo(view, QPoint(0, 0)).x();
  std::vector<std::vector<bool>> rows;
  for (int row = 0; row < 5; ++row) {
    rows.push_back(drawnColumns(row));
    const std::vector<bool>& drawn = rows.back();
    // Source glyph, arrow and target glyph; then a gap; then the text.
    for (int x : {w.MulDivDPI(10), w.MulDivDPI(32), w.MulDivDPI(56)})
      EXPECT_TRUE(drawn[size_t(x)]) << row << " at " << x;
    EXPECT_FALSE(std::any_of(drawn.begin() + w.MulDivDPI(70), drawn.begin() + text,
                             [](bool b) { return b; }))
        << row;
    EXPECT_TRUE(std::any_of(drawn.begin() + text, drawn.begin() + text + 8,
                            [](bool b) { return b; }))
        << row;
  }
  EXPECT_NE(rows[0], rows[1]) << "the non-rigid source is drawn bent";
}

// Vertex to vertex: one movement puts a moved copy onto the original.
TEST_F(MeshAlignWindow, VertexToVertexPutsACopyOnItsOriginalInOneMove)
{
  TMeshSurface& target = AddBox({-50, -50, -50}, {50, 50, 50}, "original");
  TMeshSurface& source = AddBox({-50, -50, -50}, {50, 50, 50}, "copy");
  source.theMatrix = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.7, 1, 1, 0), 40, -20, 5, true);
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.AlignModeCB->setCurrentIndex(mamV2V);
  EXPECT_TRUE(w.AlignAutoWarningIm->isHidden());
  const size_t steps = source.TotalUndo.size();
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  EXPECT_EQ(source.TotalUndo.size(), steps + 1);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(source.theMatrix[size_t(i)], target.theMatrix[size_t(i)], 1e-4) << i;
}

// The non-rigid run bends the source's vertices, one undo step for the whole run.
TEST_F(MeshAlignWindow, TheNonRigidRunBendsTheSourceAsOneUndoStep)
{
  TMeshSurface& target = AddOff("blob.off", "blob");
  TMeshSurface& source = AddOff("shell.off", "shell");
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  w.AlignModeCB->setCurrentIndex(mamNonRigid);
  w.modeControls[mamNonRigid].iterations->setValue(3);
  w.NonRInitialSmoothingTB->setValue(5);
  const std::vector<TMeshVertex> before = source.vertices;
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  int lines = 0;
  for (const std::string& line : ConsoleLines(Form()))
    lines += line.rfind("Aligning on " + std::to_string(before.size()) + " points.", 0) == 0;
  EXPECT_EQ(lines, 3);
  EXPECT_NE(source.vertices[0].x, before[0].x);
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(Form().Action(ActionId::ActionObjectUndo)->isEnabled());
  Form().Action(ActionId::ActionObjectUndo)->trigger();
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(source.vertices[i].x, before[i].x) << i;
    EXPECT_EQ(source.vertices[i].z, before[i].z) << i;
  }
}

// The position window offers the z position and the turns out of the plane only on the
// 3D page, and follows a switch of the page at once.
TEST_F(MeshAlignWindow, ThePositionWindowFollowsTheDisplayPage)
{
  TMeshSurface* box = nullptr;
  TImagePosDlg* d = ShowPositionWindowForABox(box);
  ASSERT_NE(d, nullptr);
  Show3DPage();
  EXPECT_TRUE(d->posEd[2]->isEnabled());
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  EXPECT_FALSE(d->posEd[2]->isEnabled());
  EXPECT_TRUE(d->posEd[0]->isEnabled());
  Show3DPage();
  EXPECT_TRUE(d->angleEd[0]->isEnabled());
  d->close();
}

// "Freeze Transform" puts the pose into the coordinates: the open position window shows
// the record at the origin at once.
TEST_F(MeshAlignWindow, ThePositionWindowFollowsAFrozenTransform)
{
  TMeshSurface* box = nullptr;
  TImagePosDlg* d = ShowPositionWindowForABox(box);
  ASSERT_NE(d, nullptr);
  TMeshSurface& mesh = *box;
  Show3DPage();
  Type(d->posEd[0], QStringLiteral("12"));
  ASSERT_NEAR(mesh.theMatrix[12], 120, 1e-4);
  Form().Action(ActionId::ActionObjFreezeTransform)->trigger();
  EXPECT_EQ(mesh.theMatrix[12], 0);
  EXPECT_EQ(d->posEd[0]->text(), "0");
  d->close();
}

TEST_F(MeshAlignWindow, ThePositionDialogTypesAPoseUndoablyAndCopiesTheMatrixNumpyComputed)
{
  TMeshSurface* box = nullptr;
  TImagePosDlg* d = ShowPositionWindowForABox(box);
  ASSERT_NE(d, nullptr);
  TMeshSurface& mesh = *box;
  ASSERT_TRUE(d->isVisible());
  Show3DPage();
  d->MyUpdate();
  EXPECT_EQ(d->posEd[0]->text(), "0");

  // A turn of 30 degrees about the pivot's z axis (the world's at start), previewed, then
  // recorded as one movement when the position is entered.
  const size_t steps = mesh.TotalUndo.size();
  d->PivotRotRB->setChecked(true);
  Type(d->angleEd[2], QStringLiteral("30"));
  EXPECT_EQ(d->rotTrack[2]->value(), 30);
  EXPECT_EQ(mesh.TotalUndo.size(), steps) << "a preview is not recorded";
  Type(d->posEd[0], QStringLiteral("12"));
  EXPECT_EQ(d->angleEd[2]->text(), "0") << "committed: the angle returns to 0";
  EXPECT_EQ(mesh.TotalUndo.size(), steps + 2) << "the turn, then the moves along x (joined)";
  EXPECT_NEAR(mesh.theMatrix[12], 120, 1e-4);
  Type(d->posEd[1], QStringLiteral("2"));
  Type(d->posEd[2], QStringLiteral("3"));
  Type(d->posEd[0], QStringLiteral("1"));
  EXPECT_EQ(d->rotM[2]->text(), "30");

  d->ActionCopyMatrix->trigger();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_EQ(copied.count(QLatin1Char('\t')), 15);
  EXPECT_FALSE(copied.endsWith(QLatin1Char('\n')));
  const std::vector<double> got = Numbers(copied.toStdString());
  const std::vector<double> numpy = CompareFixture("pose_rz30_t123.txt");
  ASSERT_EQ(got.size(), 16u);
  ASSERT_EQ(numpy.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], numpy[i], 1e-6) << i;
  d->ActionCopy->trigger();
  EXPECT_EQ(Numbers(QApplication::clipboard()->text().toStdString())[0], 1);

  // Undo follows in the dialog: the moves, then the turn.
  Undo();
  EXPECT_EQ(d->posEd[0]->text(), "0");
  EXPECT_EQ(d->rotM[2]->text(), "30");
  Undo();
  EXPECT_EQ(d->rotM[2]->text(), "0");
  EXPECT_EQ(mesh.TotalUndo.size(), steps);
  // A letter turns the field red and moves nothing.
  Type(d->posEd[1], QStringLiteral("x"));
  EXPECT_FALSE(d->posEd[1]->styleSheet().isEmpty());
  EXPECT_NEAR(mesh.theMatrix[13], 0, 1e-9);
}

// The tool bar's buttons, the 1 mm steps of the up-downs, a turn past the track bar's
// range, one pending axis at a time, and change tracking back on after a turn.
TEST_F(MeshAlignWindow, ThePositionDialogStepsAndTurnsOneAxisAtATime)
{
  TMeshSurface* box = nullptr;
  TImagePosDlg* d = ShowPositionWindowForABox(box);
  ASSERT_NE(d, nullptr);
  TMeshSurface& mesh = *box;
  Show3DPage();
  d->MyUpdate();
  for (const auto& [name, action] :
       {std::pair{"ToolButtonReset", d->ActionReset}, std::pair{"ToolButtonCopy", d->ActionCopy},
        std::pair{"ToolButtonCopyMatrix", d->ActionCopyMatrix}}) {
    auto* button = d->findChild<QToolButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->defaultAction(), action) << name;
  }

  // Each step of an up-down moves 1 mm; the up-down itself stays where it is.
  QSpinBox* upDown = d->posUD[0];
  upDown->setFocus();
  QTest::keyClick(upDown, Qt::Key_Up);
  EXPECT_EQ(d->posEd[0]->text(), "1");
  EXPECT_NEAR(mesh.theMatrix[12], 10, 1e-4);
  EXPECT_EQ(upDown->value(), 0);
  QTest::keyClick(upDown, Qt::Key_Down);
  QTest::keyClick(upDown, Qt::Key_Down);
  EXPECT_EQ(d->posEd[0]->text(), "-1");
  EXPECT_NEAR(mesh.theMatrix[12], -10, 1e-4);

  // 200 degrees about x: the track bar stops at 180, the preview turns by 200 and marks
  // nothing modified.
  const size_t steps = mesh.TotalUndo.size();
  mesh.DirtyLink = false;
  Type(d->angleEd[0], QStringLiteral("200"));
  EXPECT_EQ(d->rotTrack[0]->value(), 180);
  const double turn = 200 * M_PI / 180;
  EXPECT_NEAR(mesh.theMatrix[5], std::cos(turn), 1e-6);
  EXPECT_NEAR(std::fabs(mesh.theMatrix[6]), std::fabs(std::sin(turn)), 1e-6);
  EXPECT_NEAR(mesh.theMatrix[0], 1, 1e-6);
  EXPECT_FALSE(mesh.DirtyLink);
  EXPECT_EQ(mesh.TotalUndo.size(), steps);

  // The first turn about y records the pending turn about x.
  Type(d->angleEd[1], QStringLiteral("30"));
  EXPECT_EQ(mesh.TotalUndo.size(), steps + 1);
  EXPECT_EQ(d->angleEd[0]->text(), "0");
  EXPECT_EQ(d->rotTrack[1]->value(), 30);
  // A position typed records the turn about y (one undo step with the turn about x, as
  // consecutive turns are), then moves.
  Type(d->posEd[2], QStringLiteral("5"));
  EXPECT_EQ(mesh.TotalUndo.size(), steps + 2);
  EXPECT_EQ(d->angleEd[1]->text(), "0");
  EXPECT_NE(d->rotM[1]->text(), "0");
  EXPECT_NEAR(mesh.theMatrix[14], 50, 1e-4);
  mesh.DirtyLink = false;
  QTest::keyClicks(d->posEd[2], QStringLiteral("0"));
  EXPECT_NEAR(mesh.theMatrix[14], 500, 1e-4);
  EXPECT_TRUE(mesh.DirtyLink) << "changes are tracked again once a turn is recorded";

  // The track bar rounds a typed angle to whole degrees, halves to even.
  for (const auto& [typed, position] :
       {std::pair{"2.5", 2}, std::pair{"3.5", 4}, std::pair{"-0.5", 0}}) {
    Type(d->angleEd[2], QString::fromLatin1(typed));
    EXPECT_EQ(d->rotTrack[2]->value(), position) << typed;
  }
  d->close();
}

// A pinned record's pose is shown but cannot be changed, though it can be copied; without
// a selection the fields are empty and nothing is offered.
TEST_F(MeshAlignWindow, ThePositionDialogShowsAPinnedPoseAndEmptiesWithoutASelection)
{
  TMeshSurface* box = nullptr;
  TImagePosDlg* d = ShowPositionWindowForABox(box);
  ASSERT_NE(d, nullptr);
  Show3DPage();
  Type(d->posEd[0], QStringLiteral("4"));
  Form().UpdateActionsAndMenus();
  Form().Action(ActionId::ActionObjectPin)->trigger();
  ASSERT_TRUE(box->pinned);
  EXPECT_EQ(d->posEd[0]->text(), "4");
  for (QWidget* w : {static_cast<QWidget*>(d->posEd[0]), static_cast<QWidget*>(d->angleEd[2]),
                     static_cast<QWidget*>(d->scaleEd[0]), static_cast<QWidget*>(d->rotTrack[0])})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(d->ActionReset->isEnabled());
  EXPECT_FALSE(d->ActionResetPosition->isEnabled());
  EXPECT_TRUE(d->ActionCopy->isEnabled());
  EXPECT_TRUE(d->ActionCopyMatrix->isEnabled());

  patient_->SelectedChild = nullptr;
  Form().UpdateIconArea();
  EXPECT_TRUE(d->posEd[0]->text().isEmpty());
  EXPECT_TRUE(d->angleEd[0]->text().isEmpty());
  EXPECT_TRUE(d->scaleEd[2]->text().isEmpty());
  EXPECT_FALSE(d->ActionCopy->isEnabled());
  EXPECT_FALSE(d->ActionCopyMatrix->isEnabled());
  d->close();
}

// The "Screen" frame turns about the screen's rightward horizontal, its up and the axis
// towards the viewer: seen from +x with z up, these are the object's own y, z and x axes.
TEST_F(MeshAlignWindow, ThePositionDialogsScreenFrameTurnsAboutTheViewersAxes)
{
  TMeshSurface* box = nullptr;
  TImagePosDlg* d = ShowPositionWindowForABox(box);
  ASSERT_NE(d, nullptr);
  TMeshSurface& mesh = *box;
  Show3DPage();
  d->MyUpdate();
  ASSERT_NE(MainCamera, nullptr);
  const TGLCameraPos kept = MainCamera->cameraPos;
  MainCamera->cameraPos.eye = {1, 0, 0};
  MainCamera->cameraPos.up = {0, 0, 1};
  MainCamera->cameraPos.side = {0, 1, 0};
  const auto turned = [&](QRadioButton* frame, int axis) {
    frame->setChecked(true);
    Type(d->angleEd[axis], QStringLiteral("30"));
    const TMatrix4d m = mesh.theMatrix;
    d->ActionResetRotation->trigger();
    return m;
  };
  for (const auto& [screenAxis, objectAxis] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
    const TMatrix4d screen = turned(d->ScreenRotRB, screenAxis);
    const TMatrix4d object = turned(d->ObjectRotRB, objectAxis);
    for (size_t i = 0; i < 16; ++i)
      EXPECT_NEAR(screen[i], object[i], 1e-6) << "screen axis " << screenAxis << ", element " << i;
    EXPECT_GT(std::fabs(screen[0] - 1) + std::fabs(screen[5] - 1) + std::fabs(screen[10] - 1), 0.1);
  }
  MainCamera->cameraPos = kept;
  d->close();
}

// Typed scale factors make the object's scale, a letter among them moves nothing; "Reset
// Position" keeps the scale and "Set to None" clears the whole pose. On the 2D page the
// "Screen" frame turns about (0, 0, 1) whatever the camera looks along.
TEST_F(MeshAlignWindow, ThePositionDialogScalesResetsAndTurnsInThePlaneOnThe2DPage)
{
  TMeshSurface* box = nullptr;
  TImagePosDlg* d = ShowPositionWindowForABox(box);
  ASSERT_NE(d, nullptr);
  TMeshSurface& mesh = *box;
  Show3DPage();
  d->MyUpdate();
  EXPECT_EQ(d->scaleEd[0]->text(), "1");
  Type(d->scaleEd[0], QStringLiteral("2"));
  EXPECT_NEAR(mesh.theMatrix[0], 2, 1e-6);
  EXPECT_NEAR(mesh.theMatrix[5], 1, 1e-6);
  Type(d->scaleEd[1], QStringLiteral("x"));
  EXPECT_FALSE(d->scaleEd[1]->styleSheet().isEmpty());
  EXPECT_NEAR(mesh.theMatrix[5], 1, 1e-6);
  Type(d->scaleEd[1], QStringLiteral("3"));
  EXPECT_TRUE(d->scaleEd[1]->styleSheet().isEmpty());
  EXPECT_NEAR(mesh.theMatrix[5], 3, 1e-6);

  Type(d->posEd[0], QStringLiteral("7"));
  EXPECT_NEAR(mesh.theMatrix[12], 70, 1e-4);
  d->ActionResetPosition->trigger();
  EXPECT_NEAR(mesh.theMatrix[12], 0, 1e-6);
  EXPECT_EQ(d->posEd[0]->text(), "0");
  EXPECT_NEAR(mesh.theMatrix[0], 2, 1e-6) << "the scale stays";
  d->ActionReset->trigger();
  const TMatrix4d identity = MatrixIdentity4x4D();
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(mesh.theMatrix[i], identity[i], 1e-6) << i;
  EXPECT_EQ(d->scaleEd[0]->text(), "1");

  ASSERT_NE(MainCamera, nullptr);
  const TGLCameraPos kept = MainCamera->cameraPos;
  MainCamera->cameraPos.eye = {1, 0, 0};
  MainCamera->cameraPos.up = {0, 0, 1};
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  d->ScreenRotRB->setChecked(true);
  Type(d->angleEd[2], QStringLiteral("30"));
  EXPECT_NEAR(mesh.theMatrix[10], 1, 1e-6) << "z stays where it was";
  EXPECT_NEAR(std::fabs(std::atan2(mesh.theMatrix[1], mesh.theMatrix[0])) * 180 / M_PI, 30, 1e-4);
  MainCamera->cameraPos = kept;
  d->close();
}
}  // namespace

TEST_F(MeshAlignWindow, TheDatasetModeBringsADatasetsPointsDownOntoTheReferenceMesh)
{
  TMeshSurface& floor = AddBox({-500, -500, -20}, {500, 500, -10}, "floor");
  TXRayType type;
  type.AddElement("Sella", xrDigPoint);
  type.AddElement("Nasion", xrDigPoint);
  type.RebuildWorkingCopies();
  auto made = std::make_unique<TXRay>();
  made->xRType = &type;
  made->InitializeType();
  made->Points[0]->SetXYZ(100, 200, 0);
  made->Points[1]->SetXYZ(1, 2, 3);
  TXRay& dataset = *made;
  patient_->InsertChildLastPos(std::move(made));
  Open().ObjectSetRef(&floor, true);
  Open().SetSelected(patient_, &dataset);
  // The centre of the two points where the dataset now places them.
  const auto centre = [&dataset] {
    TDigPoint& a = *dataset.Points[0];
    TDigPoint& b = *dataset.Points[1];
    return MatrixTransformPoint3D(
        {(a.GetX() + b.GetX()) / 2, (a.GetY() + b.GetY()) / 2, (a.GetZ() + b.GetZ()) / 2},
        dataset.theMatrix);
  };

  // "Align to Mesh..." opens the window in the dataset mode.
  Form().UpdateActionsAndMenus();
  QAction* alignToMesh = Form().Action(ActionId::ActionFitDatasetMesh);
  ASSERT_TRUE(alignToMesh->isEnabled());
  alignToMesh->trigger();
  auto* shown = Form().findChild<TMeshAlignFrm*>();
  ASSERT_NE(shown, nullptr);
  TMeshAlignFrm& w = *shown;
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.AlignModeCB->currentIndex(), int(mamDigPoints));
  w.PgCtrl->setCurrentIndex(1);
  w.modeControls[mamDigPoints].iterations->setValue(5);
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  EXPECT_FALSE(w.JobRunning());
  // The two points' centre comes straight down onto the floor's top face.
  const vectord3 landed = centre();
  EXPECT_NEAR(landed[0], 50.5, 1e-6);
  EXPECT_NEAR(landed[1], 101, 1e-6);
  EXPECT_NEAR(landed[2], -10, 1e-6);
  EXPECT_TRUE(ConsoleHasLineStarting("Root Mean Squared Distance (mm): "));

  while (!dataset.TotalUndo.empty()) Undo();
  const vectord3 back = centre();
  EXPECT_NEAR(back[0], 50.5, 1e-9);
  EXPECT_NEAR(back[1], 101, 1e-9);
  EXPECT_NEAR(back[2], 1.5, 1e-9);

  // A hard threshold below both points' distances to the floor leaves a step without
  // pairs: the console says so instead of a distance, and the dataset stays.
  const auto distanceLines = [this] {
    const std::vector<std::string> console = ConsoleLines(Form());
    return std::count_if(console.begin(), console.end(), [](const std::string& line) {
      return line.rfind("Root Mean Squared Distance (mm): ", 0) == 0;
    });
  };
  const auto lines = distanceLines();
  w.modeControls[mamDigPoints].threshold->setText("0.5");
  w.modeControls[mamDigPoints].iterations->setValue(1);
  QTest::mouseClick(w.AutoAlignBut, Qt::LeftButton);
  EXPECT_FALSE(w.JobRunning());
  EXPECT_TRUE(ConsoleHasLineStarting("No usable point pairs were found."));
  EXPECT_EQ(distanceLines(), lines);
  EXPECT_NEAR(centre()[2], 1.5, 1e-9);
  // The template goes before the patient holding its dataset.
  Open().RemovePatient(patient_);
}

TEST_F(MeshAlignWindow, AKeptPairShowsItsPointsInRedOnItsVisibleMeshes)
{
  TMeshSurface& source = AddBox({-30, -10, -5}, {-10, 10, 5}, "left");
  TMeshSurface& target = AddBox({10, -10, -5}, {30, 10, 5}, "right");
  Choose(source, target);
  TMeshAlignFrm& w = ShowWindow();
  Show3DPage();
  // Zoomed in so that a point of 1.5 units is several pixels across.
  Zoom3D = 40;
  // One pair point above the right box's corner, the same point on the left box by the
  // pair's matrix; both outside the boxes, on the white background.
  w.LastICPResult.source = &source;
  w.LastICPResult.target = &target;
  w.LastICPResult.targetPoints = {{20, 15, 6}};
  w.LastICPResult.target2sourceMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), -40, 0, 0, true);
  const QPoint onTarget = PixelOf(20, 15), onSource = PixelOf(-20, 15);
  QImage frame = Frame();
  EXPECT_FALSE(IsRed(frame.pixel(onTarget)));
  EXPECT_FALSE(IsRed(frame.pixel(onSource)));

  MenuItem(w.ResultsMenu, "ResultsPopRetainGlobal");
  frame = Frame();
  EXPECT_TRUE(IsRed(frame.pixel(onTarget)));
  EXPECT_TRUE(IsRed(frame.pixel(onSource)));

  // A hidden mesh hides its points; a closed window draws none.
  source.SetVisible(false);
  frame = Frame();
  EXPECT_TRUE(IsRed(frame.pixel(onTarget)));
  EXPECT_FALSE(IsRed(frame.pixel(onSource)));
  w.close();
  EXPECT_FALSE(IsRed(Frame().pixel(onTarget)));
}

namespace {

bool HasIcon(const QAbstractButton* button)
{
  return !button->icon().isNull();
}

}  // namespace

// The buttons that cannot act carry the warning glyph and the warning's hint tells why;
// the mode list holds the five modes by their names.
TEST_F(MeshAlignWindow, ButtonsThatCannotActCarryTheWarningGlyph)
{
  TMeshAlignFrm& w = ShowWindow();
  ASSERT_EQ(w.AlignModeCB->count(), 5);
  EXPECT_EQ(w.AlignModeCB->itemText(0), "ICP:   Mesh-to-mesh rigid alignment");
  EXPECT_EQ(w.AlignModeCB->itemText(1), "ICP:   Mesh-to-mesh non-rigid alignment");
  EXPECT_EQ(w.AlignModeCB->itemText(2), "Vertex-to-vertex alignment");
  EXPECT_EQ(w.AlignModeCB->itemText(3), "ICP:   Isopoints rigid alignment");
  EXPECT_EQ(w.AlignModeCB->itemText(4), "ICP:   Dataset digitized points to reference mesh");
  // Nothing selected: all three buttons warn, the hint names the missing mesh.
  EXPECT_TRUE(HasIcon(w.ManualAlignBut));
  EXPECT_TRUE(HasIcon(w.CalcDistancesBut));
  EXPECT_TRUE(HasIcon(w.AutoAlignBut));
  EXPECT_FALSE(w.AlignAutoWarningIm->isHidden());
  EXPECT_EQ(w.AlignAutoWarningIm->toolTip(),
            "The currently selected object is a Dataset and it is not compatible with this "
            "alignment mode.\nPlease choose a Dataset alignment mode, or select a Mesh object.");

  TMeshSurface& target = AddBox({0, 0, 0}, {10, 10, 10}, "target");
  TMeshSurface& source = AddBox({0, 0, 0}, {10, 10, 10}, "source");
  Choose(source, source);
  w.MyUpdate();
  EXPECT_TRUE(HasIcon(w.ManualAlignBut)) << "the source is its own target";
  EXPECT_TRUE(w.AlignAutoWarningIm->toolTip().startsWith("The mesh is the same as the target mesh."));
  Choose(source, target);
  w.MyUpdate();
  EXPECT_FALSE(HasIcon(w.ManualAlignBut));
  EXPECT_FALSE(HasIcon(w.CalcDistancesBut));
  EXPECT_FALSE(HasIcon(w.AutoAlignBut));
  EXPECT_TRUE(w.AlignAutoWarningIm->isHidden());

  // Vertex to vertex needs equal vertex counts; the dataset mode a dataset.
  source.vertices.push_back(source.vertices[0]);
  w.AlignModeCB->setCurrentIndex(mamV2V);
  EXPECT_TRUE(HasIcon(w.AutoAlignBut));
  EXPECT_FALSE(HasIcon(w.ManualAlignBut));
  EXPECT_EQ(w.AlignAutoWarningIm->toolTip(),
            "The two meshes do not have the same number of vertices.\nThe selected alignment "
            "mode is a vertex-to-vertex alignment.");
  w.AlignModeCB->setCurrentIndex(mamDigPoints);
  EXPECT_TRUE(HasIcon(w.AutoAlignBut));
  EXPECT_TRUE(w.AlignAutoWarningIm->toolTip().startsWith(
      "The currently selected object is a Mesh and it is not compatible"));
}

// Matching points to the mesh surface needs no nearest-neighbour search: the rigid and
// non-rigid pages set their own search list aside, and the dataset page, which has none,
// sets the rigid page's.
TEST_F(MeshAlignWindow, MatchingOnTheSurfaceSetsTheNearestSearchAside)
{
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  const auto choose = [&w](TMeshAlignMode mode, int item) {
    w.AlignModeCB->setCurrentIndex(mode);
    auto* option =
        w.modeControls[mode].matching->findChild<QRadioButton*>(QStringLiteral("Item%1").arg(item));
    ASSERT_NE(option, nullptr);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    ASSERT_TRUE(option->isChecked()) << mode << " item " << item;
  };
  const auto searching = [&w](TMeshAlignMode mode) {
    const TAutoModeControls& c = w.modeControls[mode];
    EXPECT_EQ(c.nearest->isEnabled(), c.nearestLbl->isEnabled());
    return c.nearest->isEnabled();
  };
  EXPECT_EQ(w.modeControls[mamRigid].nearestLbl->text(), "Nearest Neighbour Point Search:");
  choose(mamRigid, 3);
  EXPECT_FALSE(searching(mamRigid));
  choose(mamRigid, 2);
  EXPECT_TRUE(searching(mamRigid));
  choose(mamNonRigid, 3);
  EXPECT_FALSE(searching(mamNonRigid));
  EXPECT_TRUE(searching(mamRigid));
  choose(mamDigPoints, 3);
  EXPECT_FALSE(searching(mamRigid));
  EXPECT_FALSE(searching(mamNonRigid));
  choose(mamDigPoints, 0);
  EXPECT_TRUE(searching(mamRigid));
  EXPECT_FALSE(searching(mamNonRigid));
}

// "Results", "Apply" and "Copy" drop their menu under themselves, titled, and a click
// within half a second of its closing does not drop it again.
TEST_F(MeshAlignWindow, MenuButtonsDropTheirTitledMenusOnceInHalfASecond)
{
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(1);
  QTest::mouseClick(w.ResultsBut, Qt::LeftButton);
  ASSERT_TRUE(w.ResultsMenu->isVisible());
  EXPECT_EQ(w.ResultsMenu->pos(), w.ResultsBut->mapToGlobal(QPoint(0, w.ResultsBut->height())));
  const QList<QAction*> items = w.ResultsMenu->actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "Results");
  EXPECT_FALSE(items[0]->isEnabled()) << "a title";
  EXPECT_EQ(items[1]->objectName(), "ResultsPopRetainGlobal");
  EXPECT_FALSE(items[2]->isEnabled()) << "no pair distances yet";
  EXPECT_EQ(items[2]->statusTip(),
            "Copy distances between corresponding points to the Clipboard.");
  w.ResultsMenu->hide();
  QTest::mouseClick(w.ResultsBut, Qt::LeftButton);
  EXPECT_FALSE(w.ResultsMenu->isVisible()) << "the closing click does not reopen it";
  QTest::qWait(600);
  QTest::mouseClick(w.ResultsBut, Qt::LeftButton);
  EXPECT_TRUE(w.ResultsMenu->isVisible());
  w.ResultsMenu->hide();

  w.PgCtrl->setCurrentIndex(3);
  QTest::qWait(600);
  QTest::mouseClick(w.CopyClipboardBut, Qt::LeftButton);
  ASSERT_TRUE(w.MenuCopy->isVisible());
  EXPECT_EQ(w.MenuCopy->actions()[0]->text(), "Copy to Clipboard");
  w.MenuCopy->hide();
  QStringList titles;
  for (QAction* a : w.TextureMenu->actions())
    if (a->objectName().endsWith("Title")) titles << a->text();
  EXPECT_EQ(titles, QStringList({"Texture Region", "Vertex Attributes"}));
}

// The colour-map list draws each map as a bar over six tenths of its width with the name
// after it, the highlighted one on pale blue.
TEST_F(MeshAlignWindow, TheColourMapListDrawsEachMapAsABar)
{
  TMeshAlignFrm& w = ShowWindow();
  w.PgCtrl->setCurrentIndex(3);
  QComboBox* list = w.LUTComboBox;
  EXPECT_EQ(list->currentIndex(), 7);
  QTest::mouseClick(list, Qt::LeftButton);
  QAbstractItemView* view = list->view();
  ASSERT_TRUE(view->isVisible());
  QTest::qWait(50);
  const QModelIndex chosen = view->model()->index(7, 0);
  view->scrollTo(chosen);
  const QRect row = view->visualRect(chosen);
  EXPECT_EQ(row.height(), w.MulDivDPI(18));
  // The item under the pointer is the one highlighted.
  QTest::mouseMove(view->viewport(), row.center());
  QTest::qWait(50);
  const QImage picture = view->viewport()->grab(row).toImage();
  TLutArray map{};
  ASSERT_TRUE(IncludedColorMap(7, map));
  const int bar = int(std::lround(0.6 * list->width()));
  // Colour 128 half way along the bar (within the blend of its neighbours).
  const QColor mid = picture.pixelColor(2 + bar / 2, row.height() / 2);
  EXPECT_NEAR(mid.red(), map[128].rgbtRed, 12);
  EXPECT_NEAR(mid.green(), map[128].rgbtGreen, 12);
  EXPECT_NEAR(mid.blue(), map[128].rgbtBlue, 12);
  // The drop-down is widened to hold bar and name.
  EXPECT_GE(view->viewport()->width(), row.width());
  EXPECT_EQ(picture.pixelColor(row.width() - 2, 1), QColor(198, 211, 239)) << "highlighted";
  list->hidePopup();
}

// The position dialog opens over the centre of the main window, and dragging a turn's
// track bar shows its angle above the thumb while the turn is previewed.
TEST_F(MeshAlignWindow, ThePositionDialogOpensCentredAndTipsTheAngleOfADraggedTurn)
{
  TMeshSurface& mesh = AddBox({-50, -50, -50}, {50, 50, 50}, "box");
  Open().SetSelected(patient_, &mesh);
  Show3DPage();
  Form().UpdateActionsAndMenus();
  Form().Action(ActionId::ActionObjectPos)->trigger();
  auto* d = Form().findChild<TImagePosDlg*>();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
  const QPoint centre = Form().frameGeometry().center(), placed = d->frameGeometry().center();
  EXPECT_LE((centre - placed).manhattanLength(), 40);

  QSlider* bar = d->rotTrack[2];
  DragExpectingPositionTip(bar, bar->width() / 4, [&] {
    EXPECT_EQ(d->angleEd[2]->text(), QString::number(bar->value()));
    EXPECT_NEAR(std::atan2(mesh.theMatrix[1], mesh.theMatrix[0]) * 180 / M_PI, bar->value(), 1e-3)
        << "the turn is previewed";
  });
}
