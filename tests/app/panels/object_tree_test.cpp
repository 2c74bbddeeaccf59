#include "app/panels/object_tree.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "image/record/raw_image.h"
#include "tree_fixture.h"

namespace {

class ObjectTree : public TreeFixture {
protected:
  void SetUp() override
  {
    a = Open();
    b = Open();
    image = AddImage(a);
    second = AddImage(a);
    tree = std::make_unique<TObjectTree>(state, *this);
    tree->resize(200, 300);
    tree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
    scale = tree->logicalDpiY() / 96.0;
  }
  // A point of a row in design pixels, relative to the row top.
  QPoint At(int32_t row, int32_t x, int32_t y) const
  {
    return QPoint(static_cast<int>((x + 0.5) * scale),
                  tree->RowTop(row) + static_cast<int>((y + 0.5) * scale));
  }
  void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
  {
    QMouseEvent event(type, pos, tree->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(tree.get(), &event);
  }

  TQXPatient* a = nullptr;
  TQXPatient* b = nullptr;
  TRadChild* image = nullptr;
  TRadChild* second = nullptr;
  std::unique_ptr<TObjectTree> tree;
  double scale = 1;
};

TEST_F(ObjectTree, ShowsTheOpenPatientsAndRebuildsOnRequest)
{
  EXPECT_EQ(tree->Rows().size(), 4u);
  EXPECT_EQ(tree->RowTop(1), static_cast<int32_t>(45 * scale));
  AddImage(b);
  EXPECT_EQ(tree->Rows().size(), 4u);
  tree->UpdateIconArea();
  EXPECT_EQ(tree->Rows().size(), 5u);
}

TEST_F(ObjectTree, PaintsTheCurrentPatientAndItsSelection)
{
  state.SetSelected(a, second);
  tree->UpdateIconArea();
  const QImage shot = tree->grab().toImage();
  EXPECT_EQ(shot.pixelColor(At(0, 150, 9)), QColor(198, 211, 239));  // patient: selection fill
  EXPECT_EQ(shot.pixelColor(At(0, 10, 2)), QColor(247, 247, 247));
  EXPECT_EQ(shot.pixelColor(At(0, 10, 1)), Qt::white);  // above the content
  EXPECT_EQ(shot.pixelColor(At(1, 114, 1)), QColor(247, 247, 247));  // unselected record
  EXPECT_EQ(shot.pixelColor(At(2, 78, 1)), QColor(247, 247, 247));  // left of the selection
  EXPECT_EQ(shot.pixelColor(At(2, 114, 1)), QColor(198, 211, 239));  // the selected record
  EXPECT_EQ(shot.pixelColor(At(3, 150, 9)), Qt::white);  // another patient
}

// The current patient and its current dataset are framed by one pixel in the frame colour
// on the inside edges of their selection, touching neither the row beside nor the next.
TEST_F(ObjectTree, FramesTheCurrentPatientAndDatasetWithOneCrispPixel)
{
  TXRay* dataset = AddDataset(a);
  state.SetSelected(a, dataset);
  a->CurrentRad = dataset;
  tree->UpdateIconArea();
  ASSERT_EQ(tree->Rows().size(), 5u);
  const QImage shot = tree->grab().toImage();
  const QColor frame(49, 105, 198), fill(198, 211, 239), background(247, 247, 247);
  const int right = static_cast<int>(tree->width() / scale) - 1;
  struct Pixel {
    int row, x, y;
    QColor colour;
  };
  const Pixel pixels[] = {
      // The patient's content starts 10 below its row top; the frame spans (23, 8)-(right, 43).
      {0, 150, 7, background},
      {0, 150, 8, frame},
      {0, 150, 9, fill},
      {0, 150, 43, frame},
      {0, 150, 44, background},
      {0, 22, 20, background},
      {0, 23, 20, frame},
      {0, 24, 20, fill},
      {0, right, 20, frame},
      // The dataset's frame spans (79, 0)-(right, 31) of its row.
      {2, 150, 31, background},
      {3, 150, 0, frame},
      {3, 114, 1, fill},
      {3, 150, 31, frame},
      {4, 150, 0, Qt::white},
      {3, 78, 16, background},
      {3, 79, 16, frame},
      {3, right, 16, frame},
  };
  for (const Pixel& p : pixels)
    EXPECT_EQ(shot.pixelColor(At(p.row, p.x, p.y)), p.colour)
        << "row " << p.row << " at " << p.x << ", " << p.y;
}

class TColouredKind : public TStubRecord {};

// A mesh's row shows a swatch of its colour under its glyph; an image row its thumbnail.
TEST_F(ObjectTree, PaintsTheRecordsColourAndPicture)
{
  tree->RowKinds().Set(TTreeRowKind::Mesh, [](const TRadChild& r) {
    return dynamic_cast<const TColouredKind*>(&r) != nullptr;
  });
  TRadChild* mesh = b->AddChild(&NewRecord<TColouredKind>);
  tagRGBTRIPLE colour{};
  colour.rgbtRed = 200;
  colour.rgbtGreen = 120;
  colour.rgbtBlue = 30;
  mesh->SetColor(colour);
  tree->UpdateIconArea();
  ASSERT_EQ(tree->Rows().size(), 5u);
  const QImage shot = tree->grab().toImage();
  EXPECT_EQ(shot.pixelColor(At(4, 83, 4)), QColor(200, 120, 30));
  EXPECT_EQ(shot.pixelColor(At(4, 109, 29)), QColor(200, 120, 30));
  EXPECT_EQ(shot.pixelColor(At(4, 113, 16)), Qt::white) << "right of the swatch";
}

// An image row's thumbnail is its display bitmap, drawn again only when that changed.
TEST_F(ObjectTree, AnImageThumbnailIsKeptUntilItsPictureChanges)
{
  auto* raw = static_cast<TRawImage*>(b->AddChild(&NewRecord<TRawImage>));
  raw->RI_bitmap = Bitmap(64, 48, 0xFF2040C0u);
  tree->UpdateIconArea();
  ASSERT_EQ(tree->Rows().size(), 5u);
  EXPECT_EQ(tree->grab().toImage().pixelColor(At(4, 96, 16)), QColor(0x20, 0x40, 0xC0));
  const uint32_t* kept = raw->keptThumbnail.picture.Bits();
  tree->grab();
  EXPECT_EQ(raw->keptThumbnail.picture.Bits(), kept)
      << "an unchanged picture is not stretched again";
  raw->RI_bitmap.Fill(0xFFC04020u);
  EXPECT_EQ(tree->grab().toImage().pixelColor(At(4, 96, 16)), QColor(0xC0, 0x40, 0x20));
}

TEST_F(ObjectTree, ClicksActOnTheRowUnderTheMouseAndRebuild)
{
  QTest::mouseClick(tree.get(), Qt::LeftButton, {}, At(3, 100, 20));  // patient b
  EXPECT_EQ(state.CurrentPatient, b);
  QTest::mouseClick(tree.get(), Qt::LeftButton, {}, At(2, 100, 10));
  EXPECT_EQ(state.CurrentPatient, a);
  EXPECT_EQ(a->SelectedChild, second);
  QTest::mouseClick(tree.get(), Qt::LeftButton, {}, At(1, 50, 15));
  EXPECT_FALSE(image->visible());
  EXPECT_EQ(draws, 3);
  QTest::mouseClick(tree.get(), Qt::LeftButton, {}, QPoint(10, tree->RowTop(4) + 5));
  EXPECT_EQ(draws, 3);  // below the last row
}

// The move is sent to the tree itself: a move of the real pointer reaches the window only
// when the pointer was elsewhere, which depends on the tests run before.
void HoverAt(QWidget& widget, QPoint at)
{
  QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

TEST_F(ObjectTree, HandCursorOnlyOverClickableAreas)
{
  HoverAt(*tree, At(1, 50, 15));  // eye
  EXPECT_EQ(tree->cursor().shape(), Qt::PointingHandCursor);
  HoverAt(*tree, At(1, 70, 5));  // link above the first record
  EXPECT_EQ(tree->cursor().shape(), Qt::ArrowCursor);
  HoverAt(*tree, At(2, 70, 5));
  EXPECT_EQ(tree->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ObjectTree, DragMarksTheRowUnderItAndDropsThere)
{
  const QPoint from = At(2, 100, 10);
  Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, from + QPoint(0, 1), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(tree->DragOverIndex(), -1);  // within the drag threshold
  Send(QEvent::MouseMove, At(3, 100, 20), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(tree->DragOverIndex(), 3);
  EXPECT_EQ(tree->grab().toImage().pixelColor(At(3, 150, 44)), QColor(49, 105, 198));
  Send(QEvent::MouseButtonRelease, At(3, 100, 20), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(tree->DragOverIndex(), -1);
  EXPECT_EQ(second->parent, b);
  EXPECT_EQ(state.CurrentPatient, b);
  EXPECT_EQ(tree->Rows()[3].record, second);
}

TEST_F(ObjectTree, EyeRightClickOpensTheViewsMenuForThatRecord)
{
  std::vector<std::pair<TViewsCommand, std::string>> commands;
  onViewsCommand = [&](TViewsCommand c, TRadChild* record, const std::string& view) {
    EXPECT_EQ(record, image);
    commands.push_back({c, view});
  };
  tree = std::make_unique<TObjectTree>(state, *this);
  tree->resize(200, 300);
  QTest::mouseClick(tree.get(), Qt::RightButton, {}, At(1, 50, 15));
  const QList<QAction*> items = tree->ViewsMenu()->actions();
  ASSERT_EQ(items.size(), 2);  // an image has no view items
  EXPECT_EQ(items[0]->text(), "Hide All Others");
  items[1]->trigger();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].first, TViewsCommand::ShowAll);
  EXPECT_TRUE(popups.empty());
  tree->ViewsMenu()->hide();
}

}  // namespace
