// The PCA viewer reached from the Tools menu: the shape model of the current dataset's
// template, its component controls, pages, zoom, results file and pictures.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "app/settings/settings_values.h"
#include "app/shell/shell_steps.h"
#include "app/state/open_patients.h"
#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/modal_driver.h"
#include "framework/widgets/screen_ppi.h"
#include "main_window_fixture.h"
#include "pca_viewer_fixture.h"
#include "stats/plot/plot_settings.h"
#include "stats/shape/pca_results_text.h"
#include "stats/widgets/plot/plot_options_form.h"
#include "stats/widgets/viewer/pca_display.h"
#include "stats/widgets/viewer/pca_keyframes.h"
#include "stats/widgets/viewer/pca_movie_options.h"
#include "stats/widgets/viewer/pca_shape_opt_form.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "stats/widgets/viewer/select_one_dlg.h"

TEST_F(MainFormPCAViewerTest, OpensTheCurrentTemplatesShapesAndSteersTheComponents)
{
  OpenCurrentDataset();
  RunViewer({[this](TPCAViewForm& v) {
    EXPECT_EQ(v.windowTitle(), "PCA Viewer");
    EXPECT_EQ(v.PCACombo->currentText(), "Triangle");
    ASSERT_EQ(v.PCNumCB->count(), 7);
    EXPECT_EQ(v.PCNumCB->itemText(0), "Regression X");
    EXPECT_EQ(v.PCNumCB->itemText(2), "PC 2");
    EXPECT_EQ(v.PCNumCB->currentIndex(), 1);
    // PC 1 at +4 SD puts the first landmark at x = 0.8, the widest; 5 % more.
    EXPECT_NEAR(v.pcaZoom2D, 1000 / (0.8 * 1.05), 1e-9);
    EXPECT_EQ(v.PlotXCB->count(), 8);
    EXPECT_EQ(v.PlotYCB->currentText(), "PC 2");
    EXPECT_NE(v.Memo1->toPlainText().indexOf("Data from 10 samples."), -1);
    EXPECT_NE(v.Memo1->toPlainText().indexOf("Case 1"), -1);

    v.TrackBarPC->setValue(20);
    EXPECT_DOUBLE_EQ(v.pcaPCValue, 2.0);
    EXPECT_EQ(v.PCValueEd->text(), "2");
    v.PCValueEd->clear();
    QTest::keyClicks(v.PCValueEd, "5");
    EXPECT_DOUBLE_EQ(v.pcaPCValue, 5.0);
    EXPECT_EQ(v.TrackBarPC->value(), 40);  // the slider stops at its end
    QTest::keyClicks(v.PCValueEd, "x");
    EXPECT_NE(v.PCValueEd->styleSheet().indexOf("red"), -1);
    EXPECT_DOUBLE_EQ(v.pcaPCValue, 5.0);
    v.ActionPCValHold->trigger();
    EXPECT_DOUBLE_EQ(v.pcaPCValues[1], 5.0);
    EXPECT_TRUE(v.PCNumCB->itemData(1, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(v.PCNumCB->itemData(2, Qt::BackgroundRole).isValid());
    // Choosing PC 2 shows its held value (0); "Regression X" holds nothing.
    v.PCNumCB->setCurrentIndex(2);
    EXPECT_EQ(v.TrackBarPC->value(), 0);
    v.PCNumCB->setCurrentIndex(0);
    v.TrackBarPC->setValue(10);
    v.ActionPCValHold->trigger();
    EXPECT_DOUBLE_EQ(v.pcaPCValues[0], 0.0);
    v.ActionPCValReset->trigger();
    EXPECT_DOUBLE_EQ(v.pcaPCValues[1], 0.0);
    EXPECT_FALSE(v.PCNumCB->itemData(1, Qt::BackgroundRole).isValid());
    // A value halfway between two slider steps goes to the even one, when typed and when
    // a held value is chosen again.
    v.PCNumCB->setCurrentIndex(1);
    for (const char* typed : {"0.25", "0.35"}) {
      v.PCValueEd->clear();
      QTest::keyClicks(v.PCValueEd, QString(typed).replace('.', ValueFormatSettings.DecimalSeparator));
      v.ActionPCValHold->trigger();
      v.PCNumCB->setCurrentIndex(2);
      v.PCNumCB->setCurrentIndex(1);
      EXPECT_EQ(v.TrackBarPC->value(), typed == std::string("0.25") ? 2 : 4) << typed;
    }
  }});
}

TEST_F(MainFormPCAViewerTest, PagesAndWheelZoom)
{
  OpenCurrentDataset();
  RunViewer({[](TPCAViewForm& v) {
    EXPECT_TRUE(v.PanelBottom->isVisible());
    v.PgCtrl->setCurrentWidget(v.TabText);
    EXPECT_FALSE(v.PanelBottom->isVisible());
    v.PgCtrl->setCurrentWidget(v.TabPlot);
    EXPECT_TRUE(v.PanelBottom->isVisible());
    const QPointF at(10, 10);
    QWheelEvent notch(at, v.PlotPanel->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&v, &notch);
    EXPECT_FLOAT_EQ(v.zooms.plotZoom, 680);
    EXPECT_EQ(v.Zoom3DPanel->text(), QString::fromUtf8("1.47\u00D7"));
    // Typing 2 in the zoom edit: extent 500.
    QTest::mouseClick(v.Zoom3DPanel, Qt::LeftButton);
    ASSERT_TRUE(v.Zoom3DEd->isVisible());
    v.Zoom3DEd->clear();
    QTest::keyClicks(v.Zoom3DEd, "2");
    QTest::keyClick(v.Zoom3DEd, Qt::Key_Return);
    EXPECT_FLOAT_EQ(v.zooms.plotZoom, 500);
    EXPECT_EQ(v.Zoom3DPanel->text(), QString::fromUtf8("2.00\u00D7"));
    // 100 and a negative factor reach the lower bound, 0 (an infinite extent) the upper;
    // a text that is no number leaves the zoom.
    for (const auto& [typed, zoom, caption] :
         {std::tuple{"100", 50.0f, "20.00\u00D7"}, std::tuple{"0", 3000.0f, "0.33\u00D7"},
          std::tuple{"-3", 50.0f, "20.00\u00D7"}, std::tuple{"x", 50.0f, "20.00\u00D7"}}) {
      QTest::mouseClick(v.Zoom3DPanel, Qt::LeftButton);
      v.Zoom3DEd->clear();
      QTest::keyClicks(v.Zoom3DEd, typed);
      QTest::keyClick(v.Zoom3DEd, Qt::Key_Return);
      EXPECT_FALSE(v.Zoom3DEd->isVisible());
      EXPECT_FLOAT_EQ(v.zooms.plotZoom, zoom) << typed;
      EXPECT_EQ(v.Zoom3DPanel->text(), QString::fromUtf8(caption)) << typed;
    }
    // A permutation test in progress keeps its page.
    v.permutationRunning = true;
    v.PgCtrl->setCurrentWidget(v.TabGraph);
    EXPECT_EQ(v.PgCtrl->currentWidget(), v.TabPlot);
    v.permutationRunning = false;
    v.PgCtrl->setCurrentWidget(v.TabGraph);
    v.GraphicsPage->setCurrentWidget(v.Graphics2D);
    QTest::qWait(50);
    QWheelEvent forward(at, v.Display->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v.Display, &forward);
    EXPECT_EQ(v.zooms.pcaHalfExtent, 850);
    v.zooms.pcaHalfExtent = 1000;
    v.GraphicsPage->setCurrentWidget(v.Graphics3D);
    QApplication::sendEvent(&v, &forward);
    EXPECT_FLOAT_EQ(v.zooms.pcaShapeZoom, 1275);
    v.zooms.pcaShapeZoom = 1500;
    // Over the component's track bar the wheel zooms too, and leaves the component as it is;
    // so over an axis list on the plot.
    const int position = v.TrackBarPC->value();
    QApplication::sendEvent(v.TrackBarPC, &forward);
    EXPECT_FLOAT_EQ(v.zooms.pcaShapeZoom, 1275);
    EXPECT_EQ(v.TrackBarPC->value(), position);
    v.zooms.pcaShapeZoom = 1500;
    v.PgCtrl->setCurrentWidget(v.TabPlot);
    const int axis = v.PlotXCB->currentIndex();
    v.zooms.plotZoom = 800;
    QApplication::sendEvent(v.PlotXCB, &forward);
    EXPECT_FLOAT_EQ(v.zooms.plotZoom, 680);
    EXPECT_EQ(v.PlotXCB->currentIndex(), axis);
    // The text page keeps the wheel for its own controls.
    v.PgCtrl->setCurrentWidget(v.TabText);
    QApplication::sendEvent(v.PlotXCB, &forward);
    EXPECT_FLOAT_EQ(v.zooms.plotZoom, 680);
  }});
}

// The zoom factor's panel holds its widest text plus 8 design pixels and stands 24 design
// pixels right of the z axis box, both scaled to the screen each time the bar is resized.
TEST_F(MainFormPCAViewerTest, TheZoomPanelFollowsTheScreensResolution)
{
  OpenCurrentDataset();
  RunViewer({[](TPCAViewForm& v) {
    v.PgCtrl->setCurrentWidget(v.TabPlot);
    const int text = v.fontMetrics().horizontalAdvance(QStringLiteral("88888.888"));
    const auto placeAt = [&](int ppi, int widthChange) {
      const ScreenPPI screen(ppi);
      v.PanelPlotTop->resize(v.PanelPlotTop->width() + widthChange, v.PanelPlotTop->height());
      v.PanelPlotTop->layout()->activate();
      const QWidget* host = v.Zoom3DPanel->parentWidget();
      return std::pair{v.Zoom3DPanel->width(), host->x() - v.PlotZCB->geometry().right()};
    };
    const auto [width96, gap96] = placeAt(96, 10);
    EXPECT_EQ(width96, text + 8);
    const auto [width192, gap192] = placeAt(192, -10);
    EXPECT_EQ(width192, text + 16);
    EXPECT_EQ(gap192 - gap96, 24);
  }});
}

TEST_F(MainFormPCAViewerTest, ResultsFileLoadsAndSavesBackUnchanged)
{
  // A results file of the model with four specimens, written by the viewer's own
  // writer from a table built here.
  TSpecimenTable table;
  for (int s = 0; s < 4; ++s) {
    T1DRealVector row{20.0 + s, std::log(20.0 + s)};
    for (int c = 0; c < 6; ++c) row.push_back(0.25 * (s - 1.5) * (c < 2 ? 1 : 0));
    table.PCScoresData.push_back(row);
    table.GroupsData.push_back(s % 2);
    table.NamesData.push_back(s == 1 ? "Case two" : "C" + std::to_string(s));
  }
  model_->Samples = 4;
  const std::string input = folder_.File("input.txt");
  WriteFileAtomically(input, PCAResultsFileText(*model_, table, ValueFormatSettings));
  const std::string output = folder_.File("output.txt");
  const std::string broken = folder_.File("broken.txt");
  const std::string empty = folder_.File("empty.txt");
  WriteFileAtomically(broken, "Space:\r\nnot a number\r\n");
  const std::string noModel = folder_.File("no_model.txt");
  WriteFileAtomically(noModel, "Some other text\r\n\r\n1.5\r\n");
  type_->Dirty = false;
  OpenCurrentDataset();

  std::vector<std::string> messages;
  std::string answerFile;
  RunViewer(
      {[&](TPCAViewForm&) { type_->Dirty = false; },
       [&](TPCAViewForm& v) {
         // A file that does not read leaves the model, the table and the template as they were.
         answerFile = broken;
         v.ActionLoadData->trigger();
         EXPECT_EQ(messages, std::vector<std::string>{"Error loading Shape file."});
         EXPECT_FALSE(type_->Dirty);
         EXPECT_EQ(model_->Variances[0], 0.04);
         EXPECT_EQ(v.pcaDataTables[0].Count(), 0u);
         // Nor does a text without the model's sections, though nothing in it fails to read.
         answerFile = noModel;
         v.ActionLoadData->trigger();
         EXPECT_EQ(messages.size(), 2u);
         EXPECT_FALSE(type_->Dirty);
         EXPECT_TRUE(model_->dataValid());
         EXPECT_EQ(model_->Variances[0], 0.04);
       },
       [&](TPCAViewForm& v) {
         // Saved with an empty table, the file keeps every component and reads back so.
         answerFile = empty;
         v.ActionSaveData->trigger();
         model_->Variances.assign(6, 0.0);
         model_->PCs.assign(6, T1DRealVector(6, 0.0));
         v.ActionLoadData->trigger();
         EXPECT_EQ(model_->Variances, (T1DRealVector{0.04, 0.01, 0, 0, 0, 0}));
         EXPECT_EQ(model_->PCs[0][0], 1);
         EXPECT_EQ(model_->PCs[3][1], 1);
         EXPECT_EQ(v.pcaDataTables[0].Count(), 0u);
       },
       [&](TPCAViewForm& v) {
         answerFile = input;
         v.ActionLoadData->trigger();
         EXPECT_TRUE(type_->Dirty);
         ASSERT_EQ(v.pcaDataTables[0].Count(), 4u);
         EXPECT_EQ(v.pcaDataTables[0].NamesData[1], "Case two");
         EXPECT_NE(v.Memo1->toPlainText().indexOf("Data from 4 samples."), -1);
       },
       [&](TPCAViewForm& v) {
         answerFile = output;
         v.ActionSaveData->trigger();
       }},
      [&](QWidget* dialog) { Answering(answerFile, messages)(dialog); });
  EXPECT_EQ(ReadWholeFile(output), ReadWholeFile(input));
}

TEST_F(MainFormPCAViewerTest, PictureOfThe2DViewShowsTheShapeWhereItStands)
{
  const std::string png = folder_.File("shape.png");
  const std::string svg = folder_.File("shape.svg");
  std::vector<std::string> messages;
  std::string answerFile;
  std::vector<QString> suffixes;
  QSize size;
  double zoom2D = 0;
  OpenCurrentDataset();
  RunViewer(
      {[&](TPCAViewForm& v) {
         // Through Shape Options: no axes, no lines, markers of size 100.
         v.ActionShapeOptions->trigger();
         ASSERT_NE(v.ShapeOptForm, nullptr);
         v.ShapeOptForm->AxesCB->click();
         v.ShapeOptForm->LinesCB->click();
         v.ShapeOptForm->MarkerSizeTB->setValue(100);
         EXPECT_FALSE(v.options.pcaShowAxes);
         EXPECT_FALSE(v.options.pcaShowLines);
         EXPECT_EQ(v.options.pcaMarkerSize, 100);
         EXPECT_EQ(v.ShapeOptForm->DrawingListCB->itemText(0), "<none>");
         v.ShapeOptForm->XRayColorsCB->setCurrentIndex(4);
         EXPECT_EQ(v.options.pcaDrawingStyle, 3);
         {
           // The open style list shows a sample line of each style after its caption:
           // style 1 is blue, "Draw as in Template" has none.
           QComboBox* styles = v.ShapeOptForm->XRayColorsCB;
           styles->showPopup();
           QApplication::processEvents();
           QAbstractItemView* list = styles->view();
           const auto lineAt = [&](int row) {
             const QRect r = list->visualRect(list->model()->index(row, 0));
             const QImage shot = list->viewport()->grab(r).toImage();
             int blue = 0;
             for (int x = shot.width() / 2; x < shot.width() - 3; ++x) {
               const QColor c = shot.pixelColor(x, shot.height() / 2);
               if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
             }
             return blue;
           };
           EXPECT_GT(lineAt(2), 10);
           EXPECT_EQ(lineAt(0), 0);
           styles->hidePopup();
         }
         v.ShapeOptForm->close();
         v.TrackBarPC->setValue(20);  // PC 1 at +2 SD
         size = v.Display->size();
         zoom2D = v.pcaZoom2D;
         answerFile = png;
         v.ActionExportImage->trigger();
       },
       [&](TPCAViewForm& v) {
         answerFile = svg;
         v.GraphicsPage->setCurrentWidget(v.Graphics2D);
         v.ActionExportMetafile->trigger();
       }},
      [&](QWidget* dialog) {
        if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) suffixes.push_back(chooser->defaultSuffix());
        Answering(answerFile, messages)(dialog);
      });
  EXPECT_TRUE(messages.empty());
  // A picture's name typed without an extension becomes a JPEG.
  ASSERT_FALSE(suffixes.empty());
  EXPECT_EQ(suffixes[0], "jpg");
  QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  ASSERT_EQ(picture.size(), size);
  // The landmarks at +2 SD of PC 1: the first moves by 2 * 0.2 along x. Drawing units
  // are model units times the zoom; the shorter side spans 2000 of them.
  const double k = std::min(size.width(), size.height()) / 2000.0;
  const std::vector<std::array<double, 2>> model{{0.4, -0.5}, {0.5, 0.25}, {-0.5, 0.25}};
  const double radius = 100 / 2000.0 * zoom2D * k;
  for (const auto& p : model) {
    const double cx = size.width() / 2 + p[0] * zoom2D * k;
    const double cy = size.height() / 2 + p[1] * zoom2D * k;
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.blue() < 200 || c.red() > 60 || c.green() > 60) continue;
        if (std::hypot(x - cx, y - cy) > 2 * radius) continue;
        sx += x;
        sy += y;
        ++n;
      }
    ASSERT_GT(n, 0) << p[0] << " " << p[1];
    // The blue disc's centre within a pixel of the computed place, its area that of a
    // disc of the marker's radius less the black outline.
    EXPECT_NEAR(sx / n, cx, 1.0);
    EXPECT_NEAR(sy / n, cy, 1.0);
    EXPECT_NEAR(n, M_PI * radius * radius, 0.3 * M_PI * radius * radius);
  }
  const std::string vector = ReadWholeFile(svg);
  EXPECT_NE(vector.find("<svg"), std::string::npos);
  EXPECT_NE(vector.find("</svg>"), std::string::npos);
}

// "Copy 2D as Metafile": the vector picture holds the shapes where the view draws them and
// a black frame round the +-1000 drawing units, here half the picture at a half extent of
// 2000; labels are left out even when the view shows them, and nothing fills the ground.
TEST_F(MainFormPCAViewerTest, TheTwoDMetafileHasTheShapesAndTheFrameButNoLabels)
{
  OpenCurrentDataset();
  QByteArray svg;
  double zoom2D = 0;
  RunViewer({[&](TPCAViewForm& v) {
    v.options.pcaShowAxes = false;
    v.options.pcaShowLines = false;
    v.options.pcaShowLabels = true;
    v.options.pcaMarkerSize = 100;
    v.zooms.pcaHalfExtent = 2000;
    v.GraphicsPage->setCurrentWidget(v.Graphics2D);
    v.TrackBarPC->setValue(20);  // PC 1 at +2 SD
    zoom2D = v.pcaZoom2D;
    QApplication::clipboard()->clear();
    v.ActionCopyMetafile->trigger();
    if (const QMimeData* data = QApplication::clipboard()->mimeData())
      svg = data->data(QStringLiteral("image/svg+xml"));
  }});
  ASSERT_FALSE(svg.isEmpty());
  EXPECT_EQ(svg.indexOf("<text"), -1);
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  QImage picture(400, 400, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    renderer.render(&painter);
  }
  EXPECT_EQ(qAlpha(picture.pixel(5, 5)), 0);
  // The frame: +-1000 of 2000 drawing units each way, 100 to 300 pixels.
  for (const QPoint at : {QPoint(100, 200), QPoint(300, 200), QPoint(200, 100), QPoint(200, 300)}) {
    bool black = false;
    for (int d = -1; d <= 1; ++d) {
      const QPoint p = at.x() == 200 ? at + QPoint(0, d) : at + QPoint(d, 0);
      const QRgb c = picture.pixel(p);
      black = black || (qAlpha(c) > 64 && qGray(c) < 80);
    }
    EXPECT_TRUE(black) << at.x() << " " << at.y();
  }
  EXPECT_EQ(qAlpha(picture.pixel(60, 200)), 0);
  // The first landmark at +2 SD: (0.4, -0.5) model units.
  const double k = 400 / 4000.0;
  const QColor first = picture.pixelColor(int(std::lround(200 + 0.4 * zoom2D * k)),
                                          int(std::lround(200 - 0.5 * zoom2D * k)));
  EXPECT_TRUE(first.blue() > 200 && first.red() < 60 && first.green() < 60)
      << first.name().toStdString();
}

// The consensus in grey and a data-table specimen whose raw PC 1 score of 0.2 moves the
// first landmark 0.2 along x; the specimen's markers lie over the consensus and take the
// colour of their landmark. The current dataset, whose landmarks are not placed, cannot
// be superimposed: it adds nothing and takes nothing away.
TEST_F(MainFormPCAViewerTest, TheConsensusAndTheDataTableInTheTwoDView)
{
  OpenCurrentDataset();
  QImage picture;
  double zoom2D = 0;
  RunViewer({[&](TPCAViewForm& v) {
    v.ActionShapeOptions->trigger();
    ASSERT_NE(v.ShapeOptForm, nullptr);
    for (QCheckBox* box : {v.ShapeOptForm->AxesCB, v.ShapeOptForm->LinesCB, v.ShapeOptForm->PosExtremesCB,
                           v.ShapeOptForm->ConsensusCB, v.ShapeOptForm->CurrentCB, v.ShapeOptForm->TableDataCB})
      box->click();
    v.ShapeOptForm->MarkerSizeTB->setValue(100);
    v.ShapeOptForm->close();
    ASSERT_TRUE(v.options.pcaShowConsensus && v.options.pcaShowTableData && !v.options.pcaShowPositive);
    TSpecimenTable table;
    table.PCScoresData = {{20, std::log(20.0), 0.2, 0, 0, 0, 0, 0}};
    table.GroupsData = {0};
    table.NamesData = {"S1"};
    table.XData = {0};
    v.pcaDataTables[0] = std::move(table);
    v.PCAComboChange();
    v.GraphicsPage->setCurrentWidget(v.Graphics2D);
    v.DrawDisplay();
    picture = v.pcaBitmap2D.copy();
    zoom2D = v.pcaZoom2D;
  }});
  ASSERT_FALSE(picture.isNull());
  const auto colourAt = [&](double x, double y) { return ShapeColourAt(picture, zoom2D, x, y); };
  struct Case {
    double x, y;
    QColor colour;
  };
  const Case cases[] = {{0, -0.5, QColor(128, 128, 128)},    // the consensus of landmark 1
                        {0.2, -0.5, QColor(166, 206, 227)},  // the specimen's landmark 1
                        {0.5, 0.25, QColor(31, 120, 180)},   // landmark 2, over the consensus
                        {-0.5, 0.25, QColor(178, 223, 138)}};
  for (const Case& c : cases) {
    const QColor got = colourAt(c.x, c.y);
    EXPECT_NEAR(got.red(), c.colour.red(), 2) << c.x << " " << c.y;
    EXPECT_NEAR(got.green(), c.colour.green(), 2) << c.x << " " << c.y;
    EXPECT_NEAR(got.blue(), c.colour.blue(), 2) << c.x << " " << c.y;
  }
}

// The 2D view with only the consensus and the data table shown, markers of size 100.
void ShowConsensusAndTableOnly(TPCAViewForm& v)
{
  v.ActionShapeOptions->trigger();
  ASSERT_NE(v.ShapeOptForm, nullptr);
  for (QCheckBox* box :
       {v.ShapeOptForm->AxesCB, v.ShapeOptForm->LinesCB, v.ShapeOptForm->PosExtremesCB,
        v.ShapeOptForm->ConsensusCB, v.ShapeOptForm->TableDataCB})
    box->click();
  v.ShapeOptForm->MarkerSizeTB->setValue(100);
  v.ShapeOptForm->close();
  ASSERT_TRUE(v.options.pcaShowConsensus && v.options.pcaShowTableData &&
              !v.options.pcaShowPositive);
  v.GraphicsPage->setCurrentWidget(v.Graphics2D);
}

// A model whose loadings are missing still shows its consensus.
TEST_F(MainFormPCAViewerTest, TheConsensusOfAModelWithoutLoadingsIsShown)
{
  model_->Variances.clear();
  model_->PCs.clear();
  OpenCurrentDataset();
  QImage picture;
  double zoom2D = 0;
  RunViewer({[&](TPCAViewForm& v) {
    ShowConsensusAndTableOnly(v);
    v.DrawDisplay();
    picture = v.pcaBitmap2D.copy();
    zoom2D = v.pcaZoom2D;
  }});
  ASSERT_FALSE(picture.isNull());
  // Without loadings the drawing scale is 10: the markers are under a pixel, partly inked.
  for (size_t i = 0; i < 3; ++i) {
    const QColor got =
        ShapeColourAt(picture, zoom2D, model_->Consensus[2 * i], model_->Consensus[2 * i + 1]);
    EXPECT_TRUE(got.red() < 250 && got.red() == got.green() && got.red() == got.blue()) << i;
  }
}

// A data table whose rows hold more scores than the model has components does not fit
// the model: no specimen is drawn, the consensus still is.
TEST_F(MainFormPCAViewerTest, TheDataTableDrawsNothingWhenItsRowsDoNotFitTheModel)
{
  OpenCurrentDataset();
  QImage picture;
  double zoom2D = 0;
  RunViewer({[&](TPCAViewForm& v) {
    ShowConsensusAndTableOnly(v);
    TSpecimenTable table;
    table.PCScoresData = {{20, std::log(20.0), 0.2, 0, 0, 0, 0, 0, 0}};
    table.GroupsData = {0};
    table.NamesData = {"S1"};
    table.XData = {0};
    v.pcaDataTables[0] = std::move(table);
    v.PCAComboChange();
    v.DrawDisplay();
    picture = v.pcaBitmap2D.copy();
    zoom2D = v.pcaZoom2D;
  }});
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(ShapeColourAt(picture, zoom2D, 0.2, -0.5), QColor(Qt::white));
  EXPECT_EQ(ShapeColourAt(picture, zoom2D, 0, -0.5), QColor(128, 128, 128));
}

// A current dataset shaped as the consensus, but ten times as large, turned a quarter and
// moved away, is superimposed onto it: its green markers lie on the consensus points.
TEST_F(MainFormPCAViewerTest, TheCurrentDatasetIsDrawnWhereItIsSuperimposed)
{
  OpenCurrentDataset();
  auto* dataset = dynamic_cast<TXRay*>(Form().OpenPatients().CurrentRadiograph);
  ASSERT_NE(dataset, nullptr);
  // (x, y) -> (-y, x) * 10 + (0.3, 0.2)
  for (size_t k = 0; k < 3; ++k)
    dataset->Points.at(k)->SetXYZ(-model_->Consensus[2 * k + 1] * 10 + 0.3,
                                  model_->Consensus[2 * k] * 10 + 0.2, 0);
  QImage picture;
  double zoom2D = 0;
  RunViewer({[&](TPCAViewForm& v) {
    v.ActionShapeOptions->trigger();
    ASSERT_NE(v.ShapeOptForm, nullptr);
    for (QCheckBox* box : {v.ShapeOptForm->AxesCB, v.ShapeOptForm->LinesCB,
                           v.ShapeOptForm->PosExtremesCB, v.ShapeOptForm->CurrentCB})
      box->click();
    v.ShapeOptForm->MarkerSizeTB->setValue(100);
    v.ShapeOptForm->close();
    ASSERT_TRUE(v.options.pcaShowCurrent && !v.options.pcaShowConsensus &&
                !v.options.pcaShowPositive);
    v.GraphicsPage->setCurrentWidget(v.Graphics2D);
    v.DrawDisplay();
    picture = v.pcaBitmap2D.copy();
    zoom2D = v.pcaZoom2D;
  }});
  ASSERT_FALSE(picture.isNull());
  const auto colourAt = [&](double x, double y) { return ShapeColourAt(picture, zoom2D, x, y); };
  for (size_t i = 0; i < 3; ++i) {
    const QColor got = colourAt(model_->Consensus[2 * i], model_->Consensus[2 * i + 1]);
    EXPECT_NEAR(got.red(), 0, 2) << i;
    EXPECT_NEAR(got.green(), 128, 2) << i;
    EXPECT_NEAR(got.blue(), 0, 2) << i;
  }
  // Between the points, where no marker stands, the page is white.
  EXPECT_EQ(colourAt(0, 0), QColor(Qt::white));
}

// The 2D labels are written in the font of the program's 2D drawings: with only the
// labels shown, a font three times as large inks well over twice as many pixels.
TEST_F(MainFormPCAViewerTest, TheTwoDLabelsUseTheDisplayFont)
{
  OpenCurrentDataset();
  const TSettingsFont saved = ViewSettings.font;
  std::vector<int> inked;
  RunViewer({[&](TPCAViewForm& v) {
    v.ActionShapeOptions->trigger();
    for (QCheckBox* box : {v.ShapeOptForm->AxesCB, v.ShapeOptForm->LinesCB,
                           v.ShapeOptForm->PosExtremesCB, v.ShapeOptForm->LabelsCB})
      box->click();
    v.ShapeOptForm->close();
    ASSERT_TRUE(v.options.pcaShowLabels && !v.options.pcaShowPositive && !v.options.pcaShowLines);
    v.GraphicsPage->setCurrentWidget(v.Graphics2D);
    for (const int32_t size : {28, 84}) {
      ViewSettings.font.size = size;
      v.DrawDisplay();
      int count = 0;
      for (int y = 0; y < v.pcaBitmap2D.height(); ++y)
        for (int x = 0; x < v.pcaBitmap2D.width(); ++x)
          if (qGray(v.pcaBitmap2D.pixel(x, y)) < 128) ++count;
      inked.push_back(count);
    }
  }});
  ViewSettings.font = saved;
  ASSERT_EQ(inked.size(), 2u);
  EXPECT_GT(inked[0], 0);
  EXPECT_GT(inked[1], 2 * inked[0]);
}

// PC 1 at +2 SD with both sides on: a red marker where the first landmark stands on the
// negative side (x -0.4), a blue one on the positive side (x 0.4); the second landmark does
// not move, and its blue marker covers the red one. The template's drawing "S-N line" lies
// on the positive shape only when Shape Options' view list says "<all>"; a view name the
// template lacks is "<none>" when the dialog opens, and the list offers just those two;
// a translated "<all>" works alike.
TEST_F(MainFormPCAViewerTest, BothSidesMarkedAndTheDrawingsLaidOnThePositiveShape)
{
  OpenCurrentDataset();
  std::vector<QImage> pictures;
  std::vector<QString> views;
  QString translatedItem;
  std::string viewShown;
  double zoom2D = 0;
  RunViewer({[&](TPCAViewForm& v) {
    v.options.pcaDrawingView = "Lateral";
    v.ActionShapeOptions->trigger();
    TPCAShapeOptForm& o = *v.ShapeOptForm;
    viewShown = v.options.pcaDrawingView;
    for (int i = 0; i < o.DrawingListCB->count(); ++i)
      views.push_back(o.DrawingListCB->itemText(i));
    for (QCheckBox* box : {o.AxesCB, o.LinesCB, o.NegExtremesCB}) box->click();
    o.MarkerSizeTB->setValue(100);
    ASSERT_TRUE(v.options.pcaShowNegative && v.options.pcaShowPositive && !v.options.pcaShowLines);
    v.TrackBarPC->setValue(20);
    v.GraphicsPage->setCurrentWidget(v.Graphics2D);
    v.DrawDisplay();
    zoom2D = v.pcaZoom2D;
    pictures.push_back(v.pcaBitmap2D.copy());
    o.DrawingListCB->setCurrentIndex(1);
    EXPECT_EQ(v.options.pcaDrawingView, "<all>");
    pictures.push_back(v.pcaBitmap2D.copy());
    o.close();
    // Under a translation the list offers the translated item, which still means every view.
    const std::string translated = "<alle>";
    const ResourceString* allViews = nullptr;
    for (const ResourceString* text : ResourceString::All())
      if (text->Name() == "pca_view_state.SAllViews") allViews = text;
    ASSERT_NE(allViews, nullptr);
    allViews->SetTranslated(&translated);
    v.ActionShapeOptions->trigger();
    translatedItem = o.DrawingListCB->itemText(1);
    o.DrawingListCB->setCurrentIndex(1);
    pictures.push_back(v.pcaBitmap2D.copy());
    allViews->SetTranslated(nullptr);
    o.close();
  }});
  EXPECT_EQ(viewShown, "<none>");
  EXPECT_EQ(views, (std::vector<QString>{"<none>", "<all>"}));
  EXPECT_EQ(translatedItem, "<alle>");
  ASSERT_EQ(pictures.size(), 3u);
  for (const QImage& picture : pictures) {
    ASSERT_FALSE(picture.isNull());
    const auto at = [&](double x, double y) { return ShapeColourAt(picture, zoom2D, x, y); };
    EXPECT_EQ(at(-0.4, -0.5), QColor(255, 0, 0));
    EXPECT_EQ(at(0.4, -0.5), QColor(0, 0, 255));
    EXPECT_EQ(at(0.5, 0.25), QColor(0, 0, 255));
    EXPECT_EQ(at(0, -0.5), QColor(Qt::white)) << "no marker at the consensus";
  }
  // Half-way between the first two landmarks of the positive shape, off both markers.
  const auto middle = [&](const QImage& picture) {
    return ShapeColourAt(picture, zoom2D, 0.45, -0.125);
  };
  EXPECT_EQ(middle(pictures[0]), QColor(Qt::white));
  EXPECT_NE(middle(pictures[1]), QColor(Qt::white));
  EXPECT_NE(middle(pictures[2]), QColor(Qt::white));
}

TEST_F(MainFormPCAViewerTest, WithoutCurrentDatasetATemplateIsChosen)
{
  // The template file holds no model data for the shape; it still lists the shape. A
  // double click on the template chooses it, as OK does.
  bool shown = false, chosen = false;
  AnswerModals([this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* select = qobject_cast<TSelectOneDlg*>(dialog)) {
                   EXPECT_EQ(select->Label1->text(), "Select a template for the PCA viewer:");
                   ASSERT_EQ(select->ListBox1->count(), 1);
                   EXPECT_EQ(select->ListBox1->item(0)->text(), "Ceph Exchange - [exchange.qxrx]");
                   chosen = true;
                   QMetaObject::invokeMethod(
                       select,
                       [select] {
                         QListWidget& list = *select->ListBox1;
                         const QPoint at = list.visualItemRect(list.item(0)).center();
                         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
                         QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
                       },
                       Qt::QueuedConnection);
                 } else if (auto* viewer = qobject_cast<TPCAViewForm*>(dialog)) {
                   shown = true;
                   EXPECT_EQ(viewer->PCACombo->currentText(), "Triangle");
                   EXPECT_NE(viewer->theXRType, type_);  // a copy read for the viewer
                   QMetaObject::invokeMethod(viewer->ActionExit, &QAction::trigger,
                                             Qt::QueuedConnection);
                 }
               });
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(shown);
}

// A template that is the current record is its own template: without shapes it says so
// and never offers the template list.
TEST_F(MainFormPCAViewerTest, ACurrentTemplateWithoutShapesSaysSoAndListsNoTemplates)
{
  auto patient = std::make_unique<TQXPatient>();
  auto* current = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  current->name = "Bare";
  TQXPatient* p = patient.get();
  ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, patient));
  Form().OpenPatients().SetSelected(p, current);
  ASSERT_EQ(Form().OpenPatients().CurrentRadiograph, current);
  EXPECT_EQ(MessagesOfOpeningTheViewer(),
            std::vector<std::string>{"The selected template does not contain any shapes"});
}

// Without a current dataset and without template files the message names the folder.
TEST_F(MainFormPCAViewerTest, AnEmptyTemplateFolderIsNamed)
{
  TemplatePath = folder_.Str() + "/no templates";
  std::filesystem::create_directories(TemplatePath);
  EXPECT_EQ(MessagesOfOpeningTheViewer(),
            std::vector<std::string>{"No Template files were found in " + folder_.Str() +
                                     "/no templates/"});
}

// The template list reads in order whatever the case of the names.
TEST_F(MainFormPCAViewerTest, TheTemplateListIsSortedAsItReadsIgnoringCase)
{
  WriteFileAtomically(TemplatesFolderPath() + "a.qxr", "ceph b\r\n");
  WriteFileAtomically(TemplatesFolderPath() + "c.qxr", "Ceph - X\r\n");
  QStringList lines;
  AnswerModals([this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* select = qobject_cast<TSelectOneDlg*>(dialog))
                   for (int row = 0; row < select->ListBox1->count(); ++row)
                     lines << select->ListBox1->item(row)->text();
                 QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
               });
  EXPECT_EQ(lines, (QStringList{"Ceph - X - [c.qxr]", "ceph b - [a.qxr]",
                                "Ceph Exchange - [exchange.qxrx]"}));
}

// A chosen template file that does not read is passed over: no viewer, no message.
TEST_F(MainFormPCAViewerTest, AChosenTemplateThatDoesNotReadIsPassedOverSilently)
{
  WriteFileAtomically(TemplatesFolderPath() + "broken.qxrx", "not a template");
  std::vector<QString> others;
  AnswerModals([this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* select = qobject_cast<TSelectOneDlg*>(dialog)) {
                   ASSERT_EQ(select->ListBox1->count(), 2);
                   for (int row = 0; row < 2; ++row)
                     if (select->ListBox1->item(row)->text().contains("broken.qxrx"))
                       select->ListBox1->setCurrentRow(row);
                   QMetaObject::invokeMethod(select->OKBut, &QAbstractButton::click,
                                             Qt::QueuedConnection);
                   return;
                 }
                 others.push_back(dialog->metaObject()->className());
                 QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
               });
  EXPECT_TRUE(others.empty()) << others.front().toStdString();
}

TEST_F(MainFormPCAViewerTest, MovieOptionsSetTheFramesAndTheSize)
{
  OpenCurrentDataset();
  QStringList durations, sizes;
  int defY = 0;
  RunViewer({[](TPCAViewForm& v) { v.ActionMovieOptions->trigger(); },
             [](TPCAViewForm& v) {
               EXPECT_EQ(v.movie.MovieFramesWanted, 50);
               EXPECT_EQ(v.movie.MovieFrameCount, 50);
               EXPECT_TRUE(v.movieSettings.pcaMovieSkipLast);
             }},
            [&](QWidget* dialog) {
              auto* o = qobject_cast<TPCAMovieOptions*>(dialog);
              if (!o) return;
              QMetaObject::invokeMethod(o, [o, &durations, &sizes, &defY] {
                defY = o->defY;
                o->NumFramesEdit->setText("37");
                durations << o->DurationLbl->text();
                o->NumFramesEdit->setText("abc");
                durations << o->DurationLbl->text();
                o->NumFramesEdit->setText("50");
                durations << o->DurationLbl->text();
                o->AdjustMovieSize->setCurrentIndex(4);  // multiples of 16
                o->SizeXEd->setText("1001");
                Q_EMIT o->SizeXEd->editingFinished();
                sizes << o->SizeXEd->text();
                o->SizeXEd->setText("1008");
                Q_EMIT o->SizeXEd->editingFinished();
                sizes << o->SizeXEd->text();
                o->SizeYEd->setText("-5");
                Q_EMIT o->SizeYEd->editingFinished();
                sizes << o->SizeYEd->text();
                o->SkipLastFrame->setChecked(true);
                o->OKBut->click();
              }, Qt::QueuedConnection);
            });
  EXPECT_EQ(durations, (QStringList{"1.5", "", "2.0"}));
  // A size that is not a positive integer brings back the last one, raised to 16.
  EXPECT_EQ(sizes, (QStringList{"1008", "1008", QString::number((defY + 15) / 16 * 16)}));
}

// F1 in Shape Options and in PCA Movie Options opens each one's help topic.
TEST_F(MainFormPCAViewerTest, F1OpensTheTopicsOfShapeAndMovieOptions)
{
  OpenCurrentDataset();
  std::vector<std::string> opened;
  Form().OpenHelpPage = [&opened](const std::string& page) { opened.push_back(page); };
  RunViewer({[](TPCAViewForm& v) {
              v.ActionShapeOptions->trigger();
              ASSERT_NE(v.ShapeOptForm, nullptr);
              TPCAShapeOptForm& shape = *v.ShapeOptForm;
              QApplication::setActiveWindow(&shape);
              ASSERT_TRUE(QTest::qWaitForWindowActive(&shape));
              QTest::keyClick(&shape, Qt::Key_F1);
              shape.close();
              v.ActionMovieOptions->trigger();
            }},
            [](QWidget* dialog) {
              auto* o = qobject_cast<TPCAMovieOptions*>(dialog);
              if (!o) return;
              QMetaObject::invokeMethod(o, [o] {
                QApplication::setActiveWindow(o);
                EXPECT_TRUE(QTest::qWaitForWindowActive(o));
                QTest::keyClick(o, Qt::Key_F1);
                o->CancelBut->click();
              }, Qt::QueuedConnection);
            });
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0].find("206"), std::string::npos) << opened[0];
  EXPECT_NE(opened[1].find("205"), std::string::npos) << opened[1];
}

TEST_F(MainFormPCAViewerTest, ARegionalSettingsChangeShowsTheModelAgain)
{
  OpenCurrentDataset();
  RunViewer({[](TPCAViewForm& v) {
    v.TrackBarPC->setValue(20);
    v.ActionPCValHold->trigger();
    ASSERT_DOUBLE_EQ(v.pcaPCValues[1], 2.0);
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&v, &change);
    EXPECT_EQ(v.TrackBarPC->value(), 0);
    EXPECT_EQ(v.PCValueEd->text(), "0");
    EXPECT_DOUBLE_EQ(v.pcaPCValues[1], 0.0);
    EXPECT_NE(v.Memo1->toPlainText().indexOf("Data from 10 samples."), -1);
  }});
}

TEST_F(MainFormPCAViewerTest, MenusFollowTheShownViewAndClosingClosesTheOptionWindows)
{
  OpenCurrentDataset();
  struct Enabled {
    bool metafile, copyMetafile, pdf, copy3D;
  };
  std::vector<Enabled> seen;
  bool optionsClosed = false;
  QWidget* plotOptions = nullptr;
  RunViewer({[&](TPCAViewForm& v) {
               QMenu* file = v.MainMenu->actions().at(0)->menu();
               const auto look = [&] {
                 file->popup(v.mapToGlobal(QPoint(0, 0)));
                 QApplication::processEvents();
                 file->hide();
                 seen.push_back({v.ActionExportMetafile->isEnabled(), v.ActionCopyMetafile->isEnabled(),
                                 v.ActionExportPDF3D->isEnabled(), v.ActionCopy3DImage->isEnabled()});
               };
               v.PgCtrl->setCurrentWidget(v.TabGraph);
               v.GraphicsPage->setCurrentWidget(v.Graphics2D);
               look();
               v.GraphicsPage->setCurrentWidget(v.Graphics3D);
               look();
               v.PgCtrl->setCurrentWidget(v.TabText);
               look();
               v.PgCtrl->setCurrentWidget(v.TabPlot);
               look();
               EXPECT_TRUE(v.ActionExportImage->isEnabled());  // OpenGL is there
               EXPECT_EQ(v.ActionPlotVolume->statusTip(),
                         "Export the Plot as a Volume of the X values.");
               // A double click on the regressions of the page "Data" opens the plot options.
               v.PgCtrl->setCurrentWidget(v.TabData);
               auto* regressions = v.findChild<QPlainTextEdit*>("MemoRegress");
               ASSERT_NE(regressions, nullptr);
               QTest::mouseDClick(regressions->viewport(), Qt::LeftButton);
               plotOptions = v.PlotOptionsForm;
               ASSERT_NE(plotOptions, nullptr);
               EXPECT_TRUE(plotOptions->isVisible());
               // The data table's header row as it opens.
               auto* grid = v.findChild<QTableWidget*>("StringGrid1");
               ASSERT_NE(grid, nullptr);
               EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Name");
               EXPECT_EQ(grid->columnWidth(0), 100);
               EXPECT_EQ(grid->columnWidth(1), 40);
               EXPECT_EQ(grid->columnWidth(3), 70);
               EXPECT_EQ(grid->verticalHeader()->width(), 25);
             }});
  optionsClosed = plotOptions && !plotOptions->isVisible();
  ASSERT_EQ(seen.size(), 4u);
  // Graph 2D: the metafile commands; Graph 3D and Plot: the 3D ones; Text: none.
  EXPECT_TRUE(seen[0].metafile && seen[0].copyMetafile && !seen[0].pdf && !seen[0].copy3D);
  EXPECT_TRUE(!seen[1].metafile && !seen[1].copyMetafile && seen[1].pdf && seen[1].copy3D);
  EXPECT_TRUE(!seen[2].metafile && !seen[2].pdf && !seen[2].copy3D);
  EXPECT_TRUE(!seen[3].metafile && seen[3].pdf && seen[3].copy3D);
  EXPECT_TRUE(optionsClosed);
}

TEST_F(MainFormPCAViewerTest, SavingWhereTheFileCannotBeMadeAsksToRetry)
{
  OpenCurrentDataset();
  // The folder is missing at first; it is made while the question is open.
  const std::string folder = folder_.File("later");
  const std::string file = folder + "/results.txt";
  std::vector<std::string> questions, explanations;
  int asked = 0;
  RunViewer({[&](TPCAViewForm& v) { v.ActionSaveData->trigger(); }},
            [&](QWidget* dialog) {
              if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                ChooseFile(*chooser, QString::fromStdString(file));
                return;
              }
              auto* title = dialog->findChild<QLabel*>("MainInstruction");
              auto* text = dialog->findChild<QLabel*>("Content");
              questions.push_back(title ? title->text().toStdString() : "");
              explanations.push_back(text ? text->text().toStdString() : "");
              if (++asked == 1) std::filesystem::create_directory(folder);
              if (auto* b = dialog->findChild<QAbstractButton*>("Retry"))
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
            });
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Could not write to file " + file + ". Retry?");
  EXPECT_EQ(explanations[0],
            "File may be in use.\r\nClose the file from any other program that may be using it and "
            "try again.");
  EXPECT_NE(ReadWholeFile(file).find("Space:\r\n0\r\n"), std::string::npos);
}

// PC 1 (SD 0.2) moves the first landmark along x: its blue segment runs from 3 SD along
// the component, x = 0.6, to the consensus point (0, -0.5), its red one on to x = -0.6.
// The second landmark does not move along PC 1: its segments have no length.
TEST_F(MainFormPCAViewerTest, ComponentLinesRunThreeSDsEachWayFromTheConsensus)
{
  OpenCurrentDataset();
  RunViewer({[](TPCAViewForm& v) {
    const QImage& shot = DrawComponentLinesOnly(v, 1);
    ASSERT_FALSE(shot.isNull());
    const auto colour = [&](double x, double y) { return ShapeColourAt(shot, v.pcaZoom2D, x, y); };
    for (double x : {0.1, 0.3, 0.55}) EXPECT_TRUE(IsLineBlue(colour(x, -0.5))) << x;
    for (double x : {-0.1, -0.3, -0.55}) EXPECT_TRUE(IsLineRed(colour(x, -0.5))) << x;
    for (double x : {0.7, -0.7}) EXPECT_EQ(colour(x, -0.5), QColor(Qt::white)) << x;
    EXPECT_EQ(colour(0.55, 0.25), QColor(Qt::white));
  }});
}

// "Set All to Current Dataset" takes the current dataset's z-values: a dataset without
// valid points gives none and the held values stay; one shaped as the consensus lies at
// zero on every component.
TEST_F(MainFormPCAViewerTest, SetAllTakesTheCurrentDatasetsZValuesWhereTheyCanBeComputed)
{
  OpenCurrentDataset();
  const auto holdThenSetAll = [](bool computable) {
    return [computable](TPCAViewForm& v) {
      v.PCNumCB->setCurrentIndex(1);
      v.TrackBarPC->setValue(30);
      v.ActionPCValHold->trigger();
      v.PCNumCB->setCurrentIndex(2);
      v.TrackBarPC->setValue(-15);
      v.ActionPCValHold->trigger();
      v.PCNumCB->setCurrentIndex(1);
      v.ActionPCValSet->trigger();
      EXPECT_NEAR(v.pcaPCValues[1], computable ? 0 : 3, 1e-6);
      EXPECT_NEAR(v.pcaPCValues[2], computable ? 0 : -1.5, 1e-6);
      EXPECT_NEAR(v.pcaPCValue, v.pcaPCValues[1], 1e-12);
      EXPECT_EQ(v.TrackBarPC->value(), int(std::nearbyint(v.pcaPCValues[1] * 10)));
      EXPECT_EQ(v.PCNumCB->itemData(1, Qt::BackgroundRole).isValid(), !computable);
    };
  };
  RunViewer({holdThenSetAll(false)});
  auto* dataset = dynamic_cast<TXRay*>(Form().OpenPatients().CurrentRadiograph);
  ASSERT_NE(dataset, nullptr);
  for (size_t k = 0; k < 3; ++k)
    dataset->Points.at(k)->SetXYZ(model_->Consensus[2 * k] * 100,
                                  model_->Consensus[2 * k + 1] * 100, 0);
  RunViewer({holdThenSetAll(true)});
}

// "PC Values..." drops its menu under the button; a click within 500 ms of the menu's
// opening or closing (the click that closes a menu left open longer) does not open it
// again, a later one does.
TEST_F(MainFormPCAViewerTest, ThePCValuesMenuOpensOnceForTwoQuickClicks)
{
  OpenCurrentDataset();
  RunViewer({[](TPCAViewForm& v) {
    QMenu* menu = v.PopupMenuPCValues;
    auto* guard = v.findChild<QTimer*>("TimerPopup", Qt::FindDirectChildrenOnly);
    ASSERT_NE(guard, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT((v.PCValuesBut->click(), menu->isVisible()), 3000);
    EXPECT_EQ(menu->actions().at(0)->text(), "PC Values");
    // Under the button, left-aligned with it unless the screen's right edge pushes it left.
    const QPoint under = v.PCValuesBut->mapToGlobal(QPoint(0, v.PCValuesBut->height()));
    EXPECT_EQ(menu->y(), under.y());
    EXPECT_TRUE(menu->x() == under.x() ||
                menu->frameGeometry().right() >= menu->screen()->availableGeometry().right())
        << menu->x() << " " << under.x();
    menu->hide();
    v.PCValuesBut->click();
    EXPECT_FALSE(menu->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT((v.PCValuesBut->click(), menu->isVisible()), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!guard->isActive(), 3000);
    menu->hide();
    v.PCValuesBut->click();
    EXPECT_FALSE(menu->isVisible());
  }});
}

// A model without components: no component to choose, one held value (the regression's),
// axis lists of the two size columns with nothing chosen, and the display scale of a
// shape that moves nowhere.
TEST_F(MainFormPCAViewerTest, AModelWithoutComponentsLeavesTheComponentControlsEmpty)
{
  model_->Variances.clear();
  model_->PCs.assign(6, T1DRealVector());
  OpenCurrentDataset();
  RunViewer({[](TPCAViewForm& v) {
    EXPECT_EQ(v.PCNumCB->count(), 0);
    EXPECT_EQ(v.pcaPCValues.size(), 1u);
    for (QComboBox* axis : {v.PlotXCB, v.PlotYCB, v.PlotZCB}) {
      EXPECT_EQ(axis->count(), 2);
      EXPECT_EQ(axis->currentIndex(), -1);
    }
    EXPECT_DOUBLE_EQ(v.pcaZoom2D, 10);
  }});
}

// Closing the viewer releases its tables and their regressions but keeps its keyframes
// and zooms; showing it again rebuilds the per-model tables and chooses the first model
// afresh, which sets the component values back to zero.
TEST_F(MainFormPCAViewerTest, ShowingAgainKeepsKeyframesAndZoomsAndResetsTheComponents)
{
  OpenCurrentDataset();
  const struct TKindBack {
    int32_t saved = PlotSettings().groupRegression[0];
    ~TKindBack() { PlotSettings().groupRegression[0] = saved; }
  } kindBack;
  PlotSettings().groupRegression[0] = 1;  // a line through group 0
  TPCAViewForm* viewer = nullptr;
  RunViewer({[&viewer](TPCAViewForm& v) {
    viewer = &v;
    v.TrackBarPC->setValue(20);
    v.ActionPCValHold->trigger();
    v.KeyframeControls->ActionKeyframeSet->trigger();
    ASSERT_EQ(v.movie.Keyframes.size(), 1u);
    v.zooms.pcaHalfExtent = 700;
    ASSERT_EQ(v.pcaDataTables.size(), 1u);
    TSpecimenTable& t = v.pcaDataTables[0];
    t.PCScoresData = {T1DRealVector(8, 1.0), T1DRealVector(8, 2.0), T1DRealVector(8, 4.0)};
    t.GroupsData = {0, 0, 0};
    t.XData = {1, 2, 3};
    t.NamesData = {"a", "b", "c"};
    v.SpecimenTableChanged();
    ASSERT_TRUE(v.pcaRegress.LinearRegressionsValid);
    ASSERT_FALSE(v.groupRegressions.MemoRegress.empty());
  }});
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->pcaDataTables.empty());
  EXPECT_TRUE(viewer->pcaPlotAxes.empty());
  EXPECT_FALSE(viewer->pcaRegress.LinearRegressionsValid);
  EXPECT_TRUE(viewer->groupRegressions.MemoRegress.empty());
  EXPECT_EQ(viewer->movie.Keyframes.size(), 1u);
  RunViewer({[](TPCAViewForm& v) {
    EXPECT_EQ(v.movie.Keyframes.size(), 1u);
    EXPECT_EQ(v.zooms.pcaHalfExtent, 700);
    ASSERT_EQ(v.pcaDataTables.size(), 1u);
    EXPECT_TRUE(v.pcaDataTables[0].PCScoresData.empty());
    EXPECT_EQ(v.pcaPlotAxes, (std::vector<std::array<int32_t, 3>>{{2, 3, 4}}));
    EXPECT_EQ(v.PCNumCB->currentIndex(), 1);
    for (const double held : v.pcaPCValues) EXPECT_EQ(held, 0);
    EXPECT_EQ(v.TrackBarPC->value(), 0);
    v.zooms.pcaHalfExtent = 1000;
    v.KeyframeControls->ActionKeyFrameClear->trigger();
  }});
}

// The viewer's Help button and F1 in it open its help page.
TEST_F(MainFormPCAViewerTest, HelpButtonAndF1OpenTheViewersHelpPage)
{
  OpenCurrentDataset();
  std::vector<std::string> pages;
  const auto openHelp = Form().OpenHelpPage;
  Form().OpenHelpPage = [&pages](const std::string& page) { pages.push_back(page); };
  RunViewer({[](TPCAViewForm& v) {
    v.HelpBut->click();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QTest::keyClick(v.focusWidget() ? v.focusWidget() : &v, Qt::Key_F1);
  }});
  Form().OpenHelpPage = openHelp;
  EXPECT_EQ(pages, (std::vector<std::string>{HelpPageFor(206), HelpPageFor(206)}));
}
