#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A serial line opened for a digitizer tablet: raw mode, never waiting on a read, held
// exclusively while open. A "COMn" name opens /dev/ttyS(n-1), so stored settings that
// name a numbered port keep working; any other name must be a character device under
// /dev. Failures answer false with the system's text in `error`.
class TSerialPort {
public:
  TSerialPort() = default;
  TSerialPort(const TSerialPort&) = delete;
  TSerialPort& operator=(const TSerialPort&) = delete;
  ~TSerialPort() { Close(); }

  // The device a port name opens; empty when the name is refused.
  static std::string DevicePath(std::string_view port);
  bool Open(std::string_view port, std::string& error);
  // Whether the port's present line settings can be read.
  bool ReadState(std::string& error) const;
  // parity: 0 none, 1 odd, 2 even, 3 mark, 4 space; stopBits: 0 one, 1 one and a half
  // (sent as two: the line discipline has no half bit), 2 two.
  bool Configure(int32_t baud, uint8_t parity, uint8_t dataBits, uint8_t stopBits,
                 std::string& error);
  // What has arrived, at most `size` bytes; 0 when nothing has; -1 on failure.
  std::ptrdiff_t Read(uint8_t* buffer, size_t size, std::string& error);
  // Sends every byte, allowing 2 ms per byte plus 2 ms.
  bool Write(std::string_view bytes, std::string& error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};
