// The PCA viewer's scatter plot reached from the Tools menu on the real 3D view: the plot
// drawn through the main rendering context, the plotted variables chosen in the combo
// boxes, a specimen picked under the mouse, the options applied and both exports.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "document/measure/shape_model.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/widgets/modal_driver.h"
#include "stats/plot/plot_settings.h"
#include "volume/io/analyze_file.h"
#include "stats/widgets/plot/plot_options_form.h"
#include "stats/widgets/plot/plot_view.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "view3d_window_fixture.h"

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
    savedTemplatePath_ = TemplatePath;
    TemplatePath = folder_.Str() + "/templates";
    RegisterDatasetRecordKind();
    const std::string templateFile = TemplatesFolderPath() + "exchange.qxrx";
    std::filesystem::create_directories(TemplatesFolderPath());
    std::ofstream(templateFile, std::ios::binary)
        << ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/app/exchange/exchange_template.qxrx");
    LoadedTypes().clear();
    type_ = GetOrLoadType("Ceph Exchange", templateFile, true);
    ASSERT_NE(type_, nullptr);
    auto* model = dynamic_cast<TXRPCA*>(type_->FindElement("Triangle", xrPCA));
    ASSERT_NE(model, nullptr);
    model->data3D = false;
    model->formSpace = false;
    model->SetDataValid(true);
    model->Consensus = {0, -0.5, 0.5, 0.25, -0.5, 0.25};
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

bool HasColor(const QImage& image, const QPoint& at, const TPlotColor& c)
{
  const QRgb p = image.pixel(at);
  return std::abs(qRed(p) - c.rgbtRed) < 6 && std::abs(qGreen(p) - c.rgbtGreen) < 6 &&
         std::abs(qBlue(p) - c.rgbtBlue) < 6;
}

}  // namespace

TEST_F(PCAPlotWindowTest, PlotShowsPicksAndFollowsTheChosenVariables)
{
  RunPlot([](TPCAViewForm& v) {
    v.DrawDisplay();
    TPlotView& view = *v.PlotPaintBox;
    ASSERT_NE(view.Layout(), nullptr);
    for (size_t r : {0u, 4u})
      EXPECT_TRUE(HasColor(view.Picture(), PixelOfRow(v, r), PlotSettings().groupColor[r / 4])) << r;

    // Hovering specimen 5 picks it and shows its hint.
    const QPoint at = PixelOfRow(v, 4);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(view.plotHoverPick, 5);
    EXPECT_EQ(view.HintText(), "Data point 5\nName: Specimen 5");

    // PC 3 on Y: the chosen variable is stored and the plot prepared again.
    v.PlotYCB->setCurrentIndex(4);
    Q_EMIT v.PlotYCB->activated(4);
    EXPECT_EQ(v.pcaPlotAxes.at(0)[1], 4);
    EXPECT_NEAR(view.Layout()->axisUnit[1], 0.05, 1e-12);  // SD of PC 3

    // Zoom by Ctrl-dragging 10 pixels to the right: 10 % smaller.
    const float zoom = v.zooms.plotZoom;
    QTest::mousePress(&view, Qt::LeftButton, Qt::ControlModifier, QPoint(50, 50));
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 50), view.mapToGlobal(QPointF(60, 50)),
                     Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(&view, &drag);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::ControlModifier, QPoint(60, 50));
    EXPECT_LT(v.zooms.plotZoom, zoom);
  });
}

TEST_F(PCAPlotWindowTest, OptionsHideAGroupAndRefreshItsStatistics)
{
  RunPlot([](TPCAViewForm& v) {
    v.DrawDisplay();
    ASSERT_EQ(v.PlotPaintBox->Layout()->groupCount[1], 4);
    v.ActionPlotOptions->trigger();
    ASSERT_NE(v.PlotOptionsForm, nullptr);
    auto* visible = v.PlotOptionsForm->findChild<QCheckBox*>("VisibleCB1");
    ASSERT_NE(visible, nullptr);
    visible->click();
    EXPECT_EQ(v.PlotPaintBox->Layout()->groupCount[1], 0);
    EXPECT_TRUE(HasColor(v.PlotPaintBox->Picture(), PixelOfRow(v, 4), PlotRGB(255, 255, 255)));
    visible->click();
    EXPECT_EQ(v.PlotPaintBox->Layout()->groupCount[1], 4);
  });
}

TEST_F(PCAPlotWindowTest, ExportsWriteEpsAndVolume)
{
  const std::string eps = folder_.Str() + "/plot.eps", nii = folder_.Str() + "/plot.nii";
  RunPlot([&](TPCAViewForm& v) {
    v.DrawDisplay();
    v.chooseSaveFile = [&](const std::string& filter, const std::string&) {
      return filter.find("eps") != std::string::npos ? eps : nii;
    };
    v.ActionSaveVectorFile->trigger();
    v.ActionExportPlotVolume->trigger();
  });
  ASSERT_TRUE(std::filesystem::exists(eps));
  EXPECT_EQ(std::system(("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage " + eps +
                         " > /dev/null 2>&1").c_str()),
            0);
  TAnalyze back;
  ASSERT_EQ(back.LoadFromFile(nii), EC_NoError);
  EXPECT_EQ(back.xnum, 50);
  EXPECT_EQ(back.theStream.size(), size_t(back.xnum) * back.ynum * back.znum);
}
