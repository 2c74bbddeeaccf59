#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#include "app/display2d/display_2d.h"
#include "app/display2d/display_mapping.h"
#include "app/shell/console_rows.h"
#include "app/shell/shell_steps.h"
#include "app/state/open_patients.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/patient/tps_grids.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "framework/widgets/qcolor_conversions.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "stats/warp/warp_group.h"
#include "stats/warp/warp_scene.h"
#include "stats/widgets/warp/tps_view_form.h"
#include "stats/widgets/warp/warp_tps_form.h"
#include "support/box_soup.h"
#include "volume/volume_samples.h"

namespace {

// A patient with the reference dataset and the target dataset of the numpy sliding case
// (tests/tools/stats_warp_reference.py), the target current and selected, the reference
// the reference dataset.
class MainFormWarpTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    type_ = MakeWarpTemplate();
    auto patient = std::make_unique<TQXPatient>();
    patient_ = patient.get();
    TOpenPatients& open = Form().OpenPatients();
    open.PlacePatient(0, patient);
    reference_ = Add(MakeWarpDataset(*type_, case_.reference, case_.direction));
    target_ = Add(MakeWarpDataset(*type_, case_.target, case_.direction));
    open.ReferenceDataset = reference_;
    open.SetCurrent(target_);
    open.SetSelected(patient_, target_);
    Form().UpdateActionsAndMenus();
    TPSGridsShown = false;
    TPSGridAmount = 1.0f;
  }
  void TearDown() override
  {
    MainWindowTest::TearDown();
    type_.reset();
    outlineType_.reset();
    ResetDisplayDefaults();
  }

  TXRay* Add(std::unique_ptr<TXRay> x)
  {
    TXRay* made = x.get();
    patient_->InsertChildLastPos(std::move(x));
    return made;
  }

  // Runs a command from its place in a menu of the menu bar.
  void RunFromMenu(const char* menuName, ActionId id)
  {
    auto* menu = Form().findChild<QMenu*>(QLatin1String(menuName));
    ASSERT_NE(menu, nullptr);
    QAction* action = Form().Action(id);
    ASSERT_TRUE(menu->actions().contains(action)) << menuName;
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    QApplication::processEvents();
  }

  TWarpTPSForm& OpenWarpWindow(const char* group)
  {
    RunFromMenu("MenuTools", ActionId::ActionWarpTPS);
    auto* w = Form().findChild<TWarpTPSForm*>();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    w->SlidingGroupsCB->setCurrentText(QLatin1String(group));
    Q_EMIT w->SlidingGroupsCB->activated(w->SlidingGroupsCB->currentIndex());
    return *w;
  }

  void ExpectAt(const TXRay& x, const std::vector<vectord3>& want, double tol)
  {
    const std::vector<vectord3> got = PositionsOf(x);
    for (size_t i = 0; i < want.size(); ++i)
      for (size_t e = 0; e < 2; ++e) EXPECT_NEAR(got[i][e], want[i][e], tol) << i << "," << e;
  }

  TWarpCase case_ = LoadWarpCase();
  std::unique_ptr<TXRayType> type_, outlineType_;
  TQXPatient* patient_ = nullptr;
  TXRay* reference_ = nullptr;
  TXRay* target_ = nullptr;
};

// "Slide" on the template's group lands on numpy's closed-form minimum of the bending
// energy along the curve and reports numpy's energies; it is one undo step, and Undo puts
// the points back.
TEST_F(MainFormWarpTest, SlideReachesTheClosedFormMinimumAsOneUndoStep)
{
  TWarpTPSForm& w = OpenWarpWindow("Group");
  EXPECT_EQ(w.SlidingGroupsCB->count(), 2);
  EXPECT_EQ(w.SlidingGroupsCB->itemText(1), QStringLiteral("<Custom>"));
  EXPECT_EQ(w.PointsLB->count(), 7);
  EXPECT_FALSE(w.ProjectWarpBut->isEnabled()) << "template groups are read-only";
  EXPECT_FALSE(w.SlidingRG->isEnabled());
  w.SlidingStepCB->setCurrentIndex(0);
  const size_t steps = target_->TotalUndo.size();
  w.SlideBut->click();
  ExpectAt(*target_, case_.slid, 1e-5);
  // The end of the run unlocks the controls but keeps the template group read-only.
  EXPECT_FALSE(w.SlidingRG->isEnabled());
  EXPECT_FALSE(w.SlidingCurvesCB->isEnabled());
  EXPECT_EQ(target_->TotalUndo.size(), steps + 1);
  double e0 = 0, e1 = 0;
  bool reported = false;
  for (const std::string& line : ConsoleLines(Form()))
    reported = reported || std::sscanf(line.c_str(),
                                       "%*[^:]: Points relaxed. Bending Energy changed from: %lf "
                                       "to %lf.",
                                       &e0, &e1) == 2;
  ASSERT_TRUE(reported);
  EXPECT_NEAR(e0, case_.e0, 1e-6 * case_.e0);
  EXPECT_NEAR(e1, case_.e1, 1e-4 * case_.e0);

  Form().Action(ActionId::ActionUndoLast)->trigger();
  ExpectAt(*target_, case_.target, 1e-9);

  // Repeat with the default exponential steps: the first full step already reaches the
  // minimum of the straight curve, the others and the projections keep it.
  w.SlidingStepCB->setCurrentIndex(6);
  w.RepeatBut->click();
  ExpectAt(*target_, case_.slid, 1e-5);
  EXPECT_EQ(target_->TotalUndo.size(), steps + 1);
  EXPECT_EQ(w.RepeatBut->text(), QStringLiteral("Repeat"));
  EXPECT_FALSE(w.StopBut->isEnabled());
}

// "Randomize && Repeat" with "Create datasets": ten trials, the first from the dataset as it
// is, each slid onto the closed-form minimum of the straight curve; every trial is a new
// dataset "Randomized result %d" with the trial as its undo step, the console lists each
// trial's energy and the best (the least, the earliest of equal ones), and the current
// dataset takes the best trial: one undo step, and one more for its randomization unless
// the best is the first trial.
TEST_F(MainFormWarpTest, RandomizeAndRepeatCreatesTheTrialsAndAppliesTheBest)
{
  TWarpTPSForm& w = OpenWarpWindow("Group");
  w.IterateNumCB->setCurrentText(QStringLiteral("3"));
  w.IterateRndNumCB->setCurrentText(QStringLiteral("10"));
  w.CreateDatasetsCB->setChecked(true);
  const int32_t children = patient_->ChildCount();
  const size_t consoleBefore = ConsoleLines(Form()).size();
  w.RndRepeatBut->click();

  std::vector<double> results;
  int best = 0;
  const std::vector<std::string> lines = ConsoleLines(Form());
  for (size_t i = consoleBefore; i < lines.size(); ++i) {
    int k = 0;
    double value = 0;
    if (std::sscanf(lines[i].c_str(), "Result %d: %lf", &k, &value) == 2) {
      EXPECT_EQ(k, int(results.size()) + 1);
      results.push_back(value);
    }
    std::sscanf(lines[i].c_str(), "Best Result: %d", &best);
  }
  ASSERT_EQ(results.size(), 10u);
  ASSERT_GE(best, 1);
  for (size_t k = 0; k < results.size(); ++k) {
    EXPECT_LE(results[size_t(best - 1)], results[k]) << k;
    if (int(k) < best - 1)
      EXPECT_GT(results[k], results[size_t(best - 1)]) << "the earliest least wins";
  }

  ASSERT_EQ(patient_->ChildCount(), children + 10);
  for (int32_t k = 0; k < 10; ++k) {
    auto* made = dynamic_cast<TXRay*>(patient_->Child(children + k));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Comments, "Randomized result " + std::to_string(k + 1));
    ExpectAt(*made, case_.slid, 1e-5);
    EXPECT_EQ(made->TotalUndo.size(), 1u);
  }
  ExpectAt(*target_, case_.slid, 1e-5);
  ASSERT_EQ(target_->TotalUndo.size(), best == 1 ? 1u : 2u);
  Form().Action(ActionId::ActionUndoLast)->trigger();
  if (best == 1) {
    ExpectAt(*target_, case_.target, 1e-9);
  } else {
    EXPECT_NE(PositionsOf(*target_), case_.target) << "the best trial's randomized start";
    Form().Action(ActionId::ActionUndoLast)->trigger();
    ExpectAt(*target_, case_.target, 1e-9);
  }
  EXPECT_EQ(w.RndRepeatBut->text(), QStringLiteral("Randomize && Repeat"));
  EXPECT_EQ(w.RepeatBut->text(), QStringLiteral("Repeat"));
  EXPECT_FALSE(w.StopBut->isEnabled());
}

// Repeat for all datasets (no control of its own): each dataset of the patient is made the
// selected one and repeated in turn, one undo step each (the reference, which cannot
// slide onto itself, is projected onto its curve first); the target slides onto it and is
// selected at the end.
TEST_F(MainFormWarpTest, RepeatForAllDatasetsSelectsAndRepeatsEachInTurn)
{
  TWarpTPSForm& w = OpenWarpWindow("Group");
  Form().OpenPatients().SetSelected(patient_, reference_);
  w.MyUpdate(true);
  const size_t steps = target_->TotalUndo.size(), referenceSteps = reference_->TotalUndo.size();
  auto* all = w.findChild<QAction*>(QStringLiteral("ActionRepeatSlideProjectAll"));
  ASSERT_NE(all, nullptr);
  all->trigger();
  EXPECT_EQ(reference_->TotalUndo.size(), referenceSteps + 1);
  EXPECT_EQ(target_->TotalUndo.size(), steps + 1);
  EXPECT_GT(std::fabs(PositionsOf(*target_)[4][0] - case_.target[4][0]), 0.1);
  EXPECT_EQ(Form().OpenPatients().CurrentRadiograph, target_);
}

// "Warp": with the corners of the target the reference's moved by (5, 7), the spline is
// that translation, so the curve points land on the reference's moved by (5, 7).
TEST_F(MainFormWarpTest, WarpCarriesTheReferenceByTheSplineOfTheFixedPoints)
{
  std::vector<vectord3> moved = case_.target;
  for (size_t i = 0; i < 4; ++i) moved[i] = {case_.reference[i][0] + 5, case_.reference[i][1] + 7, 0};
  TXRay* x = Add(MakeWarpDataset(*type_, moved, case_.direction));
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(x);
  open.SetSelected(patient_, x);
  TWarpTPSForm& w = OpenWarpWindow("Group");
  w.MatchTPSBut->click();
  for (size_t i = 4; i < 7; ++i)
    moved[i] = {case_.reference[i][0] + 5, case_.reference[i][1] + 7, 0};
  ExpectAt(*x, moved, 1e-9);
  EXPECT_EQ(x->TotalUndo.size(), 1u);

  // Interactive warping: a drag of the amount slider to 50 % matches at every position and
  // is one undo step; the points take half the spline's displacement.
  w.PgCtrl->setCurrentIndex(1);
  w.InterWarp->setChecked(true);
  w.WarpAmountTB->setSliderDown(true);
  for (int v = 90; v >= 50; v -= 10) w.WarpAmountTB->setSliderPosition(v);
  w.WarpAmountTB->setSliderDown(false);
  QApplication::processEvents();
  EXPECT_FLOAT_EQ(WarpAmount, 0.5f);
  for (size_t i = 4; i < 7; ++i)
    moved[i] = {case_.reference[i][0] + 2.5, case_.reference[i][1] + 3.5, 0};
  ExpectAt(*x, moved, 1e-9);
  EXPECT_EQ(x->TotalUndo.size(), 2u);
  EXPECT_TRUE(w.InterWarpActive());
  w.WarpAmountTB->setValue(100);
  WarpAmount = 1.0f;
}

// The readout buttons report on the console: the bending energy of the group against the
// reference is numpy's, the normalized energy and the Procrustes distance follow. With two
// fixed reference points at one place the spline has no solution: the energy is refused
// naming the coincident points, and "Warp" shows its error box and moves nothing.
TEST_F(MainFormWarpTest, ReadoutsReportTheEnergyAndCoincidentReferencePointsAreRefused)
{
  TWarpTPSForm& w = OpenWarpWindow("Group");
  w.PgCtrl->setCurrentIndex(1);
  const auto lastLine = [this] {
    const auto lines = ConsoleLines(Form());
    return lines.empty() ? std::string() : lines.back();
  };
  w.BendingBut->click();
  double energy = 0;
  ASSERT_EQ(std::sscanf(lastLine().c_str(), "Bending Energy: %lf.", &energy), 1) << lastLine();
  EXPECT_NEAR(energy, case_.e0, 1e-6 * case_.e0);
  w.NormBendingBut->click();
  EXPECT_EQ(lastLine().rfind("Normalized Bending Energy: ", 0), 0u) << lastLine();
  w.ProcrustesBut->click();
  double distance = -1;
  ASSERT_EQ(std::sscanf(lastLine().c_str(), "Procrustes Distance: %lf.", &distance), 1)
      << lastLine();
  EXPECT_GT(distance, 0);

  reference_->Points[1]->SetXYZ(case_.reference[0][0], case_.reference[0][1], 0);
  w.BendingBut->click();
  EXPECT_EQ(
      lastLine(),
      "Could not calculate bending energy. Some points of the reference dataset are coincident.");
  const std::vector<vectord3> before = PositionsOf(*target_);
  std::vector<std::string> boxes;
  AnswerModals([&w] { w.MatchTPSBut->click(); },
               [&boxes](QWidget* dialog) {
                 auto* title = dialog->findChild<QLabel*>("MainInstruction");
                 auto* text = dialog->findChild<QLabel*>("Content");
                 boxes.push_back((title ? title->text() : QString()).toStdString() + " / " +
                                 (text ? text->text() : QString()).toStdString());
                 EXPECT_NE(dialog->findChild<QLabel*>("MainIcon"), nullptr) << "the error icon";
                 if (auto* b = dialog->findChild<QAbstractButton*>("Close"))
                   QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
               });
  EXPECT_EQ(
      boxes,
      (std::vector<std::string>{
          "Could not warp / Check that Reference Dataset does not contain coincident points."}));
  ExpectAt(*target_, before, 0);
}

// Interactive warping follows a Translate drag of the dataset's four corners in the 2D
// view. Each step of the spline is the corners' translation, so the curve points land on
// the reference's moved by it, the release included (it starts again from the press's
// coordinates), and a mesh that follows warps moves by it; a drag cancelled by Escape
// leaves the mesh as it was before the drag.
TEST_F(MainFormWarpTest, InteractiveWarpFollowsATranslateDragAndEscapeLeavesTheMesh)
{
  std::vector<vectord3> moved = case_.target;
  for (size_t i = 0; i < 4; ++i) moved[i] = {case_.reference[i][0] + 5, case_.reference[i][1] + 7, 0};
  TXRay* x = Add(MakeWarpDataset(*type_, moved, case_.direction));
  auto made = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(made->CreateFromTriSoup(BoxSoup({0, 0, -5}, {20, 30, 5})));
  made->CalculateBoundingCoords();
  made->WarpingEnabled = true;
  TMeshSurface& mesh = *made;
  patient_->InsertChildLastPos(std::move(made));
  const std::vector<TMeshVertex> unwarped = mesh.vertices;
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(x);
  open.SetSelected(patient_, x);
  TWarpTPSForm& w = OpenWarpWindow("Group");
  w.MatchTPSBut->click();
  w.PgCtrl->setCurrentIndex(1);
  w.InterWarp->setChecked(true);
  ASSERT_TRUE(w.InterWarpActive());
  const auto meshMovedBy = [&](double dx, double dy) {
    for (size_t v = 0; v < unwarped.size(); ++v) {
      EXPECT_NEAR(mesh.vertices[v].x, unwarped[v].x + dx, 1e-3) << v;
      EXPECT_NEAR(mesh.vertices[v].y, unwarped[v].y + dy, 1e-3) << v;
      EXPECT_NEAR(mesh.vertices[v].z, unwarped[v].z, 1e-3) << v;
    }
  };
  meshMovedBy(5, 7);

  x->currentArea.clear();
  for (size_t i = 0; i < 4; ++i) x->currentArea.push_back(type_->DigPointAt(i));
  Form().Action(ActionId::ActionTranslate)->trigger();
  QWidget* box = Form().Display2D->PaintBox();
  const std::vector<vectord3> undragged = PositionsOf(*x);
  const size_t undo = x->TotalUndo.size();
  // Away from every marker, so that the drag moves the four corners.
  const QPoint from(box->width() / 2 + 150, box->height() / 2 + 120);
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  QTest::mouseMove(box, from + QPoint(10, -6));
  QTest::mouseMove(box, from + QPoint(24, -16));
  QTest::mouseRelease(box, Qt::LeftButton, {}, from + QPoint(24, -16));
  const std::vector<vectord3> dragged = PositionsOf(*x);
  const double dx = dragged[0][0] - moved[0][0], dy = dragged[0][1] - moved[0][1];
  ASSERT_GT(std::hypot(dx, dy), 1.0);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_NEAR(dragged[i][0], case_.reference[i][0] + 5 + dx, 1e-6) << i;
    EXPECT_NEAR(dragged[i][1], case_.reference[i][1] + 7 + dy, 1e-6) << i;
  }
  meshMovedBy(5 + dx, 7 + dy);
  // The drag and the release's match are two undo steps; undoing both puts every point,
  // the matched curve points included, back where it was before the drag.
  ASSERT_EQ(x->TotalUndo.size(), undo + 2);
  EXPECT_EQ(x->TotalUndo.back()->moveType, mSnapshot);
  Form().Action(ActionId::ActionUndoLast)->trigger();
  Form().Action(ActionId::ActionUndoLast)->trigger();
  ExpectAt(*x, undragged, 1e-6);
  Form().Action(ActionId::ActionRedoLast)->trigger();
  Form().Action(ActionId::ActionRedoLast)->trigger();
  ExpectAt(*x, dragged, 1e-6);

  const std::vector<TMeshVertex> before = mesh.vertices;
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  QTest::mouseMove(box, from + QPoint(-20, 12));
  ASSERT_GT(std::abs(mesh.vertices[0].x - before[0].x), 0.5) << "the mesh follows the drag";
  // The user drags in the main window, so it is the active one, whatever the warping
  // window took before (the offscreen platform leaves the focus there).
  QApplication::setActiveWindow(form_.get());
  box->setFocus();
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : form_.get(), Qt::Key_Escape);
  QTest::mouseRelease(box, Qt::LeftButton, {}, from + QPoint(-20, 12));
  ExpectAt(*x, dragged, 1e-9);
  for (size_t v = 0; v < before.size(); ++v) {
    EXPECT_EQ(mesh.vertices[v].x, before[v].x) << v;
    EXPECT_EQ(mesh.vertices[v].y, before[v].y) << v;
    EXPECT_EQ(mesh.vertices[v].nz, before[v].nz) << v;
  }
}

// The custom group is edited through the point list: types by the radio group, curves by
// the curve list, "Ignored" removes; the Select menu and "Copy Attributes from" work on it.
TEST_F(MainFormWarpTest, TheCustomGroupIsEditedPointByPoint)
{
  TWarpTPSForm& w = OpenWarpWindow("<Custom>");
  TXRSlidingGroup* custom = w.SlidingGroup();
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(w.ProjectWarpBut->isEnabled());
  EXPECT_EQ(w.SlidingTypes->checkedId(), 4) << "a point outside the group reads Ignored";
  w.PointsLB->clearSelection();
  w.PointsLB->item(4)->setSelected(true);
  w.PointsLB->item(5)->setSelected(true);
  w.SlidingTypes->button(1)->click();
  ASSERT_EQ(custom->points.size(), 2u);
  EXPECT_EQ(custom->slidingModes, (T1DIntegerArray{1, 1}));
  w.SlidingCurvesCB->setCurrentText(QStringLiteral("Line"));
  Q_EMIT w.SlidingCurvesCB->activated(w.SlidingCurvesCB->currentIndex());
  EXPECT_EQ(custom->slidingCurves[0], type_->DigSnakeAt(0));
  // Mixed types leave the radio group without a choice.
  w.PointsLB->item(0)->setSelected(true);
  EXPECT_EQ(w.SlidingTypes->checkedId(), -1);
  w.ActionSel[1]->trigger();
  EXPECT_TRUE(w.PointsLB->item(4)->isSelected());
  EXPECT_FALSE(w.PointsLB->item(0)->isSelected());
  w.PointsLB->item(4)->setSelected(false);
  w.SlidingTypes->button(4)->click();
  ASSERT_EQ(custom->points.size(), 1u);
  EXPECT_EQ(custom->points[0], type_->DigPointAt(4));

  QMenu* copy = w.CopyAttributesBut->menu();
  ASSERT_EQ(copy->actions().size(), 1);
  copy->actions()[0]->trigger();
  EXPECT_EQ(custom->points.size(), 7u);
  EXPECT_EQ(custom->name, "<Custom>");
  // "Project, Fix and Warp": the selected point becomes fixed; two undo steps.
  w.PointsLB->clearSelection();
  w.PointsLB->item(6)->setSelected(true);
  w.ProjectWarpBut->click();
  EXPECT_EQ(custom->slidingModes[6], 0);
  EXPECT_EQ(target_->TotalUndo.size(), 2u);
}

// "Default surface of current patient" is the patient's first mesh or volume: with a volume
// before a mesh, "Project" moves a surface point of the custom group onto the volume's
// isosurface, here the plane x = 19.7 (the level 100 a fifth of the way from the voxels of
// 0 to those of 500). With "Reference object" and no reference object set, it stays.
TEST_F(MainFormWarpTest, SurfacePointsProjectOntoThePatientsFirstVolumeOrMesh)
{
  auto volume = MakeVolume(10, 10, 10, [](int x, int, int) { return x > 6 ? 500 : 0; });
  ASSERT_NE(volume, nullptr);
  // Point S2 at (18, 26, 0) lies at voxel (4.5, 4.5, 4.5).
  volume->theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 13.5, 21.5, -4.5, 1};
  volume->volThresholds = {100, 200};
  patient_->InsertChildLastPos(std::move(volume));
  auto mesh = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(mesh->CreateFromTriSoup(BoxSoup({500, 500, -5}, {520, 520, 5})));
  patient_->InsertChildLastPos(std::move(mesh));
  TWarpTPSForm& w = OpenWarpWindow("<Custom>");
  w.PointsLB->clearSelection();
  w.PointsLB->item(5)->setSelected(true);
  w.SlidingTypes->button(2)->click();
  ASSERT_EQ(w.SlidingGroup()->slidingModes, (T1DIntegerArray{2}));

  w.SlidingSurfaceRG->button(0)->click();
  w.ProjectBut->click();
  ExpectAt(*target_, case_.target, 0);

  w.SlidingSurfaceRG->button(1)->click();
  w.ProjectBut->click();
  std::vector<vectord3> projected = case_.target;
  projected[5] = {19.7, 26, 0};
  ExpectAt(*target_, projected, 1e-5);
}

// The point list draws its lines: white, the selected one filled and framed in pale blue,
// each point's sliding type in the chosen group as its icon at the left edge (a curve
// point's dot yellow, a point outside the group grey), each line as high as the larger of
// the font and the 16-pixel icon plus 4 pixels.
TEST_F(MainFormWarpTest, PointLinesShowTheSelectionAndEachPointsSlidingType)
{
  TWarpTPSForm& w = OpenWarpWindow("<Custom>");
  w.DrawerHandle->click();
  ASSERT_TRUE(w.PointsLB->isVisible());
  w.PointsLB->clearSelection();
  w.PointsLB->item(4)->setSelected(true);
  w.SlidingTypes->button(1)->click();
  w.PointsLB->clearSelection();
  w.PointsLB->item(0)->setSelected(true);
  const auto pixelsOf = [&w](int row, const QColor& colour) {
    QListWidgetItem* item = w.PointsLB->item(row);
    w.PointsLB->scrollToItem(item);
    QApplication::processEvents();
    const QRect line = w.PointsLB->visualItemRect(item);
    const QImage picture = w.PointsLB->viewport()->grab(line).toImage();
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) == colour;
    return n;
  };
  const QColor selection(198, 211, 239), curve(230, 200, 0), ignored(190, 190, 190);
  EXPECT_GT(pixelsOf(0, selection), 50);
  EXPECT_GT(pixelsOf(0, ignored), 10);
  EXPECT_EQ(pixelsOf(0, curve), 0);
  EXPECT_EQ(pixelsOf(4, selection), 0);
  EXPECT_GT(pixelsOf(4, Qt::white), 50);
  EXPECT_GT(pixelsOf(4, curve), 10);
  const int height = w.PointsLB->visualItemRect(w.PointsLB->item(0)).height();
  EXPECT_EQ(height, std::max(w.PointsLB->fontMetrics().height(), w.MulDivDPI(16)) + w.MulDivDPI(4));
}

// A long Repeat over many semilandmarks: Stop shows "Stopping...", the run ends within a
// second, the coordinates reached stay and the run is one undo step.
TEST_F(MainFormWarpTest, StopEndsALongRepeatWithinASecond)
{
  outlineType_ = std::make_unique<TXRayType>();
  TXRayType* type = outlineType_.get();
  type->name = "Outline";
  const int count = 600;
  for (int i = 0; i < count; ++i) type->AddElement("P" + std::to_string(i), xrDigPoint);
  type->AddElement("Ring", xrDigSnake);
  type->AddElement("Outline", xrSlidingGroup);
  type->RebuildWorkingCopies();
  auto& group = *static_cast<TXRSlidingGroup*>(type->FindElement("Outline", xrSlidingGroup));
  for (int i = 0; i < count; ++i) {
    const size_t k = size_t(group.AddPoint(type->DigPointAt(size_t(i))));
    group.slidingModes[k] = i % 100 == 0 ? 0 : 1;
    group.slidingCurves[k] = i % 100 == 0 ? nullptr : type->DigSnakeAt(0);
  }
  auto ring = [&](double rx, double ry, double shift) {
    auto x = std::make_unique<TXRay>();
    x->xRType = type;
    x->InitializeType();
    for (int i = 0; i < count; ++i) {
      const double t = 2 * M_PI * (i + shift * std::sin(7.0 * i)) / count;
      x->Points[size_t(i)]->SetXYZ(rx * std::cos(t), ry * std::sin(t), 0);
    }
    for (int i = 0; i <= 3 * count; ++i) {
      const double t = 2 * M_PI * i / (3 * count);
      x->Snakes[0]->AddPoint(rx * std::cos(t), ry * std::sin(t), 0, -1);
    }
    x->Snakes[0]->isDirty = true;
    return x;
  };
  TXRay* ref = Add(ring(300, 300, 0));
  TXRay* x = Add(ring(320, 260, 0.4));
  TOpenPatients& open = Form().OpenPatients();
  open.ReferenceDataset = ref;
  open.SetCurrent(x);
  open.SetSelected(patient_, x);
  const std::vector<vectord3> start = PositionsOf(*x);

  TWarpTPSForm& w = OpenWarpWindow("Outline");
  w.IterateNumCB->setCurrentText(QStringLiteral("60"));
  QElapsedTimer sinceStop;
  QString stopCaption;
  bool waitingAfterStop = false;
  int lastRepeat = 0;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    int j = 0;
    if (std::sscanf(w.RepeatBut->text().toUtf8().constData(), "Repeat: %d", &j) == 1)
      lastRepeat = std::max(lastRepeat, j);
    if (j >= 2 && !sinceStop.isValid()) {
      w.StopBut->click();
      sinceStop.start();
      stopCaption = w.StopBut->text();
      waitingAfterStop = QGuiApplication::overrideCursor() &&
                         QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
  });
  watch.start();
  w.RepeatBut->click();
  watch.stop();
  ASSERT_TRUE(sinceStop.isValid()) << "the run ended before its second repetition";
  EXPECT_LT(sinceStop.elapsed(), 1000);
  EXPECT_LT(lastRepeat, 60);
  EXPECT_EQ(stopCaption, QStringLiteral("Stopping..."));
  EXPECT_TRUE(waitingAfterStop) << "the wait cursor while the run winds down";
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(w.StopBut->text(), QStringLiteral("Stop"));
  EXPECT_FALSE(w.StopBut->isEnabled());
  EXPECT_TRUE(w.SlidingGroupsCB->isEnabled());
  EXPECT_NE(PositionsOf(*x), start) << "the first repetition's slide stays";
  EXPECT_EQ(x->TotalUndo.size(), 1u);
  Form().Action(ActionId::ActionUndoLast)->trigger();
  EXPECT_EQ(PositionsOf(*x), start);
}

// "Thin Plate Spline Grids...": showing turns grid display on; Add makes a grid from the
// controls, its line follows the controls; Exaggerate widens and clamps the deformation;
// Delete removes the grid.
TEST_F(MainFormWarpTest, TheGridsWindowEditsTheSelectedRecordsGrids)
{
  RunFromMenu("MenuObject", ActionId::ActionTPSOptions);
  auto* g = Form().findChild<TTPSViewForm*>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->isVisible());
  EXPECT_TRUE(TPSGridsShown);
  EXPECT_TRUE(g->ShowGridsCB->isChecked());
  EXPECT_EQ(g->TPSViewTargetKind, 1);
  EXPECT_TRUE(g->GroupBoxRad->isVisible());
  EXPECT_EQ(g->ShapeCB->currentText(), QStringLiteral("<Current Selection>"));
  g->AddBut->click();
  ASSERT_EQ(target_->arrayTPSGrids.size(), 1u);
  ASSERT_EQ(g->GridsLB->count(), 1);
  EXPECT_EQ(g->GridsLB->item(0)->text(), QStringLiteral("X-Y: Position: 50.0  Density: 10 x 10"));
  g->SquareCB->click();
  EXPECT_TRUE(g->DensityYEd->isEnabled());
  g->DensityYEd->setValue(5);
  g->PositionTB->setValue(25);
  EXPECT_EQ(g->GridsLB->item(0)->text(), QStringLiteral("X-Y: Position: 25.0  Density: 10 x 5"));
  EXPECT_FALSE(target_->arrayTPSGrids[0].squareLines);
  EXPECT_DOUBLE_EQ(target_->arrayTPSGrids[0].position, 0.25);
  g->ExaggerateCB->click();
  g->DeformTB->setValue(250);
  EXPECT_FLOAT_EQ(TPSGridAmount, 2.5f);
  g->ExaggerateCB->click();
  EXPECT_EQ(g->DeformTB->value(), 100);
  EXPECT_FLOAT_EQ(TPSGridAmount, 1.0f);
  g->ShowGridsCB->click();
  EXPECT_FALSE(TPSGridsShown);
  g->DeleteBut->click();
  EXPECT_TRUE(target_->arrayTPSGrids.empty());
  EXPECT_EQ(g->GridsLB->count(), 0);
}

// A rebuilt grid list chooses its first grid and loads it into the controls, after Add
// and after Delete alike; a square grid's line shows its X density twice whatever its Y
// density holds.
TEST_F(MainFormWarpTest, TheGridsListChoosesItsFirstGridAfterAddAndDelete)
{
  TTPSGridRec square;
  square.numOfLinesX = 6;
  square.numOfLinesY = 9;
  square.position = 0.3;
  target_->arrayTPSGrids.push_back(square);
  RunFromMenu("MenuObject", ActionId::ActionTPSOptions);
  auto* g = Form().findChild<TTPSViewForm*>();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GridsLB->count(), 1);
  EXPECT_EQ(g->GridsLB->item(0)->text(), QStringLiteral("X-Y: Position: 30.0  Density: 6 x 6"));
  EXPECT_EQ(g->DensityYEd->value(), 9);
  EXPECT_FALSE(g->DensityYEd->isEnabled());

  // Showing the window put the default density into the controls; Add takes it from there.
  g->AddBut->click();
  ASSERT_EQ(target_->arrayTPSGrids.size(), 2u);
  EXPECT_EQ(g->GridsLB->currentRow(), 0);
  EXPECT_EQ(g->DensityXEd->value(), 6);
  g->GridsLB->setCurrentRow(1);
  g->PositionTB->setValue(80);
  g->PlaneCB->setCurrentIndex(2);
  Q_EMIT g->PlaneCB->activated(2);
  EXPECT_EQ(g->GridsLB->item(1)->text(), QStringLiteral("Y-Z: Position: 80.0  Density: 10 x 10"));
  g->AddBut->click();
  ASSERT_EQ(target_->arrayTPSGrids.size(), 3u);
  EXPECT_EQ(target_->arrayTPSGrids[2].axis, 2) << "the new grid is made from the controls";
  EXPECT_EQ(g->GridsLB->currentRow(), 0);
  EXPECT_EQ(g->PositionTB->value(), 30);
  EXPECT_EQ(g->PlaneCB->currentIndex(), 0);
  EXPECT_EQ(g->DensityXEd->value(), 6);

  g->DeleteBut->click();
  ASSERT_EQ(target_->arrayTPSGrids.size(), 2u);
  EXPECT_EQ(g->GridsLB->currentRow(), 0);
  EXPECT_EQ(g->PositionTB->value(), 80);
  EXPECT_EQ(g->PlaneCB->currentIndex(), 2);
  EXPECT_EQ(g->DensityXEd->value(), 10);
  EXPECT_DOUBLE_EQ(target_->arrayTPSGrids[0].position, 0.8);
}

// The colour panel offers its colour in the shared dialog, transparency included; the
// colour chosen becomes the chosen grid's, the shared default and the panel's for new
// grids, a fully transparent one after a warning at the panel; cancelling changes nothing.
TEST_F(MainFormWarpTest, TheGridsColourPanelColoursTheChosenGrid)
{
  if (!SharedColorDialog) CreateSharedColorDialog();
  TTPSGridRec grid;
  grid.color = 0x102030;
  target_->arrayTPSGrids.push_back(grid);
  RunFromMenu("MenuObject", ActionId::ActionTPSOptions);
  auto* g = Form().findChild<TTPSViewForm*>();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GridsLB->currentRow(), 0);

  const auto pick = [&](const QColor& colour, bool accept) {
    QColor offered;
    WhenModalShown([&](QWidget* dialog) {
      auto* colours = qobject_cast<QColorDialog*>(dialog);
      ASSERT_NE(colours, nullptr);
      offered = colours->currentColor();
      colours->setCurrentColor(colour);
      accept ? colours->accept() : colours->reject();
    });
    g->GridColorPanel->click();
    return offered;
  };
  // Showing the window put the default colour into the panel.
  const TColor defaultColour = TPSGridColor;
  EXPECT_EQ(pick(QColor(1, 2, 3), false).rgb(), ToQColor(defaultColour).rgb());
  EXPECT_EQ(target_->arrayTPSGrids[0].color, TColor(0x102030));
  EXPECT_EQ(TPSGridColor, defaultColour);

  ASSERT_NE(BalloonTip, nullptr);
  BalloonTip->ti.text.clear();
  pick(QColor(200, 100, 50), true);
  EXPECT_EQ(target_->arrayTPSGrids[0].color, TColor(0x3264C8));
  EXPECT_EQ(TPSGridColor, TColor(0x3264C8));
  EXPECT_TRUE(BalloonTip->ti.text.isEmpty());

  pick(QColor(10, 20, 30, 0), true);
  EXPECT_EQ(target_->arrayTPSGrids[0].color, TColor(0x1E140A));
  EXPECT_EQ(BalloonTip->ti.text,
            QStringLiteral("Colour is completely transparent and may not show."));
  g->AddBut->click();
  ASSERT_EQ(target_->arrayTPSGrids.size(), 2u);
  EXPECT_EQ(target_->arrayTPSGrids[1].color, TColor(0x1E140A)) << "new grids take the panel's";
}

// The grid added in the grids window is drawn over the current dataset in the 2D display,
// bent from the reference dataset's landmarks by the window's amount; "Show TPS grids" off
// takes it away again.
TEST_F(MainFormWarpTest, TheCurrentDatasetShowsItsGridInTheTwoDDisplay)
{
  TPSGridColor = 0x00FF00;
  target_->SelectAll();
  RunFromMenu("MenuView", ActionId::ActionViewBestFit);
  RunFromMenu("MenuObject", ActionId::ActionTPSOptions);
  auto* g = Form().findChild<TTPSViewForm*>();
  ASSERT_NE(g, nullptr);
  g->SourceCB->setCurrentIndex(1);
  Q_EMIT g->SourceCB->activated(1);
  EXPECT_EQ(TPSGridSource, 1);
  g->AddBut->click();
  ASSERT_EQ(target_->arrayTPSGrids.size(), 1u);

  // The grid's pixels: pure green, anti-aliased edges aside.
  const auto gridPixels = [&] {
    Form().DrawDisplay();
    QApplication::processEvents();
    const QImage shown = Form().Display2D->PaintBox()->grab().toImage();
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb c = shown.pixel(x, y);
        if (qGreen(c) == 255 && qRed(c) <= 0x40 && qBlue(c) <= 0x40) pixels.emplace_back(x, y);
      }
    return pixels;
  };
  const auto warped = gridPixels();
  EXPECT_GT(warped.size(), 500u);
  g->DeformTB->setValue(50);
  EXPECT_FLOAT_EQ(TPSGridAmount, 0.5f);
  const auto half = gridPixels();
  g->DeformTB->setValue(0);
  EXPECT_FLOAT_EQ(TPSGridAmount, 0.0f);
  const auto flat = gridPixels();
  EXPECT_GT(flat.size(), 500u);
  EXPECT_NE(half, warped) << "the amount bends the grid";
  EXPECT_NE(flat, half);
  // Unbent, the default square grid lies around the reference's box (0, 0)..(60, 50)
  // grown by a fifth of sqrt(60 x 50): step 65.727 / 9 = 7.303, 11 lines of constant x
  // centred on x = 30 and 9 of constant y centred on y = 25.
  const double step = std::sqrt(3000.0) * 1.2 / 9;
  const TDisplayMapping& map = Form().Display2D->Mapping();
  const auto greenNear = [&](double x, double y) {
    const TFloatPoint p = map.DataToDevice(x, y);
    const int px = int(std::lround(p.x)), py = int(std::lround(p.y));
    return std::any_of(flat.begin(), flat.end(), [&](const std::pair<int, int>& q) {
      return std::abs(q.first - px) <= 1 && std::abs(q.second - py) <= 1;
    });
  };
  // The first line of each kind lies left of or above the work area's origin, off the view.
  EXPECT_LT(map.DataToDevice(30 - 5 * step, 25 - 4 * step).x, 0);
  EXPECT_LT(map.DataToDevice(30 - 5 * step, 25 - 4 * step).y, 0);
  for (int k = -4; k <= 5; ++k)
    EXPECT_TRUE(greenNear(30 + k * step, 25 + step / 2)) << "line of constant x " << k;
  for (int j = -3; j <= 4; ++j)
    EXPECT_TRUE(greenNear(30 + step / 2, 25 + j * step)) << "line of constant y " << j;
  EXPECT_FALSE(greenNear(30 + 6 * step, 25 + step / 2)) << "no twelfth line";
  EXPECT_FALSE(greenNear(30 + step / 2, 25 + step / 2)) << "inside a cell";
  g->DeformTB->setValue(100);
  EXPECT_EQ(gridPixels(), warped);
  g->ShowGridsCB->click();
  EXPECT_TRUE(gridPixels().empty());
}

// The grids window follows the selected record: a mesh hides the shape box and shortens the
// window, its grid is chosen and in the controls (a thickness the list does not offer
// leaves the list without a choice); a dataset shows the box again. With no grid chosen
// the deformation slider changes nothing, not even the shared amount.
TEST_F(MainFormWarpTest, TheGridsWindowFollowsTheSelectedRecordsKind)
{
  auto made = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(made->CreateFromTriSoup(BoxSoup({0, 0, -5}, {20, 30, 5})));
  TMeshSurface& mesh = *made;
  patient_->InsertChildLastPos(std::move(made));
  TTPSGridRec odd;
  odd.squareLines = false;
  odd.numOfLinesX = 4;
  odd.numOfLinesY = 9;
  odd.axis = 1;
  odd.thickness = 6;
  mesh.arrayTPSGrids.push_back(odd);

  RunFromMenu("MenuObject", ActionId::ActionTPSOptions);
  auto* g = Form().findChild<TTPSViewForm*>();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->TPSViewTargetKind, 1);
  ASSERT_EQ(g->GridsLB->count(), 0);
  g->DeformTB->setValue(40);
  EXPECT_FLOAT_EQ(TPSGridAmount, 1.0f);
  QApplication::processEvents();
  const int datasetHeight = g->height();

  TOpenPatients& open = Form().OpenPatients();
  open.SetSelected(patient_, &mesh);
  open.UpdateAllOpenWindows();
  QApplication::processEvents();
  EXPECT_EQ(g->TPSViewTargetKind, 2);
  EXPECT_FALSE(g->GroupBoxRad->isVisible());
  EXPECT_LT(g->height(), datasetHeight);
  ASSERT_EQ(g->GridsLB->count(), 1);
  EXPECT_EQ(g->GridsLB->currentRow(), 0);
  EXPECT_EQ(g->GridsLB->item(0)->text(), QStringLiteral("X-Z: Position: 50.0  Density: 4 x 9"));
  EXPECT_EQ(g->PlaneCB->currentIndex(), 1);
  EXPECT_EQ(g->DensityYEd->value(), 9);
  EXPECT_TRUE(g->DensityYEd->isEnabled());
  EXPECT_EQ(g->ThicknessCB->currentIndex(), -1);

  open.SetSelected(patient_, target_);
  open.UpdateAllOpenWindows();
  QApplication::processEvents();
  EXPECT_TRUE(g->GroupBoxRad->isVisible());
  EXPECT_EQ(g->height(), datasetHeight);
}

// F1 in the warping window and in the grids window opens each one's own help page.
TEST_F(MainFormWarpTest, F1OpensTheWarpingAndTheGridsWindowsHelp)
{
  std::vector<std::string> pages;
  Form().OpenHelpPage = [&pages](const std::string& page) { pages.push_back(page); };
  const auto pressF1 = [](QWidget* window) {
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F1);
    window->close();
  };
  RunFromMenu("MenuTools", ActionId::ActionWarpTPS);
  pressF1(Form().findChild<TWarpTPSForm*>());
  RunFromMenu("MenuObject", ActionId::ActionTPSOptions);
  pressF1(Form().findChild<TTPSViewForm*>());
  EXPECT_EQ(pages, (std::vector<std::string>{HelpPageFor(237), HelpPageFor(250)}));
}

}  // namespace
