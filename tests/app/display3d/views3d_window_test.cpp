// Views of the 3D page in the real main window: the preset views, "Look at Object",
// captured views and their thumbnails, and the window's movie channels.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "app/display2d/tools/program_cursors.h"
#include "app/display2d/tools/tool_selection.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/views/captured_views.h"
#include "app/display3d/views/movie_channels.h"
#include "app/display3d/views/orbit_strips.h"
#include "app/display3d/views/wheel_images.h"
#include "app/panels/property_pages.h"
#include "app/settings/load_defaults.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "platform/bitmap.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "stats/widgets/warp/warp_tps_form.h"
#include "support/temp_folder.h"
#include "view3d_window_fixture.h"
#include "volume/record/raw_volume.h"
#include "volume/volume_samples.h"

namespace {

void ExpectVector(const vector3& got, const vector3& want, const char* what)
{
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-4) << what << "[" << k << "]";
}

class Views3DWindow : public View3DWindow {
protected:
  void BeforeWindow() override { SetLoadDefaults(); }
  void SetUp() override
  {
    View3DWindow::SetUp();
    Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
    ASSERT_TRUE(WaitUntil([this] { return View().PaintBox()->isVisible(); }));
    Form().UpdateActionsAndMenus();
  }
  void TearDown() override
  {
    View3DWindow::TearDown();
    MovieLength = 100;
    WarpAmount = 1.0f;  // its value at the program's start
  }
  TOpenGlCamera& Camera() { return View().Camera(); }
  // A patient in slot 0 holding one triangle mesh over the box lo..hi, selected; the
  // patient and the mesh are saved (not modified).
  TMeshSurface& AddMesh(const vectord3& lo, const vectord3& hi)
  {
    auto mesh = std::make_unique<TMeshSurface>();
    const TVd3Array soup{lo, {hi[0], lo[1], lo[2]}, hi};
    EXPECT_TRUE(mesh->CreateFromTriSoup(soup));
    mesh->CalculateBoundingCoords();
    TMeshSurface* raw = mesh.get();
    auto patient = std::make_unique<TQXPatient>();
    patient_ = patient.get();
    patient_->InsertChildLastPos(std::move(mesh));
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(patient_, raw);
    raw->InitializeFrameData();
    patient_->Dirty = false;
    patient_->DirtyArray.clear();
    raw->Dirty = false;
    Form().UpdateActionsAndMenus();
    return *raw;
  }
  // Sizes the 3D panel so that the view is w x h pixels.
  void SizeView(int w, int h)
  {
    Form().OpenGLPanel3D->setFixedSize(w, h);
    QWidget* box = View().PaintBox();
    ASSERT_TRUE(WaitUntil([&] { return box->size() == QSize(w, h); }))
        << box->width() << " x " << box->height();
  }
  TQXPatient* patient_ = nullptr;
};

TEST_F(Views3DWindow, PresetViewsPutANewCameraInTheirAxesAndTheButtonRepeatsTheLast)
{
  struct TCase {
    int tag;
    const char* caption;
    vector3 eye, up, side;
  };
  const TCase cases[] = {
      {1, "Superior", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {2, "Anterior", {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
      {3, "Left", {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {4, "Right", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {5, "Posterior", {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {6, "Inferior", {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
  };
  auto* button = Form().findChild<QToolButton*>(QStringLiteral("ToolButton3DPresetView"));
  ASSERT_NE(button, nullptr);
  const float defaultDistance = TOpenGlCamera().cameraPos.dist;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.caption);
    // Somewhere else first: turned, moved and nearer.
    Camera().Orbit(40, 25, 500);
    Camera().LookAt(100, -50, 7);
    Camera().cameraPos.dist = 1234;
    QAction* action = Form().Action(ActionNamed("Action3DView" + std::to_string(c.tag)));
    EXPECT_EQ(action->text().toStdString(), c.caption);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    const TGLCameraPos& pos = Camera().cameraPos;
    ExpectVector(pos.eye, c.eye, "eye");
    ExpectVector(pos.up, c.up, "up");
    ExpectVector(pos.side, c.side, "side");
    ExpectVector(pos.pos, {0, 0, 0}, "target");
    EXPECT_EQ(pos.dist, defaultDistance);
    EXPECT_EQ(button->defaultAction(), action);
  }
  EXPECT_FALSE(Rotation3DLocked) << "only the 2D equivalent view locks rotation";
}

TEST_F(Views3DWindow, TheTwoDEquivalentViewPutsTheOriginAtTheTopLeftCornerAndLocksRotation)
{
  SizeView(400, 300);
  Form().Action(ActionId::Action3DView7)->trigger();
  EXPECT_TRUE(Rotation3DLocked);
  EXPECT_TRUE(Form().Action(ActionId::ActionLock2D)->isChecked());
  const double e = 2.0 * Zoom3D / 300.0;  // world units per pixel
  // The target sits at the centre: half the view right of and below the origin (y grows
  // downwards on the screen, as in the 2D display).
  ExpectVector(Camera().cameraPos.pos, {float(200 * e), float(150 * e), 0}, "target");
  ExpectVector(Camera().cameraPos.up, {0, -1, 0}, "up");
  // Again: rotation stays locked (the lock is not toggled off).
  Form().Action(ActionId::Action3DView7)->trigger();
  EXPECT_TRUE(Rotation3DLocked);
}

TEST_F(Views3DWindow, TheTwoDEquivalentViewShowsAnObjectAtTheOriginInTheTopLeftCorner)
{
  SizeView(400, 300);
  // A triangle from the origin over 0..40 x 0..40 (right angle at (40, 0)).
  TMeshSurface& mesh = AddMesh({0, 0, 0}, {40, 40, 0});
  mesh.SetColor(ColorToRGBTriple(0x0000FF));
  Form().Action(ActionId::Action3DView7)->trigger();
  Form().DrawDisplay();
  ASSERT_TRUE(WaitUntil([this] { return View().PresentCount() > 0; }));
  const QImage frame = View().PresentedFrame();
  const double pixelsPerUnit = 300.0 / (2.0 * Zoom3D);
  // Inside the triangle near (30, 5): about 30 and 5 units from the top-left corner.
  const QRgb inside = frame.pixel(int(30 * pixelsPerUnit), int(5 * pixelsPerUnit));
  EXPECT_GT(qRed(inside), qGreen(inside) + 60) << std::hex << inside;
  EXPECT_GT(qRed(inside), qBlue(inside) + 60) << std::hex << inside;
  EXPECT_EQ(frame.pixel(380, 280), qRgb(255, 255, 255));
}

TEST_F(Views3DWindow, LookAtObjectAimsAtTheSelectedRecordsCentreInTheWorld)
{
  EXPECT_FALSE(Form().Action(ActionId::Action3DTargetObject)->isEnabled()) << "nothing selected";
  TMeshSurface& mesh = AddMesh({-10, 0, 20}, {30, 60, 40});
  mesh.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 100, -200, 5, true);
  Form().UpdateActionsAndMenus();
  QAction* look = Form().Action(ActionId::Action3DTargetObject);
  ASSERT_TRUE(look->isEnabled());
  look->trigger();
  // Box centre (10, 30, 30) moved by (100, -200, 5).
  ExpectVector(Camera().cameraPos.pos, {110, -170, 35}, "target");
}

TEST_F(Views3DWindow, ACapturedViewComesBackAsTheOptionSays)
{
  TMeshSurface& mesh = AddMesh({0, 0, 0}, {10, 10, 0});
  Form().Action(ActionId::Action3DView4)->trigger();
  Camera().LookAt(5, 6, 7);
  View().ZoomIn3DMode(0.5);
  const double zoom = Zoom3D;
  LightSettings.lightHorizontalAngle = 33;
  LightSettings.lightVerticalAngle = -12;
  Form().CaptureView(3);
  EXPECT_TRUE(CapturedView3D(3).set);
  EXPECT_FALSE(CapturedView3D(2).set);
  const TGLCameraPos captured = Camera().cameraPos;

  // Elsewhere: another view, zoom and light, the mesh hidden.
  auto elsewhere = [&] {
    Form().Action(ActionId::Action3DView1)->trigger();
    View().ZoomIn3DMode(-0.5);
    LightSettings.lightHorizontalAngle = 90;
    LightSettings.lightVerticalAngle = 45;
    mesh.SetVisible(false);
  };
  elsewhere();
  const TGLCameraPos moved = Camera().cameraPos;
  const double movedZoom = Zoom3D;

  // Option 1: the records only.
  Form().RestoreCapturedView(3, 1);
  EXPECT_TRUE(mesh.visible());
  ExpectVector(Camera().cameraPos.eye, moved.eye, "eye");
  EXPECT_EQ(Zoom3D, movedZoom);
  EXPECT_EQ(LightSettings.lightHorizontalAngle, 90);

  // Option 0: the view only.
  elsewhere();
  Form().RestoreCapturedView(3, 0);
  EXPECT_FALSE(mesh.visible());
  ExpectVector(Camera().cameraPos.eye, captured.eye, "eye");
  ExpectVector(Camera().cameraPos.pos, captured.pos, "target");
  EXPECT_NEAR(Zoom3D, zoom, 1e-3);
  EXPECT_EQ(LightSettings.lightHorizontalAngle, 33);
  EXPECT_EQ(LightSettings.lightVerticalAngle, -12);
}

TEST_F(Views3DWindow, CapturedViewIndexesOutsideOneToEightAreRefusedBeforeAnythingChanges)
{
  TMeshSurface& mesh = AddMesh({0, 0, 0}, {10, 10, 0});
  Form().CaptureView(8);
  Form().CaptureView(1);
  mesh.SetVisible(false);
  Form().Action(ActionId::Action3DView2)->trigger();
  const TGLCameraPos before = Camera().cameraPos;
  for (int idx : {0, 9, -1}) {
    SCOPED_TRACE(idx);
    EXPECT_THROW(Form().RestoreCapturedView(idx, 2), std::out_of_range);
    EXPECT_THROW(Form().CaptureView(idx), std::out_of_range);
    EXPECT_FALSE(mesh.visible());
    ExpectVector(Camera().cameraPos.eye, before.eye, "eye");
  }
  Form().RestoreCapturedView(8, 2);
  EXPECT_TRUE(mesh.visible());
}

TEST_F(Views3DWindow, AThumbnailTakesTheViewsAspectRatio)
{
  struct TCase {
    int w, h, thumbW, thumbH;
  };
  for (const TCase& c : {TCase{400, 200, 100, 50}, TCase{200, 400, 50, 100}}) {
    SCOPED_TRACE(c.w);
    SizeView(c.w, c.h);
    Bitmap thumb(100, 100, kRed);
    ASSERT_TRUE(Form().CaptureViewGetBitmap(thumb));
    EXPECT_EQ(thumb.Width(), c.thumbW);
    EXPECT_EQ(thumb.Height(), c.thumbH);
    // The white empty scene, scaled over the whole picture.
    EXPECT_EQ(thumb.Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(thumb.Pixel(c.thumbW - 1, c.thumbH - 1) & 0xFFFFFF, 0xFFFFFFu);
  }
}

// A frame that keys the warp amount moves the warping window's slider to the amount in
// percent, a half rounded to even (12.5 % shows as 12), and keeps the keyed amount.
TEST_F(Views3DWindow, AKeyedWarpAmountMovesTheWarpSliderRoundedToEven)
{
  Form().Action(ActionId::ActionWarpTPS)->trigger();
  auto* warp = Form().findChild<TWarpTPSForm*>();
  ASSERT_NE(warp, nullptr);
  for (const auto& [amount, shown] : {std::pair{0.125f, 12}, std::pair{0.375f, 38}}) {
    WarpAmount = amount;
    Form().RecordFrame(5, 3, true);
    WarpAmount = 1.0f;
    Form().SetToMovieFrames(3);
    EXPECT_EQ(warp->WarpAmountTB->value(), shown) << amount;
    EXPECT_FLOAT_EQ(WarpAmount, amount);
  }
  warp->close();
}

TEST_F(Views3DWindow, MovieChannelsRecordAndApplyTheWindowsValues)
{
  TMainMovieChannels& movie = Form().MovieChannels();
  ASSERT_EQ(movie.MainMovieStructure.size(), 6u);
  EXPECT_EQ(movie.MainMovieStructure[1].title, "Camera");
  EXPECT_EQ(movie.MainFrameArrays.size(), 5u) << "the heading has no frames";
  for (const auto& array : movie.MainFrameArrays) EXPECT_EQ(array->Length(), 100);

  // An empty frame changes nothing.
  LightSettings.lightIntensity = 70;
  const TGLCameraPos start = Camera().cameraPos;
  Form().SetToMovieFrames(4);
  EXPECT_EQ(LightSettings.lightIntensity, 70);
  ExpectVector(Camera().cameraPos.eye, start.eye, "eye");

  // Recorded 120, applied clamped to 100.
  LightSettings.lightIntensity = 120;
  Form().RecordFrame(2, 4, true);
  auto& light = dynamic_cast<TMovieFrameArrayInteger&>(*movie.MainFrameArrays[1]);
  EXPECT_EQ(light.theFrames[4].vInteger, 120);
  EXPECT_EQ(light.theFrames[4].key, movFRec);
  LightSettings.lightIntensity = 10;
  Form().SetToMovieFrames(4);
  EXPECT_EQ(LightSettings.lightIntensity, 100);

  // Camera and zoom, background colour and warp.
  Form().Action(ActionId::Action3DView3)->trigger();
  const TGLCameraPos left = Camera().cameraPos;
  const double zoom = Zoom3D;
  View3DSettings.backgroundColors[0] = ColorToRGBTriple(0x123456);
  WarpAmount = 1.7f;
  for (int channel : {1, 4, 5}) Form().RecordFrame(channel, 9, true);
  Form().Action(ActionId::Action3DView1)->trigger();
  View().ZoomIn3DMode(0.3);
  View3DSettings.backgroundColors[0] = ColorToRGBTriple(0xFFFFFF);
  WarpAmount = 0.2f;
  Form().SetToMovieFrames(9);
  ExpectVector(Camera().cameraPos.eye, left.eye, "eye");
  EXPECT_EQ(Zoom3D, zoom);
  EXPECT_EQ(RGBTripleToColor(View3DSettings.backgroundColors[0]), 0x123456);
  EXPECT_EQ(WarpAmount, 1.0f);

  // Clearing a key also stores the current value.
  LightSettings.lightIntensity = 55;
  Form().RecordFrame(2, 4, false);
  EXPECT_EQ(light.theFrames[4].key, movFEmpty);
  EXPECT_EQ(light.theFrames[4].vInteger, 55);

  EXPECT_THROW(Form().RecordFrame(7, 0, true), std::out_of_range);
  EXPECT_THROW(Form().RecordFrame(2, 100, true), std::out_of_range);
}

TEST_F(Views3DWindow, ShorteningTheMovieShortensEveryChannelOfTheWindowAndTheRecords)
{
  TMeshSurface& mesh = AddMesh({0, 0, 0}, {10, 10, 0});
  Form().RecordFrame(2, 20, true);
  MovieLength = 50;
  Form().ResizeFrameData();
  for (const auto& array : Form().MovieChannels().MainFrameArrays) EXPECT_EQ(array->Length(), 50);
  for (const auto& array : mesh.theMovieFrames) EXPECT_EQ(array->Length(), 50);
  auto& light = dynamic_cast<TMovieFrameArrayInteger&>(*Form().MovieChannels().MainFrameArrays[1]);
  EXPECT_EQ(light.theFrames[20].key, movFRec) << "kept frames keep their keys";
  EXPECT_THROW(Form().SetToMovieFrames(60), std::out_of_range);
}

TEST_F(Views3DWindow, PlayingAMovieNeverMarksAPatientModified)
{
  TMeshSurface& mesh = AddMesh({0, 0, 0}, {10, 10, 0});
  mesh.SetVisible(false);
  mesh.RecordFrame(1, 6, true);
  mesh.SetVisible(true);
  patient_->Dirty = false;
  patient_->DirtyArray.clear();
  mesh.Dirty = false;
  ASSERT_FALSE(patient_->GetDeepDirty());
  Form().SetToMovieFrames(6);
  EXPECT_FALSE(mesh.visible()) << "the frame was applied";
  EXPECT_FALSE(patient_->GetDeepDirty());
  EXPECT_TRUE(patient_->DirtyStrings().empty());
  // A patient modified before keeps its mark.
  mesh.SetVisible(true);
  ASSERT_TRUE(patient_->Dirty);
  Form().SetToMovieFrames(6);
  EXPECT_TRUE(patient_->Dirty);
}

// The Axes menu of the View menu: the style items check the one chosen, "Integrated in
// View" toggles and shows its state.
TEST_F(Views3DWindow, TheAxesMenuSetsTheStyleAndTogglesIntegration)
{
  auto* axes = Form().findChild<QMenu*>(QStringLiteral("MenuAxes"));
  ASSERT_NE(axes, nullptr);
  QAction* tripod = Form().Action(ActionId::Action3DAxesStyleTri);
  QAction* cross = Form().Action(ActionId::Action3DAxesStyleCross);
  QAction* integrated = Form().Action(ActionId::Action3DaxesIntegrated);
  ASSERT_TRUE(axes->actions().contains(tripod) && axes->actions().contains(cross));
  const int32_t savedStyle = AxesStyle;
  const bool savedIntegrated = AxesIntegrated;
  cross->trigger();
  EXPECT_EQ(AxesStyle, 1);
  EXPECT_TRUE(cross->isChecked());
  EXPECT_FALSE(tripod->isChecked());
  tripod->trigger();
  EXPECT_EQ(AxesStyle, 0);
  EXPECT_TRUE(tripod->isChecked());
  EXPECT_FALSE(cross->isChecked());
  for (const bool expected : {!savedIntegrated, savedIntegrated}) {
    integrated->trigger();
    EXPECT_EQ(AxesIntegrated, expected);
    EXPECT_EQ(integrated->isChecked(), expected);
  }
  AxesStyle = savedStyle;
  Form().UpdateActionsAndMenus();
}

TEST_F(Views3DWindow, TheOrientationMenuSaysWhenNoOrientationApplies)
{
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuOrientations"));
  ASSERT_NE(menu, nullptr);
  QTimer::singleShot(0, menu, &QMenu::close);
  menu->popup(QPoint(10, 10));
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text().toStdString(), "No Orientations are available.");
  EXPECT_FALSE(items[0]->isEnabled());
}

}  // namespace

namespace {

// Sends a left-button (or other) drag from `from` by (dx, dy) to a control, as one press,
// one move and one release.
void DragStrip(QWidget* control, QPoint from, int dx, int dy,
               Qt::MouseButton button = Qt::LeftButton)
{
  const QPoint to = from + QPoint(dx, dy);
  QMouseEvent press(QEvent::MouseButtonPress, from, control->mapToGlobal(from), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(control, &press);
  QMouseEvent move(QEvent::MouseMove, to, control->mapToGlobal(to), Qt::NoButton, button,
                   Qt::NoModifier);
  QApplication::sendEvent(control, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, control->mapToGlobal(to), button,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(control, &release);
}

double Dot(const vector3& a, const vector3& b)
{
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

TEST_F(Views3DWindow, TheOrbitStripsTurnAndZoomByATenthOfTheirOwnDirection)
{
  const double pi = 3.141592653589793;
  const int m = std::min(View().PaintBox()->width(), View().PaintBox()->height());
  auto strip = [this](const char* name) {
    auto* control = Form().findChild<QWidget*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  };
  // Left-right: 50 pixels across and 30 down turn about the up axis by half a turn per
  // 10 m pixels; the up axis stays.
  Form().Action(ActionId::Action3DView1)->trigger();
  DragStrip(strip("OrbitLeftRightIm"), {10, 6}, 50, 30);
  EXPECT_NEAR(Dot(Camera().cameraPos.eye, {0, 0, 1}), std::cos(pi * 5 / m), 1e-5);
  ExpectVector(Camera().cameraPos.up, {0, 1, 0}, "up");
  // Up-down: 40 pixels down (and 20 across, dropped) turn about the side axis.
  Form().Action(ActionId::Action3DView1)->trigger();
  DragStrip(strip("OrbitUpDownIm"), {6, 10}, 20, 40);
  EXPECT_NEAR(Dot(Camera().cameraPos.eye, {0, 0, 1}), std::cos(pi * 4 / m), 1e-5);
  ExpectVector(Camera().cameraPos.side, {1, 0, 0}, "side");
  // Zoom: 100 pixels right zoom in by a tenth, whatever the button.
  const double zoom = Zoom3D;
  DragStrip(strip("OrbitZoomIm"), {10, 6}, 100, 5, Qt::RightButton);
  EXPECT_NEAR(Zoom3D, zoom * 0.9, 1e-3);
  // The lock button: a left-right drag now pans the target and turns nothing.
  auto* lock = qobject_cast<QToolButton*>(strip("Orbit3DImage"));
  ASSERT_NE(lock, nullptr);
  Form().Action(ActionId::Action3DView1)->trigger();
  lock->click();
  EXPECT_TRUE(Rotation3DLocked);
  DragStrip(strip("OrbitLeftRightIm"), {10, 6}, 50, 0);
  ExpectVector(Camera().cameraPos.eye, {0, 0, 1}, "eye");
  EXPECT_LT(Camera().cameraPos.pos[0], -1.0f) << "panned by the drag";
  lock->click();
  EXPECT_FALSE(Rotation3DLocked);
}

TEST_F(Views3DWindow, TheWheelImagesTurnWithEachStepAndShowThePanWheelWhileRotationIsLocked)
{
  auto strip = [this](const char* name) {
    auto* control = Form().findChild<TOrbitStrip*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  };
  TOrbitStrip* leftRight = strip("OrbitLeftRightIm");
  TOrbitStrip* upDown = strip("OrbitUpDownIm");
  TOrbitStrip* zoom = strip("OrbitZoomIm");
  auto* lock = Form().findChild<QToolButton*>(QStringLiteral("Orbit3DImage"));
  ASSERT_TRUE(leftRight && upDown && zoom && lock);
  // The zoom strip shows the 3D zoom cursor, the turning strips their drag directions.
  EXPECT_EQ(zoom->cursor().shape(), ProgramCursorShape(crZoomGL));
  EXPECT_EQ(zoom->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(leftRight->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_EQ(upDown->cursor().shape(), Qt::SizeVerCursor);
  const auto picture = [](QWidget* control) { return control->grab().toImage(); };
  const auto icon = [](const QIcon& i) { return i.pixmap(16, 16).toImage(); };
  EXPECT_EQ(icon(lock->icon()), icon(RotationLockIcon(false)));
  EXPECT_NE(icon(RotationLockIcon(true)), icon(RotationLockIcon(false)));
  // An orbit step to the right turns the left-right wheel back by one frame, wrapping
  // from 0 to 5; a step down turns the upright wheel; the pictures are the list's frames.
  WheelFrameHorz = WheelFrameVert = WheelFrameZoom = 0;
  View().OrbitIn3DMode(4, -3, {0, 0, 0}, false);
  EXPECT_EQ(WheelFrameHorz, 5);
  EXPECT_EQ(WheelFrameVert, 1);
  EXPECT_EQ(leftRight->Frame(), 5);
  EXPECT_EQ(upDown->Frame(), 1);
  EXPECT_EQ(picture(leftRight), WheelListFrame(TWheelList::Horz, 5));
  EXPECT_EQ(picture(upDown), TurnedRight(WheelListFrame(TWheelList::Horz, 1)));
  // Unlocked, a pan turns no wheel.
  View().PanIn3DMode(5, 5, true);
  EXPECT_EQ(leftRight->Frame(), 5);
  EXPECT_EQ(upDown->Frame(), 1);
  // Zoom in turns the zoom wheel back, zoom out forward; a step the limit stops turns none.
  View().ZoomIn3DMode(-0.15);
  EXPECT_EQ(zoom->Frame(), 5);
  View().ZoomIn3DMode(0.15);
  View().ZoomIn3DMode(0.15);
  EXPECT_EQ(zoom->Frame(), 1);
  Zoom3D = 5000;
  View().ZoomIn3DMode(0.15);
  EXPECT_EQ(zoom->Frame(), 1);
  EXPECT_EQ(picture(zoom), WheelListFrame(TWheelList::Zoom, 1));

  // Locking shows the locked icon and both pan frames at once, without moving or drawing
  // the view.
  const TGLCameraPos before = Camera().cameraPos;
  QApplication::processEvents();
  const int32_t presented = View().PresentCount();
  lock->click();
  ASSERT_TRUE(Rotation3DLocked);
  EXPECT_EQ(icon(lock->icon()), icon(RotationLockIcon(true)));
  EXPECT_EQ(leftRight->Frame(), 11);
  EXPECT_EQ(upDown->Frame(), 7);
  EXPECT_EQ(picture(leftRight), WheelListFrame(TWheelList::Horz, 11));
  EXPECT_NE(WheelListFrame(TWheelList::Horz, 11), WheelListFrame(TWheelList::Horz, 5));
  ExpectVector(Camera().cameraPos.pos, before.pos, "target");
  ExpectVector(Camera().cameraPos.eye, before.eye, "eye");
  QApplication::processEvents();
  EXPECT_EQ(View().PresentCount(), presented);
  // Locked, a pan to the left turns the pan wheel forward.
  View().PanIn3DMode(-5, 0, true);
  EXPECT_EQ(WheelFrameHorz, 0);
  EXPECT_EQ(leftRight->Frame(), 6);
  EXPECT_EQ(upDown->Frame(), 7);
  // Unlocking brings back the unlocked icon and the orbit frames.
  lock->click();
  EXPECT_EQ(icon(lock->icon()), icon(RotationLockIcon(false)));
  EXPECT_EQ(leftRight->Frame(), 0);
  EXPECT_EQ(upDown->Frame(), 1);
}

TEST_F(Views3DWindow, TheOrthoSliceControlsSetTheSelectedVolumesSlices)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  auto volume = MakeVolume(6, 5, 4, [](int, int, int) { return 0x1010; });
  ASSERT_NE(volume, nullptr);
  TRawVolume* v = volume.get();
  p->InsertChildLastPos(std::move(volume));
  Form().OpenPatients().PlacePatient(0, patient);
  Form().OpenPatients().SetSelected(p, v);
  Form().UpdateActionsAndMenus();
  auto* y = Form().findChild<QSlider*>(QStringLiteral("Draw3DSliceTrackY"));
  auto* yLabel = Form().findChild<QLabel*>(QStringLiteral("Draw3DSliceLblY"));
  auto* z = Form().findChild<QCheckBox*>(QStringLiteral("Draw3DSliceZ"));
  ASSERT_TRUE(y && yLabel && z);
  EXPECT_EQ(y->maximum(), 5);
  EXPECT_EQ(z->text().toStdString(), "Z ");
  ASSERT_TRUE(y->isEnabled());

  y->setValue(4);
  EXPECT_EQ(yLabel->text().toStdString(), "4");
  EXPECT_EQ(v->sliceTrackPositions[1], 4);
  z->click();
  EXPECT_TRUE(v->sliceVisibility[2]);
  EXPECT_FALSE(v->sliceVisibility[0]);

  // While the page is filled the label follows but the volume keeps its slices.
  Form().Properties().Pages().PageUpdating = true;
  y->setValue(2);
  z->click();
  Form().Properties().Pages().PageUpdating = false;
  EXPECT_EQ(yLabel->text().toStdString(), "2");
  EXPECT_EQ(v->sliceTrackPositions[1], 4);
  EXPECT_TRUE(v->sliceVisibility[2]);
}

}  // namespace
