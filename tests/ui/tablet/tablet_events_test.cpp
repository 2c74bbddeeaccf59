#include "ui/tablet/tablet_events.h"

#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <unistd.h>

namespace {

// Events as a tablet reports them, played through a pipe.
class RecordedEvents : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    // 100 counts per millimetre on both axes, x from 0, y from -500.
    tablet_ =
        std::make_unique<TTabletEvents>(fds_[0], TTabletAxis{0, 30000, 100},
                                        TTabletAxis{-500, 20000, 100}, "/dev/input/event9", "Pen");
  }
  void TearDown() override { close(fds_[1]); }
  void Play(std::initializer_list<input_event> events)
  {
    const std::vector<input_event> list(events);
    ASSERT_EQ(write(fds_[1], list.data(), list.size() * sizeof(input_event)),
              ssize_t(list.size() * sizeof(input_event)));
  }
  static input_event Abs(uint16_t code, int32_t value) { return {{}, EV_ABS, code, value}; }
  static input_event Key(uint16_t code, int32_t value) { return {{}, EV_KEY, code, value}; }
  static input_event Sync() { return {{}, EV_SYN, SYN_REPORT, 0}; }

  int fds_[2] = {-1, -1};
  std::unique_ptr<TTabletEvents> tablet_;
};

TEST_F(RecordedEvents, AButtonPressGivesThePenPositionInTenthsOfAMillimetre)
{
  double x = 0, y = 0;
  Play({Abs(ABS_X, 1000), Abs(ABS_Y, 1500), Sync()});
  EXPECT_FALSE(tablet_->TakePacket(x, y)) << "moving the pen sends nothing";

  // The press and the position it was made at arrive in one report.
  Play({Key(BTN_TOUCH, 1), Abs(ABS_X, 2550), Abs(ABS_Y, 500), Sync()});
  ASSERT_TRUE(tablet_->TakePacket(x, y));
  EXPECT_DOUBLE_EQ(x, 255.0);  // 25.5 mm from the x minimum
  EXPECT_DOUBLE_EQ(y, -100.0);  // 10 mm from the y minimum, counted upwards
  EXPECT_FALSE(tablet_->TakePacket(x, y));

  Play({Key(BTN_TOUCH, 0), Sync(), Key(BTN_STYLUS, 1), Sync(), Abs(ABS_X, 0), Sync(),
        Key(BTN_STYLUS, 0), Key(BTN_TOUCH, 1), Sync()});
  ASSERT_TRUE(tablet_->TakePacket(x, y)) << "a release sends nothing; each press one packet";
  EXPECT_DOUBLE_EQ(x, 255.0);
  ASSERT_TRUE(tablet_->TakePacket(x, y));
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_FALSE(tablet_->TakePacket(x, y));
}

TEST_F(RecordedEvents, APressWaitsForTheEndOfItsReport)
{
  double x = 0, y = 0;
  Play({Key(BTN_TOUCH, 1), Abs(ABS_X, 100)});
  EXPECT_FALSE(tablet_->TakePacket(x, y));
  Play({Abs(ABS_Y, -500), Sync()});
  ASSERT_TRUE(tablet_->TakePacket(x, y));
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
}

}  // namespace
