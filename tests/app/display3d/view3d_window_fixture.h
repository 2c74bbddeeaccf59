#pragma once
// The real main window with its 3D page for the view's tests: a plain white scene, a red
// image or a box mesh as the record, and the pixel of a world point.

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "app/commands/patient_open.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/ruler_intersections.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "platform/bitmap.h"
#include "platform/input/multiaxis_input.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "support/box_soup.h"
#include "support/command_defaults.h"
#include "support/fresh_home.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"
#include "volume/render/volume_shaders.h"
#include "volume/volume_samples.h"

inline constexpr uint32_t kRed = 0xFFFF0000u;

inline double Distance3D(const vectord3& a, const vectord3& b)
{
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Runs the event loop, letting it block between events (the window's idle work runs when
// it is about to block), until reached() holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& reached, int ms = 20000)
{
  for (int waited = 0; !reached() && waited < ms; waited += 20) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return reached();
}

inline bool IsRed(QRgb c)
{
  return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// A 32^3 volume of 2000 inside a ball of radius 10 voxels about its centre voxel and 0
// outside, 20 model units a voxel and centred at the origin (a ball of radius 200 in a
// cube of side 640), windowed 0..2000.
inline std::unique_ptr<TRawVolume> MakeBallVolume()
{
  auto volume = MakeVolume(32, 32, 32, [](int x, int y, int z) {
    return (x - 16) * (x - 16) + (y - 16) * (y - 16) + (z - 16) * (z - 16) <= 100 ? 2000 : 0;
  });
  EXPECT_NE(volume, nullptr);
  volume->theMatrix = MatrixIdentity4x4D();
  for (int a = 0; a < 3; ++a) {
    volume->theMatrix[size_t(5 * a)] = 20;
    volume->theMatrix[size_t(12 + a)] = -16 * 20;
  }
  volume->CalculateBoundingCoords();
  volume->winMin = 0;
  volume->winMax = 2000;
  volume->CalcWin16LookUp();
  return volume;
}

// The record in slot 0 as the only record of a new patient, selected.
template <class T>
T& PlaceSelected(TOpenPatients& open, std::unique_ptr<T> record)
{
  T* raw = record.get();
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  p->InsertChildLastPos(std::move(record));
  open.PlacePatient(0, patient);
  open.SetSelected(p, raw);
  return *raw;
}

// The ball volume rendered as the opaque isosurface 1000, selected.
inline TRawVolume& AddBallVolume(TOpenPatients& open)
{
  auto volume = MakeBallVolume();
  volume->CalculateHistogramForTransferFunct(nullptr);
  volume->renderingMode = vrmIso;
  volume->isoRender = 0;
  volume->volThresholds = {1000, 1500};
  volume->volThresholdsTransparency = {0, 0};
  volume->renderVolumeFlag = true;
  return PlaceSelected(open, std::move(volume));
}

class View3DWindow : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A plain white scene: only the records draw.
    View3DSettings.drawAxes = false;
    View3DSettings.drawOrientationCube = false;
    View3DSettings.drawBoundingBox = false;
    ShadowSettings.showShadows = false;
    BeforeWindow();
    form_ = std::make_unique<TMainForm>();
    form_->resize(1260, 900);
    form_->show();
    ASSERT_TRUE(WaitUntil([] { return MainFormShown; }));
  }
  void TearDown() override
  {
    while (Form().OpenPatients().Slot(0))
      Form().OpenPatients().RemovePatient(Form().OpenPatients().Slot(0));
    form_.reset();
    Ruler3DPoints = {};
  }
  // Runs once the settings are reset and the user's folders set, before the window is made.
  virtual void BeforeWindow() {}
  TMainForm& Form() { return *form_; }
  TView3D& View() { return Form().View3D(); }
  QWidget* PaintBox() { return View().PaintBox(); }
  void Show3DPage()
  {
    Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
    ASSERT_TRUE(WaitUntil([this] { return PaintBox()->isVisible(); }));
    Form().DrawDisplay();
    QApplication::processEvents();
  }
  // A red image of side x side pixels in the x-y plane from the origin, selected.
  TRawImage& AddRedImage(int side) { return AddImage(side, kRed); }
  // As AddRedImage, of one colour (0xAARRGGBB).
  TRawImage& AddImage(int side, uint32_t colour)
  {
    auto image = std::make_unique<TRawImage>();
    Bitmap bitmap(side, side, colour);
    image->GetBitsFromBitmap(&bitmap);
    image->RI_bitmap = bitmap;
    image->PrepareTexture();
    image->CalculateBoundingCoords();
    image->Dirty = false;
    return PlaceSelected(Form().OpenPatients(), std::move(image));
  }
  // A closed box mesh over x -300..300, y -200..200, z -50..50, selected.
  TMeshSurface& AddBoxMesh()
  {
    auto mesh = std::make_unique<TMeshSurface>();
    EXPECT_TRUE(mesh->CreateFromTriSoup(BoxSoup({-300, -200, -50}, {300, 200, 50})));
    mesh->CalculateBoundingCoords();
    return PlaceSelected(Form().OpenPatients(), std::move(mesh));
  }
  // The window pixel of a world point on the z = 0 plane (the camera looks down -z).
  QPoint PixelOf(double x, double y)
  {
    const double w = PaintBox()->width(), h = PaintBox()->height();
    const double scale = std::min(w, h) / (2.0 * Zoom3D);
    return QPoint(int(std::lround(w / 2 + x * scale)), int(std::lround(h / 2 - y * scale)));
  }
  void Move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers keys = {})
  {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), PaintBox()->mapToGlobal(QPointF(p)),
                     Qt::NoButton, buttons, keys);
    QApplication::sendEvent(PaintBox(), &move);
  }
  // The mouse arrives at p without a button: the picking pass finds the handle under it
  // (the view ignores the move after one that chose the cursor, as a moving mouse sends
  // many).
  void Hover(QPoint p)
  {
    if (SkipNextMove3D) Move(p);
    Move(p);
  }
  // A press after a hover, and the move at the same point that the view ignores.
  void Press(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers keys = {})
  {
    Hover(p);
    QTest::mousePress(PaintBox(), button, keys, p);
    Move(p, button, keys);
  }
  void Click(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers keys = {})
  {
    Press(button, p, keys);
    QTest::mouseRelease(PaintBox(), button, keys, p);
  }
  void Drag(Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {},
            int steps = 5)
  {
    Press(button, from, keys);
    for (int k = 1; k <= steps; ++k) Move(from + (to - from) * k / steps, button, keys);
    QTest::mouseRelease(PaintBox(), button, keys, to);
  }
  void ChooseTool(const char* action, int32_t tag)
  {
    QAction* a = Form().Action(ActionNamed(action));
    ASSERT_NE(a, nullptr);
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
    ASSERT_EQ(Current2DTool, tag);
  }
  QImage Frame()
  {
    Form().DrawDisplay();
    return View().PresentedFrame();
  }
  bool ConsoleHasLineStarting(const std::string& start)
  {
    for (const std::string& line : ConsoleLines(Form()))
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }

  // Made with the fixture, before SetUp; put back after TearDown.
  FreshHome home_;
  TempFolder& folder_ = home_.Folder();
  std::unique_ptr<TMainForm> form_;
};
