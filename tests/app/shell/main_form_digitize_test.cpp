// Guided digitizing as a user meets it: a radiograph opened from its file, a new dataset
// whose digitize window opens, the Digitizer tool clicked on the 2D display.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "app/commands/fake_file_questions.h"
#include "app/commands/image_open.h"
#include "app/commands/patient_open.h"
#include "app/commands/save_prompt.h"
#include "app/commands/template_names_combo.h"
#include "app/commands/tracing/dataset_commands.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/panels/xray_prop_dlg.h"
#include "app/settings/settings_values.h"
#include "app/settings/window_positions.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/elements/area_protocol.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/streams.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/modal_driver.h"
#include "framework/xml/xml_escape.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "render/shapes2d/marker.h"
#include "support/command_defaults.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/digitize_windows.h"

namespace {

// The fixture picture is 0.2 mm a pixel (2 data units); its bright part ends in a
// vertical step edge at pixel column 120.
constexpr double ImageUnitsPerPixel = 2.0;
constexpr int32_t EdgeColumn = 120;

class MainFormDigitize : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
    saved_ = {SettingsFileName, UserDataFolder, MonitorPixelsPerMM};
    UserDataFolder = folder_.Str() + "/";
    SettingsFileName = UserDataFolder + "MorvaneSettings.ini";
    TestShellLinks().onWriteIniSettings = [](bool) {};
    TestShellLinks().onAskAndSave = [] { return true; };
    MonitorPixelsPerMM = 4;
    GeneralSettings.inputDevice = 1;  // no input source to ask for
    GeneralSettings.autoCenterDigitizing = false;
    savedScale_ = {GeneralSettings.bmpScaleX, GeneralSettings.bmpScaleY};
    GeneralSettings.bmpScaleX = GeneralSettings.bmpScaleY = ImageUnitsPerPixel;
    form_ = std::make_unique<TMainForm>();
    form_->resize(1000, 800);
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override
  {
    if (form_) {
      TOpenPatients& patients = form_->OpenPatients();
      while (TQXPatient* p = patients.Slot(0)) patients.RemovePatient(p);
    }
    form_.reset();
    GeneralSettings.bmpScaleX = savedScale_.first;
    GeneralSettings.bmpScaleY = savedScale_.second;
    SettingsFileName = std::get<0>(saved_);
    UserDataFolder = std::get<1>(saved_);
    MonitorPixelsPerMM = std::get<2>(saved_);
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
  }

  // A patient with the fixture radiograph and a new dataset of a template asking for
  // "Sella" (no edge search), "Edge" (locks onto edges 4 mm either side) and the curve
  // "Outline". With a guide, "Sella" is shown while it is placed by the hidden drawing
  // "Guide" (a marker on it).
  TXRay& NewDatasetOnRadiograph(bool withGuide = false)
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    TOpenPatients& open = form_->OpenPatients();
    open.PlacePatient(0, patient);
    open.SetSelected(p, nullptr);
    EXPECT_EQ(LoadDigBitmapFileName(open, MORVANE_TEST_DATA "/ui/digitize/radiograph.png", {}),
              EC_NoError);
    image_ = dynamic_cast<TRawImage*>(p->Child(0));

    type_ = std::make_unique<TXRayType>();
    type_->AddElement("Sella", xrDigPoint);
    type_->AddElement("Edge", xrDigPoint);
    TDigPoint& edge = *type_->DigPointAt(1);
    edge.edgeExtent = 40;
    edge.orientOnly = false;
    edge.edgeTrans = 1;
    type_->AddElement("Outline", xrDigSnake);
    if (withGuide) {
      type_->AddElement("Guide", xrDrawing);
      auto* guide = static_cast<TXRGraphic*>(type_->FindElement("Guide", xrDrawing));
      guide->SetGraphicKind(gk_Markers);
      guide->points = {type_->DigPointAt(0)};
      guide->aux1 = 20;  // 2 mm
      guide->drawOption = 1;
      type_->DigPointAt(0)->hintGraphic = guide;
    }
    type_->AddElement("Cephalometric", xrProtocol);
    auto& protocol = static_cast<TXRProtocol&>(*type_->Protocols[0]);
    protocol.points = {type_->DigPointAt(0), type_->DigPointAt(1), type_->DigSnakeAt(0)};
    protocol.AutoAdvance = false;
    protocol.Beep = false;
    type_->RebuildWorkingCopies();
    auto d = std::make_unique<TXRay>();
    d->xRType = type_.get();
    d->InitializeType();
    TXRay& dataset = *d;
    p->InsertChildLastPos(std::move(d));
    open.SetCurrent(&dataset);
    open.SetSelected(p, &dataset);
    StartDigitizingNewDataset(open, form_->TracingAsk(), form_->Tablet());
    form_->UpdateActionsAndMenus();
    // Four screen pixels a millimetre: the picture's 40 x 30 mm fill the display.
    form_->Display2D->ZoomCenterInDisplay(1000, 200, 150);
    form_->DrawDisplay();
    QApplication::processEvents();
    return dataset;
  }
  // The data point of a picture pixel's centre.
  TFloatPoint PixelCentre(double column, double row)
  {
    const TMatrix4d& m = image_->theMatrix;
    return {m[12] + (column + 0.5) * m[0], m[13] + (row + 0.5) * m[5]};
  }
  QWidget* Box() { return form_->Display2D->PaintBox(); }
  // Moves to and clicks the screen pixel nearest a data point; the data point clicked.
  TFloatPoint ClickAt(TFloatPoint at, Qt::KeyboardModifiers keys = {})
  {
    const TFloatPoint device = form_->Tools2D().DataToDevice(at.x, at.y);
    const QPoint pixel(int(std::lround(device.x)), int(std::lround(device.y)));
    QTest::mouseMove(Box(), pixel);
    QTest::mouseClick(Box(), Qt::LeftButton, keys, pixel);
    return form_->Tools2D().DeviceToData(pixel.x(), pixel.y());
  }
  TDigitizeForm& Window(TXRay& dataset) { return *form_->DigitizeWindows().FormOf(dataset); }

  TempFolder folder_;
  std::tuple<std::string, std::string, double> saved_;
  std::pair<double, double> savedScale_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<TXRayType> type_;
  TRawImage* image_ = nullptr;
};

TEST_F(MainFormDigitize, NewDatasetIsDigitizedWithTheDigitizerOnTheRadiograph)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  ASSERT_NE(image_, nullptr);
  EXPECT_DOUBLE_EQ(image_->theMatrix[0], ImageUnitsPerPixel);
  ASSERT_NE(form_->DigitizeWindows().FormOf(dataset), nullptr);
  TDigitizeForm& window = Window(dataset);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(dataset.Digitizing);
  QAction* digitizer = form_->Action(ActionId::ActionDig);
  ASSERT_TRUE(digitizer->isEnabled());
  digitizer->trigger();

  // "Sella" at the centre of pixel (50, 40): 10 mm and 8 mm into the picture.
  const TFloatPoint sella = ClickAt(PixelCentre(50, 40));
  const TDigPoint& s = *dataset.Points[0];
  ASSERT_TRUE(s.StoredValidX());
  EXPECT_DOUBLE_EQ(dataset.Points[0]->GetX(), sella.x);
  EXPECT_DOUBLE_EQ(dataset.Points[0]->GetY(), sella.y);
  EXPECT_NEAR((dataset.Points[0]->GetX() - image_->theMatrix[12]) / 10, 10.1, 0.15);
  EXPECT_NEAR((dataset.Points[0]->GetY() - image_->theMatrix[13]) / 10, 8.1, 0.15);
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);

  // "Edge" clicked 8 pixels (1.6 mm) left of the step: with Ctrl where the mouse is,
  // without it locked onto the step.
  const double edgeX = PixelCentre(EdgeColumn, 0).x - ImageUnitsPerPixel / 2;
  const TFloatPoint mouse = ClickAt(PixelCentre(EdgeColumn - 8, 80), Qt::ControlModifier);
  EXPECT_NEAR(dataset.Points[1]->GetX(), mouse.x, 1e-9);
  QTest::mouseClick(window.findChild<QAbstractButton*>("DeletePtBut"), Qt::LeftButton);
  EXPECT_FALSE(dataset.Points[1]->GetValid());
  ClickAt(PixelCentre(EdgeColumn - 8, 80));
  EXPECT_NEAR(dataset.Points[1]->GetX(), edgeX, 2.0);
  EXPECT_NEAR(dataset.Points[1]->GetY(), mouse.y, 1e-9);
  // The window shows the profile the tool sampled, its edge off the centre.
  EXPECT_EQ(window.IntensityValues().size(), 100u);
  EXPECT_GT(window.Peaks()[2], 10);

  // The curve: two clicks append two points and mark it edited.
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  ASSERT_EQ(window.DigMode(), xrDigSnake);
  ClickAt(PixelCentre(30, 100));
  const TFloatPoint second = ClickAt(PixelCentre(90, 110));
  ASSERT_EQ(dataset.Snakes[0]->activePoints.size(), 2u);
  EXPECT_TRUE(dataset.Snakes[0]->isDirty);
  EXPECT_NEAR(dataset.Snakes[0]->activePoints[1]->GetX(), second.x, 1e-3);
  EXPECT_NEAR(dataset.Snakes[0]->activePoints[1]->GetY(), second.y, 1e-3);

  // "Finish" and "Yes" end digitizing.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      if (auto* yes = dialog->findChild<QPushButton*>("YesBut")) yes->click();
  });
  QTest::mouseClick(window.findChild<QPushButton*>("CloseBut"), Qt::LeftButton);
  EXPECT_FALSE(dataset.Digitizing);
  EXPECT_EQ(form_->DigitizeWindows().FormOf(dataset), nullptr);
}

// "Select next point" makes the first click the last, which "Delete" then takes; the
// statistics of the close question show the missing landmark, and "No" keeps digitizing.
TEST_F(MainFormDigitize, DeleteTakesTheClickChosenWithSelectNextPointAndFinishShowsTheCounts)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  TDigitizeForm& window = Window(dataset);
  form_->Action(ActionId::ActionDig)->trigger();
  const TFloatPoint first = ClickAt(PixelCentre(50, 40));
  const TFloatPoint second = ClickAt(PixelCentre(60, 40));
  ASSERT_EQ(window.Clicks(0).size(), 2u);
  EXPECT_DOUBLE_EQ(dataset.Points[0]->GetX(), (first.x + second.x) / 2);
  QTest::mouseClick(window.findChild<QPushButton*>("NextPtBut"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(window.Clicks(0).back()[0], first.x);
  QTest::mouseClick(window.findChild<QAbstractButton*>("DeletePtBut"), Qt::LeftButton);
  ASSERT_EQ(window.Clicks(0).size(), 1u);
  EXPECT_DOUBLE_EQ(dataset.Points[0]->GetX(), second.x);
  EXPECT_DOUBLE_EQ(dataset.Points[0]->GetY(), second.y);

  struct TShown {
    std::vector<QString> counts;
    bool missingBold = false, coincidentBold = true;
    QString missing;
    bool coincidentShown = true;
  } shown;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    for (const char* name : {"TotalPts", "DigPts", "AutoPts", "MisPts", "DuplPts"})
      shown.counts.push_back(dialog->findChild<QLabel*>(name)->text());
    shown.missingBold = dialog->findChild<QLabel*>("MisPts")->font().bold();
    shown.coincidentBold = dialog->findChild<QLabel*>("DuplPts")->font().bold();
    shown.missing = dialog->findChild<QPlainTextEdit*>("MissingMemo")->toPlainText();
    shown.coincidentShown = !dialog->findChild<QPlainTextEdit*>("CoincidentMemo")->isHidden();
    dialog->findChild<QPushButton*>("NoBut")->click();
  });
  QTest::mouseClick(window.findChild<QPushButton*>("CloseBut"), Qt::LeftButton);
  EXPECT_EQ(shown.counts, (std::vector<QString>{"2", "1", "0", "1", "0"}));
  EXPECT_TRUE(shown.missingBold);
  EXPECT_FALSE(shown.coincidentBold);
  EXPECT_EQ(shown.missing, "Edge");
  EXPECT_FALSE(shown.coincidentShown);
  EXPECT_TRUE(dataset.Digitizing);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Clicks(0).size(), 1u);
}

// While a landmark is placed its guide drawing is shown over the display with the landmark
// under the mouse, even though the drawing is hidden; hovering places nothing and leaves
// the drawing hidden. With "Show Hint Graphic" off no guide is shown.
TEST_F(MainFormDigitize, TheLandmarksGuideFollowsTheMouseWithoutPlacingIt)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph(true);
  form_->Action(ActionId::ActionDig)->trigger();
  const auto* guide = static_cast<TXRGraphic*>(type_->FindElement("Guide", xrDrawing));
  TDigPoint& sella = *type_->DigPointAt(0);
  const bool sellaValid = sella.GetValid();
  const auto hover = [&](TFloatPoint at) {
    const TFloatPoint device = form_->Tools2D().DataToDevice(at.x, at.y);
    const QPoint pixel(int(std::lround(device.x)), int(std::lround(device.y)));
    QTest::mouseMove(Box(), pixel + QPoint(3, 3));
    QTest::mouseMove(Box(), pixel);
    QApplication::processEvents();
    return pixel;
  };
  const auto changed = [](const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  };
  const TFloatPoint first = PixelCentre(50, 40), second = PixelCentre(150, 100);

  GeneralSettings.showHintGraphic = false;
  hover(first);
  const QImage plain = Box()->grab().toImage();
  hover(second);
  EXPECT_TRUE(changed(plain, Box()->grab().toImage()).isEmpty());

  GeneralSettings.showHintGraphic = true;
  for (const TFloatPoint at : {first, second}) {
    const QPoint pixel = hover(at);
    const QRect guideBox = changed(plain, Box()->grab().toImage());
    ASSERT_FALSE(guideBox.isEmpty());
    EXPECT_TRUE(guideBox.contains(pixel));
    EXPECT_LT(guideBox.width(), 60);
    EXPECT_LT(guideBox.height(), 60);
  }
  EXPECT_FALSE(dataset.Points[0]->GetValid());
  EXPECT_EQ(sella.GetValid(), sellaValid);
  EXPECT_EQ(guide->drawOption, 1);
}

// On the curve being digitized a Shift-click inserts the point into the segment nearest it
// while a plain click appends; dragging the "Scale" handle 50 mm to the right enlarges the
// curve by e about the centre of its box, in one drag that ends with the button.
TEST_F(MainFormDigitize, ShiftClickInsertsIntoTheCurveAndTheScaleHandleGrowsItByE)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  TDigitizeForm& window = Window(dataset);
  form_->Action(ActionId::ActionDig)->trigger();
  for (int i = 0; i < 2; ++i)
    QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  ASSERT_EQ(window.DigMode(), xrDigSnake);
  TDigSnake& curve = *dataset.Snakes[0];
  QAction* icons = form_->Action(ActionId::ActionSnakeIcons);
  if (icons->isChecked()) icons->trigger();  // only the point handles while points are added
  ClickAt(PixelCentre(20, 40));
  ClickAt(PixelCentre(100, 40));
  const TFloatPoint last = ClickAt(PixelCentre(100, 110));
  const TFloatPoint inserted = ClickAt(PixelCentre(60, 46), Qt::ShiftModifier);
  ASSERT_EQ(curve.activePoints.size(), 4u);
  EXPECT_NEAR(curve.activePoints[1]->GetX(), inserted.x, 1e-3) << "into the first segment";
  EXPECT_NEAR(curve.activePoints[3]->GetY(), last.y, 1e-3);

  // The window's own handle pictures, 16 pixels square, set the Translate, Rotate and
  // Scale handles apart.
  ASSERT_EQ(ImageListMarkers.size(), 16u);
  EXPECT_EQ(ImageListMarkers[1].Width(), 16);
  EXPECT_NE(ImageListMarkers[1].Pixel(7, 1), 0u) << "the rotate handle's ring";
  EXPECT_EQ(ImageListMarkers[1].Pixel(7, 7), 0u) << "transparent inside the ring";
  icons->trigger();
  ASSERT_TRUE(icons->isChecked());
  form_->DrawDisplay();
  QApplication::processEvents();
  std::vector<TFloatPoint> before;
  double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
  for (TXROwnedPoint* p : curve.activePoints) {
    before.push_back({p->GetX(), p->GetY()});
    minX = std::min(minX, p->GetX());
    maxX = std::max(maxX, p->GetX());
    minY = std::min(minY, p->GetY());
    maxY = std::max(maxY, p->GetY());
  }
  const TFloatPoint centre{(minX + maxX) / 2, (minY + maxY) / 2};
  TShapeCanvas canvas = form_->Tools2D().DisplayCanvas();
  std::optional<TFloatPoint> scale;
  for (const auto& m : curve.CreateMarkers(&canvas, 127))
    if (m->Action() == "Scale") scale = m->origin;
  ASSERT_TRUE(scale) << "the curve's Scale handle is shown";
  const TFloatPoint device = form_->Tools2D().DataToDevice(scale->x, scale->y);
  const QPoint from(int(std::lround(device.x)), int(std::lround(device.y)));
  const TFloatPoint pressed = form_->Tools2D().DeviceToData(from.x(), from.y());
  const TFloatPoint target = form_->Tools2D().DataToDevice(pressed.x + 500, pressed.y);
  const QPoint to(int(std::lround(target.x)), from.y());
  QTest::mouseMove(Box(), from);
  QTest::mousePress(Box(), Qt::LeftButton, {}, from);
  QTest::mouseMove(Box(), (from + to) / 2);
  QTest::mouseMove(Box(), to);
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, to);
  const double moved = form_->Tools2D().DeviceToData(to.x(), to.y()).x - pressed.x;
  ASSERT_NEAR(moved, 500, 5);
  const double factor = std::exp(moved / 500);
  ASSERT_EQ(curve.activePoints.size(), before.size()) << "a handle drag adds no point";
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(curve.activePoints[i]->GetX(), centre.x + (before[i].x - centre.x) * factor, 1e-2);
    EXPECT_NEAR(curve.activePoints[i]->GetY(), centre.y + (before[i].y - centre.y) * factor, 1e-2);
  }
  EXPECT_FALSE(form_->Tools2D().Tools().ToolDragging);
}

// "Redigitize" with no remembered input source asks for one each time, the box "Use the
// same choice next time" unchecked at every opening: "&Image" with the box checked opens
// the image file chosen and is remembered; the close box means none and opens nothing.
TEST_F(MainFormDigitize, TheInputSourceDialogOpensTheChosenSourceOrNothing)
{
  TXRay& dataset = NewDatasetOnRadiograph();
  dataset.EndDigitize();
  form_->UpdateActionsAndMenus();
  TQXPatient& patient = *form_->OpenPatients().CurrentPatient;
  const auto images = [&patient] {
    int32_t n = 0;
    for (int32_t i = 0; i < patient.ChildCount(); ++i)
      n += dynamic_cast<TRawImage*>(patient.Child(i)) != nullptr;
    return n;
  };
  const int32_t imagesBefore = images();
  TFakeFileQuestions files;
  files.openFiles = {MORVANE_TEST_DATA "/ui/digitize/radiograph.png"};
  form_->SetFileQuestions(&files);
  GeneralSettings.inputDevice = 0;
  QAction* redigitize = form_->Action(ActionId::ActionRedigitize);

  std::vector<bool> boxCheckedAtShow;
  WhenModalShown([&](QWidget* dialog) {
    auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("DefCB"));
    boxCheckedAtShow.push_back(box->isChecked());
    box->click();
    dialog->findChild<QPushButton*>(QStringLiteral("ImageBut"))->click();
  });
  ASSERT_TRUE(redigitize->isEnabled());
  redigitize->trigger();
  EXPECT_EQ(dataset.DigDevice, 3);
  EXPECT_EQ(GeneralSettings.inputDevice, 3);
  EXPECT_EQ(images(), imagesBefore + 1) << "the image file chosen is opened";
  dataset.EndDigitize();
  form_->UpdateActionsAndMenus();

  GeneralSettings.inputDevice = 0;
  files.openFiles.clear();
  WhenModalShown([&](QWidget* dialog) {
    boxCheckedAtShow.push_back(dialog->findChild<QCheckBox*>(QStringLiteral("DefCB"))->isChecked());
    dialog->close();
  });
  redigitize->trigger();
  EXPECT_EQ(dataset.DigDevice, 1);
  EXPECT_EQ(GeneralSettings.inputDevice, 0);
  EXPECT_EQ(images(), imagesBefore + 1) << "nothing is opened";
  EXPECT_EQ(boxCheckedAtShow, (std::vector<bool>{false, false}));
  dataset.EndDigitize();
  form_->UpdateActionsAndMenus();
  form_->SetFileQuestions(nullptr);
}

// The edge-lock aid drawn around the mouse goes as soon as another mode is chosen.
TEST_F(MainFormDigitize, ChoosingAnotherEdgeLockModeClearsTheCursorAid)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  form_->Action(ActionId::ActionEdgeAuto)->trigger();
  form_->Action(ActionId::ActionDig)->trigger();
  ClickAt(PixelCentre(50, 40));
  QTest::mouseClick(Window(dataset).findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  const TFloatPoint data = PixelCentre(EdgeColumn - 8, 80);
  const TFloatPoint device = form_->Tools2D().DataToDevice(data.x, data.y);
  const QPoint at(int(std::lround(device.x)), int(std::lround(device.y)));
  QTest::mouseMove(Box(), at);
  QApplication::processEvents();
  // The aid's search line is drawn in pure green; the radiograph is grey.
  const auto aidShown = [this, at] {
    const QImage picture = Box()->grab().toImage();
    for (int dy = -40; dy <= 40; ++dy)
      for (int dx = -40; dx <= 40; ++dx)
        if (picture.valid(at + QPoint(dx, dy))) {
          const QColor c = picture.pixelColor(at + QPoint(dx, dy));
          if (c.green() > c.red() + 60 && c.green() > c.blue() + 60) return true;
        }
    return false;
  };
  ASSERT_TRUE(aidShown()) << "the edge-lock aid is drawn at the mouse";
  form_->Action(ActionId::ActionEdgeNone)->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(aidShown());
}

// The red cross line of the edge-lock aid marks where a click places the landmark: with
// "Auto Edge Lock" on the step edge beside the mouse, with the orientation cursor at the
// mouse itself (the search line is drawn all the same).
TEST_F(MainFormDigitize, TheCrossLineShowsWhereAClickPlacesTheLandmark)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  const double edgeX = PixelCentre(EdgeColumn, 0).x - ImageUnitsPerPixel / 2;
  TDigitizeForm& window = Window(dataset);
  form_->Action(ActionId::ActionDig)->trigger();
  ClickAt(PixelCentre(50, 40));
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  const TFloatPoint data = PixelCentre(EdgeColumn - 8, 80);
  const TFloatPoint device = form_->Tools2D().DataToDevice(data.x, data.y);
  const QPoint at(int(std::lround(device.x)), int(std::lround(device.y)));
  struct TCase {
    ActionId mode;
    bool locks;
  };
  for (const TCase c :
       {TCase{ActionId::ActionEdgeAuto, true}, TCase{ActionId::ActionEdgeOrient, false}}) {
    SCOPED_TRACE(c.locks ? "auto edge lock" : "orientation cursor");
    form_->Action(c.mode)->trigger();
    QTest::mouseMove(Box(), at + QPoint(1, 0));
    QTest::mouseMove(Box(), at);
    QApplication::processEvents();
    const QImage picture = Box()->grab().toImage();
    // The columns of the red cross line a few pixels off the green search line.
    std::vector<int> redColumns, greenColumns;
    for (int dx = -20; dx <= 20; ++dx) {
      const QColor red = picture.pixelColor(at + QPoint(dx, 5));
      if (red.red() > red.green() + 60 && red.red() > red.blue() + 60) redColumns.push_back(dx);
      const QColor green = picture.pixelColor(at + QPoint(dx, 0));
      if (green.green() > green.red() + 60 && green.green() > green.blue() + 60)
        greenColumns.push_back(dx);
    }
    ASSERT_FALSE(redColumns.empty());
    EXPECT_FALSE(greenColumns.empty());
    // The edge lies 1.6 mm, 6.4 screen pixels, right of the mouse.
    if (c.locks)
      EXPECT_GE(redColumns.front(), 4);
    else
      EXPECT_LE(std::abs(redColumns.front()), 1);

    const TFloatPoint mouse = ClickAt(data);
    EXPECT_NEAR(dataset.Points[1]->GetX(), c.locks ? edgeX : mouse.x, c.locks ? 2.0 : 1e-9);
    EXPECT_NEAR(dataset.Points[1]->GetY(), mouse.y, 1e-9);
    QTest::mouseClick(window.findChild<QAbstractButton*>("DeletePtBut"), Qt::LeftButton);
    ASSERT_FALSE(dataset.Points[1]->GetValid());
  }
  dataset.EndDigitize();
  form_->UpdateActionsAndMenus();
}

// With "Auto Center Digitizing" choosing a curve keeps it in view on the 2D page; on the
// 3D page the 2D view stays where it was.
TEST_F(MainFormDigitize, AutoCentringMovesThe2DViewOnlyOnThe2DPage)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  GeneralSettings.autoCenterDigitizing = true;
  TXRay& dataset = NewDatasetOnRadiograph();
  TDigitizeForm& window = Window(dataset);
  form_->Action(ActionId::ActionDig)->trigger();
  ClickAt(PixelCentre(50, 40));
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  ClickAt(PixelCentre(60, 80));
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  ASSERT_EQ(window.DigMode(), xrDigSnake);
  ClickAt(PixelCentre(30, 100));
  ClickAt(PixelCentre(90, 110));

  // Far from the curve, then the curve chosen again from the landmark before it.
  auto* horz = form_->findChild<QScrollBar*>(QStringLiteral("ScrollBarHorz"));
  auto* vert = form_->findChild<QScrollBar*>(QStringLiteral("ScrollBarVert"));
  ASSERT_TRUE(horz && vert);
  auto* elements = window.findChild<QComboBox*>(QStringLiteral("CBPoints"));
  ASSERT_NE(elements, nullptr);
  const auto chooseCurveAgain = [&] {
    QTest::keyClick(elements, Qt::Key_Up);
    ASSERT_NE(window.DigMode(), xrDigSnake);
    form_->Display2D->ZoomCenterInDisplay(4000, 2500, 2500);
    QTest::keyClick(elements, Qt::Key_Down);
    ASSERT_EQ(window.DigMode(), xrDigSnake);
  };
  form_->DisplayPageCtrl->setCurrentWidget(form_->TabSheet3D);
  form_->Display2D->ZoomCenterInDisplay(4000, 2500, 2500);
  const std::pair far{horz->value(), vert->value()};
  chooseCurveAgain();
  EXPECT_EQ(std::pair(horz->value(), vert->value()), far);

  form_->DisplayPageCtrl->setCurrentWidget(form_->TabSheet2D);
  chooseCurveAgain();
  EXPECT_LT(horz->value(), far.first - 500);
  EXPECT_LT(vert->value(), far.second - 500);
}

// Choosing a landmark centres the view on where the template puts it, carried onto the
// dataset by the similarity of the landmarks both hold; with one such pair the view stays.
TEST_F(MainFormDigitize, AutoCentringGoesToTheLandmarksExpectedPlace)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  GeneralSettings.autoCenterDigitizing = true;
  TXRay& dataset = NewDatasetOnRadiograph();
  static_cast<TXRPoint&>(*type_->DigPointsTmpl[0]).SetXYZ(0, 0, 0);
  static_cast<TXRPoint&>(*type_->DigPointsTmpl[1]).SetXYZ(200, 0, 0);
  TDigitizeForm& window = Window(dataset);
  form_->Action(ActionId::ActionDig)->trigger();
  auto* horz = form_->findChild<QScrollBar*>(QStringLiteral("ScrollBarHorz"));
  auto* vert = form_->findChild<QScrollBar*>(QStringLiteral("ScrollBarVert"));
  ASSERT_TRUE(horz && vert);
  const auto scrolled = [&] { return std::pair(horz->value(), vert->value()); };

  ClickAt(PixelCentre(50, 40));
  const std::pair before = scrolled();
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  EXPECT_EQ(scrolled(), before) << "only Sella is placed in both";
  ClickAt(PixelCentre(150, 60));

  form_->Display2D->ZoomCenterInDisplay(1000, 2500, 2500);
  const std::pair far = scrolled();
  QTest::mouseClick(window.findChild<QPushButton*>("PreviousBut"), Qt::LeftButton);
  ASSERT_EQ(window.CurrentPoint(), type_->DigPointAt(0));
  ASSERT_NE(scrolled(), far);
  // Two pairs carry the template exactly onto the dataset: the view is where centring on
  // Sella puts it (as near the centre as the work area lets it).
  const std::pair got = scrolled();
  form_->Display2D->ZoomCenterInDisplay(1000, 2500, 2500);
  form_->Display2D->CenterInDisplayRobust(int32_t(std::lround(dataset.Points[0]->GetX())),
                                          int32_t(std::lround(dataset.Points[0]->GetY())));
  EXPECT_EQ(scrolled(), got);
}

// On a template without drawings the landmark clicked shows while digitizing; finishing
// makes the dataset current again, puts the Digitizer down and reminds of the
// magnification; selected, the landmark is dragged with Select/Move.
TEST_F(MainFormDigitize, DigitizedLandmarksShowAndAreDraggedAfterFinishing)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  form_->Action(ActionId::ActionDig)->trigger();
  const TFloatPoint sella = ClickAt(PixelCentre(50, 40));
  const TFloatPoint device = form_->Tools2D().DataToDevice(sella.x, sella.y);
  const QPoint at(int(std::lround(device.x)), int(std::lround(device.y)));
  const auto shown = [this, at] { return Box()->grab().toImage().pixelColor(at); };
  const QColor azure(0, 127, 255);
  EXPECT_EQ(shown(), azure);
  form_->Action(ActionId::ActionDigDots)->trigger();
  QApplication::processEvents();
  EXPECT_NE(shown(), azure) << "\"Digitized Dots\" off hides them";
  form_->Action(ActionId::ActionDigDots)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(shown(), azure);

  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      if (auto* yes = dialog->findChild<QPushButton*>("YesBut")) yes->click();
  });
  QTest::mouseClick(Window(dataset).findChild<QPushButton*>("CloseBut"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_FALSE(dataset.Digitizing);
  EXPECT_EQ(form_->OpenPatients().CurrentRadiograph, &dataset);
  EXPECT_TRUE(dataset.Current());
  EXPECT_NE(Current2DTool, 8) << "the Digitizer is put down";
  EXPECT_FALSE(form_->Action(ActionId::ActionDig)->isChecked());
  const std::vector<std::string> console = ConsoleLines(*form_);
  EXPECT_NE(std::find(console.begin(), console.end(),
                      "If needed, set the magnification using the magnification tool."),
            console.end());

  // A selected landmark's marker: a hollow square outlined in "Marker Normal Line" green.
  const auto markerShown = [this, at] {
    const QImage picture = Box()->grab().toImage();
    for (int dy = -30; dy <= 30; ++dy)
      for (int dx = -30; dx <= 30; ++dx)
        if (picture.valid(at + QPoint(dx, dy))) {
          const QColor c = picture.pixelColor(at + QPoint(dx, dy));
          if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) return true;
        }
    return false;
  };
  EXPECT_FALSE(markerShown());
  form_->Action(ActionId::ActionSelectAll)->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(markerShown()) << "the selected landmark's marker";
  form_->Action(ActionId::ActionChooser)->trigger();
  QTest::mousePress(Box(), Qt::LeftButton, {}, at);
  QTest::mouseMove(Box(), at + QPoint(10, 0));
  QTest::mouseMove(Box(), at + QPoint(20, 0));
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, at + QPoint(20, 0));
  // 20 pixels at four pixels a millimetre: 5 mm.
  EXPECT_NEAR(dataset.Points[0]->GetX(), sella.x + 50, 2.5);
  EXPECT_NEAR(dataset.Points[0]->GetY(), sella.y, 2.5);
}

// A window remembered at the screen's corner opens inside the screen.
TEST_F(MainFormDigitize, TheDigitizeWindowStaysInsideTheScreen)
{
  const QRect screen = form_->screen()->availableGeometry();
  ToolWindowPositions.digitizeRemembered = true;
  ToolWindowPositions.digitizeLeft = screen.right() - 10;
  ToolWindowPositions.digitizeTop = screen.bottom() - 10;
  TDigitizeForm& window = Window(NewDatasetOnRadiograph());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(screen.contains(window.frameGeometry()))
      << window.frameGeometry().x() << "," << window.frameGeometry().y() << " in " << screen.width()
      << "x" << screen.height();
  EXPECT_EQ(ToolWindowPositions.digitizeLeft, window.x());
}

// File > Exit while a dataset is being digitized ends the program's event loop: the open
// digitize window is not asked to close, so no "End Digitization?" question can keep the
// program running without its main window.
TEST_F(MainFormDigitize, ExitWhileDigitizingEndsTheProgramWithoutAskingTheDigitizeWindow)
{
  TXRay& dataset = NewDatasetOnRadiograph();
  ASSERT_TRUE(Window(dataset).isVisible());
  QTimer::singleShot(0, form_.get(), [this] { form_->Action(ActionId::ActionExit)->trigger(); });
  bool asked = false;
  QTimer watch;
  QElapsedTimer sinceStart;
  sinceStart.start();
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      asked = true;
      if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    }
    if (sinceStart.elapsed() > 3000) QCoreApplication::exit(1);
  });
  watch.start(50);
  MainLoopRunning = true;  // as the program runs its loop
  EXPECT_EQ(QApplication::exec(), 0);
  MainLoopRunning = false;
  EXPECT_FALSE(asked);
  EXPECT_FALSE(form_->isVisible());
}

// The window's "Auto Digitize..." menu reaches the main window: its one options dialog of
// the warp and the reference object set on the object tree.
TEST_F(MainFormDigitize, AutoDigitizeMenuUsesTheMainWindowsDialogAndReferenceObject)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  TDigitizeForm& window = Window(dataset);
  auto* menu = window.findChild<QMenu*>("PopupMenuDigitizeTPS");
  ASSERT_NE(menu, nullptr);
  const auto item = [menu](const char* caption) {
    for (QAction* action : menu->actions())
      if (action->text() == QString::fromUtf8(caption)) return action;
    return static_cast<QAction*>(nullptr);
  };
  std::vector<QWidget*> dialogs;
  for (int use = 0; use < 2; ++use) {
    QTimer::singleShot(0, [&dialogs] {
      QWidget* dialog = QApplication::activeModalWidget();
      dialogs.push_back(dialog);
      if (dialog) dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    item("Digitise Remaining Protocol via TPS Warping...")->trigger();
  }
  ASSERT_EQ(dialogs.size(), 2u);
  ASSERT_NE(dialogs[0], nullptr);
  EXPECT_EQ(dialogs[0]->objectName(), "GetCoordsTPSForm");
  EXPECT_EQ(dialogs[0], dialogs[1]) << "one dialog keeps its choices between uses";

  dataset.DigitizePoint(100, 120, 7, nullptr, false);
  form_->OpenPatients().ReferenceObject = image_;
  item("Project Points on Surface")->trigger();
  EXPECT_DOUBLE_EQ(dataset.Points[0]->GetX(), 100);
  EXPECT_NEAR(dataset.Points[0]->GetZ(), image_->theMatrix[14], 1e-9) << "on the picture's plane";
  EXPECT_EQ(window.Clicks(0).size(), 1u);
}

// The curve buttons find a mesh as the reference object: "Project" puts the curve on
// the surface, "Fit" of a closed loop-constriction curve tightens it on the surface.
TEST_F(MainFormDigitize, TheCurveButtonsProjectAndFitTheCurveOntoTheReferenceMesh)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  TDigitizeForm& window = Window(dataset);
  // The plane z = 30 over [0, 400]^2 as squares of side 20 split in two triangles, the
  // only mesh of the patient.
  auto& mesh = static_cast<TMeshSurface&>(
      *form_->OpenPatients().Slot(0)->AddChild(&NewRecord<TMeshSurface>));
  constexpr int32_t n = 21;
  mesh.SetVerticesLength(n * n);
  for (int32_t i = 0; i < n * n; ++i) {
    mesh.vertices[size_t(i)].x = float(20 * (i % n));
    mesh.vertices[size_t(i)].y = float(20 * (i / n));
    mesh.vertices[size_t(i)].z = 30;
  }
  mesh.SetEdgesLength(6 * (n - 1) * (n - 1));
  size_t e = 0;
  for (int32_t r = 0; r + 1 < n; ++r)
    for (int32_t c = 0; c + 1 < n; ++c) {
      const int32_t a = r * n + c;
      for (int32_t v : {a, a + 1, a + n + 1, a, a + n + 1, a + n}) mesh.edges[e++] = {v, -1, 0};
    }
  form_->OpenPatients().ReferenceObject = &mesh;

  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  ASSERT_EQ(window.DigMode(), xrDigSnake);
  for (auto [x, y] : {std::pair{100.0, 100.0}, {300.0, 100.0}, {300.0, 300.0}, {100.0, 300.0}})
    dataset.DigitizePoint(x, y, 0, nullptr, false);
  TDigSnake& curve = *dataset.Snakes[0];
  ASSERT_EQ(curve.activePoints.size(), 4u);
  QTest::mouseClick(window.findChild<QPushButton*>("SnakeDropBut"), Qt::LeftButton);
  for (TXROwnedPoint* p : curve.activePoints) EXPECT_NEAR(p->GetZ(), 30, 1e-4);
  EXPECT_NEAR(curve.activePoints[1]->GetX(), 300, 1e-3);

  // Fitting by loop constriction pulls each corner towards its neighbours.
  for (auto& c : dataset.xRType->DigSnakes) {
    auto& t = static_cast<TDigSnake&>(*c);
    t.relocateKind = 2;
    t.isClosed = true;
  }
  curve.relocateKind = 2;
  curve.isClosed = true;
  QTest::mouseClick(window.findChild<QPushButton*>("FitSnakeBut"), Qt::LeftButton);
  EXPECT_GT(curve.activePoints[0]->GetX(), 100);
  EXPECT_LT(curve.activePoints[1]->GetX(), 300);
  for (TXROwnedPoint* p : curve.activePoints) EXPECT_NEAR(p->GetZ(), 30, 1e-4);
  EXPECT_EQ(form_->OpenPatients().ReferenceObject, &mesh);
}

// "Fit" of an image-gradient curve with the radiograph as the reference object shows each
// vertex's search across the curve on the display, dotted green, hot zone to either side,
// and moves the vertices onto the step edge.
TEST_F(MainFormDigitize, TheCurveFitShowsEachVertexsSearchAcrossTheCurve)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  TXRay& dataset = NewDatasetOnRadiograph();
  TDigitizeForm& window = Window(dataset);
  form_->OpenPatients().ReferenceObject = image_;
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  QTest::mouseClick(window.findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  ASSERT_EQ(window.DigMode(), xrDigSnake);
  const double edgeX = PixelCentre(EdgeColumn, 0).x - ImageUnitsPerPixel / 2;
  const double startX = edgeX - 20;
  const double rows[] = {PixelCentre(0, 40).y, PixelCentre(0, 60).y, PixelCentre(0, 80).y};
  for (double y : rows) dataset.DigitizePoint(startX, y, 0, nullptr, false);
  TDigSnake& curve = *dataset.Snakes[0];
  ASSERT_EQ(curve.activePoints.size(), 3u);
  // The dataset's curve carries the settings into the template's at every transfer.
  for (TDigSnake* t : {&curve, static_cast<TDigSnake*>(dataset.xRType->DigSnakes[0].get())}) {
    t->relocateKind = 1;
    t->hotZone = 40;
    t->edgeTrans = 1;
    t->isClosed = false;
  }

  QTest::mouseClick(window.findChild<QPushButton*>("FitSnakeBut"), Qt::LeftButton);
  const std::vector<TSearchSegment>& segments = form_->Display2D->SearchSegments();
  ASSERT_EQ(segments.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(segments[i].style, TSearchSegmentStyle::CurveDottedGreen) << i;
    EXPECT_NEAR(std::min(segments[i].p0.x, segments[i].p1.x), startX - 40, 1e-3) << i;
    EXPECT_NEAR(std::max(segments[i].p0.x, segments[i].p1.x), startX + 40, 1e-3) << i;
    EXPECT_NEAR(segments[i].p0.y, rows[i], 1e-3) << i;
    EXPECT_NEAR(segments[i].p1.y, rows[i], 1e-3) << i;
  }
  QApplication::processEvents();
  const QImage shot = Box()->grab().toImage();
  const TFloatPoint from = form_->Tools2D().DataToDevice(startX - 30, rows[1]);
  const TFloatPoint to = form_->Tools2D().DataToDevice(startX + 30, rows[1]);
  // Green over the grey radiograph, whose channels are equal.
  const auto greenAt = [&shot](int x, int y) {
    const QColor c = shot.pixelColor(x, y);
    return c.green() > c.red() + 40 && c.green() > c.blue() + 40;
  };
  // Dotted: along the line green pixels are followed by gaps, which a solid line lacks.
  int dotEnds = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    const int y = int(std::lround(from.y)) + dy;
    for (int x = int(from.x); x < int(to.x); ++x) dotEnds += greenAt(x, y) && !greenAt(x + 1, y);
  }
  EXPECT_GT(dotEnds, 5) << "the search is drawn as a green dotted line";
  for (TXROwnedPoint* p : dataset.Snakes[0]->activePoints)
    EXPECT_NEAR(p->GetX(), edgeX, 0.8 * 2 * 40 / 100 + ImageUnitsPerPixel);

  form_->DrawDisplay();
  EXPECT_TRUE(form_->Display2D->SearchSegments().empty());
}

// A user's whole path: a patient made from the command line, a radiograph added, a dataset
// of a template from the templates folder, two landmarks clicked, the distance measured,
// the patient saved, closed and opened again with its tracing and measurement.
TEST_F(MainFormDigitize, APatientIsTracedMeasuredSavedAndOpenedAgain)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  struct TRestore {
    std::string templates = TemplatesFolder;
    const PatientDefaultsKept defaults;
    ~TRestore()
    {
      TemplatesFolder = templates;
      defaults.Restore();
    }
  } restore;
  TemplatesFolder = UserDataFolder + "Templates/";
  std::filesystem::create_directories(TemplatesFolder);
  {
    TXRayType type;
    type.name = "Path Ceph";
    type.AddElement("Sella", xrDigPoint);
    type.AddElement("Nasion", xrDigPoint);
    type.AddElement("S-N", xrVariable);
    auto& sn = static_cast<TXRVariable&>(*type.FindElement("S-N", xrVariable));
    sn.SetKind(vk_Distance1 - 1);  // kinds count from "none"
    sn.SetRef(0, type.DigPointAt(0));
    sn.SetRef(1, type.DigPointAt(1));
    type.AddElement("Landmarks", xrProtocol);
    auto& protocol = static_cast<TXRProtocol&>(*type.Protocols[0]);
    protocol.points = {type.DigPointAt(0), type.DigPointAt(1)};
    protocol.AutoAdvance = false;
    protocol.Beep = false;
    MemoryStream file;
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patientTemplate name=\"" +
        XMLEscape(type.name) + "\">\n";
    const std::string tail = "</patientTemplate>\n";
    file.WriteBuffer(head.data(), int64_t(head.size()));
    type.SaveToQXRXFile(file, 1);
    file.WriteBuffer(tail.data(), int64_t(tail.size()));
    file.SaveToFile(TemplatesFolder + "Path Ceph.qxrx");
  }

  // As the program does at start.
  RegisterDatasetRecordKind();
  RegisterImageRecordType();
  form_->InstallShellLinks();
  const std::string patients = folder_.Str() + "/Patients.xml";
  RadiographSettings.defaultFile = patients;  // where new patients are saved
  form_->ProcessParameters("\"/loadcreate\" \"id:7\" \"n:Smith\" ", false);
  TOpenPatients& open = form_->OpenPatients();
  ASSERT_NE(open.CurrentPatient, nullptr);
  ASSERT_EQ(LoadDigBitmapFileName(open, MORVANE_TEST_DATA "/ui/digitize/radiograph.png", {}),
            EC_NoError);
  image_ = dynamic_cast<TRawImage*>(open.CurrentPatient->Child(0));
  ASSERT_NE(image_, nullptr);

  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TXRayPropDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    const int entry = dialog->TypeNamesCB->findText(QStringLiteral("Path Ceph"));
    ASSERT_GE(entry, 0);
    dialog->TypeNamesCB->setCurrentIndex(entry);
    dialog->MagnEd->setText(QStringLiteral("0"));
    dialog->OKBtn->click();
  });
  form_->Action(ActionId::ActionNew)->trigger();
  auto* dataset = dynamic_cast<TXRay*>(open.CurrentRadiograph);
  ASSERT_NE(dataset, nullptr);
  ASSERT_NE(form_->DigitizeWindows().FormOf(*dataset), nullptr);
  form_->Display2D->ZoomCenterInDisplay(1000, 200, 150);
  form_->DrawDisplay();
  QApplication::processEvents();
  form_->Action(ActionId::ActionDig)->trigger();
  const TFloatPoint sella = ClickAt(PixelCentre(50, 40));
  QTest::mouseClick(Window(*dataset).findChild<QPushButton*>("NextBut"), Qt::LeftButton);
  const TFloatPoint nasion = ClickAt(PixelCentre(90, 70));
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      if (auto* yes = dialog->findChild<QPushButton*>("YesBut")) yes->click();
  });
  QTest::mouseClick(Window(*dataset).findChild<QPushButton*>("CloseBut"), Qt::LeftButton);
  ASSERT_FALSE(dataset->Digitizing);

  // 40 and 30 pixels of 0.2 mm apart: about 10 mm, exactly the distance of the clicks.
  const double expected = std::hypot(nasion.x - sella.x, nasion.y - sella.y) / 10;
  EXPECT_NEAR(expected, 10, 0.5);
  const auto measured = [](TXRay& d) {
    auto* sn = static_cast<TXRVariable*>(d.xRType->FindElement("S-N", xrVariable));
    d.TransferTo();
    sn->MakeDirty();
    sn->calcValue(&d);
    return std::stod(sn->GetValue());
  };
  EXPECT_NEAR(measured(*dataset), expected, 0.01);

  // With an image, saving asks how the objects are stored: as one package.
  QTimer::singleShot(0, [] {
    if (auto* ask = qobject_cast<TDirtyAsk*>(QApplication::activeModalWidget()))
      ask->findChild<QPushButton*>(QStringLiteral("SavePackageBut"))->click();
  });
  form_->Action(ActionId::ActionSave)->trigger();
  EXPECT_FALSE(open.CurrentPatient->GetDeepDirty());
  form_->Action(ActionId::ActionCloseAll)->trigger();
  ASSERT_EQ(open.NumberOfPatients(), 0);

  form_->Display2D->ZoomCenterInDisplay(1000, 0, 0);
  form_->ProcessParameters("\"/load\" \"f:" + patients + "\" \"id:7\" ", false);
  ASSERT_EQ(open.NumberOfPatients(), 1);
  TQXPatient& again = *open.CurrentPatient;
  EXPECT_EQ(again.GetName(), "Smith");
  ASSERT_EQ(again.ChildCount(), 2);
  TXRay* reopened = nullptr;
  TRawImage* picture = nullptr;
  for (int i = 0; i < again.ChildCount(); ++i) {
    if (auto* d = dynamic_cast<TXRay*>(again.Child(i))) reopened = d;
    if (auto* m = dynamic_cast<TRawImage*>(again.Child(i))) picture = m;
  }
  EXPECT_NE(picture, nullptr);
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened->xRType, nullptr);
  EXPECT_EQ(reopened->xRType->name, "Path Ceph");
  EXPECT_NEAR(reopened->Points[0]->GetX(), sella.x, 1e-3);
  EXPECT_NEAR(reopened->Points[0]->GetY(), sella.y, 1e-3);
  EXPECT_NEAR(reopened->Points[1]->GetX(), nasion.x, 1e-3);
  EXPECT_NEAR(reopened->Points[1]->GetY(), nasion.y, 1e-3);
  EXPECT_NEAR(measured(*reopened), expected, 0.01);

  // "Best Fit on Loading" framed the tracing: its tighter side spans the display, at
  // 4 pixels a millimetre. Without the option the zoom stays.
  const TRect bounds = reopened->BoundsRect();
  const double w = Box()->width(), h = Box()->height();
  const double fit = std::min(w / (bounds.Right - bounds.Left), h / (bounds.Bottom - bounds.Top));
  EXPECT_EQ(form_->Display2D->Zoom2D(), std::lround(fit * 2500));
  EXPECT_EQ(form_->ZoomCB->currentText(),
            QString::number(int(std::nearbyint(std::lround(fit * 2500) / 10.0))) + "%");
  RadiographSettings.bestFitOnLoading = false;
  form_->Action(ActionId::ActionCloseAll)->trigger();
  form_->Display2D->ZoomCenterInDisplay(1000, 0, 0);
  form_->ProcessParameters("\"/load\" \"f:" + patients + "\" \"id:7\" ", false);
  ASSERT_EQ(open.NumberOfPatients(), 1);
  EXPECT_EQ(form_->Display2D->Zoom2D(), 1000);
}

}  // namespace
