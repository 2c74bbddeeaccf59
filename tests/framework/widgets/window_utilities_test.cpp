/*
 * Checks three window helpers: the placing of separator lines beside their labels, the painting of
 * small triangles and the listing of display adapters. Each test builds its own input, be it
 * unshown widgets, a white image or a tree of device files, and compares the outcome with exact
 * positions, colors or names.
 */
#include "framework/widgets/window_utilities.h"

#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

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
  // Sep3 has no LabelSep3, so its geometry must stay as set here.
  lonely->setGeometry(1, 2, 3, 4);

  ArrangeSeparatorBevels(&form);
  // The line starts 7 right of the label and halfway down it: x = 10 + 50 + 7 = 67, y = 20 + 15 /
  // 2 = 27. It stops 14 short of its parent's right edge.
  EXPECT_EQ(bevel->geometry(), QRect(67, 27, 400 - 67 - 14, 1));
  EXPECT_EQ(bevel->frameShadow(), QFrame::Raised);
  // Measured in the group, 250 wide, not in the form: x = 5 + 40 + 7 = 52, y = 10 + 16 / 2 = 18.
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
  // The corners noted are multiples of the size 8: direction 1 has (0,0), (8,8) and (0,16), so
  // (2,8) lies inside and (7,1) outside.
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
    // Green is a marker: the helper must give the painter its own pen back.
    painter.setPen(Qt::green);
    DrawToolBarTriangle(&painter, Qt::black, c.direction, QPoint(0, 0), 8);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green)) << c.direction;
    painter.end();
    EXPECT_EQ(image.pixelColor(c.inside), QColor(Qt::black)) << c.direction;
    EXPECT_EQ(image.pixelColor(c.outside), QColor(Qt::white)) << c.direction;
  }
  DrawToolBarTriangle(nullptr, Qt::black, 0, QPoint(), 8);
}

// A drm class folder as the kernel shows it: cards with their connectors and render
// nodes beside them; two cards of the same model give one name.
TEST(WindowUtilities, DisplayAdapterNamesAreTheDistinctCards)
{
  TempFolder dir;
  const std::filesystem::path drm = dir.Path() / "drm";
  const auto card = [&](const std::string& name, const std::string& vendor,
                        const std::string& device) {
    std::filesystem::create_directories(drm / name / "device");
    if (vendor.empty()) return;
    std::ofstream(drm / name / "device" / "vendor") << vendor << "\n";
    std::ofstream(drm / name / "device" / "device") << device << "\n";
  };
  // card10 is made first yet expected last: cards sort by number, while as text card10 would
  // precede card2. card3 differs from card2 only in the case of a hex digit and must merge with
  // it. card4 is not in the id list and falls back to its numbers.
  card("card10", "0x10de", "0x1b80");
  card("card2", "0x8086", "0x3E92");
  card("card3", "0x8086", "0x3e92");
  card("card4", "0x1234", "0x0001");
  card("card5", "", "");
  std::filesystem::create_directories(drm / "card2-HDMI-A-1");
  std::filesystem::create_directories(drm / "renderD128");
  std::filesystem::create_directories(dir.Path() / "drivers" / "vkms");
  // card5 has no ids, so its name comes from the last part of this link's target.
  std::filesystem::create_directory_symlink(dir.Path() / "drivers" / "vkms",
                                            drm / "card5" / "device" / "driver");
  const std::string ids = (dir.Path() / "pci.ids").string();
  // The line with two tabs describes a subsystem and must not be taken for a device of the vendor.
  std::ofstream(ids) << "# comment\n"
                        "10de  NVIDIA Corporation\n"
                        "\t1b80  GP104 [GeForce GTX 1080]\n"
                        "\t\t1043 8591  GeForce GTX 1080\n"
                        "8086  Intel Corporation\n"
                        "\t3e91  CoffeeLake-S GT2\n"
                        "\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n"
                        "C 03  Display controller\n";
  EXPECT_EQ(DisplayAdapterNamesFrom(drm.string(), ids),
            QStringList({"Intel Corporation CoffeeLake-S GT2 [UHD Graphics 630]", "PCI 1234:0001",
                         "vkms", "NVIDIA Corporation GP104 [GeForce GTX 1080]"}));
  EXPECT_TRUE(DisplayAdapterNamesFrom((dir.Path() / "none").string(), ids).isEmpty());
}

}  // namespace
