/*
 * Exercises a template browser form through its widgets, and the property rows built for each
 * element without a form. The fixture opens one browser on two loaded templates, and its helpers
 * click tree nodes, value cells and the Back button, so a test follows the path from a click to
 * the header, the two parallel grids, the reference list and the history. The row tests call
 * ElementProperties directly and compare flattened "name=value" strings. Expected names and values
 * come from the two fixture template files, so a change there shows up here as a failure.
 */
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/measure/drawing.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray_type.h"
#include "ui/editors/browser/template_browser_form.h"
#include "ui/editors/browser/template_browser_icons.h"
#include "ui/editors/browser/template_browser_rows.h"
#include "ui/editors/support/template_fixture.h"

namespace {

// Reads column 0 of a grid from top to bottom. Trimming drops the indent of sub-rows, and a cell
// without an item yields an empty string, so indexes in the result still equal grid rows.
QStringList Column(const QTableWidget& grid)
{
  QStringList texts;
  for (int row = 0; row < grid.rowCount(); ++row)
    texts << (grid.item(row, 0) ? grid.item(row, 0)->text().trimmed() : QString());
  return texts;
}

// The search covers both templates, so a name alone is ambiguous; the parent's text decides the
// category. If both templates hold the name there, the node higher in the tree is returned. Null
// when nothing matches.
QTreeWidgetItem* Node(QTreeWidget& tree, const QString& category, const QString& name)
{
  for (QTreeWidgetItem* node : tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive))
    if (node->parent() && node->parent()->text(0) == category) return node;
  return nullptr;
}

class TemplateBrowserTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    every = FixtureTemplate("every_kind_template.qxrx");
    ceph = FixtureTemplate("sample_template.qxrx");
    browser = CreateForm<TQXRBrowser>(nullptr);
    // The browser gets raw pointers, so the fixture must keep the templates alive as long as the
    // form exists. TearDown() deletes the form before the unique_ptr members are destroyed.
    browser->theTypes = {every.get(), ceph.get()};
    browser->show();
  }
  void TearDown() override { delete browser; }
  // A click on a tree node, its category opened first, as the user makes it.
  void ClickNode(QTreeWidgetItem* node)
  {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(node, nullptr);
    // An item under a collapsed parent has an empty visual rectangle, so the ancestors are
    // expanded before the click position is computed.
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    QTreeWidget& tree = *browser->TreeView1;
    tree.scrollToItem(node);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the tree itself. Scrolling comes first because it moves the rectangle.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    ASSERT_EQ(tree.currentItem(), node);
  }
  // A click on the value cell of a row of the properties page.
  void ClickValue(int row)
  {
    // The properties page has to be in front, or its grid is hidden and the click meets no
    // laid-out cell.
    browser->PageControl1->setCurrentIndex(0);
    QTableWidget& values = *browser->ValueGrid;
    values.scrollToItem(values.item(row, 0));
    QTest::mouseClick(values.viewport(), Qt::LeftButton, {},
                      values.visualItemRect(values.item(row, 0)).center());
  }
  void ClickBack()
  {
    // The button is looked up by its object name, so renaming it in the form fails the assertion
    // below.
    auto* button = browser->findChild<QWidget*>(QStringLiteral("ToolButtonBack"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  std::unique_ptr<TXRayType> every, ceph;
  TQXRBrowser* browser = nullptr;
};

TEST_F(TemplateBrowserTest, TreeListsTemplatesLastFirstWithTheirFourteenCategories)
{
  QTreeWidget& tree = *browser->TreeView1;
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  // theTypes was filled as {every, ceph}, so the later entry comes out at index 0 and the earlier
  // one at index 1.
  EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), ceph->name);
  EXPECT_EQ(tree.topLevelItem(1)->text(0).toStdString(), every->name);
  QTreeWidgetItem* top = tree.topLevelItem(1);
  ASSERT_EQ(top->childCount(), 14);
  EXPECT_EQ(top->child(0)->text(0), QStringLiteral("Digitized Points"));
  EXPECT_EQ(top->child(13)->text(0), QStringLiteral("Sliding Groups"));
  // A template node starts open while its category nodes start closed, which is why ClickNode()
  // has to expand them.
  EXPECT_TRUE(top->isExpanded());
  EXPECT_FALSE(top->child(0)->isExpanded());
  EXPECT_EQ(top->child(0)->childCount(), int(every->DigPoints.size()));

  // A category node empties the header and leaves one empty row.
  browser->TreeView1->setCurrentItem(top->child(2));
  EXPECT_TRUE(browser->HeaderLbl->text().isEmpty());
  // One row with empty text, not zero rows: Column() returns a list of a single empty string.
  EXPECT_EQ(Column(*browser->ValueGrid), QStringList{QString()});
  EXPECT_FALSE(browser->ActionCopy->isEnabled());
  EXPECT_FALSE(browser->ActionPaste->isEnabled());
}

TEST_F(TemplateBrowserTest, LinksLeadToElementsAndBackRetracesThem)
{
  ClickNode(Node(*browser->TreeView1, "Areas", "Face"));
  EXPECT_EQ(browser->HeaderLbl->text(), QStringLiteral("Face"));
  // Row r of PropGrid names what row r of ValueGrid holds. Here "Points" is a heading with an
  // empty value, and entry "0" is S, "1" is Profile and "2" is the menton point.
  EXPECT_EQ(Column(*browser->PropGrid), (QStringList{"Points", "0", "1", "2"}));
  EXPECT_EQ(Column(*browser->ValueGrid), (QStringList{"", "S", "Profile", "Me \"menton\""}));
  EXPECT_TRUE(browser->ActionCopy->isEnabled());

  ClickValue(1);  // the link to S
  EXPECT_EQ(browser->HeaderLbl->text(), QStringLiteral("S"));
  // What refers to S in its template, in category order.
  QStringList refs;
  for (int i = 0; i < browser->RefLB->count(); ++i) refs << browser->RefLB->item(i)->text();
  // The order matters only for the first entry; the others are just required to be present.
  EXPECT_EQ(refs.first(), QStringLiteral("N"));  // its symmetry pair
  EXPECT_TRUE(refs.contains(QStringLiteral("Mid S-N")));
  EXPECT_TRUE(refs.contains(QStringLiteral("Face")));
  ClickValue(0);  // no link: nothing happens
  // Opening Face and following the link to S made the two entries. The click on a row without a
  // link must not add a third.
  EXPECT_EQ(browser->theHistory.size(), 2u);

  ClickBack();
  EXPECT_EQ(browser->HeaderLbl->text(), QStringLiteral("Face"));
  // This Back takes the last entry off the history, which also disables the action, while the
  // header stays on Face.
  ClickBack();
  EXPECT_TRUE(browser->theHistory.empty());
  EXPECT_FALSE(browser->ActionBack->isEnabled());
  EXPECT_EQ(browser->HeaderLbl->text(), QStringLiteral("Face")) << "the last Back does not move";
}

// Nodes, the header, links and referring elements carry the image of their category; the
// points of a sliding group that of their sliding mode; sub-rows are indented.
TEST_F(TemplateBrowserTest, ImagesOfNodesLinksAndReferences)
{
  // QIcon has no comparison of its own, so both sides are rendered at BrowserIconSide and their
  // images compared pixel by pixel.
  const auto same = [](const QIcon& icon, int index) {
    return icon.pixmap(BrowserIconSide).toImage() == BrowserIcon(index).toImage();
  };
  QTreeWidget& tree = *browser->TreeView1;
  EXPECT_TRUE(same(tree.topLevelItem(0)->icon(0), 200));
  QTreeWidgetItem* face = Node(tree, "Areas", "Face");
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(same(face->icon(0), 203));
  ClickNode(face);
  ASSERT_FALSE(browser->ImageIcon->pixmap().isNull());
  EXPECT_EQ(browser->ImageIcon->pixmap().toImage(), BrowserIcon(203).toImage());

  browser->PageControl1->setCurrentIndex(0);
  QTableWidget& values = *browser->ValueGrid;
  // Pixels of a colour in the value cell of a row.
  const auto count = [&values](int row, const QColor& colour) {
    // Grabs just the rectangle of the cell, so images in neighbouring rows cannot add to the
    // count. Only exact colour matches count; blended edge pixels do not.
    const QImage cell =
        values.viewport()->grab(values.visualItemRect(values.item(row, 0))).toImage();
    int n = 0;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x) n += cell.pixelColor(x, y) == colour;
    return n;
  };
  // The reference colour is taken from the icon itself, at the middle of its width two pixels
  // below the top, so it follows a redrawn icon as long as that spot stays on the badge.
  const QColor pointBadge = BrowserIcon(201).toImage().pixelColor(BrowserIconSide / 2, 2);
  EXPECT_EQ(count(0, pointBadge), 0) << "no link, no image";
  EXPECT_GT(count(1, pointBadge), 20) << "the link to the point S";
  EXPECT_GE(values.rowHeight(1), BrowserIconSide);
  EXPECT_EQ(values.item(1, 0)->foreground().color(), QColor(Qt::blue));

  // "0" is a sub-row: its text starts further right than that of "Points".
  const auto firstInk = [this](int row) {
    // Scans column by column from the left and returns the x of the first dark pixel, or -1 if the
    // cell has none. The two outermost pixels at the left, top and bottom are skipped so that cell
    // borders are not taken for text.
    QTableWidget& names = *browser->PropGrid;
    const QImage cell = names.viewport()->grab(names.visualItemRect(names.item(row, 0))).toImage();
    for (int x = 2; x < cell.width(); ++x)
      for (int y = 2; y < cell.height() - 2; ++y)
        if (qGray(cell.pixel(x, y)) < 100) return x;
    return -1;
  };
  // More than ten pixels of difference are required, so differing side bearings of "0" and "P"
  // cannot pass for an indent.
  EXPECT_GT(firstInk(1), firstInk(0) + 10);

  ClickNode(Node(tree, "Sliding Groups", "Slide profile"));
  const QColor onCurve = BrowserIcon(SlidingModeIconIndex(1))
                             .toImage()
                             .pixelColor(BrowserIconSide / 2, BrowserIconSide / 2);
  // Finds the link by its blue text instead of a fixed row number. The last blue row wins, and -1
  // means there was none.
  int linked = -1;
  for (int row = 0; row < values.rowCount(); ++row)
    if (values.item(row, 0) && values.item(row, 0)->foreground().color() == QColor(Qt::blue))
      linked = row;
  ASSERT_GE(linked, 0);
  EXPECT_GT(count(linked, onCurve), 10) << "the point slides on a curve";

  ClickNode(Node(tree, "Digitized Points", "S"));
  ASSERT_GT(browser->RefLB->count(), 0);
  EXPECT_FALSE(browser->RefLB->item(0)->icon().isNull());
}

// Whole row lists are compared, so a missing, extra or reordered row fails as well as a wrong
// value. Inputs of points, superimpositions, orientations and variables are numbered from 1, while
// the members of lists are numbered from 0.
TEST(TemplateBrowserRows, PropertiesOfEachKindAsTheUserReadsThem)
{
  auto every = FixtureTemplate("every_kind_template.qxrx");
  struct TCase {
    const char* name;
    TElementType kind;
    std::vector<std::string> rows;  // "name=value", sub-rows indented by ">"
  };
  const TCase cases[] = {
      {"Mid S-N", xrDerPoint, {"Type=Midpoint", ">1=S", ">2=N"}},
      {"Profile", xrDigSnake, {"Description=", "Hot Zone=50", "Edge Transition=0"}},
      {"On S-N at S", xrSupImp, {"Type=Centred angle", ">1=S", ">2=N", ">3=S"}},
      {"S-N horizontal", xrOrient, {"Type=Set Horizontal", ">1=S", ">2=N", "Affect=0"}},
      {"Landmarks first",
       xrProtocol,
       {"Auto Advance=Yes", "Beep On Error=Yes", "Error Margin=2.0", ">0=S", ">1=N",
        ">2=Me \"menton\"", ">3=Profile"}},
      {"Soft chin",
       xrHardSoft,
       {"Master=Me \"menton\"", "X+ direction=0.9", "X- direction=0", "Y+ direction=0",
        "Y- direction=0.5", "Rotation as Translation=No", "Rotation=0", ">0=Go"}},
      {"S-N line",
       xrDrawing,
       {"Type=Line", "Draw=0", "Colour=Red", "Style=Solid", "Fill Style=No Fill", "Pen Width=10",
        "Size=0", "Orientation=Right", "Use for Morphing=No", "Points=", ">0=S", ">1=N"}},
      {"Mid-Me",
       xrVariable,
       {"Type=Distance1", ">1=Mid S-N", ">2=Me \"menton\"", "Anchor Offset (x, y, z)=10, -10, 0",
        "Alignment=Left", "Display Mode=2D Display, 3D Display, Text Window", "Show Name=No",
        "Text Before=", "Number Format=0.#", "Text After="}},
      {"Lines only", xrView, {"Graphics=", ">0=S-N line", "Variables=", ">0=S-N"}},
      {"Slide profile", xrSlidingGroup, {"Points=", ">0=Go"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The kind is part of the lookup because names are close to one another across kinds: "S-N" is
    // a variable, "S-N line" a drawing and "S-N horizontal" an orientation.
    TXRayElement* e = every->FindElement(c.name, c.kind);
    ASSERT_NE(e, nullptr);
    std::vector<std::string> rows;
    for (const TBrowserRow& r : ElementProperties(*e))
      rows.push_back((r.subRow ? ">" : "") + r.name + "=" + r.value);
    EXPECT_EQ(rows, c.rows);
  }
  // The text before the bar stands for true and the text after it for false.
  EXPECT_EQ(TQXRBrowser::BoolToString(true, "Yes|No"), "Yes");
  EXPECT_EQ(TQXRBrowser::BoolToString(false, "Yes|No"), "No");
}

// The rows of an element as "name=value", sub-rows marked by ">".
std::vector<std::string> RowTexts(TXRayElement& e)
{
  // The rows are built anew on each call, so a test that changes an element must call this again
  // to see the effect.
  std::vector<std::string> rows;
  for (const TBrowserRow& r : ElementProperties(e))
    rows.push_back((r.subRow ? ">" : "") + r.name + "=" + r.value);
  return rows;
}

bool HasRowNamed(const std::vector<std::string>& rows, const std::string& name)
{
  // rfind() with position 0 tests for a prefix only. With the "=" included, "Size" matches
  // "Size=0" but neither "Sizes=0" nor the sub-row ">Size=0".
  return std::any_of(rows.begin(), rows.end(),
                     [&name](const std::string& r) { return r.rfind(name + "=", 0) == 0; });
}

TEST(TemplateBrowserRows, EdgeAnglesNormsAndColoursAsTheUserReadsThem)
{
  auto every = FixtureTemplate("every_kind_template.qxrx");
  auto* s = static_cast<TDigPoint*>(every->FindElement("S", xrDigPoint));
  ASSERT_NE(s, nullptr);
  // The angle is stored in radians and shown in degrees: pi / 2 reads as 90.
  s->edgeAngle = std::numbers::pi / 2;
  EXPECT_THAT(RowTexts(*s), testing::Contains("Edge Angle=90"));

  auto* distance = static_cast<TXRVariable*>(every->FindElement("S-N", xrVariable));
  ASSERT_NE(distance, nullptr);
  // The four numbers are the start and end of the age range, the mean and the standard deviation,
  // as the expected sub-row below shows.
  distance->femaleNormals.push_back(
      std::make_unique<TNormalValue>(TNormalValue{6, 12.5, 70.25, 3}));
  std::vector<std::string> rows = RowTexts(*distance);
  // Female norms close the list, so the heading and its single sub-row are the last two rows.
  const std::vector<std::string> tail(rows.end() - 2, rows.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Female Normals=",
                                            ">Age: 6 to 12.5=Mean: 70.25  St. Dev.: 3"}));
  // A group without norms gets no heading either, rather than an empty one.
  EXPECT_FALSE(HasRowNamed(rows, "Male Normals"));

  // A polygon has no size, orientation or shape; its colour is a named one.
  auto* polygon = static_cast<TXRGraphic*>(every->FindElement("Triangle", xrDrawing));
  ASSERT_NE(polygon, nullptr);
  rows = RowTexts(*polygon);
  EXPECT_THAT(rows, testing::Contains("Colour=Black"));
  for (const char* absent : {"Size", "Orientation", "Shape"})
    EXPECT_FALSE(HasRowNamed(rows, absent)) << absent;
  // Other colours: a system colour by name, any other by its value less "$0".
  const struct {
    uint32_t colour;
    const char* text;
  } colours[] = {{0x00C0DCC0u, "Colour=MoneyGreen"},
                 {0xFF00000Fu, "Colour=BtnFace"},
                 {0x004080FFu, "Colour=04080FF"},
                 {0xFF000019u, "Colour=F000019"}};
  for (const auto& c : colours) {
    // The field is signed while the table is unsigned, so values from 0x80000000 up are converted
    // with their bits kept.
    polygon->color = static_cast<int32_t>(c.colour);
    EXPECT_THAT(RowTexts(*polygon), testing::Contains(c.text));
  }
}

}  // namespace
