/*
 * Checks the tablet itself without its dialog: settings parsed from and written back to one
 * comma-separated string, records decoded by a template, and the serial line beneath them. Records
 * are decoded either directly or from bytes that a pseudo-terminal delivers, which Read() gathers
 * until a record is complete. Each tablet reports its errors through the callback given at
 * construction, so the tests compare recorded texts along with the return codes. In those codes 0
 * is a decoded record, 1 an incomplete one, -1 a closed line and -3 an unreadable record.
 */
#include "ui/tablet/digitizer.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tablet_test_support.h"

namespace {

using namespace std::chrono_literals;

// Reads until a record is decoded or fails (a pseudo-terminal hands bytes on at once,
// but not necessarily within the same microsecond).
int32_t ReadRecord(TDigitizer& tablet)
{
  // Gives up after 200 tries with a pause of 1 ms after each, and then returns 1, so a test that
  // expects an incomplete record waits through all of them.
  for (int tries = 0; tries < 200; ++tries) {
    const int32_t result = tablet.Read();
    if (result != 1) return result;
    std::this_thread::sleep_for(1ms);
  }
  return 1;
}

TEST(DigitizerSettings, TheDefaultStringAndTheInputDevicePrefixRoundTrip)
{
  RecordedMessages messages;
  TDigitizer tablet(RecordedMessages::Record);
  EXPECT_EQ(tablet.CtrlString, "FxxxxxSSyyyyySCL");
  EXPECT_EQ(tablet.Port, "COM2");
  EXPECT_EQ(tablet.Parity, 2);
  EXPECT_EQ(tablet.StopBits, 2);
  EXPECT_EQ(tablet.Resolution, 3000.0);
  EXPECT_EQ(tablet.PropertiesAsInitStr(), TDigitizer::DefaultPropertiesAsInitStr());

  // The prefix alone turns the WinTab driver on; the fields after it are read as usual, and a
  // later string without the prefix turns it off again.
  const std::string wintab = "WinTAB, " + TDigitizer::DefaultPropertiesAsInitStr();
  tablet.SetProperties(wintab);
  EXPECT_TRUE(tablet.WinTABDriver);
  EXPECT_EQ(tablet.PropertiesAsInitStr(), wintab);

  // Blanks around the fields are dropped, the quotes protect the comma in the template, and
  // everything after the eighth field becomes a separate initialization command.
  tablet.SetProperties(
      " \"a,b\" , /dev/ttyUSB0 , 19200 , even , 7 , 1.5 , 2540 , 300.5 , <ESC>%^<CR> , X ");
  EXPECT_FALSE(tablet.WinTABDriver);
  EXPECT_EQ(tablet.CtrlString, "a,b") << "a quoted field runs to the next quote";
  EXPECT_EQ(tablet.Parity, 2) << "lower-case even is no parity name: the previous one stays";
  EXPECT_EQ(tablet.DataBits, 7);
  // StopBits holds a code, not the number itself: "1.5" is stored as 1 and "2" as 2.
  EXPECT_EQ(tablet.StopBits, 1);
  EXPECT_EQ(tablet.YOrigin, 300.5);
  EXPECT_EQ(tablet.InitString, (std::vector<std::string>{"<ESC>%^<CR>", "X"}));
  EXPECT_TRUE(messages.texts.empty());

  tablet.SetProperties("FxxSyy, COM1, 9600");
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0],
            "Digitizer Initialization Error\r\n\r\nParameters missing from "
            "Morvane.ini file. Default values used.");
  EXPECT_EQ(tablet.Port, "/dev/ttyUSB0") << "too few fields change nothing";
}

TEST(DigitizerSettings, SettingsThatCannotDriveATabletAreRefused)
{
  // Each row after the two usable ones spoils a single setting, so the text found can only come
  // from that one.
  struct Case {
    const char* settings;
    const char* problem;  // empty: usable
  } cases[] = {
      {"FxxxxxSSyyyyySCL, COM2, 9600, Even, 8, 2, 3000.0, 0.0", ""},
      {"XXYY, COM2, 9600, Even, 8, 2, 3000.0, 0.0", ""},
      {"FxxxxxSSSCL, COM2, 9600, Even, 8, 2, 3000.0, 0.0", "mark the x and the y field"},
      {"FxxxxxSSyyyyySCL, COM2, 9600, Even, 8, 2, 0.0, 0.0", "resolution must not be 0"},
      {"FxxxxxSSyyyyySCL, COM2, fast, Even, 8, 2, 3000.0, 0.0", "baud rate"},
  };
  for (const Case& c : cases) {
    // A new tablet for each row, because a rejected field would otherwise keep the value of the
    // row before.
    TDigitizer tablet(RecordedMessages::Record);
    tablet.SetProperties(c.settings);
    const std::string problem = tablet.SettingsProblem();
    // An empty text is found in any string, so the usable rows need an exact comparison.
    if (*c.problem)
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.settings << ": " << problem;
    else
      EXPECT_EQ(problem, "") << c.settings;
  }
  TDigitizer tablet(RecordedMessages::Record);
  // 1 + 62 + 2 = 65 characters, one over the limit, with both fields marked.
  tablet.CtrlString = "x" + std::string(62, '.') + "yy";
  EXPECT_NE(tablet.SettingsProblem().find("longer than 64"), std::string::npos);
  tablet.CtrlString = "xy";
  // The marker counts as the single byte it is replaced by: 1 + 61 + 2 for CR LF is 64.
  tablet.InitString = {"<ESC>" + std::string(61, 'A')};
  EXPECT_EQ(tablet.SettingsProblem(), "") << "the escape and 61 characters with CR LF fill 64";
  tablet.InitString = {std::string(63, 'A')};
  EXPECT_NE(tablet.SettingsProblem().find("initialization command"), std::string::npos)
      << "63 characters and CR LF overflow the 64-byte line";
}

TEST(DigitizerRecords, TemplatesDecodeDecimalAndBinaryRecords)
{
  RecordedMessages messages;
  TDigitizer tablet(RecordedMessages::Record);
  ASSERT_EQ(tablet.DecodeRecord("+12345  06789 \r\n"), 0);
  EXPECT_NEAR(tablet.x, 41.15, 0.005);  // 12345 / 3000 * 10
  EXPECT_NEAR(tablet.y, -22.63, 0.005);

  tablet.CtrlString = "XXYY";
  tablet.Resolution = 10;  // counts straight through
  // Binary fields carry the low byte first: 10 02 is 0x0210 = 528 and 20 01 is 0x0120 = 288. With
  // a resolution of 10 the scale raw / 10 * 10 leaves the count as it is, and y is negated.
  ASSERT_EQ(tablet.DecodeRecord(std::string("\x10\x02\x20\x01", 4)), 0);
  EXPECT_DOUBLE_EQ(tablet.x, 528);
  EXPECT_DOUBLE_EQ(tablet.y, -288);

  // The template has a binary x field but no y field, so four bytes of the right length still
  // cannot be decoded.
  tablet.CtrlString = "XX..";
  EXPECT_EQ(tablet.DecodeRecord("abcd"), -3);
  tablet.CtrlString = "FxxxxxSSyyyyySCL";
  // The literal is split because the digits 45 would otherwise be read as part of the hexadecimal
  // escape.
  EXPECT_EQ(tablet.DecodeRecord("+12\x01"
                                "45  06789 \r\n"),
            -3);
  // A letter is no control character, so this record gets as far as the number conversion, whose
  // message quotes both the record and the field.
  EXPECT_EQ(tablet.DecodeRecord("+12a45  06789 \r\n"), -3);
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{
                "Digitizer Error.\r\n\r\nInvalid binary.",
                "Digitizer Error.\r\n\r\nControl character received.",
                "Digitizer Error.\r\n+12a45  06789 \r\n\r\n12a45\r\nCannot convert to number."}));
}

TEST(DigitizerLine, RecordsArriveInPiecesOverASerialLine)
{
  RecordedMessages messages;
  PseudoTerminal line;
  ASSERT_FALSE(line.port.empty());
  TDigitizer tablet(RecordedMessages::Record);
  tablet.Port = line.port;
  tablet.InitString = {"<ESC>%^<CR>"};
  ASSERT_TRUE(tablet.Open()) << (messages.texts.empty() ? "" : messages.texts[0]);
  EXPECT_EQ(line.Received(), "\x1b%^\r\r\n") << "markers replaced, CR LF appended";

  EXPECT_EQ(tablet.Read(), 1) << "nothing sent yet";
  line.Send("+1234");
  EXPECT_EQ(ReadRecord(tablet), 1);
  // Completes the record begun by "+1234" and brings the start of another one in the same
  // delivery.
  line.Send("5  06789 \r\n+9999");
  ASSERT_EQ(ReadRecord(tablet), 0);
  EXPECT_EQ(tablet.ReceivedStr, "+12345  06789 \r\n");
  EXPECT_NEAR(tablet.x, 41.15, 0.005);
  EXPECT_EQ(tablet.PartialStr, "+9999") << "the rest starts the next record";

  // 0xB1 without its top bit is 0x31, the character 1, which joins the kept "+9999" to make
  // +99991.
  line.Send("\xb1  00000 \r\n");  // the top bit is dropped: B1 is the digit 1
  ASSERT_EQ(ReadRecord(tablet), 0);
  EXPECT_EQ(tablet.ReceivedStr, "+99991  00000 \r\n");

  line.Send(std::string("\0abc", 4));
  EXPECT_EQ(ReadRecord(tablet), -3);
  EXPECT_EQ(messages.texts.back(), "Digitizer Error.\r\n\r\nNull character received.");

  tablet.Close();
  EXPECT_EQ(tablet.Read(), -1);
  EXPECT_EQ(messages.texts.back(), "Digitizer not open.");
}

TEST(DigitizerLine, WriteStrSendsTheBytesUnchangedAndOnlyWhenOpen)
{
  RecordedMessages messages;
  PseudoTerminal line;
  ASSERT_FALSE(line.port.empty());
  TDigitizer tablet(RecordedMessages::Record);
  tablet.Port = line.port;
  // The line is still closed, so this text is dropped with a message and must not turn up among
  // the bytes received later.
  tablet.WriteStr("ignored");
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "Digitizer not open.");
  ASSERT_TRUE(tablet.Open()) << messages.texts.back();
  (void)line.Received();  // the init string
  // The visible characters make 7 bytes; the eighth is the literal's own closing zero, so two zero
  // bytes have to pass through. The <CR> marker stays as text, unlike in an initialization
  // command.
  tablet.WriteStr(std::string("<CR>\x1b\0z", 8));
  EXPECT_EQ(line.Received(), std::string("<CR>\x1b\0z", 8))
      << "no markers replaced, nothing appended";
  EXPECT_EQ(messages.texts.size(), 1u);
}

TEST(DigitizerLine, APortThatCannotBeOpenedAsksToRetryAndOtherPathsAreRefused)
{
  RecordedMessages messages;
  TDigitizer tablet(RecordedMessages::Record);
  // A missing device, a path outside /dev, a path that leaves /dev through "..", and a port number
  // below the first, since COM numbers count from 1.
  for (const char* port : {"/dev/no-such-tablet", "/tmp/tablet", "/dev/../etc/passwd", "COM0"}) {
    tablet.Port = port;
    EXPECT_FALSE(tablet.Open()) << port;
    EXPECT_FALSE(tablet.IsOpen());
  }
  ASSERT_EQ(messages.texts.size(), 4u);
  // Only the beginning is compared, because the text after "Error: " depends on the cause.
  EXPECT_EQ(messages.texts[0].rfind("Unable to Connect with Digitizer.\r\n\r\nError: ", 0), 0u);
  // COM numbers start at 1 and the ttyS devices at 0, so COM2 is ttyS1. An empty result means that
  // the path is refused.
  EXPECT_EQ(TSerialPort::DevicePath("COM2"), "/dev/ttyS1");
  EXPECT_EQ(TSerialPort::DevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(TSerialPort::DevicePath("/tmp/tablet"), "");

  // A device that is no serial line: its line settings cannot be read.
  tablet.Port = "/dev/null";
  // The path is accepted and the device opens, so this failure comes one step later, and the
  // tablet must still end up closed.
  EXPECT_FALSE(tablet.Open());
  EXPECT_FALSE(tablet.IsOpen());
  ASSERT_EQ(messages.texts.size(), 5u);
  EXPECT_EQ(messages.texts[4].rfind("Unable to Get Comm State.\r\n\r\n", 0), 0u);

  tablet.Port = "COM2";
  tablet.Resolution = 0;
  EXPECT_FALSE(tablet.Open()) << "a resolution of 0 would divide by zero";
}

}  // namespace
