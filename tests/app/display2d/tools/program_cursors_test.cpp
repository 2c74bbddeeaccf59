/*
 * Writes small cursor files into a temporary folder and checks what is read back: image and hot
 * spot for good files, nothing for unusable ones. The last test loads them as the digitizing
 * cursor, which is held outside the fixture and so carries over from one load to the next.
 */
#include "app/display2d/tools/program_cursors.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "app/display2d/tools/tool_selection.h"
#include "support/cursor_files.h"
#include "support/temp_folder.h"

namespace {

class CursorFiles : public ::testing::Test {
protected:
  // Drops a cursor file loaded by the test, which would otherwise stay in force for the next one.
  void TearDown() override { LoadDigitizeCursor(""); }
  std::string Write(const std::string& name, const QByteArray& bytes)
  {
    const std::string path = folder_.Str() + "/" + name;
    QFile out(QString::fromStdString(path));
    // EXPECT rather than ASSERT: gtest's fatal checks need a function that returns void.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // The QFile closes as it leaves scope, so the bytes are on disk when the caller reads the
    // path.
    return path;
  }
  TempFolder folder_;
};

TEST_F(CursorFiles, StaticAndAnimatedCursorsKeepTheirImageAndHotSpot)
{
  const QByteArray still = cursor_files::StaticCursor(1, 2);
  for (const std::string& file :
       {Write("Red.cur", still), Write("Red.ani", cursor_files::AnimatedCursor(still))}) {
    const std::optional<QCursor> cursor = ReadCursorFile(file);
    ASSERT_TRUE(cursor) << file;
    EXPECT_EQ(cursor->hotSpot(), QPoint(1, 2)) << file;
    const QImage image = cursor->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(4, 4)) << file;
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u) << file;  // top left: opaque red
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 0) << file;
  }
}

TEST_F(CursorFiles, FilesThatAreNoCursorGiveNone)
{
  QByteArray cut = cursor_files::StaticCursor(0, 0);
  // The file still begins as a cursor but ends 100 bytes early.
  cut.chop(100);
  QByteArray riffWithoutFrames = cursor_files::AnimatedCursor(QByteArray());
  for (const std::string& file :
       {Write("text.cur", "not a cursor"), Write("cut.cur", cut),
        Write("empty.ani", riffWithoutFrames), folder_.Str() + "/missing.cur"})
    EXPECT_FALSE(ReadCursorFile(file)) << file;
}

TEST_F(CursorFiles, TheDigitizingCursorIsTheFilesOrElseTheBuiltInOne)
{
  EXPECT_TRUE(LoadDigitizeCursor(Write("Red.cur", cursor_files::StaticCursor(3, 1))));
  EXPECT_EQ(ProgramCursor(crDigitizer).shape(), Qt::BitmapCursor);
  EXPECT_EQ(ProgramCursor(crDigitizer).hotSpot(), QPoint(3, 1));
  EXPECT_EQ(ProgramCursor(crRuler).shape(), Qt::CrossCursor);  // others keep their shapes

  EXPECT_FALSE(LoadDigitizeCursor(Write("text.cur", "not a cursor")));
  EXPECT_EQ(ProgramCursor(crDigitizer).shape(), Qt::CrossCursor);
  // Loads the good file again; otherwise the cross left by the failed load would satisfy the last
  // check by itself.
  LoadDigitizeCursor(folder_.Str() + "/Red.cur");
  EXPECT_FALSE(LoadDigitizeCursor(""));
  EXPECT_EQ(ProgramCursor(crDigitizer).shape(), Qt::CrossCursor);
}

}  // namespace
