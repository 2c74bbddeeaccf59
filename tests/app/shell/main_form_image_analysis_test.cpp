// The image analysis commands of the main window: denoising, the SUSAN filter, box
// counting, Create Morph and its menu, the interactive morph window and the image
// alignment window with its mutual-information map.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "app/commands/image_morph_sources.h"
#include "app/commands/patient_open.h"
#include "app/options/options_dialog.h"
#include "app/shell/console_list_box.h"
#include "app/state/open_patients.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "image/widgets/image_align_dlg.h"
#include "image/widgets/morph_interactive.h"
#include "main_window_fixture.h"
#include "math/geometry/matrix_ops.h"
#include "support/stop_clicker.h"

namespace {

Bitmap Picture(int w, int h)
{
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = static_cast<uint32_t>((x * 7 + y * 13 + (x * y) % 29) % 256);
      b.SetPixel(x, y, 0xFF000000u | (v << 16) | (((v * 3) % 256) << 8) | ((255 - v) % 256));
    }
  return b;
}

class MainFormImageAnalysisTest : public MainWindowTest {
protected:
  TOpenPatients& Open() { return Form().OpenPatients(); }

  // The reference and, selected, the same picture shifted by (6, -3) pixels: two smooth
  // blobs over a gradient, so one clear best match.
  TRawImage* AddShiftedBlobs()
  {
    TRawImage* fixed = AddImage(120, 100);
    TRawImage* moving = AddImage(120, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x) {
        const double v = 60 + 0.8 * x + 0.4 * y +
                         90 * std::exp(-((x - 40) * (x - 40) + (y - 35) * (y - 35)) / 200.0) -
                         50 * std::exp(-((x - 85) * (x - 85) + (y - 70) * (y - 70)) / 120.0);
        const auto level = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
        fixed->RI_bitmap.SetPixel(x, y, 0xFF000000u | level << 16 | level << 8 | level);
      }
    moving->RI_bitmap = fixed->RI_bitmap;
    moving->theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 6, -3, 0, true);
    moving->AllSelection();
    Open().ObjectSetRef(fixed, true);
    Form().UpdateActionsAndMenus();
    return Form().Action(ActionId::ActionImageAlignImage)->isEnabled() ? moving : nullptr;
  }

  TImageAlignDlg& AlignWindow()
  {
    Form().Action(ActionId::ActionImageAlignImage)->trigger();
    EXPECT_NE(Form().ImageAnalysisWindows().ImageAlignDlg, nullptr);
    return *Form().ImageAnalysisWindows().ImageAlignDlg;
  }

  TRawImage* AddImage(int w, int h)
  {
    if (!Open().CurrentPatient) {
      EXPECT_GE(NewPatientByCommand(Open(), "1", "Name"), 0);
    }
    auto* image = static_cast<TRawImage*>(Open().CurrentPatient->AddChild(&NewRecord<TRawImage>));
    image->RI_bitmap = Picture(w, h);
    image->theMatrix = MatrixIdentity4x4D();
    image->PrepareTexture();
    Open().SetSelected(Open().CurrentPatient, image);
    return image;
  }

  // A template with landmarks A, B, C joined by a drawing marked for morphing, and two
  // datasets of it: the Morph Source Dataset and the current one, whose B has moved.
  void AddDatasets()
  {
    TQXPatient* patient = Open().CurrentPatient;
    auto* t = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
    t->name = "Morph Test";
    for (const char* name : {"A", "B", "C"}) t->AddElement(name, xrDigPoint);
    t->AddElement("ABC", xrDrawing);
    auto& line = static_cast<TXRGraphic&>(*t->Xgraphics.back());
    line.SetGraphicKind(gk_Line);
    line.points = {t->DigPointAt(0), t->DigPointAt(1), t->DigPointAt(2)};
    line.morphing = true;
    auto dataset = [&](double bx, double by) {
      auto* d = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
      d->xRType = t;
      d->InitializeType();
      d->Points[0]->SetXYZ(10, 10, 0);
      d->Points[1]->SetXYZ(bx, by, 0);
      d->Points[2]->SetXYZ(40, 30, 0);
      return d;
    };
    source_ = dataset(30, 12);
    current_ = dataset(26, 18);
  }

  // An image and the two datasets marked as the Morph Source Image and Dataset, the
  // moved dataset current. Gives the image.
  TRawImage* ReadyToMorph()
  {
    TRawImage* image = AddImage(50, 40);
    AddDatasets();
    Open().ObjectSetRef(image, true);
    Open().ObjectSetRef(source_, true);
    Open().SetCurrent(current_);
    return image;
  }

  // Landmarks A and B joined by a line marked for morphing: the Morph Source Dataset has
  // them at (28, 30) and (32, 30), the current one 2 pixels to the left.
  void AddSegmentDatasets()
  {
    TQXPatient* patient = Open().CurrentPatient;
    auto* t = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
    t->name = "Segment";
    for (const char* name : {"A", "B"}) t->AddElement(name, xrDigPoint);
    t->AddElement("AB", xrDrawing);
    auto& line = static_cast<TXRGraphic&>(*t->Xgraphics.back());
    line.SetGraphicKind(gk_Line);
    line.points = {t->DigPointAt(0), t->DigPointAt(1)};
    line.morphing = true;
    auto dataset = [&](double ax) {
      auto* d = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
      d->xRType = t;
      d->InitializeType();
      d->Points[0]->SetXYZ(ax, 30, 0);
      d->Points[1]->SetXYZ(ax + 4, 30, 0);
      return d;
    };
    source_ = dataset(28);
    current_ = dataset(26);
  }

  // Opens the tool bar's morph menu from the arrow of "Create Morph" and runs pick while it
  // is open; pick closes it.
  void WithMorphMenu(const std::function<void(QMenu&)>& pick)
  {
    QToolButton* button = Form().ToolButtonImageMorph;
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      opened = menu == Form().PopupMenuImMorph;
      if (menu) pick(*menu);
      for (int open = 0; open < 3 && QApplication::activePopupWidget(); ++open)
        QApplication::activePopupWidget()->close();
    });
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->width() - 3, button->height() / 2));
    EXPECT_TRUE(opened);
  }
  static void ClickItem(QMenu& menu, QAction* item)
  {
    ASSERT_TRUE(menu.actions().contains(item));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
  }

  std::string LastConsoleLines(int n)
  {
    std::string text;
    QListWidget& list = *Form().ConsoleListBox;
    for (int i = std::max(0, list.count() - n); i < list.count(); ++i)
      text += list.item(i)->text().toStdString() + "\n";
    return text;
  }

  TXRay* source_ = nullptr;
  TXRay* current_ = nullptr;
};

TEST_F(MainFormImageAnalysisTest, FiltersChangeTheSelectedImageWithOneUndoStep)
{
  for (const char* name : {"ActionImageNonLocalMeans", "ActionImageExperimental"}) {
    SCOPED_TRACE(name);
    Form().Action(ActionNamed(name))->trigger();  // no image: nothing happens
    TRawImage* image = AddImage(40, 30);
    const Bitmap before = image->RI_bitmap;
    image->Dirty = false;
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(Form().Action(ActionNamed(name))->isEnabled());
    Form().Action(ActionNamed(name))->trigger();
    EXPECT_NE(image->RI_bitmap, before);
    EXPECT_TRUE(image->Dirty);
    image->ImageFromUndo();
    EXPECT_EQ(image->RI_bitmap, before);
  }
}

TEST_F(MainFormImageAnalysisTest, BoxCountingPostsTheCountsTheDimensionAndTheNoise)
{
  TRawImage* image = AddImage(60, 50);
  image->RI_bitmap.Fill(0xFF000000u);
  for (int x = 5; x < 55; ++x) image->RI_bitmap.SetPixel(x, 20, 0xFFFFFFFFu);  // a line
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(Form().Action(ActionId::ActionImageBoxCount)->isEnabled());
  Form().Action(ActionId::ActionImageBoxCount)->trigger();
  const std::string lines = LastConsoleLines(3);
  // Sides from 3 up to round(0.2 * 50) = 10; the grid starts at the line's first pixel
  // whatever the random-origin switch says, so the 50-pixel line fills ceil(50 / 3) = 17
  // boxes of side 3 on every run.
  EXPECT_EQ(lines.find("Box counts (side: boxes): 3: 17 "), 0u) << lines;
  EXPECT_NE(lines.find(" 10: "), std::string::npos) << lines;
  // A straight line has dimension 1; boxes this coarse against its length bias it low.
  const size_t at = lines.find("Fractal dimension (box counting): ");
  ASSERT_NE(at, std::string::npos) << lines;
  EXPECT_NEAR(std::stod(lines.substr(at + 34)), 1.0, 0.2);
  // The noise estimate, worked by hand: the Laplacian-type mask answers only at the line's
  // two ends, 2 * (510 + 510 + 4 * 255) = 4080 in all, so sqrt(pi / 2) * 4080 / (6 * 58 * 48).
  const size_t noise = lines.rfind('\n', lines.size() - 2);
  EXPECT_NEAR(std::stod(lines.substr(noise + 1)), 0.3061255795, 1e-9) << lines;
}

TEST_F(MainFormImageAnalysisTest, MorphReadinessGivesTheFirstReasonThatApplies)
{
  TRawImage* image = AddImage(50, 40);
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "No Datasets.");
  AddDatasets();
  Open().SetCurrent(current_);
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "No image.");
  Open().ObjectSetRef(image, true);
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "No Morph Source Dataset.");
  Open().ObjectSetRef(current_, true);
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "Current is Morph Source.");
  Open().ObjectSetRef(source_, true);
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "");
  source_->Points[2]->SetValid(false);
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "Some points not valid.");
  source_->Points[2]->SetXYZ(40, 30, 0);
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "");

  // A dataset of another template, or a template itself, cannot be the source.
  auto* other = static_cast<TXRayType*>(Open().CurrentPatient->AddChild(&NewRecord<TXRayType>));
  other->name = "Other";
  auto* foreign = static_cast<TXRay*>(Open().CurrentPatient->AddChild(&NewRecord<TXRay>));
  foreign->xRType = other;
  foreign->InitializeType();
  Open().ObjectSetRef(foreign, true);
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "Not of the same Template.");
  Open().ReferenceDataset = other;
  EXPECT_EQ(AreXRaysReadyForMorph(Open()), "Cannot morph Templates.");
}

// A morph that is not ready says why in an error box and adds no image.
TEST_F(MainFormImageAnalysisTest, CreateMorphThatIsNotReadySaysWhyAndAddsNothing)
{
  TRawImage* image = ReadyToMorph();
  source_->Points[2]->SetValid(false);
  const size_t records = Open().CurrentPatient->Children.size();
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(Form().Action(ActionId::ActionImageMorph)->isEnabled());
  QString told;
  QTimer::singleShot(0, [&told] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    if (auto* content = box->findChild<QLabel*>("Content")) told = content->text();
    if (auto* close = box->findChild<QAbstractButton*>("Close")) close->click();
  });
  Form().ToolButtonImageMorph->click();
  EXPECT_EQ(told, QStringLiteral("Cannot perform morphing:\r\nSome points not valid."));
  EXPECT_EQ(Open().CurrentPatient->Children.size(), records);
  EXPECT_EQ(Open().CurrentPatient->GetSelectedImage(), image);
}

TEST_F(MainFormImageAnalysisTest, CreateMorphWarpsACopyOfTheSourceIntoANewSelectedImage)
{
  TRawImage* image = ReadyToMorph();
  WarpFunction = 3;
  const size_t records = Open().CurrentPatient->Children.size();
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(Form().Action(ActionId::ActionImageMorph)->isEnabled());
  Form().Action(ActionId::ActionImageMorph)->trigger();
  ASSERT_EQ(Open().CurrentPatient->Children.size(), records + 1);
  auto* morphed = dynamic_cast<TRawImage*>(Open().CurrentPatient->GetSelectedImage());
  ASSERT_NE(morphed, nullptr);
  ASSERT_NE(morphed, image);
  EXPECT_EQ(morphed->name, "Morphed Image");
  EXPECT_TRUE(morphed->fileName.empty());
  EXPECT_TRUE(morphed->Dirty);

  // The same warp done directly: triangles of the source landmarks onto the current ones.
  const TMorphPoints start = CollectMorphLandmarks(source_, *image, true);
  const TMorphPoints end = CollectMorphLandmarks(current_, *image, true);
  TMorphSettings settings;
  settings.warpFunction = 3;
  Bitmap expected = image->RI_bitmap;
  ASSERT_TRUE(MorphBitmap(image->RI_bitmap, expected, start, end, settings, {}));
  EXPECT_EQ(morphed->RI_bitmap, expected);
  EXPECT_NE(morphed->RI_bitmap, image->RI_bitmap);
  WarpFunction = 2;
}

TEST_F(MainFormImageAnalysisTest, InteractiveMorphTogglesAndReportsWhyItCannotMorph)
{
  AddImage(50, 40);
  QAction* action = Form().Action(ActionId::ActionImageMInteractive);
  action->trigger();
  ASSERT_NE(Form().ImageAnalysisWindows().MorphInteractive, nullptr);
  TMorphInteractive& window = *Form().ImageAnalysisWindows().MorphInteractive;
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(action->isChecked());
  EXPECT_EQ(window.StatusBar1->currentMessage(), QStringLiteral("Cannot morph: No Datasets."));
  EXPECT_FALSE(window.PanelDisplay->isVisible());

  // Ready once the references are set: the triangles come from the landmarks and corners,
  // and a moved landmark is followed at the next redraw.
  TRawImage* image = dynamic_cast<TRawImage*>(Open().CurrentPatient->GetSelectedImage());
  AddDatasets();
  Open().ObjectSetRef(image, true);
  Open().ObjectSetRef(source_, true);
  Open().SetCurrent(current_);
  EXPECT_EQ(window.StatusBar1->currentMessage(), QStringLiteral("Ready."));
  EXPECT_TRUE(window.isConnected);
  EXPECT_FALSE(window.aTriList.empty());
  current_->Points[1]->SetXYZ(20, 25, 0);
  Form().DrawDisplay();
  ASSERT_TRUE(window.endPoints[1].has_value());
  EXPECT_EQ((*window.endPoints[1])[1], 25);

  window.Wheel(120);
  EXPECT_EQ(window.zoom, 180);
  window.Wheel(120);  // 60 is refused
  EXPECT_EQ(window.zoom, 180);

  action->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(action->isChecked());
}

// Pixels of `after` darker than in `before` (sum of red, green and blue at least 150 lower).
int DarkenedPixels(const QImage& before, const QImage& after)
{
  int darker = 0;
  for (int y = 0; y < std::min(before.height(), after.height()); ++y)
    for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
      const QColor b = before.pixelColor(x, y), a = after.pixelColor(x, y);
      if (b.red() + b.green() + b.blue() - (a.red() + a.green() + a.blue()) >= 150) ++darker;
    }
  return darker;
}

void TurnWheel(QWidget& target, int delta)
{
  const QPointF at(target.width() / 2.0, target.height() / 2.0);
  QWheelEvent wheel(at, target.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&target, &wheel);
}

TEST_F(MainFormImageAnalysisTest, InteractiveMorphPansZoomsAndSwitchesThroughItsWindow)
{
  ReadyToMorph();
  Form().Action(ActionId::ActionImageMInteractive)->trigger();
  TMorphInteractive& window = *Form().ImageAnalysisWindows().MorphInteractive;
  QWidget& panel = *window.PanelDisplay;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(window.StatusBar1->currentMessage(), QStringLiteral("Ready."));
  EXPECT_EQ(window.ToolButtonMorph->toolTip(), QStringLiteral("Morphing On/Off"));
  EXPECT_EQ(window.ToolButtonMorph->statusTip(), QStringLiteral("Turns morphing on/off."));
  EXPECT_EQ(window.ToolButtonDrawTris->statusTip(), QStringLiteral("Show/Hide triangles."));

  // The warped image is drawn; the outlines of its triangles only while asked for.
  const QImage warped = panel.grab().toImage();
  const QColor white(Qt::white);
  int drawn = 0;
  for (int y = 0; y < warped.height(); ++y)
    for (int x = 0; x < warped.width(); ++x) drawn += warped.pixelColor(x, y) != white;
  EXPECT_GT(drawn, 50);
  window.ToolButtonDrawTris->trigger();
  EXPECT_GT(DarkenedPixels(warped, panel.grab().toImage()), 10);

  // The wheel zooms over the picture and over the rest of the window alike (a wheel over
  // the tool bar or status bar reaches the window).
  TurnWheel(panel, 120);
  EXPECT_EQ(window.zoom, 180);
  TurnWheel(window, -120);
  EXPECT_EQ(window.zoom, 300);

  // Dragging pans by the mouse's way times zoom / 100; a double click resets the pan only.
  QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(40, 40));
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 35), panel.mapToGlobal(QPointF(50, 35)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&panel, &move);
  QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(50, 35));
  EXPECT_DOUBLE_EQ(window.ox, -30);
  EXPECT_DOUBLE_EQ(window.oy, 15);
  TurnWheel(panel, 120);
  QTest::mouseDClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(window.ox, 0);
  EXPECT_EQ(window.oy, 0);
  EXPECT_EQ(window.zoom, 180);

  // Morphing off: the status says so and moved landmarks are no longer followed.
  window.ToolButtonMorph->trigger();
  EXPECT_EQ(window.StatusBar1->currentMessage(), QStringLiteral("Morphing is Off."));
  current_->Points[1]->SetXYZ(20, 25, 0);
  Form().DrawDisplay();
  ASSERT_TRUE(window.endPoints[1].has_value());
  EXPECT_EQ((*window.endPoints[1])[1], 18);
  window.ToolButtonMorph->trigger();
  EXPECT_EQ((*window.endPoints[1])[1], 25);
  window.close();
}

// A dataset whose landmarks no longer allow morphing shows no picture when the window
// repaints (here after a pan), not the last morph as if it were current.
TEST_F(MainFormImageAnalysisTest, InteractiveMorphDrawsNothingOnceMorphingIsNoLongerPossible)
{
  ReadyToMorph();
  Form().Action(ActionId::ActionImageMInteractive)->trigger();
  TMorphInteractive& window = *Form().ImageAnalysisWindows().MorphInteractive;
  QWidget& panel = *window.PanelDisplay;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto coloured = [&panel] {
    const QImage shown = panel.grab().toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) count += shown.pixelColor(x, y) != QColor(Qt::white);
    return count;
  };
  ASSERT_GT(coloured(), 50);

  current_->Points[1]->SetValid(false);
  Form().DrawDisplay();
  QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(40, 40));
  QMouseEvent move(QEvent::MouseMove, QPointF(42, 41), panel.mapToGlobal(QPointF(42, 41)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&panel, &move);
  QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(42, 41));
  EXPECT_EQ(coloured(), 0);

  current_->Points[1]->SetValid(true);
  Form().DrawDisplay();
  EXPECT_GT(coloured(), 50);
  window.close();
}

TEST_F(MainFormImageAnalysisTest, AlignmentWindowMovesTheImageOntoTheReferenceAsOneMovement)
{
  TRawImage* moving = AddShiftedBlobs();
  ASSERT_NE(moving, nullptr);
  TImageAlignDlg& dialog = AlignWindow();
  EXPECT_TRUE(dialog.isVisible());
  dialog.AdjustR->setChecked(false);
  dialog.OptionsItems[1]->setChecked(true);
  dialog.SubsampleItems[3]->setChecked(true);  // 50 %
  dialog.Random.seed(1);  // the same random half of the pixels in every run
  dialog.AlignBut->click();
  EXPECT_EQ(dialog.PixelNumEd->text(), QStringLiteral("6000"));
  EXPECT_NEAR(moving->theMatrix[12], 0, 0.05);
  EXPECT_NEAR(moving->theMatrix[13], 0, 0.05);
  EXPECT_FALSE(dialog.AlignRunning);
  EXPECT_EQ(dialog.AlignBut->text(), QStringLiteral("Align"));
  EXPECT_TRUE(Form().centralWidget()->isEnabled());

  // Nothing to move: the message says so and nothing changes.
  for (QCheckBox* box : {dialog.AdjustX, dialog.AdjustY}) box->setChecked(false);
  bool told = false;
  QTimer::singleShot(0, [&told] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    auto* title = box->findChild<QLabel*>("MainInstruction");
    told = title && title->text() == QStringLiteral("No Movement");
    if (auto* close = box->findChild<QAbstractButton*>("Close")) close->click();
  });
  dialog.AlignBut->click();
  EXPECT_TRUE(told);
}

// While the search runs only its button stays usable, and it stops the search: the pose
// found so far is applied, and the position window shows where the image now is.
TEST_F(MainFormImageAnalysisTest, AlignButtonStopsTheSearchAndThePositionWindowFollows)
{
  TRawImage* moving = AddShiftedBlobs();
  ASSERT_NE(moving, nullptr);
  QAction* positionCommand = Form().Action(ActionId::ActionObjectPos);
  positionCommand->trigger();
  auto* position = Form().findChild<QWidget*>(QStringLiteral("ImagePosDlg"));
  ASSERT_NE(position, nullptr);
  auto texts = [position] {
    QStringList shown;
    for (const char* name : {"XEd", "YEd"})
      if (auto* edit = position->findChild<QLineEdit*>(QLatin1String(name))) shown << edit->text();
    return shown;
  };
  const QStringList before = texts();
  ASSERT_EQ(before.size(), 2);
  TImageAlignDlg& dialog = AlignWindow();
  dialog.AdjustR->setChecked(false);
  constexpr int stopAt = 4 * 9 + 1;  // the first candidate of the fifth sweep
  bool usable = false;
  bool othersOff = false;
  int candidates = 0;
  const QMetaObject::Connection stop =
      QObject::connect(dialog.MIRunEd, &QLineEdit::textChanged, [&] {
        if (++candidates != stopAt) return;
        usable = dialog.AlignBut->isEnabled();
        othersOff = !dialog.AdjustX->isEnabled() && !Form().centralWidget()->isEnabled();
        QTest::mouseClick(dialog.AlignBut, Qt::LeftButton);
      });
  QTest::mouseClick(dialog.AlignBut, Qt::LeftButton);
  QObject::disconnect(stop);
  EXPECT_TRUE(usable);
  EXPECT_TRUE(othersOff);
  EXPECT_LE(candidates, stopAt + 1);
  EXPECT_FALSE(dialog.AlignRunning);
  EXPECT_EQ(dialog.AlignBut->text(), QStringLiteral("Align"));
  EXPECT_TRUE(moving->theMatrix[12] != 6 || moving->theMatrix[13] != -3);
  // What the window shows equals what it shows when opened afresh on the moved image.
  const QStringList shown = texts();
  EXPECT_NE(shown, before);
  position->close();
  positionCommand->trigger();
  EXPECT_EQ(shown, texts());
}

TEST_F(MainFormImageAnalysisTest, MutualInformationMapCopiesTheValuesOfEveryShiftToTheClipboard)
{
  TRawImage* fixed = AddImage(60, 50);
  TRawImage* moving = AddImage(60, 50);
  // A black frame, so that the unshifted samples all land on the same values; inside, a
  // pattern that no shift maps onto itself.
  std::array<int, 64> counts{};
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x) {
      const bool frame = x == 0 || y == 0 || x == 59 || y == 49;
      const uint32_t level = frame ? 0 : (x * x * 7 + y * y * 13 + x * y * 5) % 220 + 20;
      fixed->RI_bitmap.SetPixel(x, y, 0xFF000000u | level << 16 | level << 8 | level);
      ++counts[level / 4];
    }
  moving->RI_bitmap = fixed->RI_bitmap;
  moving->AllSelection();
  const TMatrix4d pose = moving->theMatrix;
  Open().ObjectSetRef(fixed, true);
  Form().UpdateActionsAndMenus();
  Form().Action(ActionId::ActionImageAlignImage)->trigger();
  ASSERT_NE(Form().ImageAnalysisWindows().ImageAlignDlg, nullptr);
  TImageAlignDlg& dialog = *Form().ImageAnalysisWindows().ImageAlignDlg;
  dialog.OptionsItems[0]->setChecked(true);  // nearest neighbour: unshifted samples are exact
  QApplication::clipboard()->clear();
  dialog.MapBut->click();

  const QStringList rows = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(rows.size(), 102);
  EXPECT_TRUE(rows.back().isEmpty());
  std::vector<std::vector<double>> map;
  for (int r = 0; r < 101; ++r) {
    const QStringList values = rows[r].split(QLatin1Char('\t'));
    ASSERT_EQ(values.size(), 102) << r;
    EXPECT_TRUE(values.back().isEmpty());
    map.emplace_back();
    for (int c = 0; c < 101; ++c) map.back().push_back(values[c].toDouble());
  }
  // Unshifted, the information the image has about itself is its entropy over 64 levels.
  double entropy = 0;
  for (const int n : counts)
    if (n > 0) entropy -= n / 3000.0 * std::log(n / 3000.0);
  EXPECT_NEAR(map[50][50], entropy, 1e-5);
  for (int r = 0; r < 101; ++r)
    for (int c = 0; c < 101; ++c) {
      if (r == 50 && c == 50) continue;
      EXPECT_LT(map[r][c], map[50][50]) << r << " " << c;
    }
  EXPECT_NEAR(dialog.MutualInfoEd->text().toDouble(), map[100][100], 1e-5);
  EXPECT_EQ(dialog.PixelNumEd->text(), QStringLiteral("3000"));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(moving->theMatrix[i], pose[i]);
}

// Stop on the cancel window ends the map within a second; the image keeps its pose and
// the clipboard is left as it was.
TEST_F(MainFormImageAnalysisTest, MutualInformationMapStopsWithinASecondAndLeavesTheClipboard)
{
  TRawImage* moving = AddShiftedBlobs();
  ASSERT_NE(moving, nullptr);
  const TMatrix4d pose = moving->theMatrix;
  TImageAlignDlg& dialog = AlignWindow();
  CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
  CancelLongProcessForm->ShowAfterMs = 0;
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  {
    StopClicker user;
    dialog.MapBut->click();
    EXPECT_TRUE(user.clicked);
    EXPECT_GE(user.SinceClick(), 0);
    EXPECT_LT(user.SinceClick(), 1000);
  }
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(moving->theMatrix[i], pose[i]);
  delete CancelLongProcessForm;
  CancelLongProcessForm = nullptr;
}

TEST_F(MainFormImageAnalysisTest, MorphQualityIsChosenFromItsMenuAndChecked)
{
  auto* menu = Form().MenuImage->findChild<QMenu*>(QStringLiteral("MenuMorphQuality"));
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 3);
  for (int quality : {2, 0, 1}) {
    items[quality]->trigger();
    EXPECT_EQ(MorphQuality, quality);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->isChecked(), i == quality) << quality;
  }
}

// The arrow of the tool bar's "Create Morph" drops the morph menu: the four warping
// functions (the one in use checked), "Morph Quality" and "Morph Options...", which opens
// the options dialog's morphing page. The menu, the page and the morph share one set of
// settings. Hand-worked morph of a horizontal ramp (grey 5x) whose landmark segment
// (28..32, 30) moves 2 pixels left, the four image corners pinned:
// - beside the segment, at (28, 32) (d = 2): Linear (D = 5) weighs the shift by
//   w = 1 - 2/5, so x' = 28 + 2 * 0.6 = 29.2, grey 146; S-curve (s = 5): w = exp(-4/25),
//   x' = 28 + 2w = 29.704, grey 149; Exponential (a = 10, b = 100) shifts the whole 2:
//   grey 150;
// - at (10, 30), 16 pixels before the segment: only Exponential reaches it (x' = 12,
//   grey 60); Triangle interpolation maps it within the triangle (0, 0) (0, 60) (26, 30)
//   onto (0, 0) (0, 60) (28, 30): x' = 28 * 10/26 = 10.77, grey 54;
// - on the segment, at (28, 30), every function shifts by 2: grey 150.
TEST_F(MainFormImageAnalysisTest, MorphMenuChoosesTheWarpingFunctionTheMorphUses)
{
  const TGeneralSettings savedSettings = GeneralSettings;
  TRawImage* image = AddImage(50, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 50; ++x) {
      const uint32_t grey = static_cast<uint32_t>(5 * x);
      image->RI_bitmap.SetPixel(x, y, 0xFF000000u | grey << 16 | grey << 8 | grey);
    }
  image->PrepareTexture();
  AddSegmentDatasets();
  Open().ObjectSetRef(image, true);
  Open().ObjectSetRef(source_, true);
  Open().SetCurrent(current_);
  Form().UpdateActionsAndMenus();
  QToolButton* button = Form().ToolButtonImageMorph;
  ASSERT_EQ(button->defaultAction(), Form().Action(ActionId::ActionImageMorph));
  ASSERT_TRUE(button->isEnabled());
  QAction* options = Form().Action(ActionId::ActionMorphOptions);
  const auto functionItem = [this](int function) {
    return Form().PopupMenuImMorph->actions().at(function);
  };

  // The menu's items, in order; Exponential checked as the settings start.
  WarpFunction = 2;
  WithMorphMenu([&](QMenu& menu) {
    QStringList captions;
    for (QAction* item : menu.actions()) captions << (item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(captions, (QStringList{"Linear", "S-curve", "Exponential", "Triangle interpolation",
                                     "-", "Morph &Quality", "Morph Options..."}));
    for (int f = 0; f < 4; ++f) EXPECT_EQ(functionItem(f)->isChecked(), f == 2) << f;
    ASSERT_NE(menu.actions().at(5)->menu(), nullptr);
    EXPECT_EQ(menu.actions().at(5)->menu()->actions(),
              (QList<QAction*>{Form().Action(ActionId::ActionMorphQuality0),
                               Form().Action(ActionId::ActionMorphQuality1),
                               Form().Action(ActionId::ActionMorphQuality2)}));
    ClickItem(menu, options);
  });

  // "Morph Options..." shows the morphing page; the function chosen there is the one the
  // menu checks next, and the parameters set there are those the morph uses.
  auto* dialog = Form().findChild<TQXOptions*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->TreeView1->currentItem()->text(0), QStringLiteral("Morphing"));
  auto* function = dialog->findChild<QComboBox*>("MorphFadeCB");
  ASSERT_NE(function, nullptr);
  ASSERT_TRUE(function->isVisible());
  EXPECT_EQ(function->currentIndex(), 2);
  const auto track = [dialog](const char* name) { return dialog->findChild<QSlider*>(name); };
  function->setCurrentIndex(0);
  track("MorphTrack1")->setValue(5);
  function->setCurrentIndex(1);
  track("MorphTrack2")->setValue(5);
  function->setCurrentIndex(2);
  track("MorphTrack3")->setValue(1000);
  track("MorphTrack4")->setValue(1);
  function->setCurrentIndex(1);
  EXPECT_EQ(WarpFunction, 1);
  dialog->close();
  WithMorphMenu([&](QMenu& menu) {
    EXPECT_TRUE(functionItem(1)->isChecked());
    EXPECT_FALSE(functionItem(2)->isChecked());
    // The full field (Medium), not the coarse grid.
    QMenu* quality = menu.actions().at(5)->menu();
    ClickItem(menu, menu.actions().at(5));
    ASSERT_TRUE(QTest::qWaitFor([quality] { return quality->isVisible(); }, 2000));
    ClickItem(*quality, Form().Action(ActionId::ActionMorphQuality1));
  });
  EXPECT_EQ(MorphQuality, 1);

  struct Case {
    int function;
    std::optional<int> besideSegment;  // grey at (28, 32)
    int beforeSegment;                 // grey at (10, 30)
  };
  for (const Case& c : {Case{0, 146, 50}, Case{1, 149, 50}, Case{2, 150, 60}, Case{3, {}, 54}}) {
    SCOPED_TRACE(c.function);
    WithMorphMenu([&](QMenu& menu) { ClickItem(menu, functionItem(c.function)); });
    EXPECT_EQ(WarpFunction, c.function);
    // Triangle interpolation has no quality to choose.
    EXPECT_EQ(Form().Action(ActionId::ActionMorphQuality1)->isEnabled(), c.function != 3);
    Open().SetCurrent(current_);
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    auto* morphed = dynamic_cast<TRawImage*>(Open().CurrentPatient->GetSelectedImage());
    ASSERT_NE(morphed, nullptr);
    ASSERT_NE(morphed, image);
    const auto grey = [morphed](int x, int y) { return int(morphed->RI_bitmap.Pixel(x, y) & 0xFF); };
    if (c.besideSegment) {
      EXPECT_EQ(grey(28, 32), *c.besideSegment);
    }
    EXPECT_EQ(grey(10, 30), c.beforeSegment);
    EXPECT_EQ(grey(28, 30), 150);
    if (c.function != 3) {
      EXPECT_EQ(grey(45, 5), 225) << "near the pinned edges nothing moves";
    }
  }
  WarpFunction = 2;
  MorphQuality = 0;
  GeneralSettings = savedSettings;
}

}  // namespace
