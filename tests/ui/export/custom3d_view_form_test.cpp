// The "Custom 3D Views" window over a host that keeps slots: pictures and hints of empty,
// captured and restored-at-start slots, the slot menu, the restore option.

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "ui/export/custom3d_view_form.h"

namespace {

class SlotHost : public TCustomViewsHost {
public:
  bool Filled(int32_t idx) override { return filled[size_t(idx - 1)]; }
  void Capture(int32_t idx) override { filled[size_t(idx - 1)] = true; }
  bool Thumbnail(Bitmap& picture) override
  {
    picture.Fill(0xFF336699);
    return true;
  }
  void Restore(int32_t idx, int32_t option) override { restored.push_back({idx, option}); }
  void Remove(int32_t idx) override
  {
    filled[size_t(idx - 1)] = false;
    ++removals;
  }
  void Closed() override {}
  std::array<bool, 8> filled{};
  std::vector<std::pair<int32_t, int32_t>> restored;
  int removals = 0;
};

const QString kCapture = "Click to capture current view\r\nRight-click for menu";
const QString kRestore = "Click to set as current view\r\nRight-click for menu";

// The picture a slot's button shows, as pixels.
QImage Picture(const QToolButton* image)
{
  return image->icon().pixmap(image->iconSize()).toImage();
}

TEST(Custom3DViewForm, SlotPicturesAndHintsFollowCapturesRemovalsAndRestarts)
{
  SlotHost host;
  host.filled[3] = true;  // slot 4 read from the settings at start
  TCustom3DViewForm form(host);
  QToolButton* empty = form.Images[0];
  QToolButton* stored = form.Images[3];
  EXPECT_EQ(empty->toolTip(), kCapture);
  EXPECT_EQ(stored->toolTip(), kRestore);
  EXPECT_EQ(form.findChild<QGroupBox*>("Panel4")->title(), "4");
  const QImage emptyPicture = Picture(empty), storedPicture = Picture(stored);
  EXPECT_FALSE(emptyPicture.isNull());
  EXPECT_NE(emptyPicture, storedPicture);

  empty->click();  // an empty slot is captured, with its thumbnail
  EXPECT_TRUE(host.filled[0]);
  EXPECT_EQ(empty->toolTip(), kRestore);
  const QImage thumbnail = Picture(empty);
  EXPECT_EQ(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2), 0xFF336699u);
  form.MyUpdate();  // a refresh keeps the thumbnail of this run
  EXPECT_EQ(Picture(empty), thumbnail);

  form.restoreOpt = 2;
  form.ActionOptionRendering->trigger();
  EXPECT_EQ(form.restoreOpt, 1);
  stored->click();
  ASSERT_EQ(host.restored.size(), 1u);
  EXPECT_EQ(host.restored[0], std::make_pair(4, 1));

  Q_EMIT form.Images[5]->customContextMenuRequested({1, 1});  // the menu of an empty slot
  form.PopMenu->hide();
  form.ActionRemove->trigger();
  EXPECT_EQ(host.removals, 0);  // nothing to remove
  Q_EMIT stored->customContextMenuRequested({1, 1});
  form.PopMenu->hide();
  form.ActionRemove->trigger();
  EXPECT_FALSE(host.filled[3]);
  EXPECT_EQ(stored->toolTip(), kCapture);
  EXPECT_EQ(Picture(stored), emptyPicture);

  for (int i = 1; i <= 7; ++i) host.filled[size_t(i)] = true;
  host.filled[0] = true;
  form.ActionCapture->trigger();  // all eight filled: nothing happens
  EXPECT_THROW(form.ImageClick(9), std::out_of_range);
  form.ActionRemoveAll->trigger();
  EXPECT_EQ(form.GetNextAvailable(), 1);
  EXPECT_EQ(form.Images[7]->toolTip(), kCapture);
}

}  // namespace
