#include "framework/files/mapped_file.h"

#include <csignal>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/files/file_io.h"
#include "support/temp_folder.h"

namespace {

std::string Pattern(size_t size)
{
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(1 + i % 251);
  return bytes;
}

void Write(const std::string& fileName, const std::string& bytes)
{
  std::ofstream(fileName, std::ios::binary) << bytes;
}

}  // namespace

// Small files are read, large ones mapped: both give the whole file.
TEST(MappedFile, GivesTheWholeFile)
{
  TempFolder folder;
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{3000001}}) {
    SCOPED_TRACE(size);
    const std::string bytes = Pattern(size);
    Write(folder.File("f"), bytes);
    const MappedFile file(folder.File("f"));
    EXPECT_EQ(file.Bytes(), bytes);
    EXPECT_TRUE(file.Intact());
  }
}

TEST(MappedFile, MissingFileAndFolderRaiseOpenErrors)
{
  TempFolder folder;
  EXPECT_THROW(MappedFile(folder.File("missing")), EFOpenError);
  EXPECT_THROW(MappedFile(folder.Str()), EFOpenError);
}

// Another program cuts the file short while it is mapped: the lost bytes read as zeros,
// the file is no longer intact, and the program goes on.
TEST(MappedFile, FileCutShortUnderTheMapReadsZerosAndIsNotIntact)
{
  TempFolder folder;
  const size_t size = 1 << 20;
  Write(folder.File("f"), Pattern(size));
  const MappedFile file(folder.File("f"));
  ASSERT_EQ(::truncate(folder.File("f").c_str(), 4096), 0);
  const std::string_view bytes = file.Bytes();
  EXPECT_EQ(bytes[100], Pattern(101)[100]);
  EXPECT_EQ(bytes[size - 1], '\0');
  EXPECT_EQ(bytes[size / 2], '\0');
  EXPECT_FALSE(file.Intact());
  // A cut inside the last page, which raises no bus error, is found too.
  Write(folder.File("h"), Pattern(size));
  const MappedFile cutInLastPage(folder.File("h"));
  ASSERT_EQ(::truncate(folder.File("h").c_str(), size - 10), 0);
  EXPECT_FALSE(cutInLastPage.Intact());
  // A later map of another file starts intact.
  Write(folder.File("g"), Pattern(size));
  EXPECT_TRUE(MappedFile(folder.File("g")).Intact());
}

// A bus error outside every map still ends the program.
TEST(MappedFileDeathTest, OtherBusErrorsStillEndTheProgram)
{
  TempFolder folder;
  Write(folder.File("f"), Pattern(1 << 20));
  const MappedFile file(folder.File("f"));
  EXPECT_EXIT(std::raise(SIGBUS), testing::KilledBySignal(SIGBUS), "");
}
