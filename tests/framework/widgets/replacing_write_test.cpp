/*
 * Runs the replacing writes of text and pictures on real files in a temporary folder. An empty
 * answer means success, and other text is the reason of a failure. What a write left on disk is
 * then read back, counted or looked up.
 */
#include "framework/widgets/replacing_write.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "support/read_all.h"
#include "support/temp_folder.h"

namespace {

TEST(ReplacingWrite, ReplacesTheFileWholeOrLeavesItAsItWas)
{
  TempFolder folder;
  const std::string target = folder.File("log.txt");
  std::ofstream(target) << "old";
  EXPECT_EQ(WriteReplacing(QString::fromStdString(target), "new text\r\n"), QString());
  EXPECT_EQ(ReadAll(target), "new text\r\n");

  // A folder in the way and a missing folder: the reason names the file and the system's cause.
  std::filesystem::create_directory(folder.File("taken"));
  const QString inTheWay = WriteReplacing(QString::fromStdString(folder.File("taken")), "x");
  EXPECT_TRUE(inTheWay.contains(QStringLiteral("taken"))) << inTheWay.toStdString();
  const QString missing =
      WriteReplacing(QString::fromStdString(folder.File("missing/log.txt")), "x");
  EXPECT_TRUE(missing.contains(QStringLiteral("No such file or directory"))) << missing.toStdString();
  // The two entries are log.txt and the folder taken, so a leftover of either failed write would
  // make three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            2) << "no temporary file is left behind";
}

TEST(ReplacingWrite, SavesAPictureThatReadsBack)
{
  TempFolder folder;
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(qRgb(10, 200, 30));
  const std::string target = folder.File("p.png");
  ASSERT_EQ(SaveImageReplacing(image, QString::fromStdString(target), "PNG"), QString());
  const QImage back(QString::fromStdString(target));
  ASSERT_EQ(back.size(), QSize(3, 2));
  // (2, 1) is the last pixel of the picture, and PNG is lossless, so the color matches exactly.
  EXPECT_EQ(back.pixel(2, 1), qRgb(10, 200, 30));
  // A null picture has nothing to encode.
  EXPECT_FALSE(SaveImageReplacing(QImage(), QString::fromStdString(folder.File("e.png")), "PNG")
                   .isEmpty());
  EXPECT_FALSE(std::filesystem::exists(folder.File("e.png")));
}

}  // namespace
