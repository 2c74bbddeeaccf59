// The digitize window's commands that take coordinates from elsewhere, driven through its
// buttons and menus: "&Get", "Get All Points not Digitised", the "Auto Digitize..." menu
// and the "Select Points to Update" dialog.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "digitize_fixture.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "support/recording_gauge.h"
#include "ui/digitize/sel_dig_update_dlg.h"
#include "volume/slices/vol_slice.h"

namespace {

// Each test fills a second dataset of the same template, or a surface, hands it over through the
// routing's reference or reference object, and triggers a command by a real button click or menu
// action. The outcome is read in two places that must agree: the dataset's points, and the form's
// click records and list marks. A mark such as "1." counts recorded clicks, while "+." stands for
// a valid point without one. Commands that open a modal box return only after it closes, so its
// answer is queued on a zero timer beforehand and runs inside the box's event loop.
QAction* MenuAction(QWidget* owner, const char* caption)
{
  for (QAction* action : owner->actions())
    if (action->text() == QString::fromUtf8(caption)) return action;
  ADD_FAILURE() << "no menu item " << caption;
  return nullptr;
}

// Records the progress gauge the main window would show.
// The status bar's gauge of a run without the cancel window: its caption, and the largest
// maximum the run gave it.
class GaugeServices : public TMainServices {
public:
  // Keeps the maximum given at opening apart from the gauge's own, which the run may raise later:
  // the projection opens with 0 and ends with 4. The gauge stays a member here, so this object has
  // to outlive the run using it.
  TProgressGauge* InitializeGauge(const std::string& caption, int32_t max) override
  {
    shown.emplace_back(caption, max);
    gauge.max = max;
    return &gauge;
  }
  void CloseGauge() override { ++closed; }

  std::vector<std::pair<std::string, int32_t>> shown;
  TRecordingGauge gauge;
  int closed = 0;
};

// Holds a dataset beside the fixture's own, built on the same template so that their elements
// match by index. It is not the reference until a test assigns it to the routing.
class DigitizeReferenceTest : public DigitizeWindowTest {
protected:
  void SetUp() override
  {
    // The template is created by the base fixture, so this has to come before the dataset borrows
    // it.
    DigitizeWindowTest::SetUp();
    reference_.xRType = type_.get();
    reference_.InitializeType();
  }
  void TearDown() override
  {
    // The base drops its dataset and windows but keeps the template, which is still alive when the
    // borrowed pointer is cleared.
    DigitizeWindowTest::TearDown();
    reference_.xRType = nullptr;
  }
  // Makes the named element current as a user's choice would. An assertion failing here leaves
  // only this helper, and the calling test goes on.
  void Select(TDigitizeForm& form, const char* name)
  {
    auto* points = Control<QComboBox>(form, "CBPoints");
    const int index = points->findText(QString::fromUtf8(name));
    ASSERT_GE(index, 0) << name;
    points->setCurrentIndex(index);
    // Qt does not emit activated for an index set by code, so the signal is sent by hand;
    // otherwise a handler connected to it would not run.
    Q_EMIT points->activated(index);
  }
  void Get(TDigitizeForm& form)
  {
    QTest::mouseClick(Control<QPushButton>(form, "GetRBut"), Qt::LeftButton);
  }

  // Another dataset of the same template.
  TXRay reference_;
};

// The reference position goes the way of a click: it is recorded, beeps and is averaged.
TEST_F(DigitizeReferenceTest, GetDigitizesTheReferencePositionAsAClick)
{
  reference_.Points[0]->SetXYZ(7, 9, 2);
  routing_.reference = &reference_;
  TDigitizeForm& form = Start();
  Get(form);
  EXPECT_DOUBLE_EQ(Point(0).GetX(), 7);
  EXPECT_DOUBLE_EQ(Point(0).GetY(), 9);
  EXPECT_DOUBLE_EQ(Point(0).GetZ(), 2);
  EXPECT_EQ(form.ElementMark(0).text, "1.");
  EXPECT_EQ(links_.beeps, 1) << "the protocol's beep, as for a click";
  // The mean of 7 and 7 is still 7, so only the mark going from "1." to "2." shows that the second
  // fetch was counted.
  Get(form);
  EXPECT_DOUBLE_EQ(Point(0).GetX(), 7);
  EXPECT_EQ(form.ElementMark(0).text, "2.");
}

// B is used because its stored x of 100 cannot be mistaken for a coordinate left at zero, as A's
// (0, 0) could. "No" must leave neither a position nor a mark; "Yes" must record the stored
// position as a first click.
TEST_F(DigitizeReferenceTest, WithoutAReferenceTheTemplateIsOfferedInstead)
{
  TDigitizeForm& form = Start();
  Select(form, "B");
  QString shown;
  AnswerNextMessage(shown, "No");
  Get(form);
  EXPECT_TRUE(shown.contains("No Reference Dataset to get coordinates from."))
      << shown.toStdString();
  EXPECT_FALSE(Point(1).GetValid());
  EXPECT_EQ(form.ElementMark(1).text, "");

  AnswerNextMessage(shown, "Yes");
  Get(form);
  EXPECT_DOUBLE_EQ(Point(1).GetX(), 100) << "B's stored position";
  EXPECT_DOUBLE_EQ(Point(1).GetY(), 0);
  EXPECT_EQ(form.ElementMark(1).text, "1.");
}

TEST_F(DigitizeReferenceTest, GetNamesWhatTheReferenceLacksAndCopiesAnEditedCurve)
{
  routing_.reference = &reference_;  // A invalid there, its curve never edited
  // A curve that is not dirty counts as absent from the reference; setting the flag further down
  // is what makes it available.
  reference_.Snakes[0]->isDirty = false;
  TDigitizeForm& form = Start();
  struct TCase {
    const char* element;
    const char* message;
  };
  for (const TCase& c : {TCase{"A", "Point \"A\" could not be found in Reference Dataset."},
                         TCase{"Arc", "Curve \"Arc\" could not be found in Reference Dataset."}}) {
    Select(form, c.element);
    // The queued answer writes into this string by reference, so it has to live until the box has
    // closed, which is when Get returns.
    QString shown;
    AnswerNextMessage(shown, "Close");
    Get(form);
    EXPECT_TRUE(shown.contains("Could not get coordinates.") && shown.contains(c.message))
        << shown.toStdString();
  }
  EXPECT_FALSE(Point(0).GetValid());
  EXPECT_TRUE(form.Clicks(0).empty());

  TDigSnake& edited = *reference_.Snakes[0];
  edited.activePoints.clear();
  // Four points against the template's three, so a count of 4 can only come from the reference.
  for (double x : {10.0, 20.0, 30.0, 40.0}) edited.AddPoint(x, 70, 0, -1);
  edited.isDirty = true;
  // Arc is still the current element, left selected by the last case of the loop.
  Get(form);
  const TDigSnake& curve = *dataset_->Snakes[0];
  ASSERT_EQ(curve.activePoints.size(), 4u);
  EXPECT_DOUBLE_EQ(curve.activePoints[3]->GetX(), 40);
  EXPECT_DOUBLE_EQ(curve.activePoints[3]->GetY(), 70);
  EXPECT_EQ(Control<QLineEdit>(form, "NumPEd")->text(), "4");
  const TDigitizeForm::TElementMark mark = form.ElementMark(3);
  EXPECT_TRUE(mark.red) << "the curve counts as edited";
}

// A keeps its click at (1, 1), while B and C take (51, 61) and (52, 62), different for each so
// that a swap would show. The fetched positions count as clicks, hence the mark "1.".
TEST_F(DigitizeReferenceTest, GetAllFillsOnlyMissingPointsAndRecordsThem)
{
  for (size_t i = 0; i < 3; ++i) reference_.Points[i]->SetXYZ(50 + i, 60 + i, 0);
  routing_.reference = &reference_;
  TDigitizeForm& form = Start();
  Click(1, 1);
  QAction* getAll =
      MenuAction(Control<QPushButton>(form, "GetRBut"), "Get All Points not Digitised");
  ASSERT_TRUE(getAll);
  getAll->trigger();
  EXPECT_DOUBLE_EQ(Point(0).GetX(), 1) << "A was digitized";
  EXPECT_EQ(form.Clicks(0).size(), 1u);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(Point(i).GetX(), 50 + double(i)) << i;
    EXPECT_DOUBLE_EQ(Point(i).GetY(), 60 + double(i)) << i;
    EXPECT_EQ(form.ElementMark(int(i)).text, "1.") << i;
  }
}

// Five landmarks digitized; the protocol's three others placed by the warp from the
// template, as an independent thin-plate spline places them
// (tests/tools/ui_digitize_tps_landmarks.py).
TEST_F(DigitizeReferenceTest, AutoDigitizeWarpsTheMissingLandmarksFromTheTemplate)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/ui/digitize/tps_landmarks.txt");
  // The first pair is the landmark's place in the template. The second is where an anchor gets
  // clicked, or where the warp has to put a landmark that is no anchor.
  struct TRow {
    bool anchor;
    double sx, sy, x, y;
  };
  std::map<std::string, TRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind, name;
    TRow r{};
    s >> kind >> name >> r.sx >> r.sy >> r.x >> r.y;
    r.anchor = kind == "anchor";
    rows[name] = r;
  }
  // A file that cannot be opened gives no rows and a repeated name overwrites its earlier row, so
  // either one stops the test here.
  ASSERT_EQ(rows.size(), 8u);
  for (const auto& [name, r] : rows) {
    TDigPoint* p = dynamic_cast<TDigPoint*>(type_->FindElement(name, xrDigPoint));
    if (!p) {
      type_->AddElement(name, xrDigPoint);
      p = type_->DigPointAt(type_->DigPoints.size() - 1);
      // New landmarks go behind the curve in the protocol, so from there on a row in the list no
      // longer equals the point's index.
      protocol_->points.push_back(p);
    }
    p->SetXYZ(r.sx, r.sy, 0);
  }
  type_->RebuildWorkingCopies();
  // The dataset was first set up for three landmarks; it is initialized again so that it has a
  // point for each one added, before the window opens on it.
  dataset_->InitializeType();
  TDigitizeForm& form = Start();
  for (const auto& [name, r] : rows)
    if (r.anchor) {
      // The map runs in order of names, not of the protocol, so each anchor is selected explicitly
      // before its click.
      Select(form, name.c_str());
      Click(r.x, r.y);
    }

  auto* button = Control<QPushButton>(form, "AutoDigitizeTPSBut");
  auto* menu = Control<QMenu>(form, "PopupMenuDigitizeTPS");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(menu->isVisible());
  // Hiding the menu plays the part of the popup closing under the user's press; the click right
  // after it must count as that same press.
  menu->hide();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(menu->isVisible()) << "the click closing the menu does not open it again";

  QAction* warp = MenuAction(menu, "Digitise Remaining Protocol via TPS Warping...");
  ASSERT_TRUE(warp);
  routing_.reference = dataset_.get();
  // Cleared after the anchor clicks, so that whatever is found below was left by the warp alone.
  dataset_->Dirty = false;
  dataset_->DirtyArray.clear();
  warp->trigger();
  EXPECT_FALSE(links_.tpsReferenceOffered) << "the dataset is no reference of itself";
  for (size_t i = 0; i < type_->DigPoints.size(); ++i) {
    const TRow& r = rows.at(type_->DigPointAt(i)->name);
    EXPECT_TRUE(Point(i).GetValid()) << i;
    EXPECT_NEAR(Point(i).GetX(), r.x, 1e-6) << type_->DigPointAt(i)->name;
    EXPECT_NEAR(Point(i).GetY(), r.y, 1e-6) << type_->DigPointAt(i)->name;
    EXPECT_DOUBLE_EQ(Point(i).GetZ(), 0);
    // The row is looked up by name because marks go by list row, while points go by their index in
    // the template.
    const int row = Control<QComboBox>(form, "CBPoints")->findText(Q(type_->DigPointAt(i)->name));
    EXPECT_EQ(form.ElementMark(row).text, r.anchor ? "1." : "+.") << "warped points are no clicks";
  }
  EXPECT_TRUE(dataset_->Dirty);
  // One entry covers the whole run, although several landmarks were placed.
  ASSERT_EQ(dataset_->DirtyArray.size(), 1u);
  EXPECT_EQ(dataset_->DirtyArray[0].token, d_DigitizeDirtyPoint);
  routing_.reference = &reference_;
  warp->trigger();
  EXPECT_TRUE(links_.tpsReferenceOffered) << "another dataset of the same template";
}

// Only A and B are clicked, so C and the curve remain for the warp to fill. A refusal must leave
// both as they were and add no trace of a modification.
TEST_F(DigitizeReferenceTest, ARefusedWarpLeavesTheDatasetUnmodified)
{
  TDigitizeForm& form = Start();
  Select(form, "A");
  Click(10, 20);
  Select(form, "B");
  Click(110, 20);
  const auto arcBefore = dataset_->Snakes[0]->activePoints.size();
  QAction* warp = MenuAction(Control<QMenu>(form, "PopupMenuDigitizeTPS"),
                             "Digitise Remaining Protocol via TPS Warping...");
  ASSERT_TRUE(warp);
  struct TCase {
    const char* why;
    uint8_t mode;
  };
  for (const TCase& c : {TCase{"two anchors, fewer than four", 1 + 4 + 8},
                         TCase{"anchors but nothing to compute", 1}}) {
    SCOPED_TRACE(c.why);
    // Reset for each case, so that neither the clicks nor the previous case can account for a
    // modification found afterwards.
    dataset_->Dirty = false;
    dataset_->DirtyArray.clear();
    links_.tpsMode = c.mode;
    warp->trigger();
    EXPECT_FALSE(Point(2).GetValid());
    EXPECT_EQ(dataset_->Snakes[0]->activePoints.size(), arcBefore);
    EXPECT_FALSE(dataset_->Snakes[0]->isDirty);
    EXPECT_FALSE(dataset_->Dirty);
    EXPECT_TRUE(dataset_->DirtyArray.empty());
  }
}

// A's two clicks average to (3, 4, 7), and B is valid at (5, 5, 7) without a click. Projection
// sets z to 0 for both and leaves each with exactly one record, the projected position.
TEST_F(DigitizeReferenceTest, ProjectionOntoAnImageKeepsOneRecordAndRelocationWantsAMesh)
{
  TRawImage image;  // lies in z = 0
  image.RI_bitmap = Bitmap(10, 10);
  image.theMatrix = MatrixIdentity4x4D();
  routing_.referenceObject = &image;
  dataset_->Points[1]->SetXYZ(5, 5, 7);  // taken over
  TDigitizeForm& form = Start();
  dataset_->DigitizePoint(2, 4, 9, nullptr, false);
  dataset_->DigitizePoint(4, 4, 5, nullptr, false);
  auto* menu = Control<QMenu>(form, "PopupMenuDigitizeTPS");

  QString shown;
  AnswerNextMessage(shown, "Close");
  MenuAction(menu, "Relocate Points on Surface")->trigger();
  EXPECT_TRUE(shown.contains("Cannot relocate points") &&
              shown.contains("Set a Mesh as the Reference Object."))
      << shown.toStdString();
  // Still the mean of 9 and 5: the refused relocation moved nothing.
  EXPECT_DOUBLE_EQ(Point(0).GetZ(), 7);

  GaugeServices services;
  InstallMainServices(&services);
  MenuAction(menu, "Project Points on Surface")->trigger();
  // Uninstalled as soon as the command returns, since the services object is local to the test.
  InstallMainServices(nullptr);
  using TShown = std::vector<std::pair<std::string, int32_t>>;
  EXPECT_EQ(services.shown, (TShown{{" Projecting... ", 0}}));
  // The curve is counted too: A, B, C and Arc.
  EXPECT_EQ(services.gauge.max, 4) << "a step per protocol element";
  EXPECT_EQ(services.closed, 1);
  struct TCase {
    size_t point;
    double x, y;
  };
  for (const TCase& c : {TCase{0, 3, 4}, TCase{1, 5, 5}}) {
    EXPECT_DOUBLE_EQ(Point(c.point).GetX(), c.x) << c.point;
    EXPECT_DOUBLE_EQ(Point(c.point).GetY(), c.y) << c.point;
    EXPECT_DOUBLE_EQ(Point(c.point).GetZ(), 0) << c.point;
    ASSERT_EQ(form.Clicks(c.point).size(), 1u) << c.point;
    EXPECT_DOUBLE_EQ(form.Clicks(c.point)[0][2], 0) << c.point;
  }
  // The record (3, 4) and this click give x = (3 + 5) / 2 = 4. Had the two original clicks
  // survived, x would be (2 + 4 + 5) / 3, about 3.67.
  Click(5, 6);
  EXPECT_DOUBLE_EQ(Point(0).GetX(), 4) << "later clicks average with the projected position";
}

// A volume slice projects onto its active plane (plane 1 here, the plane y = 0 of a new
// slice); the compatible-direction item behaves as the plain one for it.
TEST_F(DigitizeReferenceTest, ProjectionOntoAVolumeSliceUsesItsActivePlane)
{
  TVolSlice slice;
  slice.activeSlice = {true, true, false, false};
  routing_.referenceObject = &slice;
  dataset_->Points[1]->SetXYZ(5, 6, 7);  // taken over
  TDigitizeForm& form = Start();
  dataset_->DigitizePoint(2, 4, 9, nullptr, false);
  QString refused;  // a "Cannot project points" message, answered so that the test goes on
  // Unlike the shared helper, this accepts that no box is open, which is the expected outcome; a
  // box that does appear is closed and its text kept for the check.
  QTimer::singleShot(0, [&refused] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      for (QLabel* label : box->findChildren<QLabel*>()) refused += label->text();
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text().remove('&') == "Close") b->click();
    }
  });
  MenuAction(Control<QMenu>(form, "PopupMenuDigitizeTPS"), "Project Points on Compatible Surface")
      ->trigger();
  // Without a message the timer may still be pending; it is run now, while the string it refers to
  // exists.
  QCoreApplication::processEvents();
  EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
  struct TCase {
    size_t point;
    double x, z;
  };
  // Only y changes: A goes from (2, 4, 9) to (2, 0, 9) and B from (5, 6, 7) to (5, 0, 7).
  for (const TCase& c : {TCase{0, 2, 9}, TCase{1, 5, 7}}) {
    EXPECT_DOUBLE_EQ(Point(c.point).GetX(), c.x) << c.point;
    EXPECT_NEAR(Point(c.point).GetY(), 0, 1e-9) << c.point;
    EXPECT_DOUBLE_EQ(Point(c.point).GetZ(), c.z) << c.point;
    ASSERT_EQ(form.Clicks(c.point).size(), 1u) << c.point;
    EXPECT_NEAR(form.Clicks(c.point)[0][1], 0, 1e-9) << c.point;
  }
}

// B relocates along A -> C on a flat mesh: its clicks give way to one record where it
// ended, with which a later click averages; A and C, not moved, keep their clicks.
TEST_F(DigitizeReferenceTest, RelocationRecordsWhereThePointEnded)
{
  TDigPoint& b = *type_->DigPointAt(1);
  b.refineKind = 1;
  b.refineP1 = type_->DigPointAt(0);
  b.refineP2 = type_->DigPointAt(2);
  TPlaneMesh mesh;
  routing_.referenceObject = &mesh;
  TDigitizeForm& form = Start();
  // The clicks lie on the mesh, at z = 5. B's two average to (20, 41), the place from which its
  // movement is measured below.
  const double clicks[][3] = {{0, 0, 5}, {20, 40, 5}, {20, 42, 5}, {30, 40, 5}};
  const char* names[] = {"A", "B", "B", "C"};
  for (size_t k = 0; k < 4; ++k) {
    Select(form, names[k]);
    dataset_->DigitizePoint(clicks[k][0], clicks[k][1], clicks[k][2], nullptr, false);
  }
  MenuAction(Control<QMenu>(form, "PopupMenuDigitizeTPS"), "Relocate Points on Surface")->trigger();
  const vectord3 ended{Point(1).GetX(), Point(1).GetY(), Point(1).GetZ()};
  EXPECT_GT(std::hypot(ended[0] - 20, ended[1] - 41), 10) << "B moved";
  ASSERT_EQ(form.Clicks(1).size(), 1u);
  EXPECT_EQ(form.Clicks(1)[0], ended);
  EXPECT_EQ(form.Clicks(0).size(), 1u);
  EXPECT_EQ(form.Clicks(2).size(), 1u);
  EXPECT_DOUBLE_EQ(Point(0).GetX(), 0);

  Select(form, "B");
  dataset_->DigitizePoint(ended[0] + 10, ended[1], 5, nullptr, false);
  // Half of the 10 units added, which holds only if B has a single record; its old clicks would
  // have shifted the mean.
  EXPECT_DOUBLE_EQ(Point(1).GetX(), ended[0] + 5);
}

// D copies A. "Auto-locate Always On", checked from the start, places it on "Next";
// unchecked, only "&Auto" does, and never once D was digitized by hand; "&Reset Points
// Linked to Curves or Objects" drops D's clicks and places it again.
TEST_F(DigitizeReferenceTest, AutoLocatesComputedPointsUnlessDigitizedByHand)
{
  type_->AddElement("D", xrDigPoint);
  TDigPoint& d = *type_->DigPointAt(3);
  d.SetKind(dk_Duplicate);
  d.points[0] = type_->DigPointAt(0);
  // D becomes row 4 of the list, behind the curve, but is point 3 of the dataset: marks are asked
  // for with 4, positions and clicks with 3.
  protocol_->points.push_back(&d);
  type_->RebuildWorkingCopies();
  dataset_->InitializeType();
  TDigitizeForm& form = Start();
  auto* menu = Control<QMenu>(form, "PopupMenuAuto");
  QAction* always = MenuAction(menu, "Auto-locate Always On");
  ASSERT_TRUE(always->isChecked());
  auto* next = Control<QPushButton>(form, "NextBut");
  auto* autoButton = Control<QToolButton>(form, "AutoButton");

  Click(10, 20);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Point(3).GetX(), 10) << "placed on Next";

  always->trigger();
  EXPECT_FALSE(always->isChecked());
  // "Next" has moved on from A, so A is selected again to receive its second click.
  Select(form, "A");
  Click(30, 20);  // A's mean is now (20, 20)
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Point(3).GetX(), 10) << "left where it was";
  // Pressed near the left edge rather than at the default centre, to keep clear of a drop-down
  // arrow on the right.
  QTest::mouseClick(autoButton, Qt::LeftButton, {}, QPoint(4, autoButton->height() / 2));
  EXPECT_DOUBLE_EQ(Point(3).GetX(), 20);
  EXPECT_EQ(form.ElementMark(4).text, "+.");

  Select(form, "D");
  // The computed position (20, 20) was no click, so this one is D's first: x becomes 50, not the
  // mean 35.
  Click(50, 50);
  QTest::mouseClick(autoButton, Qt::LeftButton, {}, QPoint(4, autoButton->height() / 2));
  EXPECT_DOUBLE_EQ(Point(3).GetX(), 50) << "digitized by hand";
  EXPECT_EQ(form.ElementMark(4).text, "1.");

  MenuAction(menu, "&Reset Points Linked to Curves or Objects")->trigger();
  EXPECT_TRUE(form.Clicks(3).empty());
  // With its click gone, D is computed again from A's mean of (10, 20) and (30, 20).
  EXPECT_DOUBLE_EQ(Point(3).GetX(), 20);
  EXPECT_DOUBLE_EQ(Point(3).GetY(), 20);
  EXPECT_EQ(form.Clicks(0).size(), 2u) << "A is not computed";
}

// D copies A. Digitized by hand, it is left alone by "&Auto" but recomputed by the
// selection dialog, which stays open.
TEST_F(DigitizeReferenceTest, SelectedPointsAreRecomputedEvenWhenDigitizedByHand)
{
  type_->AddElement("D", xrDigPoint);
  TDigPoint& d = *type_->DigPointAt(3);
  d.SetKind(dk_Duplicate);
  d.points[0] = type_->DigPointAt(0);
  protocol_->points.push_back(&d);
  type_->RebuildWorkingCopies();
  dataset_->InitializeType();
  TDigitizeForm& form = Start();
  Click(10, 20);
  Select(form, "D");
  Click(50, 50);
  EXPECT_DOUBLE_EQ(Point(3).GetX(), 50);

  QStringList listed;
  bool openAfterUpdate = false;
  // Runs inside the dialog's own event loop while the trigger below waits. It has to press Close
  // at the end, or the trigger would not return; whether "Update" left the dialog open is
  // therefore read just before that.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TSelDigUpdateDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    auto* list = dialog->findChild<QListWidget*>("DigPtLB");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    dialog->findChild<QPushButton*>("SelectAllBut")->click();
    dialog->findChild<QPushButton*>("UpdateBut")->click();
    openAfterUpdate = dialog->isVisible();
    dialog->findChild<QPushButton*>("CloseBut")->click();
  });
  MenuAction(Control<QMenu>(form, "PopupMenuAuto"), "Auto-locate &Points...")->trigger();
  EXPECT_EQ(listed, QStringList{"D"}) << "only computed points";
  EXPECT_TRUE(openAfterUpdate);
  // D's own click at (50, 50) has given way to A's position (10, 20).
  EXPECT_DOUBLE_EQ(Point(3).GetX(), 10);
  EXPECT_DOUBLE_EQ(Point(3).GetY(), 20);
}

}  // namespace
