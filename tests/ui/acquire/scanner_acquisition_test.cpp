#include "ui/acquire/scanner_acquisition.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "image/record/raw_image.h"
#include "sane_test_device.h"
#include "support/help_and_f1.h"
#include "support/outside_tool.h"
#include "ui/acquire/twain_form.h"

namespace {

// What scanimage, SANE's own front end, reads from the device: the PNM header and data.
std::string ScanImage(const std::string& configFolder)
{
  std::string out;
  const std::string command = "SANE_CONFIG_DIR='" + configFolder +
                              "' timeout 60 /usr/bin/scanimage -d test:0 --format=pnm 2>/dev/null";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

TEST(ScannerAcquisition, TheTestDeviceGivesWhatScanimageReads)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/scanimage");
  SaneTestDevice sane;
  std::vector<std::string> lines;
  TwainStatusMemo = [&lines](const std::string& line) { lines.push_back(line); };
  TwainSourceName = "test:0";
  TRawImage image;
  TScanInfo info;
  ASSERT_TRUE(TwainAcquire(image, info));
  TwainStatusMemo = nullptr;
  EXPECT_EQ(TwainState, 1) << "every step was undone in order";
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "Loading Source Manager...");
  EXPECT_EQ(lines[1].rfind("Twain Library: SANE 1.", 0), 0u) << lines[1];
  EXPECT_EQ(lines[10], "Freeing TWAIN...");

  // scanimage's PNM: magic, an optional comment, width and height, maximum, then samples.
  std::istringstream pnm(ScanImage(sane.Folder()));
  std::string magic, word;
  pnm >> magic;
  int width = 0, height = 0, maximum = 0;
  while (pnm >> word && word[0] == '#') std::getline(pnm, word);
  width = std::stoi(word);
  pnm >> height >> maximum;
  pnm.get();
  const std::string samples((std::istreambuf_iterator<char>(pnm)), {});
  EXPECT_EQ(magic, "P5");
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
  EXPECT_EQ(image.SamplesPerPixel, 1);
  EXPECT_EQ(image.BitsPerSample, 8);
  EXPECT_EQ(image.theBits.Bytes(), samples);
  EXPECT_EQ(info.resolutionX, 300);
  EXPECT_EQ(info.resolutionY, 300);
}

// "Multiscan" scans of the device are combined by the noise reduction into one image of
// the size of one scan; the device gives the same picture each time, so the mean and the
// median of the three are that picture.
TEST(ScannerAcquisition, SeveralScansAreCombinedIntoOneImage)
{
  SaneTestDevice sane;
  TwainSourceName = "test:0";
  TRawImage single;
  TScanInfo one;
  ASSERT_TRUE(TwainAcquire(single, one));
  EXPECT_EQ(one.scans, 1);
  const int32_t saved = MultiScanCombination;
  for (int32_t combination : {0, 1}) {
    MultiScanCombination = combination;
    TRawImage image;
    TScanInfo info;
    ASSERT_TRUE(TwainAcquire(image, info, 3));
    EXPECT_EQ(info.scans, 3);
    EXPECT_EQ(image.width, single.width);
    EXPECT_EQ(image.height, single.height);
    EXPECT_EQ(image.theBits.Bytes(), single.theBits.Bytes());
  }
  MultiScanCombination = saved;
  TwainSourceName.clear();
}

TEST(ScannerAcquisition, AFailingStepUnwindsTheStepsTaken)
{
  SaneTestDevice sane;
  std::vector<std::string> lines;
  TwainStatusMemo = [&lines](const std::string& line) { lines.push_back(line); };
  TwainSourceName = "test:no-such-device";
  TRawImage image;
  TScanInfo info;
  EXPECT_FALSE(TwainAcquire(image, info));
  TwainStatusMemo = nullptr;
  TwainSourceName.clear();
  EXPECT_EQ(lines.back(), "Opening Source...");
  EXPECT_EQ(TwainState, 1);
  EXPECT_FALSE(TwainOpenSource(true)) << "a step out of order refuses";
  EXPECT_FALSE(image.HasData());
}

// A scan the source cancels ends the acquisition as a success without pixels: every step
// is undone, the window closes by itself, and there is no preview for the caller to add.
TEST(ScannerAcquisition, ACancelledScanSucceedsWithoutAnImage)
{
  SaneTestDevice sane("read-status-code \"SANE_STATUS_CANCELLED\"\n");
  TwainSourceName = "test:0";
  TRawImage image;
  TScanInfo info;
  EXPECT_TRUE(TwainAcquire(image, info));
  EXPECT_EQ(TwainState, 1);
  EXPECT_EQ(info.scans, 0);
  EXPECT_FALSE(image.HasData());

  TTwainForm window;
  window.theRawImage = &image;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, &window, [&window] {
    ADD_FAILURE() << "the window stayed open: " << window.TwainMemo->toPlainText().toStdString();
    window.reject();
  });
  watchdog.start(60000);
  EXPECT_EQ(window.exec(), QDialog::Accepted);
  EXPECT_EQ(window.theImage, nullptr);
  EXPECT_FALSE(window.TwainMemo->toPlainText().contains(QStringLiteral("TWAIN Error")));
  TwainSourceName.clear();
}

TEST(ScannerAcquisition, ScanLinesArePaddedToFourBytes)
{
  int32_t bytes = 0, padding = 0;
  ScanLineLayout(3, 8, 1001, bytes, padding);
  EXPECT_EQ(bytes, 3003);
  EXPECT_EQ(padding, 1);
  ScanLineLayout(1, 16, 10, bytes, padding);
  EXPECT_EQ(bytes, 20);
  EXPECT_EQ(padding, 0);
}

TEST(ScannerAcquisition, TheWindowClosesAfterAScanAndWaitsAfterAFailure)
{
  SaneTestDevice sane;
  TRawImage image;
  TTwainForm window;
  window.theRawImage = &image;
  TwainSourceName = "test:0";
  // A failed scan keeps the window open: say why instead of waiting for ever.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, &window, [&window] {
    ADD_FAILURE() << "the scan did not end: " << window.TwainMemo->toPlainText().toStdString();
    window.reject();
  });
  watchdog.start(60000);
  EXPECT_EQ(window.exec(), QDialog::Accepted);
  watchdog.stop();
  ASSERT_NE(window.theImage, nullptr);
  EXPECT_EQ(window.theImage->Width(), image.width);
  EXPECT_EQ(window.theResolutionX, 300);

  TwainSourceName = "test:no-such-device";
  QTimer::singleShot(0, [&window] {
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.CancelBut->isVisible(); }, 20000));
    EXPECT_TRUE(window.TwainMemo->toPlainText().endsWith(
        QStringLiteral("TWAIN Error. Could not acquire image.")));
    window.CancelBut->click();
  });
  EXPECT_EQ(window.exec(), QDialog::Rejected);
  EXPECT_EQ(window.theImage, nullptr);
  TwainSourceName.clear();
}

// The window has no Help button: F1 opens its topic.
TEST(ScannerAcquisition, F1OpensTheWindowsHelpTopic)
{
  TTwainForm window;
  EXPECT_EQ(TopicsOfHelpAndF1(window), std::vector<int32_t>{129});
}

// Only its Close button ends the window: its frame has no border icons.
TEST(ScannerAcquisition, TheWindowHasNoBorderIcons)
{
  TTwainForm window;
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  for (Qt::WindowType icon : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint,
                              Qt::WindowSystemMenuHint})
    EXPECT_FALSE(flags.testFlag(icon)) << icon;
}

}  // namespace
