// The digitize window driven as the records drive it: digitized positions through the
// dataset, its buttons and lists as the user meets them.

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "digitize_fixture.h"
#include "document/elements/value_text.h"
#include "framework/program/services.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "mesh/model/mesh_surface.h"
#include "support/help_topics.h"
#include "ui/digitize/dig_statistics.h"
#include "ui/digitize/dig_stats_dlg.h"

TEST_F(DigitizeWindowTest, RepeatedClicksAverageAndScatterBeyondTheMarginBeeps)
{
  protocol_->ErrorMargin = 0.5;  // 5 units
  TDigitizeForm& form = Start();
  auto* points = Control<QComboBox>(form, "CBPoints");
  EXPECT_EQ(points->currentText(), "A");
  // The closed list writes the current element's mark, red for clicks, before its name.
  const auto redMarkShown = [points] {
    const QImage shown = points->grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width() / 2; ++x) {
        const QColor c = shown.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  };
  EXPECT_FALSE(redMarkShown());
  Click(0, 0);
  Click(10, 0);
  Click(0, 10);
  EXPECT_NEAR(Point(0).GetX(), 10.0 / 3, 1e-9);
  EXPECT_NEAR(Point(0).GetY(), 10.0 / 3, 1e-9);
  EXPECT_EQ(form.Clicks(0).size(), 3u);
  // One beep a click; the second and third spread 10 units, beyond 5: two more each.
  EXPECT_EQ(links_.beeps, 7);
  const TDigitizeForm::TElementMark mark = form.ElementMark(0);
  EXPECT_EQ(mark.text, "3.");
  EXPECT_TRUE(mark.red);
  EXPECT_EQ(Control<QLabel>(form, "LblErrorSize")->text(), "dx: 1 dy: 1 mm");
  EXPECT_TRUE(redMarkShown());
  EXPECT_TRUE(dataset_->Digitizing);
}

// A click while the protocol names nothing to digitize changes nothing but still beeps.
TEST_F(DigitizeWindowTest, AClickWithoutALandmarkStillBeeps)
{
  protocol_->points.clear();
  TDigitizeForm& form = Start();
  EXPECT_EQ(Control<QComboBox>(form, "CBPoints")->count(), 0);
  Click(10, 10);
  EXPECT_EQ(links_.beeps, 1);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Point(i).GetValid()) << i;
}

TEST_F(DigitizeWindowTest, AutoAdvanceWrapsAndNavigationWraps)
{
  protocol_->AutoAdvance = true;
  TDigitizeForm& form = Start();
  auto* points = Control<QComboBox>(form, "CBPoints");
  Click(10, 10);
  Click(110, 10);
  Click(10, 110);
  EXPECT_EQ(points->currentText(), "Arc");
  EXPECT_EQ(form.DigMode(), xrDigSnake);
  QTest::mouseClick(Control<QPushButton>(form, "NextBut"), Qt::LeftButton);
  EXPECT_EQ(points->currentText(), "A");
  QTest::mouseClick(Control<QPushButton>(form, "PreviousBut"), Qt::LeftButton);
  EXPECT_EQ(points->currentText(), "Arc");
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Point(i).GetValid()) << i;
  EXPECT_DOUBLE_EQ(Point(1).GetX(), 110);
  EXPECT_EQ(form.ElementMark(3).text, "S");
}

TEST_F(DigitizeWindowTest, DeleteTakesTheLastClickAndLeavesTakenOverPointsAlone)
{
  dataset_->Points[1]->SetXYZ(5, 5, 0);  // B taken over from the existing dataset
  TDigitizeForm& form = Start();
  auto* points = Control<QComboBox>(form, "CBPoints");
  auto* del = Control<QAbstractButton>(form, "DeletePtBut");
  Click(0, 0);
  Click(20, 0);
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Point(0).GetX(), 0);
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_FALSE(Point(0).GetValid());
  points->setCurrentIndex(1);
  Q_EMIT points->activated(1);
  EXPECT_EQ(form.ElementMark(1).text, "+.");
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_TRUE(Point(1).GetValid());
  EXPECT_DOUBLE_EQ(Point(1).GetX(), 5);
}

// The scatter's size and the coordinates of coincident points are written in the user's
// number format.
TEST_F(DigitizeWindowTest, NumbersShownFollowTheRegionalDecimalSeparator)
{
  dataset_->Points[2]->SetXYZ(7.5, 0, 0);  // C where A's two clicks average
  TDigitizeForm& form = Start();
  const char separator = ValueFormatSettings.DecimalSeparator;
  ValueFormatSettings.DecimalSeparator = ',';
  Click(0, 0);
  Click(15, 0);
  const QString shown = Control<QLabel>(form, "LblErrorSize")->text();
  links_.endAnswer = false;
  form.close();
  ValueFormatSettings.DecimalSeparator = separator;
  EXPECT_EQ(shown, "dx: 1,5 dy: 0 mm");
  EXPECT_EQ(links_.stats.coincidentLines,
            (std::vector<std::string>{"x: 7,50, y: 0,00, z: 0,00", "\tA", "\tC"}));
}

// "Delete All Points in Protocol" empties the protocol's points only; "Delete All" every
// point, the taken-over ones too; neither touches the curve.
TEST_F(DigitizeWindowTest, DeleteAllEmptiesTheProtocolsPointsOrEveryPoint)
{
  protocol_->points = {type_->DigPointAt(0), type_->DigPointAt(1), type_->DigSnakeAt(0)};
  dataset_->Points[2]->SetXYZ(30, 30, 0);  // C, outside the protocol, taken over
  for (double x : {0.0, 100.0}) dataset_->Snakes[0]->AddPoint(x, 60, 0, -1);
  TDigitizeForm& form = Start();
  Click(10, 10);
  Click(20, 20);
  auto* points = Control<QComboBox>(form, "CBPoints");
  points->setCurrentIndex(1);
  Q_EMIT points->activated(1);
  Click(40, 40);
  const auto deleteCommand = [&](const char* caption) {
    for (QAction* action : Control<QToolButton>(form, "DeletePtBut")->menu()->actions())
      if (action->text() == caption) return action;
    ADD_FAILURE() << caption;
    return static_cast<QAction*>(nullptr);
  };
  const size_t curvePoints = dataset_->Snakes[0]->activePoints.size();
  deleteCommand("Delete All Points in &Protocol")->trigger();
  EXPECT_FALSE(Point(0).GetValid());
  EXPECT_FALSE(Point(1).GetValid());
  EXPECT_TRUE(Point(2).GetValid());
  EXPECT_TRUE(form.Clicks(0).empty());
  EXPECT_EQ(form.ElementMark(1).text, "");
  deleteCommand("Delete &All")->trigger();
  EXPECT_FALSE(Point(2).GetValid());
  EXPECT_EQ(dataset_->Snakes[0]->activePoints.size(), curvePoints);
  EXPECT_EQ(curvePoints, 2u);
}

TEST_F(DigitizeWindowTest, RedigitizingCountsExistingPositionsAsFirstClicks)
{
  dataset_->Points[0]->SetXYZ(40, 40, 0);
  TDigitizeForm& form = Start(-1);
  EXPECT_EQ(form.RedigFlag(), 0);
  EXPECT_EQ(form.ElementMark(0).text, "1.");
  Click(60, 40);
  EXPECT_DOUBLE_EQ(Point(0).GetX(), 50);
}

TEST_F(DigitizeWindowTest, OrientationClicksMoveTheDatasetOntoTheShiftedRadiograph)
{
  dataset_->Points[0]->SetXYZ(0, 0, 0);
  dataset_->Points[1]->SetXYZ(100, 0, 0);
  dataset_->Points[2]->SetXYZ(0, 100, 0);
  TDigitizeForm& form = Start(-3);
  auto* points = Control<QComboBox>(form, "CBPoints");
  EXPECT_TRUE(Control<QWidget>(form, "PanelRedig")->isVisibleTo(&form));
  // The radiograph now lies turned a quarter turn and moved: A at (50, 50), B at (50, 150).
  Click(50, 50);
  EXPECT_EQ(form.RedigFlag(), -2);
  EXPECT_DOUBLE_EQ(Point(1).GetX(), 150);
  points->setCurrentIndex(1);
  Q_EMIT points->activated(1);
  Click(50, 150);
  EXPECT_EQ(form.RedigFlag(), -1);
  EXPECT_NEAR(Point(1).GetX(), 50, 1e-6);
  EXPECT_NEAR(Point(1).GetY(), 150, 1e-6);
  EXPECT_NEAR(Point(2).GetX(), -50, 1e-6);
  EXPECT_NEAR(Point(2).GetY(), 50, 1e-6);
  Click(0, 0);  // ignored until "Proceed"
  EXPECT_EQ(form.RedigFlag(), -1);
  QTest::mouseClick(Control<QPushButton>(form, "UndoButton"), Qt::LeftButton);
  EXPECT_EQ(form.RedigFlag(), -2);
  EXPECT_NEAR(Point(1).GetX(), 150, 1e-6);
  Click(50, 150);
  QTest::mouseClick(Control<QPushButton>(form, "ProceedButton"), Qt::LeftButton);
  EXPECT_EQ(form.RedigFlag(), 0);
  EXPECT_EQ(form.ElementMark(2).text, "1.");
}

TEST_F(DigitizeWindowTest, ClosingAsksWithStatisticsAndNoKeepsDigitizing)
{
  dataset_->Points[2]->SetXYZ(30, 30, 0);
  TDigitizeForm& form = Start();
  Click(30, 30);  // A on top of the taken-over C
  links_.endAnswer = false;
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(dataset_->Digitizing);
  EXPECT_EQ(links_.stats.total, 3);
  EXPECT_EQ(links_.stats.digitized, 1);
  EXPECT_EQ(links_.stats.autoLocated, 1);
  EXPECT_EQ(links_.stats.missing, 1);
  EXPECT_EQ(links_.stats.missingNames, std::vector<std::string>{"B"});
  EXPECT_EQ(links_.stats.coincident, 2);
  EXPECT_EQ(links_.stats.coincidentLines,
            (std::vector<std::string>{"x: 30.00, y: 30.00, z: 0.00", "\tA", "\tC"}));
  links_.endAnswer = true;
  QTest::mouseClick(Control<QPushButton>(form, "CloseBut"), Qt::LeftButton);
  EXPECT_FALSE(dataset_->Digitizing);
  EXPECT_EQ(windows_.FormOf(*dataset_), nullptr);
}

// A landmark placed on its object is computed from the mesh the user clicked, whatever
// position the click had: the area centroid of the square [0, 4]^2 moved by (10, 0, 0).
TEST_F(DigitizeWindowTest, ALandmarkOnAnObjectIsComputedOnTheClickedMesh)
{
  type_->DigPointAt(0)->SetKind(dk_ObjAreaCentroid);
  TMeshSurface square;
  square.SetVerticesLength(4);
  const double corners[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  for (size_t i = 0; i < 4; ++i) {
    square.vertices[i].x = float(corners[i][0]);
    square.vertices[i].y = float(corners[i][1]);
  }
  square.SetEdgesLength(6);
  const int32_t tris[6] = {0, 1, 2, 0, 2, 3};
  for (size_t e = 0; e < 6; ++e) square.edges[e] = {tris[e], -1, 0};
  square.theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  Start();
  dataset_->DigitizePoint(1, 1, 0, &square, false);
  EXPECT_TRUE(Point(0).GetValid());
  EXPECT_DOUBLE_EQ(Point(0).GetX(), 12);
  EXPECT_DOUBLE_EQ(Point(0).GetY(), 2);
  EXPECT_EQ(type_->DigPointAt(0)->refObject, &square);
  type_->DigPointAt(0)->refObject = nullptr;
}

TEST_F(DigitizeWindowTest, EdgeSettingsFollowTheCurrentLandmark)
{
  TDigPoint& a = *type_->DigPointAt(0);
  a.edgeExtent = 40;
  a.orientOnly = false;
  a.edgeTrans = 2;
  a.lockBias = -50;
  TDigitizeForm& form = Start();
  EXPECT_DOUBLE_EQ(form.PointEdgeExtent(), 40);
  EXPECT_FALSE(form.PointOrientOnly());
  EXPECT_EQ(form.PointTransition(), 2);
  EXPECT_EQ(form.PointLockBias(), -50);
  auto* points = Control<QComboBox>(form, "CBPoints");
  points->setCurrentIndex(3);
  Q_EMIT points->activated(3);
  EXPECT_DOUBLE_EQ(form.PointEdgeExtent(), 0);
  EXPECT_TRUE(form.PointOrientOnly());
  EXPECT_DOUBLE_EQ(form.PointEdgeAngle(1, 2), 0);
  EXPECT_EQ(form.PointTransition(), 1);
  EXPECT_EQ(form.PointLockBias(), 0);
  // The first show chose "Most prominent" and the second derivative.
  EXPECT_EQ(EdgeSearchMode, 0);
  EXPECT_EQ(form.BrightEdge, 2);
  QTest::mouseClick(Control<QWidget>(form, "ToolButton4"), Qt::LeftButton);
  EXPECT_EQ(EdgeSearchMode, 3);
  EdgeSearchMode = 0;
}

// Whether the picture has a line of that colour: a column at x, or (horizontal) a row at y.
bool LineAt(const QImage& picture, int at, const QColor& colour, bool horizontal = false)
{
  const int length = horizontal ? picture.width() : picture.height();
  int count = 0;
  for (int d = -1; d <= 1; ++d)
    for (int i = 0; i < length; ++i)
      count +=
          (horizontal ? picture.pixelColor(i, at + d) : picture.pixelColor(at + d, i)) == colour;
  return count > length * 8 / 10;
}

TEST_F(DigitizeWindowTest, ProfileBoxKeepsItsProfileAndDrawsTheMarks)
{
  TDigitizeForm& form = Start();
  auto* panel = Control<QWidget>(form, "PanelEdge");
  const auto panelColour = [panel] { return panel->palette().color(QPalette::Window); };
  EXPECT_EQ(panelColour(), panel->palette().color(QPalette::Button)) << "no profile yet";
  // A second derivative of 21 samples crossing zero at sample 5.
  std::vector<double> values(21);
  for (int i = 0; i < 21; ++i) values[size_t(i)] = i - 5.0;
  form.SetIntensity(values, -4, 6, 3);
  form.SetIntensity({}, 0, 0, 0);
  EXPECT_EQ(form.IntensityValues().size(), 21u) << "an empty profile changes nothing";
  EXPECT_EQ(form.Peaks(), (std::array<int32_t, 3>{-4, 6, 3}));
  EXPECT_EQ(panelColour(), panel->palette().color(QPalette::Base));
  form.EdgeDisplay->resize(210, 100);
  const QImage picture = form.EdgeDisplay->grab().toImage();
  // Sample i at x = 10 i of 210: the centre (10) red, the found edge (13) blue, the two
  // edges (6, 16) green; the zero level a quarter up from the bottom (5 of 20).
  const QColor green(0, 128, 0);
  EXPECT_TRUE(LineAt(picture, 100, Qt::red));
  EXPECT_TRUE(LineAt(picture, 130, Qt::blue));
  EXPECT_TRUE(LineAt(picture, 60, green));
  EXPECT_TRUE(LineAt(picture, 160, green));
  EXPECT_FALSE(LineAt(picture, 30, green));
  EXPECT_TRUE(LineAt(picture, 75, green, true));
  // A repaint draws the same picture: the zero level is not lost to the first drawing.
  EXPECT_EQ(form.EdgeDisplay->grab().toImage(), picture);
  EXPECT_EQ(form.IntensityValues(), values);

  // A brightness profile, all above zero: no zero line.
  for (double& v : values) v += 50;
  form.SetIntensity(values, 0, 0, 0);
  const QImage bright = form.EdgeDisplay->grab().toImage();
  for (int y = 5; y < 95; y += 10) EXPECT_FALSE(LineAt(bright, y, green, true)) << y;

  // A constant profile: the box in the window colour and nothing drawn.
  form.SetIntensity(std::vector<double>(21, 7.0), 0, 0, 0);
  EXPECT_EQ(panelColour(), panel->palette().color(QPalette::Base));
  const QImage flat = form.EdgeDisplay->grab().toImage();
  EXPECT_FALSE(LineAt(flat, 100, Qt::red));

  // Another element in the list empties the box.
  auto* points = Control<QComboBox>(form, "CBPoints");
  points->setCurrentIndex(1);
  Q_EMIT points->activated(1);
  EXPECT_TRUE(form.IntensityValues().empty());
  EXPECT_EQ(panelColour(), panel->palette().color(QPalette::Button));
}

// The plot button drops its menu down; an item chooses the profile kind and gives the
// button its caption and hint.
TEST_F(DigitizeWindowTest, PlotMenuChoosesTheProfileKind)
{
  TDigitizeForm& form = Start();
  auto* button = Control<QToolButton>(form, "ToolButtonGraph");
  EXPECT_EQ(button->toolTip(), "Show second derivative of brightness graph");
  QMenu* menu = button->menu();
  ASSERT_NE(menu, nullptr);
  struct Item {
    const char* caption;
    int32_t kind;
    const char* hint;
  };
  const Item items[] = {{"&Pixel Values", 3, "Show pixels values (raw)"},
                        {"&Brightness (smooth)", 0, "Show brightness graph"},
                        {"&First Derivative", 1, "Show first derivative of brightness graph"},
                        {"&Second Derivative", 2, "Show second derivative of brightness graph"}};
  for (const Item& item : items) {
    SCOPED_TRACE(item.caption);
    QTimer::singleShot(0, [menu, &item] {
      QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_EQ(shown, menu);
      for (QAction* action : shown->actions())
        if (action->text() == item.caption) {
          shown->setActiveAction(action);
          QTest::keyClick(shown, Qt::Key_Return);
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(form.BrightEdge, item.kind);
    EXPECT_EQ(button->toolTip(), item.hint);
    int checked = 0;
    for (QAction* action : menu->actions()) checked += action->isChecked();
    EXPECT_EQ(checked, 1);
  }
  EXPECT_EQ(menu->actions().front()->text(), "Plot:");
}

TEST_F(DigitizeWindowTest, ListsDropDownToTheirLongestItemAndMenusAreDrawnByTheProgram)
{
  TDigitizeForm& form = Start();
  auto* points = Control<QComboBox>(form, "CBPoints");
  auto* protocols = Control<QComboBox>(form, "CBProtocols");
  for (QComboBox* combo : {points, protocols}) {
    combo->setFixedWidth(30);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
      widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    QTest::mouseClick(combo, Qt::LeftButton);
    EXPECT_GE(combo->view()->minimumWidth(), widest + 10) << combo->objectName().toStdString();
    combo->hidePopup();
  }
  QFont bold = points->font();
  bold.setBold(true);
  const int marks = QFontMetrics(bold).horizontalAdvance(QStringLiteral("88.")) + 2;
  EXPECT_GE(points->view()->minimumWidth(),
            points->fontMetrics().horizontalAdvance(points->itemText(0)) + marks + 10);
  const QList<QMenu*> menus = form.findChildren<QMenu*>();
  ASSERT_FALSE(menus.isEmpty());
  for (QMenu* menu : menus)
    EXPECT_TRUE(dynamic_cast<TMenuStyle*>(menu->style())) << menu->objectName().toStdString();
}

// F1 opens the help page of the digitize window and of its statistics dialog.
TEST_F(DigitizeWindowTest, F1OpensTheHelpOfTheWindowAndOfItsStatistics)
{
  HelpTopics help;
  TDigitizeForm& form = Start();
  TDigStatsDlg statistics(nullptr, TDigStatistics{});
  for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&statistics)}) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F1);
  }
  EXPECT_EQ(help.topics, (std::vector<int32_t>{131, 132}));
}
