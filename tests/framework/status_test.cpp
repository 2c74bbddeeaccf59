#include "framework/status.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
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
  } catch (const std::exception& e) {
    return TStatus::FromException(e);
  }
  return {};
}

}  // namespace

// A file error keeps the message the file layer wrote and the errno behind it, whatever
// the kind of error.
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
      StatusOf([&] { return std::filesystem::file_size(folder.File("gone")); });
  EXPECT_EQ(filesystem.SystemCause(), std::errc::no_such_file_or_directory);
  EXPECT_NE(filesystem.Message().find("gone"), std::string::npos) << filesystem.Message();

  // A plain error has a message and no system cause.
  const TStatus plain = StatusOf([] { throw std::runtime_error("bad header"); });
  EXPECT_EQ(plain.Message(), "bad header");
  EXPECT_FALSE(plain.SystemCause());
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

TEST(Status, ContextRaisingAndValuesKeepCodeAndCause)
{
  const TStatus full =
      TStatus::Failure("Disk full", std::make_error_code(std::errc::no_space_on_device));
  const TStatus placed = full.Within("movie.avi");
  EXPECT_EQ(placed.Message(), "movie.avi: Disk full");
  EXPECT_EQ(placed.SystemCause(), std::errc::no_space_on_device);
  EXPECT_TRUE(TStatus().Within("movie.avi").Ok());
  EXPECT_TRUE(TStatus().Within("movie.avi").Message().empty());

  // Raised and caught again, the status comes back whole.
  const TStatus invalid = TStatus::Invalid("Row 3 has 2 values, 4 expected");
  const TStatus back = StatusOf([&] { throw EStatusError(invalid); });
  EXPECT_EQ(back.Code(), TStatusCode::InvalidInput);
  EXPECT_EQ(back.Message(), invalid.Message());
  EXPECT_EQ(StatusOf([&] { throw EStatusError(full); }).SystemCause(),
            std::errc::no_space_on_device);

  // A value, or the reason there is none; a failure never passes for a value.
  TResult<std::unique_ptr<int>> made = std::make_unique<int>(7);
  ASSERT_TRUE(made.Ok());
  EXPECT_EQ(*made.Value(), 7);
  const TResult<std::unique_ptr<int>> failed = invalid;
  EXPECT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Status().Code(), TStatusCode::InvalidInput);
  const TResult<int> unexplained = TStatus();
  EXPECT_FALSE(unexplained.Ok());
  EXPECT_EQ(unexplained.Status().Message(), "Unknown error");
}
