// The label tools of the 3D view on a ball volume with the start camera: the paintbrush
// paints the voxels about the surface point a ray through the pixel meets, a seed grows
// the ball, the Area Select outline takes the columns of voxels it encloses, each as one
// label undo step, and none takes a point on the background.

#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <tuple>

#include "ui/volume/segment_form.h"
#include "view3d_window_fixture.h"

namespace {

class LabelTools3D : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    volume_ = &AddBallVolume(Form().OpenPatients());
    ASSERT_TRUE(volume_->AddLabels());
    volume_->SetUndoMode(true);
    Show3DPage();
  }
  void TearDown() override
  {
    Current2DTool = 0;
    BrushSizeX = BrushSizeY = BrushSizeZ = 1;
    BrushShape = 0;
    View3DWindow::TearDown();
  }
  // The labelled voxels (voxel coordinates).
  TV3Array Labelled()
  {
    TV3Array voxels;
    volume_->ExportSelectedVoxels(voxels);
    return voxels;
  }
  // The voxel of the ball's grid under a world coordinate (voxel i at 20 i - 320).
  static int VoxelOf(double world) { return int(std::floor((world + 320) / 20)); }

  TRawVolume* volume_ = nullptr;
};

TEST_F(LabelTools3D, ThePaintbrushPaintsAboutTheSurfacePointAsOneUndoStep)
{
  ChooseTool("ActionLabelBrush", 14);
  BrushShape = 1;  // a box of 3 x 3 x 3 voxels
  BrushSizeX = BrushSizeY = BrushSizeZ = 1;

  Click(Qt::RightButton, PixelOf(0, 300));
  EXPECT_TRUE(Labelled().empty()) << "the background was painted";
  EXPECT_FALSE(BrushCursorShown);

  // At world (50, 30) the ray meets the ball's isosurface on its near side (z > 0).
  Click(Qt::RightButton, PixelOf(50, 30));
  const TV3Array voxels = Labelled();
  ASSERT_EQ(voxels.size(), 27u);
  for (const vector3& v : voxels) {
    EXPECT_LE(std::abs(v[0] - VoxelOf(50)), 1);
    EXPECT_LE(std::abs(v[1] - VoxelOf(30)), 1);
    EXPECT_GT(v[2], 16) << "painted on the far side";
  }
  // The whole stroke goes back in one step; Shift erases.
  const QPoint from = PixelOf(-60, 0), to = PixelOf(60, 0);
  Drag(Qt::RightButton, from, to, {}, 12);
  const size_t stroke = Labelled().size();
  EXPECT_GT(stroke, 27u * 3);
  volume_->PopLabels();
  EXPECT_EQ(Labelled().size(), 27u);
  Click(Qt::RightButton, PixelOf(50, 30), Qt::ShiftModifier);
  EXPECT_TRUE(Labelled().empty());
}

// While the paintbrush is held its reach shows in green at the painted point: the voxels it
// takes and half a voxel more (a brush of size 1 reaches 1.5 voxels, 30 world units). The
// strokes erase (Shift), so that no painted label colours the picture; the view is zoomed
// in to 3 pixels per world unit or more.
TEST_F(LabelTools3D, ThePaintbrushShowsItsReachWhileHeld)
{
  ChooseTool("ActionLabelBrush", 14);
  BrushSizeX = BrushSizeY = BrushSizeZ = 1;
  const float zoom = Zoom3D;
  Zoom3D = 100;
  // Whether a pixel within two of p passes.
  const auto near = [](const QImage& frame, QPoint p, const std::function<bool(QRgb)>& passes) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (passes(frame.pixel(p + QPoint(dx, dy)))) return true;
    return false;
  };
  const QImage before = Frame();
  const QPoint at = PixelOf(50, 30);

  // The round brush: the ball's surface seen through a translucent green ellipsoid within
  // the reach (the old yellow box of the brush size drew nothing there but its edges) and
  // untouched beyond it.
  BrushShape = 0;
  Press(Qt::RightButton, at, Qt::ShiftModifier);
  ASSERT_TRUE(BrushCursorShown);
  QImage frame = Frame();
  for (const QPoint p : {at, PixelOf(70, 30), PixelOf(50, 10)}) {
    const QRgb c = frame.pixel(p);
    EXPECT_NE(c, before.pixel(p)) << "nothing drawn within the reach";
    EXPECT_GT(qGreen(c), std::max(qRed(c), qBlue(c)) + 100) << std::hex << c;
  }
  for (const QPoint p : {PixelOf(90, 30), PixelOf(50, -10)})
    EXPECT_EQ(frame.pixel(p), before.pixel(p)) << "drawn beyond the brush's reach";
  QTest::mouseRelease(PaintBox(), Qt::RightButton, Qt::ShiftModifier, at);
  EXPECT_EQ(Frame().pixel(at), before.pixel(at)) << "the cursor stayed after the stroke";

  // The square brush: the edges of its box in (0, 0.8, 0), 30 world units either side.
  const auto boxGreen = [](QRgb c) {
    return qRed(c) < 8 && qBlue(c) < 8 && qGreen(c) > 190 && qGreen(c) < 220;
  };
  BrushShape = 1;
  Press(Qt::RightButton, at, Qt::ShiftModifier);
  frame = Frame();
  EXPECT_TRUE(near(frame, PixelOf(80, 30), boxGreen));
  EXPECT_TRUE(near(frame, PixelOf(20, 30), boxGreen));
  EXPECT_FALSE(near(frame, PixelOf(70, 30), boxGreen)) << "the box lies inside the reach";
  QTest::mouseRelease(PaintBox(), Qt::RightButton, Qt::ShiftModifier, at);
  EXPECT_TRUE(Labelled().empty());
  Zoom3D = zoom;
}

// Hovering with the paintbrush over the volume shows its reach at the surface point under
// the mouse and paints nothing; over the background the reach goes.
TEST_F(LabelTools3D, ThePaintbrushShowsItsReachWhileHovering)
{
  ChooseTool("ActionLabelBrush", 14);
  BrushShape = 0;
  BrushSizeX = BrushSizeY = BrushSizeZ = 1;
  const float zoom = Zoom3D;
  Zoom3D = 100;
  const QImage before = Frame();
  const QPoint at = PixelOf(50, 30);
  Hover(at);
  ASSERT_TRUE(BrushCursorShown);
  EXPECT_NEAR(BrushCursorPos[0], 50, 10);
  EXPECT_NEAR(BrushCursorPos[1], 30, 10);
  EXPECT_GT(BrushCursorPos[2], 0) << "the reach stands on the far side";
  const QRgb c = Frame().pixel(at);
  EXPECT_GT(qGreen(c), std::max(qRed(c), qBlue(c)) + 100) << std::hex << c;
  EXPECT_TRUE(Labelled().empty()) << "hovering painted";
  Hover(PixelOf(0, 300));
  EXPECT_FALSE(BrushCursorShown);
  EXPECT_EQ(Frame().pixel(at), before.pixel(at)) << "the reach stayed over the background";
  Zoom3D = zoom;
}

// A right click on the light-direction image is no stroke of the paintbrush: no label
// undo step is pushed.
TEST_F(LabelTools3D, ARightClickOnTheLightImageIsNoStroke)
{
  ChooseTool("ActionLabelBrush", 14);
  auto* image = Form().findChild<QWidget*>(QStringLiteral("LightDirIm"));
  ASSERT_NE(image, nullptr);
  const int32_t label = volume_->currentLabel;
  QTest::mouseClick(image, Qt::RightButton, {}, QPoint(5, 5));
  if (auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuLightDir"))) menu->hide();
  EXPECT_EQ(volume_->currentLabel, label);
  EXPECT_FALSE(MouseDown3D);
}

TEST_F(LabelTools3D, ASeedGrowsTheBallAndTheBackgroundGrowsNothing)
{
  int32_t ball = 0;
  for (int z = 0; z < 32; ++z)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ball += (x - 16) * (x - 16) + (y - 16) * (y - 16) + (z - 16) * (z - 16) <= 100;
  volume_->volThresholds = {1000, 3000};
  ChooseTool("ActionRGThreshold", 15);
  Click(Qt::RightButton, PixelOf(0, 300));
  EXPECT_EQ(volume_->CountLabels(), 0);
  // The surface point above voxel column (16, 16) lies in its top ball voxel (16, 16, 26).
  Click(Qt::RightButton, PixelOf(10, 10));
  EXPECT_EQ(volume_->CountLabels(), ball);
  volume_->PopLabels();
  EXPECT_EQ(volume_->CountLabels(), 0) << "the seed is not one undo step";

  // Each other way of growing takes some of the ball from the same seed, as one step.
  const std::pair<const char*, int32_t> tools[] = {{"ActionRGThresholdGrad", 16},
                                                   {"ActionRGStats", 17},
                                                   {"ActionRGSurface", 18},
                                                   {"ActionRGMaxGrad", 19}};
  for (const auto& [action, tag] : tools) {
    ChooseTool(action, tag);
    Click(Qt::RightButton, PixelOf(10, 10));
    EXPECT_GT(volume_->CountLabels(), 0) << action;
    volume_->PopLabels();
    EXPECT_EQ(volume_->CountLabels(), 0) << action;
  }
}

TEST_F(LabelTools3D, TheOutlineSelectsTheEnclosedColumnsOnTheSideOfTheClick)
{
  ChooseTool("ActionVolAreaSelect", 20);
  // A square over world -110..110: the voxel columns at -100, -80, ..., 100.
  const QPoint corners[] = {PixelOf(-110, -110), PixelOf(110, -110), PixelOf(110, 110),
                            PixelOf(-110, 110)};
  Click(Qt::RightButton, corners[0]);
  Click(Qt::RightButton, corners[0]);
  EXPECT_EQ(AreaOutline.size(), 1u) << "a repeated point was added";
  Click(Qt::RightButton, corners[1]);
  // Two points select nothing and stay.
  Click(Qt::RightButton, PixelOf(0, 0), Qt::ControlModifier);
  EXPECT_EQ(volume_->CountLabels(), 0);
  EXPECT_EQ(AreaOutline.size(), 2u);
  Click(Qt::RightButton, corners[2]);
  Click(Qt::RightButton, corners[3]);
  // In view coordinates 0..10000 with y upwards.
  const double w = PaintBox()->width(), h = PaintBox()->height();
  EXPECT_NEAR(AreaOutline[0][0], corners[0].x() * 10000 / w, 1e-3);
  EXPECT_NEAR(AreaOutline[0][1], (h - corners[0].y()) * 10000 / h, 1e-3);

  // Ctrl inside the outline selects the inside, every voxel of the enclosed columns.
  Click(Qt::RightButton, PixelOf(0, 0), Qt::ControlModifier);
  EXPECT_EQ(volume_->CountLabels(), 11 * 11 * 32);
  EXPECT_TRUE(AreaOutline.empty());
  EXPECT_EQ(PreviousAreaOutline.size(), 4u);
  // Shift outside a new outline deselects outside it: the centre column stays.
  for (const QPoint& p : {PixelOf(-10, -10), PixelOf(10, -10), PixelOf(10, 10), PixelOf(-10, 10)})
    Click(Qt::RightButton, p);
  Click(Qt::RightButton, PixelOf(300, 300), Qt::ShiftModifier);
  EXPECT_EQ(volume_->CountLabels(), 32);
  volume_->PopLabels();
  EXPECT_EQ(volume_->CountLabels(), 11 * 11 * 32);
}

// On a mesh the outline selects the vertices whose projection it encloses (the box seen from
// above: the four corners at x = 300), in the mesh's active selection group; a
// Shift-click on the far side of a new outline deselects them again.
TEST_F(View3DWindow, TheAreaSelectOutlineSelectsTheEnclosedVerticesOfTheSelectedMesh)
{
  TMeshSurface& mesh = AddBoxMesh();
  Show3DPage();
  OutlineSelectsVertices = true;
  ChooseTool("ActionVolAreaSelect", 20);
  auto outline = [this](double x0, double x1) {
    for (const QPoint& p :
         {PixelOf(x0, -250), PixelOf(x1, -250), PixelOf(x1, 250), PixelOf(x0, 250)})
      Click(Qt::RightButton, p);
  };
  auto selected = [&mesh] {
    std::vector<float> xs;
    for (const TMeshVertex& v : mesh.vertices)
      if (v.bitFlag & 1) xs.push_back(v.x);
    return xs;
  };
  outline(100, 400);
  Click(Qt::RightButton, PixelOf(250, 0), Qt::ControlModifier);
  EXPECT_EQ(selected(), std::vector<float>(4, 300.0f));
  EXPECT_TRUE(AreaOutline.empty());
  // Outside a new outline round the left half: the right corners are outside it.
  outline(-400, -100);
  Click(Qt::RightButton, PixelOf(250, 0), Qt::ShiftModifier);
  EXPECT_TRUE(selected().empty());
  OutlineSelectsVertices = false;
}

}  // namespace

namespace {

// The image paintbrush selects the pixels about the point of the image under the mouse;
// the background selects nothing.
TEST_F(View3DWindow, ThePaintbrushSelectsTheImagePixelsUnderTheMouse)
{
  TRawImage& image = AddRedImage(400);
  Show3DPage();
  ChooseTool("ActionLabelBrush", 14);
  Click(Qt::RightButton, PixelOf(-200, -200));
  EXPECT_FALSE(image.HasSelection());

  const QPoint pixel = PixelOf(100, 300);
  Click(Qt::RightButton, pixel);
  TV2WordArray selected;
  image.SelectionCoords(selected);
  ASSERT_FALSE(selected.empty());
  double cx = 0, cy = 0;
  for (const auto& p : selected) cx += p[0], cy += p[1];
  cx /= double(selected.size());
  cy /= double(selected.size());
  // The centre of the clicked window pixel on the image, rounded to an image pixel.
  const double w = PaintBox()->width(), h = PaintBox()->height();
  const double s = 2.0 * Zoom3D / std::min(w, h);
  const vectord3 expected =
      MatrixTransformPoint3D({(pixel.x() + 0.5 - w / 2) * s, (h / 2 - pixel.y() - 0.5) * s, 0},
                             MatrixInverse4x4D(image.theMatrix));
  EXPECT_NEAR(cx, expected[0], 0.5 + 1e-9);
  EXPECT_NEAR(cy, expected[1], 0.5 + 1e-9);
  Current2DTool = 0;
}

}  // namespace

namespace {

// A volume opened without labels: choosing a label tool allocates them, says so on the
// console and shows the segmentation window on the tool's page, so the first stroke,
// seed or outline already selects.
class LabelToolsWithoutLabels : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    volume_ = &AddBallVolume(Form().OpenPatients());
    ASSERT_FALSE(volume_->HasLabels);
    Show3DPage();
  }
  void TearDown() override
  {
    Current2DTool = 0;
    View3DWindow::TearDown();
  }
  // The segmentation window's page shown, empty while the window is hidden.
  QString SegmentationPage()
  {
    TSegmentForm* window = Form().SegmentForm;
    if (!window || !window->isVisible()) return {};
    return window->PgCtrl->currentWidget()->objectName();
  }

  TRawVolume* volume_ = nullptr;
};

TEST_F(LabelToolsWithoutLabels, ThePaintbrushAllocatesTheLabelsAndPaints)
{
  ChooseTool("ActionLabelBrush", 14);
  EXPECT_TRUE(volume_->HasLabels);
  EXPECT_TRUE(ConsoleHasLineStarting("Memory for segmentation of volume allocated."));
  EXPECT_EQ(SegmentationPage(), QStringLiteral("TabManual"));
  EXPECT_EQ(Form().SegmentForm->theVol.get(), volume_);
  Click(Qt::RightButton, PixelOf(50, 30));
  EXPECT_GT(volume_->CountLabels(), 0);
}

TEST_F(LabelToolsWithoutLabels, EachSeedToolTurnsToItsPageAndGrows)
{
  volume_->volThresholds = {1000, 3000};
  const std::tuple<const char*, int32_t, const char*> tools[] = {
      {"ActionRGThreshold", 15, "TabRegionGThresh"},
      {"ActionRGThresholdGrad", 16, "TabRegionGThreshGrad"},
      {"ActionRGStats", 17, "TabRegionGStat"},
      {"ActionRGSurface", 18, "TabRegionGSurface"},
      {"ActionRGMaxGrad", 19, "TabMaxGrad"}};
  for (const auto& [action, tag, page] : tools) {
    ChooseTool(action, tag);
    EXPECT_EQ(SegmentationPage(), QLatin1String(page)) << action;
  }
  ChooseTool("ActionRGThreshold", 15);
  Click(Qt::RightButton, PixelOf(10, 10));
  EXPECT_GT(volume_->CountLabels(), 0);
}

TEST_F(LabelToolsWithoutLabels, AreaSelectAllocatesTheLabelsAndSelects)
{
  ChooseTool("ActionVolAreaSelect", 20);
  EXPECT_TRUE(volume_->HasLabels);
  EXPECT_FALSE(SegmentationPage().isEmpty()) << "the segmentation window is not shown";
  for (const QPoint& p : {PixelOf(-110, -110), PixelOf(110, -110), PixelOf(110, 110),
                          PixelOf(-110, 110)})
    Click(Qt::RightButton, p);
  Click(Qt::RightButton, PixelOf(0, 0), Qt::ControlModifier);
  EXPECT_EQ(volume_->CountLabels(), 11 * 11 * 32);
}

// Tools that do not edit labels leave a volume without them.
TEST_F(LabelToolsWithoutLabels, OtherToolsAllocateNothing)
{
  ChooseTool("ActionRuler", 6);
  EXPECT_FALSE(volume_->HasLabels);
  EXPECT_TRUE(SegmentationPage().isEmpty());
}

}  // namespace
