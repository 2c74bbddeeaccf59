// The "Box Plot" page of "Fractal Box Counting..." through the real window and its real
// OpenGL context: the points alone before a run, the occupied boxes of the size chosen in
// the table after it (each point inside a drawn box, as many boxes as the size's count),
// where the projection worked by hand puts them, and the view's zoom by wheel and Ctrl
// drag within its limits, the tool bar and the preset views.

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "framework/graphics/colour_conversions.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/modal_driver.h"
#include "render/camera_presets.h"
#include "support/read_all.h"
#include "support/temp_folder.h"
#include "ui/mesh/box_plot_view.h"
#include "ui/mesh/frac_box_opt_frm.h"
#include "view3d_window_fixture.h"

namespace {

const std::string Sphere = std::string(MORVANE_TEST_DATA) + "/mesh/analysis/sphere.stl";

bool IsBoxBlue(QRgb c)
{
  return qBlue(c) > 150 && qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 40;
}
bool IsPointRed(QRgb c)
{
  return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100;
}

// The bounding rectangle of the pixels passing test; empty when none does.
QRect Extent(const QImage& image, bool (*test)(QRgb))
{
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test(image.pixel(x, y))) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, keys);
  QApplication::sendEvent(target, &event);
}

class BoxPlotWindow : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    View3DSettings.backgroundStyle = 0;
    View3DSettings.backgroundColors[0] = ColorToRGBTriple(0xFFFFFF);
    BoxPlotSettings = TBoxPlotSettings();
    zoom_ = Zoom3D;
    // The sphere of radius 20 mm (200 units), moved by its pose; the window centres it.
    auto mesh = std::make_unique<TMeshSurface>();
    ASSERT_NE(mesh->LoadFromFile(Sphere, nullptr, true).returnType, rtFatal);
    mesh->theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 300, -100, 50, true);
    PlaceSelected(Form().OpenPatients(), std::move(mesh));
    Form().UpdateActionsAndMenus();
  }
  void TearDown() override
  {
    BoxPlotSettings = TBoxPlotSettings();
    Zoom3D = zoom_;
    View3DWindow::TearDown();
  }
  // Opens the window from its command with the main view's zoom at 400 units, lets act
  // work in it, then closes it.
  void InWindow(const std::function<void(TFracBoxOptFrm&)>& act)
  {
    Zoom3D = 400;
    bool shown = false;
    WhenModalShown([&](QWidget* dialog) {
      auto* form = qobject_cast<TFracBoxOptFrm*>(dialog);
      ASSERT_NE(form, nullptr);
      shown = true;
      form->resize(1000, 600);
      EXPECT_TRUE(WaitUntil([form] { return form->OpenGLPanel3D->OpenGLPaintBox->width() > 300; }));
      act(*form);
      form->close();
    });
    QAction* command = Form().Action(ActionId::ActionImageBoxCount);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_TRUE(shown);
  }
  // Four sizes from 5 to 20 mm over few placements.
  static void Count(TFracBoxOptFrm& form)
  {
    form.MinSizeEd->setText(QStringLiteral("5"));
    form.MaxSizeEd->setText(QStringLiteral("20"));
    form.NumBoxesTB->setValue(4);
    form.NumOffsetsTB->setValue(2);
    form.NumOffsetsRotTB->setValue(3);
    form.ApplyBut->click();
  }
  double zoom_ = 0;
};

// Before a run the page shows the points only; after it, choosing a size in the table
// draws exactly the boxes its count names, each holding points and together holding every
// point, and they lie on screen where the orthographic projection puts them: seen from
// "Superior" with the view's shorter side spanning 2 x 400 units, x to the right and y up.
TEST_F(BoxPlotWindow, ShowsTheOccupiedBoxesOfTheChosenSizeWhereTheyLie)
{
  Show3DPage();
  InWindow([&](TFracBoxOptFrm& form) {
    ASSERT_EQ(form.PgCtrl->currentWidget(), form.TabSheetBoxPlot);
    ASSERT_TRUE(form.PgCtrl->isTabVisible(form.PgCtrl->indexOf(form.TabSheetBoxPlot)));
    EXPECT_EQ(BoxPlotSettings.ViewZoom, 400.0f);
    TBoxPlotView& view = *form.OpenGLPanel3D;
    form.OpenGLPanel3D->PopupMenuPreset3DViews->findChild<QAction*>("PopMenu3DPresetView1")
        ->trigger();
    const QImage before = view.Picture();
    EXPECT_FALSE(Extent(before, IsPointRed).isEmpty());
    EXPECT_TRUE(Extent(before, IsBoxBlue).isEmpty());
    EXPECT_TRUE(view.DrawnBoxes().empty());

    Count(form);
    ASSERT_EQ(form.BoxCounts.size(), 4u);
    for (int row = 0; row < 4; ++row) {
      const TBoxCount& box = form.BoxCounts[size_t(row)];
      ASSERT_GT(box.count, 0);
      form.CountsGrid->selectRow(row);
      const std::vector<vectord3>& boxes = view.DrawnBoxes();
      ASSERT_EQ(int(boxes.size()), box.count) << "size " << row;
      const double half = box.bsize / 2, slack = 1e-9 * box.bsize;
      std::vector<int> held(boxes.size(), 0);
      for (const vectord3& p : form.points) {
        const vectord3 q = Matrix3x3TransformVector3D(box.rotMatrix, p);
        int inside = -1;
        for (size_t b = 0; b < boxes.size() && inside < 0; ++b)
          if (std::fabs(q[0] - boxes[b][0]) <= half + slack &&
              std::fabs(q[1] - boxes[b][1]) <= half + slack &&
              std::fabs(q[2] - boxes[b][2]) <= half + slack)
            inside = int(b);
        ASSERT_GE(inside, 0) << "a point outside every box of size " << row;
        ++held[size_t(inside)];
      }
      EXPECT_EQ(std::count(held.begin(), held.end(), 0), 0) << "an empty box of size " << row;

      // The union of the boxes on screen: x = w/2 + s x, y = h/2 - s y, s = min(w, h) / 800.
      const QImage& image = view.Picture();
      const double s = std::min(image.width(), image.height()) / (2.0 * 400);
      double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
      for (const vectord3& c : boxes) {
        xmin = std::min(xmin, c[0] - half);
        xmax = std::max(xmax, c[0] + half);
        ymin = std::min(ymin, c[1] - half);
        ymax = std::max(ymax, c[1] + half);
      }
      const QRect blue = Extent(image, IsBoxBlue);
      ASSERT_FALSE(blue.isEmpty());
      EXPECT_NEAR(blue.left(), image.width() / 2.0 + s * xmin, 2.0) << row;
      EXPECT_NEAR(blue.right(), image.width() / 2.0 + s * xmax, 2.0) << row;
      EXPECT_NEAR(blue.top(), image.height() / 2.0 - s * ymax, 2.0) << row;
      EXPECT_NEAR(blue.bottom(), image.height() / 2.0 - s * ymin, 2.0) << row;
    }
    // Larger boxes, fewer of them.
    EXPECT_LT(form.BoxCounts[3].count, form.BoxCounts[0].count);

    // Without a chosen size the points stand alone again.
    form.CountsGrid->clearSelection();
    EXPECT_TRUE(view.DrawnBoxes().empty());
    EXPECT_TRUE(Extent(view.Picture(), IsBoxBlue).isEmpty());
  });
}

// The wheel zooms by a sixth and two thirds per notch (delta x zoom / 800) only on the Box
// Plot page; a Ctrl drag far right stops at 1, far left at 5000; the tool buttons keep
// their switches, and "XY - 2D" moves the origin to the upper left corner.
// The 3D view is set up, and logged, at the first showing only.
TEST_F(BoxPlotWindow, LogsTheSetUpOfItsViewOnce)
{
  Show3DPage();
  const TempFolder logFolder;
  const std::string savedLog = LogFileName;
  LogFileName = logFolder.Str() + "/log.txt";
  InWindow([](TFracBoxOptFrm& form) { EXPECT_FALSE(form.NeedsGLSetup); });
  InWindow([](TFracBoxOptFrm&) {});
  const std::string log = ReadAll(LogFileName);
  LogFileName = savedLog;
  const size_t setup = log.find("FracBoxOptFrm - Setup OpenGL");
  EXPECT_NE(setup, std::string::npos);
  EXPECT_EQ(log.find("FracBoxOptFrm - Setup OpenGL", setup + 1), std::string::npos);
}

TEST_F(BoxPlotWindow, ZoomsWithinItsLimitsAndKeepsItsSwitches)
{
  Show3DPage();
  InWindow([&](TFracBoxOptFrm& form) {
    TBoxPlotView& view = *form.OpenGLPanel3D;
    QWidget* box = view.OpenGLPaintBox;
    const QPoint centre(box->width() / 2, box->height() / 2);
    QWheelEvent notch(QPointF(centre), box->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &notch);
    EXPECT_FLOAT_EQ(BoxPlotSettings.ViewZoom, 400.0f - 120.0f * 400.0f / 800.0f);
    form.PgCtrl->setCurrentWidget(form.TabSheetLogPlot);
    QWheelEvent again(QPointF(10, 10), form.mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form, &again);
    EXPECT_FLOAT_EQ(BoxPlotSettings.ViewZoom, 340.0f);
    form.PgCtrl->setCurrentWidget(form.TabSheetBoxPlot);

    for (const auto& [step, limit] : {std::pair{60, 1.0f}, std::pair{-60, 5000.0f}}) {
      SendMouse(box, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton,
                Qt::ControlModifier);
      QPoint at = centre;
      for (int k = 0; k < 40; ++k) {
        at += QPoint(step, 0);
        SendMouse(box, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
      }
      SendMouse(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                Qt::ControlModifier);
      EXPECT_FLOAT_EQ(BoxPlotSettings.ViewZoom, limit);
    }

    view.ToolButton3DToggleAxes->click();
    view.ToolButton3DToggleOrientCube->click();
    EXPECT_TRUE(BoxPlotSettings.ShowAxes);
    EXPECT_TRUE(BoxPlotSettings.ShowOrientCube);
    QStringList captions;
    for (QAction* a : view.PopupMenuPreset3DViews->actions())
      captions << (a->isSeparator() && a->text().isEmpty() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{"Preset Views", "Centre", "Superior", "Anterior", "Left",
                                     "Right", "Posterior", "Inferior", "-", "XY - 2D"}));

    BoxPlotSettings.ViewZoom = 400;
    view.PopupMenuPreset3DViews->findChild<QAction*>("PopMenu3DPresetView7")->trigger();
    const TGLCameraPos& pos = view.Camera().cameraPos;
    EXPECT_EQ(pos.eye, (vector3{0, 0, -1}));
    EXPECT_EQ(pos.up, (vector3{0, -1, 0}));
    // The target moves by half the view: w/2 and h/2 pixels of 800 / min(w, h) units.
    const double e = 800.0 / std::min(box->width(), box->height());
    EXPECT_NEAR(pos.pos[0], box->width() * e / 2, 1e-2);
    EXPECT_NEAR(pos.pos[1], box->height() * e / 2, 1e-2);
  });
  EXPECT_TRUE(BoxPlotSettings.ShowAxes);
}

}  // namespace
