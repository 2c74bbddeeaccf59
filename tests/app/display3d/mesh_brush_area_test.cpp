// The mesh paintbrush's menu on the real window: the sizes by triangles or shares, and the
// area mode, in which a brush click on a regular grid selects the triangles whose total
// area first reaches the typed area; "Set Size..." ignores what is no area; the modes
// "Smart Brush" and "Flat Brush", the flat one stopping at a fold, the smart one in a valley.

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QToolButton>
#include <algorithm>

#include "document/elements/value_text.h"
#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_settings.h"
#include "view3d_window_fixture.h"

namespace {

// Cells of 10 x 10 model units (1 mm at 10 units per mm) over -100..100 in x and y at
// z = 0, each cut into two triangles of 50 units², 0.5 mm².
constexpr double kCell = 10, kHalf = 100;

// folded: the half x > 0 rises at 45 degrees (z = x), a fold along x = 0.
TVd3Array GridSoup(bool folded = false)
{
  const auto z = [folded](double x) { return folded && x > 0 ? x : 0.0; };
  TVd3Array soup;
  for (double x = -kHalf; x < kHalf; x += kCell)
    for (double y = -kHalf; y < kHalf; y += kCell) {
      const vectord3 a{x, y, z(x)}, b{x + kCell, y, z(x + kCell)}, c{x + kCell, y + kCell, z(x + kCell)},
          d{x, y + kCell, z(x)};
      soup.insert(soup.end(), {a, b, c, a, c, d});
    }
  return soup;
}

// Answers a modal: types text into an input box and accepts it, or closes a message box
// and counts it.
void TypeOrClose(QWidget* dialog, const QString& text, int& boxes)
{
  if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
    input->setTextValue(text);
    QMetaObject::invokeMethod(input, "accept", Qt::QueuedConnection);
    return;
  }
  ++boxes;
  if (auto* close = dialog->findChild<QAbstractButton*>(QStringLiteral("Close")))
    QMetaObject::invokeMethod(close, "click", Qt::QueuedConnection);
  else
    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
}

class MeshBrushArea : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    auto mesh = std::make_unique<TMeshSurface>();
    ASSERT_TRUE(mesh->CreateFromTriSoup(GridSoup()));
    mesh->CalculateBoundingCoords();
    mesh_ = &PlaceSelected(Form().OpenPatients(), std::move(mesh));
    Show3DPage();
    Form().UpdateActionsAndMenus();
    menu_ = Form().findChild<QMenu*>(QStringLiteral("PopupMenuBrushSize"));
    ASSERT_NE(menu_, nullptr);
  }
  void TearDown() override
  {
    Current2DTool = 0;
    MeshBrushSize = 1;
    MeshBrushAreaSize = 100;
    MeshBrushByArea = false;
    MeshBrushMode = 0;
    View3DWindow::TearDown();
  }
  QAction* Item(const char* name)
  {
    for (QAction* item : menu_->actions())
      if (item->objectName() == QLatin1String(name)) return item;
    ADD_FAILURE() << "no item " << name;
    return nullptr;
  }
  // Types text into "Set Size..."; gives the number of message boxes shown.
  int SetSize(const QString& text)
  {
    int boxes = 0;
    AnswerModals([this] { Item("MenuItemBrushSizeAreaSet")->trigger(); },
                 [&text, &boxes](QWidget* dialog) { TypeOrClose(dialog, text, boxes); });
    return boxes;
  }
  std::vector<int32_t> Selected()
  {
    std::vector<int32_t> tris;
    for (int32_t t = 0; t < mesh_->TriangleCount(); ++t)
      if (mesh_->groupingTris[size_t(t)] == ActiveSelection) tris.push_back(t);
    return tris;
  }
  void ClearSelection() { std::fill(mesh_->groupingTris.begin(), mesh_->groupingTris.end(), 0); }

  TMeshSurface* mesh_ = nullptr;
  QMenu* menu_ = nullptr;
};

TEST_F(MeshBrushArea, TheMenuOffersTrianglesSharesAndAnArea)
{
  std::vector<std::string> captions;
  for (QAction* item : menu_->actions())
    if (!item->isSeparator() || !item->text().isEmpty())
      captions.push_back(item->text().toStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{"Triangles", "1", "10", "100", "1000", "10000",
                                                "Percent", "0.5%", "1%", "2%", "5%", "10%", "15%",
                                                "Size (mm²): 100.0", "Set Size...",
                                                "Mesh Paintbrush", "Smart Brush", "Flat Brush"}));
  EXPECT_TRUE(Item("MenuItemBrushSize0")->isChecked());
  // A share: 2% is 20 thousandths; choosing a size takes up the paintbrush.
  Item("MenuItemBrushSize7")->trigger();
  EXPECT_EQ(MeshBrushSize, -20);
  EXPECT_FALSE(MeshBrushByArea);
  EXPECT_EQ(Current2DTool, 14);
  Item("MenuItemBrushSizeAreaSize")->trigger();
  EXPECT_TRUE(MeshBrushByArea);
  EXPECT_FALSE(Item("MenuItemBrushSize7")->isChecked());
  Item("MenuItemBrushSize1")->trigger();
  EXPECT_EQ(MeshBrushSize, 10);
  EXPECT_FALSE(MeshBrushByArea);
}

// The 3D page's Paintbrush button takes up the brush and drops the size menu from its arrow.
TEST_F(MeshBrushArea, ThePaintbrushButtonTakesUpTheBrushAndOffersTheSizes)
{
  auto* button = Form().findChild<QToolButton*>(QStringLiteral("ToolButton3DPaintbrush"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->menu(), menu_);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
  EXPECT_EQ(Current2DTool, 14);
}

TEST_F(MeshBrushArea, AClickSelectsTrianglesUpToTheTypedArea)
{
  QString shown;
  WhenModalShown([&shown](QWidget* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->windowTitle(), QStringLiteral("Brush Size"));
    EXPECT_EQ(input->labelText(), QStringLiteral("Enter the brush size in mm²:"));
    shown = input->textValue();
    input->setTextValue(QStringLiteral("4.2"));
    input->accept();
  });
  Item("MenuItemBrushSizeAreaSet")->trigger();
  EXPECT_EQ(shown, QStringLiteral("100.0"));
  EXPECT_DOUBLE_EQ(MeshBrushAreaSize, 4.2);
  EXPECT_TRUE(MeshBrushByArea);
  EXPECT_TRUE(Item("MenuItemBrushSizeAreaSize")->isChecked());
  EXPECT_EQ(Item("MenuItemBrushSizeAreaSize")->text(), QStringLiteral("Size (mm²): 4.2"));
  ASSERT_EQ(Current2DTool, 14) << "the paintbrush is taken up";

  // 4.2 mm² is 420 units²: eight triangles of 50 make 400, a ninth would pass it. The
  // amount is an area with Ctrl too.
  for (const Qt::KeyboardModifiers keys :
       {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    ClearSelection();
    Click(Qt::RightButton, PixelOf(5, 5), keys);
    const std::vector<int32_t> tris = Selected();
    EXPECT_EQ(tris.size(), 8u);
    double area = 0;
    for (int32_t t : tris) area += mesh_->GetTriArea(3 * t);
    EXPECT_DOUBLE_EQ(area, 400.0);
  }
  // Counting triangles again.
  Item("MenuItemBrushSize1")->trigger();
  ClearSelection();
  Click(Qt::RightButton, PixelOf(5, 5));
  EXPECT_EQ(Selected().size(), 10u);
}

TEST_F(MeshBrushArea, SetSizeIgnoresWhatIsNoAreaSilentlyAndKeepsTheSize)
{
  for (const char* text : {"abc", "0", "-3", "", "1e999"}) {
    EXPECT_EQ(SetSize(QString::fromLatin1(text)), 0) << '"' << text << "\" shows nothing";
    EXPECT_DOUBLE_EQ(MeshBrushAreaSize, 100) << text;
    EXPECT_FALSE(MeshBrushByArea) << text;
    EXPECT_EQ(Item("MenuItemBrushSizeAreaSize")->text(), QStringLiteral("Size (mm²): 100.0"));
  }
  EXPECT_EQ(SetSize(QStringLiteral(" 12.5 ")), 0);
  EXPECT_DOUBLE_EQ(MeshBrushAreaSize, 12.5);
}

// The area is typed and shown in the user's number format.
TEST_F(MeshBrushArea, SetSizeReadsAndShowsTheUsersDecimalComma)
{
  const TFormatSettings saved = ValueFormatSettings;
  ValueFormatSettings.DecimalSeparator = ',';
  QString offered;
  AnswerModals([this] { Item("MenuItemBrushSizeAreaSet")->trigger(); },
               [&offered](QWidget* dialog) {
                 int boxes = 0;
                 if (auto* input = qobject_cast<QInputDialog*>(dialog))
                   offered = input->textValue();
                 TypeOrClose(dialog, QStringLiteral("12,5"), boxes);
               });
  ValueFormatSettings = saved;
  EXPECT_EQ(offered, QStringLiteral("100,0"));
  EXPECT_DOUBLE_EQ(MeshBrushAreaSize, 12.5);
  EXPECT_TRUE(MeshBrushByArea);
  EXPECT_EQ(Item("MenuItemBrushSizeAreaSize")->text(), QStringLiteral("Size (mm²): 12,5"));
  EXPECT_EQ(Current2DTool, 14);
}

// The share captions are made with the window, in the user's number format.
class MeshBrushMenuWithDecimalComma : public View3DWindow {
protected:
  void SetUp() override
  {
    ValueFormatSettings.DecimalSeparator = ',';
    View3DWindow::SetUp();
  }
  void TearDown() override
  {
    View3DWindow::TearDown();
    ValueFormatSettings = saved_;
  }
  const TFormatSettings saved_ = ValueFormatSettings;
};

TEST_F(MeshBrushMenuWithDecimalComma, SharesShowTheUsersDecimalComma)
{
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuBrushSize"));
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> shares;
  for (QAction* item : menu->actions())
    if (item->text().endsWith(QLatin1Char('%'))) shares.push_back(item->text().toStdString());
  EXPECT_EQ(shares, (std::vector<std::string>{"0,5%", "1%", "2%", "5%", "10%", "15%"}));
}

// Each mode's item switches it on, or back to the plain brush when it is on, and takes up the
// brush. With Ctrl the whole mesh is in reach: the plain brush paints across the fold, the
// flat one keeps to the flat half it started on (400 of the 800 triangles).
TEST_F(MeshBrushArea, TheModesToggleAndTheFlatBrushStopsAtAFold)
{
  QAction* smart = Item("ActionToggleMeshSmartBrush");
  QAction* flat = Item("ActionToggleMeshFlatBrush");
  smart->trigger();
  EXPECT_EQ(MeshBrushMode, 1);
  EXPECT_EQ(Current2DTool, 14);
  smart->trigger();
  EXPECT_EQ(MeshBrushMode, 0);
  smart->trigger();
  flat->trigger();
  EXPECT_EQ(MeshBrushMode, 2);
  EXPECT_FALSE(smart->isChecked());
  EXPECT_TRUE(flat->isChecked());

  ASSERT_TRUE(mesh_->CreateFromTriSoup(GridSoup(true)));
  mesh_->CalculateBoundingCoords();
  Form().DrawDisplay();
  QApplication::processEvents();
  const auto paint = [this] {
    ClearSelection();
    Click(Qt::RightButton, PixelOf(-55, 5), Qt::ControlModifier);
    return Selected();
  };
  const std::vector<int32_t> flatOnly = paint();
  EXPECT_EQ(flatOnly.size(), 400u);
  for (int32_t t : flatOnly) {
    double x = 0;
    for (int32_t k = 0; k < 3; ++k) x += mesh_->vertices[size_t(mesh_->edges[size_t(3 * t + k)].v)].x;
    EXPECT_LT(x, 0) << "triangle " << t << " lies past the fold";
  }
  flat->trigger();
  ASSERT_EQ(MeshBrushMode, 0);
  EXPECT_EQ(paint().size(), 800u);
}

// The smart brush keeps to the clicked side of a valley. Its patch of 100 triangles from
// the first cell past the fold, at the grid's lower edge, spans the fold; seeds on the patch
// border compete with the clicked triangle, the labels are taken in triangle order and
// crossing the fold costs: the flat side before the fold goes to the seeds there, the
// clicked triangle's label (the first on its side) takes the rest of its own side. The
// plain brush takes all 100 on both sides.
TEST_F(MeshBrushArea, TheSmartBrushStopsInTheValley)
{
  ASSERT_TRUE(mesh_->CreateFromTriSoup(GridSoup(true)));
  mesh_->CalculateBoundingCoords();
  Form().DrawDisplay();
  QApplication::processEvents();
  MeshBrushSize = 100;
  Item("ActionToggleMeshSmartBrush")->trigger();
  ASSERT_EQ(MeshBrushMode, 1);
  const auto pastFold = [this](int32_t t) {
    double x = 0;
    for (int32_t k = 0; k < 3; ++k)
      x += mesh_->vertices[size_t(mesh_->edges[size_t(3 * t + k)].v)].x;
    return x > 0;
  };
  const QPoint at = PixelOf(2, -98);
  MeshRandSeed = 12345;
  Click(Qt::RightButton, at);
  const std::vector<int32_t> smart = Selected();
  EXPECT_GT(smart.size(), 10u);
  EXPECT_LT(smart.size(), 100u);
  for (int32_t t : smart) EXPECT_TRUE(pastFold(t)) << "triangle " << t;

  Item("ActionToggleMeshSmartBrush")->trigger();
  ASSERT_EQ(MeshBrushMode, 0);
  ClearSelection();
  Click(Qt::RightButton, at);
  const std::vector<int32_t> plain = Selected();
  EXPECT_EQ(plain.size(), 100u);
  EXPECT_FALSE(std::all_of(plain.begin(), plain.end(), pastFold));
  EXPECT_TRUE(std::includes(plain.begin(), plain.end(), smart.begin(), smart.end()))
      << "the smart share lies within the plain brush's patch";
}

}  // namespace
