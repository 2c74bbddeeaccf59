// The attribute dialogs driven through their controls on a mesh loaded from a file, its
// attributes a ramp from -2 to 6 over the vertex order.

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "image/widgets/colour_map_list.h"
#include "image/widgets/paint_box.h"
#include "mesh/model/mesh_surface.h"
#include "support/help_and_f1.h"
#include "support/position_tip_drag.h"
#include "ui/mesh/mesh_attr_sel_dlg.h"
#include "ui/mesh/mesh_attr_vcols_dlg.h"
#include "ui/mesh/mesh_isolines_dlg.h"
#include "ui/mesh/mesh_tex_prop_frm.h"
#include "ui/mesh/mesh_vattr_set_frm.h"

namespace {

// Counts the paints a widget receives.
class HistogramPaints : public QObject {
public:
  explicit HistogramPaints(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class MeshAttrDialogs : public ::testing::Test {
protected:
  void SetUp() override
  {
    const std::string file = MORVANE_TEST_DATA "/mesh/attributes/sphere_cut.off";
    ASSERT_EQ(mesh.LoadFromFile(file, nullptr, true).errorCode, EC_NoError);
    ASSERT_EQ(mesh.vertices.size(), 801u);
    const auto n = static_cast<double>(mesh.vertices.size() - 1);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.vertices[i].attr = static_cast<float>(-2 + 8 * (i / n));
  }

  void Type(QLineEdit* field, const QString& text)
  {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  // Selected vertices as a predicate over their attributes.
  template <typename Pred>
  void ExpectSelection(Pred chosen)
  {
    for (const TMeshVertex& v : mesh.vertices)
      if (!std::isnan(v.attr)) {
        ASSERT_EQ((v.bitFlag & 1) != 0, chosen(v.attr)) << v.attr;
      }
  }

  TMeshSurface mesh;
  TMeshSurface* selected = &mesh;
  int redraws = 0;
};

TEST_F(MeshAttrDialogs, SelectionFollowsTheBoxesFieldsAndArrows)
{
  mesh.vertices[5].attr = std::numeric_limits<float>::quiet_NaN();
  mesh.vertices[5].bitFlag = 1;
  mesh.vertices[9].bitFlag = 1;
  TMeshAttrSelDlg dlg([this] { return selected; }, [this] { ++redraws; });
  dlg.show();
  // Shown with no box checked: every vertex with an attribute is deselected at once.
  EXPECT_EQ(mesh.vertices[9].bitFlag, 0);
  EXPECT_EQ(mesh.vertices[5].bitFlag, 1);
  EXPECT_EQ(dlg.FExtLeftLbl->text(), "-2.000");
  EXPECT_EQ(dlg.FExtRightLbl->text(), "6.000");
  EXPECT_EQ(dlg.ThresholdEd->text(), "0.000");
  EXPECT_EQ(dlg.ThresholdEd2->text(), "4.000");
  EXPECT_GT(redraws, 0);

  QTest::mouseClick(dlg.SelectBox2, Qt::LeftButton);
  ExpectSelection([](double a) { return a >= 0 && a <= 4; });
  EXPECT_EQ(mesh.vertices[5].bitFlag, 1);
  QTest::mouseClick(dlg.SelectBox2, Qt::LeftButton);
  QTest::mouseClick(dlg.SelectBox1, Qt::LeftButton);
  QTest::mouseClick(dlg.SelectBox3, Qt::LeftButton);
  ExpectSelection([](double a) { return a < 0 || a > 4; });

  // A low value above the high one stops at the high one.
  Type(dlg.ThresholdEd, "5");
  EXPECT_EQ(dlg.ThresholdEd->text(), "4.000");
  Type(dlg.ThresholdEd, "1.5");
  Type(dlg.ThresholdEd2, "x");
  EXPECT_EQ(dlg.ThresholdEd2->text(), "4.000");
  EXPECT_EQ(mesh.attrThreshold1, 1.5);
  EXPECT_EQ(mesh.attrThreshold2, 4);

  // Dragging the high arrow (at 4 on -2..6, three quarters across) to the far left stops
  // at the low arrow.
  TPaintBox* strip = dlg.DisplayArrows;
  const QPoint high(static_cast<int>(std::lround(strip->width() * 0.75)), strip->height() / 2);
  QTest::mousePress(strip, Qt::LeftButton, {}, high);
  QMouseEvent move(QEvent::MouseMove, QPointF(1, high.y()), strip->mapToGlobal(QPointF(1, high.y())),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &move);
  QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(1, high.y()));
  EXPECT_EQ(dlg.arrows.high, 1.5);

  // Reopened: the thresholds stored with the mesh come back; outside the extent they do not.
  dlg.hide();
  dlg.show();
  EXPECT_EQ(dlg.ThresholdEd->text(), "1.500");
  dlg.hide();
  mesh.attrThreshold2 = 9;
  dlg.show();
  EXPECT_EQ(dlg.ThresholdEd2->text(), "4.000");

  // No mesh selected: nothing drawn, zero labels.
  selected = nullptr;
  dlg.MyUpdate();
  EXPECT_EQ(dlg.FExtRightLbl->text(), "0.000");
}

TEST_F(MeshAttrDialogs, MapColoursTheFullRangeThroughTheChosenMap)
{
  int refreshes = 0;
  TMeshAttrVColsDlg dlg([this] { return selected; }, [&] { ++refreshes; });
  dlg.show();
  // The default transform tanh(2 a) keeps the extent inside (-1, 1).
  EXPECT_NEAR(dlg.arrows.minimum, std::tanh(-4.0), 1e-6);
  EXPECT_NEAR(dlg.arrows.maximum, std::tanh(12.0), 1e-6);
  EXPECT_TRUE(dlg.TransformEd->isEnabled());

  dlg.TransformCB->setCurrentIndex(0);
  EXPECT_FALSE(dlg.TransformEd->isEnabled());
  EXPECT_EQ(dlg.FExtLeftLbl->text(), "-2.000");
  EXPECT_EQ(dlg.FExtRightLbl->text(), "6.000");
  const TLutArray map = dlg.theLUT;
  QTest::mouseClick(dlg.FlipBut, Qt::LeftButton);
  EXPECT_EQ(dlg.theLUT[0].rgbtRed, map[255].rgbtRed);
  QTest::mouseClick(dlg.FlipBut, Qt::LeftButton);
  EXPECT_EQ(std::memcmp(dlg.theLUT.data(), map.data(), sizeof(map)), 0);

  QTest::mouseClick(dlg.ApplyBUT, Qt::LeftButton);
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(mesh.showVertexColors());
  EXPECT_FALSE(mesh.showTexture());
  const TMeshVertex& first = mesh.vertices.front();
  const TMeshVertex& last = mesh.vertices.back();
  EXPECT_TRUE(first.r == map[0].rgbtRed && first.g == map[0].rgbtGreen && first.b == map[0].rgbtBlue);
  EXPECT_TRUE(last.r == map[255].rgbtRed && last.g == map[255].rgbtGreen && last.b == map[255].rgbtBlue);

  // A narrower range without extension leaves the ends in the mesh's own colour.
  mesh.SetColor({1, 2, 3});
  QTest::mouseClick(dlg.ExtendRangeCB, Qt::LeftButton);
  dlg.ThresholdEd->setFocus();
  dlg.ThresholdEd->selectAll();
  QTest::keyClicks(dlg.ThresholdEd, "0");
  QTest::keyClick(dlg.ThresholdEd, Qt::Key_Return);
  QTest::mouseClick(dlg.ApplyBUT, Qt::LeftButton);
  EXPECT_EQ(mesh.vertices.front().r, 3);
  EXPECT_EQ(last.r, map[255].rgbtRed);

  // Another map from the list.
  dlg.LUTNamesCB->setCurrentIndex(0);
  TLutArray grey{};
  IncludedColorMap(0, grey);
  EXPECT_EQ(std::memcmp(dlg.theLUT.data(), grey.data(), sizeof(grey)), 0);
}

// The histogram's bins in their colours: left of the low arrow the map's first entry, or
// the mesh's own colour when the colours are not extended; between the arrows the map
// over its length. A low value typed above the high one becomes the high one.
TEST_F(MeshAttrDialogs, MapHistogramBinsTakeTheColoursTheyWillGet)
{
  TMeshAttrVColsDlg dlg([this] { return selected; }, [] {});
  mesh.SetColor({1, 2, 3});
  dlg.show();
  dlg.TransformCB->setCurrentIndex(0);  // the attributes as they are: -2 .. 6
  Type(dlg.ThresholdEd, "0");  // bin round(2 / 8 * 200) = 50
  const TLutArray& map = dlg.theLUT;
  const auto pixelOfBin = [&dlg](double bin) {
    const QImage picture = dlg.Display->grab().toImage();
    const double sx = dlg.Display->width() / 199.0;
    return picture.pixelColor(int(bin * sx), dlg.Display->height() - 2);
  };
  const auto entry = [&map](size_t i) {
    return QColor(map[i].rgbtRed, map[i].rgbtGreen, map[i].rgbtBlue);
  };
  EXPECT_EQ(pixelOfBin(10.5), entry(0));
  // Bin 150 of 50 .. 199: entry round(100 / 149 * 255) = 171.
  EXPECT_EQ(pixelOfBin(150.5), entry(171));
  QTest::mouseClick(dlg.ExtendRangeCB, Qt::LeftButton);
  EXPECT_EQ(pixelOfBin(10.5), QColor(3, 2, 1));
  EXPECT_EQ(pixelOfBin(150.5), entry(171));

  Type(dlg.ThresholdEd, "7");
  EXPECT_EQ(dlg.arrows.low, dlg.arrows.high);
  EXPECT_EQ(dlg.ThresholdEd->text(), "6.000");
}

TEST_F(MeshAttrDialogs, IsolinesFollowThresholdStepModeAndTransparency)
{
  const auto n = static_cast<double>(mesh.vertices.size() - 1);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.vertices[i].attr = static_cast<float>(10 * (i / n));
  TMeshIsolinesDlg dlg([this] { return selected; }, [this] { ++redraws; });
  dlg.show();
  EXPECT_EQ(dlg.rangeMin, 0);
  EXPECT_EQ(dlg.rangeMax, 10);
  EXPECT_EQ(dlg.ThresholdEd->text(), "0.000");
  EXPECT_EQ(mesh.isoLinesThresholds, (T1DDoubleVector{0}));
  EXPECT_TRUE(mesh.showIsolines);
  EXPECT_TRUE(mesh.isoLineSegments.empty());  // no edge crosses the lowest value

  QTest::mouseClick(dlg.ManyRB, Qt::LeftButton);
  dlg.ContourLinesTB->setValue(3);
  dlg.StepEd->setText("1");
  dlg.ThresholdEd->setText("5");
  EXPECT_EQ(mesh.isoLinesThresholds, (T1DDoubleVector{5, 4, 3, 2, 6, 7, 8}));
  EXPECT_FALSE(mesh.isoLineSegments.empty());
  dlg.ThresholdEd->setText("1");
  EXPECT_EQ(mesh.isoLinesThresholds, (T1DDoubleVector{1, 0, 2, 3, 4}));
  dlg.StepEd->setText("0");
  EXPECT_EQ(mesh.isoLinesThresholds, (T1DDoubleVector{1}));
  // A text that does not parse turns the field red and changes nothing.
  dlg.ThresholdEd->setText("one");
  EXPECT_FALSE(dlg.ThresholdEd->styleSheet().isEmpty());
  EXPECT_EQ(dlg.threshold, 1);
  dlg.StepEd->setText("x");
  EXPECT_FALSE(dlg.StepEd->styleSheet().isEmpty());
  EXPECT_EQ(dlg.step, 0);

  dlg.TransparencyTB->setValue(7);
  EXPECT_EQ(mesh.isoLinesColor.alpha, 76);
  EXPECT_EQ(mesh.isoLinesColorPos.alpha, 76);
  dlg.TransparencyTB->setValue(5);
  EXPECT_EQ(mesh.isoLinesColorNeg.alpha, 128);

  QTest::mouseDClick(dlg.DisplayArrows, Qt::LeftButton);
  EXPECT_EQ(dlg.threshold, 5);
  EXPECT_EQ(dlg.ThresholdEd->text(), "5.000");
  // Rewritten with their values, the fields lose the red of their bad texts.
  EXPECT_EQ(dlg.StepEd->text(), "0.000");
  for (QLineEdit* field : {dlg.ThresholdEd, dlg.StepEd})
    EXPECT_TRUE(field->styleSheet().isEmpty()) << field->objectName().toStdString();

  // The arrow drags the threshold within the range; a press away from it takes nothing.
  QWidget* strip = dlg.DisplayArrows;
  const auto pixel = [strip](double value) {
    return QPoint(int(std::lround(value / 10 * strip->width())), strip->height() / 2);
  };
  const auto drag = [strip](QPoint from, QPoint to) {
    QTest::mouseMove(strip, from);
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(strip, (from + to) / 2);
    QTest::mouseMove(strip, to);
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, to);
  };
  drag(pixel(5), pixel(7.5));
  EXPECT_NEAR(dlg.threshold, 7.5, 0.05);
  EXPECT_EQ(mesh.isoLinesThresholds.front(), dlg.threshold);
  drag(pixel(7.5), QPoint(strip->width() + 40, strip->height() / 2));
  EXPECT_EQ(dlg.threshold, 10) << "held at the range maximum";
  drag(pixel(2), pixel(4));
  EXPECT_EQ(dlg.threshold, 10);
  EXPECT_EQ(dlg.ThresholdEd->text(), "10.000");

  // Both track bars show their position above the thumb while dragged.
  DragExpectingPositionTip(dlg.ContourLinesTB, 40);
  DragExpectingPositionTip(dlg.TransparencyTB, 40);

  double lo = 0, hi = 0;
  ASSERT_TRUE(mesh.VertexAttributesNiceRange(lo, hi, 2.5, 0, 0));
  dlg.SmallHistoPopupMenu->actions().at(0)->trigger();
  EXPECT_EQ(dlg.rangeMin, lo);
  EXPECT_EQ(dlg.rangeMax, hi);
  QTest::mouseClick(dlg.HistoMinEdLeftBut, Qt::LeftButton);
  EXPECT_EQ(dlg.rangeMin, 0);

  // Without a mesh both histograms are painted again, as "No data".
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QApplication::processEvents();
  HistogramPaints zoomed(dlg.Display), overview(dlg.SmallDisplay);
  selected = nullptr;
  dlg.MyUpdate();
  EXPECT_FALSE(dlg.hasData);
  EXPECT_TRUE(QTest::qWaitFor([&] { return zoomed.paints > 0 && overview.paints > 0; }, 5000));
}

// The zoomed range reaches out to a threshold stored in the mesh beyond the attributes
// (-2..6 here), and a typed range end counts only inside the attributes' extent and on
// its side of the other end.
TEST_F(MeshAttrDialogs, IsolineRangeWidensToStoredThresholdsAndChecksTypedEnds)
{
  mesh.isoLinesThresholds = {-5, -4};
  TMeshIsolinesDlg dlg([this] { return selected; }, [this] { ++redraws; });
  dlg.show();
  EXPECT_EQ(dlg.rangeMin, -5);
  EXPECT_EQ(dlg.rangeMax, 6);
  EXPECT_EQ(dlg.step, 1);
  EXPECT_EQ(dlg.extentMin, -2);  // the zoomed histogram's own extent
  EXPECT_EQ(dlg.HistoMinEd->text(), "-5.000");

  struct Case {
    QLineEdit* field;
    const char* text;
    bool taken;
    double rangeMin, rangeMax;
  };
  const Case cases[] = {
      {dlg.HistoMinEd, "-3", false, -5, 6},  // below the attributes
      {dlg.HistoMinEd, "1", true, 1, 6},
      {dlg.HistoMinEd, "6", false, 1, 6},  // not below the range maximum
      {dlg.HistoMaxEd, "7", false, 1, 6},  // above the attributes
      {dlg.HistoMaxEd, "1", false, 1, 6},  // not above the range minimum
      {dlg.HistoMaxEd, "4", true, 1, 4},
  };
  for (const Case& c : cases) {
    c.field->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(c.field->styleSheet().isEmpty(), c.taken) << c.text;
    EXPECT_EQ(dlg.rangeMin, c.rangeMin) << c.text;
    EXPECT_EQ(dlg.rangeMax, c.rangeMax) << c.text;
  }
  // Many lines stop at the range: from threshold 2 with step 1 only 1 below, 2 above.
  QTest::mouseClick(dlg.ManyRB, Qt::LeftButton);
  dlg.ThresholdEd->setText("2");
  EXPECT_EQ(mesh.isoLinesThresholds, (T1DDoubleVector{2, 1, 3, 4}));
}

// A colour panel of the isolines window sets its own line colour of the mesh, keeping its
// alpha; a fully transparent choice is taken and warned of at the panel.
TEST_F(MeshAttrDialogs, IsolineColourPanelsSetTheirColourAndWarnOfATransparentOne)
{
  CreateSharedColorDialog();
  TMyBalloonTip* const savedBalloon = BalloonTip;
  TMyBalloonTip balloon;
  BalloonTip = &balloon;
  TMeshIsolinesDlg dlg([this] { return selected; }, [this] { ++redraws; });
  dlg.show();
  mesh.isoLinesColorPos = {1, 2, 3, 40};
  const TMeshColor4 zero = mesh.isoLinesColor;
  for (const QColor chosen : {QColor(200, 100, 50), QColor(20, 40, 60, 0)}) {
    WhenModalShown([&](QWidget* dialog) {
      auto* colours = qobject_cast<QColorDialog*>(dialog);
      ASSERT_NE(colours, nullptr);
      colours->setCurrentColor(chosen);
      colours->accept();
    });
    const int before = redraws;
    QTest::mouseClick(dlg.ColPosPanel, Qt::LeftButton);
    EXPECT_EQ(mesh.isoLinesColorPos,
              (TMeshColor4{uint8_t(chosen.blue()), uint8_t(chosen.green()), uint8_t(chosen.red()), 40}));
    EXPECT_GT(redraws, before);
    EXPECT_EQ(balloon.ti.text.isEmpty(), chosen.alpha() != 0);
  }
  EXPECT_EQ(balloon.ti.text, QStringLiteral("Colour is completely transparent and may not show."));
  EXPECT_EQ(mesh.isoLinesColor, zero) << "only the panel's own colour changes";
  balloon.Close();
  BalloonTip = savedBalloon;
}

// The pictures of the isolines window, attributes 0 .. 10, lines at 5 - 3 .. 5 + 3, range
// 2 .. 8: on the zoomed bars each line stands at bin round((t - 2) / 6 * 300) in the colour
// of its side of the first threshold; the overview greys the bins of the range darker
// than those outside it; the arrow's tip stands at the threshold on the strip.
TEST_F(MeshAttrDialogs, IsolinePicturesShowTheLinesTheRangeAndTheArrow)
{
  const auto n = static_cast<double>(mesh.vertices.size() - 1);
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    mesh.vertices[i].attr = static_cast<float>(10 * (i / n));
  mesh.isoLinesColorNeg = {0, 0, 255, 255};  // red
  mesh.isoLinesColor = {0, 160, 0, 255};  // green
  mesh.isoLinesColorPos = {255, 0, 0, 255};  // blue
  TMeshIsolinesDlg dlg([this] { return selected; }, [] {});
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTest::mouseClick(dlg.ManyRB, Qt::LeftButton);
  dlg.ContourLinesTB->setValue(3);
  dlg.StepEd->setText("1");
  dlg.ThresholdEd->setText("5");
  dlg.HistoMinEd->setText("2");
  dlg.HistoMaxEd->setText("8");
  ASSERT_EQ(mesh.isoLinesThresholds, (T1DDoubleVector{5, 4, 3, 2, 6, 7, 8}));
  ASSERT_EQ(dlg.rangeMin, 2);
  ASSERT_EQ(dlg.rangeMax, 8);

  // The zoomed histogram spans the range 2 .. 8: value t at bin round((t - 2) / 6 * 300),
  // bin b at pixel b * width / 299.
  const QImage zoomed = dlg.Display->grab().toImage();
  const double sx = zoomed.width() / 299.0;
  const auto column = [sx](double t) {
    return int(std::floor(std::nearbyint((t - 2) / 6 * 300) * sx));
  };
  const auto lineAt = [&zoomed](int x, QColor colour) {
    for (int dx = -1; dx <= 1; ++dx)
      if (zoomed.valid(x + dx, 2) && zoomed.pixelColor(x + dx, 2) == colour) return true;
    return false;
  };
  const QColor red(255, 0, 0), green(0, 160, 0), blue(0, 0, 255), bar(166, 206, 227);
  for (double t : {2.0, 3.0, 4.0}) EXPECT_TRUE(lineAt(column(t), red)) << t;
  EXPECT_TRUE(lineAt(column(5), green));
  for (double t : {6.0, 7.0}) EXPECT_TRUE(lineAt(column(t), blue)) << t;
  EXPECT_EQ(zoomed.pixelColor(column(5.5), zoomed.height() - 2), bar);
  EXPECT_NE(zoomed.pixelColor(column(5.5), 2), green);

  // The overview spans the extent 0 .. 10: the range covers bins 60 .. 240.
  const QImage overview = dlg.SmallDisplay->grab().toImage();
  const double ox = overview.width() / 299.0;
  const auto binColour = [&overview, ox](double bin) {
    return overview.pixelColor(int((bin + 0.5) * ox), overview.height() - 2);
  };
  EXPECT_EQ(binColour(30), QColor(211, 211, 211));
  EXPECT_EQ(binColour(150), QColor(128, 128, 128));
  EXPECT_EQ(binColour(270), QColor(211, 211, 211));

  // The arrow's tip at the threshold 5, half-way along the strip.
  const QImage strip = dlg.DisplayArrows->grab().toImage();
  const int tip = int(std::lround(150.0 * strip.width() / 300));
  EXPECT_EQ(strip.pixelColor(tip, strip.height() - 3), QColor(Qt::black));
  EXPECT_NE(strip.pixelColor(strip.width() / 8, strip.height() - 3), QColor(Qt::black));
}

TEST(RangeArrows, PressOnBothArrowsAtAnEndTakesTheOneThatCanMove)
{
  TRangeArrows arrows;
  arrows.minimum = 0, arrows.maximum = 10, arrows.low = 0, arrows.high = 0;
  arrows.Press(0, 100, 12, 100, true);
  ASSERT_TRUE(arrows.Move(50, 100, 100));
  EXPECT_EQ(arrows.high, 5);
  EXPECT_EQ(arrows.low, 0);
  arrows.low = arrows.high = 10;
  arrows.Press(100, 100, 12, 100, false);
  ASSERT_TRUE(arrows.Move(20, 100, 100));
  EXPECT_EQ(arrows.low, 2);
  arrows.SetLow(11);
  EXPECT_EQ(arrows.low, 10);
  arrows.SetHigh(-1);
  EXPECT_EQ(arrows.high, 10);
}

// Fills the modal Set Vertex Attributes window once it shows, then presses the button.
void AnswerSetDialog(const std::function<void(TMeshVAttrSetFrm&)>& fill, bool ok)
{
  QTimer::singleShot(0, [fill, ok] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* frm = qobject_cast<TMeshVAttrSetFrm*>(w); frm && frm->isVisible()) {
        fill(*frm);
        QTest::mouseClick(ok ? frm->OKBut : frm->CancelBut, Qt::LeftButton);
        return;
      }
  });
}

TEST_F(MeshAttrDialogs, SetVertexAttributesWindow)
{
  // No vertex selected: "Apply to:" is off on "All Vertices".
  bool applyEnabled = true;
  AnswerSetDialog(
      [&](TMeshVAttrSetFrm& frm) {
        applyEnabled = frm.ApplyRG->isEnabled();
        EXPECT_TRUE(frm.AllVerticesRB->isChecked());
        frm.AttributeEd->setText("2.5");
        frm.RecalcIsolinesCB->setChecked(false);
      },
      true);
  EXPECT_TRUE(ExecuteSetVertexAttributes(mesh));
  EXPECT_FALSE(applyEnabled);
  for (const TMeshVertex& v : mesh.vertices) ASSERT_EQ(v.attr, 2.5f);

  // Selected vertices only, to the maximum over all, then the isolines come back.
  mesh.vertices[3].attr = 7;
  mesh.vertices[10].bitFlag = 1;
  mesh.isoLinesThresholds = {4};
  AnswerSetDialog(
      [&](TMeshVAttrSetFrm& frm) {
        EXPECT_TRUE(frm.ApplyRG->isEnabled());
        EXPECT_TRUE(frm.SelectedOnlyRB->isChecked());
        frm.SetMaxRB->setChecked(true);
      },
      true);
  EXPECT_TRUE(ExecuteSetVertexAttributes(mesh));
  EXPECT_EQ(mesh.vertices[10].attr, 7);
  EXPECT_EQ(mesh.vertices[11].attr, 2.5f);
  EXPECT_TRUE(mesh.showIsolines);
  EXPECT_FALSE(mesh.isoLineSegments.empty());

  // A value that does not parse sets nothing; Cancel changes nothing.
  AnswerSetDialog([](TMeshVAttrSetFrm& frm) { frm.AttributeEd->setText("abc"); }, true);
  EXPECT_TRUE(ExecuteSetVertexAttributes(mesh));
  EXPECT_EQ(mesh.vertices[10].attr, 7);
  AnswerSetDialog([](TMeshVAttrSetFrm& frm) { frm.RemoveRB->setChecked(true); }, false);
  EXPECT_FALSE(ExecuteSetVertexAttributes(mesh));
  EXPECT_EQ(mesh.vertices[10].attr, 7);
}

// F1 opens each window's own help topic, and so does the Help button where there is one.
TEST_F(MeshAttrDialogs, EachWindowOpensItsHelpTopicOnF1AndByItsHelpButton)
{
  TMeshAttrSelDlg selection([this] { return selected; }, [] {});
  TMeshAttrVColsDlg colours([this] { return selected; }, [] {});
  TMeshIsolinesDlg isolines([this] { return selected; }, [] {});
  TMeshTexPropFrm texture;
  EXPECT_EQ(TopicsOfHelpAndF1(selection), std::vector<int32_t>{231});
  EXPECT_EQ(TopicsOfHelpAndF1(colours, colours.HelpBut), (std::vector<int32_t>{324, 324}));
  EXPECT_EQ(TopicsOfHelpAndF1(isolines), std::vector<int32_t>{322});
  EXPECT_EQ(TopicsOfHelpAndF1(texture), std::vector<int32_t>{174});
}

}  // namespace
