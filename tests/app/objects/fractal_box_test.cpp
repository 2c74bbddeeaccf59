// "Fractal Box Counting..." on a mesh through the real window: the window gets the mesh's
// world points, refuses bad sizes, counts the series it is set to, fills the table, memo
// and clipboard, and stops at the Cancel click.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include "app/shell/shell_steps.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "object_window_fixture.h"
#include "ui/mesh/frac_box_opt_frm.h"

namespace {

class FractalBoxTest : public ObjectWindowTest {
protected:
  // Opens the window on the selected mesh, lets act work in it, then closes it.
  void InWindow(const std::function<void(TFracBoxOptFrm&)>& act)
  {
    bool shown = false;
    WhenModalShown([&](QWidget* dialog) {
      auto* form = qobject_cast<TFracBoxOptFrm*>(dialog);
      ASSERT_NE(form, nullptr);
      shown = true;
      act(*form);
      form->close();
    });
    ASSERT_TRUE(Trigger("ActionImageBoxCount"));
    EXPECT_TRUE(shown);
  }
  static void Set(TFracBoxOptFrm& form, const char* lo, const char* hi, int sizes)
  {
    form.MinSizeEd->setText(QString::fromLatin1(lo));
    form.MaxSizeEd->setText(QString::fromLatin1(hi));
    form.NumBoxesTB->setValue(sizes);
    form.NumOffsetsTB->setValue(2);
    form.NumOffsetsRotTB->setValue(2);
  }
};

// The sphere turned and moved by its pose: the window has its world points, centred; a series of four sizes fills four rows and a three-line result whose
// dimension is the negated slope of the table's log values.
TEST_F(FractalBoxTest, CountsTheMeshsWorldPointsAndFillsTableMemoAndClipboard)
{
  TMeshSurface* mesh = OpenSphereMesh();
  ASSERT_NE(mesh, nullptr);
  mesh->theMatrix =
      MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.7, 0.6, 0, 0.8), 100, -50, 30, true);
  TVd3Array world;
  for (const TMeshVertex& v : mesh->vertices)
    world.push_back(MatrixTransformPoint3D({v.x, v.y, v.z}, mesh->theMatrix));
  CentreBoxCountPoints(world);
  InWindow([&](TFracBoxOptFrm& form) {
    ASSERT_EQ(form.points.size(), world.size());
    for (size_t i = 0; i < world.size(); i += 97)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(form.points[i][k], world[i][k], 1e-9);
    EXPECT_TRUE(form.StatsEd->text().startsWith(
        QStringLiteral("Number of discreet points: %1. Extents (mm): ").arg(mesh->vertices.size())));
    EXPECT_EQ(form.MinSizeEd->text(), QStringLiteral("5.00"));
    EXPECT_EQ(form.MaxSizeEd->text(), QStringLiteral("25.00"));
    EXPECT_EQ(form.SearchPosGB->title(), QStringLiteral("Search positions: 15\u00b3 \u00d7 45 = 151875"));
    Set(form, "1", "8", 4);
    form.Trans2DCB->click();
    EXPECT_EQ(form.SearchPosGB->title(), QStringLiteral("Search positions: 2\u00b2 \u00d7 2 = 8"));
    form.Trans2DCB->click();
    form.ApplyBut->click();
    EXPECT_EQ(form.ApplyBut->text(), QStringLiteral("Calculate"));
    EXPECT_TRUE(form.MinSizeEd->isEnabled());
    ASSERT_EQ(form.CountsGrid->rowCount(), 4);
    const QStringList memo = form.ResultsMemo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(memo.size(), 3) << form.ResultsMemo->toPlainText().toStdString();
    EXPECT_TRUE(memo[2].startsWith(QStringLiteral("Fractal dimension: ")));
    EXPECT_EQ(form.CountsGrid->item(0, 1)->text(), QStringLiteral("1.0000"));
    EXPECT_EQ(form.CountsGrid->item(3, 1)->text(), QStringLiteral("8.0000"));
    // Counts fall as the boxes grow.
    for (int row = 1; row < 4; ++row)
      EXPECT_LE(form.CountsGrid->item(row, 2)->text().toInt(),
                form.CountsGrid->item(row - 1, 2)->text().toInt());
    form.CopyBut->click();
    const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(copied.size(), 4);
    EXPECT_EQ(copied[0], form.CountsGrid->item(0, 1)->text() + "\t" +
                             form.CountsGrid->item(0, 2)->text() + "\t" +
                             form.CountsGrid->item(0, 3)->text());
    // The dimension is the slope of log count over log size.
    form.LogResultsCB->click();
    EXPECT_EQ(form.CountsGrid->horizontalHeaderItem(1)->text(), QStringLiteral("log(Size (mm))"));
    std::vector<double> x, y;
    form.PlotPoints(x, y);
    ASSERT_EQ(x.size(), 4u);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < 4; ++i) {
      sx += x[i];
      sy += y[i];
      sxx += x[i] * x[i];
      sxy += x[i] * y[i];
      EXPECT_EQ(form.CountsGrid->item(int(i), 2)->text(), QString::number(y[i], 'f', 4));
    }
    const double slope = (4 * sxy - sx * sy) / (4 * sxx - sx * sx);
    EXPECT_EQ(memo[2], QStringLiteral("Fractal dimension: %1").arg(-slope, 0, 'f', 4));
  });
}

// F1 anywhere in the window opens its help, as its Help button does.
TEST_F(FractalBoxTest, F1AndTheHelpButtonOpenItsHelp)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  std::vector<std::string> pages;
  Form().OpenHelpPage = [&pages](const std::string& page) { pages.push_back(page); };
  InWindow([&](TFracBoxOptFrm& form) {
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F1);
    form.HelpBut->click();
  });
  EXPECT_EQ(pages, (std::vector<std::string>{HelpPageFor(345), HelpPageFor(345)}));
}

// Percent sizes are of the points' largest extent: 10 % to 50 % of the sphere's width.
TEST_F(FractalBoxTest, PercentSizesAreOfTheLargestExtent)
{
  TMeshSurface* mesh = OpenSphereMesh();
  ASSERT_NE(mesh, nullptr);
  TVd3Array points;
  for (const TMeshVertex& v : mesh->vertices) points.push_back({v.x, v.y, v.z});
  const vectord3 e = CentreBoxCountPoints(points);
  const double width = std::max({e[0], e[1], e[2]});
  InWindow([&](TFracBoxOptFrm& form) {
    Set(form, "10", "50", 2);
    form.SizePercentRB->click();
    form.ApplyBut->click();
    ASSERT_EQ(form.BoxCounts.size(), 2u);
    EXPECT_NEAR(form.BoxCounts[0].bsize, 0.1 * width, 1e-9 * width);
    EXPECT_NEAR(form.BoxCounts[1].bsize, 0.5 * width, 1e-9 * width);
    EXPECT_EQ(form.ResultsMemo->toPlainText(), QStringLiteral("Could not calculate fractal dimension."));
    form.SizeAbsoluteRB->click();
  });
}

TEST_F(FractalBoxTest, BadSizesAreRefusedAndTheCancelClickStopsTheRun)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  InWindow([&](TFracBoxOptFrm& form) {
    for (const char* bad : {"0", "-3", "abc"}) {
      form.lastBalloon.clear();
      Set(form, bad, "5", 3);
      form.ApplyBut->click();
      EXPECT_EQ(form.lastBalloon, QStringLiteral("Entry is not valid")) << bad;
      EXPECT_TRUE(form.BoxCounts.empty());
    }
    form.lastBalloon.clear();
    Set(form, "1", "x", 3);
    form.ApplyBut->click();
    EXPECT_EQ(form.lastBalloon, QStringLiteral("Entry is not valid"));

    QString title;
    WhenModalShown([&title](QWidget* box) {
      for (QLabel* label : box->findChildren<QLabel*>())
        if (!label->text().isEmpty()) title += label->text();
      for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->text().contains(QStringLiteral("Close"))) button->click();
    });
    Set(form, "6", "5", 3);
    form.ApplyBut->click();
    EXPECT_TRUE(title.contains(QStringLiteral("Minimum size should be smaller or equal to maximum size")))
        << title.toStdString();
    EXPECT_TRUE(form.BoxCounts.empty());

    // Many placements; the click arrives through the run's event pump.
    Set(form, "1", "20", 15);
    form.NumOffsetsTB->setValue(20);
    form.NumOffsetsRotTB->setValue(100);
    bool wasRunning = false;
    QString caption;
    QTimer::singleShot(50, &form, [&] {
      wasRunning = form.BoxCountingRunning;
      caption = form.ApplyBut->text();
      EXPECT_FALSE(form.MinSizeEd->isEnabled());
      form.ApplyBut->click();
    });
    form.ApplyBut->click();
    EXPECT_TRUE(wasRunning);
    EXPECT_EQ(caption, QStringLiteral("Calculating... Click to Cancel"));
    EXPECT_FALSE(form.BoxCountingRunning);
    EXPECT_TRUE(form.MinSizeEd->isEnabled());
    EXPECT_EQ(form.ResultsMemo->toPlainText(),
              QStringLiteral(
                  "Box counting interrupted by user.\nCould not calculate fractal dimension."));
    EXPECT_TRUE(form.BoxCounts.empty());
  });
}

// The smallest of four sizes, 0.02 % of the sphere's width, would need more boxes than a
// grid can hold: the memo says so above the result, and the table, the plot and the fits
// hold the three other sizes only (the failed size's placeholder count once entered them).
TEST_F(FractalBoxTest, ASizeThatFailsIsLeftOutAndTheMemoSaysWhy)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  InWindow([&](TFracBoxOptFrm& form) {
    Set(form, "0.02", "50", 4);
    form.SizePercentRB->click();
    form.ApplyBut->click();
    form.SizeAbsoluteRB->click();
    const QStringList memo = form.ResultsMemo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(memo.size(), 5) << form.ResultsMemo->toPlainText().toStdString();
    EXPECT_EQ(memo[0], QStringLiteral("Error in calculating box counts."));
    EXPECT_TRUE(
        memo[1].startsWith(QStringLiteral("Too many boxes. Current settings result in more than ")))
        << memo[1].toStdString();
    ASSERT_EQ(form.CountsGrid->rowCount(), 3);
    std::vector<double> x, y;
    form.PlotPoints(x, y);
    ASSERT_EQ(x.size(), 3u);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NE(form.CountsGrid->item(int(i), 2)->text(), QStringLiteral("2147483647"));
      sx += x[i];
      sy += y[i];
      sxx += x[i] * x[i];
      sxy += x[i] * y[i];
    }
    const double slope = (3 * sxy - sx * sy) / (3 * sxx - sx * sx);
    EXPECT_EQ(memo[4], QStringLiteral("Fractal dimension: %1").arg(-slope, 0, 'f', 4));
  });
}

// The failure of the first size shows in the memo while the others are counted, and a
// close from the window system during the run is let through and stops it.
TEST_F(FractalBoxTest, FailuresShowDuringTheRunAndClosingStopsIt)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  InWindow([&](TFracBoxOptFrm& form) {
    Set(form, "0.02", "50", 4);
    form.NumOffsetsTB->setValue(20);
    form.NumOffsetsRotTB->setValue(100);
    form.SizePercentRB->click();
    bool seen = false, accepted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
      if (!form.BoxCountingRunning || seen) return;
      seen = form.ResultsMemo->toPlainText().startsWith(
          QStringLiteral("Error in calculating box counts.\nToo many boxes."));
      if (!seen) return;
      QCloseEvent event;
      QSpontaneKeyEvent::setSpontaneous(&event);
      QApplication::instance()->notify(&form, &event);
      accepted = event.isAccepted();
    });
    poll.start(10);
    form.ApplyBut->click();
    poll.stop();
    form.SizeAbsoluteRB->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(form.BoxCountingRunning);
    EXPECT_TRUE(form.points.empty());
    EXPECT_TRUE(form.ResultsMemo->toPlainText().contains(QStringLiteral("Box counting interrupted by user.")));
    EXPECT_TRUE(form.BoxCounts.empty());
  });
}

// The log plot, looked at: empty before a run; after it, one disc per counted size at its
// place in the 100..900 frame (y upward), red for the table's selected rows and grey for
// the others, and the fitted line in blue, which crosses the middle of the plot at the
// fit's height there.
TEST_F(FractalBoxTest, TheLogPlotMarksTheSelectedRowsAndDrawsTheFittedLine)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  InWindow([&](TFracBoxOptFrm& form) {
    form.PgCtrl->setCurrentWidget(form.TabSheetLogPlot);
    QApplication::processEvents();
    QWidget& plot = *form.PaintBoxPlot;
    const QImage empty = plot.grab().toImage();
    ASSERT_FALSE(empty.isNull());
    for (int y = 0; y < empty.height(); y += 3)
      for (int x = 0; x < empty.width(); x += 3)
        ASSERT_EQ(empty.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;

    Set(form, "1", "8", 4);
    form.ApplyBut->click();
    ASSERT_EQ(form.CountsGrid->rowCount(), 4);
    form.CountsGrid->clearSelection();
    form.CountsGrid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 3), true);
    const QImage image = plot.grab().toImage();

    std::vector<double> xs, ys;
    form.PlotPoints(xs, ys);
    ASSERT_EQ(xs.size(), 4u);
    const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
    const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
    const double w = image.width(), h = image.height();
    const auto deviceX = [&](double x) {
      return std::nearbyint((x - *x0) / (*x1 - *x0) * 800 + 100) * w / 1000;
    };
    const auto deviceY = [&](double y) {
      return h - std::nearbyint((y - *y0) / (*y1 - *y0) * 800 + 100) * h / 1000;
    };
    const auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto isGrey = [](QColor c) {
      return std::abs(c.red() - 128) < 20 && std::abs(c.green() - 128) < 20 &&
             std::abs(c.blue() - 128) < 20;
    };
    const auto isBlue = [](QColor c) {
      return c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
    };
    for (size_t i = 0; i < xs.size(); ++i) {
      const int cx = int(deviceX(xs[i])), cy = int(deviceY(ys[i]));
      int red = 0, grey = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const QColor c = image.pixelColor(cx + dx, cy + dy);
          red += isRed(c);
          grey += isGrey(c);
        }
      const bool selected = i == 1 || i == 2;
      if (selected) {
        EXPECT_GE(red, 8) << "size " << i;
        EXPECT_EQ(grey, 0) << "size " << i;
      } else {
        EXPECT_GE(grey, 8) << "size " << i;
      }
    }

    ASSERT_FALSE(std::isnan(form.Fit.FitSlope));
    const double xm = (*x0 + *x1) / 2;
    const int column = int(w / 2),
              lineY = int(deviceY(form.Fit.FitSlope * xm + form.Fit.FitIntercept));
    int nearLine = 0, elsewhere = 0;
    for (int y = 0; y < image.height(); ++y)
      if (isBlue(image.pixelColor(column, y))) ++(std::abs(y - lineY) <= 3 ? nearLine : elsewhere);
    EXPECT_GE(nearLine, 1);
    EXPECT_EQ(elsewhere, 0);
  });
}

// Sized below its limits, the window keeps the search-position group whole and 441 pixels
// of height.
TEST_F(FractalBoxTest, ResizingBelowTheLimitsSnapsBack)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  InWindow([](TFracBoxOptFrm& form) {
    form.resize(50, 50);
    QApplication::processEvents();
    EXPECT_GE(form.height(), 441);
    EXPECT_GE(form.SearchPosGB->width(), form.SearchPosGB->minimumSizeHint().width());
    EXPECT_LE(form.SearchPosGB->geometry().right(), form.width());
  });
}

}  // namespace
