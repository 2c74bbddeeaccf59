#pragma once
// An AVI movie written frame by frame: one video stream of Motion-JPEG or uncompressed
// 24-bit frames. The first RIFF part stays below the AVI 1.0 limit; longer movies go on
// in extended parts with the OpenDML indexes (a super index pointing to one standard
// index per part), and the first part also carries the classic index. Frames are written
// to a temporary file beside the named one that replaces it only when the movie is finished
// (TReplacingFile); a movie that fails or is abandoned leaves no file behind, and an existing
// file that is read-only is refused before any frame is made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/status.h"

class Bitmap;
class TReplacingFile;

enum class TAviCodec { MJPEG, Uncompressed };

// A movie that cannot be written; its status carries the system's cause of a file error.
class EAviError : public EStatusError {
public:
  using EStatusError::EStatusError;
  explicit EAviError(const std::string& message) : EStatusError(TStatus::Failure(message)) {}
};

struct TAviOptions {
  TAviCodec codec = TAviCodec::MJPEG;
  int32_t jpegQuality = 90;
  int32_t framesPerSecond = 25;
  // Largest size of one RIFF part; 1 GiB keeps the first part readable by AVI 1.0
  // readers. Smaller only in tests.
  int64_t riffLimit = int64_t(1) << 30;
};

class TAviWriter {
public:
  // Opens the temporary file. Raises EAviError when the size is not positive or the file
  // cannot be created or replaced (a read-only file, a missing folder), with the reason.
  TAviWriter(const std::string& fileName, int32_t width, int32_t height,
             const TAviOptions& options = {});
  // Abandons an unfinished movie: the temporary file is removed.
  ~TAviWriter();
  TAviWriter(const TAviWriter&) = delete;
  TAviWriter& operator=(const TAviWriter&) = delete;

  // Appends one frame; it must have the movie's size. Raises EAviError on a size
  // mismatch or a write error (the temporary file is removed); once failed, every later
  // call raises that first failure again.
  void AddFrame(const Bitmap& frame);
  // Writes the indexes and headers, flushes the movie to disk and puts it in place of the
  // named file. Raises EAviError (the temporary file removed) when that fails.
  void Finish();

  int32_t FrameCount() const { return static_cast<int32_t>(frameCountTotal_); }
  // Bytes of one uncompressed frame: rows of width x 3 bytes padded to 4.
  static int64_t FrameBytes(int32_t width, int32_t height);

private:
  struct TIndexEntry {
    int64_t offset;  // of the chunk data in the file
    uint32_t size;
  };
  struct TPart {
    int64_t riffStart;
    int64_t moviStart;  // position of the "movi" list type
    std::vector<TIndexEntry> entries;
    int64_t ixOffset = 0;
    uint32_t ixSize = 0;
  };

  void WriteHeaders();
  void BeginPart();
  void EndPart(bool writeIdx1);
  void Put(const void* data, size_t size);
  void PutU16(uint32_t v);
  void PutU32(uint32_t v);
  void PutU64(uint64_t v);
  void PutFourCC(const char* id);
  void PatchU32(int64_t at, uint32_t v);
  void PatchU64(int64_t at, uint64_t v);
  int64_t Tell() const { return position_; }
  [[noreturn]] void Fail(TStatus why);
  void RequireOpen() const;
  void Flush();
  void EncodeFrame(const Bitmap& frame);

  std::unique_ptr<TReplacingFile> file_;
  TStatus failure_;  // why the movie was abandoned
  std::string pending_;  // bytes after the flushed ones, written in large pieces
  int64_t flushed_ = 0;  // bytes already in the file
  int64_t position_ = 0;
  int32_t width_, height_;
  TAviOptions options_;
  std::vector<uint8_t> buffer_;
  std::vector<TPart> parts_;
  int64_t frameCountTotal_ = 0;
  uint32_t largestFrame_ = 0;
  // Positions patched when the movie ends.
  int64_t avihFrames_ = 0, avihBuffer_ = 0, strhLength_ = 0, strhBuffer_ = 0;
  int64_t indxStart_ = 0, dmlhFrames_ = 0;
};

// Superindex capacity: number of RIFF parts a movie may have.
constexpr int32_t AviMaxParts = 256;
