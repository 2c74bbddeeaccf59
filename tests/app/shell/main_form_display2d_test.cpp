// The 2D display in the main window: its place in the 2D page, its commands, the zoom
// box, the wheel, the fits, and an image drawn through the window's own OpenGL context
// (run under xvfb-run -a). The monitor has 4 pixels a millimetre: at zoom Z (per mille)
// a pixel spans 2500 / Z data units.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include <gtest/gtest.h>

#include "app/display2d/display_2d.h"
#include "app/panels/object_tree.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "support/command_defaults.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"

namespace {

// The zoom box's text of a zoom: the percentage rounded half to even.
QString Percent(int32_t zoom)
{
  return QString::number(int(std::nearbyint(zoom / 10.0))) + "%";
}

// Data units a display pixel spans at a zoom, on a monitor of 4 pixels a millimetre.
double UnitsPerPixelAtZoom(double zoom)
{
  return 2500.0 / zoom;
}

class MainFormDisplay : public ::testing::Test {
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
    MonitorPixelsPerMM = 4;
    form_ = std::make_unique<TMainForm>();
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
    SettingsFileName = std::get<0>(saved_);
    UserDataFolder = std::get<1>(saved_);
    MonitorPixelsPerMM = std::get<2>(saved_);
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
  }

  QWidget* Box() const { return form_->Display2D->PaintBox(); }
  QScrollBar* Bar(const char* name) const
  {
    return form_->Display2D->findChild<QScrollBar*>(QLatin1String(name));
  }
  // The data point at the display's centre pixel, from the scroll bars (the view's
  // top-left corner) and the zoom.
  TFloatPoint Centre() const
  {
    const double u = UnitsPerPixelAtZoom(form_->Display2D->Zoom2D());
    return {Bar("ScrollBarHorz")->value() + Box()->width() / 2 * u,
            Bar("ScrollBarVert")->value() + Box()->height() / 2 * u};
  }
  // Picks an entry of the zoom box's open list with the mouse.
  void Choose(const char* entry)
  {
    QComboBox& box = *form_->ZoomCB;
    const int index = box.findText(QLatin1String(entry));
    ASSERT_GE(index, 0) << entry;
    box.showPopup();
    QAbstractItemView* list = box.view();
    const QModelIndex item = list->model()->index(index, 0);
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    ASSERT_FALSE(list->isVisible()) << entry;
  }
  // Types into the zoom box as the user does: the box takes the keyboard focus, its text
  // is selected and deleted, the keys follow.
  void Type(const char* keys)
  {
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    form_->ZoomCB->setFocus();
    form_->ZoomCB->lineEdit()->selectAll();
    QTest::keyClick(form_->ZoomCB, Qt::Key_Backspace);
    QTest::keyClicks(form_->ZoomCB, QLatin1String(keys));
  }
  void Enter() { QTest::keyClick(form_->ZoomCB, Qt::Key_Return); }
  QString BoxText() const { return form_->ZoomCB->currentText(); }
  // A patient with a dataset whose two landmarks span 50 x 25 mm, current.
  TXRay& AddDataset()
  {
    type_ = std::make_unique<TXRayType>();
    type_->AddElement("A", xrDigPoint);
    type_->AddElement("B", xrDigPoint);
    type_->RebuildWorkingCopies();
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    form_->OpenPatients().PlacePatient(0, patient);
    auto d = std::make_unique<TXRay>();
    d->xRType = type_.get();
    d->InitializeType();
    d->Points[0]->SetXYZ(1000, 1000, 0);
    d->Points[1]->SetXYZ(1500, 1250, 0);
    TXRay& dataset = *d;
    p->InsertChildToChildren(std::move(d), 0);
    form_->OpenPatients().SetCurrent(&dataset);
    form_->OpenPatients().SetSelected(p, &dataset);
    form_->UpdateIconArea();
    form_->UpdateActionsAndMenus();
    return dataset;
  }
  // A current patient with a black 50 x 50 image of 1 mm pixels from 10 to 60 mm, shown at
  // zoom 1000: display pixels 40 .. 240.
  void ShowBlackImage()
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    auto image = std::make_unique<TRawImage>();
    image->RI_bitmap = Bitmap(50, 50, 0xFF000000u);
    image->PrepareTexture();
    image->CalculateBoundingCoords();
    image->theMatrix = MatrixIdentity4x4D();
    image->theMatrix[0] = image->theMatrix[5] = 10;
    image->theMatrix[12] = image->theMatrix[13] = 100;
    p->InsertChildLastPos(std::move(image));
    form_->OpenPatients().PlacePatient(0, patient);
    form_->OpenPatients().SetSelected(p, nullptr);
    form_->Display2D->ZoomCenterInDisplay(1000, 0, 0);
  }
  // The zoom of a best fit of the dataset above: its box, enlarged by a tenth on each side
  // to 60 x 30 mm, spans the display with its tighter side.
  int32_t BestFitZoom() const
  {
    const double w = Box()->width(), h = Box()->height();
    return int32_t(std::lround(std::min(w / 600, h / 300) * 2500));
  }

  TempFolder folder_;
  std::tuple<std::string, std::string, double> saved_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<TXRayType> type_;
};

TEST_F(MainFormDisplay, TheTwoDPageHoldsTheDisplayAndItsCommands)
{
  TMainForm& form = *form_;
  EXPECT_TRUE(form.TabSheet2D->isAncestorOf(form.Display2D));
  EXPECT_NE(form.Display2D->findChild<QWidget*>(QStringLiteral("Display")), nullptr);
  for (const char* name : {"ActionFitAll", "ActionViewBestFit", "ActionToggleGrid"})
    EXPECT_TRUE(form.HasCommand(ActionNamed(name))) << name;

  QAction* grid = form.Action(ActionId::ActionToggleGrid);
  grid->trigger();
  EXPECT_TRUE(ViewSettings.viewGrid);
  EXPECT_TRUE(grid->isChecked());
  grid->trigger();
  EXPECT_FALSE(ViewSettings.viewGrid);
  EXPECT_FALSE(grid->isChecked());

  form.Display2D->ZoomCenterInDisplay(4000, 1500, 1500);
  form.Action(ActionId::ActionFitAll)->trigger();
  EXPECT_LT(form.Display2D->Zoom2D(), 1000);
  EXPECT_FALSE(form.Display2D->Navigation().Horz().enabled);
}

TEST_F(MainFormDisplay, ImagesAreDrawnThroughTheWindowsOpenGLContext)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  ShowBlackImage();
  form_->DrawDisplay();
  const QImage picture = form_->Display2D->PaintBox()->grab().toImage();
  // The image covers 10 .. 60 mm: pixels 40 .. 240 at 4 pixels per millimetre.
  EXPECT_EQ(picture.pixel(140, 140) & 0xFFFFFF, 0u);
  EXPECT_EQ(picture.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(picture.pixel(250, 140) & 0xFFFFFF, 0xFFFFFFu);
}

// The Zoom tool's rubber band is dotted and inverts what lies under it: black dots on the
// white page, white dots on a black image.
TEST_F(MainFormDisplay, ZoomToolsRubberBandShowsOnLightAndDarkPictures)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  ShowBlackImage();
  form_->Action(ActionId::ActionZoom)->trigger();
  QApplication::processEvents();
  QTest::mousePress(Box(), Qt::LeftButton, {}, QPoint(20, 140));
  QTest::mouseMove(Box(), QPoint(200, 200));
  const QImage band = Box()->grab().toImage();
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, QPoint(200, 200));
  const auto rgb = [&band](int x, int y) { return band.pixel(x, y) & 0xFFFFFF; };
  // The top edge, row 140: on the page from x 20, on the image from x 40.
  for (int x = 20; x < 38; x += 2) {
    EXPECT_EQ(rgb(x, 140), 0u) << x;
    EXPECT_EQ(rgb(x + 1, 140), 0xFFFFFFu) << x;
  }
  for (int x = 40; x < 198; x += 2) {
    EXPECT_EQ(rgb(x, 140), 0xFFFFFFu) << x;
    EXPECT_EQ(rgb(x + 1, 140), 0u) << x;
  }
  // Inside the band the picture stays.
  EXPECT_EQ(rgb(30, 150), 0xFFFFFFu);
  EXPECT_EQ(rgb(100, 150), 0u);
}

TEST_F(MainFormDisplay, ZoomBoxListsTheFitsAndPercentagesAndAppliesTheOneChosen)
{
  QComboBox& box = *form_->ZoomCB;
  QStringList entries;
  for (int i = 0; i < box.count(); ++i) entries << box.itemText(i);
  EXPECT_EQ(entries, QStringList({"Best Fit", "Fit All", "4000%", "3000%", "2000%", "1200%", "600%",
                                  "300%", "200%", "150%", "100%", "75%", "50%", "25%"}));
  EXPECT_EQ(box.maxVisibleItems(), 14) << "the whole list shows without scrolling";
  EXPECT_EQ(BoxText(), QStringLiteral("100%"));

  // A percentage keeps the data point at the display's centre.
  form_->Display2D->ZoomCenterInDisplay(1000, 1500, 1500);
  const TFloatPoint centre = Centre();
  Choose("150%");
  EXPECT_EQ(form_->Display2D->Zoom2D(), 1500);
  EXPECT_EQ(BoxText(), QStringLiteral("150%"));
  EXPECT_NEAR(Centre().x, centre.x, 1.5);
  EXPECT_NEAR(Centre().y, centre.y, 1.5);
  EXPECT_NEAR(Bar("ScrollBarHorz")->pageStep(), (Box()->width() - 1) * UnitsPerPixelAtZoom(1500),
              1.5);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_FALSE(focus == &box || box.isAncestorOf(focus)) << "the box gives up the focus";
  // The list closed without a choice: the zoom stays, the focus leaves the box too.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  box.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
  box.showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.view()->isVisible(); }));
  box.hidePopup();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    QWidget* now = QApplication::focusWidget();
    return !(now == &box || box.isAncestorOf(now));
  }));
  EXPECT_EQ(form_->Display2D->Zoom2D(), 1500);

  // "Fit All": the 300 mm work area spans the display's shorter side (from its first to
  // its last pixel) from the origin.
  Choose("Fit All");
  const int side = std::min(Box()->width(), Box()->height()) - 1;
  const int32_t fitAll = int32_t(std::nearbyint(side * 2500.0 / 3000)) - 1;
  EXPECT_EQ(form_->Display2D->Zoom2D(), fitAll);
  EXPECT_EQ(BoxText(), Percent(fitAll));
  // The fit takes the whole zoom one below the nearest: up to one and a half zoom steps
  // wider than the area.
  EXPECT_NEAR(side * UnitsPerPixelAtZoom(fitAll), 3000, 1.5 * 3000.0 / fitAll + 1);
  EXPECT_EQ(Bar("ScrollBarHorz")->value(), 0);
  EXPECT_EQ(Bar("ScrollBarVert")->value(), 0);

  // "Best Fit" without a dataset keeps the zoom; with one it frames the dataset.
  Choose("Best Fit");
  EXPECT_EQ(form_->Display2D->Zoom2D(), fitAll);
  EXPECT_EQ(BoxText(), Percent(fitAll));
  AddDataset();
  Choose("Best Fit");
  const int32_t best = BestFitZoom();
  EXPECT_EQ(form_->Display2D->Zoom2D(), best);
  EXPECT_EQ(BoxText(), Percent(best));
  EXPECT_NEAR(Centre().x, 1250, 2);
  EXPECT_NEAR(Centre().y, 1125, 2);
}

TEST_F(MainFormDisplay, ZoomBoxTakesTypedPercentagesWithinTheRangeOnly)
{
  Type("2x0%0");
  EXPECT_EQ(BoxText(), QStringLiteral("200")) << "only digits are typed";
  Enter();
  EXPECT_EQ(form_->Display2D->Zoom2D(), 2000);
  EXPECT_EQ(BoxText(), QStringLiteral("200%"));
  QWidget* focus = QApplication::focusWidget();
  EXPECT_FALSE(focus == form_->ZoomCB || form_->ZoomCB->isAncestorOf(focus));

  for (const char* typed : {"20", "4001", "", "1/2"}) {
    QString message;
    WhenModalShown([&message](QWidget* dialog) {
      if (auto* content = dialog->findChild<QLabel*>(QStringLiteral("Content")))
        message = content->text();
      if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OK"))) ok->click();
    });
    Type(typed);
    Enter();
    EXPECT_EQ(message, QStringLiteral("This is not a valid zoom value.\r\nUse an integer number in "
                                      "the range 25 - 4000."))
        << typed;
    EXPECT_EQ(form_->Display2D->Zoom2D(), 2000) << typed;
    EXPECT_EQ(BoxText(), QStringLiteral("200%")) << typed;
  }
  Type("25");
  Enter();
  EXPECT_EQ(form_->Display2D->Zoom2D(), 250);
  EXPECT_EQ(BoxText(), QStringLiteral("25%"));
}

// The box follows every other way of zooming: the Zoom tool, the fit commands and the
// wheel. A wheel notch zooms by 10 % about the display's centre, wherever the mouse is.
TEST_F(MainFormDisplay, ZoomBoxFollowsTheZoomToolTheFitCommandsAndTheWheel)
{
  AddDataset();
  form_->Display2D->ZoomCenterInDisplay(1000, 1500, 1500);
  form_->Action(ActionId::ActionZoom)->trigger();
  const QPoint middle(Box()->width() / 2, Box()->height() / 2);
  QTest::mouseClick(Box(), Qt::LeftButton, {}, middle);
  EXPECT_EQ(form_->Display2D->Zoom2D(), 1500);
  EXPECT_EQ(BoxText(), QStringLiteral("150%"));
  QTest::mouseClick(Box(), Qt::RightButton, {}, middle);
  EXPECT_EQ(form_->Display2D->Zoom2D(), 1000);
  EXPECT_EQ(BoxText(), QStringLiteral("100%"));

  form_->Action(ActionId::ActionViewBestFit)->trigger();
  EXPECT_EQ(form_->Display2D->Zoom2D(), BestFitZoom());
  EXPECT_EQ(BoxText(), Percent(BestFitZoom()));
  form_->Action(ActionId::ActionFitAll)->trigger();
  const int side = std::min(Box()->width(), Box()->height());
  const int32_t fitAll = int32_t(std::lround(side * 2500.0 / 3000)) - 1;
  EXPECT_EQ(BoxText(), Percent(fitAll));

  // At 400 % about (1500, 1500) the view lies well inside the work area.
  form_->Display2D->ZoomCenterInDisplay(4000, 1500, 1500);
  const TFloatPoint centre = Centre();
  const QPoint mouse = middle + QPoint(100, 60);
  const auto wheel = [this, mouse](int delta) {
    QWheelEvent event(mouse, Box()->mapToGlobal(mouse), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Box(), &event);
  };
  wheel(120);
  EXPECT_EQ(form_->Display2D->Zoom2D(), 4400);
  EXPECT_EQ(BoxText(), QStringLiteral("440%"));
  EXPECT_NEAR(Centre().x, centre.x, 1);
  EXPECT_NEAR(Centre().y, centre.y, 1);
  // The point under the mouse moved towards the centre: 100 pixels of 2500 / 4000 units
  // before, of 2500 / 4400 units after.
  const double underMouse = Bar("ScrollBarHorz")->value() + mouse.x() * UnitsPerPixelAtZoom(4400);
  EXPECT_NEAR(underMouse, centre.x + 100 * UnitsPerPixelAtZoom(4400), 1.5);
  EXPECT_GT(centre.x + 100 * UnitsPerPixelAtZoom(4000) - underMouse, 4.5);
  wheel(-120);
  EXPECT_EQ(form_->Display2D->Zoom2D(), 3960);
  EXPECT_EQ(BoxText(), QStringLiteral("396%"));
  EXPECT_NEAR(Centre().x, centre.x, 1.5);
}

// "Best Fit on Selecting": a click on the dataset's row of the object tree frames it.
TEST_F(MainFormDisplay, SelectingInTheObjectTreeFitsWhenTheOptionSaysSo)
{
  AddDataset();
  TObjectTree& tree = *form_->IconListBox;
  const double scale = tree.logicalDpiY() / 96.0;
  struct Case {
    bool fit;
    bool page3D;
    int32_t row;  // 0 the patient, 1 its dataset
    bool fitted;
  };
  for (const Case c :
       {Case{false, false, 1, false}, Case{true, false, 1, true}, Case{true, false, 0, true},
        Case{true, true, 0, false}, Case{true, true, 1, false}}) {
    RadiographSettings.bestFitOnSelecting = c.fit;
    form_->DisplayPageCtrl->setCurrentWidget(form_->TabSheet2D);
    form_->Display2D->ZoomCenterInDisplay(1000, 1500, 1500);
    form_->DisplayPageCtrl->setCurrentWidget(c.page3D ? form_->TabSheet3D : form_->TabSheet2D);
    QApplication::processEvents();
    QTest::mouseClick(&tree, Qt::LeftButton, {},
                      QPoint(int(150 * scale), tree.RowTop(c.row + 1) - int(10 * scale)));
    EXPECT_EQ(form_->Display2D->Zoom2D(), c.fitted ? BestFitZoom() : 1000)
        << c.fit << c.page3D << c.row;
  }
  form_->DisplayPageCtrl->setCurrentWidget(form_->TabSheet2D);
}

// A click in the object tree takes the keyboard focus from the edit field being typed in,
// on the patient row and below the rows alike.
TEST_F(MainFormDisplay, ObjectTreeClickTakesTheFocusFromAnEditField)
{
  AddDataset();
  TObjectTree& tree = *form_->IconListBox;
  const double scale = tree.logicalDpiY() / 96.0;
  for (const int y : {tree.RowTop(1) - int(10 * scale), tree.RowTop(2) + int(20 * scale)}) {
    Type("12");
    ASSERT_TRUE(form_->ZoomCB->hasFocus()) << y;
    QTest::mouseClick(&tree, Qt::LeftButton, {}, QPoint(int(150 * scale), y));
    EXPECT_FALSE(form_->ZoomCB->hasFocus()) << y;
  }
}

// A drag carried beside the tree drops nowhere, even at the height of a row; over the
// row the same drag moves the patient.
TEST_F(MainFormDisplay, ObjectTreeDropsOnlyOverItsRows)
{
  AddDataset();
  auto other = std::make_unique<TQXPatient>();
  TQXPatient* second = other.get();
  ASSERT_TRUE(form_->OpenPatients().PlacePatient(1, other));
  form_->UpdateIconArea();
  TObjectTree& tree = *form_->IconListBox;
  ASSERT_EQ(tree.Rows().size(), 3u);
  const double scale = tree.logicalDpiY() / 96.0;
  const QPoint from(int(150 * scale), tree.RowTop(1) - int(10 * scale));
  const int y = tree.RowTop(3) - int(10 * scale);
  for (const bool beside : {true, false}) {
    const QPoint to(beside ? tree.width() + 20 : int(150 * scale), y);
    QTest::mousePress(&tree, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), tree.mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &move);
    EXPECT_EQ(tree.DragOverIndex(), beside ? -1 : 2) << beside;
    QTest::mouseRelease(&tree, Qt::LeftButton, {}, to);
    EXPECT_EQ(tree.DragOverIndex(), -1);
    EXPECT_EQ(form_->OpenPatients().PatientPosition(second), beside ? 1 : 0) << beside;
  }
}

}  // namespace
