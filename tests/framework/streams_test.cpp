#include "framework/files/streams.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.h"

namespace {

TEST(MemoryStream, ReadWriteSeekAndGrow)
{
  MemoryStream s;
  const char hello[] = "hello";
  s.WriteBuffer(hello, 5);
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.Seek(-2, SeekOrigin::End), 3);
  char two[2];
  s.ReadBuffer(two, 2);
  EXPECT_EQ(std::string(two, 2), "lo");
  EXPECT_EQ(s.Read(two, 2), 0);  // at the end

  // Writing past the end fills the gap with zero bytes.
  s.Seek(2, SeekOrigin::Current);
  s.WriteBuffer("!", 1);
  EXPECT_EQ(s.Bytes(), std::string("hello\0\0!", 8));

  s.SetSize(3);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(s.Bytes(), "hel");
  EXPECT_THROW(s.Seek(-4, SeekOrigin::Current), EStreamError);
  s.SetPosition(1);
  EXPECT_THROW(s.ReadBuffer(two, 3), EReadError);
}

TEST(FileStream, RoundTripThroughARealFile)
{
  TempFolder folder;
  const std::string name = folder.File("data.bin");
  {
    FileStream out(name, FileMode::Create);
    const uint32_t values[3] = {1u, 0xDEADBEEFu, 42u};
    out.WriteBuffer(values, sizeof values);
    EXPECT_EQ(out.Size(), 12);
  }
  {
    FileStream in(name, FileMode::OpenReadWrite);
    in.Seek(4, SeekOrigin::Beginning);
    uint32_t v = 0;
    in.ReadBuffer(&v, 4);
    EXPECT_EQ(v, 0xDEADBEEFu);
    in.SetSize(8);
    EXPECT_EQ(in.Read(&v, 4), 0);
  }
  MemoryStream whole;
  whole.LoadFromFile(name);
  ASSERT_EQ(whole.Size(), 8);
  EXPECT_EQ(whole.Memory()[4], 0xEF);
}

TEST(FileStream, OpenErrorsNameTheFile)
{
  TempFolder folder;
  try {
    FileStream in(folder.File("none.bin"), FileMode::OpenRead);
    FAIL() << "opening a missing file must fail";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("none.bin"), std::string::npos);
  }
  EXPECT_THROW(FileStream(folder.File("no/such/folder.bin"), FileMode::Create), EFCreateError);
  EXPECT_THROW(FileStream(folder.Path(), FileMode::OpenRead), EFOpenError);
}

TEST(AtomicWrite, ReplacesCompletelyOrLeavesTheFileAsItWas)
{
  TempFolder folder;
  const std::string name = folder.File("out.txt");
  WriteFileAtomically(name, "first");
  WriteFileAtomically(name, "second");
  EXPECT_EQ(ReadWholeFile(name), "second");

  // The file keeps its permissions; a link keeps pointing at the file it names.
  ::chmod(name.c_str(), 0640);
  const std::string link = folder.File("link.txt");
  std::filesystem::create_symlink(name, link);
  WriteFileAtomically(link, "through the link");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(name), "through the link");
  struct stat info {};
  ::stat(name.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  std::filesystem::remove(link);
  WriteFileAtomically(name, "second");

  // A read-only target is refused and keeps its content; no temporary file is left.
  ::chmod(name.c_str(), 0444);
  EXPECT_THROW(WriteFileAtomically(name, "third"), EFCreateError);
  EXPECT_EQ(ReadWholeFile(name), "second");
  EXPECT_THROW(WriteFileAtomically(folder.File("missing/x.txt"), "x"), EFCreateError);
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(ReadWholeFile, ReadsEveryByteWhateverTheLengthTheFileReports)
{
  TempFolder folder;
  // Empty, shorter than one read, and longer than the reader's first guess of 64 KiB.
  for (const size_t size : {size_t(0), size_t(5), size_t(200001)}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 % 251);
    const std::string name = folder.File("bytes.bin");
    WriteFileAtomically(name, bytes);
    EXPECT_EQ(ReadWholeFile(name), bytes) << size << " bytes";
  }
  // Files of the kernel report no length and are read to their end all the same.
  const std::string status = ReadWholeFile("/proc/self/status");
  EXPECT_NE(status.find("VmRSS"), std::string::npos);
}

}  // namespace
