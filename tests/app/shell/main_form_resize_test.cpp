// "Resize..." and "Select Area" as the main window runs them: the dialogs are answered
// once shown, and every resize is one undo step.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/commands/scale_dialogs.h"
#include "app/commands/select_area_dialog.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/shell/shell_steps.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/modal_driver.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "math/geometry/matrix_ops.h"

namespace {

// Drives the main window's resize, ruler and area commands on a dataset, image or generic record.
// A test builds its record through AddDataset or Select, which place it under one shared patient
// and select it. An answer is then queued with WhenModalShown and the action triggered. The answer
// runs while the dialog is up, so the checks after the trigger see the finished command.
// Coordinates, matrices, the undo list and the dirty flags are then read from the record itself.
class MainFormResize : public MainWindowTest {
protected:
  // Datasets hold a raw pointer to type_, which is destroyed with the fixture after TearDown. The
  // patients that own them are therefore removed here first, from slot 0 until it is empty.
  void TearDown() override
  {
    TOpenPatients& patients = Form().OpenPatients();
    while (TQXPatient* p = patients.Slot(0)) patients.RemovePatient(p);
    MainWindowTest::TearDown();
  }
  // Creates the patient on first use, so records added in one test share it. The raw pointer is
  // read before PlacePatient, which receives the owning pointer itself and can empty it.
  TQXPatient& Patient()
  {
    if (!patient_) {
      auto patient = std::make_unique<TQXPatient>();
      patient_ = patient.get();
      Form().OpenPatients().PlacePatient(0, patient);
    }
    return *patient_;
  }
  // A current, selected dataset of landmarks A, B and C at these places (C not
  // digitized), with the areas "lower", "Back" and "front" and the curve "Arc".
  TXRay& AddDataset(double ax, double bx)
  {
    // Call this once per test: a second call would destroy the template to which the first dataset
    // still points.
    type_ = std::make_unique<TXRayType>();
    // This order fixes the indices: Points[0] is B, Points[1] is "a" and Points[2] is C, so bx
    // goes to index 0 and ax to index 1. The unsorted names in mixed case also give the area
    // dialog something to sort.
    for (const char* name : {"B", "a", "C"}) type_->AddElement(name, xrDigPoint);
    type_->AddElement("Arc", xrDigSnake);
    for (const char* name : {"lower", "Back", "front"}) type_->AddElement(name, xrArea);
    type_->RebuildWorkingCopies();
    auto d = std::make_unique<TXRay>();
    d->xRType = type_.get();
    d->InitializeType();
    d->Points[0]->SetXYZ(bx, 100, 0);
    d->Points[1]->SetXYZ(ax, 40, 0);
    // The reference stays valid after the move below, because only ownership of the heap object
    // changes hands.
    TXRay& dataset = *d;
    Patient().InsertChildToChildren(std::move(d), 0);
    Form().OpenPatients().SetCurrent(&dataset);
    Form().OpenPatients().SetSelected(patient_, &dataset);
    // A disabled QAction ignores trigger(), so the actions are brought up to date once the
    // selection is made.
    Form().UpdateActionsAndMenus();
    return dataset;
  }
  // Unlike AddDataset this sets no current dataset, just the selection. It may be called
  // repeatedly in a test; the newest record is then the selected one.
  template <class T>
  T& Select(std::unique_ptr<T> record)
  {
    T& kept = *record;
    Patient().InsertChildLastPos(std::move(record));
    Form().OpenPatients().SetSelected(patient_, &kept);
    Form().UpdateActionsAndMenus();
    return kept;
  }
  // Runs "Resize..." with `answer` acting on the dialog it shows.
  void Resize(std::function<void(QWidget*)> answer)
  {
    // The answer has to be queued before the trigger, which does not return until the dialog has
    // been dealt with.
    WhenModalShown(std::move(answer));
    Form().Action(ActionId::ActionObjectResize)->trigger();
  }
  // Chooses the item of "Scale by..." (and types the factor) and confirms.
  static std::function<void(QWidget*)> ScaleBy(int item, const char* typed = nullptr)
  {
    // Item 0 reduces to life size, 1 enlarges to the dataset's size and 2 takes the typed factor.
    // The captures are copies because the function runs after ScaleBy has returned; typed must
    // point to text that lives that long, such as a literal.
    return [item, typed](QWidget* dialog) {
      auto* scale = qobject_cast<TScaleDlg*>(dialog);
      ASSERT_NE(scale, nullptr);
      scale->RadioItems[size_t(item)]->click();
      EXPECT_EQ(scale->Edit1->isEnabled(), item == 2) << "only a typed factor is typed";
      if (typed) scale->Edit1->setText(QString::fromUtf8(typed));
      scale->OKBut->click();
    };
  }
  TXRayType& Type() { return *type_; }

  TQXPatient* patient_ = nullptr;
  std::unique_ptr<TXRayType> type_;
  TXRayType gone_;  // another template
};

TEST_F(MainFormResize, ReduceToLifeSizeScalesAboutTheCentreOfTheValidLandmarks)
{
  TXRay& d = AddDataset(100, 300);
  // A magnification of 10 percent gives the factor 100 / 110 = 0.909, so A moves from x = 100 to
  // 200 - 90.9 = 109.1 and B from 300 to 290.9.
  d.SetMagn(10);
  d.Dirty = false;
  Resize(ScaleBy(0));
  EXPECT_TRUE(d.Dirty) << "the resized dataset is saved with its patient";
  // Centre of A and B (C is not digitized): (200, 70); factor 100 / 110.
  EXPECT_NEAR(d.Points[1]->GetX(), 200 - 100 * 100.0 / 110, 1e-4);
  EXPECT_NEAR(d.Points[1]->GetY(), 70 - 30 * 100.0 / 110, 1e-4);
  EXPECT_NEAR(d.Points[0]->GetX(), 200 + 100 * 100.0 / 110, 1e-4);
  EXPECT_NEAR(d.Points[0]->GetY(), 70 + 30 * 100.0 / 110, 1e-4);

  // Undo must give back the former coordinates to 1e-9, far closer than the 1e-4 allowed for
  // scaling. It also restores the starting point for the enlargement below, which takes B to 200 +
  // 110 = 310.
  Form().Action(ActionId::ActionUndoLast)->trigger();
  EXPECT_NEAR(d.Points[1]->GetX(), 100, 1e-9);
  EXPECT_NEAR(d.Points[0]->GetY(), 100, 1e-9);

  // Enlarging to the dataset's size is the inverse: 110 / 100.
  Resize(ScaleBy(1));
  EXPECT_NEAR(d.Points[0]->GetX(), 200 + 100 * 1.1, 1e-4);
}

TEST_F(MainFormResize, AFactorThatIsNoNumberLeavesTheDatasetAsItWas)
{
  TXRay& d = AddDataset(100, 300);
  Resize(ScaleBy(2, "abc"));
  EXPECT_DOUBLE_EQ(d.Points[1]->GetX(), 100);
  EXPECT_DOUBLE_EQ(d.Points[0]->GetX(), 300);
  // 100 + (-100) is zero, so the factor 100 / 0 does not exist and the points must stay put.
  d.SetMagn(-100);  // no life size to reduce to
  Resize(ScaleBy(0));
  EXPECT_DOUBLE_EQ(d.Points[0]->GetX(), 300);
  // A valid factor still works after the two refusals: 200 + 100 * 2 = 400.
  Resize(ScaleBy(2, "2"));
  EXPECT_NEAR(d.Points[0]->GetX(), 400, 1e-4);
}

TEST_F(MainFormResize, ATracingBeyondTheDisplayNeedsAYes)
{
  TXRay& d = AddDataset(0, 2000);  // 2000 wide: 1.6 times is 3200 > 3000
  // No comes first because it leaves the tracing 2000 wide, so Yes starts from the same points.
  // The centre is x = 1000, and B then lands at 1000 + 1600 = 2600.
  for (const int answer : {mrNo, mrYes}) {
    QString asked;
    WhenModalShown([&asked, answer](QWidget* dialog) {
      ScaleBy(2, "1.6")(dialog);
      // This second answer is queued after ScaleBy has clicked OK, so the test relies on the
      // question appearing once that click has returned. A question opened inside the click would
      // find no answer waiting.
      WhenModalShown([&asked, answer](QWidget* box) {
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("MainInstruction")))
          asked = label->text();
        static_cast<QDialog*>(box)->done(answer);
      });
    });
    Form().Action(ActionId::ActionObjectResize)->trigger();
    EXPECT_EQ(asked, QStringLiteral("This will result in a tracing exceeding the extents of the "
                                    "Display.\r\n\r\nAre you sure?"));
    EXPECT_NEAR(d.Points[0]->GetX(), answer == mrYes ? 1000 + 1000 * 1.6 : 2000, 1e-3);
  }
}

TEST_F(MainFormResize, ResizeToRulerScalesLikeResizeWithOneUndoStep)
{
  TXRay& d = AddDataset(100, 300);
  // Lengths are held in tenths of a millimetre, so typing 40 against a ruler of 20 mm gives the
  // factor 2.
  Form().Tools2D().Tools().RulerLength = 200;  // 20 mm
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("MagnEd"))->setText("40");
    dialog->findChild<QPushButton*>(QStringLiteral("OKBut"))->click();
  });
  Form().Action(ActionId::ActionObjectScaleToRuler)->trigger();
  // Twice the size about the centre of A and B, (200, 70).
  EXPECT_NEAR(d.Points[0]->GetX(), 400, 1e-4);
  EXPECT_NEAR(d.Points[0]->GetY(), 130, 1e-4);
  ASSERT_EQ(d.TotalUndo.size(), 1u);
  Form().Action(ActionId::ActionUndoLast)->trigger();
  EXPECT_NEAR(d.Points[0]->GetX(), 300, 1e-9);
}

TEST_F(MainFormResize, AnImageIsScaledByItsScaleDialogAboutItsCentre)
{
  auto record = std::make_unique<TRawImage>();
  Bitmap bitmap(4, 2, 0xFF404040u);
  record->GetBitsFromBitmap(&bitmap);
  record->RI_bitmap = bitmap;
  record->CalculateBoundingCoords();
  TRawImage& image = Select(std::move(record));
  Resize([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("ImageScaleEdX"))->setText("2");
    dialog->findChild<QLineEdit*>(QStringLiteral("ImageScaleEdY"))->setText("3");
    dialog->findChild<QPushButton*>(QStringLiteral("SetScaleBut"))->click();
  });
  // Pixels of 2 x 3 about the centre (2, 1): x' = 2x - 2, y' = 3y - 2.
  const TVector4d corner = MatrixProjectVector4D({4, 2, 0, 1}, image.theMatrix);
  // The far corner (4, 2) goes to 2 * 4 - 2 = 6 and 3 * 2 - 2 = 4, while the centre (2, 1) maps to
  // itself.
  EXPECT_NEAR(corner[0], 6, 1e-5);
  EXPECT_NEAR(corner[1], 4, 1e-5);
  EXPECT_NEAR(image.theMatrix[10], 1, 1e-9) << "unequal pixel sides leave z";
  ASSERT_EQ(image.TotalUndo.size(), 1u);
  Form().Action(ActionId::ActionUndoLast)->trigger();
  EXPECT_TRUE(MatrixIsIdentity4x4D(image.theMatrix));
}

// Any other record: a generic record with a clip box from (0, 0, 0) to (10, 20, 30).
class MainFormObjectResize : public MainFormResize {
protected:
  // The type name decides what the dialog offers: "Mesh" brings up the reference sizes and
  // "Generic" does not. The clip box puts the centre of scaling at (5, 10, 15).
  TGenericRecord& AddRecord(const char* typeName)
  {
    auto record = std::make_unique<TGenericRecord>();
    record->typeName = typeName;
    record->clip = {{{0, 0, 0}, {10, 20, 30}}};
    return Select(std::move(record));
  }
  // Puts `text` into the edit, presses OK and answers whether a tip points at the edit
  // while the dialog stays open.
  static bool Refused(TScaleObjectDlg& dialog, QLineEdit* edit, const char* text)
  {
    // A tip left by an earlier refusal would otherwise count for this one.
    BalloonTip->Close();
    edit->setText(QString::fromUtf8(text));
    dialog.OKBut->click();
    return dialog.isVisible() && !BalloonTip->hWndTip.isNull() && BalloonTip->ti.hwnd == edit &&
           BalloonTip->ti.text == QStringLiteral("Enter a number greater than zero.");
  }
};

TEST_F(MainFormObjectResize, FactorsThatAreNotGreaterThanZeroAreRefused)
{
  TGenericRecord& record = AddRecord("Generic");
  Resize([](QWidget* dialog) {
    auto& scale = *qobject_cast<TScaleObjectDlg*>(dialog);
    EXPECT_FALSE(scale.ReferencePanel->isVisible()) << "no reference sizes but for meshes";
    // The last text is a number above zero, yet it is refused with the same message. All four are
    // tried in one dialog, which has to stay open throughout.
    for (const char* text : {"0", "abc", "-1", "1e300"})
      EXPECT_TRUE(Refused(scale, scale.UniScaleEd, text)) << text;
    // Moving the dialog takes the tip away, since it would point beside its edit.
    scale.move(scale.pos() + QPoint(40, 30));
    // The tip may go with a later event, so events are processed for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return BalloonTip->hWndTip.isNull(); }, 2000));
    scale.UniScaleEd->setText("2");
    scale.OKBut->click();
  });
  // Twice the size about the clip centre (5, 10, 15).
  const TVector4d corner = MatrixProjectVector4D({10, 20, 30, 1}, record.theMatrix);
  // Each coordinate moves away from the centre by twice its distance: 5 + 10, 10 + 20 and 15 + 30.
  EXPECT_NEAR(corner[0], 15, 1e-5);
  EXPECT_NEAR(corner[1], 30, 1e-5);
  EXPECT_NEAR(corner[2], 45, 1e-5);
  EXPECT_EQ(record.TotalUndo.size(), 1u);
  EXPECT_TRUE(record.DirtyLink) << "the patient file keeps the new size";
}

TEST_F(MainFormObjectResize, AxisFactorsAreCheckedInOrderAlsoForAReferenceSize)
{
  TGenericRecord& mesh = AddRecord("Mesh");
  Resize([](QWidget* dialog) {
    auto& scale = *qobject_cast<TScaleObjectDlg*>(dialog);
    EXPECT_TRUE(scale.ReferencePanel->isVisible());
    scale.SetToRefVolumeSizeRB->click();
    EXPECT_TRUE(Refused(scale, scale.YScaleEd, "0"));
    // Y is made valid before Z is tried. With Y still at 0 the tip would point at the Y edit and
    // Refused would answer false for Z.
    scale.YScaleEd->setText("1");
    EXPECT_TRUE(Refused(scale, scale.ZScaleEd, "x"));
    scale.ZScaleEd->setText("1");
    scale.OKBut->click();
  });
  EXPECT_TRUE(MatrixIsIdentity4x4D(mesh.theMatrix)) << "no reference mesh to size to";

  // Not a mesh: the reference options hide and the checked one gives way to uniform.
  TGenericRecord& other = AddRecord("Generic");
  Resize([](QWidget* dialog) {
    auto& scale = *qobject_cast<TScaleObjectDlg*>(dialog);
    EXPECT_FALSE(scale.ReferencePanel->isVisible());
    EXPECT_TRUE(scale.UniformScaleRB->isChecked());
    // A uniform factor of 1 would leave the corner at x = 10, so the 20 expected below can come
    // only from the axis factors.
    scale.UniScaleEd->setText("1");
    // Entering an axis edit chooses non-uniform scaling.
    scale.activateWindow();
    // Qt gives a widget keyboard focus only in the active window, and the switch to non-uniform
    // scaling depends on that focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&scale));
    scale.XScaleEd->setFocus();
    EXPECT_TRUE(scale.NonuniformScaleRB->isChecked());
    scale.XScaleEd->setText("3");
    scale.OKBut->click();
  });
  const TVector4d corner = MatrixProjectVector4D({10, 20, 30, 1}, other.theMatrix);
  EXPECT_NEAR(corner[0], 5 + 5 * 3, 1e-5);
  EXPECT_NEAR(corner[1], 20, 1e-5);
}

TEST_F(MainFormResize, SelectAreaListsSortedNamesAndTakesTheChosenOnes)
{
  TXRay& d = AddDataset(100, 300);
  d.currentArea = {Type().FindElement("front", xrArea), Type().FindElement("C", xrDigPoint)};
  auto names = [](const QListWidget* list, bool chosenOnly) {
    QStringList found;
    for (int i = 0; i < list->count(); ++i)
      if (!chosenOnly || list->item(i)->isSelected()) found << list->item(i)->text();
    return found;
  };
  WhenModalShown([&](QWidget* dialog) {
    auto& select = *qobject_cast<TSelectArea*>(dialog);
    EXPECT_EQ(names(select.AreasLB, false), (QStringList{"Back", "front", "lower"}));
    // The order ignores case, since by character code "a" would come last. The curve is listed
    // among the points.
    EXPECT_EQ(names(select.PointsLB, false), (QStringList{"a", "Arc", "B", "C"}));
    EXPECT_EQ(names(select.AreasLB, true), QStringList{"front"});
    EXPECT_EQ(names(select.PointsLB, true), QStringList{"C"});
    // The indices refer to the sorted lists checked above. "front" stays selected from the
    // dataset's own area.
    select.AreasLB->item(2)->setSelected(true);  // lower
    select.PointsLB->item(2)->setSelected(true);  // B
    select.PointsLB->item(3)->setSelected(false);  // C
    select.PointsLB->item(1)->setSelected(true);  // Arc
    select.OKBut->click();
  });
  Form().Action(ActionId::ActionSelectArea)->trigger();
  // The result holds the areas first and then the points, each in list order: Arc precedes B
  // although it was selected after it.
  const std::vector<TXRayElement*> expected{
      Type().FindElement("front", xrArea), Type().FindElement("lower", xrArea),
      Type().FindElement("Arc", xrDigSnake), Type().FindElement("B", xrDigPoint)};
  EXPECT_EQ(d.currentArea, expected);

  // A double click acts as OK; an element whose name is gone from the lists chooses none.
  gone_.AddElement("gone", xrArea);
  d.currentArea = {Type().FindElement("front", xrArea), gone_.FindElement("gone", xrArea)};
  // The dialog remains a child of the main window after its first run, so it can be found before
  // it is shown again.
  auto& select = *Form().findChild<TSelectArea*>();
  WhenModalShown([&](QWidget*) {
    EXPECT_EQ(names(select.AreasLB, true), QStringList{"front"});
    QListWidget* list = select.AreasLB;
    const QRect row = list->visualItemRect(list->item(0));  // Back
    // A double click arrives as a click followed by the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // The first click selects "Back" in place of "front", which is why the area ends up with that
    // one element.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    if (select.isVisible()) {
      ADD_FAILURE() << "the double click did not close the dialog";
      // Without this, a dialog left open would keep trigger() from returning.
      select.reject();
    }
  });
  Form().Action(ActionId::ActionSelectArea)->trigger();
  EXPECT_EQ(d.currentArea, std::vector<TXRayElement*>{Type().FindElement("Back", xrArea)});
}

TEST_F(MainFormResize, EachDialogsHelpButtonOpensItsTopic)
{
  std::vector<std::string> opened;
  // The paths are recorded instead of a page being opened, so the comparison covers their order
  // and number.
  Form().OpenHelpPage = [&opened](const std::string& path) { opened.push_back(path); };
  TScaleDlg scale(&Form());
  TScaleObjectDlg scaleObject(&Form());
  TSelectArea selectArea(&Form());
  for (QPushButton* help : {scale.HelpBut, scaleObject.HelpBut, selectArea.HelpBut}) help->click();
  EXPECT_EQ(opened,
            (std::vector<std::string>{HelpPageFor(224), HelpPageFor(224), HelpPageFor(228)}));
}

TEST_F(MainFormResize, F1InEachDialogOpensItsTopic)
{
  std::vector<std::string> opened;
  Form().OpenHelpPage = [&opened](const std::string& path) { opened.push_back(path); };
  TScaleDlg scale(&Form());
  TScaleObjectDlg scaleObject(&Form());
  TSelectArea selectArea(&Form());
  // The list type is spelled out because the three pointers have different classes and no common
  // type would be deduced.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&scale, &scaleObject, &selectArea}) {
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << dialog->windowTitle().toStdString();
    // The key goes to the child with the focus, as it would from the keyboard, or to the dialog
    // itself if none has it.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_F1);
    dialog->hide();
  }
  EXPECT_EQ(opened,
            (std::vector<std::string>{HelpPageFor(224), HelpPageFor(224), HelpPageFor(228)}));
}

}  // namespace
