// The PCA viewer's 3D shape view through the real window and its real OpenGL context:
// the shape drawn where it stands, the standard views and the pan, the picture copied,
// the 3D PDF (qpdf and an independent U3D reader), and movies (ffprobe), Stop included.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/measure/shape_model.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "export/export_fixtures.h"
#include "export/u3d_reader.h"
#include "framework/files/file_io.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/modal_driver.h"
#include "stats/widgets/viewer/pca_display.h"
#include "stats/widgets/viewer/pca_keyframes.h"
#include "stats/widgets/viewer/pca_movie_options.h"
#include "stats/widgets/viewer/pca_shape_opt_form.h"
#include "stats/widgets/viewer/pca_shape_view.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "stats/widgets/viewer/pca_view_movie.h"
#include "support/exchange_template.h"
#include "support/outside_tool.h"
#include "ui/export/movie_write_form.h"
#include "ui/export/pdf3d_opt_form.h"
#include "ui/export/save3d_image_opt_form.h"
#include "view3d_window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Takes the files the desktop is asked to open.
class DesktopStandIn : public QObject {
  Q_OBJECT
public:
  DesktopStandIn() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~DesktopStandIn() override { QDesktopServices::unsetUrlHandler("file"); }
  QList<QUrl> opened;

public Q_SLOTS:
  void Open(const QUrl& url) { opened << url; }
};

// Hand-worked scene: the model's consensus (0, -0.5), (0.5, 0.25), (-0.5, 0.25) times the
// 3D zoom 10 x e^ln(100) = 1000.
constexpr double kScene[3][2] = {{0, -500}, {500, 250}, {-500, 250}};
// The marker size 100 gives markers of radius 100 / 2000 x 1000 = 50 scene units.
constexpr double kMarkerRadius = 50;

bool IsBlue(QRgb c)
{
  return qBlue(c) > 60 && qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 40;
}
bool IsRedLine(QRgb c)
{
  return qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80;
}
bool IsWhite(QRgb c)
{
  return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
}
// Whether a pixel within one of p passes test (a line of width 1 may round either way).
bool Near(const QImage& image, QPoint p, bool (*test)(QRgb))
{
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (image.rect().contains(p + QPoint(dx, dy)) && test(image.pixel(p + QPoint(dx, dy))))
        return true;
  return false;
}

std::string ReadAll(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class PCAViewer3D : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    savedTemplatePath_ = TemplatePath;
    TemplatePath = folder_.Str() + "/templates";
    RegisterDatasetRecordKind();
    type_ = InstallExchangeTemplate();
    ASSERT_NE(type_, nullptr);
    model_ = dynamic_cast<TXRPCA*>(type_->FindElement("Triangle", xrPCA));
    ASSERT_NE(model_, nullptr);
    model_->data3D = false;
    model_->formSpace = false;
    model_->SetDataValid(true);
    model_->Samples = 10;
    model_->Consensus = {0, -0.5, 0.5, 0.25, -0.5, 0.25};
    model_->ConsensusLnCS = std::log(100.0);
    // PC 1 (variance 0.04) moves the first landmark along x.
    model_->Variances = {0.04, 0.01, 0, 0, 0, 0};
    model_->PCs.assign(6, T1DRealVector(6, 0.0));
    model_->PCs[0][0] = 1;
    model_->PCs[3][1] = 1;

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

  // Opens the viewer from the Tools menu on its 3D tab with markers of size 100 (set in
  // Shape Options) and runs steps on it; other dialogs go to answerOther.
  void RunViewer(const std::vector<std::function<void(TPCAViewForm&)>>& steps,
                 const std::function<void(QWidget*)>& answerOther = {})
  {
    std::vector<std::function<void(TPCAViewForm&)>> all = {[](TPCAViewForm& v) {
      v.resize(760, 700);
      v.GraphicsPage->setCurrentWidget(v.Graphics3D);
      v.ActionShapeOptions->trigger();
      v.ShapeOptForm->MarkerSizeTB->setValue(100);
      v.ShapeOptForm->close();
    }};
    all.insert(all.end(), steps.begin(), steps.end());
    size_t next = 0;
    bool stepping = false;
    AnswerModals([this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* viewer = qobject_cast<TPCAViewForm*>(dialog)) {
                     QMetaObject::invokeMethod(viewer, [viewer, &all, &next, &stepping] {
                       // A step that opens windows of its own shows the viewer again
                       // between them (a busy machine answers it then): the next step
                       // and the exit wait until the step has ended.
                       if (stepping) return;
                       stepping = true;
                       if (next < all.size()) all[next++](*viewer);
                       stepping = false;
                       if (next >= all.size()) viewer->ActionExit->trigger();
                     }, Qt::QueuedConnection);
                   } else if (answerOther) {
                     answerOther(dialog);
                   }
                 });
    EXPECT_EQ(next, all.size());
  }

  // The pixel of scene point (x, y) in the default view: the shorter side spans 2 x 1500.
  static QPoint PixelAt(const QImage& image, double x, double y)
  {
    const double s = std::min(image.width(), image.height()) / 3000.0;
    return QPoint(int(std::lround(image.width() / 2.0 + x * s)),
                  int(std::lround(image.height() / 2.0 - y * s)));
  }

  std::string savedTemplatePath_;
  TXRayType* type_ = nullptr;
  TXRPCA* model_ = nullptr;
};

// The 3D tab draws the positive shape's markers where the hand-worked scene puts them,
// the component lines of PC 1 (blue towards +3 SD, red towards -3 SD), follows the
// slider, and copies the same picture to the clipboard.
TEST_F(PCAViewer3D, TheTabDrawsTheShapeWhereItStandsAndFollowsTheSlider)
{
  QImage before, after, copied;
  QSize panel;
  RunViewer({[&](TPCAViewForm& v) {
               ASSERT_TRUE(v.Graphics3D->isVisible());
               before = v.ShapeView3D->Picture();
               v.TrackBarPC->setValue(10);  // PC 1 at 1 SD: the first landmark to x = 0.2
               after = v.ShapeView3D->Picture();
               v.ActionCopy3DImage->trigger();
               copied = QApplication::clipboard()->image();
               panel = v.OpenGLPanel3D->size();
             }});
  ASSERT_FALSE(before.isNull());
  for (const auto& p : kScene) {
    const QPoint at = PixelAt(before, p[0], p[1] + kMarkerRadius * 0.6);
    EXPECT_TRUE(IsBlue(before.pixel(at))) << p[0] << "," << p[1] << " " << std::hex << before.pixel(at);
  }
  // The lines of PC 1 run along y = -500 from x = 600 (blue) to x = -600 (red).
  EXPECT_TRUE(Near(before, PixelAt(before, 300, -500), IsBlue));
  EXPECT_TRUE(Near(before, PixelAt(before, -300, -500), IsRedLine));
  EXPECT_TRUE(IsWhite(before.pixel(PixelAt(before, 300, -500 + 2 * kMarkerRadius))));
  EXPECT_TRUE(IsWhite(before.pixel(PixelAt(before, 250, -250))));

  // At 1 SD the first landmark's marker stands at x = 0.2 x 1000; its old place is empty.
  EXPECT_TRUE(IsBlue(after.pixel(PixelAt(after, 200, -500 + kMarkerRadius * 0.6))));
  EXPECT_TRUE(IsWhite(after.pixel(PixelAt(after, 0, -500 + kMarkerRadius * 0.6))));
  EXPECT_TRUE(IsBlue(after.pixel(PixelAt(after, 500, 250 + kMarkerRadius * 0.6))));

  ASSERT_EQ(copied.size(), panel);
  EXPECT_TRUE(IsBlue(copied.pixel(PixelAt(copied, 500, 250 + kMarkerRadius * 0.6))));
}

// A model whose loadings are missing still shows its consensus: grey markers where the
// hand-worked scene puts them.
TEST_F(PCAViewer3D, TheConsensusOfAModelWithoutLoadingsIsShown)
{
  model_->Variances.clear();
  model_->PCs.clear();
  QImage shown;
  RunViewer({[&](TPCAViewForm& v) {
    v.options.pcaShowConsensus = true;
    v.options.pcaShowPositive = false;
    v.DrawDisplay();
    shown = v.ShapeView3D->Picture();
  }});
  ASSERT_FALSE(shown.isNull());
  const auto grey = [](QRgb c) {
    return qRed(c) < 200 && std::abs(qRed(c) - qGreen(c)) < 10 && std::abs(qRed(c) - qBlue(c)) < 10;
  };
  for (const auto& p : kScene)
    EXPECT_TRUE(grey(shown.pixel(PixelAt(shown, p[0], p[1]))))
        << p[0] << "," << p[1] << " " << std::hex << shown.pixel(PixelAt(shown, p[0], p[1]));
  EXPECT_TRUE(IsWhite(shown.pixel(PixelAt(shown, 250, -250))));
}

// The "XY - 2D" view puts the model's origin at the upper left corner with y downwards,
// as the 2D tab does; a drag with the middle button moves the shape with the mouse.
TEST_F(PCAViewer3D, StandardViewAndPanFromThePopupMenuAndTheMouse)
{
  QImage xy, panned;
  RunViewer({[&](TPCAViewForm& v) {
    TPCAShapeView& view = *v.ShapeView3D;
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_TRUE(view.PopupMenu3D->isVisible());
    QAction* flat = view.PopupMenu3D->findChild<QAction*>("View3D7");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->text(), QStringLiteral("XY - 2D"));
    view.PopupMenu3D->close();
    flat->trigger();
    xy = view.Picture();
    const QPoint from(200, 200), to(240, 230);
    QTest::mousePress(&view, Qt::MiddleButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view.mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::MiddleButton, {});
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, to);
    panned = view.Picture();
  }});
  ASSERT_FALSE(xy.isNull());
  const double s = std::min(xy.width(), xy.height()) / 3000.0;
  // Scene (x, y) shows at pixel (x s, y s) from the top left.
  const QPoint p1(int(std::lround(500 * s)), int(std::lround((250 + kMarkerRadius * 0.6) * s)));
  EXPECT_TRUE(IsBlue(xy.pixel(p1))) << std::hex << xy.pixel(p1);
  EXPECT_TRUE(IsWhite(xy.pixel(QPoint(int(std::lround(500 * s)), int(std::lround(400 * s))))));
  EXPECT_TRUE(IsBlue(panned.pixel(p1 + QPoint(40, 30))));
  EXPECT_TRUE(IsWhite(panned.pixel(p1 + QPoint(0, -8))));
}

// "Export as Image..." on the 3D tab: the Save Image Options size (half the panel's width,
// its height in proportion) renders the shape anew at that size; the extension chooses
// the format whatever its case, and an unknown one writes nothing.
TEST_F(PCAViewer3D, PictureExportRendersTheChosenSize)
{
  const std::string png = folder_.File("shape.Png"), gif = folder_.File("shape.gif");
  QSize panel;
  RunViewer({[&](TPCAViewForm& v) {
               panel = v.OpenGLPanel3D->size();
               v.chooseSaveFile = [&](const std::string&, const std::string& ext) {
                 EXPECT_EQ(ext, "png");
                 return png;
               };
               v.ActionExportImage->trigger();
             },
             [&](TPCAViewForm& v) {
               v.chooseSaveFile = [&](const std::string&, const std::string&) { return gif; };
               v.ActionExportImage->trigger();
             }},
            [&](QWidget* dialog) {
              if (dialog->objectName() != QStringLiteral("Save3DImageOptForm")) return;
              QMetaObject::invokeMethod(dialog, [dialog, &panel] {
                auto* x = dialog->findChild<QLineEdit*>("SizeXEd");
                x->setText(QString::number(panel.width() / 2));
                Q_EMIT x->editingFinished();
                dialog->findChild<QAbstractButton*>("OKBut")->click();
              }, Qt::QueuedConnection);
            });
  const QImage picture(QString::fromStdString(png), "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), panel.width() / 2);
  EXPECT_NEAR(picture.height(), panel.height() / 2.0, 1.0);
  for (const auto& p : kScene)
    EXPECT_TRUE(IsBlue(picture.pixel(PixelAt(picture, p[0], p[1] + kMarkerRadius * 0.6))));
  EXPECT_FALSE(fs::exists(gif));
}

// The viewer's "Export as Image..." shows the main window's one Save Image Options dialog:
// "Include transparency" ticked at one showing is still ticked at the next.
TEST_F(PCAViewer3D, PictureExportKeepsTheTransparencyChoice)
{
  std::vector<bool> ticked;
  auto exportNothing = [](TPCAViewForm& v) {
    v.chooseSaveFile = [](const std::string&, const std::string&) { return std::string(); };
    v.ActionExportImage->trigger();
  };
  RunViewer({exportNothing, exportNothing}, [&](QWidget* dialog) {
    auto* options = qobject_cast<TSave3DImageOptForm*>(dialog);
    if (!options) return;
    QMetaObject::invokeMethod(
        options,
        [options, &ticked] {
          ticked.push_back(options->TransparencyCB->isChecked());
          options->TransparencyCB->setChecked(true);
          options->OKBut->click();
        },
        Qt::QueuedConnection);
  });
  EXPECT_EQ(ticked, (std::vector<bool>{false, true}));
  auto* kept = Form().findChild<TSave3DImageOptForm*>();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->TransparencyCB->isChecked());
}

// "Export as 3D-PDF...": qpdf accepts the file, its 3D stream equals the .u3d beside it,
// and the positive markers are three spheres of radius 50 about the hand-worked points.
TEST_F(PCAViewer3D, ThreeDPdfHoldsTheShapesMarkersAndLines)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/qpdf");
  const std::string pdf = folder_.File("shape.pdf");
  RunViewer({[&](TPCAViewForm& v) {
               v.chooseSaveFile = [&](const std::string& filter, const std::string& ext) {
                 EXPECT_EQ(filter, "PDF files (*.pdf)");
                 EXPECT_EQ(ext, "pdf");
                 return pdf;
               };
               v.ActionExportPDF3D->trigger();
             }},
            [](QWidget* dialog) {
              if (!qobject_cast<TPDF3DOptForm*>(dialog)) return;
              QMetaObject::invokeMethod(dialog, [dialog] {
                dialog->findChild<QCheckBox*>("OpenPDFCB")->setChecked(false);
                dialog->findChild<QCheckBox*>("SaveU3DFileCB")->setChecked(true);
                dialog->findChild<QAbstractButton*>("OKBut")->click();
              }, Qt::QueuedConnection);
            });
  ASSERT_TRUE(fs::exists(pdf));
  int code = 0;
  const std::string check = RunCommand("/usr/bin/qpdf --check " + Quote(pdf) + " 2>&1", code);
  EXPECT_EQ(code, 0) << check;
  const std::string stream = folder_.File("stream.u3d");
  RunCommand("/usr/bin/qpdf --show-object=5 --filtered-stream-data " + Quote(pdf) + " > " +
                 Quote(stream),
             code);
  const std::string u3d = ReadAll(stream);
  ASSERT_EQ(u3d, ReadAll(folder_.File("shape.u3d")));
  const TU3DReadResult scene = ReadU3D(u3d);
  EXPECT_TRUE(scene.modelParents.count("Lines"));
  EXPECT_FALSE(scene.modelParents.count("Consensus"));
  const TU3DMeshInfo* markers = nullptr;
  for (const auto& [name, mesh] : scene.meshes)
    if (name.find("Positive Markers") != std::string::npos) markers = &mesh;
  ASSERT_NE(markers, nullptr);
  ASSERT_GT(markers->positions, 0u);
  ASSERT_EQ(markers->positionValues.size(), 3u * markers->positions);
  std::array<uint32_t, 3> around{};
  for (uint32_t i = 0; i < markers->positions; ++i) {
    const float* q = &markers->positionValues[3 * i];
    for (size_t k = 0; k < 3; ++k) {
      const double d = std::hypot(q[0] - kScene[k][0], q[1] - kScene[k][1], q[2]);
      if (std::abs(d - kMarkerRadius) < 0.5) ++around[k];
    }
  }
  // Every vertex lies on one of the three spheres, a third of them on each.
  EXPECT_EQ(around[0] + around[1] + around[2], markers->positions);
  EXPECT_EQ(around[0], markers->positions / 3);
  EXPECT_EQ(around[1], around[0]);
  EXPECT_EQ(around[2], around[0]);
}

// The shape viewer's 3D PDF export shows the main window's one options dialog: what the
// user last set in it (JPEG quality, grey scale, opening the PDF) is shown again, also
// after a cancelled export.
TEST_F(PCAViewer3D, ThreeDPdfOptionsKeepWhatTheyShowedLast)
{
  std::vector<QWidget*> shown;
  int quality = 0;
  bool grey = false, open = true, ownedByMain = true;
  RunViewer({[&](TPCAViewForm& v) {
              v.ActionExportPDF3D->trigger();
              v.ActionExportPDF3D->trigger();
            }},
            [&](QWidget* dialog) {
              auto* options = qobject_cast<TPDF3DOptForm*>(dialog);
              if (!options) return;
              shown.push_back(dialog);
              ownedByMain = ownedByMain && dialog->parentWidget() == &Form();
              QMetaObject::invokeMethod(
                  dialog,
                  [&, options] {
                    if (shown.size() == 1) {
                      options->CompressionTrackBar->setValue(80);
                      options->GrayscaleCB->setChecked(true);
                      options->OpenPDFCB->setChecked(false);
                    } else {
                      quality = options->CompressionTrackBar->value();
                      grey = options->GrayscaleCB->isChecked();
                      open = options->OpenPDFCB->isChecked();
                    }
                    options->CancelBut->click();
                  },
                  Qt::QueuedConnection);
            });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_TRUE(ownedByMain);
  EXPECT_EQ(quality, 80);
  EXPECT_TRUE(grey);
  EXPECT_FALSE(open);
}

// With "Labels" on, a 3D PDF holds each landmark's label as a picture 60 units high, the
// size of the shape view's font ("Arial" 60), as wide as its text in that font.
TEST_F(PCAViewer3D, ThreeDPdfLabelsStandAtTheFontsSize)
{
  const std::string pdf = folder_.File("labels.pdf");
  std::vector<std::string> names;
  RunViewer({[&](TPCAViewForm& v) {
              for (const auto* p : model_->points) names.push_back(p ? p->name : std::string());
              v.options.pcaShowLabels = true;
              v.chooseSaveFile = [&](const std::string&, const std::string&) { return pdf; };
              v.ActionExportPDF3D->trigger();
            }},
            [](QWidget* dialog) {
              if (!qobject_cast<TPDF3DOptForm*>(dialog)) return;
              QMetaObject::invokeMethod(
                  dialog,
                  [dialog] {
                    dialog->findChild<QCheckBox*>("OpenPDFCB")->setChecked(false);
                    dialog->findChild<QCheckBox*>("SaveU3DFileCB")->setChecked(true);
                    dialog->findChild<QAbstractButton*>("OKBut")->click();
                  },
                  Qt::QueuedConnection);
            });
  const TU3DReadResult scene = ReadU3D(ReadAll(folder_.File("labels.u3d")));
  ASSERT_EQ(names.size(), 3u);
  for (const std::string& name : names) {
    const auto found = scene.meshes.find(name + "_mdl");
    ASSERT_NE(found, scene.meshes.end()) << name;
    const TU3DMeshInfo& quad = found->second;
    ASSERT_EQ(quad.positions, 4u) << name;
    // The shorter side of the quad, which is wider than high.
    double shortest = 1e300;
    for (size_t a = 0; a < 4; ++a)
      for (size_t b = a + 1; b < 4; ++b) {
        const float* p = &quad.positionValues[3 * a];
        const float* q = &quad.positionValues[3 * b];
        shortest = std::min(
            shortest, std::hypot(double(p[0] - q[0]), double(p[1] - q[1]), double(p[2] - q[2])));
      }
    EXPECT_NEAR(shortest, 60, 1e-3) << name;
  }
}

// "Save as Vector File..." on the 3D tab writes the view as EPS: ghostscript renders it
// with the positive markers and the lines of PC 1 where the view shows them; on the 2D tab
// the command writes nothing, and a view with nothing drawn writes nothing and says so.
TEST_F(PCAViewer3D, TheVectorFileOfTheThreeDTabIsTheShownShapeAsEps)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/gs");
  const std::string eps = folder_.File("shape.eps"), flat = folder_.File("flat.eps");
  QSize size;
  RunViewer({[&](TPCAViewForm& v) {
    size = v.ShapeView3D->size();
    v.chooseSaveFile = [&](const std::string& filter, const std::string& ext) {
      EXPECT_EQ(filter, "Encapsulated PostScript file (*.eps)");
      EXPECT_EQ(ext, "eps");
      return eps;
    };
    v.ActionSaveVectorFile->trigger();
    v.GraphicsPage->setCurrentWidget(v.Graphics2D);
    v.chooseSaveFile = [&](const std::string&, const std::string&) { return flat; };
    v.ActionSaveVectorFile->trigger();
    EXPECT_FALSE(fs::exists(flat));
    // Every layer switched off in Shape Options: nothing to capture, nothing written.
    v.GraphicsPage->setCurrentWidget(v.Graphics3D);
    v.ActionShapeOptions->trigger();
    TPCAShapeOptForm& shapeOptions = *v.ShapeOptForm;
    for (QCheckBox* box : {shapeOptions.AxesCB, shapeOptions.ConsensusCB, shapeOptions.CurrentCB,
                           shapeOptions.LabelsCB, shapeOptions.LinesCB, shapeOptions.NegExtremesCB,
                           shapeOptions.PosExtremesCB, shapeOptions.TableDataCB})
      if (box->isChecked()) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    shapeOptions.close();
    EXPECT_FALSE(v.options.pcaShowPositive);
    v.ActionSaveVectorFile->trigger();
  }});
  ASSERT_TRUE(fs::exists(eps));
  EXPECT_FALSE(fs::exists(flat));
  EXPECT_TRUE(ConsoleHasLineStarting("Too many objects and not enough memory to export."));
  const std::string png = folder_.File("shape.png");
  int code = 0;
  const std::string said = RunCommand("/usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m "
                                      "-r72 -dEPSCrop -sOutputFile=" + Quote(png) + " " +
                                      Quote(eps) + " 2>&1", code);
  ASSERT_EQ(code, 0) << said;
  const QImage page(QString::fromStdString(png));
  ASSERT_EQ(page.size(), size);
  for (const auto& p : kScene) {
    const QPoint at = PixelAt(page, p[0], p[1] + kMarkerRadius * 0.6);
    EXPECT_TRUE(IsBlue(page.pixel(at))) << p[0] << "," << p[1] << " " << std::hex << page.pixel(at);
  }
  EXPECT_TRUE(Near(page, PixelAt(page, 300, -500), IsBlue));
  EXPECT_TRUE(Near(page, PixelAt(page, -300, -500), IsRedLine));
  EXPECT_TRUE(IsWhite(page.pixel(PixelAt(page, 250, -250))));
}

// With "Labels" on, the 3D view's labels, numbered from 0, are written into its EPS,
// one per landmark of the model.
TEST_F(PCAViewer3D, TheThreeDLabelsCountFromZero)
{
  const std::string eps = folder_.File("labels.eps");
  std::vector<std::string> names;
  RunViewer({[&](TPCAViewForm& v) {
    for (const auto* p : model_->points) names.push_back(p ? p->name : std::string());
    v.ActionShapeOptions->trigger();
    QCheckBox* labels = v.ShapeOptForm->LabelsCB;
    QTest::mouseClick(labels, Qt::LeftButton, {}, QPoint(6, labels->height() / 2));
    v.ShapeOptForm->close();
    ASSERT_TRUE(v.options.pcaShowLabels);
    v.chooseSaveFile = [&](const std::string&, const std::string&) { return eps; };
    v.ActionSaveVectorFile->trigger();
  }});
  ASSERT_EQ(names.size(), 3u);
  const std::string text = ReadAll(eps);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_NE(text.find("(" + std::to_string(i) + ": " + names[i] + ") "), std::string::npos) << i;
  EXPECT_EQ(text.find("(3: "), std::string::npos);
}

// A 3D PDF that cannot be written (an older one of the name is read-only) is reported, and
// the older file is neither replaced nor opened as if it were the new one; the U3D stream
// asked for beside it is still saved.
TEST_F(PCAViewer3D, APdfThatCannotBeWrittenIsReportedAndNotOpened)
{
  const std::string pdf = folder_.File("older.pdf");
  std::ofstream(pdf, std::ios::binary) << "%PDF-1.4 the older document";
  fs::permissions(pdf, fs::perms::owner_read);
  DesktopStandIn desktop;
  std::string told, why;
  RunViewer({[&](TPCAViewForm& v) {
               v.chooseSaveFile = [&](const std::string&, const std::string&) { return pdf; };
               v.ActionExportPDF3D->trigger();
             }},
            [&](QWidget* dialog) {
              if (qobject_cast<TPDF3DOptForm*>(dialog)) {
                QMetaObject::invokeMethod(dialog, [dialog] {
                  dialog->findChild<QCheckBox*>("OpenPDFCB")->setChecked(true);
                  dialog->findChild<QCheckBox*>("SaveU3DFileCB")->setChecked(true);
                  dialog->findChild<QAbstractButton*>("OKBut")->click();
                }, Qt::QueuedConnection);
              } else if (auto* title = dialog->findChild<QLabel*>("MainInstruction")) {
                told = title->text().toStdString();
                if (auto* content = dialog->findChild<QLabel*>("Content"))
                  why = content->text().toStdString();
                QMetaObject::invokeMethod(dialog->findChild<QAbstractButton*>("Close"), "click",
                                          Qt::QueuedConnection);
              }
            });
  EXPECT_EQ(told, "File error writing to " + pdf);
  EXPECT_NE(why.find(std::strerror(EACCES)), std::string::npos) << why;
  EXPECT_TRUE(desktop.opened.isEmpty());
  EXPECT_EQ(ReadAll(pdf), "%PDF-1.4 the older document");
  EXPECT_GT(fs::file_size(folder_.File("older.u3d")), 0u);
}

// Picks the command captioned caption from the menu of "Keyframes:..." with the mouse. A
// click on the button right after does not open the menu again (the button's guard
// against the click that closes its menu); the guard's time is then let run out.
void KeyframeCommand(TPCAViewForm& v, const QString& caption)
{
  QTest::mouseClick(v.KeyframesBut, Qt::LeftButton);
  QMenu* menu = v.KeyframeControls->PopupMenuKeyframes;
  ASSERT_TRUE(menu->isVisible());
  QAction* command = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == caption) command = a;
  ASSERT_NE(command, nullptr) << caption.toStdString();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
  EXPECT_FALSE(menu->isVisible());
  QTest::mouseClick(v.KeyframesBut, Qt::LeftButton);
  EXPECT_FALSE(menu->isVisible());
  auto* guard = v.KeyframeControls->findChild<QTimer*>(QStringLiteral("TimerPopup"));
  ASSERT_NE(guard, nullptr);
  guard->stop();
}

std::vector<std::string> Labels(const QComboBox& list)
{
  std::vector<std::string> labels;
  for (int i = 0; i < list.count(); ++i) labels.push_back(list.itemText(i).toStdString());
  return labels;
}

// The keyframe controls of the bottom bar, worked by hand (PC 1 moves the first landmark
// by 0.2 x 1000 = 200 scene units per SD). "Add" keeps PC 1 at +1 SD, then at -2 SD: the
// list labels both, the one segment gets the 100 frames asked for plus the end frame and
// the slider stands at the last, drawn with the first marker at x = -400. Choosing "Key 1"
// in the list moves the slider to frame 1 and the marker to x = 200. A third key at -1 SD
// splits the frames 75 + 25 by the distances 3 and 1; the list's "Key 2" is frame 76.
// Deleting it keeps "Key 1" and "Key 3", and the next key is numbered 3 again. Clear All
// empties the list and disables the slider.
TEST_F(PCAViewer3D, KeyframesAreAddedChosenDeletedAndClearedFromTheBottomBar)
{
  const std::string zeros = "  0.00   0.00   0.00   0.00   0.00 ";
  QImage atLast, atFirst;
  RunViewer({[&](TPCAViewForm& v) {
    EXPECT_EQ(v.KeyframesBut->text(), QStringLiteral("Keyframes:..."));
    ASSERT_EQ(v.PCNumCB->currentIndex(), 1);  // PC 1
    EXPECT_FALSE(v.MovieTrackBar->isEnabled());
    v.TrackBarPC->setValue(10);
    KeyframeCommand(v, QStringLiteral("Add"));
    EXPECT_FALSE(v.MovieTrackBar->isEnabled());  // one keyframe makes no movie
    v.TrackBarPC->setValue(-20);
    KeyframeCommand(v, QStringLiteral("Add"));
    EXPECT_EQ(Labels(*v.KeyframesCB),
              (std::vector<std::string>{"Key 1:   1.00 " + zeros, "Key 2:  -2.00 " + zeros}));
    EXPECT_TRUE(v.MovieTrackBar->isEnabled());
    EXPECT_EQ(v.MovieTrackBar->maximum(), 101);
    EXPECT_EQ(v.MovieTrackBar->value(), 101);
    EXPECT_EQ(v.pcaPCValues.at(1), -2);
    atLast = v.ShapeView3D->Picture();

    v.KeyframesCB->setFocus();
    QTest::keyClick(v.KeyframesCB, Qt::Key_Home);
    EXPECT_EQ(v.KeyframesCB->currentIndex(), 0);
    EXPECT_EQ(v.MovieTrackBar->value(), 1);
    EXPECT_EQ(v.pcaPCValues.at(1), 1);
    atFirst = v.ShapeView3D->Picture();

    v.TrackBarPC->setValue(-10);
    KeyframeCommand(v, QStringLiteral("Add"));
    ASSERT_EQ(v.movie.MovieFrames.size(), 101u);
    EXPECT_EQ(v.movie.MovieFrames[74].key, 0);
    EXPECT_EQ(v.movie.MovieFrames[75].key, 1);
    EXPECT_EQ(v.MovieTrackBar->maximum(), 101);
    QTest::keyClick(v.KeyframesCB, Qt::Key_Down);
    EXPECT_EQ(v.KeyframesCB->currentIndex(), 1);
    EXPECT_EQ(v.MovieTrackBar->value(), 76);
    EXPECT_EQ(v.pcaPCValues.at(1), -2);

    KeyframeCommand(v, QStringLiteral("Delete"));
    EXPECT_EQ(Labels(*v.KeyframesCB),
              (std::vector<std::string>{"Key 1:   1.00 " + zeros, "Key 3:  -1.00 " + zeros}));
    EXPECT_EQ(v.KeyframesCB->currentIndex(), 0);
    EXPECT_EQ(v.movie.Keyframes, (std::vector<T1DSingleVector>{{1, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(v.MovieTrackBar->maximum(), 101);
    EXPECT_EQ(v.MovieTrackBar->value(), 1);
    v.TrackBarPC->setValue(5);
    KeyframeCommand(v, QStringLiteral("Add"));
    EXPECT_EQ(Labels(*v.KeyframesCB).back(), "Key 3:   0.50 " + zeros);
    // Distances 2 and 1.5: 57 + 43 frames and the end frame.
    ASSERT_EQ(v.movie.MovieFrames.size(), 101u);
    EXPECT_EQ(v.movie.MovieFrames[56].key, 0);
    EXPECT_EQ(v.movie.MovieFrames[57].key, 1);
    EXPECT_EQ(v.MovieTrackBar->maximum(), 101);
    EXPECT_EQ(v.MovieTrackBar->value(), 101);

    KeyframeCommand(v, QStringLiteral("Clear All"));
    EXPECT_EQ(v.KeyframesCB->count(), 0);
    EXPECT_TRUE(v.movie.Keyframes.empty());
    EXPECT_FALSE(v.MovieTrackBar->isEnabled());
  }});
  ASSERT_FALSE(atLast.isNull());
  const double y = -500 + kMarkerRadius * 0.6;
  EXPECT_TRUE(IsBlue(atLast.pixel(PixelAt(atLast, -400, y))));
  EXPECT_TRUE(IsWhite(atLast.pixel(PixelAt(atLast, 200, y))));
  EXPECT_TRUE(IsBlue(atFirst.pixel(PixelAt(atFirst, 200, y))));
  EXPECT_TRUE(IsWhite(atFirst.pixel(PixelAt(atFirst, -400, y))));
}

// Two keyframes and ten frames asked for: the segment gets 10 frames plus the end frame;
// the AVI has them at the 3D panel's size, and with "Skip last frame" one fewer.
TEST_F(PCAViewer3D, MovieAlongTwoKeyframesHasTheFramesAndTheSize)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/ffprobe");
  const std::string all = folder_.File("all.avi"), skipped = folder_.File("skipped.avi");
  QSize panel;
  bool skip = false;
  int codecAsked = 0;
  RunViewer({[&](TPCAViewForm& v) {
               v.movie.Keyframes = {{0, 0}, {2, 0}};
               v.ActionMovieOptions->trigger();
             },
             [&](TPCAViewForm& v) {
               panel = v.OpenGLPanel3D->size();
               v.chooseSaveFile = [&](const std::string&, const std::string& ext) {
                 EXPECT_EQ(ext, "avi");
                 return skip ? skipped : all;
               };
               v.ActionCreateMovie->trigger();
               // The window's own values are as they were.
               EXPECT_EQ(v.pcaPCValues, T1DRealVector(v.pcaPCValues.size(), 0.0));
               EXPECT_FALSE(v.pcaFramePosition.empty());
               skip = true;
               v.movieSettings.pcaMovieSkipLast = true;
               v.ActionCreateMovie->trigger();
             }},
            [&](QWidget* dialog) {
              if (auto* codec = qobject_cast<TAviCodecDlg*>(dialog)) {
                ++codecAsked;
                QMetaObject::invokeMethod(codec->OKBut, "click", Qt::QueuedConnection);
                return;
              }
              auto* o = qobject_cast<TPCAMovieOptions*>(dialog);
              if (!o) return;
              QMetaObject::invokeMethod(o, [o] {
                o->NumFramesEdit->setText("10");
                o->SizeXEd->setText(QString::number(o->defX));
                Q_EMIT o->SizeXEd->editingFinished();
                o->SizeYEd->setText(QString::number(o->defY));
                Q_EMIT o->SizeYEd->editingFinished();
                o->OKBut->click();
              }, Qt::QueuedConnection);
            });
  EXPECT_EQ(codecAsked, 2);  // each AVI movie asks for its codec
  int code = 0;
  for (const auto& [file, frames] : {std::pair{all, 11}, std::pair{skipped, 10}}) {
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string probe = RunCommand(
        "/usr/bin/ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames,width,height -of csv=p=0 " + Quote(file),
        code);
    EXPECT_EQ(code, 0);
    std::ostringstream expected;
    expected << panel.width() << "," << panel.height() << "," << frames << "\n";
    EXPECT_EQ(probe, expected.str()) << file;
  }
}

// A movie starts the slider at its first frame again: the components leave the frame
// shown before for the first keyframe's, also after the movie.
TEST_F(PCAViewer3D, AMovieSetsTheSliderToTheFirstFrame)
{
  const std::string frames = folder_.File("frame.bmp");
  RunViewer({[&](TPCAViewForm& v) {
    v.movie.Keyframes = {{1, 0}, {2, 0}};
    v.movie.MovieFramesWanted = 3;
    ASSERT_TRUE(CalcMovieFrames(v, true));
    EXPECT_EQ(v.MovieTrackBar->value(), 4);
    EXPECT_DOUBLE_EQ(v.pcaPCValues[1], 2);
    v.chooseSaveFile = [&](const std::string&, const std::string&) { return frames; };
    v.ActionCreateMovie->trigger();
    EXPECT_EQ(v.MovieTrackBar->value(), 1);
    EXPECT_DOUBLE_EQ(v.pcaPCValues[1], 1);
    EXPECT_DOUBLE_EQ(v.pcaPCValue, 1);
  }});
  EXPECT_TRUE(fs::exists(folder_.File("frame0003.bmp")));
}

// The movie is written by the program's movie writer, which shows each frame; its Cancel
// ends a long movie within a second, and the frames written so far make a finished movie.
TEST_F(PCAViewer3D, TheMovieWriterShowsTheFramesAndCancelEndsWithinASecond)
{
  const std::string movie = folder_.File("long.avi");
  QElapsedTimer sinceCancel;
  int32_t written = 0;
  bool frameShown = false;
  RunViewer({[&](TPCAViewForm& v) {
               v.movie.Keyframes = {{0, 0}, {3, 0}, {-3, 0}};
               v.movie.MovieFramesWanted = 5000;
               v.chooseSaveFile = [&](const std::string&, const std::string&) { return movie; };
               QTimer watcher;
               watcher.setInterval(0);
               QObject::connect(&watcher, &QTimer::timeout, [&] {
                 auto* writer = v.findChild<TMovieWriteFrm*>();
                 if (!writer || sinceCancel.isValid() || writer->FramesWritten() < 3) return;
                 frameShown = !writer->Image1->pixmap().isNull();
                 written = writer->FramesWritten();
                 sinceCancel.start();
                 writer->CancelBut->click();
               });
               watcher.start();
               v.ActionCreateMovie->trigger();
               EXPECT_EQ(v.findChild<TMovieWriteFrm*>(), nullptr);  // released
             }},
            [](QWidget* dialog) {
              if (auto* codec = qobject_cast<TAviCodecDlg*>(dialog))
                QMetaObject::invokeMethod(codec->OKBut, "click", Qt::QueuedConnection);
            });
  ASSERT_TRUE(sinceCancel.isValid());
  EXPECT_LT(sinceCancel.elapsed(), 1000);
  EXPECT_TRUE(frameShown);
  ASSERT_TRUE(fs::exists(movie));
  if (fs::exists("/usr/bin/ffprobe")) {
    int code = 0;
    const std::string probe = RunCommand(
        "/usr/bin/ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames -of csv=p=0 " + Quote(movie),
        code);
    EXPECT_EQ(code, 0);
    EXPECT_GE(std::stoi(probe), written);
    EXPECT_LT(std::stoi(probe), 100);
  }
}

// Cancelling the codec choice of an AVI movie says so and writes nothing.
TEST_F(PCAViewer3D, ACancelledCodecChoiceWritesNoMovie)
{
  const std::string movie = folder_.File("none.avi");
  QString told;
  RunViewer({[&](TPCAViewForm& v) {
               v.movie.Keyframes = {{0, 0}, {2, 0}};
               v.chooseSaveFile = [&](const std::string&, const std::string&) { return movie; };
               v.ActionCreateMovie->trigger();
             }},
            [&](QWidget* dialog) {
              if (auto* codec = qobject_cast<TAviCodecDlg*>(dialog)) {
                QMetaObject::invokeMethod(codec->CancelBut, "click", Qt::QueuedConnection);
              } else if (auto* close = dialog->findChild<QAbstractButton*>("Close")) {
                told = dialog->findChild<QLabel*>("MainInstruction")->text();
                QMetaObject::invokeMethod(close, "click", Qt::QueuedConnection);
              }
            });
  EXPECT_EQ(told, QStringLiteral("User aborted or could not use selected codec"));
  EXPECT_FALSE(fs::exists(movie));
}

// The movie slider sets the frame's components between its two keyframes: a keyframe
// shorter than the components leaves the rest as they were (at either end of the
// segment), a frame at the start of a segment is that keyframe, and the last frame is the
// last keyframe. Segment lengths
// sqrt(8) and 2 share 100 frames as 59 and 41, plus the end frame.
TEST_F(PCAViewer3D, TheMovieSliderSetsTheComponentsBetweenKeyframes)
{
  RunViewer({[&](TPCAViewForm& v) {
    v.movie.Keyframes = {{1, 2}, {3, 4}, {5}};
    v.PCNumCB->setCurrentIndex(2);
    ASSERT_TRUE(CalcMovieFrames(v, false));
    ASSERT_EQ(v.movie.MovieFrames.size(), 101u);
    EXPECT_EQ(v.MovieTrackBar->value(), 1);
    EXPECT_DOUBLE_EQ(v.pcaPCValues[1], 1);
    EXPECT_DOUBLE_EQ(v.pcaPCValues[2], 2);
    struct Case {
      int position;
      double pc1, pc2;
    };
    const double t = 1.0 / 59;
    for (const Case& c : {Case{2, 1 + 2 * t, 2 + 2 * t}, Case{101, 5, 2 + 2 * t},
                          Case{60, 3, 2 + 2 * t}}) {
      v.MovieTrackBar->setValue(c.position);
      EXPECT_NEAR(v.pcaPCValues[1], c.pc1, 1e-6) << c.position;
      EXPECT_NEAR(v.pcaPCValues[2], c.pc2, 1e-6) << c.position;
      EXPECT_DOUBLE_EQ(v.pcaPCValues[3], 0) << c.position;
      EXPECT_DOUBLE_EQ(v.pcaPCValue, v.pcaPCValues[2]) << c.position;
      EXPECT_NEAR(v.pcaFramePosition[0], c.pc1, 1e-6) << c.position;
    }
  }});
}

// Started from the page "Text", a movie asks first whether the 3D shape view should be
// used; No ends it before the file is asked for, Yes goes on to the file.
TEST_F(PCAViewer3D, AMovieFromTheTextPageAsksForTheShapeView)
{
  for (const char* answer : {"No", "Yes"}) {
    QString asked;
    int filesAsked = 0;
    RunViewer({[&](TPCAViewForm& v) {
                 v.movie.Keyframes = {{0, 0}, {2, 0}};
                 v.PgCtrl->setCurrentWidget(v.TabText);
                 v.chooseSaveFile = [&](const std::string&, const std::string&) {
                   ++filesAsked;
                   return std::string();
                 };
                 v.ActionCreateMovie->trigger();
               }},
              [&](QWidget* dialog) {
                auto* button = dialog->findChild<QAbstractButton*>(answer);
                if (!button) return;
                asked = dialog->findChild<QLabel*>("MainInstruction")->text();
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
              });
    EXPECT_EQ(asked, QStringLiteral("Movie will be created from the [Graph - 3D] panel.\r\nContinue?"));
    EXPECT_EQ(filesAsked, std::string(answer) == "Yes" ? 1 : 0) << answer;
  }
}

// Away from the 3D views "Export as Image..." saves the 2D view's bitmap as it stands, asks
// for a JPEG first and shows no dialog of its own; "Export as 3D-PDF..." does nothing.
TEST_F(PCAViewer3D, PagesWithoutAThreeDViewExportTheTwoDView)
{
  struct Seen {
    std::string page, ext;
    QSize display;
    QImage bitmap;
    int pdfAsked = 0;
  };
  std::vector<Seen> seen;
  std::vector<std::string> otherDialogs;
  std::vector<std::function<void(TPCAViewForm&)>> steps;
  for (const char* page : {"TabText", "TabData", "TabStatistics", "TabMisc"})
    steps.push_back([&, page](TPCAViewForm& v) {
      Seen s{page};
      v.PgCtrl->setCurrentWidget(v.findChild<QWidget*>(page));
      v.chooseSaveFile = [&](const std::string&, const std::string& ext) {
        s.ext = ext;
        return folder_.File(std::string(page) + ".bmp");
      };
      v.ActionExportImage->trigger();
      s.display = v.Display->size();
      s.bitmap = v.pcaBitmap2D.convertToFormat(QImage::Format_RGB888);
      v.chooseSaveFile = [&](const std::string&, const std::string&) {
        ++s.pdfAsked;
        return std::string();
      };
      v.ActionExportPDF3D->trigger();
      v.chooseSaveFile = [](const std::string&, const std::string&) { return std::string(); };
      seen.push_back(s);
    });
  RunViewer(steps, [&](QWidget* dialog) {
    otherDialogs.push_back(dialog->objectName().toStdString());
    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(otherDialogs, std::vector<std::string>{});
  for (const Seen& s : seen) {
    EXPECT_EQ(s.ext, "jpg") << s.page;
    EXPECT_EQ(s.pdfAsked, 0) << s.page;
    const QImage saved = QImage(QString::fromStdString(folder_.File(s.page + ".bmp")), "BMP")
                             .convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(saved.isNull()) << s.page;
    EXPECT_EQ(saved.size(), s.display) << s.page;
    EXPECT_TRUE(saved == s.bitmap) << s.page;
  }
}

}  // namespace

#include "pca_viewer_3d_test.moc"
