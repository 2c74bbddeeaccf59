// The on-screen Translate, Rotate and Scale buttons of the 3D view, the preset views of
// the orientation indicator and the orbit strips, driven by mouse events on the real
// window with the start camera (orthographic, looking down -z). Button places and the
// indicator's parts are worked out by hand from the view's size.

#include <QSignalSpy>
#include <QToolButton>
#include <cmath>

#include "app/commands/tracing/dataset_commands.h"
#include "app/display3d/overlay_buttons.h"
#include "app/shell/shell_steps.h"
#include "document/elements/area_protocol.h"
#include "document/elements/movement.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/digitize_windows.h"
#include "ui/editors/base/template_form.h"
#include "view3d_window_fixture.h"

namespace {

constexpr int kSide = TOverlayButtons3D::Side;

class Buttons3D : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    GeneralSettings.inputDevice = 1;  // no input source to ask for
    type_.AddElement("A", xrDigPoint);
    type_.AddElement("B", xrDigPoint);
    type_.AddElement("Outline", xrDigSnake);
    type_.AddElement("Curves", xrProtocol);
    auto& protocol = static_cast<TXRProtocol&>(*type_.Protocols[0]);
    protocol.points = {type_.DigSnakeAt(0)};
    protocol.AutoAdvance = false;
    protocol.Beep = false;
    type_.RebuildWorkingCopies();
    auto d = std::make_unique<TXRay>();
    d->xRType = &type_;
    d->InitializeType();
    d->Points[0]->SetXYZ(100, 0, 0);
    d->Points[1]->SetXYZ(0, 50, 20);
    dataset_ = d.get();
    auto patient = std::make_unique<TQXPatient>();
    patient_ = patient.get();
    patient_->InsertChildLastPos(std::move(d));
    Open().PlacePatient(0, patient);
    Open().SetCurrent(dataset_);
    Open().SetSelected(patient_, dataset_);
    Show3DPage();
  }
  void TearDown() override
  {
    if (dataset_->Digitizing) dataset_->EndDigitize();
    Open().SetCurrent(nullptr);
    Current2DTool = 0;
    View3DSettings.drawOrientationCube = false;
    View3DWindow::TearDown();
  }
  TOpenPatients& Open() { return Form().OpenPatients(); }
  // The curve "Outline" being digitized, with three vertices.
  TDigSnake& DigitizeCurve()
  {
    StartDigitizingNewDataset(Open(), Form().TracingAsk(), Form().Tablet());
    EXPECT_TRUE(dataset_->Digitizing);
    EXPECT_EQ(Form().DigitizeWindows().FormOf(*dataset_)->DigMode(), xrDigSnake);
    TDigSnake& curve = *dataset_->Snakes[0];
    curve.SetNumberOfPoints(3);
    curve.activePoints[0]->SetXYZ(-100, 0, 0);
    curve.activePoints[1]->SetXYZ(100, 0, 0);
    curve.activePoints[2]->SetXYZ(0, 60, 20);
    Open().SetSelected(patient_, dataset_);
    ChooseTool("ActionDig", 8);
    return curve;
  }
  // The centre of the button whose centre stands `sides` button sides right of the
  // middle, on the bottom edge.
  QPoint ButtonAt(int sides)
  {
    const int w = PaintBox()->width(), h = PaintBox()->height();
    return {w / 2 + sides * kSide, h - kSide / 2};
  }
  // A left drag from a button, the view's handling of the skipped moves included.
  void DragButton(QPoint from, QPoint to, int steps = 5)
  {
    Drag(Qt::LeftButton, from, to, {}, steps);
  }
  // The code the picking pass finds at p.
  int32_t CodeAt(QPoint p)
  {
    Hover(p);
    return PickedObj3D;
  }
  vectord3 Point(int i)
  {
    return {dataset_->Points[i]->GetX(), dataset_->Points[i]->GetY(), dataset_->Points[i]->GetZ()};
  }
  std::vector<vectord3> CurvePoints()
  {
    std::vector<vectord3> points;
    for (TXROwnedPoint* p : dataset_->Snakes[0]->activePoints)
      points.push_back({p->GetX(), p->GetY(), p->GetZ()});
    return points;
  }
  // World units per pixel of the start camera.
  double PixelSize() { return 2.0 * Zoom3D / std::min(PaintBox()->width(), PaintBox()->height()); }

  TXRayType type_;
  TXRay* dataset_ = nullptr;
  TQXPatient* patient_ = nullptr;
};

TEST_F(Buttons3D, TheSelectMoveButtonsShowWithASelectionAndMoveIt)
{
  ChooseTool("ActionChooser", 1);
  // Nothing selected: no buttons, drawn or picked.
  dataset_->currentArea.clear();
  const QImage bare = Frame();
  EXPECT_EQ(CodeAt(ButtonAt(-1)), 0);
  dataset_->currentArea = {type_.DigPointAt(0)};
  const QImage shown = Frame();
  EXPECT_NE(shown.pixel(ButtonAt(-1)), bare.pixel(ButtonAt(-1))) << "the Translate picture";
  EXPECT_NE(shown.pixel(ButtonAt(1)), bare.pixel(ButtonAt(1))) << "the Rotate picture";
  EXPECT_EQ(shown.pixel(ButtonAt(0)), bare.pixel(ButtonAt(0))) << "a gap between them";
  EXPECT_EQ(CodeAt(ButtonAt(-1)), 30);
  EXPECT_EQ(CodeAt(ButtonAt(1)), 31);
  EXPECT_EQ(CodeAt(ButtonAt(0)), 0);
  EXPECT_EQ(CodeAt(ButtonAt(-1) + QPoint(-kSide / 2 - 1, 0)), 0) << "left of the button";

  // Translate: the selected point follows the mouse in the screen plane; B stays.
  const double s = PixelSize();
  const size_t undo = dataset_->TotalUndo.size();
  DragButton(ButtonAt(-1), ButtonAt(-1) + QPoint(30, -20));
  EXPECT_LT(Distance3D(Point(0), {100 + 30 * s, 20 * s, 0}), 1e-4);
  EXPECT_LT(Distance3D(Point(1), {0, 50, 20}), 1e-9);
  EXPECT_EQ(dataset_->TotalUndo.size(), undo + 1);
  // Rotate: 90 pixels right turn it a quarter about the rotation axis (z through the
  // origin), counter-clockwise on the screen.
  RotationCentre3D = {0, 0, 0};
  RotationAxisPt3D = {0, 0, 100};
  const vectord3 p = Point(0);
  DragButton(ButtonAt(1), ButtonAt(1) + QPoint(90, 0), 9);
  EXPECT_LT(Distance3D(Point(0), {-p[1], p[0], p[2]}), 1e-3);
  EXPECT_EQ(dataset_->TotalUndo.size(), undo + 2);
  EXPECT_FALSE(MouseDown3D);
}

TEST_F(Buttons3D, TheDigitizersButtonsMoveTurnAndScaleTheCurveBeingDigitized)
{
  DigitizeCurve();
  EXPECT_EQ(CodeAt(ButtonAt(-2)), 31);
  EXPECT_EQ(CodeAt(ButtonAt(0)), 30);
  EXPECT_EQ(CodeAt(ButtonAt(2)), 32);
  EXPECT_EQ(CodeAt(ButtonAt(1)), 0);
  dataset_->currentArea = {type_.DigPointAt(0)};
  const vectord3 a = Point(0);

  // Scale about the curve's box centre (0, 30, 10) by exp(dx / 500), one undo step each;
  // the landmark outside the curve stays, the selection comes back.
  const vectord3 c{0, 30, 10};
  const std::vector<vectord3> start = CurvePoints();
  struct TCase {
    int dx;
    double factor;
  };
  for (const TCase& t : {TCase{100, 1.2214027581601699}, TCase{-250, 0.60653065971263342}}) {
    const std::vector<vectord3> before = CurvePoints();
    const size_t undo = dataset_->TotalUndo.size();
    DragButton(ButtonAt(2), ButtonAt(2) + QPoint(t.dx, 7));
    const std::vector<vectord3> after = CurvePoints();
    for (size_t i = 0; i < after.size(); ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(after[i][k], c[k] + t.factor * (before[i][k] - c[k]), 1e-3)
            << "dx " << t.dx << " vertex " << i << " axis " << k;
    ASSERT_EQ(dataset_->TotalUndo.size(), undo + 1) << "dx " << t.dx;
    EXPECT_EQ(dataset_->TotalUndo.back()->moveType, mScalePart);
  }
  EXPECT_TRUE(dataset_->Snakes[0]->isDirty);
  EXPECT_LT(Distance3D(Point(0), a), 1e-9);
  EXPECT_EQ(dataset_->currentArea, std::vector<TXRayElement*>{type_.DigPointAt(0)});
  // Undo takes back the last scale.
  Form().Action(ActionId::ActionUndoLast)->trigger();
  const std::vector<vectord3> undone = CurvePoints();
  for (size_t i = 0; i < undone.size(); ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(undone[i][k], c[k] + 1.2214027581601699 * (start[i][k] - c[k]), 1e-3);

  // Rotate: a quarter turn about the curve's centre along the viewing direction.
  const std::vector<vectord3> before = CurvePoints();
  DragButton(ButtonAt(-2), ButtonAt(-2) + QPoint(90, 0), 9);
  const std::vector<vectord3> turned = CurvePoints();
  for (size_t i = 0; i < turned.size(); ++i)
    EXPECT_LT(Distance3D(turned[i], {c[0] - (before[i][1] - c[1]), c[1] + (before[i][0] - c[0]),
                                     before[i][2]}),
              1e-3)
        << i;
  // Translate: in the screen plane by the drag; the landmark stays.
  const double s = PixelSize();
  DragButton(ButtonAt(0), ButtonAt(0) + QPoint(-40, 10));
  const std::vector<vectord3> moved = CurvePoints();
  for (size_t i = 0; i < moved.size(); ++i)
    EXPECT_LT(Distance3D(moved[i], {turned[i][0] - 40 * s, turned[i][1] - 10 * s, turned[i][2]}),
              1e-3)
        << i;
  EXPECT_LT(Distance3D(Point(0), a), 1e-9);
}

TEST_F(Buttons3D, TheScaleButtonDoesNothingWithoutACurveBeingDigitized)
{
  // The Digitizer (its action waits for a dataset being digitized).
  Current2DTool = 8;
  dataset_->currentArea = {type_.DigPointAt(0), type_.DigPointAt(1)};
  EXPECT_EQ(CodeAt(ButtonAt(2)), 0) << "no buttons without a curve";
  // Even when the code is handed to the view, nothing moves and nothing is recorded.
  const size_t undo = dataset_->TotalUndo.size();
  PickedObj3D = 32;
  View().Default3DDown(Qt::LeftButton, {}, 100, 100, false);
  View().Default3DMove(false, Qt::LeftButton, {}, 300, 100);
  View().Default3DUp(Qt::LeftButton, {}, 300, 100);
  EXPECT_LT(Distance3D(Point(0), {100, 0, 0}), 1e-9);
  EXPECT_LT(Distance3D(Point(1), {0, 50, 20}), 1e-9);
  EXPECT_EQ(dataset_->TotalUndo.size(), undo);
  EXPECT_FALSE(MouseDown3D);
}

// The tracing's markers are handles only for the tools that move or place them; the
// vertices of the curve being digitized are handles while the Digitizer is chosen.
TEST_F(Buttons3D, MarkersArePickedOnlyByTheToolsThatMoveThem)
{
  DigitizeCurve();
  // Only the landmark is selected: the curve's vertices come from the digitizer alone.
  dataset_->currentArea = {type_.DigPointAt(0)};
  const QPoint landmark = PixelOf(100, 0), vertex = PixelOf(-100, 0), empty = PixelOf(0, -150);
  auto codeAt = [&](QPoint p) {
    CodeAt(empty);
    return CodeAt(p);
  };
  EXPECT_EQ(codeAt(vertex), 20000);
  EXPECT_EQ(codeAt(landmark), 10000);
  struct TCase {
    const char* action;
    int32_t tool;
    int32_t landmarkCode;
  };
  for (const TCase& t : {TCase{"ActionChooser", 1, 10000}, TCase{"ActionTranslate", 3, 10000},
                         TCase{"ActionRotate", 4, 10000}, TCase{"ActionRotCenter", 5, 0},
                         TCase{"ActionRuler", 6, 0}, TCase{"Action3DOrbit", 11, 0}}) {
    ChooseTool(t.action, t.tool);
    EXPECT_EQ(codeAt(landmark), t.landmarkCode) << t.action;
    EXPECT_EQ(codeAt(vertex), 0) << t.action;
  }
}

// A template's curve editor is a curve being digitized too: its buttons show over the view
// while the template is current, as they do for a dataset's digitize window.
TEST_F(Buttons3D, TheDigitizersButtonsShowForATemplatesCurveEditor)
{
  auto owned = std::make_unique<TXRayType>();
  TXRayType& type = *owned;
  type.AddElement("Outline", xrDigSnake);
  type.RebuildWorkingCopies();
  patient_->InsertChildLastPos(std::move(owned));
  Open().SetCurrent(&type);
  Current2DTool = 8;
  EXPECT_EQ(CodeAt(ButtonAt(0)), 0) << "no buttons before the curve editor opens";
  QAction* curves = Form().Action(ActionId::ActionSnakes);
  curves->setEnabled(true);
  curves->trigger();
  ASSERT_NE(type.Editor(xrDigSnake), nullptr);
  // The editor window takes the focus as the user's click on it would give it.
  TTemplateForm* editor = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<TTemplateForm*>(w); form && form->isVisible()) editor = form;
  ASSERT_NE(editor, nullptr);
  editor->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  EXPECT_EQ(CodeAt(ButtonAt(-2)), 31);
  EXPECT_EQ(CodeAt(ButtonAt(0)), 30);
  EXPECT_EQ(CodeAt(ButtonAt(2)), 32);
  // F1 in the editor, a tool window of the main window, opens the editor's own topic.
  std::string helpPage;
  Form().OpenHelpPage = [&helpPage](const std::string& page) { helpPage = page; };
  QTest::keyClick(editor, Qt::Key_F1);
  EXPECT_EQ(helpPage, HelpPageFor(124));
}

// The indicator's arrows and letters fit its square: arrows 7 units long with heads of 2.5
// and letters 3 high in a square 20 units across cover a few hundredths of it in each
// colour (letters in the size of a scene font once covered a quarter in blue).
TEST_F(Buttons3D, TheOrientationIndicatorsLettersFitItsSquare)
{
  View3DSettings.drawOrientationCube = true;
  Form().Action(ActionNamed("Action3DView1"))->trigger();
  const QImage frame = Frame();
  const int w = frame.width(), h = frame.height();
  const int t = int(std::lround(std::min(w, h) / 6.0));
  int red = 0, green = 0, blue = 0;
  for (int y = h - t; y < h; ++y)
    for (int x = w - t; x < w; ++x) {
      const QColor c = frame.pixelColor(x, y);
      red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
      green += c.green() > 150 && c.red() < 90 && c.blue() < 90;
      blue += c.blue() > 180 && c.red() < 90 && c.green() < 90;
    }
  const int square = t * t;
  EXPECT_GT(red, 0) << "the x arrow shows";
  EXPECT_GT(green, 0) << "the y arrow shows";
  EXPECT_LT(red, square / 20);
  EXPECT_LT(green, square / 20);
  EXPECT_LT(blue, square / 20);
}

// The orientation indicator: the house seen from the camera in the bottom-right square of
// side round(min(w, h) / 6), -10..10 house units across. A point (sx, sy) of the square
// (x right, y up) lies at this pixel.
TEST_F(Buttons3D, ARightClickOnTheOrientationIndicatorSetsItsPresetView)
{
  View3DSettings.drawOrientationCube = true;
  const int w = PaintBox()->width(), h = PaintBox()->height();
  const double t = std::lround(std::min(w, h) / 6.0);
  auto pixel = [&](double sx, double sy) {
    return QPoint(int(std::floor(w - t + (sx + 10) / 20 * t)),
                  int(std::floor(h - (sy + 10) / 20 * t)));
  };
  auto eye = [this] { return View().Camera().cameraPos.eye; };
  struct TCase {
    int from;  // preset view the camera is in
    double sx, sy;
    int32_t part;
    vector3 eye;  // of the view the part chooses
  };
  // From the front (eye +y, x to the left) the chimney at x 1.08..2.12, z 1.4..3.8 is roof
  // (Superior); from the left (eye -x, y to the left) the roof's slope above the wall, and
  // the wall itself (Left).
  for (const TCase& c : {TCase{2, -1.6, 2.6, 90, {0, 0, 1}}, TCase{3, 0.0, 2.0, 90, {0, 0, 1}},
                         TCase{3, 0.0, -1.5, 92, {-1, 0, 0}}}) {
    Form().Action(ActionNamed("Action3DView" + std::to_string(c.from)))->trigger();
    const vector3 before = eye();
    const QPoint p = pixel(c.sx, c.sy);
    ASSERT_EQ(CodeAt(p), c.part) << "from view " << c.from;
    // A left press and release leaves the view.
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, p);
    EXPECT_EQ(eye(), before);
    QSignalSpy ran(Form().Action(ActionNamed("Action3DView" + std::to_string(c.part - 89))),
                   &QAction::triggered);
    Hover(p);
    QTest::mousePress(PaintBox(), Qt::RightButton, {}, p);
    QTest::mouseRelease(PaintBox(), Qt::RightButton, {}, p);
    EXPECT_EQ(ran.count(), 1) << "from view " << c.from;
    EXPECT_EQ(eye(), c.eye) << "from view " << c.from;
    EXPECT_FALSE(MouseDown3D) << "a preset view starts no drag";
  }
}

// The strips hand their drags to the view's own handling, a tenth of an orbit step.
TEST_F(Buttons3D, TheOrbitStripsDriveTheViewsMouseHandling)
{
  auto* strip = Form().findChild<QWidget*>(QStringLiteral("OrbitLeftRightIm"));
  ASSERT_NE(strip, nullptr);
  auto send = [strip](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers keys) {
    QMouseEvent event(type, at, strip->mapToGlobal(at), button, held, keys);
    QApplication::sendEvent(strip, &event);
  };
  // Alt with the left button rolls by the whole motion, as in the view (1/200 radian a
  // pixel); the eye stays.
  Form().Action(ActionId::Action3DView1)->trigger();
  send(QEvent::MouseButtonPress, {10, 6}, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
  send(QEvent::MouseMove, {50, 9}, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
  EXPECT_TRUE(MouseDown3D);
  EXPECT_EQ(DragDivisor3D, 1) << "the divisor holds only during a move";
  send(QEvent::MouseButtonRelease, {50, 9}, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
  EXPECT_FALSE(MouseDown3D);
  const vector3 up = View().Camera().cameraPos.up;
  EXPECT_NEAR(std::abs(up[0]), std::sin(40 / 200.0), 1e-5);
  EXPECT_NEAR(up[1], std::cos(40 / 200.0), 1e-5);
  EXPECT_EQ(View().Camera().cameraPos.eye, (vector3{0, 0, 1}));

  // A Ctrl press is no look-at of an unrelated point of the view, and a right press is no
  // tool's action there: the Ruler tool's end stays.
  send(QEvent::MouseButtonPress, {60, 6}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(MouseDown3D) << "a drag began";
  send(QEvent::MouseButtonRelease, {60, 6}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  ChooseTool("ActionRuler", 6);
  Ruler3DVisible = true;
  Ruler3DPoints = {1, 2, 3, 4, 5, 6};
  send(QEvent::MouseButtonPress, {60, 6}, Qt::RightButton, Qt::RightButton, {});
  send(QEvent::MouseMove, {80, 6}, Qt::NoButton, Qt::RightButton, {});
  send(QEvent::MouseButtonRelease, {80, 6}, Qt::RightButton, Qt::NoButton, {});
  EXPECT_EQ(Ruler3DPoints, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(MouseDown3D);
  Ruler3DVisible = false;
}

}  // namespace
