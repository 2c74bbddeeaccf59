/*
 * Lets one instance per user run and passes the command line of later ones to it.
 * CheckPreviousInstance tries a file lock: the winner listens on a Unix socket with a Receiver
 * thread, and a loser connects, sends its arguments, waits for a one-byte answer and reports true.
 * Received texts go through Deliver into a queue, from which ReadPreviousInstanceArgs takes them
 * in order of arrival. The queue has its own mutex, while receiverMutex guards creating and ending
 * the Receiver. The notify function can run on the receiving thread.
 */
#include "framework/program/single_instance.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* LockName = "/morvane-4.0.lock";
constexpr const char* SocketName = "/morvane-4.0.sock";
// A hand-over text is a command line; anything larger is not one.
constexpr size_t MaxHandOverBytes = 1 << 20;
// How long a second instance waits for a first instance that is still starting, and
// how long either end waits for the other's data.
constexpr auto ConnectPatience = std::chrono::seconds(5);
constexpr int IoTimeoutSeconds = 5;

// Owns one file descriptor and closes it once. Moving leaves -1 behind, so the source's destructor
// closes nothing; declaring the moves also rules out copies.
class UniqueFd {
public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept
  {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~UniqueFd() { Reset(); }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Reset()
  {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
};

// The caller passes errno as an argument, so it is read before the text is built, which might
// change it.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int error)
{
  throw ESingleInstance("Single-instance hand-over: cannot " + what + " " + path + ": " +
                        std::strerror(error));
}

bool IsPrivateFolder(const std::string& path)
{
  struct stat st {};
  // lstat looks at a symbolic link itself, so a link to a folder fails S_ISDIR. The mask demands
  // no rights for group and others: 0700 passes, 0750 leaves 050 and fails.
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

bool PeerIsSameUser(int fd)
{
  ucred cred{};
  socklen_t len = sizeof cred;
  // The kernel fills in these credentials, so they do not depend on anything the other end sends.
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

void SetIoTimeouts(int fd)
{
  // The limit holds for each single send or receive, not for a whole transfer.
  timeval tv{IoTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

sockaddr_un SocketAddress(const std::string& path)
{
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path needs room for its closing zero: with the 108 bytes of sun_path on Linux, 107
  // characters is the longest accepted.
  if (path.size() >= sizeof addr.sun_path) Fail("use the socket path", path, ENAMETOOLONG);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

bool WriteAllBytes(int fd, const char* data, size_t size)
{
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would end the
    // program. A send may take only part of the data, so the loop advances by n.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads to the end of the stream; false on error, time-out or an oversized text.
bool ReadAll(int fd, std::string& text)
{
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // Tested before appending, so text never grows past the limit; exactly 1048576 bytes still
    // pass.
    if (text.size() + static_cast<size_t>(n) > MaxHandOverBytes) return false;
    text.append(buffer, static_cast<size_t>(n));
  }
}

// Received texts and the notify function outlive the receiver, so texts that arrived
// before shut-down can still be read.
struct Inbox {
  std::mutex mutex;
  std::deque<std::string> texts;
  std::function<void()> notify;
};

Inbox& TheInbox()
{
  static Inbox inbox;
  return inbox;
}

void Deliver(std::string text)
{
  // notify is copied under the lock but called after it is released, because it may call
  // ReadPreviousInstanceArgs, which takes the same non-recursive mutex.
  std::function<void()> notify;
  {
    std::lock_guard lock(TheInbox().mutex);
    TheInbox().texts.push_back(std::move(text));
    notify = TheInbox().notify;
  }
  if (notify) notify();
}

// The first instance's lock, listening socket and receiving thread.
class Receiver {
public:
  Receiver(UniqueFd lock, UniqueFd listener, std::string socketPath)
      : lock_(std::move(lock)), listener_(std::move(listener)), socketPath_(std::move(socketPath))
  {
    int fds[2];
    // The pipe lets the destructor wake a thread that waits in poll without a time limit.
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail("create a wake-up pipe for", socketPath_, errno);
    wakeRead_ = UniqueFd(fds[0]);
    wakeWrite_ = UniqueFd(fds[1]);
    // Started last, once the descriptors that Run uses are in place.
    thread_ = std::thread([this] { Run(); });
  }

  ~Receiver()
  {
    const char stop = 0;
    while (::write(wakeWrite_.Get(), &stop, 1) < 0 && errno == EINTR) {}
    // The join comes first, so nobody uses the descriptors when they close. The socket file is
    // then removed while lock_ is still held; after the lock is free, the name could already
    // belong to the next first instance.
    thread_.join();
    ::unlink(socketPath_.c_str());
  }

private:
  void Run()
  {
    pollfd fds[2] = {{listener_.Get(), POLLIN, 0}, {wakeRead_.Get(), POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // Looked at before the listener, so a stop request wins over connections still waiting.
      if (fds[1].revents != 0) return;
      if (fds[0].revents & POLLIN) {
        // Clients are served one at a time on this thread; the others wait in the listen queue.
        // The descriptor closes at the end of this block.
        UniqueFd client(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client.Valid()) Serve(client.Get());
      }
    }
  }

  static void Serve(int fd)
  {
    if (!PeerIsSameUser(fd)) return;
    SetIoTimeouts(fd);
    std::string text;
    // An incomplete or oversized text is dropped without an answer; the sender sees the connection
    // close.
    if (!ReadAll(fd, text)) return;
    // Acknowledge only once the text is queued: a second instance that has its answer
    // may end, and the text must already be waiting for the user-interface thread.
    Deliver(std::move(text));
    const char ack = 1;
    WriteAllBytes(fd, &ack, 1);
  }

  // Holding this descriptor open is what holds the lock. Members are destroyed in reverse order,
  // so it is released last.
  UniqueFd lock_;
  UniqueFd listener_;
  std::string socketPath_;
  UniqueFd wakeRead_;
  UniqueFd wakeWrite_;
  std::thread thread_;
};

std::mutex receiverMutex;
std::unique_ptr<Receiver> receiver;

UniqueFd Listen(const std::string& path)
{
  const sockaddr_un addr = SocketAddress(path);
  // Only the lock holder gets here, so a socket file left here is stale.
  ::unlink(path.c_str());
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) Fail("create a socket for", path, errno);
  // bind creates the socket file, and fails if the name exists, hence the unlink before it.
  if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
    Fail("bind", path, errno);
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.Get(), 16) != 0)
    Fail("listen on", path, errno);
  return fd;
}

// Connects to the first instance, waiting while it is still starting.
UniqueFd Connect(const std::string& path)
{
  const sockaddr_un addr = SocketAddress(path);
  const auto deadline = std::chrono::steady_clock::now() + ConnectPatience;
  for (;;) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // An empty UniqueFd tells HandOver that there is no connection.
    if (!fd.Valid()) return {};
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
    // These three errors can pass: ENOENT before the first instance has bound its socket,
    // ECONNREFUSED before it listens, EAGAIN while its queue is full. Others end the attempt at
    // once. The deadline is checked after a failed try, so at least one connection is attempted.
    if ((errno != ENOENT && errno != ECONNREFUSED && errno != EAGAIN) ||
        std::chrono::steady_clock::now() > deadline)
      return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void HandOver(const std::string& socketPath, const std::string& text)
{
  UniqueFd fd = Connect(socketPath);
  if (!fd.Valid() || !PeerIsSameUser(fd.Get())) return;
  SetIoTimeouts(fd.Get());
  // The text carries no length; shutting down the writing side afterwards is what ends the
  // receiver's ReadAll, while the answer can still come back.
  if (!WriteAllBytes(fd.Get(), text.data(), text.size())) return;
  ::shutdown(fd.Get(), SHUT_WR);
  char ack = 0;
  // Returns on the answer, on the other end closing, or when the receive time-out expires.
  while (::recv(fd.Get(), &ack, 1, 0) < 0 && errno == EINTR) {}
}

}  // namespace

std::string BuildInstanceArgs(const std::vector<std::string>& args)
{
  std::string text;
  // Each argument is quoted and followed by a space: a and b c give "a" "b c" with a space at the
  // end. No arguments give an empty text, which is still sent and queued.
  for (const std::string& arg : args) text += '"' + arg + "\" ";
  return text;
}

std::string InstanceRuntimeFolder()
{
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
    return runtime;

  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  // The user id keeps users apart in a shared folder: id 1000 gives /tmp/morvane-1000.
  const std::string folder = base + "/morvane-" + std::to_string(::geteuid());
  // An existing folder is accepted here and judged by the check below, since mkdir leaves its
  // owner and rights untouched.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Fail("create", folder, errno);
  if (!IsPrivateFolder(folder))
    Fail("use", folder + " (not a folder of this user closed to others)", EPERM);
  return folder;
}

bool CheckPreviousInstance(const std::vector<std::string>& args)
{
  std::lock_guard guard(receiverMutex);
  // A repeated call in the first instance ends here. Opening the lock file again would make a
  // separate flock holder, which would conflict with this process's own lock.
  if (receiver) return false;

  const std::string folder = InstanceRuntimeFolder();
  const std::string lockPath = folder + LockName;
  const std::string socketPath = folder + SocketName;

  // O_CLOEXEC keeps the lock out of programs started from here; an inherited descriptor would hold
  // it after this process has ended.
  UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock.Valid()) Fail("open", lockPath, errno);
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK, the sign of another instance. The
  // system frees the lock when its holder ends, even after a crash, so a leftover lock file does
  // no harm.
  if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) Fail("lock", lockPath, errno);
    HandOver(socketPath, BuildInstanceArgs(args));
    return true;
  }

  UniqueFd listener = Listen(socketPath);
  // The lock moves into the receiver and so lasts until CloseInstanceHandOver; if Listen raises,
  // the local lock is released instead.
  receiver = std::make_unique<Receiver>(std::move(lock), std::move(listener), socketPath);
  return false;
}

std::string ReadPreviousInstanceArgs()
{
  std::lock_guard lock(TheInbox().mutex);
  // Empty means nothing is waiting, but a text sent without arguments reads the same.
  if (TheInbox().texts.empty()) return {};
  std::string text = std::move(TheInbox().texts.front());
  TheInbox().texts.pop_front();
  return text;
}

void SetInstanceHandOverNotify(std::function<void()> notify)
{
  size_t waiting = 0;
  {
    std::lock_guard lock(TheInbox().mutex);
    TheInbox().notify = notify;
    // Counted under the lock that installs notify, so a text arriving afterwards is announced by
    // Deliver and not by the loop below as well.
    waiting = TheInbox().texts.size();
  }
  // One call per text, as for texts arriving later: the receiver reads one text per call.
  if (notify)
    for (size_t i = 0; i < waiting; ++i) notify();
}

void CloseInstanceHandOver()
{
  std::lock_guard guard(receiverMutex);
  // Waits for the receiving thread to end, so notify must not call this from that thread: it would
  // be joining itself.
  receiver.reset();
}
