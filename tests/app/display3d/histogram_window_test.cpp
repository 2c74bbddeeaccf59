// The histogram and transfer-function window in the real main window with its OpenGL
// context: opened from "Histogram", a widget and a threshold dragged with the mouse and
// the volume's transfer table following; the default function loaded at start and the
// Volume page's lists loading another.

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <cmath>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "app/panels/transfer_function_combo.h"
#include "app/panels/volume_page.h"
#include "app/settings/settings_values.h"
#include "app/settings/window_positions.h"
#include "app/shell/main_form.h"
#include "app/shell/program_entry.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "platform/ini_file.h"
#include "support/read_all.h"
#include "support/temp_folder.h"
#include "ui/volume/histogram_pane.h"
#include "ui/volume/histogram_pane_rules.h"
#include "ui/volume/threshold_prop_dlg.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "ui/volume/up_down_buttons.h"
#include "view3d_window_fixture.h"
#include "volume/record/raw_volume.h"
#include "volume/render/transfer_file.h"
#include "volume/render/transfer_widget.h"
#include "volume/volume_samples.h"

namespace {

// A function of n box widgets side by side.
void WriteFunction(const std::string& file, int n)
{
  TTransferWidgetList widgets;
  for (int i = 0; i < n; ++i) {
    widgets.push_back(std::make_unique<TTransferWidget>());
    widgets.back()->origin.x = 10 + 60 * i;
  }
  ASSERT_TRUE(SaveTransferFunction(file, widgets));
}

class HistogramWindow : public View3DWindow {
protected:
  void BeforeWindow() override
  {
    savedRenderingFolder_ = RenderingFolder;
    RenderingFolder = UserDataFolder + "Rendering/";
    std::filesystem::create_directories(RenderingFolder);
    WriteFunction(RenderingFolder + "warm bone.vtf", 2);
    WriteFunction(RenderingFolder + "other.vtf", 1);
    TransferWidgets.clear();
  }
  void TearDown() override
  {
    View3DWindow::TearDown();
    TransferWidgets.clear();
    RenderingFolder = savedRenderingFolder_;
    ShowIntensityHistogram = true;
    ShowGradientHistogram = false;
    LogarithmicHistograms = false;
    WidgetFillOpacity = 0.5f;
    DrawWidgetOutlinesOnly = false;
    ResetWindowPositions();
  }
  TTransferFunctDlg& Window() { return *Form().findChild<TTransferFunctDlg*>(); }
  // Opens the window through its command and waits until both panes are laid out;
  // null when they are not.
  TTransferFunctDlg* ShowWithPanes()
  {
    Form().Action(ActionId::ActionVTransferFunctDlg)->trigger();
    TTransferFunctDlg& window = Window();
    const bool shown = WaitUntil([&] {
      return window.isVisible() && window.OpenGLPBUpper->width() > 100 &&
             window.OpenGLPBLower->width() > 100;
    });
    return shown ? &window : nullptr;
  }
  // A 64 x 64 x 8 volume of values 16 x + y (0..1071) with its histograms, selected.
  TRawVolume& SelectVolume()
  {
    auto volume = MakeVolume(64, 64, 8, [](int x, int y, int) { return 16 * x + y; });
    EXPECT_NE(volume, nullptr);
    volume->CalcWin16LookUp();
    volume->CalculateHistogramForTransferFunct(nullptr);
    volume->renderingMode = vrmTransfer;
    TRawVolume* raw = volume.get();
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    p->InsertChildLastPos(std::move(volume));
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(p, raw);
    Form().UpdateActionsAndMenus();
    return *raw;
  }
  // The upper pane's pixel of a histogram cell.
  QPoint UpperPixel(double x, double y)
  {
    const QWidget* pane = Window().OpenGLPBUpper;
    const TPaneView v = UpperPaneView(pane->width(), pane->height());
    return QPoint(int(std::lround((x - v.left) / (v.right - v.left) * v.vw)),
                  int(std::lround(pane->height() - (y - v.bottom) / (v.top - v.bottom) * v.vh)));
  }
  QPoint LowerPixel(const TRawVolume& volume, double value)
  {
    const QWidget* pane = Window().OpenGLPBLower;
    const TPaneView v = LowerPaneView(&volume, pane->width(), pane->height());
    return QPoint(v.vx + int(std::lround((value - v.left) / (v.right - v.left) * v.vw)),
                  pane->height() / 2);
  }
  void Drag(QWidget* pane, QPoint from, QPoint to)
  {
    QTest::mouseMove(pane, from);
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint mid = (from + to) / 2;
    QTest::mouseMove(pane, mid);
    QTest::mouseMove(pane, to);
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, to);
  }

  std::string savedRenderingFolder_;
};

TEST_F(HistogramWindow, TheDefaultFunctionLoadsAtStartAndTheVolumePageChoosesAnother)
{
  ASSERT_EQ(TransferWidgets.size(), 2u) << "warm bone.vtf is the default";
  EXPECT_EQ(Window().fileName, RenderingFolder + "warm bone.vtf");
  TRawVolume& volume = SelectVolume();
  auto* list = Form().findChild<TTransferFunctionCombo*>("RadVolTransferFunctCB");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentText(), QStringLiteral("warm bone.vtf"));
  list->setCurrentIndex(list->findText(QStringLiteral("other.vtf")));
  ASSERT_EQ(TransferWidgets.size(), 1u);
  EXPECT_EQ(Window().fileName, RenderingFolder + "other.vtf");
  // Applied at once: the box over classes 10..90 is in the volume's table.
  EXPECT_GT(volume.theLUT[50 * 256 + 5].opacity, 0);
  EXPECT_EQ(volume.theLUT[200 * 256 + 5].opacity, 0);
}

// A settings save while the window is open writes where it is now and its split, not the
// place it opened at; closing it keeps that place for the next opening.
TEST_F(HistogramWindow, ASaveWhileOpenWritesTheWindowWhereItIsNow)
{
  SelectVolume();
  TTransferFunctDlg* window = ShowWithPanes();
  ASSERT_NE(window, nullptr);
  window->setGeometry(130, 140, 640, 560);
  window->SetPanelHeight(150);
  ASSERT_TRUE(WaitUntil([&] { return window->geometry() == QRect(130, 140, 640, 560); }));
  QApplication::processEvents();
  const int split = window->PanelHeight();
  ASSERT_EQ(WriteProgramSettings(true), 0);
  const IniFile ini(SettingsFileName);
  EXPECT_EQ(ini.ReadString("General", "Window Transfer Function", ""), "130 140 640 560");
  EXPECT_EQ(ini.ReadInteger("General", "Window Transfer Function Split", -1), split);
  EXPECT_NE(split, 600 / 5);

  Form().Action(ActionId::ActionVTransferFunctDlg)->trigger();
  ASSERT_FALSE(window->isVisible());
  Form().Action(ActionId::ActionVTransferFunctDlg)->trigger();
  ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
  EXPECT_EQ(window->geometry(), QRect(130, 140, 640, 560));
}

TEST_F(HistogramWindow, OpensFromItsActionAndTheMouseDragsWidgetsAndThresholds)
{
  TRawVolume& volume = SelectVolume();
  TransferWidgets.clear();
  const TempFolder logFolder;
  const std::string savedLog = LogFileName;
  LogFileName = logFolder.Str() + "/log.txt";
  QAction* show = Form().Action(ActionId::ActionVTransferFunctDlg);
  ASSERT_TRUE(show->isEnabled());
  show->trigger();
  TTransferFunctDlg& window = Window();
  ASSERT_TRUE(WaitUntil([&] { return window.isVisible() && window.OpenGLPBUpper->width() > 100; }));
  EXPECT_TRUE(show->isChecked());
  // The panes' set-up is logged once, at the first paint.
  window.UpdateData();
  const std::string log = ReadAll(LogFileName);
  LogFileName = savedLog;
  const size_t setup = log.find("TransferFunctDlg - Setup OpenGL");
  EXPECT_NE(setup, std::string::npos);
  EXPECT_EQ(log.find("TransferFunctDlg - Setup OpenGL", setup + 1), std::string::npos);
  window.ActionWidgAdd0->trigger();  // a box over classes 87..167, gradients 0..100
  ASSERT_EQ(TransferWidgets.size(), 1u);
  QApplication::processEvents();

  // The histogram shows in the upper pane.
  const Bitmap& picture = window.OpenGLPBUpper->picture;
  ASSERT_EQ(picture.Width(), window.OpenGLPBUpper->width());
  int lit = 0;
  for (int y = 0; y < picture.Height(); y += 4)
    for (int x = 0; x < picture.Width(); x += 4) lit += (picture.Pixel(x, y) & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 50);

  // The box's body is picked and dragged 40 cells to the right; Auto Apply moves its cells
  // in the volume's table at the release.
  const QPoint body = UpperPixel(110, 60);
  ASSERT_EQ(window.SelectPaintUpper(body.x(), body.y()), PickCode(0, 11));
  EXPECT_GT(volume.theLUT[100 * 256 + 50].opacity, 0);
  Drag(window.OpenGLPBUpper, body, UpperPixel(150, 60));
  EXPECT_EQ(window.selWidgIdx, 0);
  EXPECT_NEAR(TransferWidgets[0]->origin.x, 127, 1);
  EXPECT_EQ(volume.theLUT[100 * 256 + 50].opacity, 0);
  EXPECT_GT(volume.theLUT[190 * 256 + 50].opacity, 0);

  // The primary threshold in the lower pane follows the mouse in voxel values.
  volume.volThresholds = {300, 800};
  window.UpdateData();
  const QPoint threshold = LowerPixel(volume, 300);
  ASSERT_EQ(window.SelectPaintLower(threshold.x(), threshold.y()), PickPrimary);
  Drag(window.OpenGLPBLower, threshold, LowerPixel(volume, 600));
  EXPECT_NEAR(volume.volThresholds[0], 600, 10);
  EXPECT_EQ(volume.volThresholds[1], 800);

  // Hovering the primary threshold's line in the upper pane shows its value at once;
  // moving off the line takes the value away.
  volume.volThresholds = {(volume.winMin + volume.winMax) / 2, volume.winMax};
  window.UpdateData();
  QPoint line(-1, -1);
  for (int y = 0; y < window.OpenGLPBUpper->height() && line.x() < 0; y += 8)
    for (int x = 0; x < window.OpenGLPBUpper->width() && line.x() < 0; ++x)
      if (window.SelectPaintUpper(x, y) == PickPrimary) line = QPoint(x, y);
  ASSERT_GE(line.x(), 0);
  QTest::mouseMove(window.OpenGLPBUpper, line);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QString::number(volume.RealValue(volume.volThresholds[0])));
  const QPoint empty = UpperPixel(220, 250);
  ASSERT_EQ(window.SelectPaintUpper(empty.x(), empty.y()), 0);
  QTest::mouseMove(window.OpenGLPBUpper, empty);
  EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }, 2000)) << "well before it expires";

  // A right click on a colour point of a multi-point widget opens the colour-point menu,
  // whose "Add Colour" inserts a point after it.
  window.ActionWidgAdd3->trigger();  // colour points along its top edge, at 87 and 167
  TTransferWidget& multi = *TransferWidgets.back();
  const size_t colours = multi.colors.size();
  const QPoint point = UpperPixel(multi.origin.x, multi.origin.y + multi.height);
  QTest::mouseClick(window.OpenGLPBUpper, Qt::RightButton, Qt::NoModifier, point);
  EXPECT_TRUE(window.PopupMenuMultiColor->isVisible());
  EXPECT_EQ(window.popupSubPart, 100);
  window.PopupMenuMultiColor->hide();
  window.ActionMultiAddColor->trigger();
  EXPECT_EQ(multi.colors.size(), colours + 1);
  EXPECT_EQ(window.selWidgIdx, 1) << "a right click keeps the selection";

  // Closing the window unchecks "Histogram"; shown again it keeps the widgets and the
  // selection (and stays open while the main window goes).
  window.close();
  EXPECT_FALSE(show->isChecked());
  show->trigger();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(TransferWidgets.size(), 2u);
  EXPECT_EQ(window.selWidgIdx, 1);
}

// The upper pane moves a threshold by (winMax - winMin) / 255 a cell and holds it in the
// applied window; the lower pane moves a bound of the pending window under its rules
// and opens the threshold dialog on a right click; a press on empty histogram space clears
// the selection; a colour swatch opens the colour dialog once, at the release.
TEST_F(HistogramWindow, PanesEditThresholdsThePendingWindowAndWidgetColours)
{
  TRawVolume& volume = SelectVolume();
  TransferWidgets.clear();
  TTransferFunctDlg* shown = ShowWithPanes();
  ASSERT_NE(shown, nullptr);
  TTransferFunctDlg& window = *shown;
  THistogramPane* upper = window.OpenGLPBUpper;
  THistogramPane* lower = window.OpenGLPBLower;
  volume.winMin = 0;
  volume.winMax = 1020;  // 4 values a cell
  volume.CalcWin16LookUp();
  volume.volThresholds = {510, 800};
  window.UpdateData();

  // The cell of an upper-pane pixel, as the window reads it.
  const TPaneView view = UpperPaneView(upper->width(), upper->height());
  const auto cellOf = [&](QPoint p) {
    int32_t x = p.x(), y = p.y();
    UnProjectPanePoint(view, upper->height(), x, y);
    return x;
  };
  const auto primaryLine = [&] {
    const int y = upper->height() / 2;
    for (int x = 0; x < upper->width(); ++x)
      if (window.SelectPaintUpper(x, y) == PickPrimary) return QPoint(x, y);
    return QPoint(-1, -1);
  };
  const QPoint line = primaryLine();
  ASSERT_GE(line.x(), 0);
  QPoint tenCells = line;
  while (cellOf(tenCells) < cellOf(line) + 10) tenCells.rx()++;
  ASSERT_EQ(cellOf(tenCells), cellOf(line) + 10);
  Drag(upper, line, tenCells);
  EXPECT_EQ(volume.volThresholds[0], 550);
  const QPoint moved = primaryLine();
  ASSERT_GE(moved.x(), 0);
  Drag(upper, moved, QPoint(upper->width() - 1, moved.y()));
  EXPECT_EQ(volume.volThresholds[0], 1020) << "held at the window's top";
  EXPECT_EQ(volume.volThresholds[1], 800);

  // Pending window 100..900: the lower bound dragged to 800 stops 255 below the upper.
  volume.tempwinMin = 100;
  volume.tempwinMax = 900;
  window.UpdateData();
  ASSERT_FALSE(window.ApplyMinMaxBut->isEnabled());
  Drag(lower, LowerPixel(volume, 100), LowerPixel(volume, 800));
  EXPECT_EQ(volume.tempwinMin, 645);
  EXPECT_EQ(window.WinMinLbl->text(), QStringLiteral("645"));
  EXPECT_TRUE(window.ApplyMinMaxBut->isEnabled());
  EXPECT_EQ(volume.winMin, 0) << "applied only by Apply";

  // A right click on the secondary threshold opens its dialog; Cancel keeps it.
  int32_t dialogIndex = -1;
  AnswerModals(
      [&] { QTest::mouseClick(lower, Qt::RightButton, Qt::NoModifier, LowerPixel(volume, 800)); },
      [&](QWidget* w) {
        auto* dialog = qobject_cast<TThresholdPropDlg*>(w);
        if (!dialog) return;
        dialogIndex = dialog->tIndex;
        QMetaObject::invokeMethod(dialog->CancelBut, "click", Qt::QueuedConnection);
      });
  EXPECT_EQ(dialogIndex, 1);
  EXPECT_EQ(volume.volThresholds[1], 800);

  // A box widget, selected when added; a press on empty space clears the selection, and
  // moving the mouse then moves nothing.
  window.ActionWidgAdd0->trigger();
  ASSERT_EQ(window.selWidgIdx, 0);
  TTransferWidget& box = *TransferWidgets[0];
  const double originX = box.origin.x;
  Drag(upper, UpperPixel(220, 250), UpperPixel(150, 60));
  EXPECT_EQ(window.selWidgIdx, -1);
  EXPECT_EQ(box.origin.x, originX);

  // Its first colour's swatch: pressed and released in place, the colour dialog shows once.
  ASSERT_NE(SharedColorDialog, nullptr);
  const QPoint swatch = UpperPixel(box.origin.x, box.origin.y + box.height);
  ASSERT_EQ(window.SelectPaintUpper(swatch.x(), swatch.y()), PickCode(0, 5));
  int colourDialogs = 0, shownAtPress = -1;
  AnswerModals(
      [&] {
        QTest::mouseMove(upper, swatch);
        QTest::mousePress(upper, Qt::LeftButton, Qt::NoModifier, swatch);
        shownAtPress = colourDialogs;
        QTest::mouseRelease(upper, Qt::LeftButton, Qt::NoModifier, swatch);
      },
      [&](QWidget* w) {
        if (w != SharedColorDialog) return;
        ++colourDialogs;
        QMetaObject::invokeMethod(
            SharedColorDialog,
            [] {
              SharedColorDialog->setCurrentColor(QColor(200, 10, 20));
              SharedColorDialog->accept();
            },
            Qt::QueuedConnection);
      });
  EXPECT_EQ(shownAtPress, 0);
  EXPECT_EQ(colourDialogs, 1);
  EXPECT_EQ(box.color.rgbtRed, 200);
  EXPECT_EQ(box.color.rgbtGreen, 10);
  EXPECT_EQ(box.color.rgbtBlue, 20);
  EXPECT_EQ(box.origin.x, originX);
}

// What is drawn later is picked: a threshold line over the widgets it crosses, the later
// of two overlapping widgets, and in the lower pane a threshold over a window bound at
// the same value, the secondary over the primary.
TEST_F(HistogramWindow, PicksFavourWhatIsDrawnLater)
{
  TRawVolume& volume = SelectVolume();
  TransferWidgets.clear();
  TTransferFunctDlg* shown = ShowWithPanes();
  ASSERT_NE(shown, nullptr);
  TTransferFunctDlg& window = *shown;
  THistogramPane* upper = window.OpenGLPBUpper;
  window.ActionWidgAdd0->trigger();
  window.ActionWidgAdd0->trigger();  // the same box again, over classes 87..167
  ASSERT_EQ(TransferWidgets.size(), 2u);
  const QPoint body = UpperPixel(100, 60);
  EXPECT_EQ(window.SelectPaintUpper(body.x(), body.y()), PickCode(1, 11));

  volume.winMin = 0;
  volume.winMax = 1020;
  volume.CalcWin16LookUp();
  volume.volThresholds = {508, 1000};  // the primary in cell 127, inside both boxes
  window.UpdateData();
  const QPoint row = UpperPixel(0, 60);
  int lineCell = -1;
  for (int x = 0; x < upper->width() && lineCell < 0; ++x)
    if (window.SelectPaintUpper(x, row.y()) == PickPrimary) {
      int32_t cx = x, cy = row.y();
      UnProjectPanePoint(UpperPaneView(upper->width(), upper->height()), upper->height(), cx, cy);
      lineCell = cx;
    }
  EXPECT_NEAR(lineCell, 127, 2);

  volume.tempwinMin = 300;
  volume.tempwinMax = 900;
  volume.volThresholds = {300, 700};
  window.UpdateData();
  const QPoint atMin = LowerPixel(volume, 300), atMax = LowerPixel(volume, 900);
  EXPECT_EQ(window.SelectPaintLower(atMin.x(), atMin.y()), PickPrimary);
  EXPECT_EQ(window.SelectPaintLower(atMax.x(), atMax.y()), PickWindowMax);
  volume.volThresholds = {300, 300};
  window.UpdateData();
  EXPECT_EQ(window.SelectPaintLower(atMin.x(), atMin.y()), PickSecondary);
}

// The fill of a widget is its colour at alpha round(fill opacity x transparency x 255) over
// the histogram: the default box (transparency 0.5, red 255 across its plateau) gives 64 at
// the start, 51 after "Increase Transparency" (0.4), 76 after two "Decrease Transparency"
// (0.6), and 1 with "Draw Widget Outlines Only", which keeps its blue edges.
TEST_F(HistogramWindow, TheWidgetFillFollowsTheFillOpacityAndTheOutlineOption)
{
  TRawVolume& volume = SelectVolume();
  TransferWidgets.clear();
  volume.volThresholds = {0, 0};
  TTransferFunctDlg* shown = ShowWithPanes();
  ASSERT_NE(shown, nullptr);
  TTransferFunctDlg& window = *shown;
  THistogramPane* upper = window.OpenGLPBUpper;
  window.resize(window.width(), 1000);
  ASSERT_TRUE(WaitUntil([&] { return upper->height() > upper->width(); }));
  window.ActionViewIntHisto->trigger();  // no curve across the cell looked at
  window.UpdateData();

  // An empty histogram cell inside the box's plateau (classes 103..151, gradients 0..100).
  int cx = -1, cy = -1;
  for (int x = 110; x <= 145 && cx < 0; ++x)
    for (int y = 20; y <= 90 && cx < 0; ++y)
      if (volume.theHistogram[size_t(x) * 256 + size_t(y)] == 0) cx = x, cy = y;
  ASSERT_GE(cx, 0);
  const QPoint cell = UpperPixel(cx + 0.5, cy + 0.5);
  const auto redAt = [&](QPoint at) { return upper->grab().toImage().pixelColor(at).red(); };
  const int background = redAt(cell);
  ASSERT_LT(background, 40);

  window.ActionWidgAdd0->trigger();
  ASSERT_EQ(TransferWidgets.size(), 1u);
  const auto expected = [background](int alpha) {
    return background + (255 - background) * alpha / 255.0;
  };
  EXPECT_NEAR(redAt(cell), expected(64), 2);
  window.ActionWidgetTransIncrease->trigger();
  EXPECT_NEAR(redAt(cell), expected(51), 2);
  window.ActionWidgetTransDecrease->trigger();
  window.ActionWidgetTransDecrease->trigger();
  EXPECT_NEAR(redAt(cell), expected(76), 2);

  window.ActionOptionsOutlineOnly->trigger();
  EXPECT_NEAR(redAt(cell), expected(1), 2) << "the fill still shows";
  const QImage outline = upper->grab().toImage();
  const QPoint edge = UpperPixel(87, cy + 0.5);
  bool blue = false;
  for (int dx = -2; dx <= 2; ++dx) {
    const QColor c = outline.pixelColor(edge + QPoint(dx, 0));
    blue = blue || (c.blue() >= 200 && c.red() <= 60 && c.green() <= 60);
  }
  EXPECT_TRUE(blue) << "the left edge is gone with the fill";
}

// The bottom bar keeps "Apply" in its middle and each bound with its up-down in the
// middle of the gap beside it, also when the window is resized or a bound's text grows;
// a volume of values 0..65535 gives the up-downs the whole signed 16-bit range.
TEST_F(HistogramWindow, TheBottomBarCentresApplyAndEachBoundInItsGap)
{
  TRawVolume& volume = SelectVolume();
  Form().Action(ActionId::ActionVTransferFunctDlg)->trigger();
  TTransferFunctDlg& window = Window();
  ASSERT_TRUE(WaitUntil([&] { return window.isVisible(); }));
  const QWidget& bar = *window.findChild<QWidget*>("PanelBottomLbls");
  ASSERT_EQ(bar.height(), 30);
  const auto right = [](const QWidget* w) { return w->x() + w->width(); };
  const auto checkLayout = [&](const char* when) {
    SCOPED_TRACE(when);
    const int w = bar.width();
    const QWidget* apply = window.ApplyMinMaxBut;
    EXPECT_EQ(apply->size(), QSize(75, 22));
    EXPECT_EQ(apply->x(), (w - 75) / 2);
    EXPECT_EQ(window.GlobalMinLbl->x(), 4);
    EXPECT_EQ(right(window.GlobalMaxLbl), w - 4);
    EXPECT_EQ(window.WinMinUD->x(), right(window.WinMinLbl) + 4);
    EXPECT_EQ(window.WinMaxLbl->x(), right(window.WinMaxUD) + 4);
    const int leftBefore = window.WinMinLbl->x() - right(window.GlobalMinLbl);
    const int leftAfter = apply->x() - right(window.WinMinUD);
    EXPECT_LE(std::abs(leftBefore - leftAfter), 1);
    const int rightBefore = window.WinMaxUD->x() - right(apply);
    const int rightAfter = window.GlobalMaxLbl->x() - right(window.WinMaxLbl);
    EXPECT_LE(std::abs(rightBefore - rightAfter), 1);
    for (const QWidget* c : std::initializer_list<const QWidget*>{
             apply, window.GlobalMinLbl, window.GlobalMaxLbl, window.WinMinLbl, window.WinMaxLbl,
             window.WinMinUD, window.WinMaxUD})
      EXPECT_EQ(c->y(), (30 - c->height()) / 2) << c->objectName().toStdString();
  };
  checkLayout("as opened");
  window.resize(window.width() + 171, window.height());
  ASSERT_TRUE(WaitUntil([&] { return bar.width() == window.width(); }));
  checkLayout("widened");

  volume.globalMin = 0;
  volume.globalMax = 65535;
  volume.tempwinMin = 5;
  window.UpdateData();
  EXPECT_EQ(window.WinMinUD->Min(), -32768);
  EXPECT_EQ(window.WinMinUD->Max(), 32767);
  EXPECT_EQ(window.WinMaxUD->Min(), -32768);
  EXPECT_EQ(window.WinMaxUD->Max(), 32767);
  const int shortText = window.WinMinLbl->width();
  window.WinMinUD->Next->click();
  window.WinMinUD->Next->click();
  window.WinMinUD->Next->click();
  window.WinMinUD->Next->click();
  window.WinMinUD->Next->click();  // 5 becomes 10: one digit more
  EXPECT_EQ(window.WinMinLbl->text(), QStringLiteral("10"));
  EXPECT_GT(window.WinMinLbl->width(), shortText);
  checkLayout("a longer bound");
}

// The Volume page's "Primary..." edits the threshold live: the open histogram window
// shows each typed isovalue at once, and after Cancel the restored one.
TEST_F(HistogramWindow, ThresholdDialogEditsAndItsCancelShowInTheHistogramWindow)
{
  TRawVolume& volume = SelectVolume();
  Form().Action(ActionId::ActionVTransferFunctDlg)->trigger();
  TTransferFunctDlg& window = Window();
  ASSERT_TRUE(WaitUntil([&] { return window.isVisible() && window.OpenGLPBLower->width() > 100; }));
  volume.volThresholds = {300, 800};
  window.UpdateData();
  const Bitmap at300 = window.OpenGLPBLower->picture;
  // The pane's picture is up to date when drawing it afresh changes nothing.
  const auto current = [&window] {
    const Bitmap shown = window.OpenGLPBLower->picture;
    window.RepaintOpenGLLower();
    return shown == window.OpenGLPBLower->picture;
  };

  bool currentWhileEditing = false;
  int32_t editedLive = 0;
  auto* page = Form().findChild<TVolumePage*>("TabVolume");
  ASSERT_NE(page, nullptr);
  AnswerModals([page] { page->RenderOptIso1But->click(); },
               [&](QWidget* w) {
                 auto* dialog = qobject_cast<TThresholdPropDlg*>(w);
                 if (!dialog) return;
                 dialog->IsovalueEd->setText(QStringLiteral("600"));
                 editedLive = volume.volThresholds[0];
                 currentWhileEditing = current();
                 QMetaObject::invokeMethod(dialog->CancelBut, "click", Qt::QueuedConnection);
               });
  EXPECT_EQ(editedLive, 600) << "the edit shows live";
  EXPECT_TRUE(currentWhileEditing) << "the histogram window shows the live isovalue";
  EXPECT_EQ(volume.volThresholds[0], 300) << "Cancel restores the threshold";
  EXPECT_TRUE(window.OpenGLPBLower->picture == at300) << "and the window shows it again";
}

// The panes draw the selected volume's histograms: the upper one the intensity x gradient
// histogram as a picture, white in its fullest cell and black where no voxel lies, with the
// intensity curve in white and the gradient curve in yellow as the View menu asks, on a
// linear or a logarithmic scale; the lower one the voxel-value histogram as a white line.
TEST_F(HistogramWindow, PanesDrawTheHistogramPictureCurvesAndLine)
{
  TRawVolume& volume = SelectVolume();
  TransferWidgets.clear();
  volume.volThresholds = {0, 0};  // isolines at the left edge, away from the cells looked at
  TTransferFunctDlg* shown = ShowWithPanes();
  ASSERT_NE(shown, nullptr);
  TTransferFunctDlg& window = *shown;
  THistogramPane* upper = window.OpenGLPBUpper;
  THistogramPane* lower = window.OpenGLPBLower;
  // Tall enough that the upper pane shows the whole histogram square and its curves.
  window.resize(window.width(), 1000);
  ASSERT_TRUE(WaitUntil([&] { return upper->height() > upper->width(); }));
  ASSERT_TRUE(ShowIntensityHistogram);
  ASSERT_FALSE(ShowGradientHistogram);
  ASSERT_FALSE(LogarithmicHistograms);
  window.UpdateData();

  const auto colourNear = [](THistogramPane* pane, QPoint at, auto is) {
    const QImage shown = pane->grab().toImage();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (is(shown.pixelColor(at + QPoint(dx, dy)))) return true;
    return false;
  };
  const auto white = [](QColor c) { return c.red() >= 240 && c.green() >= 240 && c.blue() >= 240; };
  const auto yellow = [](QColor c) { return c.red() >= 240 && c.green() >= 240 && c.blue() <= 40; };
  const auto black = [](QColor c) { return c.red() <= 8 && c.green() <= 8 && c.blue() <= 8; };

  // The histogram's fullest cell.
  size_t fullest = 0;
  for (size_t c = 0; c < volume.theHistogram.size(); ++c)
    if (volume.theHistogram[c] > volume.theHistogram[fullest]) fullest = c;
  const double fi = double(fullest / 256) + 0.5, fg = double(fullest % 256) + 0.5;
  // The intensity curve at a class below the fullest, of level l: at 2 exp(l / 100 ln 100)
  // linear, at 2 l logarithmic.
  size_t cls = 0;
  for (size_t i = 40; i < 216 && cls == 0; ++i)
    if (volume.lineHisto[i] > 20 && volume.lineHisto[i] < 97) cls = i;
  ASSERT_NE(cls, 0u);
  const double l = volume.lineHisto[cls];
  const QPoint linear = UpperPixel(double(cls), 2 * std::exp(l / 100 * 4.6051));
  const QPoint logarithmic = UpperPixel(double(cls), 2 * l);
  EXPECT_TRUE(colourNear(upper, linear, white));
  window.ActionViewLogHisto->trigger();
  ASSERT_TRUE(LogarithmicHistograms);
  EXPECT_TRUE(colourNear(upper, logarithmic, white));
  EXPECT_FALSE(colourNear(upper, linear, white));
  window.ActionViewIntHisto->trigger();
  ASSERT_FALSE(ShowIntensityHistogram);
  EXPECT_FALSE(colourNear(upper, logarithmic, white)) << "the intensity curve is off";

  // Without curves: the fullest cell is white, an empty cell in view black.
  const auto centre = [&](double x, double y) {
    const QImage shown = upper->grab().toImage();
    const QPoint at = UpperPixel(x, y);
    EXPECT_TRUE(shown.rect().contains(at));
    return shown.pixelColor(at);
  };
  EXPECT_TRUE(white(centre(fi, fg))) << "the fullest cell is white";
  size_t empty = 0;
  for (size_t c = 40 * 256 + 20; c < 216 * 256 && empty == 0; ++c)
    if (c % 256 >= 20 && c % 256 < 100 && volume.theHistogram[c] == 0) empty = c;
  ASSERT_NE(empty, 0u);
  EXPECT_TRUE(black(centre(double(empty / 256) + 0.5, double(empty % 256) + 0.5)));

  // The gradient curve through its fullest class, from the left edge (at 2 x the level on
  // the logarithmic scale).
  size_t grad = 0;
  for (size_t g = 0; g < 256; ++g)
    if (volume.gradHisto[g] > volume.gradHisto[grad]) grad = g;
  const QPoint gradPoint = UpperPixel(2 * volume.gradHisto[grad], double(grad));
  EXPECT_FALSE(colourNear(upper, gradPoint, yellow));
  window.ActionViewGradHisto->trigger();
  ASSERT_TRUE(ShowGradientHistogram);
  EXPECT_TRUE(colourNear(upper, gradPoint, yellow));

  // The voxel-value line passes (value, the1DHisto entry) and nothing white lies below it.
  const TPaneView view = LowerPaneView(&volume, lower->width(), lower->height());
  const auto lowerPixel = [&](double x, double y) {
    return QPoint(view.vx + int(std::lround((x - view.left) / (view.right - view.left) * view.vw)),
                  lower->height() - view.vy -
                      int(std::lround((y - view.bottom) / (view.top - view.bottom) * view.vh)));
  };
  const int32_t value = 536;
  const double level = volume.the1DHisto[size_t(value - volume.globalMin)];
  EXPECT_TRUE(colourNear(lower, lowerPixel(value, level), white));
  EXPECT_FALSE(colourNear(lower, lowerPixel(value, level / 3), white));
}

// The threshold lines of the upper pane: the primary one pixel wide and solid, the
// secondary dashed and 1.5 histogram cells wide.
TEST_F(HistogramWindow, TheSecondaryThresholdLineIsDashedAndACellAndAHalfWide)
{
  TRawVolume& volume = SelectVolume();
  TransferWidgets.clear();
  volume.volThresholds = {300, 800};
  volume.isoLinesColors[0] = {255, 0, 255};  // blue, green, red: magenta
  volume.isoLinesColors[1] = {255, 255, 0};  // cyan
  TTransferFunctDlg* shown = ShowWithPanes();
  ASSERT_NE(shown, nullptr);
  THistogramPane* upper = shown->OpenGLPBUpper;
  shown->UpdateData();
  const QImage picture = upper->grab().toImage();
  const TPaneView v = UpperPaneView(upper->width(), upper->height());
  const double cell = v.vw / (v.right - v.left);
  struct Line {
    int32_t threshold;
    QRgb colour;
    double minWidth, maxWidth;
    bool dashed;
  };
  const Line lines[] = {{300, qRgb(255, 0, 255), 1, 2, false},
                        {800, qRgb(0, 255, 255), 1.5 * cell - 1, 1.5 * cell + 1, true}};
  for (const Line& line : lines) {
    const int x = UpperPixel(volume.Win16bitLUT[size_t(line.threshold)], 0).x();
    int widest = 0, rowsOn = 0, rows = 0;
    for (int y = std::max(UpperPixel(0, 250).y(), 2); y <= UpperPixel(0, 20).y(); ++y, ++rows) {
      int run = 0;
      for (int dx = -8; dx <= 8; ++dx) {
        const QColor c = picture.pixelColor(x + dx, y);
        run += std::abs(c.red() - qRed(line.colour)) < 40 &&
               std::abs(c.green() - qGreen(line.colour)) < 40 &&
               std::abs(c.blue() - qBlue(line.colour)) < 40;
      }
      widest = std::max(widest, run);
      rowsOn += run > 0;
    }
    EXPECT_GE(widest, line.minWidth) << line.threshold;
    EXPECT_LE(widest, line.maxWidth) << line.threshold;
    if (line.dashed) {
      EXPECT_GT(rowsOn, rows / 3) << "too few dashes";
      EXPECT_LT(rowsOn, rows * 9 / 10) << "the line is not dashed";
    } else {
      EXPECT_EQ(rowsOn, rows) << "the primary line is broken";
    }
  }
}

}  // namespace
