// The 2D tools as the main window wires them: tool actions, Escape, the commit of
// movements and Resize to Ruler.

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/elements/area_protocol.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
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
    ResetShellLinks();
    ResetSettingsValues();
    saved_ = {SettingsFileName, LogFileName, UserDataFolder};
    UserDataFolder = folder_.Str() + "/user/";
    SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
    LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
    SettingsLink().ReadIniSettings = [] {};
    SettingsLink().WriteIniSettings = [](bool) {};
    DocumentLink().AskAndSave = [] { return true; };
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
    ResetShellGlobals();
    ResetShellLinks();
    ResetSettingsValues();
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
  TTools2D& Tools() { return form_->Tools2D().Tools(); }

  TempFolder folder_;
  std::array<std::string, 3> saved_;
  std::unique_ptr<NoGLMainForm> form_;
  std::unique_ptr<TXRayType> type_;
};

}  // namespace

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
  RulerViewOn = false;
  for (const Step& s : steps) {
    form_->Action(s.action)->trigger();
    EXPECT_EQ(Tools().Selection.Tool2D, s.tool) << s.action;
    EXPECT_EQ(Current2DTool, s.tool) << s.action;
    EXPECT_TRUE(form_->Action(s.checked)->isChecked()) << s.action;
  }
  EXPECT_TRUE(RulerViewOn) << "choosing the Ruler turns the ruler view on";
  EXPECT_TRUE(form_->ActionRulerView->isChecked());
}

TEST_F(MainFormTools, EscapeCancelsATranslateDragOnTheDisplay)
{
  TXRay& d = AddDataset();
  form_->Action("ActionTranslate")->trigger();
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

TEST_F(MainFormTools, ResizeToRulerNeedsAMeasurementAndASelectedObject)
{
  TXRay& d = AddDataset();
  Tools().RulerLength = 0;
  form_->Action("ActionObjectScaleToRuler")->trigger();  // no ruler yet: no dialog
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), 300);
  EXPECT_TRUE(form_->HasCommand("ActionObjectScaleToRuler"));
  EXPECT_TRUE(form_->HasCommand("ActionFlickerToggle"));
  EXPECT_TRUE(form_->HasCommand("ActionCheckerToggle"));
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
  form_->Action("ActionRotCenter")->trigger();
  const QPoint centre = device(100, 100);
  QTest::mouseClick(box, Qt::LeftButton, {}, centre);
  const TFloatPoint c = data(centre);
  EXPECT_EQ(Tools().RotationPt.x, c.x);
  EXPECT_EQ(Tools().RotationPt.y, c.y);

  form_->Action("ActionRotate")->trigger();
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
