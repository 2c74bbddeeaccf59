// The Dataset tool bar's analysis and superimposition lists as a user meets them: entries
// chosen in the real lists, what the current dataset then shows and keeps; the outline,
// axis plane and pivot actions registered beside them.

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/commands/movement_form.h"
#include "app/commands/patient_open.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/shell/status_panels.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/movement.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/pointcloud/point_cloud.h"
#include "platform/bitmap.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "stats/widgets/viewer/select_one_dlg.h"
#include "support/drop_down_width.h"
#include "support/menu_entry.h"

namespace {

// Opens the list, walks to the entry with the arrow keys (each step shows the entry under
// the cursor) and ends with the given key: Return chooses, Escape closes without choosing.
void WalkList(QComboBox& list, const QString& text, Qt::Key end)
{
  list.showPopup();
  QAbstractItemView* view = list.view();
  const int row = list.findText(text);
  ASSERT_GE(row, 0) << text.toStdString();
  while (view->currentIndex().row() < row) QTest::keyClick(view, Qt::Key_Down);
  while (view->currentIndex().row() > row) QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, end);
  ASSERT_FALSE(view->isVisible());
}

class MainFormTracingListsTest : public MainWindowTest {
protected:
  // The template of every element kind with a second analysis and a second
  // superimposition, centred on N instead of S.
  void SetUp() override
  {
    MainWindowTest::SetUp();
    ASSERT_TRUE(type_.ReadFromFile(MORVANE_TEST_DATA "/document/tracing/every_kind_template.qxrx"));
    ASSERT_EQ(type_.AddElement("Second", xrAnalysis).returnType, rtOK);
    ASSERT_EQ(type_.AddElement("On S-N at N", xrSupImp).returnType, rtOK);
    auto& atS = static_cast<TXRSupimp&>(*type_.FindElement("On S-N at S", xrSupImp));
    auto& atN = static_cast<TXRSupimp&>(*type_.FindElement("On S-N at N", xrSupImp));
    atN.CopyFrom(&atS);
    atN.SetRef(0, type_.DigPointAt(1));
    atN.SetRef(1, type_.DigPointAt(0));
    atN.SetRef(2, type_.DigPointAt(1));
    TOpenPatients& open = Form().OpenPatients();
    ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
    // The other dataset: S-N twice as long as the current one's and turned upright.
    other_ = NewDataset({{{110, 120}, {110, 220}}});
    current_ = NewDataset({{{10, 20}, {60, 20}}});
  }
  void TearDown() override
  {
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    MainWindowTest::TearDown();
  }
  // A dataset of the template with S and N where given, made current.
  TXRay* NewDataset(const std::array<std::array<double, 2>, 2>& sn)
  {
    TOpenPatients& open = Form().OpenPatients();
    auto* d = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
    d->xRType = &type_;
    d->InitializeType();
    d->Initialize();
    for (size_t i = 0; i < 2; ++i) d->Points.at(i)->SetXYZ(sn[i][0], sn[i][1], 0);
    MakeCurrent(*d);
    return d;
  }
  void MakeCurrent(TXRay& dataset)
  {
    TOpenPatients& open = Form().OpenPatients();
    open.SetSelected(open.CurrentPatient, &dataset);
    open.SetCurrent(&dataset);
  }
  static std::array<double, 2> S(const TXRay& d)
  {
    return {d.Points[0]->GetX(), d.Points[0]->GetY()};
  }

  TXRayType type_;
  TXRay* other_ = nullptr;
  TXRay* current_ = nullptr;
};

// The analysis switch sits beside the analysis list: a click shows or hides the analyses,
// and its arrow drops the analysis modes; the mode picked there is checked and in force.
TEST_F(MainFormTracingListsTest, TheAnalysisButtonSwitchesAnalysesAndDropsTheModes)
{
  auto* button = Form().ToolBarDataset->findChild<QToolButton*>("ToolButtonAnalysis");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(button->isEnabled());
  const bool shown = GeneralSettings.analysisOn;
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 4, button->height() / 2));
  EXPECT_EQ(GeneralSettings.analysisOn, !shown);
  EXPECT_EQ(Form().Action(ActionId::ActionAnalysisToggle)->isChecked(), !shown);

  Form().Action(ActionId::ActionAnalModeCurrent)->trigger();
  ASSERT_EQ(GeneralSettings.analysisMode, 0);
  QStringList captions;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    opened = menu != nullptr && menu == Form().PopupMenuAnalysis;
    if (!opened) {
      if (menu) menu->close();
      return;
    }
    for (QAction* item : menu->actions()) captions << item->text();
    QAction* compare = MenuEntry(*menu, QStringLiteral("Comparative"));
    ASSERT_NE(compare, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(compare).center());
  });
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
  ASSERT_TRUE(opened);
  EXPECT_EQ(captions, (QStringList{"Current Only", "Comparative", "All"}));
  EXPECT_EQ(GeneralSettings.analysisMode, 1);
  EXPECT_TRUE(Form().Action(ActionId::ActionAnalModeCompare)->isChecked());
  EXPECT_FALSE(Form().Action(ActionId::ActionAnalModeCurrent)->isChecked());
  EXPECT_EQ(GeneralSettings.analysisOn, !shown) << "picking a mode leaves the switch alone";
}

TEST_F(MainFormTracingListsTest, TheChosenAnalysisIsShownAndKeptByItsDataset)
{
  QComboBox& list = *Form().AnalysisCB;
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.currentText(), "Basic");
  Form().Action(ActionId::ActionAnalysisToggle)->trigger();  // analyses hidden
  ASSERT_FALSE(GeneralSettings.analysisOn);

  // Moving through the open list shows each analysis; closing it without a choice goes
  // back to the list's own and leaves analyses hidden.
  WalkList(list, "Second", Qt::Key_Escape);
  EXPECT_EQ(current_->currentAnalysis->name, "Basic");
  EXPECT_FALSE(GeneralSettings.analysisOn);

  // Choosing an analysis makes it the dataset's and shows analyses.
  WalkList(list, "Second", Qt::Key_Return);
  ASSERT_NE(current_->currentAnalysis, nullptr);
  EXPECT_EQ(current_->currentAnalysis->name, "Second");
  EXPECT_TRUE(GeneralSettings.analysisOn);
  EXPECT_TRUE(Form().Action(ActionId::ActionAnalysisToggle)->isChecked());

  // Each dataset keeps its own: the list follows the current one.
  MakeCurrent(*other_);
  EXPECT_EQ(list.currentText(), "Basic");
  EXPECT_EQ(other_->currentAnalysis->name, "Basic");
  MakeCurrent(*current_);
  EXPECT_EQ(list.currentText(), "Second");
}

// "Select All" and "Select None" of the tracing name the selection in the status bar.
TEST_F(MainFormTracingListsTest, SelectAllAndNoneNameTheSelectionInTheStatusBar)
{
  Form().UpdateActionsAndMenus();
  Form().Action(ActionId::ActionSelectAll)->trigger();
  EXPECT_GT(current_->currentArea.size(), 1u);
  EXPECT_EQ(Form().TheStatusBar->Panels.at(1)->text(), QStringLiteral("Multiple Selection"));
  EXPECT_TRUE(other_->currentArea.empty()) << "only the current dataset";
  Form().Action(ActionId::ActionSelectNone)->trigger();
  EXPECT_TRUE(current_->currentArea.empty());
  EXPECT_EQ(Form().TheStatusBar->Panels.at(1)->text(), QString());
}

// With Select / Move, resting the mouse on a measurement's value shows its hint and draws
// how it is measured: S-N, a distance, as a red line from S to N over the picture, framed
// text. Off it the hint goes and the picture is as it was.
TEST_F(MainFormTracingListsTest, HoveringAMeasurementsValueShowsItsHint)
{
  ASSERT_TRUE(GeneralSettings.analysisOn);
  ASSERT_TRUE(ViewSettings.variableHints);
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  Form().Action(ActionId::ActionChooser)->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  QApplication::processEvents();
  Form().Tools2D().ComposeNow();  // the values' places as the display now shows them
  auto* sn = dynamic_cast<TXRVariable*>(type_.FindElement("S-N", xrVariable));
  ASSERT_NE(sn, nullptr);
  ASSERT_LT(sn->textRect.Left, sn->textRect.Right) << "the value is drawn";
  QWidget* box = Form().Display2D->PaintBox();
  Form().Display2D->SetMapping();
  const TFloatPoint at =
      Form().Display2D->Mapping().DataToDevice((sn->textRect.Left + sn->textRect.Right) / 2.0,
                                               (sn->textRect.Top + sn->textRect.Bottom) / 2.0);
  const Bitmap composed = Form().Display2D->DisplayBitmap();
  // Of the points along S-N, those the hint turned red.
  const auto redAlongSN = [&] {
    const QImage shown = box->grab().toImage();
    const TFloatPoint s = Form().Display2D->Mapping().DataToDevice(10, 20);
    const TFloatPoint n = Form().Display2D->Mapping().DataToDevice(60, 20);
    int red = 0;
    for (int i = 1; i < 20; ++i) {
      const int x = int(std::lround(s.x + (n.x - s.x) * i / 20));
      const int y = int(std::lround(s.y + (n.y - s.y) * i / 20));
      const QRgb c = shown.pixel(x, y);
      red += (c & 0xFFFFFF) != (composed.Pixel(x, y) & 0xFFFFFF) && qRed(c) > 200 &&
             qGreen(c) < 60 && qBlue(c) < 60;
    }
    return red;
  };
  ASSERT_EQ(redAlongSN(), 0);
  QTest::mouseMove(box, QPoint(int(std::lround(at.x)), int(std::lround(at.y))));
  const std::string hint = Form().Tools2D().DisplayHint();
  EXPECT_FALSE(hint.empty());
  EXPECT_EQ(hint, sn->HintText(current_));
  // The tip shows the whole hint but its closing "|", and the status bar nothing of it.
  ASSERT_EQ(hint.back(), '|');
  EXPECT_EQ(QToolTip::text().toStdString(), hint.substr(0, hint.size() - 1));
  EXPECT_EQ(box->statusTip(), QString());
  EXPECT_GE(redAlongSN(), 15) << "the distance drawn in red";
  QTest::mouseMove(box, QPoint(box->width() - 3, box->height() - 3));
  EXPECT_EQ(Form().Tools2D().DisplayHint(), "");
  EXPECT_EQ(redAlongSN(), 0);

  // With the analysis hidden its values are not there to hover.
  Form().Action(ActionId::ActionAnalysisToggle)->trigger();
  ASSERT_FALSE(GeneralSettings.analysisOn);
  QApplication::processEvents();
  QTest::mouseMove(box, QPoint(int(std::lround(at.x)), int(std::lround(at.y))));
  EXPECT_EQ(Form().Tools2D().DisplayHint(), "");
  Form().Action(ActionId::ActionAnalysisToggle)->trigger();
}

// However narrow the side panel, both selectors drop as wide as their longest name.
TEST_F(MainFormTracingListsTest, TheSelectorsDropToTheirLongestName)
{
  for (QComboBox* list : {Form().AnalysisCB, Form().SupimpCB}) {
    SCOPED_TRACE(list->objectName().toStdString());
    ExpectDropsToLongestItem(*list, 12);
  }
}

TEST_F(MainFormTracingListsTest, SuperimposeOnCurrentUsesTheSuperimpositionOfTheList)
{
  QComboBox& list = *Form().SupimpCB;
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.currentText(), "On S-N at S");

  // Chosen in the list, it runs at once, centred on N: S does not land on S.
  WalkList(list, "On S-N at N", Qt::Key_Return);
  const std::array<double, 2> atN = S(*other_);
  EXPECT_NE(atN, S(*current_));
  EXPECT_NE(atN, (std::array<double, 2>{110, 120}));

  // "Superimpose on Current" keeps to the list's choice.
  other_->Points[0]->SetXYZ(110, 120, 0);
  other_->Points[1]->SetXYZ(110, 220, 0);
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(list.currentText(), "On S-N at N");
  Form().Action(ActionId::ActionSuperimpose)->trigger();
  EXPECT_NEAR(S(*other_)[0], atN[0], 1e-6);
  EXPECT_NEAR(S(*other_)[1], atN[1], 1e-6);

  // The first one puts S onto S.
  WalkList(list, "On S-N at S", Qt::Key_Return);
  EXPECT_NEAR(S(*other_)[0], 10, 1e-6);
  EXPECT_NEAR(S(*other_)[1], 20, 1e-6);
}

// In the 2D display the entry under the cursor of the open superimposition list is drawn
// over the shown picture only: the composed picture stays as it was and comes back when
// the list closes. A hidden dataset shows no highlight.
TEST_F(MainFormTracingListsTest, TheHighlightedSuperimpositionIsDrawnOverThe2DPicture)
{
  // S and N away from the display's edges, so that their names show whole.
  current_->Points[0]->SetXYZ(200, 200, 0);
  current_->Points[1]->SetXYZ(400, 200, 0);
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  QApplication::processEvents();
  Form().Tools2D().ComposeNow();
  QWidget* box = Form().Display2D->PaintBox();
  const Bitmap composed = Form().Display2D->DisplayBitmap();
  const auto differing = [&](const Bitmap& from) {
    const QImage shown = box->grab().toImage();
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        n += (shown.pixel(x, y) & 0xFFFFFF) != (from.Pixel(x, y) & 0xFFFFFF);
    return n;
  };
  ASSERT_EQ(differing(composed), 0);

  QComboBox& list = *Form().SupimpCB;
  list.showPopup();
  QAbstractItemView* view = list.view();
  QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(view->currentIndex().row(), 1);
  EXPECT_GT(differing(composed), 20) << "the superimposition's points drawn highlighted";
  // The points' names are written in black at a character height of 18 screen pixels: a
  // capital of the sans-serif faces stands about 13 pixels high. The name S is measured in
  // the columns where its lowest row has ink, right of its point's ringed marker.
  {
    const QImage shown = box->grab().toImage();
    const auto ink = [&](int x, int y) {
      const QRgb c = shown.pixel(x, y);
      return (c & 0xFFFFFF) != (composed.Pixel(x, y) & 0xFFFFFF) && qRed(c) < 80 &&
             qGreen(c) < 80 && qBlue(c) < 80 && std::abs(qRed(c) - qBlue(c)) < 16;
    };
    int bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (ink(x, y)) bottom = y;
    ASSERT_GE(bottom, 0);
    int first = 0;
    while (first < shown.width() && !ink(first, bottom)) ++first;
    int top = bottom;
    for (int x = first; x < shown.width() && ink(x, bottom); ++x)
      for (int y = std::max(0, bottom - 24); y < top; ++y)
        if (ink(x, y)) top = y;
    EXPECT_GE(bottom - top + 1, 11);
    EXPECT_LE(bottom - top + 1, 16);
  }
  EXPECT_EQ(differing(Form().Display2D->DisplayBitmap()), differing(composed))
      << "the composed picture is not changed";
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(differing(composed), 0) << "the close-up shows the picture again";
  EXPECT_EQ(list.currentIndex(), 0);

  current_->SetVisible(false);
  Form().Tools2D().ComposeNow();
  const Bitmap hidden = Form().Display2D->DisplayBitmap();
  list.showPopup();
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(differing(hidden), 0);
  QTest::keyClick(list.view(), Qt::Key_Escape);
}

// With "Superimpose on Current" disabled (the current dataset hidden) a choice in the list
// only changes the list.
TEST_F(MainFormTracingListsTest, AChoiceWhileSuperimposingIsDisabledOnlyChangesTheList)
{
  current_->SetVisible(false);
  Form().UpdateActionsAndMenus();
  ASSERT_FALSE(Form().Action(ActionId::ActionSuperimpose)->isEnabled());
  WalkList(*Form().SupimpCB, "On S-N at N", Qt::Key_Return);
  EXPECT_EQ(Form().SupimpCB->currentText(), "On S-N at N");
  EXPECT_EQ(S(*other_), (std::array<double, 2>{110, 120}));
}

// "Orientate..." lists the template's orientations in the one-choice dialog: Cancel leaves
// the dataset, a double click on an orientation applies it.
TEST_F(MainFormTracingListsTest, OrientateSelectChoosesFromTheTemplatesOrientations)
{
  MakeCurrent(*other_);  // S-N upright, 100 long
  for (bool choose : {false, true}) {
    SCOPED_TRACE(choose);
    QStringList offered;
    QString label;
    WhenModalShown([&](QWidget* dialog) {
      auto* select = qobject_cast<TSelectOneDlg*>(dialog);
      if (!select) {
        ADD_FAILURE() << "not the one-choice dialog";
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return;
      }
      label = select->Label1->text();
      for (int i = 0; i < select->ListBox1->count(); ++i)
        offered << select->ListBox1->item(i)->text();
      if (!choose) {
        select->CancelBut->click();
        return;
      }
      QListWidgetItem* item = select->ListBox1->item(0);
      const QRect cell = select->ListBox1->visualItemRect(item);
      QTest::mouseClick(select->ListBox1->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(select->ListBox1->viewport(), Qt::LeftButton, {}, cell.center());
      if (select->isVisible()) {
        ADD_FAILURE() << "the double click did not choose";
        select->reject();
      }
    });
    Form().Action(ActionId::ActionOrientateSelect)->trigger();
    EXPECT_EQ(label, "Select Orientation:");
    EXPECT_EQ(offered, QStringList{"S-N horizontal"});
    const double dy = other_->Points[1]->GetY() - other_->Points[0]->GetY();
    const double dx = other_->Points[1]->GetX() - other_->Points[0]->GetX();
    if (choose) {
      EXPECT_NEAR(dy, 0, 1e-6);
      EXPECT_NEAR(std::abs(dx), 100, 1e-6);
    } else {
      EXPECT_NEAR(dy, 100, 1e-9);
      EXPECT_NEAR(dx, 0, 1e-9);
    }
  }
}

// The orientation button's menu of the Dataset tool bar, built at each opening: a title and
// the orientations that move the tracing (never those aligning to the image); a click on
// one orientates the current dataset; without such an orientation one disabled line says so.
TEST_F(MainFormTracingListsTest, TheOrientationMenuOffersTheTemplatesOrientationsAndAppliesOne)
{
  constexpr int AlignToImage = 5;
  ASSERT_EQ(type_.AddElement("To image", xrOrient).returnType, rtOK);
  static_cast<TXROrient&>(*type_.FindElement("To image", xrOrient)).SetKind(AlignToImage);
  MakeCurrent(*other_);  // S-N upright, 100 long
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuOrientations"));
  ASSERT_NE(menu, nullptr);
  const auto open = [menu] {
    menu->popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    QStringList lines;
    for (QAction* item : menu->actions())
      lines << (item->isSeparator() ? "[" + item->text() + "]" : item->text());
    return lines.join(" | ").toStdString();
  };

  EXPECT_EQ(open(), "[Orientations:] | S-N horizontal");
  QAction* item = menu->actions().at(1);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
  EXPECT_NEAR(other_->Points[1]->GetY() - other_->Points[0]->GetY(), 0, 1e-6);
  EXPECT_NEAR(std::abs(other_->Points[1]->GetX() - other_->Points[0]->GetX()), 100, 1e-6);

  ASSERT_EQ(type_.DeleteElement("S-N horizontal", type_.Orients).returnType, rtOK);
  EXPECT_EQ(open(), "No Orientations are available.");
  EXPECT_FALSE(menu->actions().at(0)->isEnabled());
  menu->close();
}

// The Area Select outline's Clear (twice: the second keeps the first outline) and Previous
// (again after another Clear), an axis plane and the pivot moved to the viewing centre,
// from the window's actions.
TEST_F(MainWindowTest, OutlineAxisPlaneAndPivotActionsChangeWhatTheyName)
{
  const std::vector<vector3> drawn{{1, 2, 0}, {3, 4, 0}, {5, 1, 0}};
  AreaOutline = drawn;
  Form().Action(ActionId::ActionAreaSelectClear)->trigger();
  EXPECT_TRUE(AreaOutline.empty());
  EXPECT_EQ(PreviousAreaOutline, drawn);
  Form().Action(ActionId::ActionAreaSelectClear)->trigger();
  EXPECT_EQ(PreviousAreaOutline, drawn) << "clearing an empty outline keeps the previous one";
  for (int round = 0; round < 2; ++round) {
    Form().Action(ActionId::ActionAreaSelectPrevious)->trigger();
    EXPECT_EQ(AreaOutline, drawn) << round;
    EXPECT_EQ(PreviousAreaOutline, drawn) << round;
    if (round == 0) Form().Action(ActionId::ActionAreaSelectClear)->trigger();
  }

  QAction* plane = Form().Action(ActionId::ActionAxisPlaneY);
  const bool shown = View3DSettings.axisPlanes[1];
  plane->trigger();
  EXPECT_EQ(View3DSettings.axisPlanes[1], !shown);
  EXPECT_EQ(plane->isChecked(), !shown);
  plane->trigger();
  EXPECT_EQ(View3DSettings.axisPlanes[1], shown);

  PivotPoint = {-7, -8, -9};
  Form().Action(ActionId::ActionPivotSetTarget)->trigger();
  const vector3& target = Form().View3D().Camera().cameraPos.pos;
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(PivotPoint[i], double(target[i])) << i;
  ResetTracingState();
}

// View > "Show Print Area" holds the three 2D page areas and the 3D printer box; the box's
// entry switches its drawing and its check mark.
TEST_F(MainWindowTest, ShowPrintAreaHoldsThePageAreasAndThe3DPrinterBox)
{
  auto* view = Form().findChild<QMenu*>(QStringLiteral("MenuView"));
  ASSERT_NE(view, nullptr);
  auto* areas = view->findChild<QMenu*>(QStringLiteral("MenuShowPrintArea"));
  ASSERT_NE(areas, nullptr);
  EXPECT_TRUE(view->actions().contains(areas->menuAction()));
  EXPECT_EQ(areas->title(), QStringLiteral("Show Print Area"));
  QStringList captions;
  for (const QAction* item : areas->actions()) captions << item->text();
  EXPECT_EQ(captions, QStringList({"Tracing Area 2D", "Text Tracing Area 2D",
                                   "Extended Tracing Area 2D", "3D Printer Box"}));

  QAction* box = MenuEntry(*areas, QStringLiteral("3D Printer Box"));
  ASSERT_NE(box, nullptr);
  const bool drawn = PrinterBoxSettings.drawPrinterBox;
  EXPECT_EQ(box->isChecked(), drawn);
  box->trigger();
  EXPECT_EQ(PrinterBoxSettings.drawPrinterBox, !drawn);
  EXPECT_EQ(box->isChecked(), !drawn);
  box->trigger();
  EXPECT_EQ(PrinterBoxSettings.drawPrinterBox, drawn);
  EXPECT_EQ(box->isChecked(), drawn);
}

// The pivot commands follow the pivot switches in the Object menu's "Transform..."; each
// runs from its entry there: the pivot back to the world axes at its place, onto the
// selected object (its rotation and origin, not its scale), onto the rotation axis and to
// the viewing centre. "Curve Icons in 2D" of the View menu switches the curve handles.
TEST_F(MainWindowTest, PivotAndCurveIconEntriesRunTheirCommandsFromTheMenus)
{
  auto* transform = Form().findChild<QMenu*>(QStringLiteral("MenuTransform"));
  ASSERT_NE(transform, nullptr);
  QStringList pivots;
  bool below = false;
  for (QAction* a : transform->actions()) {
    below = below || a->text() == QStringLiteral("Pivot Zooms with View");
    if (below && !a->isSeparator()) pivots << a->text();
  }
  EXPECT_EQ(pivots, (QStringList{"Pivot Zooms with View", "Pivot to Origin",
                                 "Pivot to Object Origin", "Pivot to Object Centre",
                                 "Pivot to Rotation Axis", "Pivot to Viewing Centre"}));

  auto cloud = std::make_unique<TPointCloud>();
  cloud->theMatrix = MatrixIdentity4x4D();
  for (size_t k : {0u, 5u, 10u}) cloud->theMatrix[k] = 2;
  cloud->theMatrix[12] = 5;
  cloud->theMatrix[13] = 6;
  cloud->theMatrix[14] = 7;
  TPointCloud* record = cloud.get();
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* owner = patient.get();
  owner->InsertChildLastPos(std::move(cloud));
  ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, patient));
  Form().OpenPatients().SetSelected(owner, record);

  PivotPoint = {1, 2, 3};
  MenuEntry(*transform, QStringLiteral("Pivot to Object Origin"))->trigger();
  TMatrix4d expected = MatrixIdentity4x4D();
  expected[12] = 5;
  expected[13] = 6;
  expected[14] = 7;
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(GizmoMatrix[i], expected[i], 1e-9) << i;
  EXPECT_EQ(PivotPoint, (vectord3{1, 2, 3})) << "the origin command leaves the point";
  MenuEntry(*transform, QStringLiteral("Pivot to Origin"))->trigger();
  EXPECT_EQ(GizmoMatrix, MatrixIdentity4x4D());
  EXPECT_EQ(PivotPoint, (vectord3{1, 2, 3}));

  const vector3 centre = RotationCentre3D, axisPoint = RotationAxisPt3D;
  RotationCentre3D = {0, 0, 0};
  RotationAxisPt3D = {0, 10, 0};
  MenuEntry(*transform, QStringLiteral("Pivot to Rotation Axis"))->trigger();
  const vectord3 x = MatrixTransformDirection3D({1, 0, 0}, GizmoMatrix);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(x[k], k == 1 ? 1 : 0, 1e-9) << k;
    EXPECT_NEAR(PivotPoint[k], k == 1 ? 5 : 0, 1e-9) << k;
  }
  MenuEntry(*transform, QStringLiteral("Pivot to Viewing Centre"))->trigger();
  const vector3& target = Form().View3D().Camera().cameraPos.pos;
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(PivotPoint[k], double(target[k])) << k;

  auto* view = Form().findChild<QMenu*>(QStringLiteral("MenuView"));
  ASSERT_NE(view, nullptr);
  QAction* icons = MenuEntry(*view, QStringLiteral("Curve Icons in 2D"));
  ASSERT_NE(icons, nullptr);
  const bool shown = CurveIconsIn2D;
  EXPECT_EQ(icons->isChecked(), shown);
  icons->trigger();
  EXPECT_EQ(CurveIconsIn2D, !shown);
  EXPECT_EQ(icons->isChecked(), !shown);
  icons->trigger();
  EXPECT_EQ(CurveIconsIn2D, shown);
  RotationCentre3D = centre;
  RotationAxisPt3D = axisPoint;
  ResetTracingState();
}

// "Original Area", "Current Area" and "Movement: Compile" of the Object menu are the
// movements window's own switches: its check marks and status panels follow them, and the
// menu's check marks follow a change made in that window. "Selected Area of Locked
// Dataset" of the Move menu switches the same option as the window's entry.
TEST_F(MainWindowTest, MovementSwitchesOfTheObjectMenuRunTheMovementsWindowsOwn)
{
  auto* object = Form().findChild<QMenu*>(QStringLiteral("MenuObject"));
  ASSERT_NE(object, nullptr);
  QAction* original = MenuEntry(*object, QStringLiteral("Original Area"));
  QAction* current = MenuEntry(*object, QStringLiteral("Current Area"));
  QAction* compile = MenuEntry(*object, QStringLiteral("Movement: Compile"));
  ASSERT_TRUE(original && current && compile);
  Form().Action(ActionId::ActionShowMovementWin)->trigger();
  TMovementForm& movements = Form().MovementWindow();
  ASSERT_TRUE(MoveOriginalAreas && CompileMovements);

  current->trigger();
  EXPECT_FALSE(MoveOriginalAreas);
  EXPECT_EQ(movements.PanelMoveOriginal->text(), " Move Current");
  EXPECT_TRUE(movements.ActionMoveCurrent->isChecked());
  EXPECT_FALSE(movements.ActionMoveOriginal->isChecked());
  EXPECT_TRUE(current->isChecked());
  EXPECT_FALSE(original->isChecked());

  compile->trigger();
  EXPECT_FALSE(CompileMovements);
  EXPECT_EQ(movements.PanelCompile->text(), " Compile Off");
  EXPECT_FALSE(movements.ActionMCompile->isChecked());
  EXPECT_FALSE(compile->isChecked());

  original->trigger();
  compile->trigger();
  EXPECT_TRUE(MoveOriginalAreas);
  EXPECT_TRUE(CompileMovements);
  EXPECT_EQ(movements.PanelMoveOriginal->text(), " Move Original");
  EXPECT_EQ(movements.PanelCompile->text(), " Compile On");
  EXPECT_TRUE(movements.ActionMoveOriginal->isChecked());
  EXPECT_TRUE(compile->isChecked());

  movements.ActionMoveCurrent->trigger();
  Form().UpdateActionsAndMenus();
  EXPECT_TRUE(current->isChecked()) << "the menu shows the window's choice";
  movements.ActionMoveOriginal->trigger();

  // "Selected Area of Locked Dataset" of the Options > Move menu likewise.
  QMenu* move = nullptr;
  for (QMenu* m : Form().findChildren<QMenu*>(QStringLiteral("MenuMove")))
    if (!movements.isAncestorOf(m)) move = m;
  ASSERT_NE(move, nullptr);
  QAction* locked = MenuEntry(*move, QStringLiteral("Selected Area of Locked Dataset"));
  ASSERT_NE(locked, nullptr);
  const bool before = LockedDatasetSelectedArea;
  locked->trigger();
  EXPECT_NE(LockedDatasetSelectedArea, before);
  EXPECT_EQ(movements.ActionDatasetLockMove->isChecked(), !before);
  EXPECT_EQ(locked->isChecked(), !before);
  movements.ActionDatasetLockMove->trigger();
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(LockedDatasetSelectedArea, before);
  EXPECT_EQ(locked->isChecked(), before);
  movements.close();
}

// "Get Remaining Coordinates via TPS Warping..." from the Dataset menu: the real dialog
// chooses the source and the modes. Four landmarks of the current dataset are the
// reference's moved by (7, -3); the fifth, missing, lands where the warp carries the
// chosen source's fifth: the reference's (off the affine pattern by 30 in y) or the
// template's default. Each run is one step that the movements window undoes.
class MainFormTpsWarpTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    type_.name = "Warp";
    const std::array<std::array<double, 2>, 5> defaults{
        {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 50}}};
    for (size_t i = 0; i < defaults.size(); ++i) {
      ASSERT_EQ(type_.AddElement("L" + std::to_string(i), xrDigPoint).returnType, rtOK);
      type_.DigPointAt(i)->SetXYZ(defaults[i][0], defaults[i][1], 0);
    }
    type_.RebuildWorkingCopies();
    TOpenPatients& open = Form().OpenPatients();
    ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
    std::array<std::array<double, 2>, 5> ref;
    for (size_t i = 0; i < ref.size(); ++i) ref[i] = {defaults[i][0] + 200, defaults[i][1]};
    ref[4][1] += 30;
    reference_ = NewDataset(ref, 5);
    Form().Action(ActionId::ActionSetRef)->trigger();
    ASSERT_EQ(open.theReference(), reference_);
    for (auto& p : ref) p = {p[0] + 7, p[1] - 3};
    current_ = NewDataset(ref, 4);
  }
  void TearDown() override
  {
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    MainWindowTest::TearDown();
  }
  // A dataset of the template, made current, with its first `valid` landmarks placed.
  TXRay* NewDataset(const std::array<std::array<double, 2>, 5>& at, size_t valid)
  {
    TOpenPatients& open = Form().OpenPatients();
    auto* d = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
    d->xRType = &type_;
    d->InitializeType();
    d->Initialize();
    for (size_t i = 0; i < valid; ++i) d->Points.at(i)->SetXYZ(at[i][0], at[i][1], 0);
    open.SetSelected(open.CurrentPatient, d);
    open.SetCurrent(d);
    Form().UpdateActionsAndMenus();
    return d;
  }
  // Picks the radio buttons captioned so in the dialog's groups, then OK or Cancel.
  static void Answer(std::vector<std::pair<const char*, const char*>> picks, bool ok)
  {
    WhenModalShown([picks, ok](QWidget* dialog) {
      for (auto [group, caption] : picks)
        for (QRadioButton* b : dialog->findChild<QGroupBox*>(group)->findChildren<QRadioButton*>())
          if (b->text() == caption) b->click();
      dialog->findChild<QDialogButtonBox*>()
          ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
          ->click();
    });
  }

  TXRayType type_;
  TXRay* reference_ = nullptr;
  TXRay* current_ = nullptr;
};

TEST_F(MainFormTpsWarpTest, TheMenuCommandPlacesTheMissingLandmarkFromTheChosenSource)
{
  auto* coordinates = Form().findChild<QMenu*>(QStringLiteral("MenuCoordinates"));
  ASSERT_NE(coordinates, nullptr);
  QAction* command =
      MenuEntry(*coordinates, QStringLiteral("Get Remaining Coordinates via TPS Warping..."));
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(command->isEnabled());
  TXRPoint& missing = *current_->Points[4];

  Answer({{"SourceRG", "Reference"}, {"FixedRG", "Points"}, {"AffectRG", "Points"}}, false);
  command->trigger();
  EXPECT_FALSE(missing.GetValid()) << "Cancel changes nothing";
  EXPECT_TRUE(current_->TotalUndo.empty());

  const struct {
    const char* source;
    std::array<double, 2> placed;
  } cases[] = {{"Reference", {257, 77}}, {"Template", {257, 47}}};
  Form().Action(ActionId::ActionShowMovementWin)->trigger();
  TMovementForm& movements = Form().MovementWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Answer({{"SourceRG", c.source}, {"FixedRG", "Points"}, {"AffectRG", "Points"}}, true);
    command->trigger();
    ASSERT_TRUE(missing.GetValid());
    EXPECT_NEAR(missing.GetX(), c.placed[0], 1e-9);
    EXPECT_NEAR(missing.GetY(), c.placed[1], 1e-9);
    EXPECT_EQ(missing.GetZ(), 0);
    EXPECT_EQ(current_->Points[0]->GetX(), 207) << "valid landmarks stay";
    ASSERT_EQ(current_->TotalUndo.size(), 1u);
    movements.ActionUndo->trigger();
    EXPECT_FALSE(missing.GetValid());
  }
  movements.close();
}

}  // namespace
