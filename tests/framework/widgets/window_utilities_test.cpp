#include "framework/widgets/window_utilities.h"

#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(ArrangeSeparatorBevels, LinesRunFromTheirLabelToTheEdge)
{
  QWidget form;
  form.resize(400, 300);
  auto* label = new QLabel("General", &form);
  label->setObjectName("LabelSep1");
  label->setGeometry(10, 20, 50, 15);
  auto* bevel = new QFrame(&form);
  bevel->setObjectName("Sep1");
  auto* group = new QWidget(&form);
  group->setGeometry(0, 100, 250, 100);
  auto* innerLabel = new QLabel("Inner", group);
  innerLabel->setObjectName("LabelSep2");
  innerLabel->setGeometry(5, 10, 40, 16);
  auto* innerBevel = new QFrame(group);
  innerBevel->setObjectName("Sep2");
  auto* lonely = new QFrame(&form);
  lonely->setObjectName("Sep3");
  lonely->setGeometry(1, 2, 3, 4);

  ArrangeSeparatorBevels(&form);
  EXPECT_EQ(bevel->geometry(), QRect(67, 27, 400 - 67 - 14, 1));
  EXPECT_EQ(bevel->frameShadow(), QFrame::Raised);
  EXPECT_EQ(innerBevel->geometry(), QRect(52, 18, 250 - 52 - 14, 1));
  EXPECT_EQ(lonely->geometry(), QRect(1, 2, 3, 4));
}

TEST(DrawToolBarTriangle, FillsTheTriangleOfEachDirection)
{
  struct Case {
    int direction;
    QPoint inside;
    QPoint outside;
  };
  const Case cases[] = {
      {0, {7, 7}, {1, 1}},  // (0,1) (1,0) (1,1): lower right
      {1, {2, 8}, {7, 1}},  // (0,0) (1,1) (0,2): pointing right
      {2, {8, 6}, {1, 1}},  // (0,1) (1,0) (2,1): pointing up
      {3, {8, 2}, {8, 9}},  // (0,0) (1,1) (2,0): pointing down
  };
  for (const Case& c : cases) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::green);
    DrawToolBarTriangle(&painter, Qt::black, c.direction, QPoint(0, 0), 8);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green)) << c.direction;
    painter.end();
    EXPECT_EQ(image.pixelColor(c.inside), QColor(Qt::black)) << c.direction;
    EXPECT_EQ(image.pixelColor(c.outside), QColor(Qt::white)) << c.direction;
  }
  DrawToolBarTriangle(nullptr, Qt::black, 0, QPoint(), 8);
}

TEST(WindowUtilities, DisplayNamesAreDistinct)
{
  QStringList names = GetDisplayAdapterNames();
  EXPECT_FALSE(names.isEmpty());
  EXPECT_EQ(names.removeDuplicates(), 0);
}

}  // namespace
