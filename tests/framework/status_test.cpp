#include "framework/status.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

namespace {

// The status an entry point answers for the exception body raises.
template <class F>
TStatus StatusOf(F body)
{
  try {
    body();
  } catch (...) {
    return TStatus::FromCurrentException();
  }
  return {};
}

}  // namespace

// A file error keeps the message the file layer wrote and the errno behind it, whatever
// the kind of error or the way it was caught.
TEST(Status, FileErrorsKeepTheirMessageAndSystemCause)
{
  TempFolder folder;
  const std::string missing = folder.File("missing.txt");
  const TStatus notFound = StatusOf([&] { ReadWholeFile(missing); });
  EXPECT_EQ(notFound.Code(), TStatusCode::Failed);
  EXPECT_EQ(notFound.SystemCause(), std::errc::no_such_file_or_directory);
  EXPECT_EQ(notFound.Message(), "Cannot open file \"" + missing + "\". " + std::strerror(ENOENT));

  const TStatus folderAsFile = StatusOf([&] { ReadWholeFile(folder.Str()); });
  EXPECT_EQ(folderAsFile.SystemCause(), std::errc::is_a_directory);

  const TStatus filesystem =
      StatusOf([&] { std::filesystem::file_size(folder.File("gone")); });
  EXPECT_EQ(filesystem.SystemCause(), std::errc::no_such_file_or_directory);
  EXPECT_NE(filesystem.Message().find("gone"), std::string::npos) << filesystem.Message();

  // A plain error has a message and no system cause; a foreign exception still fails.
  const TStatus plain = StatusOf([] { throw std::runtime_error("bad header"); });
  EXPECT_EQ(plain.Message(), "bad header");
  EXPECT_FALSE(plain.SystemCause());
  const TStatus foreign = StatusOf([] { throw 42; });
  EXPECT_FALSE(foreign.Ok());
  EXPECT_EQ(foreign.Message(), "Unknown error");
}

// A write on a full disk fails with the system's reason and errno, not a generic text.
TEST(Status, AFullDiskGivesTheSystemsReason)
{
  TempFolder folder;
  const std::string name = folder.File("big.bin");
  const int code = ExitCodeOnFullDisk(4096, [&name] {
    const TStatus s = StatusOf([&name] { WriteFileAtomically(name, std::string(65536, 'x')); });
    if (s.Ok()) return 1;
    if (s.SystemCause() != std::errc::file_too_large) return 2;
    return s.Message().find(std::strerror(EFBIG)) != std::string::npos ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(Status, ContextAndRaisingKeepCodeAndCause)
{
  const TStatus full = TStatus::SystemFailure("Error writing AVI file", ENOSPC);
  EXPECT_EQ(full.Message(), std::string("Error writing AVI file. ") + std::strerror(ENOSPC));
  EXPECT_EQ(TStatus::SystemFailure("Stopped.", EIO).Message(),
            std::string("Stopped. ") + std::strerror(EIO));

  const TStatus placed = full.Within("movie.avi");
  EXPECT_EQ(placed.Message(), "movie.avi: " + full.Message());
  EXPECT_EQ(placed.SystemCause(), std::errc::no_space_on_device);
  EXPECT_TRUE(TStatus().Within("movie.avi").Ok());
  EXPECT_TRUE(TStatus().Within("movie.avi").Message().empty());

  // Raised and caught again, the status comes back whole.
  const TStatus invalid = TStatus::Invalid("Row 3 has 2 values, 4 expected");
  const TStatus back = StatusOf([&] { invalid.ThrowIfFailed(); });
  EXPECT_EQ(back.Code(), TStatusCode::InvalidInput);
  EXPECT_EQ(back.Message(), invalid.Message());
  const TStatus backFull = StatusOf([&] { full.ThrowIfFailed(); });
  EXPECT_EQ(backFull.SystemCause(), std::errc::no_space_on_device);
  EXPECT_NO_THROW(TStatus().ThrowIfFailed());
  EXPECT_EQ(TStatus::Cancelled().Code(), TStatusCode::Cancelled);
}
