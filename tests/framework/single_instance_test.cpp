#include "framework/program/single_instance.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scoped_env.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

pid_t StartHelper(const std::vector<std::string>& args)
{
  std::vector<char*> argv{const_cast<char*>(INSTANCE_HANDOVER_HELPER)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, INSTANCE_HANDOVER_HELPER, nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

int WaitExit(pid_t pid)
{
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int RunHelper(const std::vector<std::string>& args)
{
  return WaitExit(StartHelper(args));
}

// This process plays the first instance in a private runtime folder of its own.
class HandOver : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(CheckPreviousInstance({}));
    SetInstanceHandOverNotify([this] {
      std::lock_guard lock(mutex_);
      ++notified_;
      cv_.notify_all();
    });
  }
  void TearDown() override
  {
    SetInstanceHandOverNotify(nullptr);
    CloseInstanceHandOver();
    while (!ReadPreviousInstanceArgs().empty()) {}
  }
  bool WaitNotified(int count)
  {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return notified_ >= count; });
  }
  std::string SocketPath() const { return runtime_.Str() + "/morvane-4.0.sock"; }

  TempFolder runtime_;
  ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.Str().c_str()};
  std::mutex mutex_;
  std::condition_variable cv_;
  int notified_ = 0;
};

TEST_F(HandOver, SecondProcessHandsItsQuotedArgumentsUncut)
{
  const std::string longArg = "/data/" + std::string(300, 'x') + "/Patiënt Müller.xml";
  EXPECT_EQ(RunHelper({"/load", longArg, "/tofront"}), 0);
  ASSERT_TRUE(WaitNotified(1));
  EXPECT_EQ(ReadPreviousInstanceArgs(), "\"/load\" \"" + longArg + "\" \"/tofront\" ");
  EXPECT_EQ(ReadPreviousInstanceArgs(), "");

  struct stat st {};
  ASSERT_EQ(stat(SocketPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(HandOver, StartWithoutArgumentsStillNotifies)
{
  EXPECT_EQ(RunHelper({}), 0);
  EXPECT_TRUE(WaitNotified(1));
  EXPECT_EQ(ReadPreviousInstanceArgs(), "");
}

TEST_F(HandOver, SimultaneousStartsAreAllDelivered)
{
  std::vector<pid_t> pids;
  for (int i = 0; i < 6; ++i) pids.push_back(StartHelper({"/load", "file" + std::to_string(i)}));
  for (pid_t pid : pids) EXPECT_EQ(WaitExit(pid), 0);
  ASSERT_TRUE(WaitNotified(6));
  std::vector<std::string> texts;
  for (std::string t = ReadPreviousInstanceArgs(); !t.empty(); t = ReadPreviousInstanceArgs())
    texts.push_back(t);
  std::sort(texts.begin(), texts.end());
  ASSERT_EQ(texts.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(texts[i], "\"/load\" \"file" + std::to_string(i) + "\" ");
}

// Each waiting text is announced once, the empty text of a start without arguments
// too, so that a receiver reading one text per call reaches the texts behind it.
TEST_F(HandOver, TextsWaitingBeforeTheNotifyIsInstalledAreAnnounced)
{
  SetInstanceHandOverNotify(nullptr);
  EXPECT_EQ(RunHelper({}), 0);
  EXPECT_EQ(RunHelper({"a"}), 0);
  int calls = 0;
  SetInstanceHandOverNotify([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ReadPreviousInstanceArgs(), "");
  EXPECT_EQ(ReadPreviousInstanceArgs(), "\"a\" ");
}

// A process of another user that reaches the socket (the folder is opened up here
// on purpose) is dropped without an answer and delivers nothing.
TEST_F(HandOver, PeerOfAnotherUserIsRefused)
{
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(chmod(runtime_.Str().c_str(), 0755), 0);
  ASSERT_EQ(chmod(SocketPath().c_str(), 0666), 0);
  const std::string path = SocketPath();
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(4);
    if (send(fd, "\"/exit\" ", 8, MSG_NOSIGNAL) != 8)
      _exit(0);  // already closed by the first instance
    shutdown(fd, SHUT_WR);
    char ack = 0;
    _exit(recv(fd, &ack, 1, 0) == 1 ? 5 : 0);
  }
  EXPECT_EQ(WaitExit(pid), 0);
  ASSERT_EQ(chmod(runtime_.Str().c_str(), 0700), 0);
  EXPECT_EQ(RunHelper({"later"}), 0);  // the first instance still serves its own user
  ASSERT_TRUE(WaitNotified(1));
  EXPECT_EQ(ReadPreviousInstanceArgs(), "\"later\" ");
  EXPECT_EQ(ReadPreviousInstanceArgs(), "");
}

TEST(SingleInstance, FirstStartReplacesAStaleSocket)
{
  TempFolder runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.Str().c_str());
  EXPECT_EQ(RunHelper({"x"}), 1);  // nobody running: the helper was the first instance

  // A socket file left by a crashed instance.
  const std::string path = runtime.Str() + "/morvane-4.0.sock";
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(fd);

  ASSERT_FALSE(CheckPreviousInstance({}));
  EXPECT_EQ(RunHelper({"y"}), 0);
  CloseInstanceHandOver();
  EXPECT_EQ(ReadPreviousInstanceArgs(), "\"y\" ");
  EXPECT_EQ(RunHelper({"z"}), 1);  // after shut-down the next start is first again
}

TEST(SingleInstance, RuntimeFolderMustBePrivate)
{
  TempFolder tmp;
  ScopedEnv tmpdir("TMPDIR", tmp.Str().c_str());
  const std::string fallback = tmp.Str() + "/morvane-" + std::to_string(geteuid());
  {
    ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(InstanceRuntimeFolder(), fallback);
    struct stat st {};
    ASSERT_EQ(stat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  {
    TempFolder open;
    chmod(open.Str().c_str(), 0755);
    ScopedEnv xdg("XDG_RUNTIME_DIR", open.Str().c_str());
    EXPECT_EQ(InstanceRuntimeFolder(), fallback);  // a runtime folder open to others is passed over
  }
  ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
  chmod(fallback.c_str(), 0777);
  EXPECT_THROW(InstanceRuntimeFolder(), ESingleInstance);
  std::filesystem::remove(fallback);
  std::filesystem::create_directory_symlink(tmp.Path(), fallback);
  EXPECT_THROW(InstanceRuntimeFolder(), ESingleInstance);
  EXPECT_THROW(CheckPreviousInstance({}), ESingleInstance);
}

}  // namespace
