/*
 * Checks how raw input_event bytes become TInputEvent values, through Take for bytes in memory and
 * Drain for a descriptor, and how event devices are listed and their capability bits queried. A
 * pipe stands in for a device, and a temporary folder of plain files for the device folder. The
 * path of that folder is a global, which the test replaces and puts back.
 */
#include "platform/input/input_events.h"

#include <fstream>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "input_event_records.h"
#include "support/temp_folder.h"

namespace {

TEST(InputEventStream, AnEventBrokenAcrossReadsWaitsForItsRest)
{
  const std::vector<uint8_t> bytes = EventBytes({Rel(REL_X, -7), Key(BTN_0, 1), Sync()});
  // With 24-byte records, as on 64-bit Linux, the pieces are 29, 27 and 16 bytes, so the stream
  // has to keep 5 bytes after the first call and 8 after the second.
  TInputEventStream stream;
  // The first piece ends inside the second event, the second inside the third.
  const std::vector<TInputEvent> first = stream.Take(bytes.data(), sizeof(input_event) + 5);
  const std::vector<TInputEvent> second =
      stream.Take(bytes.data() + sizeof(input_event) + 5, sizeof(input_event) + 3);
  const std::vector<TInputEvent> third =
      stream.Take(bytes.data() + 2 * sizeof(input_event) + 8, sizeof(input_event) - 8);
  EXPECT_EQ(first, (std::vector<TInputEvent>{{EV_REL, REL_X, -7}}));
  EXPECT_EQ(second, (std::vector<TInputEvent>{{EV_KEY, BTN_0, 1}}));
  EXPECT_EQ(third, (std::vector<TInputEvent>{{EV_SYN, SYN_REPORT, 0}}));
}

TEST(InputEventStream, DrainTakesWhatHasArrivedAndSeesTheEnd)
{
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The write end stays open, so a blocking read of the empty pipe would hang the test.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  TInputEventStream stream;
  EXPECT_TRUE(stream.Drain(fds[0]).empty());
  EXPECT_FALSE(stream.Ended()) << "nothing yet is not an end";

  std::vector<uint8_t> bytes;
  for (int i = 0; i < 100; ++i) {  // more than one read's worth
    const std::vector<uint8_t> one = EventBytes({Abs(ABS_RZ, i)});
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  const std::vector<TInputEvent> events = stream.Drain(fds[0]);
  ASSERT_EQ(events.size(), 100u);
  EXPECT_EQ(events[99].value, 99);
  EXPECT_FALSE(stream.Ended());

  // With the last write end closed, a read returns 0 instead of failing with EAGAIN, which is what
  // tells an end from a pipe that is empty for now.
  close(fds[1]);
  EXPECT_TRUE(stream.Drain(fds[0]).empty());
  EXPECT_TRUE(stream.Ended());
  close(fds[0]);
}

TEST(InputDevices, TheEventDevicesOfTheFolderInNameOrder)
{
  TempFolder folder;
  for (const char* name : {"event3", "mouse0", "event1", "by-id"})
    std::ofstream(folder.Path() / name) << "";
  const std::string saved = InputDeviceFolder;
  InputDeviceFolder = folder.Str();
  EXPECT_EQ(InputEventDevices(),
            (std::vector<std::string>{folder.Str() + "/event1", folder.Str() + "/event3"}));
  // A file that is no input device answers no question about its capabilities.
  const int fd = OpenInputDevice(folder.Str() + "/event1");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(InputDeviceName(fd), "");
  const TInputBits keys = InputDeviceBits(fd, EV_KEY);
  EXPECT_FALSE(HasInputBit(keys, BTN_0));
  close(fd);
  EXPECT_EQ(OpenInputDevice(folder.Str() + "/event7"), -1);
  InputDeviceFolder = "/nonexistent/input";
  EXPECT_TRUE(InputEventDevices().empty());
  InputDeviceFolder = saved;
}

TEST(InputBits, CodesBeyondTheArrayAreAbsent)
{
  // The codes tested as absent include one just past ABS_MAX, one far past it and a negative one:
  // these must give false rather than index outside the array.
  const TInputBits bits = MakeInputBits(ABS_MAX, {ABS_X, ABS_RZ, ABS_MAX});
  for (int code : {ABS_X, ABS_RZ, ABS_MAX}) EXPECT_TRUE(HasInputBit(bits, code)) << code;
  for (int code : {ABS_Y, ABS_MAX + 1, KEY_MAX, -1}) EXPECT_FALSE(HasInputBit(bits, code)) << code;
}

}  // namespace
