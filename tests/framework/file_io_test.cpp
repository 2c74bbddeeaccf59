#include "framework/files/file_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/files/replacing_file.h"
#include "support/allocation_failures.h"
#include "support/temp_folder.h"

namespace {

// Writes `size` bytes to fileName in a child process whose file-size limit is `limit`
// bytes, with the signal ignored as at program start. The child's exit code: 0 when
// the write raised EWriteError naming the file and the system's reason and carrying its
// errno, 1 when it
// succeeded, 2 for any other error.
int WriteInChildWithFileSizeLimit(const std::string& fileName, size_t size, rlim_t limit)
{
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(3);
    IgnoreFileSizeLimitSignal();
    int code = 2;
    try {
      WriteFileAtomically(fileName, std::string(size, 'x'));
      code = 1;
    } catch (const EWriteError& e) {
      const std::string message = e.what();
      code = message.find(fileName) != std::string::npos &&
                     message.find(std::strerror(EFBIG)) != std::string::npos &&
                     e.SystemError() == EFBIG
                 ? 0
                 : 2;
    } catch (...) {}
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

int EntryCount(const std::filesystem::path& folder)
{
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
  return entries;
}

// A save beyond the file-size limit reports a write error; the program goes on, the
// file it replaces keeps its content and no temporary file is left beside it.
TEST(AtomicWrite, FileSizeLimitGivesAWriteErrorAndLeavesNothingBehind)
{
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "replacing a file" : "new file");
    TempFolder folder;
    const std::string name = folder.File("out.txt");
    if (existing) WriteFileAtomically(name, "original content");
    const int status = WriteInChildWithFileSizeLimit(name, 64 * 1024, 4096);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(EntryCount(folder.Path()), existing ? 1 : 0);
    if (existing) {
      EXPECT_EQ(ReadWholeFile(name), "original content");
    }
  }

  // Below the limit the same write succeeds.
  TempFolder folder;
  const int status = WriteInChildWithFileSizeLimit(folder.File("small.txt"), 1000, 4096);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(std::filesystem::file_size(folder.File("small.txt")), 1000u);
}

// Out of memory at any allocation of a save, the save raises and the old file stands, or
// it succeeds with the new file in place: never a failure reported with the file replaced.
TEST(AtomicWrite, ShortOfMemoryASaveFailsWholeOrSucceeds)
{
  TempFolder folder;
  const std::string name = folder.File("data.bin");
  WriteFileAtomically(name, "old");
  bool raised = false;
  const int failures = RunWithEachAllocationFailing(
      [&] {
        try {
          raised = false;
          WriteFileAtomically(name, "new");
        } catch (const std::exception&) {
          raised = true;
        }
      },
      [&](bool) {
        EXPECT_EQ(ReadWholeFile(name), raised ? "old" : "new");
        EXPECT_EQ(EntryCount(folder.Path()), 1);
        WriteFileAtomically(name, "old");
      });
  EXPECT_GT(failures, 0);
}

// A file written in pieces (appended, then patched where it was written) replaces its target
// only on commit: until then the old bytes stand beside one temporary file; abandoned, it
// leaves the old bytes and nothing else. A read-only target is refused before any byte.
TEST(AtomicWrite, APieceWiseFileReplacesItsTargetOnlyWhenCommitted)
{
  TempFolder folder;
  const std::string name = folder.File("movie.bin");
  WriteFileAtomically(name, "old");
  {
    TReplacingFile file(name);
    file.Write("header ....");
    file.Write(" body");
    file.WriteAt(7, "1234");
    EXPECT_EQ(file.Size(), 16);
    EXPECT_EQ(ReadWholeFile(name), "old");
    EXPECT_EQ(EntryCount(folder.Path()), 2);
    EXPECT_THROW(file.WriteAt(14, "xyz"), EWriteError);  // past the bytes written
  }
  EXPECT_EQ(ReadWholeFile(name), "old");
  EXPECT_EQ(EntryCount(folder.Path()), 1);

  {
    TReplacingFile file(name);
    file.Write("header ....");
    file.Write(" body");
    file.WriteAt(7, "1234");
    file.Commit();
  }
  EXPECT_EQ(ReadWholeFile(name), "header 1234 body");
  EXPECT_EQ(EntryCount(folder.Path()), 1);

  std::filesystem::permissions(name, std::filesystem::perms::owner_read);
  EXPECT_THROW(TReplacingFile{name}, EFCreateError);
  EXPECT_EQ(ReadWholeFile(name), "header 1234 body");
  EXPECT_EQ(EntryCount(folder.Path()), 1);
}

}  // namespace
