/*
 * Checks the path from raw event bytes to the reports of a six-axis controller: a
 * TInputEventStream reassembles events, and a TMultiaxisDecoder gathers them into groups that a
 * SYN_REPORT closes. Both keep state between calls, so one pair serves one device and takes its
 * bytes in order of arrival. Further tests check which capability bits mark such a controller, and
 * how TMultiaxisDevice reads reports from a descriptor.
 */
#include "platform/input/multiaxis_input.h"

#include <fstream>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "input_event_records.h"
#include "support/temp_folder.h"

namespace {

// Translation is in the order X, Y, Z and rotation RX, RY, RZ; button n is held while bit n is
// set.
TMultiaxisReport Report(std::array<int32_t, 3> translation, std::array<int32_t, 3> rotation,
                        uint64_t buttons = 0)
{
  return {translation, rotation, buttons};
}

// An event cut off at the end of one call is completed by the next, provided the caller passes the
// same stream and decoder again.
std::vector<TMultiaxisReport> Decode(TMultiaxisDecoder& decoder, TInputEventStream& stream,
                                     const std::vector<uint8_t>& bytes)
{
  return decoder.Decode(stream.Take(bytes.data(), bytes.size()));
}

TEST(MultiaxisDecoder, OneGroupGivesOneReportOfAllSixAxesWithTheirSigns)
{
  TMultiaxisDecoder decoder;
  TInputEventStream stream;
  const auto reports =
      Decode(decoder, stream,
             EventBytes({Rel(REL_X, 12), Rel(REL_Y, -350), Rel(REL_Z, 3), Rel(REL_RX, -1),
                         Rel(REL_RY, 200), Rel(REL_RZ, -47), Sync()}));
  EXPECT_EQ(reports, (std::vector{Report({12, -350, 3}, {-1, 200, -47})}));
}

TEST(MultiaxisDecoder, SeveralGroupsInOneRead)
{
  // Relative axes the kernel leaves out of a group did not move; absolute ones hold.
  TMultiaxisDecoder relative, absolute;
  TInputEventStream relStream, absStream;
  // The last group moves RX twice and reports 6, not 10: within a group a later value replaces the
  // earlier one. The 5 and 9 of the first group do not reappear, as relative axes start from zero
  // again after a report.
  EXPECT_EQ(Decode(relative, relStream,
                   EventBytes({Rel(REL_X, 5), Rel(REL_RZ, 9), Sync(), Rel(REL_Y, -2), Sync(),
                               Rel(REL_RX, 4), Rel(REL_RX, 6), Sync()})),
            (std::vector{Report({5, 0, 0}, {0, 0, 9}), Report({0, -2, 0}, {0, 0, 0}),
                         Report({0, 0, 0}, {6, 0, 0})}));
  // X stays 5 through all three reports, and RZ returns to 0 only because an event says so.
  EXPECT_EQ(Decode(absolute, absStream,
                   EventBytes({Abs(ABS_X, 5), Abs(ABS_RZ, 9), Sync(), Abs(ABS_Y, -2), Sync(),
                               Abs(ABS_RZ, 0), Sync()})),
            (std::vector{Report({5, 0, 0}, {0, 0, 9}), Report({5, -2, 0}, {0, 0, 9}),
                         Report({5, -2, 0}, {0, 0, 0})}));
}

TEST(MultiaxisDecoder, AGroupCutAcrossTwoReadsGivesItsReportWhenItEnds)
{
  TMultiaxisDecoder decoder;
  TInputEventStream stream;
  const std::vector<uint8_t> bytes =
      EventBytes({Rel(REL_Z, -80), Rel(REL_RY, 15), Sync(), Rel(REL_X, 1), Sync()});
  const size_t cut = sizeof(input_event) + 10;  // inside the second event
  const std::vector<uint8_t> first(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
  const std::vector<uint8_t> second(bytes.begin() + ptrdiff_t(cut), bytes.end());
  // The first piece holds the whole REL_Z event and 10 bytes of the next. Without the end of the
  // group there is no report yet, and the -80 has to survive until the second call.
  EXPECT_TRUE(Decode(decoder, stream, first).empty());
  EXPECT_EQ(Decode(decoder, stream, second),
            (std::vector{Report({0, 0, -80}, {0, 15, 0}), Report({1, 0, 0}, {0, 0, 0})}));
}

TEST(MultiaxisDecoder, ButtonsAreHeldFromTheirPressToTheirRelease)
{
  TMultiaxisDecoder decoder;
  TInputEventStream stream;
  const auto reports =
      Decode(decoder, stream,
             EventBytes({Key(BTN_0, 1), Sync(), Key(BTN_1, 1), Rel(REL_X, 2), Sync(), Key(BTN_0, 0),
                         Sync(), Key(BTN_1, 0), Sync(), Key(BTN_MISC + 26, 1), Sync()}));
  // Bits count from BTN_MISC, which has the same code as BTN_0, so BTN_MISC + 26 sets bit 26. A
  // press or release alone is enough for a report, and bit 0 stays set in the second one though
  // its group does not mention BTN_0.
  EXPECT_EQ(reports,
            (std::vector{Report({0, 0, 0}, {0, 0, 0}, 0b01), Report({2, 0, 0}, {0, 0, 0}, 0b11),
                         Report({0, 0, 0}, {0, 0, 0}, 0b10), Report({}, {}, 0),
                         Report({}, {}, uint64_t(1) << 26)}));
}

TEST(MultiaxisDecoder, EventsOfOtherKindsAndDroppedGroupsGiveNoReport)
{
  TMultiaxisDecoder decoder;
  TInputEventStream stream;
  // A wheel, a keyboard key and a scan code are no axes or buttons of the controller; after
  // the kernel dropped events the group's remains are skipped up to its end.
  const auto reports = Decode(decoder, stream,
                              EventBytes({Rel(REL_WHEEL, 1),
                                          Key(KEY_A, 1),
                                          {{}, EV_MSC, MSC_SCAN, 9},
                                          Sync(),
                                          Rel(REL_X, 4),
                                          Sync(SYN_DROPPED),
                                          Rel(REL_Y, 8),
                                          Sync(),
                                          Rel(REL_RY, 3),
                                          Sync()}));
  // The first group gives nothing, X 4 is discarded with the drop and Y 8 is skipped up to the
  // next Sync, so the one report carries neither.
  EXPECT_EQ(reports, (std::vector{Report({}, {0, 3, 0})}));
}

TEST(MultiaxisController, SixAxesMakeOneUnlessItIsAGameController)
{
  const TInputBits none = MakeInputBits(KEY_MAX, {});
  const TInputBits sixRel = MakeInputBits(REL_MAX, {REL_X, REL_Y, REL_Z, REL_RX, REL_RY, REL_RZ});
  const TInputBits sixAbs = MakeInputBits(ABS_MAX, {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ});
  const TInputBits padAbs =
      MakeInputBits(ABS_MAX, {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X, ABS_HAT0Y});
  const TInputBits mouseRel = MakeInputBits(REL_MAX, {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL});
  const TInputBits fiveAbs = MakeInputBits(ABS_MAX, {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY});
  const TInputBits keyboard = MakeInputBits(KEY_MAX, {KEY_ESC, KEY_A, KEY_Z, KEY_ENTER});
  const TInputBits controllerButtons = MakeInputBits(KEY_MAX, {BTN_0, BTN_1});
  const TInputBits gamepadButtons = MakeInputBits(KEY_MAX, {BTN_SOUTH, BTN_EAST});
  const TInputBits stickButtons = MakeInputBits(KEY_MAX, {BTN_TRIGGER, BTN_THUMB});
  const TInputBits tabletAbs = MakeInputBits(ABS_MAX, {ABS_X, ABS_Y, ABS_PRESSURE});

  // The capability sets are held by reference, so they are named locals that outlive the table.
  // The absolute 3D mouse and the gamepad without a hat have the same axes; only their button
  // codes tell them apart.
  struct Case {
    const char* device;
    const TInputBits &relative, &absolute, &keys;
    bool controller;
  } cases[] = {
      {"relative 3D mouse", sixRel, none, controllerButtons, true},
      {"absolute 3D mouse", none, sixAbs, controllerButtons, true},
      {"3D mouse without buttons", sixRel, none, none, true},
      {"keyboard", none, none, keyboard, false},
      {"mouse", mouseRel, none, controllerButtons, false},
      {"five axes", none, fiveAbs, none, false},
      {"tablet", none, tabletAbs, none, false},
      {"gamepad with a hat", none, padAbs, gamepadButtons, false},
      {"gamepad without a hat", none, sixAbs, gamepadButtons, false},
      {"joystick", none, sixAbs, stickButtons, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsMultiaxisController(c.relative, c.absolute, c.keys), c.controller) << c.device;
}

TEST(MultiaxisDevice, ReadsReportsAsTheyArriveUntilTheDeviceGoes)
{
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Lets ReadReports return empty while the write end is open and nothing has arrived.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  TMultiaxisDevice device(fds[0], "/dev/input/event5", "3D mouse");
  EXPECT_TRUE(device.ReadReports().empty());
  const std::vector<uint8_t> bytes = EventBytes({Rel(REL_RX, -9), Sync()});
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  EXPECT_EQ(device.ReadReports(), (std::vector{Report({}, {-9, 0, 0})}));
  EXPECT_FALSE(device.Ended());
  close(fds[1]);
  EXPECT_TRUE(device.ReadReports().empty());
  EXPECT_TRUE(device.Ended());
}

TEST(MultiaxisDevice, NoneIsFoundAmongFilesThatAreNoInputDevices)
{
  TempFolder folder;
  std::ofstream(folder.Path() / "event0") << "not a device";
  const std::string saved = InputDeviceFolder;
  InputDeviceFolder = folder.Str();
  // The name event0 fits an event device, but a plain file yields no capability bits and so has no
  // six axes to show.
  EXPECT_EQ(OpenMultiaxisDevice(), nullptr);
  InputDeviceFolder = saved;
}

}  // namespace
