/*
 * Opens a serial device, puts it into raw mode and moves bytes through it with the POSIX terminal
 * calls. The calls work on fd_, which is -1 while closed, so Open must succeed before Configure,
 * Read or Write. The descriptor does not block: Read returns at once with what is there, and Write
 * waits with poll up to a deadline.
 */
#include "ui/tablet/serial_port.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string SystemText(int code)
{
  return std::strerror(code);
}

// The termios speed constants are codes, not necessarily the rates themselves, so a table maps
// them. A rate that is not listed answers false and leaves speed alone.
bool SpeedOf(int32_t baud, speed_t& speed)
{
  static constexpr struct {
    int32_t baud;
    speed_t speed;
  } speeds[] = {{110, B110},     {300, B300},     {600, B600},       {1200, B1200},
                {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
                {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};
  for (const auto& entry : speeds)
    if (entry.baud == baud) {
      speed = entry.speed;
      return true;
    }
  return false;
}

}  // namespace

std::string TSerialPort::DevicePath(std::string_view port)
{
  if (port.size() > 3 && port.substr(0, 3) == "COM") {
    int number = 0;
    for (char c : port.substr(3)) {
      // Testing number before multiplying keeps it at 2559 or less, so a long row of digits cannot
      // overflow. COM3 gives /dev/ttyS2; COM0 and COM1x are refused.
      if (c < '0' || c > '9' || number > 255) return {};
      number = number * 10 + (c - '0');
    }
    if (number < 1) return {};
    return "/dev/ttyS" + std::to_string(number - 1);
  }
  // A /../ step is refused because it could lead out of /dev. A bare "COM" also ends here and is
  // refused.
  if (port.substr(0, 5) != "/dev/" || port.find("/../") != std::string_view::npos) return {};
  return std::string(port);
}

bool TSerialPort::Open(std::string_view port, std::string& error)
{
  // Releases a line opened earlier, so reopening does not leak its descriptor; after a failed Open
  // the port is closed.
  Close();
  const std::string path = DevicePath(port);
  if (path.empty()) {
    error = "The port must be named COM1, COM2... or be a device under /dev.";
    return false;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    error = SystemText(errno);
    return false;
  }
  if (!S_ISCHR(info.st_mode)) {
    error = SystemText(ENODEV);
    return false;
  }
  // O_NOCTTY keeps the line from becoming the controlling terminal, and O_NONBLOCK keeps open from
  // waiting for a carrier signal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = SystemText(errno);
    return false;
  }
  // ENOTTY is let through here; a character device that is not a terminal fails later, at
  // tcgetattr.
  if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
    error = SystemText(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool TSerialPort::ReadState(std::string& error) const
{
  termios tio{};
  if (tcgetattr(fd_, &tio) == 0) return true;
  error = SystemText(errno);
  return false;
}

bool TSerialPort::Configure(int32_t baud, uint8_t parity, uint8_t dataBits, uint8_t stopBits,
                            std::string& error)
{
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) {
    error = SystemText(errno);
    return false;
  }
  speed_t speed = B0;
  if (!SpeedOf(baud, speed)) {
    error = "The line does not run at " + std::to_string(baud) + " baud.";
    return false;
  }
  // Must come before the flags below, since cfmakeraw itself sets 8 bits and turns parity off.
  cfmakeraw(&tio);
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  // 7 bits pick index 2, CS7; a value outside 5 to 8 falls back to 8 bits.
  tio.c_cflag |= sizes[dataBits >= 5 && dataBits <= 8 ? dataBits - 5 : 3];
  if (parity != 0) tio.c_cflag |= PARENB;
  if (parity == 1 || parity == 3) tio.c_cflag |= PARODD;
  // CMSPAR turns odd parity into mark and even parity into space, so mark also needs PARODD from
  // the line above.
  if (parity == 3 || parity == 4) tio.c_cflag |= CMSPAR;
  if (stopBits != 0) tio.c_cflag |= CSTOPB;
  // With both at 0, a read on an idle line returns 0 at once.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
    error = SystemText(errno);
    return false;
  }
  return true;
}

std::ptrdiff_t TSerialPort::Read(uint8_t* buffer, size_t size, std::string& error)
{
  const ssize_t got = ::read(fd_, buffer, size);
  if (got >= 0) return got;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  error = SystemText(errno);
  return -1;
}

bool TSerialPort::Write(std::string_view bytes, std::string& error)
{
  using namespace std::chrono;
  // One deadline covers the whole string: 10 bytes get 22 ms. Success means the system has taken
  // the bytes, not that they have left the line.
  const auto end = steady_clock::now() + milliseconds(2 * bytes.size() + 2);
  while (!bytes.empty()) {
    const ssize_t sent = ::write(fd_, bytes.data(), bytes.size());
    if (sent > 0) {
      bytes.remove_prefix(size_t(sent));
      continue;
    }
    if (sent < 0 && errno != EAGAIN && errno != EINTR) {
      error = SystemText(errno);
      return false;
    }
    const auto left = duration_cast<milliseconds>(end - steady_clock::now()).count();
    pollfd ready{fd_, POLLOUT, 0};
    // On a timeout, the first part of the string may already have been sent.
    if (left <= 0 || poll(&ready, 1, int(left)) <= 0) {
      error = SystemText(ETIMEDOUT);
      return false;
    }
  }
  return true;
}

void TSerialPort::Close()
{
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}
