// "Shape from Numbers..." (Tools menu) and "Move 2D..." (Dataset menu) through the real
// window, on the "Ceph Exchange" template: landmarks S, N, Ar, the analysis "Basic" whose
// grid shows S-N only (S-Ar is not shown in the text window), and the shape "Triangle".

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/display2d/tools/display_tool_host.h"
#include "app/shell/shell_steps.h"
#include "app/state/open_patients.h"
#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "stats/stats_reference.h"
#include "stats/widgets/move_detailed_form.h"
#include "stats/widgets/shape_by_numbers.h"
#include "stats/widgets/shape_num_end_frm.h"
#include "support/exchange_template.h"

namespace {

// The shape model of the triangle made with numpy by tests/tools/shape_tools_reference.py:
// the equilateral consensus of unit size and two components spanning its tangent plane.
void MakeTriangleModelValid(TXRPCA& model)
{
  const auto reference = LoadReference("shape_tools");
  model.Consensus = reference.at("consensus")[0];
  model.PCs = reference.at("loadings");
  model.Variances = reference.at("variances")[0];
  model.Samples = 10;
  model.data3D = false;
  model.formSpace = false;
  model.SetDataValid(true);
}

// numpy's standardized scores of the test's triangles on the two components.
T1DRealVector ReferenceZ(const std::string& triangle)
{
  return LoadReference("shape_tools").at(triangle + "_z")[0];
}

class MainFormShapeToolsTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    savedTemplatePath_ = TemplatePath;
    TemplatePath = folder_.Str() + "/templates";
    type_ = InstallExchangeTemplate();
    ASSERT_NE(type_, nullptr);
    x_ = OpenTriangle("Case 1", {0, 0}, {700, 0}, {200, 400});
  }

  void TearDown() override
  {
    MainWindowTest::TearDown();
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath_;
  }

  // A patient with one triangle (template units), made the current dataset.
  TXRay* OpenTriangle(const std::string& name, TFloatPoint s, TFloatPoint n, TFloatPoint ar)
  {
    auto patient = std::make_unique<TQXPatient>();
    patient->SetName(name);
    auto& x = static_cast<TXRay&>(*patient->AddChild(&NewRecord<TXRay>));
    x.xRType = type_;
    x.InitializeType();
    x.Initialize();
    x.Points.at(0)->SetXYZ(s.x, s.y, 0);
    x.Points.at(1)->SetXYZ(n.x, n.y, 0);
    x.Points.at(2)->SetXYZ(ar.x, ar.y, 0);
    TQXPatient* p = patient.get();
    TOpenPatients& open = Form().OpenPatients();
    EXPECT_TRUE(open.PlacePatient(open.EmptyPlaceAtBelow(0), patient));
    open.SetSelected(p, &x);
    return &x;
  }

  TXRPCA& Triangle() { return static_cast<TXRPCA&>(*type_->PCAs.at(0)); }

  // |S N| in millimetres from the dataset's own points.
  double SN(TXRay& x)
  {
    return std::hypot(x.Points[1]->GetX() - x.Points[0]->GetX(),
                      x.Points[1]->GetY() - x.Points[0]->GetY()) / 10;
  }

  double ZScore(TXRay& x, int component)
  {
    x.TransferTo();
    std::string text;
    EXPECT_TRUE(Triangle().PCscore(4, component, text));
    return std::stod(text);
  }

  struct TRun {
    std::vector<std::string> messages;  // titles of the message boxes
    std::vector<std::string> moved;  // the completion dialog's list
    bool completed = false;
    std::chrono::steady_clock::time_point completedAt;  // when the completion dialog showed
    bool closedByTest = false;  // the dialog was still open after the search: closed here
  };

  // Runs "Shape from Numbers...": configure sets the dialog's controls, then Reshape;
  // during the search `during` may act (a timer on the dialog); the completion dialog is
  // answered with the button `finish`; messages are closed. The dialog is closed after.
  TRun RunShapeFromNumbers(const std::function<void(TShapeByNumbers&)>& configure,
                           const char* finish = "CancelBut",
                           const std::function<void(TShapeByNumbers&)>& during = {})
  {
    TRun run;
    int step = 0;
    AnswerModals([this] { Form().Action(ActionId::ActionShapeFromNum)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* end = qobject_cast<TShapeNumEndFrm*>(dialog)) {
                     run.completed = true;
                     run.completedAt = std::chrono::steady_clock::now();
                     for (int i = 0; i < end->PointsLB->count(); ++i)
                       run.moved.push_back(end->PointsLB->item(i)->text().toStdString());
                     auto* b = end->findChild<QAbstractButton*>(finish);
                     QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                   } else if (auto* form = qobject_cast<TShapeByNumbers*>(dialog)) {
                     if (form->Reshaping) return;
                     const int now = step++;
                     QMetaObject::invokeMethod(
                         form,
                         [form, now, &configure, &during, &run] {
                           if (now > 0) {
                             run.closedByTest = true;
                             form->CancelBut->click();
                             return;
                           }
                           configure(*form);
                           if (during)
                             QTimer::singleShot(300, form, [form, &during] { during(*form); });
                           form->OKBut->click();
                         },
                         Qt::QueuedConnection);
                   } else {
                     auto* title = dialog->findChild<QLabel*>("MainInstruction");
                     run.messages.push_back(title ? title->text().toStdString() : "");
                     auto* b = dialog->findChild<QAbstractButton*>("Close");
                     if (b) QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                   }
                 });
    return run;
  }

  static void SetTarget(TShapeByNumbers& form, int row, const QString& text)
  {
    form.StringGrid1->item(row, 2)->setText(text);
  }

  TMoveDetailedForm& ShowMove2D()
  {
    Form().Action(ActionId::ActionMove)->trigger();
    QApplication::processEvents();
    auto* form = Form().findChild<TMoveDetailedForm*>();
    EXPECT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    return *form;
  }

  // A drag of the track bar's thumb by `positions` (each a hundredth of a z-score).
  static void DragTrackBar(QSlider& slider, int positions)
  {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    const QRect handle =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    const QRect groove =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
    const double perPosition =
        double(groove.width() - handle.width()) / (slider.maximum() - slider.minimum());
    const QPointF start = handle.center();
    auto send = [&slider](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
      QMouseEvent event(type, at, slider.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(&slider, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
      send(QEvent::MouseMove, start + QPointF(perPosition * positions * i / 10.0, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(perPosition * positions, 0), Qt::NoButton);
    QApplication::processEvents();
  }

  std::string savedTemplatePath_;
  TXRayType* type_ = nullptr;
  TXRay* x_ = nullptr;
};

// Refusals: a target that is no number leaves no measurement; "Selected points" with an
// empty selection; the shape model without valid data. Targets equal to the values end at
// once with no point listed, still one undo step. No analyses: no dialog.
TEST_F(MainFormShapeToolsTest, RefusesWhatCannotBeFitted)
{
  EXPECT_EQ(RunShapeFromNumbers([](TShapeByNumbers& form) { SetTarget(form, 0, QStringLiteral("abc")); })
                .messages,
            (std::vector<std::string>{"No measurements available."}));
  x_->currentArea.clear();
  EXPECT_EQ(RunShapeFromNumbers([](TShapeByNumbers& form) {
              SetTarget(form, 0, QStringLiteral("75"));
              form.PointsSelectedRB->setChecked(true);
            }).messages,
            (std::vector<std::string>{"No points available."}));
  EXPECT_EQ(RunShapeFromNumbers([](TShapeByNumbers& form) {
              SetTarget(form, 0, QStringLiteral("75"));
              form.UsePCARB->setChecked(true);
              EXPECT_FALSE(form.PointsRG->isEnabled());
              EXPECT_TRUE(form.PCAsCB->isEnabled());
            }).messages,
            (std::vector<std::string>{"Shape data are not valid."}));

  const size_t undoBefore = x_->TotalUndo.size();
  const TRun same = RunShapeFromNumbers([](TShapeByNumbers&) {});
  EXPECT_TRUE(same.completed);
  EXPECT_TRUE(same.moved.empty());
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 1);
  EXPECT_NEAR(SN(*x_), 70, 1e-9);

  type_->Analyses.clear();
  x_->currentAnalysis = nullptr;
  EXPECT_EQ(RunShapeFromNumbers([](TShapeByNumbers&) { ADD_FAILURE() << "no dialog expected"; })
                .messages,
            (std::vector<std::string>{"No Analyses are available."}));
}

// "Fill From >>" lists every open dataset of the template, the current one too, and
// writes the chosen one's measurements as the targets; the search then takes the current
// dataset to them, its 2D points keeping their z.
TEST_F(MainFormShapeToolsTest, FillFromTakesTheTargetsOfAnotherOpenDataset)
{
  TOpenPatients& open = Form().OpenPatients();
  TQXPatient* first = open.CurrentPatient;
  TXRay* other = OpenTriangle("Case 2", {0, 0}, {500, 0}, {150, 300});
  TQXPatient* second = open.CurrentPatient;
  open.SetSelected(first, x_);
  const TRun run = RunShapeFromNumbers([&](TShapeByNumbers& form) {
    ASSERT_EQ(form.AllDatasetsCB->count(), 2);
    EXPECT_EQ(form.AllDatasetsCB->itemText(0), Q(first->Title() + " - " + x_->name));
    EXPECT_EQ(form.AllDatasetsCB->itemText(1), Q(second->Title() + " - " + other->name));
    form.AllDatasetsCB->setCurrentIndex(1);
    form.FillFromBut->click();
    double target = 0;
    EXPECT_TRUE(TryTextToValue(form.StringGrid1->item(0, 2)->text().toStdString(), target));
    EXPECT_NEAR(target, 50, 1e-9);
    EXPECT_NE(form.StringGrid1->item(0, 1)->text(), form.StringGrid1->item(0, 2)->text());
  });
  ASSERT_TRUE(run.completed);
  EXPECT_NEAR(SN(*x_), 50, 0.25);
  EXPECT_NEAR(SN(*other), 50, 1e-9);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(x_->Points[i]->GetZ(), 0) << i;
}

// A search towards S-N 75 mm (70 on the fixture) by single landmarks moves only S and N
// until the shown value is within a few tenths of the target, as one undo step that Undo
// takes back; the completion dialog lists the moved points and its three choices select
// them, select the others, or delete the others.
TEST_F(MainFormShapeToolsTest, IndividualSearchReachesTheTargetAndOffersTheMovedPoints)
{
  enum class TSelected { Moved, NotMoved, None };
  struct TCase {
    const char* button;
    TSelected selected;  // the selection after the choice
    bool keepsUnmoved;   // the points not moved stay valid
  };
  const TCase cases[] = {
      {"SelectAllBut", TSelected::Moved, true},
      {"SelectInverseBut", TSelected::NotMoved, true},
      {"DeleteInverseBut", TSelected::None, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.button);
    const TFloatPoint s0{float(x_->Points[0]->GetX()), float(x_->Points[0]->GetY())};
    const TFloatPoint n0{float(x_->Points[1]->GetX()), float(x_->Points[1]->GetY())};
    x_->currentArea.clear();
    const size_t undoBefore = x_->TotalUndo.size();
    const TRun run = RunShapeFromNumbers(
        [](TShapeByNumbers& form) { SetTarget(form, 0, QStringLiteral("75")); }, c.button);
    ASSERT_TRUE(run.completed);
    EXPECT_NEAR(SN(*x_), 75, 0.25);
    EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 1);
    ASSERT_FALSE(run.moved.empty());
    for (const std::string& name : run.moved) EXPECT_TRUE(name == "S" || name == "N") << name;

    // The search is seeded by the clock: it may reach the target moving S alone, N alone
    // or both, so the inverse is taken of what it moved.
    std::vector<std::string> notMoved;
    for (const char* name : {"S", "N", "Ar"})
      if (std::find(run.moved.begin(), run.moved.end(), name) == run.moved.end())
        notMoved.push_back(name);
    std::vector<std::string> selected;
    for (TXRayElement* e : x_->currentArea) selected.push_back(e->name);
    const std::vector<std::string> expected = c.selected == TSelected::Moved      ? run.moved
                                              : c.selected == TSelected::NotMoved ? notMoved
                                                                                  : std::vector<std::string>{};
    EXPECT_EQ(selected, expected);
    const char* const pointNames[] = {"S", "N", "Ar"};  // the fixture's points in order
    for (size_t i = 0; i < 3; ++i) {
      const std::string name = pointNames[i];
      const bool moved = std::find(run.moved.begin(), run.moved.end(), name) != run.moved.end();
      EXPECT_EQ(x_->Points[i]->GetValid(), moved || c.keepsUnmoved) << name;
    }

    Form().Action(ActionId::ActionUndoLast)->trigger();
    EXPECT_NEAR(SN(*x_), 70, 1e-4);
    EXPECT_NEAR(x_->Points[0]->GetX(), s0.x, 1e-4);
    EXPECT_NEAR(x_->Points[1]->GetY(), n0.y, 1e-4);
  }
}

// Moving in shape space along the triangle model's two components brings S-N towards
// 75 mm; Stop (the start button while searching) ends a search towards an unreachable
// target within a second, the steps taken kept as one undo step.
TEST_F(MainFormShapeToolsTest, ShapeSpaceSearchMovesAndStopEndsASearch)
{
  MakeTriangleModelValid(Triangle());
  const size_t undoBefore = x_->TotalUndo.size();
  const TRun pca = RunShapeFromNumbers([](TShapeByNumbers& form) {
    SetTarget(form, 0, QStringLiteral("75"));
    form.UsePCARB->setChecked(true);
    form.PCAmaxZ->setCurrentIndex(int(TShapeByNumbers::MaxZValues.size()) - 1);
  });
  ASSERT_TRUE(pca.completed);
  EXPECT_TRUE(pca.messages.empty());
  EXPECT_NEAR(SN(*x_), 75, 0.5);
  std::vector<std::string> moved = pca.moved;
  std::sort(moved.begin(), moved.end());
  EXPECT_EQ(moved, (std::vector<std::string>{"Ar", "N", "S"}));
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 1);

  const double before = SN(*x_);
  std::chrono::steady_clock::time_point stopAt;
  const TRun stopped = RunShapeFromNumbers(
      [](TShapeByNumbers& form) {
        SetTarget(form, 0, QStringLiteral("100000"));
        form.IndividualPtsRB->setChecked(true);
      },
      "CancelBut",
      [&](TShapeByNumbers& form) {
        EXPECT_TRUE(form.Reshaping);
        EXPECT_EQ(form.OKBut->text(), QStringLiteral("Cancel"));
        EXPECT_FALSE(form.CancelBut->isEnabled());
        stopAt = std::chrono::steady_clock::now();
        form.OKBut->click();
      });
  ASSERT_TRUE(stopped.completed);
  EXPECT_LT(stopped.completedAt - stopAt, std::chrono::seconds(1));
  EXPECT_GT(SN(*x_), before + 1);
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 2);
}

// Closing the dialog from its title bar during a search only marks it for closing: the
// search goes on until it is stopped, the completion dialog and the undo step still follow,
// and the dialog then closes by itself.
TEST_F(MainFormShapeToolsTest, ClosingDuringASearchWaitsForItsEnd)
{
  const size_t undoBefore = x_->TotalUndo.size();
  bool searching = false, shown = false;
  const TRun run = RunShapeFromNumbers(
      [](TShapeByNumbers& form) { SetTarget(form, 0, QStringLiteral("100000")); }, "CancelBut",
      [&](TShapeByNumbers& form) {
        form.close();
        QApplication::processEvents();
        searching = form.Reshaping;
        shown = form.isVisible();
        form.OKBut->click();
      });
  EXPECT_TRUE(searching);
  EXPECT_TRUE(shown);
  ASSERT_TRUE(run.completed);
  EXPECT_FALSE(run.closedByTest);
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 1);
}

// "Maximum PC z-value:" bounds every trial: Case 1 scores -1.59 and -3.68 (numpy), so at
// 1.0 both components lie beyond 1.5 and get no trial (the search ends at once, the
// triangle as it was); at 2.0 only the first is moved, and within 2 of the mean.
TEST_F(MainFormShapeToolsTest, ShapeSpaceTrialsKeepTheZScoresWithinTheMaximum)
{
  MakeTriangleModelValid(Triangle());
  const T1DRealVector z0 = ReferenceZ("case1");
  ASSERT_NEAR(ZScore(*x_, 1), z0[0], 1e-6);
  ASSERT_NEAR(ZScore(*x_, 2), z0[1], 1e-6);
  const auto search = [this](double maxZ) {
    return RunShapeFromNumbers([maxZ](TShapeByNumbers& form) {
      SetTarget(form, 0, QStringLiteral("75"));
      form.UsePCARB->setChecked(true);
      const auto& values = TShapeByNumbers::MaxZValues;
      form.PCAmaxZ->setCurrentIndex(
          int(std::find(values.begin(), values.end(), float(maxZ)) - values.begin()));
    });
  };

  const TRun none = search(1.0);
  ASSERT_TRUE(none.completed);
  EXPECT_TRUE(none.moved.empty());
  EXPECT_NEAR(SN(*x_), 70, 1e-9);
  EXPECT_NEAR(ZScore(*x_, 1), z0[0], 1e-6);

  const TRun first = search(2.0);
  ASSERT_TRUE(first.completed);
  EXPECT_FALSE(first.moved.empty());
  EXPECT_GT(std::abs(SN(*x_) - 70), 0.05);
  EXPECT_LE(std::abs(ZScore(*x_, 1)), 2.0 + 1e-3);
  EXPECT_NEAR(ZScore(*x_, 2), z0[1], 0.1);
}

// F1 opens the help of Shape from Numbers in the dialog and in its completion dialog.
TEST_F(MainFormShapeToolsTest, F1OpensTheHelpOfBothDialogs)
{
  std::vector<std::string> pages;
  Form().OpenHelpPage = [&pages](const std::string& page) { pages.push_back(page); };
  int shown = 0;
  AnswerModals([this] { Form().Action(ActionId::ActionShapeFromNum)->trigger(); },
               [&](QWidget* dialog) {
                 auto* form = qobject_cast<TShapeByNumbers*>(dialog);
                 if (form && form->Reshaping) return;
                 const bool first = form && shown++ == 0;
                 QMetaObject::invokeMethod(
                     dialog,
                     [dialog, form, first] {
                       dialog->activateWindow();
                       EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                       if (!form || first) QTest::keyClick(dialog, Qt::Key_F1);
                       // Targets equal to the values: the search ends at once.
                       if (first)
                         form->OKBut->click();
                       else
                         dialog->close();
                     },
                     Qt::QueuedConnection);
               });
  EXPECT_EQ(pages, (std::vector<std::string>{HelpPageFor(233), HelpPageFor(233)}));
}

// "Move 2D...": typed translation (1 mm = 10 units) and rotation of the selection about
// the rotation point, which shows in mm and is set by typing or by a point; nothing
// without a selection; the groups disabled while digitizing.
TEST_F(MainFormShapeToolsTest, Move2DTranslatesAndRotatesTheSelection)
{
  ASSERT_TRUE(Form().MenuDataset->actions().contains(Form().Action(ActionId::ActionMove)));
  TMoveDetailedForm& move = ShowMove2D();
  EXPECT_EQ(move.PointsCB->count(), 3);
  EXPECT_EQ(move.PointsCB->itemText(0), QStringLiteral("Ar"));
  EXPECT_EQ(move.PointsCB->itemText(2), QStringLiteral("S"));

  Form().Tools2D().Tools().SetRotationPt(125, 40);
  EXPECT_EQ(move.XRot->text(), QStringLiteral("12.5"));
  EXPECT_EQ(move.YRot->text(), QStringLiteral("4"));
  move.XRot->setText(QStringLiteral("10"));
  move.YRot->setText(QStringLiteral("20"));
  move.RotBut->click();
  EXPECT_DOUBLE_EQ(Form().Tools2D().Tools().RotationPt.x, 100);
  EXPECT_DOUBLE_EQ(Form().Tools2D().Tools().RotationPt.y, 200);
  move.PointsCB->setCurrentIndex(move.PointsCB->findText(QStringLiteral("N")));
  Q_EMIT move.PointsCB->activated(move.PointsCB->currentIndex());
  EXPECT_DOUBLE_EQ(Form().Tools2D().Tools().RotationPt.x, 700);
  EXPECT_DOUBLE_EQ(Form().Tools2D().Tools().RotationPt.y, 0);

  const size_t undoBefore = x_->TotalUndo.size();
  move.dXEdit->setText(QStringLiteral("1"));
  move.dYEdit->setText(QStringLiteral("0"));
  move.TranslateBut->click();  // nothing selected: nothing moves
  EXPECT_DOUBLE_EQ(x_->Points[0]->GetX(), 0);
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore);

  x_->currentArea = {type_->DigPoints[0].get()};  // S
  move.TranslateBut->click();
  EXPECT_NEAR(x_->Points[0]->GetX(), 10, 1e-4);
  EXPECT_NEAR(x_->Points[0]->GetY(), 0, 1e-4);
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 1);

  // A quarter turn about N (700, 0) takes S from (10, 0) to (700, -690) or (700, 690).
  move.angleEdit->setText(QStringLiteral("90"));
  move.RotateBut->click();
  EXPECT_NEAR(x_->Points[0]->GetX(), 700, 1e-3);
  EXPECT_NEAR(std::abs(x_->Points[0]->GetY()), 690, 1e-3);
  EXPECT_NEAR(x_->Points[1]->GetX(), 700, 1e-9);
  move.angleEdit->setText(QStringLiteral("ninety"));
  move.RotateBut->click();
  EXPECT_NEAR(x_->Points[0]->GetX(), 700, 1e-3);

  // A change of the regional formats refreshes the window as the main window's refresh does.
  x_->Digitizing = true;
  QEvent localeChange(QEvent::LocaleChange);
  QApplication::sendEvent(&move, &localeChange);
  EXPECT_FALSE(move.TranslateBut->isEnabled());
  x_->Digitizing = false;
  Form().OpenPatients().UpdateAllOpenWindows();
  EXPECT_TRUE(move.TranslateBut->isEnabled());

  x_->Digitizing = true;
  Form().OpenPatients().UpdateAllOpenWindows();
  EXPECT_FALSE(move.TranslateBut->isEnabled());
  EXPECT_FALSE(move.RotateBut->isEnabled());
  EXPECT_EQ(move.PointsCB->count(), 0);
  x_->Digitizing = false;
  move.close();
}

// The "Shape" group: dragging the track bar to z = 2 on component 1 moves the dataset
// there (the model's own score of the moved points) as one undo step; a typed z-score
// adds none; "Match to Reference" takes the reference's scores, or says there is none.
TEST_F(MainFormShapeToolsTest, Move2DShapeGroupFollowsTheModelsComponents)
{
  TMoveDetailedForm& move = ShowMove2D();
  EXPECT_TRUE(move.PCACombo->isEnabled());
  EXPECT_EQ(move.PCNumCB->count(), 0);  // the model has no data yet
  MakeTriangleModelValid(Triangle());
  Form().OpenPatients().UpdateAllOpenWindows();
  ASSERT_EQ(move.PCNumCB->count(), 2);
  const double z0 = ReferenceZ("case1")[0];
  EXPECT_EQ(move.TrackBarPC->value(), int(std::nearbyint(z0 * 100)));
  EXPECT_EQ(move.PCLbl->text(), QString::fromStdString(FormatFloat("0.##", z0, ValueFormatSettings)));

  const size_t undoBefore = x_->TotalUndo.size();
  DragTrackBar(*move.TrackBarPC, 200 - move.TrackBarPC->value());
  EXPECT_NEAR(move.TrackBarPC->value(), 200, 10);  // a pixel is several positions
  EXPECT_NEAR(ZScore(*x_, 1), move.TrackBarPC->value() / 100.0, 0.05);
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 1);

  move.PCEd->setText(QStringLiteral("-0.5"));
  move.SetPCBut->click();
  EXPECT_NEAR(ZScore(*x_, 1), -0.5, 0.05);
  EXPECT_EQ(move.PCLbl->text(), QString::fromStdString(FormatFloat("0.##", ZScore(*x_, 1), ValueFormatSettings)));
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 1);

  std::vector<std::string> messages;
  AnswerModals([&move] { move.MatchPCABut->click(); }, [&messages](QWidget* dialog) {
    auto* title = dialog->findChild<QLabel*>("MainInstruction");
    messages.push_back(title ? title->text().toStdString() : "");
    auto* b = dialog->findChild<QAbstractButton*>("Close");
    QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
  });
  EXPECT_EQ(messages, (std::vector<std::string>{"Reference Dataset has not been specified."}));

  TXRay* reference = OpenTriangle("Case 2", {0, 0}, {600, 0}, {300, 600});
  Form().OpenPatients().ObjectSetRef(reference, true);
  const T1DRealVector r = ReferenceZ("case2");
  EXPECT_NEAR(ZScore(*reference, 1), r[0], 1e-9);
  Form().OpenPatients().SetSelected(x_->parent, x_);
  move.MatchPCABut->click();
  EXPECT_NEAR(ZScore(*x_, 1), r[0], 0.05);
  EXPECT_NEAR(ZScore(*x_, 2), r[1], 0.05);
  EXPECT_EQ(x_->TotalUndo.size(), undoBefore + 2);
  move.close();
}

}  // namespace
