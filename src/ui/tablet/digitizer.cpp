/*
 * Reads points from a digitizer, either as fixed-length records on a serial port or as packets
 * from tablet events; WinTABDriver selects the source. SetProperties parses one comma-separated
 * line into the settings, Open checks them and connects, and Read is then called repeatedly, each
 * call delivering at most one point in x and y. CtrlString is both the record's template and its
 * length: the positions of its letters say where the coordinates stand. Serial bytes collect in
 * PartialStr until a whole record is there. Problems are reported through the messages_ callback,
 * whose answer also decides whether a failed connection is retried.
 */
#include "ui/tablet/digitizer.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/text/format_settings.h"
#include "framework/widgets/task_message.h"
#include "ui/tablet/tablet_events.h"

namespace {

constexpr const char* NotOpen = "Digitizer not open.";
// The position in this table is the stored Parity value, and likewise for StopBits below, so the
// order is part of the settings.
constexpr const char* ParityNames[] = {"None", "Odd", "Even", "Mark", "Space"};
constexpr const char* StopBitNames[] = {"1", "1.5", "2"};
constexpr unsigned CloseButton = tcbClose, RetryCancel = tcbRetry | tcbCancel, OkButton = tcbOk;

std::string Trim(std::string_view text)
{
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Splits at commas; a field that opens with a double quote runs to the next one.
std::vector<std::string> SplitFields(std::string_view text)
{
  std::vector<std::string> fields;
  size_t at = 0;
  // The test is <= so that a trailing comma still yields an empty last field, and empty text
  // yields one empty field.
  while (at <= text.size()) {
    size_t start = at;
    while (start < text.size() && text[start] == ' ') ++start;
    if (start < text.size() && text[start] == '"') {
      const size_t close = text.find('"', start + 1);
      // A quote that is never closed runs to the end of the text.
      const size_t stop = close == std::string_view::npos ? text.size() : close;
      fields.emplace_back(text.substr(start + 1, stop - start - 1));
      // The search starts at the closing quote, so commas inside the quotes do not split: "a,b",c
      // gives a,b and c.
      const size_t comma = text.find(',', stop);
      if (comma == std::string_view::npos) break;
      at = comma + 1;
      continue;
    }
    const size_t comma = text.find(',', at);
    fields.emplace_back(text.substr(at, comma == std::string_view::npos ? text.npos : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return fields;
}

// The run of `letter` in the template from its first occurrence: start and length.
std::pair<size_t, size_t> FieldRun(const std::string& pattern, char letter)
{
  // In FxxxxxSSyyyyySCL the letter x gives start 1 and length 5, y gives 8 and 5.
  const size_t start = pattern.find(letter);
  if (start == std::string::npos) return {std::string::npos, 0};
  size_t end = start;
  while (end < pattern.size() && pattern[end] == letter) ++end;
  return {start, end - start};
}

std::string ReplaceAll(std::string text, std::string_view marker, char with)
{
  // The search resumes behind the inserted character, so a replacement is not examined again.
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
    text.replace(at, marker.size(), 1, with);
  return text;
}

}  // namespace

int TDigitizer::ErrorDialog(const std::string& text, unsigned buttons)
{
  // Picks the default button by masking out Cancel: Retry with Cancel gives Retry.
  const auto first = TTaskDialogCommonButton(buttons & (tcbRetry | tcbOk | tcbClose));
  return ShowTaskMessage(QApplication::activeWindow(), QString::fromStdString(text), {}, tdiError,
                         buttons, first);
}

TDigitizer::TDigitizer(TMessage messages) : messages_(messages)
{
  // The default line goes through the same parser as a configured one.
  SetProperties(DefaultPropertiesAsInitStr());
}

TDigitizer::~TDigitizer()
{
  Close();
}

int TDigitizer::Message(const std::string& text, unsigned buttons) const
{
  return messages_(text, buttons);
}

std::string TDigitizer::DefaultPropertiesAsInitStr()
{
  return "FxxxxxSSyyyyySCL, COM2, 9600, Even, 8, 2, 3000.0, 0.0";
}

void TDigitizer::SetProperties(std::string_view aStr)
{
  std::vector<std::string> fields = SplitFields(aStr);
  if (fields.size() < 8) {
    Message(
        "Digitizer Initialization Error\r\n\r\nParameters missing from Morvane.ini file. "
        "Default values used.",
        CloseButton);
    // Returning here keeps the values set before; for a new object those are the defaults.
    return;
  }
  for (size_t i = 0; i < 8; ++i) fields[i] = Trim(fields[i]);
  WinTABDriver = fields[0] == "WinTAB";
  // A leading WinTAB field shifts the others by one, so field(0) is then fields[1].
  const size_t o = WinTABDriver ? 1 : 0;
  auto field = [&](size_t i) -> std::string {
    return i + o < fields.size() ? Trim(fields[i + o]) : std::string();
  };
  CtrlString = field(0);
  Port = field(1);
  Baud = field(2);
  // Text that matches no name leaves Parity unchanged; Even stores 2. The numeric fields below
  // likewise keep their old value when they cannot be read.
  for (uint8_t i = 0; i < 5; ++i)
    if (field(3) == ParityNames[i]) Parity = i;
  int64_t bits = 0;
  if (TryStrToInt64(field(4), bits) && bits >= 0 && bits <= 255) DataBits = uint8_t(bits);
  for (uint8_t i = 0; i < 3; ++i)
    if (field(5) == StopBitNames[i]) StopBits = i;
  double number = 0;
  if (TryStrToFloat(field(6), number, FileFormatSettings)) Resolution = number;
  if (TryStrToFloat(field(7), number, FileFormatSettings)) YOrigin = number;
  InitString.clear();
  for (size_t i = 8 + o; i < fields.size(); ++i) InitString.push_back(Trim(fields[i]));
}

std::string TDigitizer::PropertiesAsInitStr() const
{
  std::string text = WinTABDriver ? "WinTAB, " : "";
  // The indices are limited to the last table entry, so a larger Parity or StopBits cannot read
  // past the tables.
  text += CtrlString + ", " + Port + ", " + Baud + ", " + ParityNames[std::min<int>(Parity, 4)] +
          ", " + std::to_string(DataBits) + ", " + StopBitNames[std::min<int>(StopBits, 2)] + ", " +
          FormatFloat("0.0", Resolution, FileFormatSettings) + ", " +
          FormatFloat("0.0", YOrigin, FileFormatSettings);
  for (const std::string& line : InitString) text += ", " + line;
  return text;
}

// Returns the first problem found as text, or an empty string when the settings can be used. The
// serial settings are not checked for the tablet driver.
std::string TDigitizer::SettingsProblem() const
{
  if (WinTABDriver) return {};
  if (CtrlString.size() > MaxRecordLength)
    return "The control string is longer than " + std::to_string(MaxRecordLength) + " characters.";
  // A capital X selects binary records, and DecodeRecord makes the same choice.
  const bool binary = CtrlString.find('X') != std::string::npos;
  if (binary
          ? CtrlString.find('Y') == std::string::npos
          : CtrlString.find('x') == std::string::npos || CtrlString.find('y') == std::string::npos)
    return "The control string must mark the x and the y field (x and y, or X and Y).";
  // Measures the command as Write sends it: markers become single characters, and the 2 is the
  // line end it appends.
  for (const std::string& line : InitString)
    if (ReplaceAll(ReplaceAll(line, "<ESC>", 27), "<CR>", 13).size() + 2 > MaxRecordLength)
      return "An initialization command is longer than " + std::to_string(MaxRecordLength - 2) +
             " characters.";
  // DecodeRecord divides by the resolution.
  if (Resolution == 0 || !std::isfinite(Resolution)) return "The resolution must not be 0.";
  int64_t baud = 0;
  // OpenSerial later converts Baud with std::stoll, which throws on text without a number.
  if (!TryStrToInt64(Baud, baud) || baud <= 0) return "The baud rate must be a whole number.";
  return {};
}

bool TDigitizer::IsOpen() const
{
  return WinTABDriver ? events_ != nullptr : serial_.IsOpen();
}

bool TDigitizer::Open()
{
  // Bytes left from an earlier session would shift the first new record against the template.
  PartialStr.clear();
  if (WinTABDriver) return OpenWinTab();
  return OpenSerial();
}

bool TDigitizer::OpenSerial()
{
  if (serial_.IsOpen()) {
    Message("Digitizer already open.", CloseButton);
    return false;
  }
  if (const std::string problem = SettingsProblem(); !problem.empty()) {
    Message("Unable to Set Comm State.\r\n\r\n" + problem, CloseButton);
    return false;
  }
  std::string error;
  // Tries again for as long as the user answers Retry.
  while (!serial_.Open(Port, error))
    if (Message("Unable to Connect with Digitizer.\r\n\r\nError: " + error, RetryCancel) != mrRetry)
      return false;
  if (!serial_.ReadState(error)) {
    Message("Unable to Get Comm State.\r\n\r\n" + error, CloseButton);
    // Closing after a failure matters: a port left open would make the next Open stop at the
    // already open message.
    serial_.Close();
    return false;
  }
  if (!serial_.Configure(int32_t(std::stoll(Baud)), Parity, DataBits, StopBits, error)) {
    Message("Unable to Set Comm State.\r\n\r\n" + error, CloseButton);
    serial_.Close();
    return false;
  }
  Write();
  return true;
}

void TDigitizer::Close()
{
  // Both sources are closed whatever the mode, since SetProperties can change WinTABDriver after
  // opening.
  serial_.Close();
  events_.reset();
}

void TDigitizer::Write()
{
  if (!IsOpen()) {
    Message(NotOpen, CloseButton);
    return;
  }
  std::string error;
  for (const std::string& line : InitString) {
    // The line <ESC>A goes out as the bytes 27, 65, 13, 10.
    const std::string bytes = ReplaceAll(ReplaceAll(line + "\r\n", "<ESC>", 27), "<CR>", 13);
    // A failed line is reported and the remaining ones are still sent.
    if (!serial_.Write(bytes, error)) Message("Write Error: " + error, CloseButton);
  }
}

void TDigitizer::WriteStr(std::string_view aString)
{
  if (!IsOpen()) {
    Message(NotOpen, CloseButton);
    return;
  }
  std::string error;
  if (!serial_.Write(aString, error)) Message("Write Error: " + error, CloseButton);
}

// Returns 0 for a new point, 1 when no complete one is there yet, -1 when not open, -2 after a
// read error and -3 for bad data.
int32_t TDigitizer::Read()
{
  if (WinTABDriver) return ReadWinTab();
  if (!serial_.IsOpen()) {
    Message(NotOpen, CloseButton);
    return -1;
  }
  const size_t n = CtrlString.size();
  uint8_t buffer[MaxRecordLength] = {};
  std::string error;
  const std::ptrdiff_t got = serial_.Read(buffer, std::min(n, MaxRecordLength), error);
  if (got < 0) {
    Message("Read Error: " + error, CloseButton);
    return -2;
  }
  if (got == 0) return 1;
  // 128 is a null character with the top bit set; the mask below would turn it into 0.
  if (buffer[0] == 0 || buffer[0] == 128) {
    Message("Digitizer Error.\r\n\r\nNull character received.", CloseButton);
    return -3;
  }
  for (std::ptrdiff_t i = 0; i < got; ++i) PartialStr += char(buffer[i] & 0x7F);
  // With a 16-character template, 10 bytes return 1; 10 more make 20, of which 16 are decoded and
  // 4 wait for the next call.
  if (PartialStr.size() < n) return 1;
  ReceivedStr = PartialStr.substr(0, n);
  PartialStr.erase(0, n);
  return DecodeRecord(ReceivedStr);
}

int32_t TDigitizer::DecodeRecord(const std::string& record)
{
  double rawX = 0, rawY = 0;
  if (const size_t bx = CtrlString.find('X'); bx != std::string::npos) {
    const size_t by = CtrlString.find('Y');
    // Each binary value takes two bytes, so the one after the marked position must exist too.
    if (bx + 1 >= record.size() || by == std::string::npos || by + 1 >= record.size()) {
      Message("Digitizer Error.\r\n\r\nInvalid binary.", CloseButton);
      return -3;
    }
    auto word = [&](size_t at) {
      // The low byte comes first: 16 followed by 2 gives 16 + 512 = 528.
      return double(uint8_t(record[at]) + 256 * uint8_t(record[at + 1]));
    };
    rawX = word(bx);
    rawY = word(by);
  } else {
    for (auto [letter, value] : {std::pair{'x', &rawX}, std::pair{'y', &rawY}}) {
      const auto [start, length] = FieldRun(CtrlString, letter);
      if (start == std::string::npos || start + length > record.size()) {
        Message("Digitizer Error.\r\n\r\nInvalid binary.", CloseButton);
        return -3;
      }
      const std::string field = record.substr(start, length);
      if (std::any_of(field.begin(), field.end(), [](char c) { return uint8_t(c) < 32; })) {
        Message("Digitizer Error.\r\n\r\nControl character received.", CloseButton);
        return -3;
      }
      if (!TryStrToFloat(field, *value, DefaultLocaleFormatSettings())) {
        Message("Digitizer Error.\r\n" + record + "\r\n" + field + "\r\nCannot convert to number.",
                OkButton);
        return -3;
      }
    }
  }
  // Set only after both fields have been read, so a bad record leaves the previous point. With
  // resolution 3000 and origin 0, raw 3000 and 1500 give x = 10 and y = -5; y runs opposite to the
  // raw value.
  x = rawX / Resolution * 10;
  y = YOrigin - rawY / Resolution * 10;
  return 0;
}

bool TDigitizer::OpenWinTab()
{
  events_ = OpenTabletEvents();
  if (!events_) {
    Message("No tablet input device found.", CloseButton);
    return false;
  }
  return true;
}

int32_t TDigitizer::ReadWinTab()
{
  if (!events_) {
    Message(NotOpen, CloseButton);
    return -1;
  }
  double px = 0, py = 0;
  // Tablet coordinates are taken as delivered, without Resolution or YOrigin.
  if (!events_->TakePacket(px, py)) return 1;
  x = px;
  y = py;
  ReceivedStr = "WinTAB Driver";
  return 0;
}

std::vector<std::string> TDigitizer::WinTabProperties() const
{
  return TabletEventsDescription();
}

std::vector<std::string> SerialPortNames()
{
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM"})
      if (name.rfind(prefix, 0) == 0) names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // Shorter names come first, so ttyS2 precedes ttyS10, which plain text order would reverse.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}
