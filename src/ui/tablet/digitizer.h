#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/tablet/serial_port.h"

class TTabletEvents;

// A digitizer tablet: a serial tablet sending fixed-length records that a record template
// decodes, or a tablet seen as an input device (the "WinTAB" driver setting, served here
// by the kernel's event interface). One settings string describes it:
// "[WinTAB, ]template, port, baud, parity, data bits, stop bits, resolution, Y origin
// [, init command...]". Failures are reported through the message function it is made
// with (error dialogs unless a caller gives its own).
class TDigitizer {
public:
  // How the tablet reports a failure: an error message with the buttons given (the
  // task-message bits of framework/widgets); answers the button chosen (4 Retry).
  using TMessage = int (*)(const std::string& text, unsigned buttons);
  // A modal error message over the active window.
  static int ErrorDialog(const std::string& text, unsigned buttons);

  // Limits of the record template and of one sent initialisation line (CR LF included).
  static constexpr size_t MaxRecordLength = 64;

  explicit TDigitizer(TMessage messages = ErrorDialog);
  TMessage MessageFunction() const { return messages_; }
  ~TDigitizer();
  TDigitizer(const TDigitizer&) = delete;
  TDigitizer& operator=(const TDigitizer&) = delete;

  static std::string DefaultPropertiesAsInitStr();
  void SetProperties(std::string_view aStr);
  std::string PropertiesAsInitStr() const;
  // Edits the settings in the tablet properties dialog; true when they were taken.
  bool Properties();
  // Why the settings cannot drive a tablet (template length or fields, resolution,
  // baud rate); empty when they can.
  std::string SettingsProblem() const;

  bool IsOpen() const;
  bool Open();
  void Close();
  void Write();
  void WriteStr(std::string_view aString);
  // 0 a record was decoded (x, y, ReceivedStr new); 1 nothing complete yet; -1 not open;
  // -2 the read failed; -3 bad data.
  int32_t Read();
  int32_t ReadWinTab();
  // A description of the input-device tablet.
  std::vector<std::string> WinTabProperties() const;

  // Decodes one complete record by the template into x, y; 0, or -3 after the message.
  int32_t DecodeRecord(const std::string& record);

  std::string Name = "Generic";
  std::string Port;
  std::string Baud;
  uint8_t Parity = 0;
  uint8_t DataBits = 8;
  uint8_t StopBits = 0;
  std::string CtrlString;
  std::vector<std::string> InitString;
  double Resolution = 0;
  double YOrigin = 0;
  std::string ReceivedStr;
  std::string PartialStr;
  double x = 0, y = 0;
  bool WinTABDriver = false;

private:
  bool OpenSerial();
  bool OpenWinTab();
  int Message(const std::string& text, unsigned buttons = 32) const;

  TMessage messages_;
  TSerialPort serial_;
  std::unique_ptr<TTabletEvents> events_;
};

// The serial ports of this machine (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*), sorted.
std::vector<std::string> SerialPortNames();
