// The plot's paint box, options window and exports in a small window of their own on a
// real off-screen OpenGL 3.3 context: what the window draws, picks and writes.

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

#include "framework/program/program_folders.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "framework/widgets/task_message.h"
#include "image/processing/colour_maps.h"
#include "image/widgets/paint_box.h"
#include "platform/bitmap.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitives/vertex_primitives.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"
#include "stats/plot/plot_eps.h"
#include "stats/plot/plot_fixture.h"
#include "stats/plot/plot_volume.h"
#include "stats/widgets/plot/plot_export_commands.h"
#include "stats/widgets/plot/plot_options_form.h"
#include "stats/widgets/plot/plot_view.h"

namespace {

constexpr int kW = 600, kH = 400;

bool Same(const TPlotColor& a, const TPlotColor& b)
{
  return a.rgbtRed == b.rgbtRed && a.rgbtGreen == b.rgbtGreen && a.rgbtBlue == b.rgbtBlue;
}

// An off-screen context drawing render panes as the main window's does.
class TOffscreenTarget {
public:
  TOffscreenTarget()
  {
    InitRenderFoundation();
    if (!GLLoadLibrary()) throw std::runtime_error("no OpenGL library");
    dc_ = GLCreateOffscreenSurface(kW, kH);
    std::string error;
    rc_ = dc_ ? GLCreateContext(dc_, TGLContextRequest{}, nullptr, error) : nullptr;
    if (!rc_) throw std::runtime_error("no OpenGL context (run under xvfb-run -a): " + error);
    GLActivateContext(dc_, rc_);
    if (const std::string errors = BuildShaderPrograms(); !errors.empty()) throw std::runtime_error(errors);
    GLDeactivateContext();
  }
  ~TOffscreenTarget()
  {
    GLActivateContext(dc_, rc_);
    DeleteShaderPrograms();
    GLDeactivateContext();
    GLDestroyContext(rc_);
    GLFreeSurface(dc_);
    FinalizeRenderFoundation();
  }
  bool RenderPane(int w, int h, bool, const std::function<void()>& draw, Bitmap& picture)
  {
    if (w > kW || h > kH) return false;
    GLActivateContext(dc_, rc_);
    glViewport(0, 0, w, h);
    draw();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    GLDeactivateContext();
    picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        picture.SetPixel(x, y, 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2]);
      }
    ++panes;
    return true;
  }
  int panes = 0;

private:
  HDC dc_ = nullptr;
  HGLRC rc_ = nullptr;
};

class PlotWindowTest : public ::testing::Test, public TPlotFixture {
protected:
  void SetUp() override
  {
    PlotSettings() = TPlotSettings();
    // Flat markers show their colours exactly (solids are lit).
    PlotSettings().groupFlat.fill(true);
    target = std::make_unique<TOffscreenTarget>();
    TPlotViewHost host;
    host.gather = [this](TPlotData& d) {
      d.source = source;
      d.titles = {"PC 1", "PC 2", "PC 3"};
      return true;
    };
    host.renderPane = [this](int w, int h, bool picking, const std::function<void()>& draw,
                             Bitmap& b) { return target->RenderPane(w, h, picking, draw, b); };
    host.showHint = [this](int32_t pick, const std::string& t1, const std::string&) {
      hints.emplace_back(pick, t1);
    };
    host.plotDirty = &dirty;
    host.plotZoom = &zoom;
    host.zoomPlotBy = [this](double r) { zoom = std::clamp(zoom * static_cast<float>(1 + r), 50.0f, 3000.0f); };
    window.setLayout(new QVBoxLayout);
    window.layout()->setContentsMargins(0, 0, 0, 0);
    view = new TPlotView(host, &window);
    view->setFixedSize(kW, kH);
    window.layout()->addWidget(view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->DrawPlotDisplay();
    ASSERT_NE(view->Layout(), nullptr);
  }

  // The centre pixel of row r's marker, and whether another marker overlaps it there.
  QPoint PixelOfRow(size_t r) const
  {
    const vector3 p = view->Layout()->PlotPoint(table.PCScoresData[r], source.axes);
    return view->PixelOf(p).toPoint();
  }
  bool Crowded(size_t r) const
  {
    for (size_t o = 0; o < table.Count(); ++o)
      if (o != r && (PixelOfRow(o) - PixelOfRow(r)).manhattanLength() < 8) return true;
    return false;
  }
  static bool Near(QRgb c, const TPlotColor& t)
  {
    return std::abs(qRed(c) - t.rgbtRed) < 4 && std::abs(qGreen(c) - t.rgbtGreen) < 4 &&
           std::abs(qBlue(c) - t.rgbtBlue) < 4;
  }

  std::unique_ptr<TOffscreenTarget> target;
  bool dirty = true;
  float zoom = 800;
  QWidget window;
  TPlotView* view = nullptr;
  std::vector<std::pair<int32_t, std::string>> hints;
};

TEST_F(PlotWindowTest, SpecimensShowInTheirGroupColourAndEpsPutsThemAtTheSamePixels)
{
  PlotSettings().groupSize.fill(12);
  dirty = true;
  view->DrawPlotDisplay();
  const QImage& screen = view->Picture();
  const auto dir = std::filesystem::temp_directory_path() / ("plot_window_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  view->SaveEPS((dir / "plot.eps").string());
  const std::string png = (dir / "page.png").string();
  ASSERT_EQ(std::system(("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=png16m -r72 -g600x400 -sOutputFile=" +
                         png + " " + (dir / "plot.eps").string() + " > /dev/null 2>&1").c_str()),
            0);
  const QImage page(QString::fromStdString(png));
  std::filesystem::remove_all(dir);
  ASSERT_EQ(page.size(), screen.size());
  int checked = 0;
  for (size_t r = 0; r < table.Count(); ++r) {
    if (Crowded(r)) continue;
    const QPoint at = PixelOfRow(r);
    const TPlotColor c = PlotSettings().groupColor[table.GroupsData[r]];
    SCOPED_TRACE(r);
    EXPECT_TRUE(Near(screen.pixel(at), c)) << std::hex << screen.pixel(at);
    EXPECT_TRUE(Near(page.pixel(at), c)) << std::hex << page.pixel(at);
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

// A move of the mouse without a button.
void Hover(QWidget* w, const QPoint& at)
{
  QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

TEST_F(PlotWindowTest, HoverPicksSpecimensAndAveragesAndShowsTheirHints)
{
  PlotSettings().groupSize.fill(8);
  dirty = true;
  view->DrawPlotDisplay();
  size_t row = 0;
  while (Crowded(row)) ++row;
  Hover(view, PixelOfRow(row));
  EXPECT_EQ(view->plotHoverPick, static_cast<int32_t>(row) + 1);
  EXPECT_EQ(view->HintText().toStdString(),
            "Data point " + std::to_string(row + 1) + "\nName: Specimen " + std::to_string(row + 1));
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.back().first, static_cast<int32_t>(row) + 1);

  // The average of group 2 is drawn over its specimens.
  const QPoint mean = view->PixelOf(view->Layout()->groupMean[2]).toPoint();
  Hover(view, mean);
  EXPECT_EQ(view->plotHoverPick, static_cast<int32_t>(table.Count()) + 2 + 2);
  EXPECT_EQ(view->HintText(), "Average of Group: 2");
  EXPECT_EQ(hints.back().first, -3);

  Hover(view, QPoint(3, 3));
  EXPECT_EQ(view->plotHoverPick, 0);
}

TEST_F(PlotWindowTest, MouseTurnsAndZoomsTheView)
{
  const vector3 eye = view->Camera().cameraPos.eye;
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(view, QPoint(140, 100));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(140, 100));
  EXPECT_NE(view->Camera().cameraPos.eye, eye);

  // Ctrl-dragging 10 pixels to the right makes the zoom extent 10 % smaller.
  QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
  QMouseEvent move(QEvent::MouseMove, QPointF(110, 100), view->mapToGlobal(QPointF(110, 100)),
                   Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, QPoint(110, 100));
  EXPECT_NEAR(zoom, 720, 1e-3);
}

// Shift with the left button, or the middle button alone, moves the view by 2 zoom per
// panel side; Alt with the left button rolls it about the line of sight.
TEST_F(PlotWindowTest, MouseMovesAndRollsTheView)
{
  const auto drag = [this](Qt::MouseButton button, Qt::KeyboardModifiers keys, int dx) {
    QTest::mousePress(view, button, keys, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(100 + dx, 100),
                     view->mapToGlobal(QPointF(100 + dx, 100)), Qt::NoButton, button, keys);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, button, keys, QPoint(100 + dx, 100));
  };
  const float step = 2 * zoom / float(std::min(view->width(), view->height()));
  const TGLCameraPos start = view->Camera().cameraPos;
  const auto expectMovedBy = [&](float pixels) {
    for (size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(view->Camera().cameraPos.pos[i], start.pos[i] - pixels * step * start.side[i],
                  1e-3);
  };
  drag(Qt::LeftButton, Qt::ShiftModifier, 10);
  expectMovedBy(10);
  drag(Qt::MiddleButton, Qt::NoModifier, 10);
  expectMovedBy(20);
  EXPECT_EQ(view->Camera().cameraPos.eye, start.eye);  // moved, not turned

  drag(Qt::LeftButton, Qt::AltModifier, 20);  // 20 / 200 radians about the eye
  const TGLCameraPos& rolled = view->Camera().cameraPos;
  EXPECT_EQ(rolled.eye, start.eye);
  EXPECT_NEAR(rolled.up[0] * start.up[0] + rolled.up[1] * start.up[1] + rolled.up[2] * start.up[2],
              std::cos(0.1), 1e-5);
}

TEST_F(PlotWindowTest, OptionsApplyAtOnceAndSizesAreKeptInTheirRange)
{
  int prepared = 0;
  TPCAPlotOptionsForm form(TPlotOptionsHost{[&](bool prepare, bool) {
    if (prepare) {
      dirty = true;
      ++prepared;
    }
    view->DrawPlotDisplay();
  }});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Hiding a group refreshes the statistics.
  auto* visible = form.findChild<QCheckBox*>("VisibleCB1");
  ASSERT_NE(visible, nullptr);
  visible->click();
  EXPECT_FALSE(PlotSettings().groupVisible[1]);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(view->Layout()->groupCount[1], 0);

  // Typed sizes are kept in 2..40 at once, the text as typed until the edit is left; an
  // emptied edit counts as 2; letters are not taken.
  auto* size = form.findChild<QLineEdit*>("GSize0");
  ASSERT_NE(size, nullptr);
  size->setFocus();
  size->selectAll();
  QTest::keyClicks(size, "45");
  EXPECT_EQ(PlotSettings().groupSize[0], 40);
  EXPECT_EQ(size->text(), "45");
  Q_EMIT size->editingFinished();
  EXPECT_EQ(size->text(), "40");
  QTest::keyClicks(size, "x");
  EXPECT_EQ(size->text(), "40");
  size->clear();
  Q_EMIT size->editingFinished();
  EXPECT_EQ(PlotSettings().groupSize[0], 2);
  EXPECT_EQ(size->text(), "2");

  // Hints: the short text shows over the control, the long one in the status line.
  auto* panel = form.findChild<QWidget*>("PanelBackPlaneColor1");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->toolTip(), "Colour");
  EXPECT_EQ(panel->statusTip(), "Click here to change the colour.");
  auto* current = form.findChild<QCheckBox*>("CurrentVisibleCB");
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->toolTip(), "Visible");
  EXPECT_EQ(current->statusTip(), "Set visibility of the frame position in movie.");
  EXPECT_EQ(form.findChild<QCheckBox*>("G2dCB3")->statusTip(), "Toggle between 2D and 3D mode.");
  auto* close = form.findChild<QPushButton*>("OKBut");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), "Close");
  close->click();
  EXPECT_FALSE(form.isVisible());
}

// The options window's colour panels, line widths, size arrows, keyframe row and colour
// map reach the settings, and the panels' colours the picture.
TEST_F(PlotWindowTest, OptionsPanelsWidthsArrowsKeyframesAndColourMap)
{
  const auto dir = std::filesystem::temp_directory_path() / ("plot_maps_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string savedRendering = RenderingFolder;
  RenderingFolder = dir.string() + "/";
  {
    // A map file of reds: red rises with the entry, no green or blue.
    std::ofstream lut(dir / "reds.LUT", std::ios::binary);
    for (int channel = 0; channel < 3; ++channel)
      for (int i = 0; i < 256; ++i) lut.put(char(channel == 0 ? i : 0));
  }
  if (!SharedColorDialog) CreateSharedColorDialog();
  PlotSettings().groupSize.fill(12);
  TPCAPlotOptionsForm form(TPlotOptionsHost{[&](bool prepare, bool) {
    if (prepare) dirty = true;
    view->DrawPlotDisplay();
  }});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // The first showing loads the start map by its name.
  TLutArray batlow{};
  ASSERT_TRUE(IncludedColorMap(7, batlow));
  EXPECT_EQ(PlotSettings().colorMapName, IncludedColorMapName(7));
  for (int k : {0, 128, 255}) EXPECT_TRUE(Same(PlotSettings().colorMap[k], batlow[k])) << k;

  // A marker colour panel: the colour dialog's choice colours the group's markers.
  size_t r = 0;
  while (r < table.Count() && Crowded(r)) ++r;
  ASSERT_LT(r, table.Count());
  const int g = table.GroupsData[r];
  auto* panel = form.findChild<TColorPanel*>("Panel" + QString::number(g));
  ASSERT_NE(panel, nullptr);
  WhenModalShown([](QWidget* dialog) {
    auto* colours = qobject_cast<QColorDialog*>(dialog);
    ASSERT_NE(colours, nullptr);
    colours->setCurrentColor(QColor(10, 200, 30));
    QMetaObject::invokeMethod(colours, "accept", Qt::QueuedConnection);
  });
  QTest::mouseClick(panel, Qt::LeftButton);
  EXPECT_TRUE(Near(qRgb(10, 200, 30), PlotSettings().groupColor[g]));
  EXPECT_TRUE(Near(view->Picture().pixel(PixelOfRow(r)), PlotRGB(10, 200, 30)));
  // The group's marker list draws its shapes in the new colour: the square's centre.
  auto* markers = form.findChild<QComboBox*>("ComboBox" + QString::number(g));
  const QImage square = markers->itemIcon(1).pixmap(15, 15).toImage();
  EXPECT_EQ(square.pixelColor(7, 7), QColor(10, 200, 30));

  // A completely transparent choice is taken, with the warning at the clicked panel.
  TMyBalloonTip balloon;
  TMyBalloonTip* const savedBalloon = std::exchange(BalloonTip, &balloon);
  auto* axes = form.findChild<TColorPanel*>("AxesLineColorP");
  ASSERT_NE(axes, nullptr);
  WhenModalShown([](QWidget* dialog) {
    auto* colours = qobject_cast<QColorDialog*>(dialog);
    ASSERT_NE(colours, nullptr);
    colours->setOption(QColorDialog::ShowAlphaChannel, true);
    colours->setCurrentColor(QColor(40, 50, 60, 0));
    QMetaObject::invokeMethod(colours, "accept", Qt::QueuedConnection);
  });
  QTest::mouseClick(axes, Qt::LeftButton);
  SharedColorDialog->setOption(QColorDialog::ShowAlphaChannel, false);
  EXPECT_EQ(balloon.ti.text, QStringLiteral("Colour is completely transparent and may not show."));
  EXPECT_EQ(balloon.ti.hwnd, axes);
  EXPECT_EQ(PlotSettings().axesColor.rgbtRed, 40);
  EXPECT_EQ(PlotSettings().axesColor.rgbtBlue, 60);
  EXPECT_TRUE(Near(qRgb(10, 200, 30), PlotSettings().groupColor[g]));  // read back unchanged
  balloon.Close();
  BalloonTip = savedBalloon;

  // Widths, the size arrows and the keyframe row.
  form.findChild<QComboBox*>("AxesLineWidthCB")->setCurrentIndex(2);
  EXPECT_EQ(PlotSettings().axesLineWidth, 3);
  auto* arrows = form.findChild<QScrollBar*>("GSizeUD0");
  ASSERT_NE(arrows, nullptr);
  arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(form.findChild<QLineEdit*>("GSize0")->text(), "13");
  EXPECT_EQ(PlotSettings().groupSize[0], 13);
  // After typing, the arrows step from the typed size (the edit keeps the focus).
  auto* size0 = form.findChild<QLineEdit*>("GSize0");
  size0->setFocus();
  size0->selectAll();
  QTest::keyClicks(size0, "20");
  arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(size0->text(), "21");
  EXPECT_EQ(PlotSettings().groupSize[0], 21);
  form.findChild<QComboBox*>("KeyframeShapeCB")->setCurrentIndex(3);
  form.findChild<QRadioButton*>("Markers2D3DRG0")->click();
  form.findChild<QSlider*>("MarkerSizeTB")->setValue(20);
  EXPECT_EQ(PlotSettings().keyframeMarker, 3);
  EXPECT_TRUE(PlotSettings().frameMarkersFlat);
  EXPECT_EQ(PlotSettings().frameMarkerSize, 20);

  // The map file follows the built-in maps; flipping reverses it; "Save..." writes it.
  auto* maps = form.findChild<QComboBox*>("LUTComboBox");
  ASSERT_EQ(maps->count(), IncludedColorMapCount() + 1);
  EXPECT_EQ(maps->itemText(maps->count() - 1), "reds.LUT");
  maps->setCurrentIndex(maps->count() - 1);
  EXPECT_EQ(PlotSettings().colorMapName, "reds.LUT");
  EXPECT_TRUE(Same(PlotSettings().colorMap[255], PlotRGB(255, 0, 0)));
  form.findChild<QPushButton*>("FlipBut")->click();
  EXPECT_TRUE(Same(PlotSettings().colorMap[0], PlotRGB(255, 0, 0)));
  const QString png = QString::fromStdString((dir / "map.png").string());
  AnswerModals([&] { form.findChild<QPushButton*>("SaveLUTBut")->click(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) ChooseFile(*chooser, png);
               });
  const QImage saved(png);
  ASSERT_EQ(saved.size(), QSize(256, 1));
  for (int k : {0, 100, 255}) EXPECT_EQ(qRed(saved.pixel(k, 0)), 255 - k) << k;
  EXPECT_EQ(qGreen(saved.pixel(0, 0)), 0);
  // Showing again chooses the map by its name and loads it unflipped.
  form.LoadSettings();
  EXPECT_TRUE(Same(PlotSettings().colorMap[255], PlotRGB(255, 0, 0)));

  RenderingFolder = savedRendering;
  std::filesystem::remove_all(dir);
}

// A colour-map file that is removed after the list was filled, or is too short to be a
// map, leaves the plot's map as it was when chosen; its name is still recorded, so that
// the next showing falls back to the first map.
TEST_F(PlotWindowTest, AColourMapFileThatCannotBeReadLeavesTheMapAsItWas)
{
  const auto dir = std::filesystem::temp_directory_path() / ("plot_bad_maps_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string savedRendering = RenderingFolder;
  RenderingFolder = dir.string() + "/";
  std::ofstream(dir / "gone.lut", std::ios::binary) << std::string(768, '\x40');
  std::ofstream(dir / "short.lut", std::ios::binary) << std::string(767, '\x40');
  TPCAPlotOptionsForm form(TPlotOptionsHost{[&](bool, bool) { view->DrawPlotDisplay(); }});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* maps = form.findChild<QComboBox*>("LUTComboBox");
  maps->setCurrentIndex(7);
  const TPlotColorMap before = PlotSettings().colorMap;
  ASSERT_FALSE(Same(before[0], PlotRGB(255, 255, 255)));
  std::filesystem::remove(dir / "gone.lut");
  for (const char* name : {"gone.lut", "short.lut"}) {
    SCOPED_TRACE(name);
    const int at = maps->findText(name);
    ASSERT_GE(at, IncludedColorMapCount());
    maps->setCurrentIndex(at);
    EXPECT_EQ(PlotSettings().colorMapName, name);
    for (int k = 0; k < 256; ++k) ASSERT_TRUE(Same(PlotSettings().colorMap[k], before[k])) << k;
  }
  RenderingFolder = savedRendering;
  std::filesystem::remove_all(dir);
}

class PlotExportTest : public PlotWindowTest {
protected:
  void SetUp() override
  {
    PlotWindowTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("plot_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ui.chooseSaveFile = [this](const std::string&, const std::string&) { return chosen; };
    ui.askYesNo = [this](const std::string& title, const std::string&) {
      questions.push_back(title);
      return answer;
    };
    ui.showError = [this](const std::string& title, const std::string& why) {
      errors.push_back(title);
      reasons.push_back(why);
    };
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  TPlotExportUI ui;
  std::string chosen;
  bool answer = false;
  std::vector<std::string> questions, errors, reasons;
};

TEST_F(PlotExportTest, AnExistingVolumeIsOverwrittenOnlyAfterYes)
{
  chosen = (dir / "plot.nii").string();
  std::ofstream(chosen) << "keep";
  ActionPlotVolumeExecute(table, source.axes, ui);
  EXPECT_EQ(questions, std::vector<std::string>{"Overwrite file?"});
  EXPECT_EQ(std::filesystem::file_size(chosen), 4u);
  answer = true;
  ActionPlotVolumeExecute(table, source.axes, ui);
  EXPECT_GT(std::filesystem::file_size(chosen), 352u);
  EXPECT_TRUE(errors.empty());

  // Choosing "pair.img" writes "pair.hdr" and "pair.img".
  chosen = (dir / "pair.img").string();
  ActionPlotVolumeExecute(table, source.axes, ui);
  EXPECT_TRUE(std::filesystem::exists(dir / "pair.hdr"));
  EXPECT_TRUE(std::filesystem::exists(dir / "pair.img"));
}

TEST_F(PlotExportTest, FailuresAreReported)
{
  chosen = (dir / "missing" / "plot.nii").string();
  ActionPlotVolumeExecute(table, source.axes, ui);
  EXPECT_EQ(errors, std::vector<std::string>{"Error, could not save volume"});
  // Below the title, the file that could not be written and why.
  EXPECT_EQ(reasons.back().rfind("\"" + chosen + "\" could not be written: ", 0), 0u) << reasons.back();
  EXPECT_NE(reasons.back().find("No such file or directory"), std::string::npos) << reasons.back();
  std::fill(table.XData.begin(), table.XData.end(), 1.0f);
  chosen = (dir / "plot.nii").string();
  ActionPlotVolumeExecute(table, source.axes, ui);
  EXPECT_EQ(errors.back(), "Invalid values of the X parameter");
  EXPECT_FALSE(std::filesystem::exists(chosen));

  chosen = (dir / "missing" / "plot.eps").string();
  ActionSaveEPSExecute([this](const std::string& f) { return view->SaveEPS(f); }, ui);
  EXPECT_EQ(errors.back(), "Error, could not save " + chosen);
  // The writer's reason: the missing folder and the system's word for it.
  EXPECT_NE(reasons.back().find(std::strerror(ENOENT)), std::string::npos) << reasons.back();
  chosen = (dir / "plot.eps").string();
  ActionSaveEPSExecute([this](const std::string& f) { return view->SaveEPS(f); }, ui);
  EXPECT_TRUE(std::filesystem::exists(chosen));
}

}  // namespace

namespace {

// One marker of every figure, filled or not, with and without outline, at sizes under one
// pixel, of a few pixels and of many, drawn once as point sprites and once as the
// triangles the EPS export and the figures of AppendMarkerTriangles describe: the two
// pictures agree but for pixels whose centres lie on a figure's edge.
TEST(PlotMarkerSpritesTest, SpritesCoverThePixelsOfTheTriangleFigures)
{
  TOffscreenTarget target;
  constexpr float kZoom = 300;  // plot units of half the shorter side: pixel = 1.5
  const float pixel = 2 * kZoom / kH;
  TPlotScene scene;
  int32_t id = 0;
  for (const float pixels : {0.6f, 3.2f, 9.7f})
    for (uint8_t type = 0; type <= 7; ++type)
      for (const int style : {0, 1, 2}) {  // filled and outlined, filled, outline only
        TPlotMarker m;
        const int i = static_cast<int>(scene.markers.size());
        m.pos = {-kZoom * 1.4f + (i % 18) * 2 * kZoom * 1.4f / 17.5f,
                 kZoom * 0.85f - (i / 18) * 2 * kZoom * 0.85f / 3.6f, 0};
        m.size = pixels * pixel;
        m.type = type;
        m.fill = {200, static_cast<uint8_t>(20 * type), 40, 255};
        m.outline = {10, 60, static_cast<uint8_t>(250 - 20 * type), 255};
        m.filled = style != 2;
        m.outlineWidth = style == 1 ? 0 : 0.4f * m.size;
        m.pickId = ++id;
        scene.markers.push_back(m);
      }
  const vector3 side{1, 0, 0}, up{0, 1, 0};
  TPlotGLScene gl;
  gl.SetScene(scene);
  const auto render = [&](bool picking, bool sprites) {
    Bitmap b;
    EXPECT_TRUE(target.RenderPane(kW, kH, picking, [&] {
      ProjectionStack->LoadMatrix(PlotProjection(kZoom, kW, kH));
      ModelViewStack->LoadIdentity();
      glClearColor(1, 1, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      if (sprites) {
        gl.Draw(side, up, pixel, picking);
        return;
      }
      TV3Array vertices;
      TV4ByteArray colors;
      for (const TPlotMarker& m : scene.markers)
        AppendMarkerTriangles(m, side, up, picking, pixel, vertices, colors);
      GLDrawColoredVertices(GL_TRIANGLES, vertices, colors);
    }, b));
    return b;
  };
  for (const bool picking : {false, true}) {
    SCOPED_TRACE(picking ? "picking" : "drawing");
    const Bitmap sprites = render(picking, true), triangles = render(picking, false);
    int covered = 0, differing = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t t = triangles.Pixel(x, y) & 0xFFFFFFu, s = sprites.Pixel(x, y) & 0xFFFFFFu;
        covered += t != 0xFFFFFFu;
        differing += t != s;
      }
    EXPECT_GT(covered, 3000);
    EXPECT_LT(differing, covered / 50) << differing << " of " << covered;
  }
}

}  // namespace
