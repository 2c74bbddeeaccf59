#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

#include "app/commands/image_open.h"
#include "app/commands/patient_open.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "support/box_soup.h"
#include "ui/editors/points/dig_points_form.h"
#include "ui/editors/points/dig_snakes_form.h"

namespace {

template <class T>
T* OpenEditor(TXRayType& type)
{
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<T*>(w); form && form->theXRType == &type) return form;
  return nullptr;
}

class MainFormTemplateEditorsTest : public MainWindowTest {
protected:
  // A new patient holding a template whose curve "Profile" has three points along y = 150.
  TXRayType* TemplateWithProfile()
  {
    TOpenPatients& open = Form().OpenPatients();
    if (NewPatientByCommand(open, "1", "Name 1") < 0) return nullptr;
    auto* type = static_cast<TXRayType*>(open.CurrentPatient->AddChild(&NewRecord<TXRayType>));
    if (type->AddElement("Profile", xrDigSnake).returnType != rtOK) return nullptr;
    auto& profile = dynamic_cast<TDigSnake&>(*type->DigSnakes[0]);
    for (double x : {100.0, 200.0, 300.0}) profile.AddPoint(x, 150, 0, -1);
    return type;
  }

  // The template made current and its curves editor opened from the Template menu.
  TDigSnakesForm* OpenCurvesEditor(TXRayType& type)
  {
    TOpenPatients& open = Form().OpenPatients();
    open.SetSelected(open.CurrentPatient, &type);
    open.SetCurrent(&type);
    Form().UpdateActionsAndMenus();
    Form().Action(ActionId::ActionSnakes)->trigger();
    TDigSnakesForm* curves = OpenEditor<TDigSnakesForm>(type);
    if (curves) curves->FormActivate();
    return curves;
  }
};

// The Template menu opens the editors above the main window; a digitized position on the
// template reaches the curves editor; closing both ends digitizing.
TEST_F(MainFormTemplateEditorsTest, TemplateMenuOpensEditorsThatTakeDigitizedPositions)
{
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
  TQXPatient* patient = open.CurrentPatient;
  auto* type = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  ASSERT_EQ(type->AddElement("Profile", xrDigSnake).returnType, rtOK);
  open.SetSelected(patient, type);
  open.SetCurrent(type);
  Form().UpdateActionsAndMenus();

  Form().Action(ActionId::ActionSnakes)->trigger();
  QPointer<TDigSnakesForm> curves = OpenEditor<TDigSnakesForm>(*type);
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->parentWidget(), &Form());
  EXPECT_TRUE(curves->isVisible());
  EXPECT_TRUE(type->Digitizing);
  curves->FormActivate();
  type->DigitizePoint(5, 6, 0, nullptr);
  auto& profile = dynamic_cast<TDigSnake&>(*type->DigSnakes[0]);
  ASSERT_EQ(profile.activePoints.size(), 1u);
  EXPECT_DOUBLE_EQ(profile.activePoints[0]->GetY(), 6);

  Form().Action(ActionId::ActionDigPoints)->trigger();
  QPointer<TDigPointsForm> points = OpenEditor<TDigPointsForm>(*type);
  ASSERT_NE(points, nullptr);
  curves->close();
  EXPECT_TRUE(type->Digitizing);  // the points editor is still open
  points->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(type->Digitizing);
  EXPECT_TRUE(curves.isNull());
  EXPECT_TRUE(points.isNull());
}

// "Show All" of the points editor holds for the whole run: reopened, and in the editor
// of another template, the item is still ticked.
TEST_F(MainFormTemplateEditorsTest, ShowAllOfThePointsEditorOutlivesTheEditor)
{
  PointExtrasMask = 0;
  TOpenPatients& open = Form().OpenPatients();
  std::map<TXRayType*, TQXPatient*> patientOf;
  TXRayType* first = TemplateWithProfile();
  patientOf[first] = open.CurrentPatient;
  TXRayType* second = TemplateWithProfile();
  patientOf[second] = open.CurrentPatient;
  ASSERT_TRUE(first && second);
  auto openPoints = [&](TXRayType& type) {
    open.SetSelected(patientOf[&type], &type);
    open.SetCurrent(&type);
    Form().UpdateActionsAndMenus();
    Form().Action(ActionId::ActionDigPoints)->trigger();
    return OpenEditor<TDigPointsForm>(type);
  };
  auto item = [](TDigPointsForm* form, const char* name) {
    return form->findChild<QAction*>(QLatin1String(name));
  };
  QPointer<TDigPointsForm> points = openPoints(*first);
  ASSERT_NE(points, nullptr);
  item(points, "ShowAllPairs")->trigger();
  EXPECT_TRUE(item(points, "ShowAllPairs")->isChecked());
  points->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(points.isNull());

  for (TXRayType* type : {first, second}) {
    points = openPoints(*type);
    ASSERT_NE(points, nullptr);
    EXPECT_TRUE(item(points, "ShowAllPairs")->isChecked());
    EXPECT_FALSE(item(points, "ShowAllSurfaceDirs")->isChecked());
    points->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(PointExtrasMask, 2);
  PointExtrasMask = 3;
}

// "Relocate" of a curve that slides on a mesh makes the patient's only mesh the
// reference object instead of asking for one.
TEST_F(MainFormTemplateEditorsTest, CurveRelocationTakesTheOnlyMeshAsReference)
{
  TXRayType* type = TemplateWithProfile();
  ASSERT_NE(type, nullptr);
  dynamic_cast<TDigSnake&>(*type->DigSnakes[0]).relocateKind = 2;
  TOpenPatients& open = Form().OpenPatients();
  TRadChild* mesh = open.CurrentPatient->AddChild(&NewRecord<TMeshSurface>);
  mesh->SetVisible(true);
  ASSERT_EQ(open.ReferenceObject, nullptr);
  QPointer<TDigSnakesForm> curves = OpenCurvesEditor(*type);
  ASSERT_NE(curves, nullptr);
  std::vector<QString> shown;
  AnswerModals([&] { curves->RelocateLoopBut->click(); },
               [&](QWidget* dialog) {
                 shown.push_back(dialog->windowTitle());
                 QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
               });
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(open.ReferenceObject, mesh);
  curves->close();
}

// "Project" moves every point of the curve onto the reference mesh, nearest surface point
// first, and Undo puts them back; without a reference object it does nothing.
TEST_F(MainFormTemplateEditorsTest, CurveProjectionMovesThePointsOntoTheReferenceMesh)
{
  TXRayType* type = TemplateWithProfile();
  ASSERT_NE(type, nullptr);
  auto& profile = dynamic_cast<TDigSnake&>(*type->DigSnakes[0]);
  TOpenPatients& open = Form().OpenPatients();
  auto* mesh = static_cast<TMeshSurface*>(open.CurrentPatient->AddChild(&NewRecord<TMeshSurface>));
  // A slab under the curve: its top face z = -20 is the nearest surface of every point.
  ASSERT_TRUE(mesh->CreateFromTriSoup(BoxSoup({0, 0, -100}, {400, 300, -20})));
  mesh->CalculateBoundingCoords();
  mesh->SetVisible(true);
  QPointer<TDigSnakesForm> curves = OpenCurvesEditor(*type);
  ASSERT_NE(curves, nullptr);
  auto heights = [&profile] {
    std::vector<double> z;
    for (TXROwnedPoint* p : profile.activePoints) z.push_back(p->GetZ());
    return z;
  };

  ASSERT_EQ(open.ReferenceObject, nullptr);
  curves->ProjectBut->click();
  EXPECT_EQ(heights(), std::vector<double>(3, 0.0));

  open.ReferenceObject = mesh;
  type->Dirty = false;
  curves->ProjectBut->click();
  const std::vector<double> projected = heights();
  ASSERT_EQ(projected.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(projected[i], -20, 1e-6) << i;
    EXPECT_NEAR(profile.activePoints[i]->GetX(), 100.0 * double(i + 1), 1e-6) << i;
    EXPECT_NEAR(profile.activePoints[i]->GetY(), 150, 1e-6) << i;
  }
  EXPECT_TRUE(type->Dirty);
  curves->UndoBut->click();
  EXPECT_EQ(heights(), std::vector<double>(3, 0.0));
  open.ReferenceObject = nullptr;
  curves->close();
}

// "Relocate" of an image-gradient curve onto the patient's only image shows each vertex's
// search across the curve on the display, dotted green, the hot zone to either side; the
// searches stay through the editor's redraw until the next one.
TEST_F(MainFormTemplateEditorsTest, ImageGradientRelocationShowsEachSearchUntilTheNextRedraw)
{
  TXRayType* type = TemplateWithProfile();
  ASSERT_NE(type, nullptr);
  auto& profile = dynamic_cast<TDigSnake&>(*type->DigSnakes[0]);
  profile.relocateKind = 1;
  profile.hotZone = 30;
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_EQ(LoadDigBitmapFileName(open, MORVANE_TEST_DATA "/ui/digitize/radiograph.png", {}),
            EC_NoError);
  QPointer<TDigSnakesForm> curves = OpenCurvesEditor(*type);
  ASSERT_NE(curves, nullptr);
  std::vector<QString> shown;
  AnswerModals([&] { curves->RelocateBut->click(); },
               [&](QWidget* dialog) {
                 shown.push_back(dialog->windowTitle());
                 QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
               });
  EXPECT_TRUE(shown.empty());

  // The curve runs along y = 150: each search is vertical through its vertex.
  const std::vector<TSearchSegment>& segments = Form().Display2D->SearchSegments();
  ASSERT_EQ(segments.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const double x = 100.0 + 100.0 * double(i);
    EXPECT_EQ(segments[i].style, TSearchSegmentStyle::CurveDottedGreen) << i;
    EXPECT_NEAR(segments[i].p0.x, x, 1e-3) << i;
    EXPECT_NEAR(segments[i].p1.x, x, 1e-3) << i;
    EXPECT_NEAR(std::min(segments[i].p0.y, segments[i].p1.y), 120, 1e-3) << i;
    EXPECT_NEAR(std::max(segments[i].p0.y, segments[i].p1.y), 180, 1e-3) << i;
  }
  Form().DrawDisplay();
  EXPECT_TRUE(Form().Display2D->SearchSegments().empty());
  curves->close();
}

// A point handle of the template's curve dragged with the Digitizer is one step of the
// curves window's Undo.
TEST_F(MainFormTemplateEditorsTest, ACurveHandleDragIsUndoneInTheCurvesWindow)
{
  TXRayType* type = TemplateWithProfile();
  ASSERT_NE(type, nullptr);
  auto& profile = dynamic_cast<TDigSnake&>(*type->DigSnakes[0]);
  QPointer<TDigSnakesForm> curves = OpenCurvesEditor(*type);
  ASSERT_NE(curves, nullptr);
  ASSERT_EQ(curves->CurrentElement(), &profile);
  QAction* digitizer = Form().Action(ActionId::ActionDig);
  ASSERT_TRUE(digitizer->isEnabled());
  digitizer->trigger();
  Form().Display2D->ZoomCenterInDisplay(1000, 200, 150);
  Form().DrawDisplay();
  QApplication::processEvents();

  QWidget* box = Form().Display2D->PaintBox();
  const TFloatPoint handle = Form().Tools2D().DataToDevice(100, 150);
  const QPoint from(int(std::lround(handle.x)), int(std::lround(handle.y)));
  QTest::mouseMove(box, from);
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  QTest::mouseMove(box, from + QPoint(0, 10));
  QTest::mouseMove(box, from + QPoint(0, 20));
  QTest::mouseRelease(box, Qt::LeftButton, {}, from + QPoint(0, 20));
  // The point follows the mouse from where it was pressed to where it was let go.
  const TFloatPoint pressed = Form().Tools2D().DeviceToData(from.x(), from.y());
  const TFloatPoint dropped = Form().Tools2D().DeviceToData(from.x(), from.y() + 20);
  ASSERT_EQ(profile.activePoints.size(), 3u);
  EXPECT_NEAR(profile.activePoints[0]->GetY(), 150 + dropped.y - pressed.y, 1e-6);
  EXPECT_GT(std::fabs(dropped.y - pressed.y), 10);
  EXPECT_DOUBLE_EQ(profile.activePoints[1]->GetY(), 150) << "only the dragged point moves";

  QTest::mouseClick(curves->UndoBut, Qt::LeftButton);
  ASSERT_EQ(profile.activePoints.size(), 3u);
  EXPECT_DOUBLE_EQ(profile.activePoints[0]->GetX(), 100);
  EXPECT_DOUBLE_EQ(profile.activePoints[0]->GetY(), 150);
}

// While the points editor is open the template's landmarks are drawn with their aids on
// the 2D display: the edge-lock arrow of every landmark, not only of the one edited, and
// the line from the edited landmark to its valid counterpart.
TEST_F(MainFormTemplateEditorsTest, ThePointsEditorShowsEveryLandmarksEdgeLockLine)
{
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
  auto* type = static_cast<TXRayType*>(open.CurrentPatient->AddChild(&NewRecord<TXRayType>));
  ASSERT_EQ(type->AddElement("A", xrDigPoint).returnType, rtOK);
  ASSERT_EQ(type->AddElement("B", xrDigPoint).returnType, rtOK);
  TDigPoint& a = *type->DigPointAt(0);
  TDigPoint& b = *type->DigPointAt(1);
  a.SetXYZ(200, 200, 0);
  b.SetXYZ(400, 200, 0);
  a.edgeExtent = 40;  // an arrow from (160, 200) to (240, 200)
  a.orientOnly = false;
  b.edgeExtent = 0;
  a.symmetryPair = &b;
  b.symmetryPair = &a;
  open.SetSelected(open.CurrentPatient, type);
  open.SetCurrent(type);
  Form().UpdateActionsAndMenus();
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  Form().Display2D->ZoomCenterInDisplay(4000, 300, 200);

  QWidget* box = Form().Display2D->PaintBox();
  // How many pixels about the data point (x, y) are tinted blue, or green like the
  // counterpart line. The lines are one tracing unit wide: at this zoom they only tint the
  // pixels they cross.
  enum class Hue { Blue, Green };
  const auto pixels = [&](double x, double y, Hue hue) {
    Form().DrawDisplay();
    QApplication::processEvents();
    const QImage shown = box->grab().toImage();
    const TFloatPoint at = Form().Tools2D().DataToDevice(x, y);
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const QColor c = shown.pixelColor(int(std::lround(at.x)) + dx, int(std::lround(at.y)) + dy);
        n += hue == Hue::Blue ? c.blue() - std::max(c.red(), c.green()) >= 15
                              : c.green() - std::max(c.red(), c.blue()) >= 10;
      }
    return n;
  };
  EXPECT_EQ(pixels(175, 200, Hue::Blue), 0) << "no aids without the editor";
  EXPECT_EQ(pixels(320, 200, Hue::Green), 0);

  Form().Action(ActionId::ActionDigPoints)->trigger();
  QPointer<TDigPointsForm> points = OpenEditor<TDigPointsForm>(*type);
  ASSERT_NE(points, nullptr);
  const auto choose = [&](const char* name) {
    points->MainCB->setCurrentText(QString::fromLatin1(name));
    Q_EMIT points->MainCB->activated(points->MainCB->currentIndex());
  };
  choose("A");
  EXPECT_GT(pixels(175, 200, Hue::Blue), 0) << "the edge-lock arrow of the edited landmark";
  EXPECT_GT(pixels(320, 200, Hue::Green), 0) << "the line to its counterpart";
  choose("B");
  EXPECT_GT(pixels(175, 200, Hue::Blue), 0) << "and of a landmark not edited";
  EXPECT_GT(pixels(320, 200, Hue::Green), 0);
  a.SetValid(false);
  EXPECT_EQ(pixels(175, 200, Hue::Blue), 0) << "an invalid landmark draws no aid";
  EXPECT_EQ(pixels(320, 200, Hue::Green), 0) << "nor the line to it";
  points->close();
}

}  // namespace
