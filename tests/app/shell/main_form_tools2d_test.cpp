// The 2D tools as the main window wires them: tool actions and their menus, the status
// bar's tool hints, Escape and the arrow keys, the commit of movements, View Ruler, Page
// Translate, the image frame, the ruler's label, the Magnification tool and Resize to
// Ruler. The monitor has 4 pixels a millimetre: at 100 % a pixel spans 2.5 data units.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

#include <gtest/gtest.h>

#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/image_layer.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/flicker_control.h"
#include "app/display2d/tools/ruler_coords_dlg.h"
#include "app/display2d/tools/ruler_readouts.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/options/options_dialog.h"
#include "app/panels/dataset_page.h"
#include "app/panels/image_page.h"
#include "app/panels/property_pages.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/shell/status_panels.h"
#include "app/state/open_patients.h"
#include "document/elements/area_protocol.h"
#include "document/elements/movement.h"
#include "document/elements/value_text.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/program/program_folders.h"
#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "render/shapes2d/marker.h"
#include "support/command_defaults.h"
#include "support/cursor_files.h"
#include "support/menu_entry.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"

namespace {

class NoGLMainForm : public TMainForm {
protected:
  void SetupOpenGL() override { OpenGLSetupPending = false; }
};

class MainFormTools : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
    saved_ = {SettingsFileName, LogFileName, UserDataFolder};
    savedPpmm_ = MonitorPixelsPerMM;
    MonitorPixelsPerMM = 4;
    UserDataFolder = folder_.Str() + "/user/";
    SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
    LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
    TestShellLinks().onReadIniSettings = [] {};
    TestShellLinks().onWriteIniSettings = [](bool) {};
    TestShellLinks().onAskAndSave = [] { return true; };
    form_ = std::make_unique<NoGLMainForm>();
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
    SettingsFileName = saved_[0];
    LogFileName = saved_[1];
    UserDataFolder = saved_[2];
    MonitorPixelsPerMM = savedPpmm_;
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
  }
  // A patient with a dataset of a two-landmark template, current, B selected.
  TXRay& AddDataset()
  {
    type_ = std::make_unique<TXRayType>();
    type_->AddElement("A", xrDigPoint);
    type_->AddElement("B", xrDigPoint);
    type_->AddElement("Back", xrArea);
    static_cast<TArea&>(*type_->Areas[0]).points = {type_->DigPointAt(1)};
    type_->RebuildWorkingCopies();
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    form_->OpenPatients().PlacePatient(0, patient);
    auto d = std::make_unique<TXRay>();
    d->xRType = type_.get();
    d->InitializeType();
    d->Points[0]->SetXYZ(100, 100, 0);
    d->Points[1]->SetXYZ(300, 100, 0);
    d->currentArea = {type_->FindElement("Back", xrArea)};
    TXRay& dataset = *d;
    p->InsertChildToChildren(std::move(d), 0);
    form_->OpenPatients().SetCurrent(&dataset);
    form_->OpenPatients().SetSelected(p, &dataset);
    form_->UpdateActionsAndMenus();
    return dataset;
  }
  // A 50 x 50 pixel image of 1 mm pixels at (100, 100) in the current patient (a new one
  // when none is open), selected.
  TRawImage& AddImage()
  {
    TOpenPatients& open = form_->OpenPatients();
    if (!open.CurrentPatient) {
      auto patient = std::make_unique<TQXPatient>();
      TQXPatient* p = patient.get();
      open.PlacePatient(0, patient);
      open.SetSelected(p, nullptr);
    }
    auto image = std::make_unique<TRawImage>();
    image->name = "Radiograph";
    image->RI_bitmap = Bitmap(50, 50, 0xFF000000u);
    image->CalculateBoundingCoords();
    image->theMatrix = MatrixIdentity4x4D();
    image->theMatrix[0] = image->theMatrix[5] = 10;
    image->theMatrix[12] = image->theMatrix[13] = 100;
    TRawImage& added = *image;
    open.CurrentPatient->InsertChildLastPos(std::move(image));
    open.SetSelected(open.CurrentPatient, &added);
    form_->UpdateActionsAndMenus();
    return added;
  }
  TTools2D& Tools() { return form_->Tools2D().Tools(); }
  QWidget* Box() { return form_->Display2D->PaintBox(); }
  // The display pixel of a data point and the data point of a pixel.
  QPoint Device(double x, double y)
  {
    form_->Display2D->SetMapping();
    const TFloatPoint p = form_->Display2D->Mapping().DataToDevice(x, y);
    return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
  }
  // A left drag on the display from one pixel to another.
  void Drag(QPoint from, QPoint to)
  {
    QTest::mousePress(Box(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Box(), to);
    QTest::mouseRelease(Box(), Qt::LeftButton, {}, to);
  }
  // Presses a key where the keyboard focus is, as a user's key goes.
  // A key pressed in the active main window after a click into the display (elsewhere, a
  // page's tab bar would take the arrow keys to switch pages).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
  {
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    Box()->setFocus(Qt::MouseFocusReason);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : form_.get(), key, modifiers);
  }
  QString Status() { return form_->TheStatusBar->Panels.at(0)->text(); }
  // The menu dropped from a tool button's arrow.
  QMenu* ButtonMenu(const char* action)
  {
    auto* button = qobject_cast<QToolButton*>(
        form_->ToolBarTools->widgetForAction(form_->Action(ActionNamed(action))));
    return button ? button->menu() : nullptr;
  }

  TempFolder folder_;
  double savedPpmm_ = 0;
  std::array<std::string, 3> saved_;
  std::unique_ptr<NoGLMainForm> form_;
  std::unique_ptr<TXRayType> type_;
};

TEST_F(MainFormTools, ToolActionsChooseTheToolAndChoosingItAgainGivesOrbit)
{
  struct Step {
    const char* action;
    uint8_t tool;
    const char* checked;
  };
  const Step steps[] = {
      {"ActionRuler", toolRuler, "ActionRuler"},
      {"ActionRuler", toolOrbit, "Action3DOrbit"},
      {"ActionNone", toolNone, "ActionNone"},
      {"ActionNone", toolNone, "ActionNone"},
      {"ActionTranslate", toolTranslate, "ActionTranslate"},
      {"ActionAngle", toolAngle, "ActionAngle"},
  };
  AddDataset();
  Ruler3DVisible = false;
  for (const Step& s : steps) {
    form_->Action(ActionNamed(s.action))->trigger();
    EXPECT_EQ(Tools().Selection.Tool2D, s.tool) << s.action;
    EXPECT_EQ(Current2DTool, s.tool) << s.action;
    EXPECT_TRUE(form_->Action(ActionNamed(s.checked))->isChecked()) << s.action;
  }
  EXPECT_TRUE(Ruler3DVisible) << "choosing the Ruler turns the ruler view on";
  EXPECT_TRUE(form_->ActionRulerView->isChecked());

  // An outline left by Area Select becomes the previous one when another tool is chosen.
  AreaOutline = {{1, 2, 0}, {5, 2, 0}, {5, 7, 0}};
  PreviousAreaOutline.clear();
  form_->Action(ActionId::ActionNone)->trigger();
  EXPECT_TRUE(AreaOutline.empty());
  EXPECT_EQ(PreviousAreaOutline.size(), 3u);
}

// A double-click on the status bar's life-size panel switches every dataset between image
// size and life size (magnification 10 %: x 100 / 110). A dataset being digitized keeps its
// image size; switching back then scales nothing, and only a later switch scales it.
TEST_F(MainFormTools, TheLifeSizePanelSwitchesDatasetsNotBeingDigitized)
{
  TXRay& d = AddDataset();
  d.Magn = 10;
  ShowLifeSize = false;
  const auto length = [&d] {
    return std::hypot(d.Points[1]->GetX() - d.Points[0]->GetX(),
                      d.Points[1]->GetY() - d.Points[0]->GetY());
  };
  TStatusPanels& bar = *form_->TheStatusBar;
  const auto toggle = [&bar] {
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, bar.Panels[2]->geometry().center());
  };
  struct Step {
    bool digitizing;
    const char* panel;
    bool lifeSize;
    double length;
  };
  const Step steps[] = {{true, "LIFE", false, 200},
                        {false, "XRAY", false, 200},
                        {false, "LIFE", true, 200 * 100.0 / 110},
                        {false, "XRAY", false, 200}};
  for (const Step& s : steps) {
    d.Digitizing = s.digitizing;
    toggle();
    EXPECT_EQ(bar.Panels[2]->text(), QLatin1String(s.panel));
    EXPECT_EQ(ShowLifeSize, std::string(s.panel) == "LIFE");
    EXPECT_EQ(d.lifeSize, s.lifeSize) << s.panel;
    EXPECT_NEAR(length(), s.length, 1e-3) << s.panel;
  }
  d.Digitizing = false;
}

TEST_F(MainFormTools, EscapeCancelsATranslateDragOnTheDisplay)
{
  TXRay& d = AddDataset();
  form_->Action(ActionId::ActionTranslate)->trigger();
  QWidget* box = form_->Display2D->PaintBox();
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseMove(box, QPoint(90, 50));
  ASSERT_TRUE(Tools().ToolDragging);
  EXPECT_GT(d.Points[1]->GetX(), 300);
  // The key goes where the keyboard focus is, as a user's key does.
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : form_.get(), Qt::Key_Escape);
  EXPECT_FALSE(Tools().ToolDragging);
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), 300);
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(90, 50));
  EXPECT_TRUE(d.TotalUndo.empty());

  // A whole drag is one undo step.
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseMove(box, QPoint(70, 50));
  QTest::mouseMove(box, QPoint(90, 50));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(90, 50));
  ASSERT_EQ(d.TotalUndo.size(), 1u);
  const double moved = d.Points[1]->GetX();
  EXPECT_GT(moved, 300);
  d.TotalUndo.back()->Undo(d);
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), 300);
}

// Escape during an Orbit drag of the selected image puts the image back and ends the
// view's movement, so that the idle handler neither restarts the volume picture nor
// redraws for it.
TEST_F(MainFormTools, EscapeCancelsAnImageDragAndEndsTheViewsMovement)
{
  TRawImage& image = AddImage();
  form_->Action(ActionId::Action3DOrbit)->trigger();
  const TMatrix4d before = image.theMatrix;
  // Until "Object Widget" is on, Orbit pans the view and leaves the image.
  QTest::mousePress(Box(), Qt::LeftButton, {}, Device(350, 350));
  QTest::mouseMove(Box(), Device(420, 380));
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, Device(420, 380));
  EXPECT_EQ(image.theMatrix, before);
  form_->Action(ActionId::ActionToggleMoveWidget)->trigger();
  ASSERT_TRUE(Tools().ImageTransformActive());
  ViewMoving3D = 2;  // left by a motion the idle handler has not seen yet
  QTest::mousePress(Box(), Qt::LeftButton, {}, Device(350, 350));
  QTest::mouseMove(Box(), Device(420, 380));
  ASSERT_TRUE(Tools().ToolDragging);
  ASSERT_NE(image.theMatrix, before);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Tools().ToolDragging);
  EXPECT_EQ(image.theMatrix, before);
  EXPECT_EQ(ViewMoving3D, 0);
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, Device(420, 380));
}

// Select / Move on the display: a translate handle drags the selection, a handle left
// without a selection starts nothing, and the rotation-centre handle moves the centre to
// where it is let go, its position shown while it moves.
TEST_F(MainFormTools, TheSelectToolDragsByItsHandles)
{
  TXRay& d = AddDataset();
  form_->Action(ActionId::ActionChooser)->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolChooser);
  form_->Action(ActionId::ActionSelectAll)->trigger();
  Tools().PlaceChooserMarkers();
  const TFloatPoint handle = Tools().ChooserMarkers[1]->origin;
  ASSERT_GT(handle.x, -1e8) << "the selection has its handles";
  const QPoint from = Device(handle.x, handle.y);
  const QPoint by(20, 8);  // 50 and 20 data units at 2.5 a pixel
  const TFloatPoint start = form_->Display2D->Mapping().DeviceToData(from.x(), from.y());
  const TFloatPoint end =
      form_->Display2D->Mapping().DeviceToData(from.x() + by.x(), from.y() + by.y());
  EXPECT_NEAR(std::fabs(end.x - start.x), 50, 1e-6);
  Drag(from, from + by);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(d.Points[size_t(i)]->GetX(), 100 + 200 * i + end.x - start.x, 1e-6) << i;
    EXPECT_NEAR(d.Points[size_t(i)]->GetY(), 100 + end.y - start.y, 1e-6) << i;
  }
  ASSERT_EQ(d.TotalUndo.size(), 1u);

  // Without a selection the handles are gone: the same press moves nothing.
  form_->Action(ActionId::ActionSelectNone)->trigger();
  const double x = d.Points[1]->GetX();
  Drag(from, from + by);
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), x);
  EXPECT_EQ(d.TotalUndo.size(), 1u);

  Tools().SetRotationPt(200, 200);
  const QPoint centre = Device(200, 200);
  QTest::mousePress(Box(), Qt::LeftButton, {}, centre);
  QTest::mouseMove(Box(), Device(260, 160));
  EXPECT_EQ(Tools().ChooserMode, 1);
  const QRegularExpressionMatch shown =
      QRegularExpression(QStringLiteral("^ x: ([\\d.]+) y: ([\\d.]+)$")).match(Status());
  ASSERT_TRUE(shown.hasMatch()) << Status().toStdString();
  EXPECT_NEAR(shown.captured(1).toDouble(), 26, 0.25);
  EXPECT_NEAR(shown.captured(2).toDouble(), 16, 0.25);
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, Device(260, 160));
  EXPECT_NEAR(Tools().RotationPt.x, 260, 2.5);
  EXPECT_NEAR(Tools().RotationPt.y, 160, 2.5);
  EXPECT_FALSE(Tools().ToolDragging);
}

// The mouse position is shown in millimetres with one decimal in the user's number format.
TEST_F(MainFormTools, TheStatusBarShowsTheMousePositionInTheUsersFormat)
{
  AddDataset();
  const TFormatSettings saved = ValueFormatSettings;
  ValueFormatSettings.DecimalSeparator = ',';
  QTest::mouseMove(Box(), Device(300, 100));
  ValueFormatSettings = saved;
  const QString shown = form_->TheStatusBar->Panels.at(3)->text();
  const QRegularExpression pattern(QStringLiteral("^ x: (-?\\d+,\\d)  y: (-?\\d+,\\d)$"));
  const QRegularExpressionMatch match = pattern.match(shown);
  ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
  EXPECT_NEAR(match.captured(1).replace(',', '.').toDouble(), 30, 0.15);
  EXPECT_NEAR(match.captured(2).replace(',', '.').toDouble(), 10, 0.15);
}

// The Paintbrush selects image pixels with the right button and deselects them with
// Shift; the left button does not paint.
TEST_F(MainFormTools, ThePaintbrushPaintsTheSelectedImagesSelection)
{
  TRawImage& image = AddImage();
  form_->Action(ActionId::ActionLabelBrush)->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolLabelBrush);
  const QPoint inside = Device(350, 350);
  const auto Selected = [&image] {
    TV2WordArray pixels;
    image.SelectionCoords(pixels);
    return pixels.size();
  };
  QTest::mouseClick(Box(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(Selected(), 0u);
  QTest::mousePress(Box(), Qt::RightButton, {}, inside);
  QTest::mouseMove(Box(), Device(450, 350));
  QTest::mouseRelease(Box(), Qt::RightButton, {}, Device(450, 350));
  EXPECT_GT(Selected(), 0u);
  EXPECT_FALSE(Tools().ToolDragging);
  for (const QPoint at : {inside, Device(450, 350)}) {
    QTest::mousePress(Box(), Qt::RightButton, Qt::ShiftModifier, at);
    QTest::mouseRelease(Box(), Qt::RightButton, Qt::ShiftModifier, at);
  }
  EXPECT_EQ(Selected(), 0u);
}

// Resize to Ruler opens "Resize Object" only with a ruler length and a selected object;
// confirming a distance scales the object so that the measured 52.3 mm become it, and a
// wanted 0 or Cancel leaves it as it was.
TEST_F(MainFormTools, ResizeToRulerScalesTheSelectedObjectToTheTypedDistance)
{
  TXRay& d = AddDataset();
  EXPECT_TRUE(form_->HasCommand(ActionId::ActionObjectScaleToRuler));
  EXPECT_TRUE(form_->HasCommand(ActionId::ActionFlickerToggle));
  EXPECT_TRUE(form_->HasCommand(ActionId::ActionCheckerToggle));
  struct Case {
    double rulerLength;
    bool selected;
    const char* typed;  // nullptr: the dialog must not open
    const char* button;
    double distance;  // between A and B afterwards
  };
  const Case cases[] = {
      {0, true, nullptr, nullptr, 200},
      {523, false, nullptr, nullptr, 200},
      {523, true, "0", "OKBut", 200},
      {523, true, "50", "CancelBut", 200},
      {523, true, "50", "OKBut", 200 * 500.0 / 523},
  };
  for (const Case& c : cases) {
    d.Points[0]->SetXYZ(100, 100, 0);
    d.Points[1]->SetXYZ(300, 100, 0);
    form_->OpenPatients().CurrentPatient->SelectedChild = c.selected ? &d : nullptr;
    Tools().RulerLength = c.rulerLength;
    QString label, proposed;
    bool opened = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || dialog->windowTitle() != "Resize Object") return;
      opened = true;
      label = dialog->findChild<QLabel*>("MeasuredLbl")->text();
      auto* edit = dialog->findChild<QLineEdit*>("MagnEd");
      proposed = edit->text();
      edit->selectAll();
      QTest::keyClicks(edit, c.typed);
      QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
    });
    form_->Action(ActionId::ActionObjectScaleToRuler)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(opened, c.typed != nullptr) << c.rulerLength << c.selected;
    if (opened) {
      EXPECT_EQ(label, "Ruler has measured a distance of 52.30 mm.");
      EXPECT_EQ(proposed, "50");
    }
    const double dx = d.Points[1]->GetX() - d.Points[0]->GetX();
    const double dy = d.Points[1]->GetY() - d.Points[0]->GetY();
    EXPECT_NEAR(std::hypot(dx, dy), c.distance, 1e-9) << (c.typed ? c.typed : "") << c.button;
  }
}

// The Magnification tool laid along 52 mm of a radiograph's scale asks for the
// magnification against the 50 mm below it, or against 55 mm after a wheel notch up
// during the drag; the dialog's OK sets the dataset's magnification and its page shows
// it, Cancel leaves it.
// The 3D ruler's length, here typed as its ends' coordinates, is the length "Resize to
// Ruler..." offers, as a 2D ruler's is.
TEST_F(MainFormTools, ResizeToRulerTakesTheLengthOfThe3DRuler)
{
  TXRay& d = AddDataset();
  Tools().RulerLength = 0;
  Ruler3DPoints = {};
  MenuEntry(*form_->MenuView, "Ruler Coordinates...")->trigger();
  ASSERT_TRUE(form_->RulerCoordsDlg->isVisible());
  QLineEdit* x1 = form_->RulerCoordsDlg->Edits[0];
  x1->selectAll();
  QTest::keyClicks(x1, "52.3");
  form_->RulerCoordsDlg->hide();
  QString label;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog->windowTitle() != "Resize Object") return;
    label = dialog->findChild<QLabel*>("MeasuredLbl")->text();
    QTest::mouseClick(dialog->findChild<QPushButton*>("CancelBut"), Qt::LeftButton);
  });
  form_->OpenPatients().CurrentPatient->SelectedChild = &d;
  form_->Action(ActionId::ActionObjectScaleToRuler)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(label, "Ruler has measured a distance of 52.30 mm.");
  Ruler3DPoints = {};
}

TEST_F(MainFormTools, MagnificationToolSetsTheDatasetsMagnificationThroughItsDialog)
{
  TXRay& d = AddDataset();
  d.Magn = 0;
  QAction* magnify = form_->Action(ActionId::ActionMagn);
  ASSERT_TRUE(magnify->isEnabled());
  magnify->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolMagn);
  struct Case {
    int notches;
    const char* button;
    const char* measured;
    const char* lifeSize;
    const char* magnification;
    double stored;
  };
  // 520 data units are 208 whole pixels at 100 %.
  const Case cases[] = {
      {0, "OKBut", "52", "50", "4", 4},
      {0, "CancelBut", "52", "50", "4", 4},
      {1, "OKBut", "52", "55", "-5.45", -5.45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::array<QString, 3> shown;
    bool okEnabled = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || dialog->windowTitle() != "Magnification") return;
      const char* const edits[] = {"MeasuredEd", "LifesizeEd", "MagnEd"};
      for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = dialog->findChild<QLineEdit*>(edits[i])->text();
      okEnabled = dialog->findChild<QPushButton*>("OKBut")->isEnabled();
      QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
    });
    const QPoint from = Device(100, 100), to = Device(620, 100);
    QTest::mousePress(Box(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Box(), to);
    for (int i = 0; i < c.notches; ++i) {
      QWheelEvent wheel(to, Box()->mapToGlobal(to), QPoint(), QPoint(0, 120), Qt::LeftButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Box(), &wheel);
    }
    QTest::mouseRelease(Box(), Qt::LeftButton, {}, to);
    QApplication::processEvents();
    EXPECT_EQ(shown[0], QString(c.measured).replace('.', UserFormat().DecimalSeparator));
    EXPECT_EQ(shown[1], c.lifeSize);
    EXPECT_EQ(shown[2], QString(c.magnification).replace('.', UserFormat().DecimalSeparator));
    EXPECT_TRUE(okEnabled);
    EXPECT_DOUBLE_EQ(d.Magn, c.stored);
    EXPECT_EQ(form_->Properties().Pages().TabDataset->RAuxDatasetMagnEd->text(), shown[2])
        << "the dataset's page shows the magnification now in force";
  }
}

// The Rotation Centre tool puts the centre where it is clicked; a Rotate drag from B a
// quarter turn round it carries B there.
TEST_F(MainFormTools, RotateTurnsPointsAboutTheClickedCentre)
{
  TXRay& d = AddDataset();
  QWidget* box = form_->Display2D->PaintBox();
  auto device = [&](double x, double y) {
    const TFloatPoint p = form_->Display2D->Mapping().DataToDevice(x, y);
    return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
  };
  auto data = [&](QPoint p) { return form_->Display2D->Mapping().DeviceToData(p.x(), p.y()); };
  form_->Display2D->SetMapping();
  form_->Action(ActionId::ActionRotCenter)->trigger();
  const QPoint centre = device(100, 100);
  QTest::mouseClick(box, Qt::LeftButton, {}, centre);
  const TFloatPoint c = data(centre);
  EXPECT_EQ(Tools().RotationPt.x, c.x);
  EXPECT_EQ(Tools().RotationPt.y, c.y);

  form_->Action(ActionId::ActionRotate)->trigger();
  const QPoint from = device(300, 100);
  const QPoint to(centre.x() - (from.y() - centre.y()), centre.y() + (from.x() - centre.x()));
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  QTest::mouseMove(box, to);
  QTest::mouseRelease(box, Qt::LeftButton, {}, to);
  // B turns by the angle the mouse swept about the centre, a quarter turn.
  const double bx = d.Points[1]->GetX() - c.x, by = d.Points[1]->GetY() - c.y;
  const double ax = 300 - c.x, ay = 100 - c.y;
  EXPECT_NEAR(bx, -ay, 1e-6);
  EXPECT_NEAR(by, ax, 1e-6);
  ASSERT_EQ(d.TotalUndo.size(), 1u);
  d.TotalUndo.back()->Undo(d);
  EXPECT_NEAR(d.Points[1]->GetX(), 300, 1e-9);
}

// "View Ruler" turned off while the Ruler is the tool leaves no tool: a drag measures
// nothing any more. Any other tool stays.
TEST_F(MainFormTools, HidingTheRulerEndsTheRulerTool)
{
  AddDataset();
  QMenu* view = form_->MenuView;
  QAction* viewRuler = MenuEntry(*view, "View Ruler");
  ASSERT_NE(viewRuler, nullptr);
  QWidget* rulerButton = form_->ToolBarTools->widgetForAction(form_->Action(ActionId::ActionRuler));
  QTest::mouseClick(rulerButton, Qt::LeftButton, {}, QPoint(4, rulerButton->height() / 2));
  ASSERT_EQ(Tools().Selection.Tool2D, toolRuler);
  EXPECT_TRUE(viewRuler->isChecked());
  Drag(Device(100, 100), Device(300, 100));
  EXPECT_NEAR(Tools().RulerLength, 200, 3);

  viewRuler->trigger();
  EXPECT_FALSE(viewRuler->isChecked());
  EXPECT_EQ(Tools().Selection.Tool2D, toolNone);
  EXPECT_TRUE(form_->Action(ActionId::ActionNone)->isChecked());
  EXPECT_FALSE(form_->Action(ActionId::ActionRuler)->isChecked());
  Drag(Device(100, 100), Device(100, 200));
  EXPECT_NEAR(Tools().RulerLength, 200, 3) << "no ruler measured the second drag";

  form_->Action(ActionId::ActionAngle)->trigger();
  viewRuler->trigger();
  viewRuler->trigger();
  EXPECT_EQ(Tools().Selection.Tool2D, toolAngle);
}

// Each tool's help shows in the status bar while the mouse is over the display.
TEST_F(MainFormTools, TheToolsHintsShowInTheStatusBarOverTheDisplay)
{
  AddDataset().Digitizing = true;
  form_->UpdateActionsAndMenus();
  const QPoint middle(Box()->width() / 2, Box()->height() / 2);
  form_->Action(ActionId::ActionDig)->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolDig);
  QTest::mouseMove(form_->ToolBarTools, QPoint(5, 5));
  QTest::mouseMove(Box(), middle);
  EXPECT_EQ(Status(), QStringLiteral("[Right-click]: Digitize point/add point to curve,   "
                                     "[Ctrl]+[Right-click]: Override edge-lock,   "
                                     "[Shift]+[Right-click]: Add intermediate point to curve."));
  // Chosen while the mouse is over the display: shown at once.
  form_->Action(ActionId::ActionRuler)->trigger();
  EXPECT_EQ(Status(), QStringLiteral("[Right-click]: Change measurement label position."));
  form_->Action(ActionId::ActionZoom)->trigger();
  EXPECT_EQ(Status(), QString());
}

// The 3D view takes the chosen tool's cursor and help at once, before the mouse moves.
TEST_F(MainFormTools, TheChosenToolsCursorAndHelpGoToThe3DView)
{
  AddDataset();
  QWidget* view = form_->View3D().PaintBox();
  ASSERT_TRUE(view);
  form_->Action(ActionId::ActionZoom)->trigger();
  EXPECT_EQ(form_->View3D().ToolCursor(), crZoomGL);
  EXPECT_EQ(view->cursor().shape(), ProgramCursorShape(crZoomGL));
  EXPECT_EQ(view->statusTip(), QString());
  form_->Action(ActionId::ActionRotate)->trigger();
  EXPECT_EQ(view->statusTip(), QStringLiteral("[Right-drag]: Move selected area."));
  form_->Action(ActionId::ActionRotate)->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolOrbit) << "chosen again";
  EXPECT_EQ(form_->View3D().ToolCursor(), crOrbit3D);
  EXPECT_EQ(view->statusTip(),
            QStringLiteral("[Left-drag]: Rotate,  [Middle-drag] or [Shift]+[Left-drag]: Pan,  "
                           "[Wheel] or [Ctrl]+[Left-drag]: Zoom,  [Alt]+[Left-drag]: Roll,  "
                           "[Right-click]: Target."));
}

// A right click of the Select / Move tool lists the areas under the mouse above the fixed
// items, in a menu drawn like the window's others.
TEST_F(MainFormTools, TheRightClickMenuListsTheAreasUnderTheMouse)
{
  AddDataset();
  form_->Action(ActionId::ActionChooser)->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolChooser);
  QStringList items;
  bool ownerDrawn = false;
  QString name;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    name = menu->objectName();
    ownerDrawn = dynamic_cast<TMenuStyle*>(menu->style()) != nullptr;
    for (QAction* item : menu->actions())
      items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    menu->close();
  });
  QTest::mouseClick(Box(), Qt::RightButton, {}, Device(300, 100));
  EXPECT_EQ(name, QStringLiteral("PopupMenuRightTool"));
  EXPECT_TRUE(ownerDrawn);
  ASSERT_EQ(items.size(), 8) << items.join(',').toStdString();
  EXPECT_EQ(items.mid(0, 3), QStringList({"Back", "-", form_->Action(ActionId::ActionSelectAll)->text()}));
}

// The flicker rate window opens at the top-left corner of the display shown.
TEST_F(MainFormTools, TheFlickerRateWindowOpensOverTheShownDisplay)
{
  AddImage();
  for (const bool page3D : {false, true}) {
    form_->DisplayPageCtrl->setCurrentWidget(page3D ? form_->TabSheet3D : form_->TabSheet2D);
    QApplication::processEvents();
    ASSERT_EQ(form_->Display3DMode(), page3D);
    form_->Action(ActionId::ActionFlickerToggle)->trigger();
    auto* rate = form_->findChild<TFlickerRateFrm*>();
    ASSERT_TRUE(rate) << page3D;
    QWidget* shown = page3D ? form_->OpenGLPanel3D : static_cast<QWidget*>(form_->Display2D);
    EXPECT_EQ(rate->pos(), shown->mapToGlobal(QPoint(0, 0))) << page3D;
    form_->Action(ActionId::ActionFlickerToggle)->trigger();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form_->findChild<TFlickerRateFrm*>()) << page3D;
  }
}

// Closing the flicker rate window with its close button ends the comparison as the
// command's second click does; the window is released after its close was handled.
TEST_F(MainFormTools, ClosingTheFlickerRateWindowStopsTheFlicker)
{
  AddImage();
  QAction* flicker = form_->Action(ActionId::ActionFlickerToggle);
  flicker->trigger();
  auto* rate = form_->findChild<TFlickerRateFrm*>();
  ASSERT_TRUE(rate);
  ASSERT_TRUE(FlickerOn);
  ASSERT_TRUE(flicker->isChecked());
  rate->close();
  EXPECT_TRUE(QTest::qWaitFor([] { return !FlickerOn; }, 5000));
  EXPECT_FALSE(flicker->isChecked());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(form_->findChild<TFlickerRateFrm*>());
}

// Flicker starts only on a visible selected image: a hidden one leaves the command
// unchecked and opens no rate window.
TEST_F(MainFormTools, FlickerOfAHiddenImageDoesNothing)
{
  TRawImage& image = AddImage();
  image.SetVisible(false);
  form_->UpdateActionsAndMenus();
  QAction* flicker = form_->Action(ActionId::ActionFlickerToggle);
  ASSERT_TRUE(flicker->isEnabled());
  flicker->trigger();
  EXPECT_FALSE(FlickerOn);
  EXPECT_FALSE(flicker->isChecked());
  EXPECT_FALSE(form_->findChild<TFlickerRateFrm*>());
}

// "Flip Ruler" of the View menu exchanges the ruler's ends, and the shown coordinates
// window follows; flipping again restores the ruler.
TEST_F(MainFormTools, FlipRulerExchangesTheEndsAndTwiceRestoresThem)
{
  Ruler3DPoints = {10, 20, 30, 100, 200, 300};
  form_->Action(ActionId::ActionRulerCoordinates)->trigger();
  auto* dialog = form_->findChild<TRulerCoordsDlg*>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  auto* x1 = dialog->findChild<QLineEdit*>("X1Ed");
  ASSERT_NE(x1, nullptr);
  ASSERT_EQ(x1->text(), "1");
  QAction* flip = MenuEntry(*form_->MenuView, QStringLiteral("Flip Ruler"));
  ASSERT_NE(flip, nullptr);
  flip->trigger();
  EXPECT_EQ(Ruler3DPoints, (std::array<float, 6>{100, 200, 300, 10, 20, 30}));
  EXPECT_EQ(x1->text(), "10");
  flip->trigger();
  EXPECT_EQ(Ruler3DPoints, (std::array<float, 6>{10, 20, 30, 100, 200, 300}));
  EXPECT_EQ(x1->text(), "1");
  dialog->hide();
  Ruler3DPoints = {};
}

// Aligning the selected object by the 3D ruler moves the ruler with it: the shown
// coordinates window follows.
TEST_F(MainFormTools, AligningByTheRulerRefreshesTheRulerCoordinates)
{
  AddImage();
  Ruler3DPoints = {0, 0, 0, 100, 100, 0};
  form_->Action(ActionId::ActionRulerCoordinates)->trigger();
  auto* dialog = form_->findChild<TRulerCoordsDlg*>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  auto* x2 = dialog->findChild<QLineEdit*>("X2Ed");
  ASSERT_EQ(x2->text(), "10");
  form_->Action(ActionId::ActionAlignAxisX)->trigger();
  ASSERT_NE(Ruler3DPoints[4], 100.0f) << "the ruler turned with the image";
  EXPECT_EQ(x2->text().toStdString(),
            FormatFloat("0.####", Ruler3DPoints[3] / 10.0, DefaultLocaleFormatSettings()));
  dialog->hide();
  Ruler3DPoints = {};
}

// A tool change fills the property pages again from the selected record.
TEST_F(MainFormTools, ChoosingAToolRefreshesThePropertyPages)
{
  TRawImage& image = AddImage();
  QLineEdit* name = form_->Properties().Pages().TabImage->RadAuxImageNameEd;
  EXPECT_EQ(name->text(), QString::fromStdString(image.name));
  image.name = "Renamed";
  form_->Action(ActionId::ActionZoom)->trigger();
  EXPECT_EQ(name->text(), QStringLiteral("Renamed"));
}

// The arrow keys nudge the selected areas: 1 mm with Translate (Shift ten, Ctrl a tenth),
// 1 degree with Rotate, each step shown in the status bar and kept for undo, where
// consecutive steps of one kind merge into one entry; Orbit moves the selected image by its
// frame's body.
TEST_F(MainFormTools, ArrowKeysNudgeTheSelectionByTheCurrentTool)
{
  TXRay& d = AddDataset();
  const double ax = d.Points[0]->GetX();
  Key(Qt::Key_Right);
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), 300) << "Orbit without an image frame moves nothing";

  form_->Action(ActionId::ActionTranslate)->trigger();
  Key(Qt::Key_Right);
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), 310);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), 410);
  Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), 409);
  EXPECT_EQ(Status(), QStringLiteral("dx: -0.100 dy: 0.000 dist: 0.100 (mm)"));
  Key(Qt::Key_Up);
  EXPECT_DOUBLE_EQ(d.Points[1]->GetY(), 90);
  EXPECT_EQ(Status(), QStringLiteral("dx: 0.000 dy: -1.000 dist: 1.000 (mm)"));
  EXPECT_DOUBLE_EQ(d.Points[0]->GetX(), ax) << "A is not selected";
  EXPECT_EQ(d.TotalUndo.size(), 1u);

  // Rotate: B at (409, 90) turns about the centre clicked at A's pixel.
  form_->Action(ActionId::ActionRotCenter)->trigger();
  QTest::mouseClick(Box(), Qt::LeftButton, {}, Device(100, 100));
  const TFloatPoint c = Tools().RotationPt;
  form_->Action(ActionId::ActionRotate)->trigger();
  Key(Qt::Key_Down);
  const double bx = 409 - c.x, by = 90 - c.y, a = M_PI / 180;
  EXPECT_NEAR(d.Points[1]->GetX(), c.x + bx * std::cos(a) - by * std::sin(a), 1e-6);
  EXPECT_NEAR(d.Points[1]->GetY(), c.y + bx * std::sin(a) + by * std::cos(a), 1e-6);
  EXPECT_EQ(Status(), QStringLiteral("angle: 1.00°"));
  EXPECT_EQ(d.TotalUndo.size(), 2u);

  // The image frame's body: Orbit with an image selected.
  TRawImage& image = AddImage();
  form_->Action(ActionId::Action3DOrbit)->trigger();
  form_->Action(ActionId::ActionToggleMoveWidget)->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolOrbit);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(image.theMatrix[13], 200);
  EXPECT_DOUBLE_EQ(image.theMatrix[12], 100);
}

// "Page Translate Moves" chooses the print area the tool drags; choosing another area
// keeps the tool.
TEST_F(MainFormTools, PageTranslateMovesTheAreaChosenForIt)
{
  QMenu* areas = form_->MenuView->findChild<QMenu*>(QStringLiteral("MenuPageArea"));
  ASSERT_NE(areas, nullptr);
  const std::array<int32_t, 2> tracing = PrintSettings.tracingPage;
  const std::array<int32_t, 2> text = PrintSettings.tracingTextPage;
  const std::array<int32_t, 2> ext = ExtAnalysisSettings.tracingExtPage;
  ViewSettings.viewPage = {false, false, false};
  form_->UpdateActionsAndMenus();
  const QPoint from(100, 100);
  MenuEntry(*areas, "Text Tracing Area")->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolPageT);
  Drag(from, from + QPoint(40, 20));  // 100 x 50 data units
  EXPECT_EQ(PrintSettings.tracingTextPage, (std::array<int32_t, 2>{text[0] + 100, text[1] + 50}));
  EXPECT_EQ(PrintSettings.tracingPage, tracing);
  // The area moved stays shown, and its command says so.
  EXPECT_TRUE(form_->Action(ActionId::ActionShowPageText)->isChecked());
  EXPECT_FALSE(form_->Action(ActionId::ActionShowPageTracing)->isChecked());

  MenuEntry(*areas, "Extended Tracing Area")->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolPageT);
  Drag(from, from + QPoint(-8, 0));
  EXPECT_EQ(ExtAnalysisSettings.tracingExtPage, (std::array<int32_t, 2>{ext[0] - 20, ext[1]}));
  EXPECT_EQ(PrintSettings.tracingTextPage, (std::array<int32_t, 2>{text[0] + 100, text[1] + 50}));
  EXPECT_EQ(PrintSettings.tracingPage, tracing);
}

// "Ruler Coordinates..." and "Flip Ruler" stand under "View Ruler" in the View menu and in
// the Ruler button's menu; "Digitized Dots" and "Lock on Objects" in the Digitizer's. The
// tools' own items in the Mouse Tool menu still choose the tools.
TEST_F(MainFormTools, TheRulersCommandsAreInTheViewMenuAndTheToolMenus)
{
  for (QMenu* menu : {form_->MenuView, ButtonMenu("ActionRuler")}) {
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(MenuEntry(*menu, "Ruler Coordinates..."), nullptr);
    EXPECT_NE(MenuEntry(*menu, "Flip Ruler"), nullptr);
  }
  QMenu* digitizer = ButtonMenu("ActionDig");
  ASSERT_NE(digitizer, nullptr);
  EXPECT_NE(MenuEntry(*digitizer, "Digitized Dots"), nullptr);
  EXPECT_NE(MenuEntry(*digitizer, "Lock on Objects"), nullptr);

  QMenu* mouseTools = form_->MenuTools->findChild<QMenu*>(QStringLiteral("MenuMouseTools"));
  ASSERT_NE(mouseTools, nullptr);
  for (const char* tool : {"Translate", "Ruler", "Digitizer"}) {
    QAction* item = MenuEntry(*mouseTools, tool);
    ASSERT_NE(item, nullptr) << tool;
    EXPECT_EQ(item->menu(), nullptr) << tool;
  }

  Ruler3DPoints = {10, 20, 30, 110, 120, 130};
  MenuEntry(*form_->MenuView, "Ruler Coordinates...")->trigger();
  ASSERT_TRUE(form_->RulerCoordsDlg->isVisible());
  const QString x1 = form_->RulerCoordsDlg->Edits[0]->text();
  const QString x2 = form_->RulerCoordsDlg->Edits[3]->text();
  EXPECT_NE(x1, x2);
  MenuEntry(*form_->MenuView, "Flip Ruler")->trigger();
  EXPECT_EQ(Ruler3DPoints, (std::array<float, 6>{110, 120, 130, 10, 20, 30}));
  EXPECT_EQ(form_->RulerCoordsDlg->Edits[0]->text(), x2);
  EXPECT_EQ(form_->RulerCoordsDlg->Edits[3]->text(), x1);
  form_->RulerCoordsDlg->hide();
}

// While a dataset is digitized its landmarks show as azure dots unless "Digitized Dots"
// is turned off.
TEST_F(MainFormTools, DigitizedDotsShowTheLandmarksWhileDigitizing)
{
  TXRay& d = AddDataset();
  d.Digitizing = true;
  form_->Display2D->ZoomCenterInDisplay(4000, 100, 100);
  const QPoint a = Device(100, 100);
  QAction* dots = MenuEntry(*ButtonMenu("ActionDig"), "Digitized Dots");
  ASSERT_NE(dots, nullptr);
  const auto pixelAtA = [&] {
    form_->DrawDisplay();
    return Box()->grab().toImage().pixel(a) & 0xFFFFFFu;
  };
  constexpr uint32_t azure = 0x007FFF;
  ASSERT_TRUE(dots->isChecked());
  EXPECT_EQ(pixelAtA(), azure);
  dots->trigger();
  EXPECT_FALSE(dots->isChecked());
  EXPECT_NE(pixelAtA(), azure);
  dots->trigger();
  EXPECT_EQ(pixelAtA(), azure);
}

// The image frame of the Orbit tool carries the rotation centre's round handle: white
// inside a black ring of 2 mm over the grey centre mark.
// The selection's handles show their pictures: the move handles a cross through their
// centre, the rotate handles a ring around an empty centre.
TEST_F(MainFormTools, SelectionHandlesShowTheirPictures)
{
  const auto picture = [this] {
    form_->DrawDisplay();
    return Box()->grab().toImage();
  };
  // The darkest grey from (dx0, dy0) to (dx1, dy1) pixels off a handle's centre.
  const auto darkest = [](const QImage& image, QPoint at, int dx0, int dy0, int dx1, int dy1) {
    int grey = 255;
    for (int dy = dy0; dy <= dy1; ++dy)
      for (int dx = dx0; dx <= dx1; ++dx)
        grey = std::min(grey, qGray(image.pixel(at.x() + dx, at.y() + dy)));
    return grey;
  };
  AddDataset();
  form_->Action(ActionId::ActionChooser)->trigger();
  form_->Action(ActionId::ActionSelectAll)->trigger();
  Tools().PlaceChooserMarkers();
  const QPoint move =
      Device(Tools().ChooserMarkers[1]->origin.x, Tools().ChooserMarkers[1]->origin.y);
  const QPoint rotate =
      Device(Tools().ChooserMarkers[5]->origin.x, Tools().ChooserMarkers[5]->origin.y);
  const QImage shown = picture();
  EXPECT_LT(darkest(shown, move, 0, 0, 0, 0), 100) << "the cross's centre";
  EXPECT_LT(darkest(shown, move, 0, -6, 0, -4), 100) << "its upright arm";
  EXPECT_GT(darkest(shown, rotate, -1, -1, 1, 1), 200) << "the ring's empty centre";
  EXPECT_LT(darkest(shown, rotate, 4, 0, 8, 0), 100) << "the ring";
}

TEST_F(MainFormTools, TheImageFrameDrawsItsRotationCentreHandle)
{
  AddImage();
  form_->Action(ActionId::ActionRotCenter)->trigger();
  const QPoint centre(200, 150);
  QTest::mouseClick(Box(), Qt::LeftButton, {}, centre);
  const auto picture = [this] {
    form_->DrawDisplay();
    return Box()->grab().toImage();
  };
  // The darkest grey along the row from the centre, between two distances in pixels.
  const auto darkest = [centre](const QImage& image, int from, int to) {
    int grey = 255;
    for (int dx = from; dx <= to; ++dx)
      grey = std::min(grey, qGray(image.pixel(centre.x() + dx, centre.y())));
    return grey;
  };
  // Without the frame the grey centre mark crosses there.
  EXPECT_LT(darkest(picture(), 0, 0), 255);
  form_->Action(ActionId::Action3DOrbit)->trigger();
  EXPECT_LT(darkest(picture(), 0, 0), 255) << "no frame while \"Object Widget\" is off";
  form_->Action(ActionId::ActionToggleMoveWidget)->trigger();
  ASSERT_TRUE(Tools().ImageTransformActive());
  const QImage framed = picture();
  EXPECT_EQ(framed.pixel(centre) & 0xFFFFFFu, 0xFFFFFFu) << "the handle's white face";
  // 20 data units are 8 pixels: the black ring, one pixel wide and smoothed across the
  // pixel edge it lies on, and beyond it the centre mark's arm in its grey, a pixel wide.
  EXPECT_LT(darkest(framed, 6, 10), 150);
  EXPECT_LT(darkest(framed, 11, 15), 255);
  EXPECT_GT(darkest(framed, 11, 15), 100);
}

// The measuring tools write their labels in the display font's face: the width of the
// ruler's label follows the face chosen as the faces' own widths of the text do.
TEST_F(MainFormTools, TheRulersLabelIsWrittenInTheDisplayFont)
{
  form_->Action(ActionId::ActionRuler)->trigger();
  const QPoint from(60, 200), to(260, 200);  // 200 pixels: "50.00 mm"
  // The label lies beyond the ruler's end, centred on its line; the width of its black ink
  // (the ruler itself is red).
  const auto labelWidth = [&](const char* face) {
    ViewSettings.font.name = face;
    QTest::mouseMove(Box(), from);
    QTest::mousePress(Box(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Box(), to);
    const QImage shot = Box()->grab().toImage();
    QTest::mouseRelease(Box(), Qt::LeftButton, {}, to);
    int left = shot.width(), right = -1;
    for (int y = to.y() - 25; y <= to.y() + 25; ++y)
      for (int x = to.x() + 2; x < shot.width(); ++x)
        if (const QColor c = shot.pixelColor(x, y); std::max({c.red(), c.green(), c.blue()}) < 128)
          left = std::min(left, x), right = std::max(right, x);
    return right - left + 1;
  };
  const char* mono = "DejaVu Sans Mono";
  const char* narrow = "Liberation Sans Narrow";
  const auto faceWidth = [](const char* face) {
    QFont font{QString::fromLatin1(face)};
    font.setPixelSize(18);  // the label's height: 1.4 times the window font's 13 pixels
    return QFontMetricsF(font).tightBoundingRect(QStringLiteral("50.00 mm")).width();
  };
  const double expected = faceWidth(mono) / faceWidth(narrow);
  ASSERT_GT(expected, 1.2) << "the two faces differ enough to tell apart";
  EXPECT_NEAR(double(labelWidth(mono)) / labelWidth(narrow), expected, 0.1 * expected);
}

// With "Clip Object" on, the middle button (as the Orbit tool) drags the edges of the
// selected image's clip box on the 2D display (whole pixels, never past the opposite
// edge); hovering moves nothing; with it off again the drag pans.
TEST_F(MainFormTools, TheMiddleButtonDragsAnEdgeOfTheShownClipBox)
{
  TRawImage& image = AddImage();
  image.clip = image.boundingCoords;
  ASSERT_DOUBLE_EQ(image.clip[1][0], 50);
  form_->Action(ActionId::ActionToggleClipBox)->trigger();
  form_->Action(ActionId::Action3DOrbit)->trigger();
  ASSERT_EQ(Current2DTool, 11);
  // Half a picture pixel inside the maximum-x edge, at mid-height: its handle.
  const QPoint edge = Device(100 + 10 * 49.5, 350);
  auto send = [this](QEvent::Type type, QPoint p, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(p), Box()->mapToGlobal(QPointF(p)), button, buttons, {});
    QApplication::sendEvent(Box(), &event);
  };
  send(QEvent::MouseMove, edge + QPoint(30, 20), Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Device(100 + 10 * 49.5, 350), edge) << "a hover panned the display";
  send(QEvent::MouseButtonPress, edge, Qt::MiddleButton, Qt::MiddleButton);
  // 100 data units (10 picture pixels) to the left.
  const QPoint left = Device(100 + 10 * 39.5, 350);
  send(QEvent::MouseMove, left, Qt::NoButton, Qt::MiddleButton);
  EXPECT_DOUBLE_EQ(image.clip[1][0], 40);
  EXPECT_EQ(Device(100 + 10 * 49.5, 350), edge) << "an edge drag panned the display";
  // Far past the minimum edge: it stops there.
  send(QEvent::MouseMove, Device(-400, 350), Qt::NoButton, Qt::MiddleButton);
  EXPECT_DOUBLE_EQ(image.clip[1][0], image.clip[0][0]);
  send(QEvent::MouseButtonRelease, Device(-400, 350), Qt::MiddleButton, Qt::NoButton);
  // Off the edges a drag moves no edge.
  const auto clip = image.clip;
  const QPoint inside = Device(300, 300);
  send(QEvent::MouseButtonPress, inside, Qt::MiddleButton, Qt::MiddleButton);
  send(QEvent::MouseMove, inside + QPoint(25, 0), Qt::NoButton, Qt::MiddleButton);
  send(QEvent::MouseButtonRelease, inside + QPoint(25, 0), Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(image.clip, clip);
  // "Clip Object" off: the same drag on the edge pans the display and leaves the box.
  form_->Action(ActionId::ActionToggleClipBox)->trigger();
  const QPoint edgeNow = Device(100 + 10 * 49.5, 350);
  send(QEvent::MouseMove, edgeNow, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, edgeNow, Qt::MiddleButton, Qt::MiddleButton);
  send(QEvent::MouseMove, edgeNow - QPoint(100, 0), Qt::NoButton, Qt::MiddleButton);
  send(QEvent::MouseButtonRelease, edgeNow - QPoint(100, 0), Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(image.clip, clip);
  EXPECT_NE(Device(100 + 10 * 49.5, 350), edgeNow) << "the drag did not pan";
}

// A cursor file typed into the options is the digitizer tool's cursor on the display;
// clearing the name brings the built-in cursor back.
TEST_F(MainFormTools, TheDigitizingCursorChosenInTheOptionsShowsOnTheDisplay)
{
  const std::string file = folder_.Str() + "/Red.cur";
  {
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(cursor_files::StaticCursor(1, 2));
  }
  AddDataset().Digitizing = true;
  form_->UpdateActionsAndMenus();
  form_->Action(ActionId::ActionOptionsDlg)->trigger();
  auto* options = form_->findChild<TQXOptions*>();
  ASSERT_NE(options, nullptr);
  auto* edit = options->findChild<QLineEdit*>(QStringLiteral("DigCurTxt"));
  ASSERT_NE(edit, nullptr);
  auto leave = [edit](const QString& text) {
    edit->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
  };
  leave(QString::fromStdString(file));
  EXPECT_EQ(GeneralSettings.digitizeCursor, file);
  form_->Action(ActionId::ActionDig)->trigger();
  ASSERT_EQ(Tools().Selection.Tool2D, toolDig);
  EXPECT_EQ(Box()->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(Box()->cursor().hotSpot(), QPoint(1, 2));

  leave(QString());
  EXPECT_EQ(GeneralSettings.digitizeCursor, "");
  form_->Action(ActionId::ActionNone)->trigger();
  form_->Action(ActionId::ActionDig)->trigger();
  EXPECT_EQ(Box()->cursor().shape(), Qt::CrossCursor);
  options->CancelBut->click();
}

}  // namespace
