// The 3D view in the real main window: its context, the scene on the 3D page, the
// mouse, the wheel, picking, off-screen pictures, the view's commands and the arrow keys.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "app/commands/fake_file_questions.h"
#include "app/commands/object_reload.h"
#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/panels/volume_page.h"
#include "app/settings/settings_file.h"
#include "app/shell/console_rows.h"
#include "app/shell/program_entry.h"
#include "app/state/running_simulation.h"
#include "document/elements/element_view_settings.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "platform/ini_file.h"
#include "render/opengl_font.h"
#include "view3d_window_fixture.h"
#include "volume/slices/vol_slice.h"

namespace {

TEST_F(View3DWindow, TheContextIsReadyAndTheSceneShowsOnThe3DPage)
{
  ASSERT_TRUE(OpenGLReady);
  EXPECT_GE(View().NumVersion(), 330);
  EXPECT_TRUE(FramebuffersAvailable);
  EXPECT_NE(MainFramebuffer.Name(), 0u);
  EXPECT_NE(ShadowMapTexture.Name(), 0u);
  EXPECT_EQ(VolumeRenderEngine, vreGPURay);
  for (const TVolumeProgramEntry& e : VolumeShaderPrograms)
    EXPECT_NE(e.program, 0u) << "a volume program was not built at set-up";
  EXPECT_TRUE(ConsoleHasLineStarting("OpenGL version: ")) << "no implementation line";
  EXPECT_NE(AntialiasingText.find("Supported samples/pixel: "), std::string::npos);
  EXPECT_NE(AntialiasingText.find("Active: No multisampling."), std::string::npos)
      << AntialiasingText;
  EXPECT_TRUE(
      Form().DisplayPageCtrl->isTabVisible(Form().DisplayPageCtrl->indexOf(Form().TabSheet3D)));

  Show3DPage();
  const QImage frame = Frame();
  ASSERT_EQ(frame.size(), PaintBox()->size());
  // Nothing but the white background.
  EXPECT_EQ(frame.pixel(frame.width() / 2, frame.height() / 2), qRgb(255, 255, 255));
  EXPECT_EQ(frame.pixel(2, 2), qRgb(255, 255, 255));
}

TEST_F(View3DWindow, ARecordDrawsWhereItIsAndPickingFindsIt)
{
  TRawImage& image = AddRedImage(400);
  Show3DPage();
  const QImage frame = Frame();
  const QPoint inside = PixelOf(200, 200), outside = PixelOf(-200, -200);
  EXPECT_TRUE(IsRed(frame.pixel(inside))) << std::hex << frame.pixel(inside);
  EXPECT_EQ(frame.pixel(outside), qRgb(255, 255, 255));
  // Edges of the image, one pixel in from each side.
  EXPECT_TRUE(IsRed(frame.pixel(PixelOf(395, 5))));
  EXPECT_FALSE(IsRed(frame.pixel(PixelOf(410, 200))));

  EXPECT_EQ(View().SelectChildPaint3D(inside.x(), inside.y()), &image);
  EXPECT_EQ(View().SelectChildPaint3D(outside.x(), outside.y()), nullptr);
  image.SetVisible(false);
  EXPECT_EQ(View().SelectChildPaint3D(inside.x(), inside.y()), nullptr) << "a hidden record";
}

// The selected image's comparison shows in 3D as in 2D: flicker hides it in the off
// phase, the checkerboard draws it in squares.
TEST_F(View3DWindow, TheSelectedImageFlickersAndShowsTheCheckerboard)
{
  AddRedImage(400);
  Show3DPage();
  const QPoint inside = PixelOf(200, 200);
  auto redOnRow = [this] {
    const QImage frame = Frame();
    int red = 0, other = 0;
    for (int x = PixelOf(5, 0).x(); x < PixelOf(395, 0).x(); ++x)
      (IsRed(frame.pixel(x, PixelOf(0, 200).y())) ? red : other) += 1;
    return std::pair{red, other};
  };
  EXPECT_EQ(redOnRow().second, 0);

  QAction* checker = Form().Action(ActionId::ActionCheckerToggle);
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(checker->isEnabled());
  checker->trigger();
  const auto [red, gaps] = redOnRow();
  EXPECT_GT(red, 0);
  EXPECT_GT(gaps, 0) << "no squares left out";
  checker->trigger();
  EXPECT_EQ(redOnRow().second, 0);

  QAction* flicker = Form().Action(ActionId::ActionFlickerToggle);
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(flicker->isEnabled());
  flicker->trigger();
  EXPECT_TRUE(
      WaitUntil([&] { return View().PresentedFrame().pixel(inside) == qRgb(255, 255, 255); }, 5000))
      << "the off phase still shows the image";
  EXPECT_TRUE(WaitUntil([&] { return IsRed(View().PresentedFrame().pixel(inside)); }, 5000));
  flicker->trigger();
}

TEST_F(View3DWindow, AMeshDrawsShadedWhereItIsAndPickingFindsIt)
{
  TMeshSurface& mesh = AddBoxMesh();
  Show3DPage();
  const QImage frame = Frame();
  const QPoint centre = PixelOf(0, 0), corner = PixelOf(290, 190), off = PixelOf(0, 260);
  EXPECT_NE(frame.pixel(centre), qRgb(255, 255, 255)) << "no mesh at the centre";
  EXPECT_NE(frame.pixel(corner), qRgb(255, 255, 255));
  EXPECT_EQ(frame.pixel(off), qRgb(255, 255, 255)) << "the mesh drew beyond its box";
  EXPECT_EQ(frame.pixel(PixelOf(320, 0)), qRgb(255, 255, 255));
  EXPECT_EQ(View().SelectChildPaint3D(centre.x(), centre.y()), &mesh);
  EXPECT_EQ(View().SelectChildPaint3D(corner.x(), corner.y()), &mesh);
  EXPECT_EQ(View().SelectChildPaint3D(off.x(), off.y()), nullptr);

  // Its shadow on itself needs a map: with shadows on the picture still shows the mesh.
  ShadowSettings.showShadows = true;
  const QImage shadowed = Frame();
  EXPECT_NE(shadowed.pixel(centre), qRgb(255, 255, 255));
  EXPECT_TRUE(ShadowMapMade) << "no shadow map was made of the mesh";
}

// The shadow map is drawn again only when the light or a caster moves relative to the
// other, or the map's size changes: a frame in which nothing moved keeps the map, and the
// block's shadow on the floor falls where a freshly drawn map puts it.
TEST_F(View3DWindow, TheShadowMapIsKeptUntilTheLightOrACasterMoves)
{
  TMeshSurface& floor = AddBoxMesh();
  auto made = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(made->CreateFromTriSoup(BoxSoup({-60, -60, 250}, {60, 60, 350})));
  made->CalculateBoundingCoords();
  TMeshSurface& block = *made;
  floor.parent->InsertChildLastPos(std::move(made));
  Show3DPage();
  ShadowSettings.showShadows = false;
  const QImage unshadowed = Frame();
  ShadowSettings.showShadows = true;
  const QImage first = Frame();
  const auto differing = [](const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  };
  ASSERT_GT(differing(first, unshadowed), 500) << "no shadow falls on the floor";
  // So the moves below also show the shared vertices follow the edits.
  ASSERT_TRUE(block.oglSharedVertices.vertices && !block.OGLTriBuffer) << "the block is lit through shared vertices";
  const int32_t drawn = View().ShadowMapsDrawn();
  EXPECT_GT(drawn, 0);
  const QImage kept = Frame();
  EXPECT_EQ(View().ShadowMapsDrawn(), drawn) << "nothing moved, yet the map was drawn";
  EXPECT_EQ(differing(kept, first), 0) << "the kept map put the shadow elsewhere";

  const TGLCameraPos camera = View().Camera().cameraPos;
  struct TMoveCase {
    const char* what;
    std::function<void()> move, back;
  };
  const TMoveCase cases[] = {
      {"the block moves", [&] { block.theMatrix[12] += 40; }, [&] { block.theMatrix[12] -= 40; }},
      {"the light turns", [] { LightSettings.lightVerticalAngle += 10; },
       [] { LightSettings.lightVerticalAngle -= 10; }},
      {"the camera turns", [&] { View().OrbitIn3DMode(20, 5, vector3{0, 0, 0}, false); },
       [&] {
         View().Camera().cameraPos = camera;
         View().Camera().UpdateMatrix();
       }},
      {"the block's vertices move",
       [&] {
         for (TMeshVertex& v : block.vertices) v.z -= 20;
         block.SetRenderUpdate(nruCoords);
       },
       [&] {
         for (TMeshVertex& v : block.vertices) v.z += 20;
         block.SetRenderUpdate(nruCoords);
       }},
      {"the map's size changes", [] { ShadowSettings.shadowMapSize = 2048; },
       [] { ShadowSettings.shadowMapSize = 1024; }}};
  for (const TMoveCase& c : cases) {
    const int32_t before = View().ShadowMapsDrawn();
    c.move();
    (void)Frame();
    EXPECT_EQ(View().ShadowMapsDrawn(), before + 1) << c.what;
    c.back();
    const QImage again = Frame();
    EXPECT_EQ(View().ShadowMapsDrawn(), before + 2) << c.what << ", and back";
    EXPECT_EQ(differing(again, first), 0) << c.what << ": the shadow is not where it was";
  }
}

// Triangles of a selection group show that group's colour, shaded by the lights: group 1
// (166, 206, 227) blue above green above red, group 11 (141, 211, 199) green above blue
// above red, group 14 (251, 128, 114) red above green above blue; never black.
TEST_F(View3DWindow, SelectionGroupsShowTheirOwnColours)
{
  TMeshSurface& mesh = AddBoxMesh();
  // The first default colour, whichever one the records made by earlier tests left next.
  mesh.SetColor(DefaultObjectColors[0]);
  Show3DPage();
  const QPoint centre = PixelOf(0, 0);
  struct TGroupCase {
    uint8_t group;
    std::function<bool(int, int, int)> order;
  };
  for (const TGroupCase& c : {TGroupCase{1, [](int r, int g, int b) { return b > g && g > r; }},
                              TGroupCase{11, [](int r, int g, int b) { return g > b && b > r; }},
                              TGroupCase{14, [](int r, int g, int b) { return r > g && g > b; }}}) {
    std::fill(mesh.groupingTris.begin(), mesh.groupingTris.end(), c.group);
    mesh.SetRenderUpdate(nruSelection);
    const QRgb p = Frame().pixel(centre);
    EXPECT_GT(qRed(p) + qGreen(p) + qBlue(p), 150) << "group " << int(c.group) << " is dark";
    EXPECT_TRUE(c.order(qRed(p), qGreen(p), qBlue(p)))
        << "group " << int(c.group) << ": " << qRed(p) << " " << qGreen(p) << " " << qBlue(p);
  }
  // The mesh page's selection transparency at its maximum shows the mesh's own colour
  // (255, 255, 204) through group 14's.
  auto* transparency = Form().findChild<QSlider*>(QStringLiteral("RadMeshSelTransparencyTB"));
  ASSERT_NE(transparency, nullptr);
  transparency->setValue(transparency->maximum());
  EXPECT_EQ(SelectionAlpha, 1.0f);
  const QRgb own = Frame().pixel(centre);
  EXPECT_LT(std::abs(qRed(own) - qGreen(own)), 8) << qRed(own) << " " << qGreen(own);
  EXPECT_GT(qGreen(own), qBlue(own));
  transparency->setValue(0);
  EXPECT_EQ(SelectionAlpha, 0.0f);
}

// A point cloud of spheres on a grid over x, y -100..100 at z = 0: it draws where its
// points are, picking finds it there and it alone casts the shadow map.
TEST_F(View3DWindow, APointCloudDrawsWhereItsPointsAreAndPickingFindsIt)
{
  auto cloud = std::make_unique<TPointCloud>();
  TVd3Array grid;
  for (int i = -10; i <= 10; ++i)
    for (int j = -10; j <= 10; ++j) grid.push_back({10.0 * i, 10.0 * j, 0});
  ASSERT_EQ(cloud->GetPointsFromArray(grid, MatrixIdentity4x4D()), 0);
  cloud->useMarker = true;
  cloud->PtSize = 8;
  cloud->showNormals = true;
  TPointCloud* raw = cloud.get();
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  p->InsertChildLastPos(std::move(cloud));
  Form().OpenPatients().PlacePatient(0, patient);
  Form().OpenPatients().SetSelected(p, raw);
  Show3DPage();

  const QImage frame = Frame();
  const QPoint point = PixelOf(0, 0), off = PixelOf(0, 200);
  EXPECT_NE(frame.pixel(point), qRgb(255, 255, 255)) << "no point at the centre";
  EXPECT_NE(frame.pixel(PixelOf(100, 100)), qRgb(255, 255, 255)) << "no point at the corner";
  EXPECT_EQ(frame.pixel(off), qRgb(255, 255, 255)) << "the cloud drew beyond its points";
  EXPECT_EQ(View().SelectChildPaint3D(point.x(), point.y()), raw);
  EXPECT_EQ(View().SelectChildPaint3D(off.x(), off.y()), nullptr);
  EXPECT_TRUE(raw->showNormals) << "picking left the normals switched off";
  // A tool's depth pass, not presented, draws the cloud without its normals and gives
  // them back.
  const int32_t presented = View().PresentCount();
  ScenePassOptions = ScenePassStartOptions | spoNoSwap;
  Form().DrawDisplay();
  EXPECT_EQ(View().PresentCount(), presented);
  EXPECT_TRUE(raw->showNormals) << "the depth pass left the normals switched off";

  ShadowSettings.showShadows = true;
  Frame();
  EXPECT_TRUE(ShadowMapMade) << "the cloud cast no shadow map";
  raw->SetVisible(false);
  EXPECT_EQ(View().SelectChildPaint3D(point.x(), point.y()), nullptr) << "a hidden cloud";
}

// Uploading a volume's texture shows the wait cursor through the window's services,
// and takes it away when done.
class CursorWatch : public TMainServices {
public:
  explicit CursorWatch(TMainServices& window) : window_(window) {}
  void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx) override
  {
    window_.PostToConsole(text, priority, imIdx);
  }
  void DrawDisplay() override { window_.DrawDisplay(); }
  void UpdateActionsAndMenus() override { window_.UpdateActionsAndMenus(); }
  void UpdateIconArea() override { window_.UpdateIconArea(); }
  float GetBackgroundContrastGrey() override { return window_.GetBackgroundContrastGrey(); }
  void SetWaitCursor(bool shown) override
  {
    window_.SetWaitCursor(shown);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    shapes.push_back(cursor ? int(cursor->shape()) : -1);
  }
  std::vector<int> shapes;

private:
  TMainServices& window_;
};

TEST_F(View3DWindow, UploadingAVolumeShowsTheWaitCursor)
{
  AddBallVolume(Form().OpenPatients());
  TMainServices& window = MainServices();
  CursorWatch watch(window);
  InstallMainServices(&watch);
  Show3DPage();
  Frame();
  InstallMainServices(&window);
  ASSERT_EQ(watch.shapes.size(), 2u) << "no upload, or more than one";
  EXPECT_EQ(watch.shapes[0], int(Qt::WaitCursor));
  EXPECT_EQ(watch.shapes[1], -1) << "the wait cursor stayed";
  EXPECT_NE(Frame().pixel(PixelOf(0, 0)), qRgb(255, 255, 255)) << "no ball drawn";
  EXPECT_EQ(watch.shapes.size(), 2u) << "an uploaded volume was uploaded again";
}

TEST_F(View3DWindow, AVolumeIsRayCastOnTheGPUWhereItIs)
{
  TRawVolume& volume = AddBallVolume(Form().OpenPatients());
  Show3DPage();
  const QPoint centre = PixelOf(0, 0), inside = PixelOf(140, 0), off = PixelOf(0, 260);
  QImage frame = Frame();
  EXPECT_NE(frame.pixel(centre), qRgb(255, 255, 255)) << "no ball at the centre";
  EXPECT_NE(frame.pixel(inside), qRgb(255, 255, 255));
  EXPECT_EQ(frame.pixel(off), qRgb(255, 255, 255)) << "the ball drew beyond its radius";
  EXPECT_EQ(volume.cameraPos.eye, View().Camera().cameraPos.eye) << "the volume has not the view";

  volume.renderVolumeFlag = false;
  frame = Frame();
  EXPECT_EQ(frame.pixel(centre), qRgb(255, 255, 255)) << "a volume not rendered drew";

  // With "Set Adaptive Threshold" the local threshold points show, the first eight at
  // the corners of the grid: voxel 0 lies at world -320.
  volume.ResetLocalThresholds(true);
  auto markedNear = [this](const QImage& image, double x, double y) {
    const QPoint at = PixelOf(x, y);
    int marked = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        marked += image.pixel(at + QPoint(dx, dy)) != qRgb(255, 255, 255);
    return marked;
  };
  EXPECT_EQ(markedNear(Frame(), -320, -320), 0);
  Current2DTool = 21;
  EXPECT_GT(markedNear(Frame(), -320, -320), 0) << "no local threshold point at the corner";
  Current2DTool = 0;
}

// The markers belong to the selected volume, where the tool marks its points, not to the
// volume the scene ray casts: with the selected volume hidden the ray-cast one shows none,
// and a selected volume shifted by 100 shows its own corners.
TEST_F(View3DWindow, TheAdaptiveThresholdMarkersFollowTheSelectedVolume)
{
  TRawVolume& cast = AddBallVolume(Form().OpenPatients());
  cast.ResetLocalThresholds(true);
  auto shifted = MakeBallVolume();
  shifted->theMatrix[12] += 100;
  shifted->CalculateBoundingCoords();
  shifted->renderVolumeFlag = false;
  shifted->ResetLocalThresholds(true);
  shifted->SetVisible(false);
  TRawVolume& selected = *shifted;
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  patient->InsertChildLastPos(std::move(shifted));
  Form().OpenPatients().SetSelected(patient, &selected);
  Show3DPage();
  ChooseTool("ActionVolAdaptiveThreshold", 21);
  auto markedNear = [this](double x, double y) {
    const QImage image = Frame();
    const QPoint at = PixelOf(x, y);
    int marked = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        marked += image.pixel(at + QPoint(dx, dy)) != qRgb(255, 255, 255);
    return marked;
  };
  EXPECT_NE(Frame().pixel(PixelOf(0, 0)), qRgb(255, 255, 255)) << "the other volume is not cast";
  EXPECT_EQ(markedNear(-320, -320), 0) << "the ray-cast volume shows its markers";
  EXPECT_EQ(markedNear(-220, -320), 0) << "a hidden volume shows its markers";
  selected.SetVisible(true);
  EXPECT_GT(markedNear(-220, -320), 0) << "no marker at the selected volume's corner";
  EXPECT_EQ(markedNear(-320, -320), 0);
  ChooseTool("Action3DOrbit", 11);
}

// "Set Adaptive Threshold" marks the point of the volume's surface under a right click;
// a click beside the ball (the background) marks nothing, never a point on the far plane.
TEST_F(View3DWindow, TheAdaptiveThresholdMarkerTakesTheVolumesSurfaceAndNoBackground)
{
  TRawVolume& volume = AddBallVolume(Form().OpenPatients());
  Show3DPage();
  volume.ResetLocalThresholds(false);
  const size_t before = volume.localThresholds.size();
  Current2DTool = 21;
  auto rightClick = [this](QPoint p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), PaintBox()->mapToGlobal(QPointF(p)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(PaintBox(), &move);
    QTest::mousePress(PaintBox(), Qt::RightButton, Qt::ControlModifier, p);
    QTest::mouseRelease(PaintBox(), Qt::RightButton, Qt::ControlModifier, p);
  };
  rightClick(PixelOf(0, 260));
  EXPECT_EQ(volume.localThresholds.size(), before);
  rightClick(PixelOf(0, 0));
  ASSERT_EQ(volume.localThresholds.size(), before + 1);
  // In voxels: on the ball of radius 10 about voxel 16 (the isosurface 1000 lies between
  // the last voxel inside and the first outside), on its near side, with Ctrl the second
  // threshold.
  const TVolLocalThresholdPt& p = volume.localThresholds.back();
  const double r = std::hypot(p.x - 16, p.y - 16, p.z - 16);
  EXPECT_NEAR(r, 10.5, 1.0) << p.x << " " << p.y << " " << p.z;
  EXPECT_GT(p.z, 16);
  EXPECT_EQ(p.value, 1500.0f);
  Current2DTool = 0;
}

TEST_F(View3DWindow, AVolumesDisplaySliceShowsItsVoxelsWhereItCuts)
{
  TRawVolume& volume = AddBallVolume(Form().OpenPatients());
  volume.renderVolumeFlag = false;
  Show3DPage();
  // Beyond the ball but within the volume: the background, until the slice through the
  // middle shows the empty voxels there in the window's black.
  const QPoint beside = PixelOf(0, 260);
  EXPECT_EQ(Frame().pixel(beside), qRgb(255, 255, 255));
  volume.sliceVisibility[2] = true;
  volume.sliceTrackPositions[2] = 17;
  EXPECT_EQ(qGray(Frame().pixel(beside)), 0) << "no slice drawn";
  EXPECT_EQ(Frame().pixel(PixelOf(0, 360)), qRgb(255, 255, 255))
      << "the slice drew beyond the volume";
}

// "Show Gradient" of the volume page draws the shown slice as gradient magnitudes: the
// ball's uniform inside (value 2000, white in the window) turns black, its rim (voxel x =
// 26 of the middle row, 200..220 units) stays bright; a second click shows the voxels again.
TEST_F(View3DWindow, ShowGradientDrawsTheSliceAsGradientMagnitudes)
{
  TRawVolume& volume = AddBallVolume(Form().OpenPatients());
  volume.renderVolumeFlag = false;
  const bool isolines = IsolinesShow;
  IsolinesShow = false;
  Show3DPage();
  Form().UpdateRadAuxPages();
  auto* z = Form().findChild<QCheckBox*>(QStringLiteral("Draw3DSliceZ"));
  auto* trackZ = Form().findChild<QSlider*>(QStringLiteral("Draw3DSliceTrackZ"));
  auto* gradient = Form().findChild<QToolButton*>(QStringLiteral("VolRenderShowGradientBut"));
  ASSERT_TRUE(z && trackZ && gradient);
  trackZ->setValue(17);
  if (!z->isChecked()) z->click();
  ASSERT_TRUE(volume.sliceVisibility[2]);
  ASSERT_FALSE(SliceGradientsShow);
  const QPoint middle = PixelOf(10, 10), rim = PixelOf(210, 10);
  EXPECT_GT(qGray(Frame().pixel(middle)), 240) << "the slice does not show the voxels";
  const int32_t presented = View().PresentCount();
  gradient->click();
  EXPECT_TRUE(SliceGradientsShow);
  EXPECT_GT(View().PresentCount(), presented) << "the view was not redrawn";
  const QImage shown = View().PresentedFrame();
  EXPECT_LT(qGray(shown.pixel(middle)), 15) << "no gradient inside the ball";
  EXPECT_GT(qGray(shown.pixel(rim)), 100) << "the rim's gradient does not show";
  gradient->click();
  EXPECT_FALSE(SliceGradientsShow);
  EXPECT_GT(qGray(View().PresentedFrame().pixel(middle)), 240);
  IsolinesShow = isolines;
}

// "Show Isolines" of the volume page draws the threshold contours on the shown slice: the
// primary threshold 1000 crosses the ball's edge about 10.5 voxels (210 units) from its
// centre, in the primary colour; the secondary contour is drawn after it and covers it
// where both thresholds agree; a second click takes the lines away.
TEST_F(View3DWindow, ShowIsolinesDrawsTheThresholdContoursOnTheSlice)
{
  TRawVolume& volume = AddBallVolume(Form().OpenPatients());
  volume.renderVolumeFlag = false;
  volume.sliceVisibility[2] = true;
  volume.sliceTrackPositions[2] = 17;
  volume.volThresholds = {1000, 30000};
  volume.isoLinesColors[0] = {255, 0, 255};  // blue, green, red: magenta
  volume.isoLinesColors[1] = {255, 255, 0};  // cyan
  Show3DPage();
  auto* isolines = Form().findChild<QToolButton*>(QStringLiteral("VolRenderShowIsolinesBut"));
  ASSERT_NE(isolines, nullptr);
  if (isolines->isChecked()) isolines->click();
  ASSERT_FALSE(IsolinesShow);
  auto count = [this](const QImage& image, QRgb colour) {
    int found = 0;
    const QPoint from = PixelOf(170, 0), to = PixelOf(260, 0);
    for (int x = from.x(); x <= to.x(); ++x)
      for (int dy = -3; dy <= 3; ++dy) {
        const QColor c = image.pixelColor(x, from.y() + dy);
        found += std::abs(c.red() - qRed(colour)) < 40 &&
                 std::abs(c.green() - qGreen(colour)) < 40 &&
                 std::abs(c.blue() - qBlue(colour)) < 40;
      }
    return found;
  };
  const QRgb magenta = qRgb(255, 0, 255), cyan = qRgb(0, 255, 255);
  EXPECT_EQ(count(Frame(), magenta), 0) << "contours drawn while switched off";
  isolines->click();
  ASSERT_TRUE(IsolinesShow);
  const QImage shown = Frame();
  EXPECT_GT(count(shown, magenta), 0) << "no primary contour at the ball's edge";
  EXPECT_EQ(count(shown, cyan), 0) << "the secondary threshold lies beyond the data";
  volume.volThresholds[1] = 1000;
  const QImage both = Frame();
  EXPECT_GT(count(both, cyan), 0) << "no secondary contour";
  EXPECT_EQ(count(both, magenta), 0) << "the secondary contour was drawn before the primary";
  isolines->click();
  EXPECT_FALSE(IsolinesShow);
  EXPECT_EQ(count(Frame(), cyan), 0) << "the contours stayed after switching off";
  isolines->click();
}

// Slice records belong to the slice-objects option of a pass, not to the surfaces one:
// a pass of slice objects alone draws the slice's plane Z (z = 0, 640 units square), one
// of surfaces alone leaves it out.
TEST_F(View3DWindow, ASliceRecordDrawsWithTheSliceObjectsOptionOnly)
{
  auto patient = std::make_unique<TQXPatient>();
  auto owned = std::make_unique<TVolSlice>();
  owned->theMatrix = MatrixIdentity4x4D();
  patient->InsertChildLastPos(std::move(owned));
  Form().OpenPatients().PlacePatient(0, patient);
  Show3DPage();
  const QPoint onPlane = PixelOf(100, 100), beside = PixelOf(0, 400);
  const QRgb white = qRgb(255, 255, 255);
  ScenePassOptions = ScenePassAfterPass & ~spoSurfaces;
  QImage frame = Frame();
  EXPECT_NE(frame.pixel(onPlane), white) << "no slice drawn";
  EXPECT_EQ(frame.pixel(beside), white) << "the slice drew beyond its plane";
  ScenePassOptions = ScenePassAfterPass & ~spoSliceObjects;
  EXPECT_EQ(Frame().pixel(onPlane), white) << "the slice drew without its option";
  EXPECT_NE(Frame().pixel(onPlane), white) << "the next pass did not take the usual options";

  // The digitizer's depth pass takes slice objects too: the point under the mouse lies on
  // the slice's plane.
  SurfacePickPoint3D = {double(onPlane.x()), double(onPlane.y()), 0};
  ScenePassOptions = SurfacePickDigitizer;
  Form().DrawDisplay();
  EXPECT_FALSE(DepthMissed3D) << "the digitizer missed the slice";
  EXPECT_NEAR(SurfacePoint3D[0], 100, 5);
  EXPECT_NEAR(SurfacePoint3D[1], 100, 5);
}

// The local-threshold isolines were never drawn: choosing the tool did not tell the
// volumes. Both global thresholds lie beyond the data, so only the local thresholds (1000
// at the grid corners) draw a contour on the middle slice, at the ball's edge about 10.5
// voxels (210 units) from its centre, in the adaptive colour (127, 127, 255).
TEST_F(View3DWindow, TheAdaptiveThresholdToolDrawsTheLocalIsolinesOnASlice)
{
  TRawVolume& volume = AddBallVolume(Form().OpenPatients());
  volume.renderVolumeFlag = false;
  volume.sliceVisibility[2] = true;
  volume.sliceTrackPositions[2] = 17;
  volume.ResetLocalThresholds(true);
  volume.volThresholds = {30000, 30000};
  const bool isolines = IsolinesShow;
  IsolinesShow = true;
  Show3DPage();
  auto adaptive = [this](const QImage& image) {
    int found = 0;
    const QPoint from = PixelOf(170, 0), to = PixelOf(260, 0);
    for (int x = from.x(); x <= to.x(); ++x)
      for (int dy = -3; dy <= 3; ++dy) {
        const QColor c = image.pixelColor(x, from.y() + dy);
        found += c.blue() > 220 && std::abs(c.red() - 127) < 30 && std::abs(c.green() - 127) < 30;
      }
    return found;
  };
  EXPECT_EQ(adaptive(Frame()), 0);
  ChooseTool("ActionVolAdaptiveThreshold", 21);
  EXPECT_GT(adaptive(Frame()), 0) << "no local-threshold isoline at the ball's edge";
  ChooseTool("Action3DOrbit", 11);
  EXPECT_EQ(adaptive(Frame()), 0) << "another tool still draws them";
  IsolinesShow = isolines;
}

TEST_F(View3DWindow, TheSoftwareEngineRefinesTheVolumeOverASeriesAndPicksItsSurface)
{
  AddBallVolume(Form().OpenPatients());
  Show3DPage();
  VolumeRenderEngine = vreSoftRay;
  RenderSteps = 0;  // one stage a pass
  const int32_t before = View().PresentCount();
  QLabel* progress = Form().VolumeRenderProgressIm;
  ASSERT_NE(progress, nullptr);
  Form().DrawDisplay();
  EXPECT_GT(ProgressivePassesLeft, 0) << "the series ended with its full pass";
  EXPECT_TRUE(Form().VolumeRenderProgressAct->isVisible()) << "no progress picture";
  EXPECT_EQ(progress->property("picture").toInt(), 0) << "the full pass shows the first picture";
  ASSERT_TRUE(WaitUntil([] { return ProgressivePassesLeft == 0; }))
      << "the idle work did not finish the series";
  EXPECT_GT(View().PresentCount() - before, 1) << "no continuation pass was shown";
  EXPECT_GT(progress->property("picture").toInt(), 10) << "the picture followed the stages";
  EXPECT_FALSE(Form().VolumeRenderProgressAct->isVisible()) << "hidden at the series' end";
  const QImage frame = View().PresentedFrame();
  const QPoint centre = PixelOf(0, 0);
  EXPECT_NE(frame.pixel(centre), qRgb(255, 255, 255)) << "no ball at the centre";
  EXPECT_EQ(frame.pixel(PixelOf(0, 260)), qRgb(255, 255, 255));

  // The tools' depth pass finds the near side of the ball under the mouse: the camera
  // looks down -z, so the surface point at the centre is near z = +200.
  SurfacePickPoint3D = {double(centre.x()), double(centre.y()), 0};
  ScenePassOptions = ScenePassStartOptions | spoVolumeDepth;
  Form().DrawDisplay();
  EXPECT_FALSE(DepthMissed3D);
  EXPECT_NEAR(SurfacePoint3D[0], 0, 25);
  EXPECT_NEAR(SurfacePoint3D[1], 0, 25);
  EXPECT_NEAR(SurfacePoint3D[2], 200, 25);

  // "One step": the full pass renders all 16 stages, and the series ends with it.
  RenderSteps = 3;
  const int32_t shown = View().PresentCount();
  Form().DrawDisplay();
  EXPECT_EQ(ProgressivePassesLeft, 0);
  EXPECT_EQ(View().PresentCount(), shown + 1);
  EXPECT_FALSE(Form().VolumeRenderProgressAct->isVisible());
  EXPECT_NE(View().PresentedFrame().pixel(centre), qRgb(255, 255, 255)) << "no ball at the centre";
  RenderSteps = 0;
  VolumeRenderEngine = vreGPURay;
}

// The engine chosen on the Volume page is the one the view renders with: after the set-up
// the page shows GPU ray casting; choosing software ray casting there starts the
// progressive series of the software renderer, and GPU ray casting ends it.
TEST_F(View3DWindow, TheVolumePagesEngineIsTheViewsEngine)
{
  AddBallVolume(Form().OpenPatients());
  Form().UpdateActionsAndMenus();
  Show3DPage();
  auto* page = Form().findChild<TVolumePage*>(QStringLiteral("TabVolume"));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->ActionVolEngine[0]->isChecked());
  EXPECT_EQ(page->ToolButVolRenderEngine->text(), QStringLiteral("GPU Ray Casting"));
  RenderSteps = 0;  // one stage a pass
  page->ActionVolEngine[2]->trigger();
  Form().DrawDisplay();
  EXPECT_GT(ProgressivePassesLeft, 0) << "the view did not render in software";
  EXPECT_TRUE(Form().VolumeRenderProgressAct->isVisible());
  page->ActionVolEngine[0]->trigger();
  Form().DrawDisplay();
  EXPECT_EQ(ProgressivePassesLeft, 0);
  EXPECT_NE(View().PresentedFrame().pixel(PixelOf(0, 0)), qRgb(255, 255, 255))
      << "no ball from the GPU";
}

TEST_F(View3DWindow, TheRulerCrossesTheVolumesSurface)
{
  AddBallVolume(Form().OpenPatients());
  Ruler3DPoints = {-500, 0, 0, 500, 0, 0};
  CalcRuler3DIntersections(Form().OpenPatients());
  ASSERT_EQ(RulerIntersections.size(), 2u);
  // Worked by hand: voxel i's centre lies at i + 0.5, so the line y = z = 0 (voxel
  // coordinate 16) runs midway between rows 15 and 16 in y and z and sees the mean of
  // four rows. At x index 6 only row (16, 16) is inside the ball: 500; at 7 all four are:
  // 2000; 1000 is reached a third of the way, at 6 1/3 + 0.5, world 20 * 6.8333 - 320.
  // At index 25 all four are inside, at 26 one: 1000 at 25 2/3 + 0.5, world 203.333.
  EXPECT_NEAR(RulerIntersections[0].coords[0], -183.333, 0.5);
  EXPECT_NEAR(RulerIntersections[1].coords[0], 203.333, 0.5);
  EXPECT_NEAR(RulerIntersections[0].distance, 316.667, 0.5);

  // The same along z: looking down from z = 1000, the first point is the upper surface.
  TRulerIntersection eye;
  ASSERT_EQ(Calc3DEyeIntersection(Form().OpenPatients(), {0, 0, 1000}, {0, 0, -1}, eye), 0);
  EXPECT_NEAR(eye.coords[2], 203.333, 0.5);
}

TEST_F(View3DWindow, TheRulerEndsArePickedEvenBehindARecord)
{
  AddRedImage(400);
  Show3DPage();
  // The first end behind the image, the second in front of it.
  Ruler3DPoints = {100, 100, -200, 300, 300, 200};
  Ruler3DVisible = true;
  const QPoint first = PixelOf(100, 100), second = PixelOf(300, 300), none = PixelOf(-300, 100);
  EXPECT_EQ(View().SelectPaint3D(first.x(), first.y()), 80u);
  EXPECT_EQ(View().SelectPaint3D(second.x(), second.y()), 81u);
  EXPECT_EQ(View().SelectPaint3D(none.x(), none.y()), 0u);
  Ruler3DVisible = false;
  EXPECT_EQ(View().SelectPaint3D(first.x(), first.y()), 0u);
}

TEST_F(View3DWindow, TheObjectWidgetShowsAndItsHandlesArePicked)
{
  AddRedImage(400);
  Show3DPage();
  const QImage plain = Frame();
  Form().Action(ActionId::ActionToggleMoveWidget)->trigger();
  ASSERT_TRUE(WidgetVisible);
  EXPECT_NE(View().PresentedFrame(), plain);
  // The pivot (the identity: at the origin) seen along -z: its z axis (handle 3) in front.
  const QPoint pivot = PixelOf(0, 0);
  EXPECT_EQ(View().SelectPaint3D(pivot.x(), pivot.y()), 3u);
  EXPECT_EQ(View().SelectPaint3D(PixelOf(-8 * 0.08 * Zoom3D, 0).x(), pivot.y()), 0u);
  // The rotation manipulator stands at the bottom centre: one of its rings (13 to 15) or
  // its centre sphere (16) there.
  const int t = int(std::lround(std::min(PaintBox()->width(), PaintBox()->height()) / 4.0));
  const uint32_t ring = View().SelectPaint3D(PaintBox()->width() / 2, PaintBox()->height() - t / 2);
  EXPECT_TRUE(ring >= 13 && ring <= 16) << ring;
  // Only the object handles: no pivot there any more; the size and mode actions are checked.
  Form().Action(ActionId::ActionObjShowPivotBox)->trigger();
  EXPECT_TRUE(Form().Action(ActionId::ActionObjShowPivotBox)->isChecked());
  EXPECT_EQ(View().SelectPaint3D(pivot.x(), pivot.y()), 0u);
  Form().Action(ActionId::ActionObjShowPivotBoth)->trigger();
  Form().Action(ActionId::ActionObjPivotSize3)->trigger();
  EXPECT_TRUE(Form().Action(ActionId::ActionObjPivotSize3)->isChecked());
  EXPECT_DOUBLE_EQ(PivotSize(), 0.16 * Zoom3D);
  Form().Action(ActionId::ActionObjPivotSizeScale)->trigger();
  EXPECT_DOUBLE_EQ(PivotSize(), 50.0);
  Form().Action(ActionId::ActionToggleMoveWidget)->trigger();
  EXPECT_EQ(View().SelectPaint3D(pivot.x(), pivot.y()), 0u);
}

TEST_F(View3DWindow, APatientOpenedWithItsLinkedMeshShowsTheMesh)
{
  // The mesh file beside the patients file, where its link is looked for.
  const std::string patients = folder_.Str() + "/Patients.xml";
  std::filesystem::copy_file(MORVANE_TEST_DATA "/mesh/torus.off", folder_.Str() + "/torus.off");
  std::ofstream(patients)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n\t<patient>\n"
         "\t\t<ID>3</ID>\n\t\t<name>Torus</name>\n\t\t<sex>female</sex>\n"
         "\t\t<linkedObject type=\"Mesh\">\n\t\t\t<link>"
      << "torus.off"
      << "</link>\n\t\t\t<name>Mesh 1</name>\n\t\t</linkedObject>\n"
         "\t</patient>\n</patients>\n";
  RegisterMeshRecordType();  // as the program's start does
  ASSERT_EQ(OpenPatientByData(Form().OpenPatients(), patients, "", "3", true, false), 1);
  TQXPatient* patient = Form().OpenPatients().Slot(0);
  ASSERT_NE(patient, nullptr);
  ASSERT_EQ(patient->ChildCount(), 1);
  auto* mesh = dynamic_cast<TMeshSurface*>(patient->Child(0));
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->TriangleCount(), 0) << ::testing::PrintToString(ConsoleLines(Form()));
  Show3DPage();
  // The torus (radii 10 and 2 mm) lies around the origin: its ring crosses the x axis at
  // 100 model units.
  EXPECT_NE(Frame().pixel(PixelOf(100, 0)), qRgb(255, 255, 255));
  EXPECT_EQ(View().SelectChildPaint3D(PixelOf(100, 0).x(), PixelOf(100, 0).y()), mesh);
}

TEST_F(View3DWindow, The3DMouseNavigatesOrMovesTheSelectedRecordAsOneMovement)
{
  TRawImage& image = AddRedImage(40);
  Show3DPage();
  ASSERT_TRUE(Form().MultiaxisReport);
  TMultiaxisReport report;
  report.rotation = {350, 0, 0};  // a full-scale turn about the screen's horizontal axis
  const vector3 eye = View().Camera().cameraPos.eye;
  Form().MultiaxisReport(report);
  EXPECT_NE(View().Camera().cameraPos.eye, eye);
  EXPECT_EQ(ViewMoving3D, 2);

  // Locked rotation: the same report turns nothing, a push still pans.
  Rotation3DLocked = true;
  const vector3 locked = View().Camera().cameraPos.eye;
  Form().MultiaxisReport(report);
  EXPECT_EQ(View().Camera().cameraPos.eye, locked);
  report = {};
  report.translation = {350, 0, 0};
  const vector3 target = View().Camera().cameraPos.pos;
  Form().MultiaxisReport(report);
  EXPECT_NE(View().Camera().cameraPos.pos, target);
  Rotation3DLocked = false;

  // With the object widget shown the samples move the image; the burst ends at the next
  // idle moment as one movement of 100 model units per full-scale sample along the side.
  WidgetVisible = true;
  const vector3 side = View().Camera().cameraPos.side;
  Form().MultiaxisReport(report);
  Form().MultiaxisReport(report);
  EXPECT_TRUE(MultiaxisMoveActive);
  ASSERT_TRUE(WaitUntil([] { return !MultiaxisMoveActive; }));
  EXPECT_NEAR(image.theMatrix[12], 200.0 * side[0], 1e-6);
  EXPECT_NEAR(image.theMatrix[13], 200.0 * side[1], 1e-6);
  WidgetVisible = false;
}

// A pinned or hidden selected record is never moved: the 3D mouse turns the view instead.
// With the target "Pivot" a burst moves only the pivot and its end records no movement.
TEST_F(View3DWindow, The3DMouseLeavesAPinnedOrHiddenRecordAndMovesOnlyThePivotWhenAsked)
{
  TRawImage& image = AddRedImage(40);
  Show3DPage();
  WidgetVisible = true;
  TMultiaxisReport report;
  report.translation = {350, 0, 0};
  const TMatrix4d placed = image.theMatrix;
  for (const auto& [pinned, shown] : {std::pair{true, true}, {false, false}}) {
    image.pinned = pinned;
    image.SetVisible(shown);
    const vector3 target = View().Camera().cameraPos.pos;
    Form().MultiaxisReport(report);
    EXPECT_FALSE(MultiaxisMoveActive) << pinned;
    EXPECT_NE(View().Camera().cameraPos.pos, target) << "the view pans " << pinned;
    EXPECT_EQ(image.theMatrix, placed) << pinned;
  }
  image.pinned = false;
  image.SetVisible(true);

  Form().Action(ActionId::ActionObjTransformPivot)->trigger();
  ASSERT_EQ(int(ObjTransformMode), 1);
  const size_t movements = image.TotalUndo.size();
  const TMatrix4d pivot = GizmoMatrix;
  const vector3 side = View().Camera().cameraPos.side;
  Form().MultiaxisReport(report);
  EXPECT_TRUE(MultiaxisMoveActive);
  ASSERT_TRUE(WaitUntil([] { return !MultiaxisMoveActive; }));
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(GizmoMatrix[size_t(12 + k)] - pivot[size_t(12 + k)], 100.0 * side[k], 1e-6);
  EXPECT_EQ(image.theMatrix, placed);
  EXPECT_EQ(image.TotalUndo.size(), movements);
  Form().Action(ActionId::ActionObjTransformObj)->trigger();
  WidgetVisible = false;
}

TEST_F(View3DWindow, AreaSelectDrawsItsOutlineWhileDraggingWithTheRightButton)
{
  Show3DPage();
  Current2DTool = 20;
  const QImage plain = Frame();
  const QPoint a(100, 100), b(300, 100), c(300, 250);
  QTest::mousePress(PaintBox(), Qt::RightButton, Qt::NoModifier, a);
  for (const QPoint& p : {b, b, c}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), PaintBox()->mapToGlobal(QPointF(p)),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(PaintBox(), &move);
  }
  const QImage outlined = View().PresentedFrame();
  const QRgb yellow = outlined.pixel(200, 100);
  EXPECT_TRUE(qRed(yellow) > 200 && qGreen(yellow) > 200 && qBlue(yellow) < 60)
      << std::hex << yellow;
  EXPECT_EQ(plain.pixel(200, 100), qRgb(255, 255, 255));
  QTest::mouseRelease(PaintBox(), Qt::RightButton, Qt::NoModifier, c);
  // The outline stays for the selection commands; a repeated point is not taken.
  EXPECT_EQ(AreaOutline.size(), 3u);
  AreaOutline.clear();
  Current2DTool = 0;
}

// The Area Select button on the 3D page takes up the tool; its menu applies the outline
// to the selected mesh on the side it names and brings the last outline back. A sheet of
// 21 x 21 vertices 30 apart in x and 20 in y: the outline x -105..105, y -90..90 holds
// 7 x 9 of them.
TEST_F(View3DWindow, TheAreaSelectMenuSelectsInsideOrOutsideTheOutline)
{
  TVd3Array soup;
  const auto at = [](int i, int j) { return vectord3{-300.0 + 30 * i, -200.0 + 20 * j, 0}; };
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      soup.insert(soup.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1),
                               at(i, j + 1)});
  auto sheet = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(sheet->CreateFromTriSoup(soup));
  sheet->CalculateBoundingCoords();
  TMeshSurface& mesh = PlaceSelected(Form().OpenPatients(), std::move(sheet));
  ASSERT_EQ(mesh.vertices.size(), 441u);
  Show3DPage();
  auto* button = Form().findChild<QToolButton*>(QStringLiteral("ToolButton3DAreaSelect"));
  ASSERT_NE(button, nullptr);
  Form().UpdateActionsAndMenus();
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
  ASSERT_EQ(Current2DTool, 20);
  QMenu* menu = button->menu();
  ASSERT_NE(menu, nullptr);
  const auto item = [menu](const char* caption) {
    for (QAction* a : menu->actions())
      if (a->text() == QLatin1String(caption)) return a;
    ADD_FAILURE() << caption << " is not in the menu";
    return static_cast<QAction*>(nullptr);
  };
  const auto drawOutline = [this] {
    const QPoint corners[] = {PixelOf(-105, -90), PixelOf(105, -90), PixelOf(105, 90),
                              PixelOf(-105, 90)};
    QTest::mousePress(PaintBox(), Qt::RightButton, Qt::NoModifier, corners[0]);
    for (const QPoint& p : corners) Move(p, Qt::RightButton);
    QTest::mouseRelease(PaintBox(), Qt::RightButton, Qt::NoModifier, corners[3]);
    ASSERT_EQ(AreaOutline.size(), 4u);
  };
  const auto selectedVertices = [&mesh] {
    return std::count_if(mesh.vertices.begin(), mesh.vertices.end(),
                         [](const TMeshVertex& v) { return (v.bitFlag & 1) != 0; });
  };
  const auto selectedTriangles = [&mesh] {
    return std::count_if(mesh.groupingTris.begin(), mesh.groupingTris.end(),
                         [](uint8_t g) { return g != 0; });
  };

  item("Select Vertices")->trigger();
  ASSERT_TRUE(OutlineSelectsVertices);
  drawOutline();
  item("Select Inside")->trigger();
  EXPECT_EQ(selectedVertices(), 63);
  EXPECT_TRUE(AreaOutline.empty()) << "the outline is used up";
  item("Previous Outline")->trigger();
  item("Deselect Inside")->trigger();
  EXPECT_EQ(selectedVertices(), 0);
  item("Previous Outline")->trigger();
  item("Select Outside")->trigger();
  EXPECT_EQ(selectedVertices(), 441 - 63);
  item("Select Vertices")->trigger();
  ASSERT_FALSE(OutlineSelectsVertices);

  // Triangles: every one with a corner on the chosen side.
  drawOutline();
  item("Select Inside")->trigger();
  const auto inside = selectedTriangles();
  EXPECT_GT(inside, 6 * 8 * 2) << "the cells wholly inside";
  EXPECT_LT(inside, 8 * 10 * 2) << "the cells touching an inside vertex";
  EXPECT_EQ(mesh.groupingTris.front(), 0) << "a corner cell";
  item("Previous Outline")->trigger();
  item("Clear Outline")->trigger();
  item("Clear Outline")->trigger();
  item("Previous Outline")->trigger();
  ASSERT_EQ(AreaOutline.size(), 4u) << "a second clear keeps the outline";
  item("Deselect Inside")->trigger();
  EXPECT_EQ(selectedTriangles(), 0);
  Current2DTool = 0;
}

// While a drop simulation runs, the top-left square of side min(w, h) / 10 shows the
// coloured ball turned by the spin angle; the plain white scene otherwise.
TEST_F(View3DWindow, ARunningDropShowsItsSpinningBallInTheTopLeftCorner)
{
  Show3DPage();
  auto corner = [this] {
    const QImage frame = Frame();
    const int t = int(std::lround(std::min(frame.width(), frame.height()) / 10.0));
    return frame.copy(0, 0, t, t);
  };
  const QImage idle = corner();
  ASSERT_FALSE(idle.isNull());
  EXPECT_EQ(idle.pixel(idle.width() / 2, idle.height() / 2), qRgb(255, 255, 255));
  DynamicsRunning = true;
  DynamicsSpinAngle = 0;
  const QImage spinning = corner();
  DynamicsSpinAngle = 90;
  const QImage turned = corner();
  DynamicsRunning = false;
  DynamicsSpinAngle = 0;
  EXPECT_NE(spinning.pixel(spinning.width() / 2, spinning.height() / 2), qRgb(255, 255, 255));
  EXPECT_NE(spinning, turned);
  EXPECT_EQ(corner(), idle);
}

TEST_F(View3DWindow, AGLErrorOfAPassIsReportedOnceNotSwallowed)
{
  Show3DPage();
  auto errorLines = [this] {
    int n = 0;
    for (const std::string& line : ConsoleLines(Form())) n += line.rfind("OpenGL error ", 0) == 0;
    return n;
  };
  EXPECT_EQ(errorLines(), 0);
  for (int pass = 0; pass < 3; ++pass) {
    View().ActivateRenderingContextMain();
    glEnable(0xFFFF);  // an invalid enum, left pending for the pass to find
    GLDeactivateContext();
    Frame();
  }
  EXPECT_EQ(errorLines(), 1);
  EXPECT_TRUE(ConsoleHasLineStarting("OpenGL error GL_INVALID_ENUM in the 3D scene pass."));
}

TEST_F(View3DWindow, TwoRecordsAtOnePixelPickTheNearerOne)
{
  TRawImage& back = AddRedImage(400);
  TQXPatient* patient = Form().OpenPatients().Slot(0);
  auto front = std::make_unique<TRawImage>();
  Bitmap bitmap(100, 100, 0xFF0000FFu);
  front->GetBitsFromBitmap(&bitmap);
  front->RI_bitmap = bitmap;
  front->PrepareTexture();
  front->CalculateBoundingCoords();
  front->theMatrix[14] = 50.0;  // 50 units nearer to the camera
  TRawImage* near = front.get();
  patient->InsertChildLastPos(std::move(front));
  Show3DPage();
  const QPoint both = PixelOf(50, 50), backOnly = PixelOf(300, 300);
  EXPECT_EQ(View().SelectChildPaint3D(both.x(), both.y()), near);
  EXPECT_EQ(View().SelectChildPaint3D(backOnly.x(), backOnly.y()), &back);

  // A third image in the plane of the first, added last: at equal depth the patient's
  // first record, drawn last, wins.
  auto level = std::make_unique<TRawImage>();
  level->GetBitsFromBitmap(&bitmap);
  level->RI_bitmap = bitmap;
  level->PrepareTexture();
  level->CalculateBoundingCoords();
  level->theMatrix[12] = level->theMatrix[13] = 250.0;
  TRawImage* beside = level.get();
  patient->InsertChildLastPos(std::move(level));
  const QPoint onBeside = PixelOf(300, 300);
  EXPECT_EQ(View().SelectChildPaint3D(onBeside.x(), onBeside.y()), &back);
  back.SetVisible(false);
  EXPECT_EQ(View().SelectChildPaint3D(onBeside.x(), onBeside.y()), beside);
  // Nothing of a hidden patient is found.
  patient->Visible = false;
  EXPECT_EQ(View().SelectChildPaint3D(both.x(), both.y()), nullptr);
  EXPECT_EQ(View().SelectChildPaint3D(onBeside.x(), onBeside.y()), nullptr);
  patient->Visible = true;
}

// Images in one plane: each drawn earlier lies further back, counted over the opaque and
// the transparent records alike, so both half-transparent images show over the opaque one
// drawn before them.
TEST_F(View3DWindow, TransparentImagesInThePlaneOfAnOpaqueOneShowInFrontOfIt)
{
  AddRedImage(400);
  TQXPatient* patient = Form().OpenPatients().Slot(0);
  for (const double at : {0.0, 250.0}) {
    auto image = std::make_unique<TRawImage>();
    Bitmap bitmap(100, 100, 0xFF0000FFu);
    image->GetBitsFromBitmap(&bitmap);
    image->RI_bitmap = bitmap;
    image->PrepareTexture();
    image->CalculateBoundingCoords();
    image->theMatrix[12] = image->theMatrix[13] = at;
    image->SetOpacity(0.5);
    ASSERT_TRUE(image->HasTransparency());
    ASSERT_FALSE(image->HasOpaqueness());
    patient->InsertChildLastPos(std::move(image));
  }
  Show3DPage();
  const QImage frame = Frame();
  for (const QPoint p : {PixelOf(50, 50), PixelOf(300, 300)}) {
    const QRgb c = frame.pixel(p);
    EXPECT_GT(qBlue(c), 60) << "blue over red at " << p.x() << "," << p.y() << ": " << std::hex
                            << c;
    EXPECT_GT(qRed(c), 60) << std::hex << c;
  }
  EXPECT_TRUE(IsRed(frame.pixel(PixelOf(200, 200))));
}

TEST_F(View3DWindow, ADragOrbitsAndTheWheelZooms)
{
  AddRedImage(400);
  Show3DPage();
  const QImage before = Frame();
  const vector3 eyeBefore = View().Camera().cameraPos.eye;
  const QPoint start(PaintBox()->width() / 2, PaintBox()->height() / 2);
  QTest::mousePress(PaintBox(), Qt::LeftButton, Qt::NoModifier, start);
  for (int step = 1; step <= 10; ++step)
    QTest::mouseMove(PaintBox(), start + QPoint(12 * step, 4 * step));
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, Qt::NoModifier, start + QPoint(120, 40));
  QApplication::processEvents();
  EXPECT_NE(View().Camera().cameraPos.eye, eyeBefore);
  EXPECT_NE(View().PresentedFrame(), before) << "the orbit did not change the picture";

  const double zoomBefore = Zoom3D;
  QWheelEvent wheel(QPointF(start), PaintBox()->mapToGlobal(QPointF(start)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(PaintBox(), &wheel);
  QApplication::processEvents();
  EXPECT_NEAR(Zoom3D, zoomBefore * 0.85, 1e-3) << "one notch towards the screen";
  EXPECT_EQ(Form().findChild<QLabel*>("Zoom3DPanel")->text().toStdString(),
            Format("%.2f×", {1000.0 / Zoom3D}));
}

// Lets the event loop run and go idle, as between the moves of a steady hand.
void Settle()
{
  WaitUntil([] { return false; }, 100);
}

TEST_F(View3DWindow, EachStepOfADragDrawsOneFrameAndTheMotionsEndDrawsNoneMore)
{
  AddBoxMesh();
  ShadowSettings.showShadows = true;
  Show3DPage();
  const QPoint start(PaintBox()->width() / 2, PaintBox()->height() / 2);
  Press(Qt::LeftButton, start);
  Settle();
  const int32_t pressed = View().PresentCount();
  for (int step = 1; step <= 4; ++step) {
    const vector3 eye = View().Camera().cameraPos.eye;
    Move(start + QPoint(3 * step, step), Qt::LeftButton);
    EXPECT_NE(View().Camera().cameraPos.eye, eye) << "step " << step << " did not orbit";
    EXPECT_EQ(View().PresentCount(), pressed + step) << "step " << step << " drew no frame";
    Settle();
    EXPECT_EQ(View().PresentCount(), pressed + step)
        << "the idle work drew step " << step << "'s frame again";
  }
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, Qt::NoModifier, start + QPoint(12, 4));
  Settle();
  EXPECT_EQ(View().PresentCount(), pressed + 5) << "the release draws the view once";

  // A wheel notch likewise draws its own frame only.
  QWheelEvent wheel(QPointF(start), PaintBox()->mapToGlobal(QPointF(start)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(PaintBox(), &wheel);
  Settle();
  EXPECT_EQ(View().PresentCount(), pressed + 6);
}

TEST_F(View3DWindow, AVolumeDraftedDuringADragIsDrawnAgainAtFullSamplingOnceItStops)
{
  AddBallVolume(Form().OpenPatients());
  Show3DPage();
  VolumeRenderEngine = vreSoftRay;
  const int32_t steps = RenderSteps;
  RenderSteps = 3;  // the whole series in one pass
  DraftRenderVolume = true;
  const QPoint start(PaintBox()->width() / 2, PaintBox()->height() / 2);
  Press(Qt::LeftButton, start);
  Settle();
  const int32_t pressed = View().PresentCount();
  Move(start + QPoint(0, 1), Qt::LeftButton);
  Move(start, Qt::LeftButton);
  EXPECT_EQ(View().PresentCount(), pressed + 2);
  EXPECT_TRUE(MotionDraftShown3D);
  Settle();
  EXPECT_EQ(View().PresentCount(), pressed + 3) << "the draft stayed on the screen";
  EXPECT_FALSE(MotionDraftShown3D);
  const QImage shown = View().PresentedFrame();
  EXPECT_EQ(shown, Frame()) << "the frame shown is not the full-sampling one";
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, Qt::NoModifier, start);
  RenderSteps = steps;
  DraftRenderVolume = false;
}

TEST_F(View3DWindow, AnOffscreenPictureIsCompleteAndPresentsNothing)
{
  AddRedImage(400);
  Show3DPage();
  Frame();
  const int32_t presented = View().PresentCount();
  Bitmap picture;
  ASSERT_TRUE(View().GetOpenGL3D_OffScreen(picture, 4000, 3000));
  ASSERT_EQ(picture.Width(), 4000);
  ASSERT_EQ(picture.Height(), 3000);
  EXPECT_EQ(View().PresentCount(), presented) << "an off-screen render presented a frame";
  // The view's shorter side spans 2 Zoom3D units at any picture size: 1500 px per 1000.
  const double scale = 3000.0 / (2.0 * Zoom3D);
  auto at = [&](double x, double y) {
    return picture.Pixel(int(std::lround(2000 + x * scale)), int(std::lround(1500 - y * scale)));
  };
  EXPECT_TRUE(IsRed(at(200, 200)));
  EXPECT_TRUE(IsRed(at(395, 395)));
  EXPECT_EQ(at(-200, -200), 0xFFFFFFFFu);
  EXPECT_EQ(picture.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(picture.Pixel(3999, 2999), 0xFFFFFFFFu);

  Bitmap own;
  ASSERT_TRUE(View().GetOpenGL3D_OffScreen(own, 0, 0));
  EXPECT_EQ(own.Width(), PaintBox()->width());
  EXPECT_EQ(own.Height(), PaintBox()->height());
}

// Render buffers beyond the largest size give an incomplete frame buffer: the error box
// with the status, False, the picture untouched, and the view draws on as before.
TEST_F(View3DWindow, AnIncompleteOffscreenFramebufferIsReported)
{
  AddRedImage(400);
  Show3DPage();
  Frame();
  Bitmap picture(3, 3, 0xFF123456u);
  QString shown;
  WhenModalShown([&shown](QWidget* box) {
    for (QLabel* label : box->findChildren<QLabel*>()) shown += label->text();
    for (QPushButton* button : box->findChildren<QPushButton*>())
      if (button->text().remove('&') == QStringLiteral("Close")) button->click();
  });
  EXPECT_FALSE(View().GetOpenGL3D_OffScreen(picture, 100000, 8));
  // The status of an incomplete frame buffer (llvmpipe: 36054, an incomplete attachment).
  const QRegularExpressionMatch status =
      QRegularExpression(QStringLiteral("OpenGL Error: (\\d+)")).match(shown);
  ASSERT_TRUE(status.hasMatch()) << shown.toStdString();
  EXPECT_NE(status.captured(1).toInt(), 36053) << "a complete frame buffer reported";
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Pixel(1, 1), 0xFF123456u);
  EXPECT_TRUE(IsRed(Frame().pixel(PixelOf(200, 200))));
  Bitmap after;
  ASSERT_TRUE(View().GetOpenGL3D_OffScreen(after, 64, 48));
  EXPECT_EQ(after.Width(), 64);
}

TEST_F(View3DWindow, TheViewsSwitchesChangeThePicture)
{
  Show3DPage();
  const QImage plain = Frame();
  Form().Action(ActionId::ActionToggle3DOrientCube)->trigger();
  EXPECT_TRUE(Form().Action(ActionId::ActionToggle3DOrientCube)->isChecked());
  const QImage withCube = View().PresentedFrame();
  const int t = int(std::lround(std::min(plain.width(), plain.height()) / 6.0));
  int changed = 0;
  for (int y = plain.height() - t; y < plain.height(); ++y)
    for (int x = plain.width() - t; x < plain.width(); ++x)
      changed += withCube.pixel(x, y) != plain.pixel(x, y);
  EXPECT_GT(changed, 50) << "no orientation cube in the bottom right corner";
  EXPECT_EQ(withCube.pixel(2, 2), plain.pixel(2, 2));

  Form().Action(ActionId::ActionToggle3DAxes)->trigger();
  EXPECT_NE(View().PresentedFrame(), withCube) << "the axes did not appear";

  const double zoom = Zoom3D;
  Form().Action(ActionId::ActionZoomIn)->trigger();
  EXPECT_NEAR(Zoom3D, zoom * 0.85, 1e-3);
  Form().Action(ActionId::ActionZoomOut)->trigger();
  EXPECT_NEAR(Zoom3D, zoom * 0.85 * 1.15, 1e-3);
  // At the lower limit "Zoom In" changes neither the zoom nor its text.
  auto* zoomText = Form().findChild<QLabel*>("Zoom3DPanel");
  ASSERT_NE(zoomText, nullptr);
  View().ZoomIn3DMode(-1.0);
  ASSERT_EQ(Zoom3D, 1.0);
  const QString atLimit = zoomText->text();
  Form().Action(ActionId::ActionZoomIn)->trigger();
  EXPECT_EQ(Zoom3D, 1.0);
  EXPECT_EQ(zoomText->text(), atLimit);
  Zoom3D = zoom;

  Form().Action(ActionId::ActionLightDirTop)->trigger();
  EXPECT_EQ(LightSettings.lightHorizontalAngle, 180.0f);
  EXPECT_EQ(LightSettings.lightVerticalAngle, 90.0f);
  Form().Action(ActionId::ActionFillLightLowLeft)->trigger();
  EXPECT_EQ(LightSettings.fillLightHorizontalAngle, 135.0f);
  EXPECT_EQ(LightSettings.fillLightVerticalAngle, -20.0f);
}

// "3D Printer Box" draws the build volume (120 x 150 x 200 mm from the origin, 10 scene
// units a millimetre) with its floor grid 10 mm apart; "Plane on X-Y" fills the square of
// the plane z = 0 in its colour (black).
TEST_F(View3DWindow, ThePrinterBoxAndTheAxisPlaneDrawInTheScene)
{
  Show3DPage();
  const auto near = [this](const QImage& frame, double x, double y, QRgb wanted) {
    const QPoint p = PixelOf(x, y);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QRgb c = frame.pixel(p.x() + dx, p.y() + dy);
        if (std::abs(qRed(c) - qRed(wanted)) < 8 && std::abs(qGreen(c) - qGreen(wanted)) < 8 &&
            std::abs(qBlue(c) - qBlue(wanted)) < 8)
          return true;
      }
    return false;
  };
  const QRgb boxColour = qRgb(0x1F, 0x78, 0xB4), white = qRgb(255, 255, 255);
  ASSERT_FALSE(PrinterBoxSettings.drawPrinterBox);
  Form().Action(ActionId::ActionShow3DPrinter)->trigger();
  ASSERT_TRUE(PrinterBoxSettings.drawPrinterBox);
  QImage frame = Frame();
  for (double x : {0.0, 100.0, 600.0}) EXPECT_TRUE(near(frame, x, 420, boxColour)) << x;
  for (double y : {50.0, 450.0}) EXPECT_TRUE(near(frame, 330, y, boxColour)) << y;
  EXPECT_FALSE(near(frame, 50, 420, boxColour)) << "no line between the grid's";
  EXPECT_TRUE(near(frame, -300, 420, white)) << "nothing outside the floor";
  EXPECT_FALSE(near(frame, -300, 420, boxColour));
  Form().Action(ActionId::ActionShow3DPrinter)->trigger();
  frame = Frame();
  EXPECT_FALSE(near(frame, 0, 420, boxColour));

  Form().Action(ActionId::ActionAxisPlaneZ)->trigger();
  ASSERT_TRUE(View3DSettings.axisPlanes[2]);
  frame = Frame();
  for (double x : {-700.0, 0.0, 700.0}) EXPECT_TRUE(near(frame, x, -500, qRgb(0, 0, 0))) << x;
  Form().Action(ActionId::ActionAxisPlaneZ)->trigger();
  EXPECT_TRUE(near(Frame(), 0, -500, white));
}

// "Object Properties..." applies a new name to a hidden mesh without drawing the view
// again; the same change on a shown mesh redraws it.
TEST_F(View3DWindow, ANewNameOfAHiddenMeshIsTakenWithoutARedraw)
{
  TMeshSurface& mesh = AddBoxMesh();
  mesh.SetVisible(false);
  mesh.parent->DateOfBirth = 0;  // no question about a date taken before birth
  Show3DPage();
  Frame();
  auto rename = [this](const char* name) {
    WhenModalShown([name](QWidget* dialog) {
      dialog->findChild<QLineEdit*>(QStringLiteral("NameEd"))->setText(QString::fromLatin1(name));
      dialog->findChild<QAbstractButton*>(QStringLiteral("OKBut"))->click();
    });
    Form().UpdateActionsAndMenus();
    QAction* properties = Form().Action(ActionId::ActionObjectProperties);
    ASSERT_TRUE(properties->isEnabled());
    properties->trigger();
    QApplication::processEvents();
  };
  const int32_t before = View().PresentCount();
  rename("Hidden box");
  EXPECT_EQ(mesh.name, "Hidden box");
  EXPECT_EQ(View().PresentCount(), before) << "the hidden mesh was drawn again";
  mesh.SetVisible(true);
  Frame();
  const int32_t shown = View().PresentCount();
  rename("Box");
  EXPECT_EQ(mesh.name, "Box");
  EXPECT_GT(View().PresentCount(), shown);
}

// "Lock all records" puts every record of the current patient in lock group 1;
// "Load Segmentation Library..." takes the folder the user picks, and keeps its folder
// when the user cancels.
TEST_F(View3DWindow, LockAllRecordsAndTheSegmentationLibraryFolder)
{
  TRawImage& image = AddRedImage(40);
  auto mesh = std::make_unique<TMeshSurface>();
  TMeshSurface* second = mesh.get();
  image.parent->InsertChildLastPos(std::move(mesh));
  QAction* lock = Form().Action(ActionId::ActionLockAllChildren);
  ASSERT_TRUE(Form().MenuObject->actions().contains(lock));
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(lock->isEnabled());
  lock->trigger();
  EXPECT_EQ(image.lockGroup, 1);
  EXPECT_EQ(second->lockGroup, 1);

  TFakeFileQuestions files;
  Form().SetFileQuestions(&files);
  const std::string saved = SegLibraryPath;
  QAction* library = Form().Action(ActionId::ActionLoadSegLibrary);
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(library->isEnabled());
  library->trigger();
  EXPECT_EQ(files.asked, std::vector<std::string>{"Select Folder"});
  EXPECT_EQ(files.dialogFolder, saved);
  EXPECT_EQ(SegLibraryPath, saved) << "a cancelled choice changed the folder";
  files.pickedFolder = folder_.Str();
  library->trigger();
  EXPECT_EQ(SegLibraryPath, folder_.Str());
  Form().SetFileQuestions(nullptr);
  SegLibraryPath = saved;
}

// "Clip Target" with the camera's target beyond the box clips at the box's nearest end;
// a reset of one axis gives that axis its full extent and keeps the others clipped; the
// status bar shows the clip size in millimetres each time.
TEST_F(View3DWindow, ClipTargetAndResetOfOneAxisShowTheClipSize)
{
  TMeshSurface& box = AddBoxMesh();
  Show3DPage();
  View().Camera().cameraPos.pos = {1000, 0, 0};
  EXPECT_EQ(Form().Action(ActionId::ActionClipTarget)->statusTip(), "Clip around target position.");
  Form().Action(ActionId::ActionClipTarget)->trigger();
  EXPECT_FLOAT_EQ(box.clip[1][0], 300);
  EXPECT_GT(box.clip[0][0], 0);
  EXPECT_LT(box.clip[1][1] - box.clip[0][1], 400);
  auto status = [this] { return Form().TheStatusBar->Panels.at(0)->text().toStdString(); };
  auto size = [&box](int a) { return std::abs(box.clip[1][a] - box.clip[0][a]) / 10; };
  EXPECT_EQ(status(),
            Format("Clip size: x: %.3f y: %.3f z: %.3f (mm)", {size(0), size(1), size(2)}));
  const double clippedY = box.clip[1][1] - box.clip[0][1];

  Form().Action(ActionId::ActionClipResetX)->trigger();
  EXPECT_FLOAT_EQ(box.clip[0][0], -300);
  EXPECT_FLOAT_EQ(box.clip[1][0], 300);
  EXPECT_DOUBLE_EQ(box.clip[1][1] - box.clip[0][1], clippedY);
  EXPECT_EQ(status().rfind("Clip size: x: 60.000 y: ", 0), 0u) << status();
}

// On a selected volume "Clip Target" clips whole voxels a twentieth of the diagonal on each
// side of the target: the 32^3 ball volume about its centre voxel 16 (the world origin),
// h = 0.05 sqrt(3 x 32^2) = 2.77, gives 13 .. 19 on every axis. "Clip Reset X" gives x its
// 32 voxels back; a captured view brings back the volume's visibility, rendering and
// slices, and leaves its clip box.
TEST_F(View3DWindow, VolumeClipTargetResetAndCapturedViewThroughTheWindow)
{
  TRawVolume& volume = AddBallVolume(Form().OpenPatients());
  Show3DPage();
  View().Camera().cameraPos.pos = {0, 0, 0};
  Form().Action(ActionId::ActionClipTarget)->trigger();
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(volume.clip[0][a], 13) << a;
    EXPECT_EQ(volume.clip[1][a], 19) << a;
  }
  const std::string status = Form().TheStatusBar->Panels.at(0)->text().toStdString();
  EXPECT_EQ(status.rfind("Clip size: ", 0), 0u) << status;
  Form().Action(ActionId::ActionClipResetX)->trigger();
  EXPECT_EQ(volume.clip[0][0], 0);
  EXPECT_EQ(volume.clip[1][0], 32);
  EXPECT_EQ(volume.clip[1][1], 19);

  volume.sliceVisibility = {true, false, true};
  volume.sliceTrackPositions = {3, 4, 5};
  Form().CaptureView(2);
  volume.SetVisible(false);
  volume.renderingMode = vrmMIP;
  volume.renderVolumeFlag = false;
  volume.sliceVisibility = {false, false, false};
  volume.sliceTrackPositions = {0, 0, 0};
  Form().Action(ActionId::ActionClipResetAll)->trigger();
  Form().RestoreCapturedView(2, 1);
  EXPECT_TRUE(volume.visible());
  EXPECT_EQ(volume.renderingMode, vrmIso);
  EXPECT_TRUE(volume.renderVolumeFlag);
  EXPECT_EQ(volume.sliceVisibility, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(volume.sliceTrackPositions, (std::array<int32_t, 3>{3, 4, 5}));
  EXPECT_EQ(volume.clip[0][1], 0) << "a captured view leaves the clip box";
  Form().RestoreCapturedView(5, 1);
  EXPECT_TRUE(volume.visible()) << "a slot never captured changes nothing";
}

// "Select In-View Only" flips its check mark and draws nothing.
TEST_F(View3DWindow, SelectInViewOnlyChangesTheCheckMarkButNotThePicture)
{
  AddBoxMesh();
  Show3DPage();
  Settle();
  QAction* facing = Form().Action(ActionId::ActionToggleMeshOutlineFacing);
  ASSERT_TRUE(facing->isChecked()) << "on from the start";
  const int32_t presented = View().PresentCount();
  facing->trigger();
  Settle();
  EXPECT_FALSE(facing->isChecked());
  EXPECT_FALSE(MeshOutlineFacingOnly);
  EXPECT_EQ(View().PresentCount(), presented);
  facing->trigger();
  EXPECT_TRUE(MeshOutlineFacingOnly);
}

// "In View" of the record hides and shows it and marks its patient changed; "In View" of
// the patient hides all of it. Each redraws at once.
TEST_F(View3DWindow, InViewHidesAndShowsTheRecordOrThePatient)
{
  TRawImage& image = AddRedImage(400);
  TQXPatient& patient = *Form().OpenPatients().CurrentPatient;
  Show3DPage();
  const QPoint inside = PixelOf(200, 200);
  ASSERT_TRUE(IsRed(Frame().pixel(inside)));
  patient.Dirty = false;
  const auto trigger = [this](ActionId id) {
    Form().UpdateActionsAndMenus();
    QAction* action = Form().Action(id);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
  };

  trigger(ActionId::ActionInView);
  EXPECT_FALSE(image.visible());
  EXPECT_TRUE(patient.Dirty) << "hiding a record changes its patient";
  EXPECT_EQ(View().PresentedFrame().pixel(inside), qRgb(255, 255, 255));
  trigger(ActionId::ActionInView);
  EXPECT_TRUE(image.visible());
  EXPECT_TRUE(IsRed(View().PresentedFrame().pixel(inside)));

  trigger(ActionId::ActionPatientInView);
  EXPECT_FALSE(patient.Visible);
  EXPECT_TRUE(image.visible());
  EXPECT_EQ(View().PresentedFrame().pixel(inside), qRgb(255, 255, 255));
  trigger(ActionId::ActionPatientInView);
  EXPECT_TRUE(patient.Visible);
  EXPECT_TRUE(IsRed(View().PresentedFrame().pixel(inside)));
}

TEST_F(View3DWindow, TheRulerCrossingsFollowFlipRuler)
{
  AddRedImage(400);
  Show3DPage();
  // A ruler through the image along z: from z = 100 to z = -300, crossing at z = 0.
  Ruler3DPoints = {100, 100, 100, 100, 100, -300};
  Form().Action(ActionId::ActionToggleRulerIntersect)->trigger();
  EXPECT_TRUE(Ruler3DVisible);
  EXPECT_TRUE(Form().ActionRulerView->isChecked());
  ASSERT_EQ(RulerIntersections.size(), 1u);
  EXPECT_NEAR(RulerIntersections[0].distance, 100.0, 1e-9);
  EXPECT_TRUE(ConsoleHasLineStarting("Intersections (mm): 10.000 "));
  Form().Action(ActionId::ActionFlipRuler)->trigger();
  ASSERT_EQ(RulerIntersections.size(), 1u);
  EXPECT_NEAR(RulerIntersections[0].distance, 300.0, 1e-9) << "measured from the new first end";
  EXPECT_TRUE(ConsoleHasLineStarting("Intersections (mm): 30.000 "));
  Form().Action(ActionId::ActionToggleRulerIntersect)->trigger();
  EXPECT_TRUE(RulerIntersections.empty());
}

TEST_F(View3DWindow, ArrowKeysMoveTheSelectedRecordByTheActiveHandle)
{
  TRawImage& image = AddRedImage(40);
  Show3DPage();
  // Keys reach the window only while it is the active one: other test programs share the
  // display and may take the activation between two keys.
  const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    PaintBox()->setFocus();
    ASSERT_TRUE(WaitUntil([this] { return PaintBox()->hasFocus(); }));
    QTest::keyClick(PaintBox(), key, modifiers);
  };
  // Handle 1: along the pivot's x axis (the identity pivot: world x).
  PickedObj3D = 1;
  press(Qt::Key_Right);
  EXPECT_NEAR(image.theMatrix[12], 10.0, 1e-9);
  press(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_NEAR(image.theMatrix[12], -90.0, 1e-9);
  press(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_NEAR(image.theMatrix[12], -89.0, 1e-9) << "Ctrl wins over Shift";
  // No handle active: the key moves nothing.
  PickedObj3D = 0;
  press(Qt::Key_Right);
  EXPECT_NEAR(image.theMatrix[12], -89.0, 1e-9);

  // The position window follows each step.
  Form().Action(ActionId::ActionObjectPos)->trigger();
  auto* xField = Form().findChild<QLineEdit*>(QStringLiteral("XEd"));
  ASSERT_NE(xField, nullptr);
  ASSERT_TRUE(xField->isVisible());
  PickedObj3D = 1;
  press(Qt::Key_Right);
  EXPECT_NEAR(image.theMatrix[12], -79.0, 1e-9);
  EXPECT_NEAR(xField->text().toDouble(), -79.0 / LengthUnitFactor, 1e-3) << xField->text().toStdString();
  Form().findChild<QWidget*>(QStringLiteral("ImagePosDlg"))->hide();
}

// The point p (a row) under the whole-record matrix m.
vectord3 Moved(const TMatrix4d& m, const vectord3& p)
{
  vectord3 out{};
  for (int j = 0; j < 3; ++j) out[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + m[12 + j];
  return out;
}

// p turned by angle (radians) about the line through c along the unit axis d (Rodrigues).
vectord3 Turned(const vectord3& p, const vectord3& c, const vectord3& d, double angle)
{
  const vectord3 v{p[0] - c[0], p[1] - c[1], p[2] - c[2]};
  const vectord3 x{d[1] * v[2] - d[2] * v[1], d[2] * v[0] - d[0] * v[2], d[0] * v[1] - d[1] * v[0]};
  const double along = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
  vectord3 out{};
  for (int k = 0; k < 3; ++k)
    out[k] = c[k] + v[k] * std::cos(angle) + x[k] * std::sin(angle) +
             d[k] * along * (1 - std::cos(angle));
  return out;
}

// Every kind of handle with a turned camera and pivot, so that each axis it takes is a
// different one: camera side +z, up +x, eye +y; pivot at (50, 60, 0) with its x axis along
// +y, y along -x, z along +z; the record unmoved with its clip centre at (20, 10, 0).
TEST_F(View3DWindow, ArrowKeysStepEachHandleAlongItsOwnAxis)
{
  TRawImage& image = AddRedImage(40);
  Show3DPage();
  TGLCameraPos& camera = View().Camera().cameraPos;
  camera.side = {0, 0, 1};
  camera.up = {1, 0, 0};
  camera.eye = {0, 1, 0};
  const TMatrix4d pivot{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 50, 60, 0, 1};
  struct TCase {
    int32_t state;
    Qt::Key key;
    vectord3 shift;  // a translation, or
    vectord3 centre, axis;  // a turn by one degree about this line
  };
  const vectord3 none{0, 0, 0}, o{50, 60, 0}, c{20, 10, 0};
  const TCase cases[] = {
      {2, Qt::Key_Right, {-10, 0, 0}, none, none},  // along the pivot's y
      {2, Qt::Key_Down, none, none, none},  // an axis takes only dx
      {6, Qt::Key_Down, {0, 0, 10}, none, none},  // pivot y-z plane: dy along its z
      {4, Qt::Key_Down, {-10, 0, 0}, none, none},  // pivot x-y plane: dy along its y
      {5, Qt::Key_Right, {0, 10, 0}, none, none},  // pivot x-z plane: dx along its x
      {7, Qt::Key_Right, {0, 0, 10}, none, none},  // the screen: dx along the side
      {7, Qt::Key_Down, {10, 0, 0}, none, none},  // dy along up
      {60, Qt::Key_Right, {0, 0, 10}, none, none},  // the record's x-z plane
      {62, Qt::Key_Down, {10, 0, 0}, none, none},
      {64, Qt::Key_Right, none, none, none},  // the side is not in the x-y plane
      {9, Qt::Key_Right, none, o, {-1, 0, 0}},  // the pivot's y axis
      {12, Qt::Key_Down, none, o, {0, 1, 0}},  // the view axis through the pivot
      {13, Qt::Key_Right, none, c, {0, 0, 1}},  // the screen's horizontal: up x eye
      {14, Qt::Key_Right, none, c, {1, 0, 0}},  // up through the clip centre
      {15, Qt::Key_Right, none, c, {0, 1, 0}},  // eye through the clip centre
      {50, Qt::Key_Right, none, c, {1, 0, 0}},  // the record's own axes
      {51, Qt::Key_Right, none, c, {0, 1, 0}},
      {57, Qt::Key_Right, none, c, {0, 0, 1}},
  };
  const vectord3 probe{30, 35, 7};
  const double degree = M_PI / 180;
  int turnSign = 0;
  const auto step = [&](int32_t state, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    image.theMatrix = MatrixIdentity4x4D();
    image.clip = {{{0, 0, -5}, {40, 20, 5}}};
    PickedObj3D = state;
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    PaintBox()->setFocus();
    ASSERT_TRUE(WaitUntil([this] { return PaintBox()->hasFocus(); }));
    QTest::keyClick(PaintBox(), key, modifiers);
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.state);
    GizmoMatrix = pivot;
    step(t.state, t.key);
    const vectord3 got = Moved(image.theMatrix, probe);
    if (t.axis == none) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], probe[k] + t.shift[k], 1e-4);
      continue;
    }
    const vectord3 plus = Turned(probe, t.centre, t.axis, degree);
    const vectord3 minus = Turned(probe, t.centre, t.axis, -degree);
    const int sign = Distance3D(got, plus) < 1e-3 ? 1 : Distance3D(got, minus) < 1e-3 ? -1 : 0;
    EXPECT_NE(sign, 0) << "not one degree about the handle's line";
    if (turnSign == 0) turnSign = sign;
    EXPECT_EQ(sign, turnSign) << "Right turns every handle the same way";
  }
  EXPECT_EQ(GizmoMatrix, pivot) << "the object is the target: the pivot stays";
  step(7, Qt::Key_Right);
  const QString moved = Form().TheStatusBar->Panels.at(0)->text();
  EXPECT_EQ(moved,
            QStringLiteral("Rx: 0.00 Ry: 0.00 Rz: 0.00 (°) dx: 0.00 dy: 0.00 dz: 1.00 (mm)"));

  // The pivot as the target: a pivot handle moves only the pivot and leaves the status.
  ObjTransformMode = 1;
  step(2, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(image.theMatrix, MatrixIdentity4x4D());
  EXPECT_NEAR(GizmoMatrix[12], 50 - 100, 1e-9);
  EXPECT_NEAR(GizmoMatrix[13], 60, 1e-9);
  EXPECT_EQ(Form().TheStatusBar->Panels.at(0)->text(), moved);
  ObjTransformMode = 0;
  GizmoMatrix = MatrixIdentity4x4D();
  PickedObj3D = 0;
}

}  // namespace

namespace {

TEST_F(View3DWindow, WithMultisamplingTheViewTakesTheHighestCountItsContextOffers)
{
  form_.reset();
  ResetShellGlobals();
  GeneralSettings.multisampleAntialiasing = true;
  form_ = std::make_unique<TMainForm>();
  form_->resize(1000, 800);
  form_->show();
  ASSERT_TRUE(WaitUntil([] { return MainFormShown; }));
  ASSERT_TRUE(OpenGLReady);
  EXPECT_GT(ViewSampleCount, 1) << AntialiasingText;
  EXPECT_NE(AntialiasingText.find("Active: " + std::to_string(ViewSampleCount) + "x MSAA."),
            std::string::npos)
      << AntialiasingText;

  AddRedImage(400);
  Show3DPage();
  EXPECT_TRUE(IsRed(Frame().pixel(PixelOf(200, 200))));
  Bitmap picture;
  ASSERT_TRUE(View().GetOpenGL3D_OffScreen(picture, 640, 480));
  const double scale = 480.0 / (2.0 * Zoom3D);
  EXPECT_TRUE(IsRed(picture.Pixel(int(320 + 200 * scale), int(240 - 200 * scale))));
  EXPECT_EQ(picture.Pixel(5, 5), 0xFFFFFFFFu);
}

// The view's text font follows the "3D View" font setting: the one stored when the window
// opens, and the one chosen with the options dialog's font button, its glyphs made anew.
TEST_F(View3DWindow, TheTextFontFollowsTheStoredFontAndTheOptionsFontButton)
{
  form_.reset();
  ResetShellGlobals();
  View3DSettings.font = {"DejaVu Sans Mono", 40, 1, false, true};
  form_ = std::make_unique<TMainForm>();
  form_->show();
  ASSERT_TRUE(WaitUntil([] { return MainFormShown; }));
  ASSERT_TRUE(OpenGLReady);
  const TOpenGLFont3D& font = View().Font3D();
  EXPECT_EQ(font.name, "DejaVu Sans Mono");
  EXPECT_EQ(font.size, 40);
  EXPECT_EQ(font.style, fsItalic);

  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  auto* options = Form().findChild<TQXOptions*>();
  ASSERT_NE(options, nullptr);
  TOptionsDialogs& dialogs = OptionsDialogs();
  const auto programPick = dialogs.PickFont;
  dialogs.PickFont = [](QWidget*, QFont& chosen, bool) {
    chosen.setFamily(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(30);
    chosen.setBold(true);
    chosen.setItalic(false);
    return true;
  };
  const TGlyphFont* glyphsBefore = font.theHDC.get();
  auto* button = options->findChild<QPushButton*>(QStringLiteral("But3DFont"));
  ASSERT_NE(button, nullptr);
  button->click();
  dialogs.PickFont = programPick;
  EXPECT_EQ(View3DSettings.font.name, "DejaVu Serif");
  EXPECT_EQ(font.name, "DejaVu Serif");
  EXPECT_EQ(font.size, 30);
  EXPECT_EQ(font.style, fsBold);
  EXPECT_NE(font.theHDC.get(), glyphsBefore) << "the glyphs were made with the new face";
  options->CancelBut->click();
  View3DSettings.font = TView3DSettings{}.font;
}

// The volume page's MIP brightness and slice positions redraw the view only where they
// show: brightness on a volume rendered as MIP, a slice position on a shown slice.
TEST_F(View3DWindow, VolumePageChangesRedrawOnlyWhereTheyShow)
{
  TRawVolume& volume = AddBallVolume(Form().OpenPatients());
  volume.sliceVisibility = {false, true, false};
  Show3DPage();
  Form().UpdateRadAuxPages();
  auto* bright = Form().findChild<QSlider*>(QStringLiteral("Detail_MIP_BrightTB"));
  auto* trackX = Form().findChild<QSlider*>(QStringLiteral("Draw3DSliceTrackX"));
  auto* trackY = Form().findChild<QSlider*>(QStringLiteral("Draw3DSliceTrackY"));
  ASSERT_TRUE(bright && trackX && trackY);
  auto redraws = [this](const std::function<void()>& change) {
    const int32_t before = View().PresentCount();
    change();
    return View().PresentCount() > before;
  };
  EXPECT_FALSE(redraws([&] { bright->setValue(bright->value() == 5 ? 6 : 5); }))
      << "an isosurface does not show the MIP brightness";
  volume.renderingMode = vrmMIP;
  EXPECT_TRUE(redraws([&] { bright->setValue(bright->value() == 5 ? 6 : 5); }));
  EXPECT_FALSE(redraws([&] { trackX->setValue(trackX->value() == 3 ? 4 : 3); }))
      << "the x slice is not shown";
  EXPECT_TRUE(redraws([&] { trackY->setValue(trackY->value() == 3 ? 4 : 3); }));
}

}  // namespace

namespace {

// A settings file that keeps a 3D view: the camera looks along x from 700 units away, and
// the view's reference length is 250.
class View3DStoredView : public View3DWindow {
protected:
  void BeforeWindow() override
  {
    std::filesystem::create_directories(std::filesystem::path(SettingsFileName).parent_path());
    std::ofstream(SettingsFileName)
        << "[3D View]\nDefault3DView=1 0 0 0 0 1 0 1 0 0 0 0 0 0 0 700 250\n";
    TestShellLinks().onReadIniSettings = [] { ReadIniSettings(SettingsFileName); };
  }
};

// "Default3DView" is the main 3D camera and the reference length of the 3D aids: the view
// starts with the stored camera and the settings file keeps the camera as it is left.
TEST_F(View3DStoredView, TheViewStartsWithTheStoredCameraAndKeepsItsLast)
{
  const TGLCameraPos& pos = View().Camera().cameraPos;
  EXPECT_EQ(pos.eye, (vector3{1, 0, 0}));
  EXPECT_EQ(pos.up, (vector3{0, 0, 1}));
  EXPECT_EQ(pos.dist, 700.0f);
  EXPECT_EQ(Default3DViewScale, 250.0f);
  View().Camera().cameraPos.dist = 900;
  ASSERT_EQ(WriteProgramSettings(true), 0);
  EXPECT_EQ(IniFile(SettingsFileName).ReadString("3D View", "Default3DView", ""),
            "1 0 0 0 0 1 0 1 0 0 0 0 0 0 0 900 250");
}

}  // namespace
