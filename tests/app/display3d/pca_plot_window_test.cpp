// The PCA viewer's scatter plot reached from the Tools menu on the real 3D view: the
// specimens drawn at their places through the main rendering context, the shape of the
// specimen under the mouse in the window "Shape", and the pop-up menu moving a specimen to
// another group.

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/settings/settings_values.h"
#include "document/measure/shape_model.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "export/u3d_reader.h"
#include "framework/files/file_io.h"
#include "framework/widgets/modal_driver.h"
#include "framework/widgets/screen_ppi.h"
#include "platform/bitmap.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/render_foundation.h"
#include "stats/plot/plot_eps.h"
#include "stats/plot/plot_preparation.h"
#include "stats/plot/plot_settings.h"
#include "stats/widgets/plot/pca_shape_win.h"
#include "stats/widgets/plot/plot_options_form.h"
#include "stats/widgets/plot/plot_popup_menu.h"
#include "stats/widgets/plot/plot_view.h"
#include "stats/widgets/viewer/pca_data_page.h"
#include "stats/widgets/viewer/pca_shape_view.h"
#include "stats/widgets/viewer/pca_view_3d.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "support/exchange_template.h"
#include "support/help_topics.h"
#include "support/outside_tool.h"
#include "ui/export/pdf3d_opt_form.h"
#include "view3d_window_fixture.h"
#include "volume/io/analyze_file.h"

namespace {

// The template "Ceph Exchange" whose shape "Triangle" holds a hand-made model with three
// components and a table of eight specimens in two groups.
class PCAPlotWindowTest : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    PlotSettings() = TPlotSettings();
    PlotSettings().groupSize.fill(10);
    // Flat markers show their colours exactly (solids are lit).
    PlotSettings().groupFlat.fill(true);
    savedTemplatePath_ = TemplatePath;
    TemplatePath = folder_.Str() + "/templates";
    RegisterDatasetRecordKind();
    type_ = InstallExchangeTemplate();
    ASSERT_NE(type_, nullptr);
    auto* model = dynamic_cast<TXRPCA*>(type_->FindElement("Triangle", xrPCA));
    ASSERT_NE(model, nullptr);
    model->data3D = false;
    model->formSpace = false;
    model->SetDataValid(true);
    model->Consensus = {0, -0.5, 0.5, 0.25, -0.5, 0.25};
    // The 3D zoom 10 x e^ln(100) = 1000 scene units per model unit.
    model->ConsensusLnCS = std::log(100.0);
    model->Variances = {0.04, 0.01, 0.0025, 0, 0, 0};
    model->PCs.assign(6, T1DRealVector(6, 0.0));
    model->PCs[0][0] = model->PCs[3][1] = model->PCs[4][2] = 1;
    auto patient = std::make_unique<TQXPatient>();
    patient->SetName("Case 1");
    auto& x = static_cast<TXRay&>(*patient->AddChild(&NewRecord<TXRay>));
    x.xRType = type_;
    x.InitializeType();
    x.Initialize();
    TQXPatient* p = patient.get();
    ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, patient));
    Form().OpenPatients().SetSelected(p, &x);
  }
  void TearDown() override
  {
    View3DWindow::TearDown();
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath_;
  }

  // Opens the viewer on the page "Plot" with the table, runs step, closes the viewer.
  void RunPlot(const std::function<void(TPCAViewForm&)>& step,
               const std::function<void(QWidget*)>& answerOther = {})
  {
    bool ran = false;
    AnswerModals([this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* v = qobject_cast<TPCAViewForm*>(dialog)) {
                     if (ran) return;
                     ran = true;
                     QMetaObject::invokeMethod(v, [this, v, &step] {
                       FillTable(*v);
                       v->PgCtrl->setCurrentWidget(v->TabPlot);
                       step(*v);
                       if (v->PlotOptionsForm) v->PlotOptionsForm->close();
                       v->ActionExit->trigger();
                     }, Qt::QueuedConnection);
                   } else if (answerOther) {
                     answerOther(dialog);
                   }
                 });
    EXPECT_TRUE(ran);
  }

  static void FillTable(TPCAViewForm& v)
  {
    TSpecimenTable& t = v.pcaDataTables.at(0);
    const double scores[8][3] = {{-0.3, 0.1, 0.02}, {-0.25, 0.12, -0.03}, {-0.35, 0.05, 0.0},
                                 {-0.2, 0.15, 0.04}, {0.3, -0.1, -0.02}, {0.25, -0.15, 0.01},
                                 {0.35, -0.05, 0.03}, {0.2, -0.12, -0.04}};
    for (int r = 0; r < 8; ++r) {
      t.PCScoresData.push_back({1, 0, scores[r][0], scores[r][1], scores[r][2], 0, 0, 0});
      t.GroupsData.push_back(r < 4 ? 0 : 1);
      t.NamesData.push_back("Specimen " + std::to_string(r + 1));
      t.XData.push_back(static_cast<float>(10 + r));
    }
    v.plotDirty = true;
  }

  static QPoint PixelOfRow(TPCAViewForm& v, size_t r)
  {
    TPlotView& view = *v.PlotPaintBox;
    const auto& t = v.pcaDataTables.at(0);
    return view.PixelOf(view.Layout()->PlotPoint(t.PCScoresData[r], v.pcaPlotAxes.at(0))).toPoint();
  }

  std::string savedTemplatePath_;
  TXRayType* type_ = nullptr;
};

// The pixel of scene point p in a w x h picture seen through camera with the shape
// views' zoom (half the shorter side, scene units).
QPoint ShapePixel(TOpenGlCamera& camera, float zoom, int w, int h, const vector3& p)
{
  camera.UpdateMatrix();
  double x = 0, y = 0, z = 0;
  GLProject(p[0], p[1], p[2], ModelViewStack->GetMatrix(), PlotProjection(zoom, w, h), {0, 0, w, h},
            x, y, z);
  return {int(std::lround(x)), int(std::lround(h - y))};
}

bool IsBlue(QRgb c) { return qBlue(c) - qRed(c) > 100 && qBlue(c) - qGreen(c) > 100; }

bool HasColor(const QImage& image, const QPoint& at, const TPlotColor& c)
{
  const QRgb p = image.pixel(at);
  return std::abs(qRed(p) - c.rgbtRed) < 6 && std::abs(qGreen(p) - c.rgbtGreen) < 6 &&
         std::abs(qBlue(p) - c.rgbtBlue) < 6;
}

// Shows the shape window beside a plot of big markers without axes, and draws the plot;
// null when the window does not show.
TPCAShapeWin* ShowShapeWindowOverThePlot(TPCAViewForm& v)
{
  v.options.pcaShowPositive = true;
  v.options.pcaShowAxes = false;
  v.options.pcaMarkerSize = 100;  // radius 50 scene units
  v.zooms.pcaShapeZoom = 800;
  v.ActionShowHideShapeWin->setChecked(true);
  auto* shapeWin = qobject_cast<TPCAShapeWin*>(v.shapeWindow);
  if (!shapeWin || !QTest::qWaitForWindowExposed(shapeWin)) return nullptr;
  v.DrawDisplay();
  return shapeWin;
}

TEST_F(PCAPlotWindowTest, HoverShowsTheShapeAndTheMenuSetsTheGroupAndAddsKeyframes)
{
  RunPlot([](TPCAViewForm& v) {
    TPCAShapeWin* shapeWin = ShowShapeWindowOverThePlot(v);
    ASSERT_NE(shapeWin, nullptr);
    TPlotView& view = *v.PlotPaintBox;
    ASSERT_NE(view.Layout(), nullptr);
    for (size_t r = 0; r < 8; ++r)
      EXPECT_TRUE(HasColor(view.Picture(), PixelOfRow(v, r), PlotSettings().groupColor[r / 4])) << r;

    // Hovering specimen 5 names it in the tooltip and in the shape window, which draws its
    // landmarks: scores (0.3, -0.1, -0.02) on components that move x of point 1, y of
    // point 2 and x of point 3 give (0.3, -0.5), (0.5, 0.15) and (-0.52, 0.25).
    const QPoint at = PixelOfRow(v, 4);
    QTest::mouseMove(&view, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(view.plotHoverPick, 5);
    EXPECT_EQ(view.HintText(), "Data point 5\nName: Specimen 5");
    EXPECT_EQ(shapeWin->PlotHintLbl1->text(), "Data point 5");
    EXPECT_EQ(shapeWin->PlotHintLbl2->text(), "Name: Specimen 5");
    const QImage hint = shapeWin->Picture();
    TOpenGlCamera& camera = v.ShapeView3D->Camera();
    const auto pixel = [&](double x, double y) {
      return ShapePixel(camera, v.zooms.pcaShapeZoom, hint.width(), hint.height(),
                        {float(x * 1000), float(y * 1000), 0});
    };
    for (const QPointF& p : {QPointF(0.3, -0.5), QPointF(0.5, 0.15), QPointF(-0.52, 0.25)}) {
      const QPoint px = pixel(p.x(), p.y());
      EXPECT_TRUE(IsBlue(hint.pixel(px)))
          << p.x() << ", " << p.y() << " at " << px.x() << ", " << px.y() << ": " << std::hex
          << hint.pixel(px);
    }
    // The consensus places point 1 at (0, -0.5): no landmark is drawn there.
    EXPECT_FALSE(IsBlue(hint.pixel(pixel(0, -0.5))));

    // Right button, then "Set Group" and "Group 3" by their keys: specimen 5 turns to the
    // colour of group 3.
    auto* menu = v.findChild<TPlotPopupMenu*>("PopupMenuPlot");
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, at);
    QTRY_VERIFY(menu->isVisible());
    EXPECT_EQ(menu->PopMPlotGroups->title(), "Point 5: Set Group:");
    EXPECT_TRUE(menu->PopMPlotG[1]->isChecked());
    EXPECT_TRUE(menu->ActionKeyframeAddSelect->isEnabled());
    QTest::keyClick(menu, Qt::Key_G);
    QTRY_VERIFY(menu->PopMPlotGroups->isVisible());
    QTest::keyClick(menu->PopMPlotGroups, Qt::Key_3);
    QTRY_VERIFY(!menu->isVisible());
    EXPECT_EQ(v.pcaDataTables.at(0).GroupsData[4], 3);
    EXPECT_TRUE(HasColor(view.Picture(), PixelOfRow(v, 4), PlotSettings().groupColor[3]));
    EXPECT_EQ(view.Layout()->groupCount[3], 1);
    EXPECT_EQ(view.Layout()->groupCount[1], 3);

    // "Add as Keyframe" twice over specimen 5: its scores in SD, (0.3 / 0.2, -0.1 / 0.1,
    // -0.02 / 0.05) and 0 where the variance is 0, listed twice; two equal keyframes make
    // one frame and the end frame, the slider at the last, the component values its.
    for (int k = 0; k < 2; ++k) {
      QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, at);
      QTRY_VERIFY(menu->isVisible());
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->ActionKeyframeAddSelect).center());
      QTRY_VERIFY(!menu->isVisible());
    }
    const QString label = QStringLiteral("  1.50  -1.00  -0.40   0.00   0.00   0.00 ");
    ASSERT_EQ(v.KeyframesCB->count(), 2);
    EXPECT_EQ(v.KeyframesCB->itemText(0), QStringLiteral("Key 1: ") + label);
    EXPECT_EQ(v.KeyframesCB->itemText(1), QStringLiteral("Key 2: ") + label);
    EXPECT_TRUE(v.MovieTrackBar->isEnabled());
    EXPECT_EQ(v.MovieTrackBar->maximum(), 2);
    EXPECT_EQ(v.MovieTrackBar->value(), 2);
    EXPECT_NEAR(v.pcaPCValues.at(1), 1.5, 1e-6);
    EXPECT_NEAR(v.pcaPCValues.at(2), -1, 1e-6);

    // Over empty space the menu offers no point.
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    QTRY_VERIFY(menu->isVisible());
    EXPECT_EQ(menu->PopMPlotGroups->title(), "No Point");
    EXPECT_FALSE(menu->PopMPlotGroups->isEnabled());
    EXPECT_FALSE(menu->ActionKeyframeAddSelect->isEnabled());
    menu->close();
  });
}

// A right click on a specimen the mouse has not rested on names it without its name and
// offers its group, and resting the mouse shows that hint. "Save as Vector File..." on the page
// "Plot" writes the plot as EPS, whose page (drawn by Ghostscript) shows each specimen in its
// group's colour where the screen does; on the page "Data" the command writes nothing.
TEST_F(PCAPlotWindowTest, RightClickOffersTheGroupAndTheVectorFileIsThePlot)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/gs");
  const std::string eps = folder_.File("plot.eps"), none = folder_.File("data.eps");
  QImage screen;
  std::vector<QPoint> pixels;
  std::string filter, ext;
  RunPlot([&](TPCAViewForm& v) {
    v.DrawDisplay();
    TPlotView& view = *v.PlotPaintBox;
    auto* menu = v.findChild<TPlotPopupMenu*>("PopupMenuPlot");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(view.plotHoverPick, 0);
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, PixelOfRow(v, 2));
    QTRY_VERIFY(menu->isVisible());
    EXPECT_EQ(view.plotHoverPick, 3);
    EXPECT_EQ(view.HintText(), "Data point 3");
    EXPECT_EQ(menu->PopMPlotGroups->title(), "Point 3: Set Group:");
    EXPECT_TRUE(menu->PopMPlotG[0]->isChecked());
    menu->close();
    // Resting the mouse there shows that hint.
    QHelpEvent rest(QEvent::ToolTip, PixelOfRow(v, 2), view.mapToGlobal(PixelOfRow(v, 2)));
    QApplication::sendEvent(&view, &rest);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Data point 3"));
    QToolTip::hideText();

    screen = view.Picture();
    for (size_t r = 0; r < 8; ++r) pixels.push_back(PixelOfRow(v, r));
    v.chooseSaveFile = [&](const std::string& f, const std::string& e) {
      filter = f;
      ext = e;
      return eps;
    };
    v.ActionSaveVectorFile->trigger();
    v.PgCtrl->setCurrentWidget(v.TabData);
    v.chooseSaveFile = [&](const std::string&, const std::string&) { return none; };
    v.ActionSaveVectorFile->trigger();
  });
  EXPECT_EQ(filter, "Encapsulated PostScript file (*.eps)");
  EXPECT_EQ(ext, "eps");
  EXPECT_FALSE(std::filesystem::exists(none));
  ASSERT_TRUE(std::filesystem::exists(eps));
  const std::string png = folder_.File("plot.png");
  const std::string command = "/usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -g" +
                              std::to_string(screen.width()) + "x" +
                              std::to_string(screen.height()) + " -sOutputFile=" + png + " " + eps +
                              " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const QImage page(QString::fromStdString(png));
  ASSERT_EQ(page.size(), screen.size());
  for (size_t r = 0; r < pixels.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_TRUE(HasColor(screen, pixels[r], PlotSettings().groupColor[r / 4]));
    EXPECT_TRUE(HasColor(page, pixels[r], PlotSettings().groupColor[r / 4]));
  }
}

// Hovering a group's average marker shows the shape of the group's mean scores. Group 1's
// scores on component 2 (y of point 2) are made -0.3, -0.3, 0.3 and 0.3: their mean puts
// point 2 on the consensus (0.5, 0.25), 0.3 away from where any one specimen puts it; its
// mean on component 1 puts point 1 at x = 0.275. Closing the window unchecks its command.
TEST_F(PCAPlotWindowTest, TheShapeWindowShowsTheShapeOfAGroupsMeanScores)
{
  RunPlot([](TPCAViewForm& v) {
    TSpecimenTable& t = v.pcaDataTables.at(0);
    for (size_t r = 4; r < 8; ++r) t.PCScoresData[r][3] = r < 6 ? -0.3 : 0.3;
    v.plotDirty = true;
    TPCAShapeWin* shapeWin = ShowShapeWindowOverThePlot(v);
    ASSERT_NE(shapeWin, nullptr);
    TPlotView& view = *v.PlotPaintBox;
    ASSERT_NE(view.Layout(), nullptr);
    const QPoint mean = view.PixelOf(view.Layout()->groupMean[1]).toPoint();
    QMouseEvent move(QEvent::MouseMove, QPointF(mean), view.mapToGlobal(QPointF(mean)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    ASSERT_EQ(shapeWin->hintPick, -2);
    EXPECT_EQ(shapeWin->PlotHintLbl1->text(), "Average of Group: 1");
    EXPECT_TRUE(shapeWin->PlotHintLbl2->text().isEmpty());
    const QImage hint = shapeWin->Picture();
    const auto blueAt = [&](double x, double y) {
      const QPoint px = ShapePixel(v.ShapeView3D->Camera(), v.zooms.pcaShapeZoom, hint.width(),
                                   hint.height(), {float(x * 1000), float(y * 1000), 0});
      return IsBlue(hint.pixel(px));
    };
    EXPECT_TRUE(blueAt(0.275, -0.5));
    EXPECT_TRUE(blueAt(0.5, 0.25));
    EXPECT_FALSE(blueAt(0.5, -0.05)) << "not the shape of one specimen";
    EXPECT_FALSE(blueAt(0.5, 0.55)) << "not the shape of one specimen";
    EXPECT_FALSE(blueAt(0, -0.5)) << "not the consensus";

    shapeWin->close();
    EXPECT_FALSE(v.ActionShowHideShapeWin->isChecked());
  });
}

// On a 144 DPI screen the window "Shape" and its controls are scaled once, by 1.5: the
// design's 248 x 247 window, 36-pixel top panel and second label at (4, 20). Escape closes
// it like its title bar and unchecks "Shape Window".
TEST_F(PCAPlotWindowTest, TheShapeWindowIsScaledToTheScreenOnceAndEscapeClosesIt)
{
  const ScreenPPI screen(144);
  RunPlot([](TPCAViewForm& v) {
    auto* shapeWin = qobject_cast<TPCAShapeWin*>(v.shapeWindow);
    ASSERT_NE(shapeWin, nullptr);
    EXPECT_EQ(shapeWin->size(), QSize(372, 371));
    EXPECT_EQ(shapeWin->PanelTop->maximumHeight(), 54);
    EXPECT_EQ(shapeWin->PlotHintLbl2->pos(), QPoint(6, 30));
    v.ActionShowHideShapeWin->setChecked(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shapeWin));
    EXPECT_EQ(shapeWin->PanelTop->height(), 54);
    QTest::keyClick(shapeWin, Qt::Key_Escape);
    EXPECT_FALSE(shapeWin->isVisible());
    EXPECT_FALSE(v.ActionShowHideShapeWin->isChecked());
  });
}

// A group set from the plot's pop-up menu shows at once in the Data page's grid, and the
// grid's next command keeps it: a paste into another row leaves specimen 5 in group 3.
TEST_F(PCAPlotWindowTest, AGroupSetFromThePlotStaysThroughTheDataGridsCommands)
{
  RunPlot([](TPCAViewForm& v) {
    v.DrawDisplay();
    TPlotView& view = *v.PlotPaintBox;
    const QPoint at = PixelOfRow(v, 4);
    QTest::mouseMove(&view, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    ASSERT_EQ(view.plotHoverPick, 5);
    auto* menu = v.findChild<TPlotPopupMenu*>("PopupMenuPlot");
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, at);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_G);
    QTRY_VERIFY(menu->PopMPlotGroups->isVisible());
    QTest::keyClick(menu->PopMPlotGroups, Qt::Key_3);
    QTRY_VERIFY(!menu->isVisible());
    const TSpecimenTable& t = v.pcaDataTables.at(0);
    ASSERT_EQ(t.GroupsData[4], 3);

    v.PgCtrl->setCurrentWidget(v.TabData);
    TPCADataPage& page = *v.DataPage;
    QTableWidget& grid = *page.StringGrid1;
    EXPECT_EQ(grid.item(4, 1)->text(), "3");
    // Paste through the grid's pop-up menu into X of the first specimen.
    QApplication::clipboard()->setText("7");
    grid.setCurrentCell(0, 2);
    grid.clearSelection();
    grid.setRangeSelected(QTableWidgetSelectionRange(0, 2, 0, 2), true);
    const QPoint cell = grid.visualItemRect(grid.item(0, 2)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell, grid.viewport()->mapToGlobal(cell));
    QApplication::sendEvent(grid.viewport(), &click);
    ASSERT_TRUE(page.PopupMenu1->isVisible());
    page.ActionDataPaste->trigger();
    page.PopupMenu1->close();
    EXPECT_FLOAT_EQ(t.XData[0], 7);
    EXPECT_EQ(t.GroupsData[4], 3);
    EXPECT_EQ(grid.item(4, 1)->text(), "3");
  });
}

// The plot opens with the view kept in the settings ("Default3DPCAView"): here seen
// along -y at distance 3000 with the zoom extent 400 (2.50x); the zoom the user then types
// (2: extent 500) is kept there when the viewer closes.
TEST_F(PCAPlotWindowTest, ThePlotOpensWithTheSavedViewAndKeepsItsOwnThere)
{
  const TCameraView saved = View3DSettings.default3DPCAView;
  TCameraView along;
  along.pos.eye = {0, -1, 0};
  along.pos.up = {0, 0, 1};
  along.pos.side = {1, 0, 0};
  along.pos.dist = 3000;
  along.zoomExtent = 400;
  View3DSettings.default3DPCAView = along;
  RunPlot([](TPCAViewForm& v) {
    const TGLCameraPos& pos = v.PlotPaintBox->Camera().cameraPos;
    EXPECT_EQ(pos.eye, (vector3{0, -1, 0}));
    EXPECT_EQ(pos.up, (vector3{0, 0, 1}));
    EXPECT_FLOAT_EQ(pos.dist, 3000);
    EXPECT_FLOAT_EQ(v.zooms.plotZoom, 400);
    EXPECT_EQ(v.Zoom3DPanel->text(), QString::fromUtf8("2.50\u00D7"));
    QTest::mouseClick(v.Zoom3DPanel, Qt::LeftButton);
    ASSERT_TRUE(v.Zoom3DEd->isVisible());
    v.Zoom3DEd->clear();
    QTest::keyClicks(v.Zoom3DEd, "2");
    QTest::keyClick(v.Zoom3DEd, Qt::Key_Return);
    EXPECT_FLOAT_EQ(v.zooms.plotZoom, 500);
  });
  EXPECT_FLOAT_EQ(View3DSettings.default3DPCAView.zoomExtent, 500);
  EXPECT_EQ(View3DSettings.default3DPCAView.pos.eye, (vector3{0, -1, 0}));
  View3DSettings.default3DPCAView = saved;
}

// Choosing an axis in its box stores the three choices for the model and draws the plot
// on them; nothing changes while the window fills its boxes.
TEST_F(PCAPlotWindowTest, TheAxisBoxesChooseWhatThePlotShows)
{
  RunPlot([](TPCAViewForm& v) {
    v.DrawDisplay();
    const std::array<int32_t, 3> before = v.pcaPlotAxes.at(0);
    ASSERT_LT(v.PlotYCB->currentIndex() + 1, v.PlotYCB->count());
    v.PlotYCB->setFocus();
    QTest::keyClick(v.PlotYCB, Qt::Key_Down);
    const std::array<int32_t, 3> chosen{before[0], before[1] + 1, before[2]};
    EXPECT_EQ(v.pcaPlotAxes.at(0), chosen);
    EXPECT_FALSE(v.plotDirty);  // prepared again and drawn
    for (size_t r : {size_t(0), size_t(4)})
      EXPECT_TRUE(HasColor(v.PlotPaintBox->Picture(), PixelOfRow(v, r),
                           PlotSettings().groupColor[r / 4])) << r;

    v.pcaUpdating = true;
    QTest::keyClick(v.PlotYCB, Qt::Key_Up);
    EXPECT_EQ(v.pcaPlotAxes.at(0), chosen);
    v.pcaUpdating = false;
  });
}

// Pictures of the plot are rendered at the asked size, not scaled from the screen: at
// twice the panel's size every specimen stands at twice its pixel; "Copy 3D as Image"
// puts the panel-sized picture on the clipboard; the view keeps its own picture.
TEST_F(PCAPlotWindowTest, PicturesOfThePlotAreRenderedAtTheirSize)
{
  RunPlot([](TPCAViewForm& v) {
    v.DrawDisplay();
    TPlotView& view = *v.PlotPaintBox;
    ASSERT_NE(view.Layout(), nullptr);
    const QSize shown = view.Picture().size();
    Bitmap big;
    ASSERT_TRUE(GetOpenGL3D_OffScreen(v, big, 2 * shown.width(), 2 * shown.height(), true));
    ASSERT_EQ(big.Width(), 2 * shown.width());
    ASSERT_EQ(big.Height(), 2 * shown.height());
    const QImage image(reinterpret_cast<const uchar*>(big.Bits()), big.Width(), big.Height(),
                       big.Width() * 4, QImage::Format_ARGB32);
    for (size_t r = 0; r < 8; ++r) {
      const QPoint at = PixelOfRow(v, r) * 2;
      EXPECT_TRUE(HasColor(image, at, PlotSettings().groupColor[r / 4])) << r;
    }
    EXPECT_EQ(view.Picture().size(), shown);
    QApplication::clipboard()->clear();
    v.ActionCopy3DImage->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), v.PlotPanel->size());
  });
}

// "3D" on the plot page's tool bar draws the plot for red/cyan glasses: its red channel is
// the plot seen 4 pixels' orbit to the left, its green and blue channels the plot seen as
// far to the right; the camera is left where it was, and a second click draws it plainly.
TEST_F(PCAPlotWindowTest, TheAnaglyphButtonDrawsEachEyesViewInItsColours)
{
  RunPlot([](TPCAViewForm& v) {
    TPlotView& view = *v.PlotPaintBox;
    v.DrawDisplay();
    const QImage plain = view.Picture();
    const TGLCameraPos start = view.Camera().cameraPos;
    const int m = std::min(view.width(), view.height());
    const auto seenFrom = [&](float dx) {
      view.Camera().cameraPos = start;
      view.Camera().Orbit(dx, 0, m);
      view.DrawPlotView();
      return view.Picture();
    };
    const QImage left = seenFrom(-4), right = seenFrom(4);
    view.Camera().cameraPos = start;
    view.Camera().UpdateMatrix();

    auto* button = v.findChild<QToolButton*>("ToolButtonAnaglyph");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(v.ActionAnaglyph->isChecked());
    const QImage both = view.Picture();
    ASSERT_EQ(both.size(), left.size());
    int eyesDiffer = 0, wrong = 0;
    for (int y = 0; y < both.height(); ++y)
      for (int x = 0; x < both.width(); ++x) {
        const QRgb l = left.pixel(x, y), r = right.pixel(x, y), b = both.pixel(x, y);
        if (l != r) ++eyesDiffer;
        if (std::abs(qRed(b) - qRed(l)) > 2 || std::abs(qGreen(b) - qGreen(r)) > 2 ||
            std::abs(qBlue(b) - qBlue(r)) > 2)
          ++wrong;
      }
    EXPECT_GT(eyesDiffer, 200);
    EXPECT_LT(wrong, both.width() * both.height() / 1000) << eyesDiffer;
    EXPECT_EQ(view.Camera().cameraPos.eye, start.eye);
    EXPECT_EQ(view.Camera().cameraPos.up, start.up);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(v.ActionAnaglyph->isChecked());
    EXPECT_EQ(view.Picture(), plain);
  });
}

// "Export as 3D-PDF..." on the Plot page records the plot: each group's markers in an
// object of their own lying round the group's specimens, the averages, spreads and axes.
TEST_F(PCAPlotWindowTest, ThreeDPdfOfThePlotHoldsEachGroupsMarkersRoundItsSpecimens)
{
  const std::string pdf = folder_.File("plot.pdf");
  std::array<std::vector<vector3>, 2> points;
  RunPlot(
      [&](TPCAViewForm& v) {
        v.DrawDisplay();
        const TSpecimenTable& t = v.pcaDataTables.at(0);
        for (size_t r = 0; r < 8; ++r)
          points[r / 4].push_back(v.PlotPaintBox->Layout()->PlotPoint(t.PCScoresData[r], v.pcaPlotAxes.at(0)));
        v.chooseSaveFile = [&](const std::string&, const std::string&) { return pdf; };
        v.ActionExportPDF3D->trigger();
      },
      [](QWidget* dialog) {
        if (!qobject_cast<TPDF3DOptForm*>(dialog)) return;
        QMetaObject::invokeMethod(dialog, [dialog] {
          dialog->findChild<QCheckBox*>("OpenPDFCB")->setChecked(false);
          dialog->findChild<QCheckBox*>("SaveU3DFileCB")->setChecked(true);
          dialog->findChild<QAbstractButton*>("OKBut")->click();
        }, Qt::QueuedConnection);
      });
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const TU3DReadResult scene = ReadU3D(ReadWholeFile(folder_.File("plot.u3d")));
  for (const char* name : {"Axes", "Group Average 0", "Group Average 1", "Group SD 0", "Group SD 1"})
    EXPECT_TRUE(scene.modelParents.count(name)) << name;
  // Markers of size 10 (a circle of radius 10 with its outline) about each specimen.
  for (int g = 0; g < 2; ++g) {
    const TU3DMeshInfo* mesh = nullptr;
    for (const auto& [name, info] : scene.meshes)
      if (name.find("Group " + std::to_string(g)) != std::string::npos &&
          name.find("Average") == std::string::npos)
        mesh = &info;
    ASSERT_NE(mesh, nullptr) << g;
    ASSERT_GT(mesh->positions, 0u);
    std::array<bool, 4> reached{};
    for (uint32_t i = 0; i < mesh->positions; ++i) {
      const float* q = &mesh->positionValues[3 * i];
      double nearest = 1e30;
      for (size_t k = 0; k < 4; ++k) {
        const double d = std::hypot(q[0] - points[g][k][0], q[1] - points[g][k][1], q[2] - points[g][k][2]);
        nearest = std::min(nearest, d);
        if (d < 15) reached[k] = true;
      }
      EXPECT_LT(nearest, 15) << "group " << g << " vertex " << i;
    }
    for (bool r : reached) EXPECT_TRUE(r) << g;
  }
}

// Whether the marker about centre is drawn flat in colour c (its centre and two points
// 0.6 of its radius out all in c) rather than lit (shaded away from the centre).
bool FlatIn(const QImage& image, QPoint centre, int radius, const TPlotColor& c)
{
  const int d = int(std::lround(radius * 0.6));
  return HasColor(image, centre, c) && HasColor(image, centre + QPoint(d, 0), c) &&
         HasColor(image, centre - QPoint(0, d), c);
}
bool Shaded(const QImage& image, QPoint centre, int radius)
{
  const int d = int(std::lround(radius * 0.7));
  const auto brightness = [&](QPoint p) {
    const QRgb c = image.pixel(p);
    return qRed(c) + qGreen(c) + qBlue(c);
  };
  return std::abs(brightness(centre) - brightness(centre + QPoint(d, 0))) > 30;
}

// "2D" of group 0 on the options' "Groups" tab, clicked off, draws that group's specimens
// as lit spheres (shaded away from their centres) and leaves group 1 flat; clicked on, they
// are flat discs again. A sphere is picked as the disc was. "Markers: 3D" / "2D" on the
// "Keyframes" tab does the same for the movie's keyframe marker.
TEST_F(PCAPlotWindowTest, TheTwoDBoxesAndTheKeyframeMarkersChoiceSwitchFlatAndSolidMarkers)
{
  PlotSettings().groupSize.fill(40);
  PlotSettings().frameMarkerSize = 40;
  RunPlot([](TPCAViewForm& v) {
    v.movie.Keyframes = {T1DSingleVector(6, 0.0f)};  // at the origin of PC space
    v.ActionPlotOptions->trigger();
    TPCAPlotOptionsForm* options = v.PlotOptionsForm;
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    TPlotView& view = *v.PlotPaintBox;
    ASSERT_NE(view.Layout(), nullptr);
    const TSpecimenTable& t = v.pcaDataTables.at(0);
    // Radii in pixels: the markers' size 40 plot units.
    const vector3 origin = view.Layout()->PlotPoint({1, 0, 0, 0, 0, 0, 0, 0}, v.pcaPlotAxes.at(0));
    const QPointF o = view.PixelOf(origin);
    const double pixelsPerUnit = QLineF(o, view.PixelOf({origin[0] + 100, origin[1], origin[2]})).length() / 100;
    const int specimen = int(40 * pixelsPerUnit), keyframe = specimen;
    ASSERT_GE(specimen, 5);
    const QPoint key = o.toPoint();
    const TPlotColor& g0 = PlotSettings().groupColor[0];
    const TPlotColor& g1 = PlotSettings().groupColor[1];
    // Specimen 3 of group 0 and specimen 7 of group 1 stand clear of the others.
    const QPoint s0 = PixelOfRow(v, 2), s1 = PixelOfRow(v, 6);
    EXPECT_TRUE(FlatIn(view.Picture(), s0, specimen, g0));
    EXPECT_TRUE(FlatIn(view.Picture(), s1, specimen, g1));
    // The keyframe marker starts as a lit solid.
    EXPECT_TRUE(Shaded(view.Picture(), key, keyframe));

    auto* flat0 = options->findChild<QCheckBox*>("G2dCB0");
    ASSERT_NE(flat0, nullptr);
    QTest::mouseClick(flat0, Qt::LeftButton);
    EXPECT_FALSE(PlotSettings().groupFlat[0]);
    EXPECT_FALSE(FlatIn(view.Picture(), s0, specimen, g0));
    EXPECT_TRUE(Shaded(view.Picture(), s0, specimen));
    EXPECT_TRUE(FlatIn(view.Picture(), s1, specimen, g1));
    // The sphere of specimen 3 is found under the mouse.
    QMouseEvent move(QEvent::MouseMove, QPointF(s0), view.mapToGlobal(QPointF(s0)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(view.plotHoverPick, 3);
    EXPECT_EQ(t.NamesData[size_t(view.plotHoverPick - 1)], "Specimen 3");
    QTest::mouseClick(flat0, Qt::LeftButton);
    EXPECT_TRUE(FlatIn(view.Picture(), s0, specimen, g0));

    // Group 1 as solid squares, with the plot turned by a drag: the flat squares still face
    // the viewer in their colour, the cubes show faces lit differently; a cube is picked
    // as its square was.
    auto* marker1 = options->findChild<QComboBox*>("ComboBox1");
    auto* flat1 = options->findChild<QCheckBox*>("G2dCB1");
    ASSERT_NE(marker1, nullptr);
    ASSERT_NE(flat1, nullptr);
    marker1->setCurrentIndex(1);  // "Square"
    EXPECT_EQ(PlotSettings().groupMarker[1], 1);
    const QPoint from(view.width() / 2, view.height() / 2), to = from + QPoint(150, 120);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QMouseEvent turn(QEvent::MouseMove, QPointF(to), view.mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&view, &turn);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    const QPoint turned1 = PixelOfRow(v, 6);
    EXPECT_TRUE(FlatIn(view.Picture(), turned1, specimen, g1));
    QTest::mouseClick(flat1, Qt::LeftButton);
    EXPECT_FALSE(PlotSettings().groupFlat[1]);
    EXPECT_FALSE(FlatIn(view.Picture(), turned1, specimen, g1));
    QMouseEvent overCube(QEvent::MouseMove, QPointF(turned1), view.mapToGlobal(QPointF(turned1)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &overCube);
    EXPECT_EQ(view.plotHoverPick, 7);
    QTest::mouseClick(flat1, Qt::LeftButton);

    auto* flat = options->findChild<QAbstractButton*>("Markers2D3DRG0");
    auto* solid = options->findChild<QAbstractButton*>("Markers2D3DRG1");
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(flat->text(), "2D");
    EXPECT_TRUE(solid->isChecked());
    auto* tabs = options->findChild<QTabWidget*>("PageControl1");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(3), "Keyframes");
    tabs->setCurrentIndex(3);
    QTRY_VERIFY(flat->isVisible() && flat->width() > 0);
    QTest::mouseClick(flat, Qt::LeftButton, {}, QPoint(6, flat->height() / 2));  // on its circle
    EXPECT_TRUE(PlotSettings().frameMarkersFlat);
    EXPECT_TRUE(FlatIn(view.Picture(), key, keyframe, PlotSettings().keyframeColor));
    QTest::mouseClick(solid, Qt::LeftButton, {}, QPoint(6, solid->height() / 2));
    EXPECT_FALSE(PlotSettings().frameMarkersFlat);
    EXPECT_TRUE(Shaded(view.Picture(), key, keyframe));
  });
}

// The shape window sees through the camera of the 3D shape view: a drag on the "Graph"
// page's 3D view turns the shape in the shape window too, and a drag in the shape window
// turns the 3D view; a wheel notch there shrinks their common zoom extent by 15 %.
TEST_F(PCAPlotWindowTest, TheShapeWindowTurnsAndZoomsWithTheThreeDShapeView)
{
  RunPlot([](TPCAViewForm& v) {
    v.options.pcaShowPositive = true;
    v.options.pcaShowAxes = false;
    v.options.pcaMarkerSize = 100;
    v.zooms.pcaShapeZoom = 800;
    v.ActionShowHideShapeWin->setChecked(true);
    auto* shapeWin = qobject_cast<TPCAShapeWin*>(v.shapeWindow);
    ASSERT_NE(shapeWin, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shapeWin));
    v.DrawDisplay();
    TPlotView& view = *v.PlotPaintBox;
    const QPoint at = PixelOfRow(v, 4);
    const auto hover = [&](QPoint p) {
      QMouseEvent move(QEvent::MouseMove, QPointF(p), view.mapToGlobal(QPointF(p)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&view, &move);
    };
    hover(at);
    ASSERT_EQ(shapeWin->hintPick, 5);
    // Specimen 5's landmarks (hand-worked in the hover test), scene units.
    const std::array<vector3, 3> marks{vector3{300, -500, 0}, vector3{500, 150, 0}, vector3{-520, 250, 0}};
    TOpenGlCamera& camera = v.ShapeView3D->Camera();
    const auto pixels = [&] {
      std::array<QPoint, 3> p;
      for (size_t i = 0; i < 3; ++i)
        p[i] = ShapePixel(camera, v.zooms.pcaShapeZoom, shapeWin->Picture().width(),
                          shapeWin->Picture().height(), marks[i]);
      return p;
    };
    const std::array<QPoint, 3> before = pixels();

    // Turn the 3D shape view by dragging it 120 pixels to the left and 60 up.
    v.PgCtrl->setCurrentWidget(v.TabGraph);
    v.GraphicsPage->setCurrentWidget(v.Graphics3D);
    EXPECT_FALSE(shapeWin->isVisible());
    TPCAShapeView& shapeView = *v.ShapeView3D;
    const QPoint from(200, 200), to(80, 140);
    QTest::mousePress(&shapeView, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), shapeView.mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&shapeView, &drag);
    QTest::mouseRelease(&shapeView, Qt::LeftButton, {}, to);
    v.PgCtrl->setCurrentWidget(v.TabPlot);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shapeWin));
    hover(QPoint(3, 3));
    hover(at);
    ASSERT_EQ(shapeWin->hintPick, 5);
    const std::array<QPoint, 3> turned = pixels();
    const QImage seen = shapeWin->Picture();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_GT(QLineF(before[i], turned[i]).length(), 8) << i;
      EXPECT_TRUE(IsBlue(seen.pixel(turned[i]))) << i << ": " << std::hex << seen.pixel(turned[i]);
      EXPECT_FALSE(IsBlue(seen.pixel(before[i]))) << i;
    }

    // A drag in the shape window turns the 3D view's camera.
    const vector3 eye = camera.cameraPos.eye;
    QWidget* box = shapeWin->PlotHintPaintBox;
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent hintDrag(QEvent::MouseMove, QPointF(130, 100), box->mapToGlobal(QPointF(130, 100)),
                         Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(box, &hintDrag);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(130, 100));
    EXPECT_NE(camera.cameraPos.eye, eye);
    const std::array<QPoint, 3> again = pixels();
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(IsBlue(shapeWin->Picture().pixel(again[i]))) << i;

    // One wheel notch: 800 - 120 x 800 / 800 = 680.
    const QPointF c(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent wheel(c, box->mapToGlobal(c), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shapeWin, &wheel);
    EXPECT_FLOAT_EQ(v.zooms.pcaShapeZoom, 680);

    // F1 in the window opens its help topic.
    TMainServices& window = MainServices();
    {
      HelpTopics help;
      shapeWin->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(shapeWin));
      QTest::keyClick(shapeWin, Qt::Key_F1);
      EXPECT_EQ(help.topics, std::vector<int32_t>{206});
    }
    InstallMainServices(&window);

    // Without OpenGL a new pick changes nothing, the labels included.
    const QString label = shapeWin->PlotHintLbl1->text();
    OpenGLReady = false;
    shapeWin->DrawPlotHint(-1, "Average", "Group 1");
    OpenGLReady = true;
    EXPECT_EQ(shapeWin->hintPick, 5);
    EXPECT_EQ(shapeWin->PlotHintLbl1->text(), label);
  });
}

// A command that changes the specimen table marks it changed: the next drawing prepares
// the plot again (here a specimen moved to the other group changes the group counts),
// and takes the mark off.
TEST_F(PCAPlotWindowTest, AChangedTableIsPreparedAgainAtTheNextDrawing)
{
  RunPlot([](TPCAViewForm& v) {
    v.DrawDisplay();
    TSpecimenTable& t = v.pcaDataTables.at(0);
    const TPlotLayout* layout = v.PlotPaintBox->Layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(t.PlotDataChanged);
    EXPECT_FALSE(v.plotDirty);
    EXPECT_EQ(layout->groupCount[0], 4);
    t.GroupsData[7] = 0;
    t.PlotDataChanged = true;
    v.DrawDisplay();
    layout = v.PlotPaintBox->Layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->groupCount[0], 5);
    EXPECT_EQ(layout->groupCount[1], 3);
    EXPECT_FALSE(t.PlotDataChanged);
  });
}

// The bottom panel belongs to "Plot" and "Graph", the shape window to "Plot" while its
// action is checked.
TEST_F(PCAPlotWindowTest, PagesShowTheBottomPanelAndTheShapeWindowWhereTheyBelong)
{
  RunPlot([](TPCAViewForm& v) {
    v.ActionShowHideShapeWin->setChecked(true);
    QWidget* shapeWin = v.shapeWindow;
    ASSERT_NE(shapeWin, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shapeWin));
    for (QWidget* page : {v.TabText, v.TabData, v.TabStatistics, v.TabMisc}) {
      v.PgCtrl->setCurrentWidget(page);
      EXPECT_FALSE(v.PanelBottom->isVisible()) << page->objectName().toStdString();
      EXPECT_FALSE(shapeWin->isVisible()) << page->objectName().toStdString();
      v.PgCtrl->setCurrentWidget(v.TabPlot);
      EXPECT_TRUE(v.PanelBottom->isVisible());
      EXPECT_TRUE(shapeWin->isVisible());
    }
    v.PgCtrl->setCurrentWidget(v.TabGraph);
    EXPECT_TRUE(v.PanelBottom->isVisible());
    EXPECT_FALSE(shapeWin->isVisible());
    v.ActionShowHideShapeWin->setChecked(false);
    v.PgCtrl->setCurrentWidget(v.TabPlot);
    EXPECT_FALSE(shapeWin->isVisible());
  });
}

}  // namespace

// "Export Plot as Volume..." writes the X values over the plotted specimens. The table's
// ranges along PC 1 to 3 are 0.7, 0.3 and 0.08, so the voxel edge is s = 0.77 / 49 and the
// grid 50 x (round(0.37 / s) + 1 = 25) x (round(0.15 / s) + 1 = 11), centred on the origin;
// the voxel at the first group's end of PC 1 holds low X (10 to 13), the one at the
// second's high X (14 to 17). Choosing "plot.img" writes the Analyze pair after Yes to the
// question about the older file, No writes nothing, and the plot's X range is made anew.
TEST_F(PCAPlotWindowTest, ExportPlotAsVolumeWritesTheXValuesOverThePlot)
{
  const std::string img = folder_.File("plot.img"), hdr = folder_.File("plot.hdr");
  std::ofstream(img) << "older";
  std::vector<QString> asked;
  bool yes = false;
  std::string ext;
  double xMin = 0, xMax = 0;
  RunPlot(
      [&](TPCAViewForm& v) {
        v.chooseSaveFile = [&](const std::string&, const std::string& e) {
          ext = e;
          return img;
        };
        v.ActionPlotVolume->trigger();
        EXPECT_EQ(ReadWholeFile(img), "older") << "declined: nothing written";
        EXPECT_FALSE(std::filesystem::exists(hdr));
        yes = true;
        TSpecimenTable& t = v.pcaDataTables.at(0);
        t.XMin = t.XMax = 0;
        v.ActionPlotVolume->trigger();
        xMin = t.XMin;
        xMax = t.XMax;
      },
      [&](QWidget* dialog) {
        if (dialog->objectName() != "TaskDialog") return;
        asked.push_back(dialog->findChild<QLabel*>("MainInstruction")->text());
        QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(yes ? "Yes" : "No"), "click",
                                  Qt::QueuedConnection);
      });
  EXPECT_EQ(ext, "nii");
  EXPECT_EQ(asked, (std::vector<QString>{"Overwrite files?", "Overwrite files?"}));
  EXPECT_EQ(xMin, 10);
  EXPECT_EQ(xMax, 17);
  TAnalyze back;
  ASSERT_EQ(back.LoadFromFile(hdr), EC_NoError);
  EXPECT_EQ(back.xnum, 50);
  EXPECT_EQ(back.ynum, 25);
  EXPECT_EQ(back.znum, 11);
  EXPECT_EQ(back.bytesPerSample, 1);
  EXPECT_FLOAT_EQ(back.xsize, 1.0f);
  ASSERT_EQ(back.theStream.size(), 50u * 25 * 11);
  const auto voxel = [&](size_t i) { return uint8_t(back.theStream[i + 50 * (12 + 25 * 5)]); };
  EXPECT_LT(voxel(0), 100);
  EXPECT_GT(voxel(49), 155);
}
