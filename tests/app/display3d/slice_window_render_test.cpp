// Volume slices in the real main window with its OpenGL context: the slice drawn in the
// 3D view, its own window shown from the slice page and drawn with the view's context,
// the window's picture copied and saved (checked by pngcheck and identify), the save's
// refusals, an off-screen failure that leaves the context as it was, and an image of the
// 3D view made from the Create page.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/panels/create_page.h"
#include "app/panels/slice_page.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "platform/bitmap.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/primitives/draw_settings.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "ui/slices/vol_slice_frm.h"
#include "view3d_window_fixture.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

class SliceWindowRender : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    ASSERT_TRUE(OpenGLReady);
    AddBallVolume();
  }
  TQXPatient* Patient() { return Form().OpenPatients().CurrentPatient; }
  bool Trigger(const char* name)
  {
    Form().UpdateActionsAndMenus();
    QAction* a = Form().Action(ActionNamed(name));
    if (!a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  // The ball volume of the fixture, not ray cast and no slice shown; selected.
  void AddBallVolume()
  {
    auto volume = MakeBallVolume();
    volume->renderVolumeFlag = false;
    volume->sliceVisibility = {false, false, false};
    volume_ = &PlaceSelected(Form().OpenPatients(), std::move(volume));
  }
  // A slice through the ball made by "Create Slice", its background blue.
  TVolSlice& CreateSlice()
  {
    EXPECT_TRUE(Trigger("ActionSliceCreateCur"));
    auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
    EXPECT_NE(slice, nullptr);
    slice->backColor = {255, 0, 0};
    return *slice;
  }
  // The slice's window, shown by the slice page's "Slice Viewer".
  TVolSliceFrm& ShowWindow()
  {
    auto* page = Form().findChild<TSlicePage*>("TabSlice");
    page->SliceShowWindowBut->click();
    EXPECT_TRUE(page->SliceShowWindowBut->isChecked());
    TVolSliceFrm* window = nullptr;
    for (TVolSliceFrm* w : Form().findChildren<TVolSliceFrm*>())
      if (w->isVisible()) window = w;
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([window] { return window->PanelDisplay->width() > 150; }));
    return *window;
  }

  TRawVolume* volume_ = nullptr;
};

// Closes a message box by its "Close" or "OK" button, any other dialog by rejecting it.
void CloseBox(QWidget* dialog)
{
  for (const char* name : {"Close", "OK"})
    if (auto* b = dialog->findChild<QAbstractButton*>(QLatin1String(name))) {
      QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
      return;
    }
  QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
}

uint32_t Rgb(uint32_t p)
{
  return p & 0xFFFFFFu;
}

TEST_F(SliceWindowRender, TheSliceShowsInThe3DViewAndCanBeHidden)
{
  TVolSlice& slice = CreateSlice();
  // Drawn over the white background by the maximum, the plane would vanish.
  slice.blendingMode = tImBlend_Alpha;
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
  ASSERT_TRUE(WaitUntil([this] { return View().PaintBox()->isVisible(); }));
  Form().DrawDisplay();
  // The sampled plane: grey pixels, bright in the ball and black around it.
  auto greys = [](const QImage& frame) {
    int bright = 0, dark = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) {
        const QRgb c = frame.pixel(x, y);
        if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) continue;
        bright += qRed(c) > 150 && qRed(c) < 255;
        dark += qRed(c) < 20;
      }
    return std::make_pair(bright, dark);
  };
  const auto [bright, dark] = greys(View().PresentedFrame());
  EXPECT_GT(bright, 500) << "the ball's section";
  EXPECT_GT(dark, 500) << "the volume around it";
  slice.SetVisible(false);
  Form().DrawDisplay();
  EXPECT_EQ(greys(View().PresentedFrame()), std::make_pair(0, 0)) << "a hidden slice";
}

TEST_F(SliceWindowRender, TheWindowDrawsTheVolumePlaneOnTheSlicesBackground)
{
  TVolSlice& slice = CreateSlice();
  TVolSliceFrm& window = ShowWindow();
  // At zoom 200 the panel shows twice the picture: the 256 x 256 image fills its top-left
  // quarter, the background the rest.
  window.view.zoom = 200;
  window.RepaintOpenGL();
  const Bitmap& picture = window.picture;
  ASSERT_EQ(picture.Width(), window.PanelDisplay->width());
  EXPECT_GT(Rgb(picture.Pixel(64, 64)) & 0xFF, 200u) << "the ball's middle is bright";
  EXPECT_LT(Rgb(picture.Pixel(10, 10)) & 0xFF, 40u) << "the volume outside the ball is dark";
  EXPECT_EQ(Rgb(picture.Pixel(picture.Width() - 5, picture.Height() - 5)), 0x0000FFu)
      << "the slice's background beyond its image";

  // The view's own picture is untouched by the window's drawing.
  const QImage before = View().PresentedFrame();
  window.RepaintOpenGL();
  EXPECT_EQ(View().PresentedFrame(), before);

  window.ActionCopy->trigger();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_EQ(copied.width(), picture.Width());
  ASSERT_EQ(copied.height(), picture.Height());
  for (const QPoint p : {QPoint(64, 64), QPoint(10, 10), QPoint(copied.width() - 5, 5)})
    EXPECT_EQ(copied.pixel(p) & 0xFFFFFFu, Rgb(picture.Pixel(p.x(), p.y()))) << p.x();

  // The panoramic view of a path of no length has no strip to show: the background only.
  for (int i = 0; i < 2; ++i) slice.SetPoint(i, 0, 0, 0);
  slice.CalcPointsFrames();
  window.ActionViewPan->trigger();
  EXPECT_EQ(slice.viewerSlice, 3);
  EXPECT_EQ(Rgb(window.picture.Pixel(64, 64)), 0x0000FFu);
  EXPECT_EQ(Rgb(window.picture.Pixel(10, 10)), 0x0000FFu);

  window.ActionClose->trigger();
  auto* page = Form().findChild<TSlicePage*>("TabSlice");
  EXPECT_FALSE(page->SliceShowWindowBut->isChecked()) << "the button follows the closed window";
  EXPECT_FALSE(slice.imageForm->Shown());
}

TEST_F(SliceWindowRender, SavedPicturesAreWholeAndRefusalsAreTold)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pngcheck");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/identify");
  CreateSlice();
  TVolSliceFrm& window = ShowWindow();
  const auto dialogAsk = window.AskSaveFileName;
  QString chosen;
  window.AskSaveFileName = [&chosen] { return chosen; };
  int boxes = 0;
  auto save = [&](const std::string& name, const QString& button) {
    chosen = QString::fromStdString(folder_.File(name));
    AnswerModals([&window] { window.ActionSave->trigger(); },
                 [&boxes, button](QWidget* dialog) {
                   ++boxes;
                   if (auto* b = dialog->findChild<QPushButton*>(button))
                     QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                   else
                     CloseBox(dialog);
                 });
  };
  // The first name is chosen in the window's own file dialog.
  const std::string png = folder_.File("slice.png");
  const auto ask = window.AskSaveFileName;
  window.AskSaveFileName = dialogAsk;
  AnswerModals([&window] { window.ActionSave->trigger(); },
               [&boxes, &png](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog))
                   ChooseFile(*chooser, QString::fromStdString(png));
                 else
                   ++boxes;
               });
  window.AskSaveFileName = ask;
  EXPECT_EQ(boxes, 0);
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_EQ(std::system(("/usr/bin/pngcheck -q '" + png + "' > /dev/null").c_str()), 0);
  const std::string out = folder_.File("identify.txt");
  ASSERT_EQ(
      std::system(("/usr/bin/identify -format '%m %w %h' '" + png + "' > '" + out + "'").c_str()),
      0);
  std::ifstream in(out);
  std::string format;
  int w = 0, h = 0;
  in >> format >> w >> h;
  EXPECT_EQ(format, "PNG");
  EXPECT_EQ(w, window.PanelDisplay->width());
  EXPECT_EQ(h, window.PanelDisplay->height());

  save("slice.jpeg", "OKBtn");
  EXPECT_EQ(boxes, 1) << "the JPEG options were asked";
  EXPECT_TRUE(std::filesystem::exists(folder_.File("slice.jpeg")));
  // Options cancelled: the writer's own settings.
  save("defaults.jpg", "CancelBtn");
  EXPECT_TRUE(std::filesystem::exists(folder_.File("defaults.jpg")));
  boxes = 0;
  save("slice.tif", "");
  EXPECT_EQ(boxes, 1) << "an unknown extension is told";
  EXPECT_FALSE(std::filesystem::exists(folder_.File("slice.tif")));
  boxes = 0;
  save("missing/slice.png", "");
  EXPECT_EQ(boxes, 1) << "a failed write is told";
}

TEST_F(SliceWindowRender, AFailedOffscreenPictureLeavesTheContextAsItWas)
{
  TVolSlice& slice = CreateSlice();
  auto state = [this] {
    View().ActivateRenderingContextMain();
    std::array<GLint, 5> s{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s[0]);
    glGetIntegerv(GL_VIEWPORT, &s[1]);
    GLDeactivateContext();
    return s;
  };
  const auto before = state();
  GLint largest = 0;
  View().ActivateRenderingContextMain();
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  GLDeactivateContext();
  Bitmap picture;
  int boxes = 0;
  bool drawn = true;
  AnswerModals([&] { drawn = View().GetSlicePicture(slice, 0, 0, 100, largest + 1, 8, picture); },
               [&boxes](QWidget* dialog) {
                 ++boxes;
                 CloseBox(dialog);
               });
  EXPECT_FALSE(drawn);
  EXPECT_EQ(boxes, 1) << "the incomplete buffer is told";
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(state(), before);
  EXPECT_TRUE(View().GetSlicePicture(slice, 0, 0, 100, 64, 48, picture));
  EXPECT_EQ(picture.Width(), 64);
  EXPECT_EQ(state(), before);
}

TEST_F(SliceWindowRender, TheCreatePageMakesAnImageOfThe3DView)
{
  CreateSlice();
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
  ASSERT_TRUE(WaitUntil([this] { return View().PaintBox()->isVisible(); }));
  Form().DrawDisplay();
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateImageBut->click();
  const int W = Form().OpenGLPanel3D->width(), H = Form().OpenGLPanel3D->height();
  // Typing the width sets the height at the view's aspect and the resolution for the
  // view's world width (254 units an inch).
  const double worldWidth = 2 * Zoom3D * double(W) / double(std::min(W, H));
  QTest::keyClicks(page.ImageCreateXEd, QStringLiteral("300"));
  EXPECT_EQ(page.ImageCreateYEd->text().toInt(), int(std::nearbyint(300.0 * H / W)));
  EXPECT_NEAR(page.ImageCreateResolutionEd->text().toInt(), 300 / worldWidth * 254, 0.5 + 1e-6);
  page.ImageCreateNameEd->setText(QStringLiteral("View"));
  ASSERT_TRUE(Trigger("ActionImageCreateFrom"));
  auto* image = dynamic_cast<TRawImage*>(Patient()->SelectedChild);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->name, "View");
  EXPECT_EQ(image->width, 300);
  EXPECT_EQ(image->height, int(std::nearbyint(300.0 * H / W)));
  // The picture spans the view's world width: 2 Zoom3D across its shorter side.
  EXPECT_NEAR(image->PixelSize()[0], worldWidth / 300, 1e-3 * worldWidth / 300);

  const int before = Patient()->ChildCount();
  page.ImageCreateXEd->setText(QString::number(MaxViewportDims[0] + 1));
  int boxes = 0;
  AnswerModals([this] { Trigger("ActionImageCreateFrom"); },
               [&boxes](QWidget* dialog) {
                 ++boxes;
                 CloseBox(dialog);
               });
  EXPECT_EQ(boxes, 1) << "too large a size is refused";
  EXPECT_EQ(Patient()->ChildCount(), before);
}

}  // namespace
