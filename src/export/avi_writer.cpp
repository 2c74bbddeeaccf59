/*
 * Writes a movie front to back through a memory buffer and goes back to fill in sizes and counts
 * that are known only later. The constructor writes headers full of zeros and opens the first
 * part; each frame is appended as a chunk and noted in its part's entries, and a part that would
 * grow too large is closed with its index before the next one opens. Finish closes the last part,
 * patches the headers and commits the file. Errors in writing go through Fail, which drops the
 * file and remembers the cause for later calls.
 */
#include "export/avi_writer.h"

#include <string_view>
#include <utility>

#include "framework/files/file_io.h"
#include "framework/files/replacing_file.h"
#include "image/io/jpeg_encoder.h"
#include "platform/bitmap.h"

namespace {

constexpr uint32_t AVIF_HASINDEX = 0x10;
constexpr uint32_t AVIIF_KEYFRAME = 0x10;
// Size without the 8-byte chunk header: 24 bytes of fields and 16 per part, 24 + 16 * 256 = 4120.
constexpr int32_t kSuperIndexBytes = 24 + 16 * AviMaxParts;
constexpr int32_t kDmlhBytes = 248;

}  // namespace

int64_t TAviWriter::FrameBytes(int32_t width, int32_t height)
{
  // Widened before multiplying so that large frames do not overflow. A width of 5 gives 15 bytes,
  // padded to 16 per row.
  return ((int64_t(width) * 3 + 3) / 4 * 4) * height;
}

TAviWriter::TAviWriter(const std::string& fileName, int32_t width, int32_t height,
                       const TAviOptions& options)
    : width_(width), height_(height), options_(options)
{
  if (width <= 0 || height <= 0) throw EAviError("The movie has no size");
  try {
    file_ = std::make_unique<TReplacingFile>(fileName);
  } catch (const EStreamError& e) {
    throw EAviError(TStatus::FromException(e).Within("Error opening AVI file"));
  }
  WriteHeaders();
  BeginPart();
}

TAviWriter::~TAviWriter() = default;

void TAviWriter::Fail(TStatus why)
{
  // Letting go of the file first marks the writer as closed; failure_ is kept so that RequireOpen
  // can raise it again.
  file_.reset();
  failure_ = std::move(why);
  throw EAviError(failure_);
}

void TAviWriter::RequireOpen() const
{
  // The file is also gone after a successful Finish; failure_ is then still Ok and the general
  // message is used.
  if (!file_)
    throw EAviError(failure_.Ok() ? TStatus::Failure("Error writing AVI file") : failure_);
}

void TAviWriter::Flush()
{
  try {
    file_->Write(pending_);
  } catch (const EStreamError& e) {
    Fail(TStatus::FromException(e));
  }
  // Advances only after the write succeeded. flushed_ plus the size of pending_ equals position_,
  // which PatchU32 relies on to find a byte.
  flushed_ += int64_t(pending_.size());
  pending_.clear();
}

void TAviWriter::Put(const void* data, size_t size)
{
  RequireOpen();
  pending_.append(static_cast<const char*>(data), size);
  // Counts buffered bytes as well, so Tell() is the final file offset even before anything is
  // flushed.
  position_ += static_cast<int64_t>(size);
  if (pending_.size() >= (size_t(1) << 20)) Flush();
}

void TAviWriter::PutU16(uint32_t v)
{
  // Bytes are laid out low first by hand, so the file is little-endian on any machine.
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  Put(b, 2);
}

void TAviWriter::PutU32(uint32_t v)
{
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  Put(b, 4);
}

void TAviWriter::PutU64(uint64_t v)
{
  PutU32(static_cast<uint32_t>(v));
  PutU32(static_cast<uint32_t>(v >> 32));
}

void TAviWriter::PutFourCC(const char* id)
{
  Put(id, 4);
}

void TAviWriter::PatchU32(int64_t at, uint32_t v)
{
  RequireOpen();
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  // Still wholly in memory: the bytes are replaced in the buffer and position_ does not move.
  if (at >= flushed_) {
    pending_.replace(size_t(at - flushed_), 4, b, 4);
    return;
  }
  // A value may lie across the border: with flushed_ at 100 and a patch at 98, two bytes are in
  // the file and two in the buffer. Flushing first puts all four in the file.
  if (at + 4 > flushed_) Flush();
  try {
    file_->WriteAt(at, std::string_view(b, 4));
  } catch (const EStreamError& e) {
    Fail(TStatus::FromException(e));
  }
}

void TAviWriter::PatchU64(int64_t at, uint64_t v)
{
  PatchU32(at, static_cast<uint32_t>(v));
  PatchU32(at + 4, static_cast<uint32_t>(v >> 32));
}

void TAviWriter::WriteHeaders()
{
  const bool mjpeg = options_.codec == TAviCodec::MJPEG;
  PutFourCC("RIFF");
  PutU32(0);
  PutFourCC("AVI ");

  const int64_t hdrl = Tell();
  PutFourCC("LIST");
  PutU32(0);
  PutFourCC("hdrl");
  PutFourCC("avih");
  PutU32(56);
  // Microseconds per frame, cut to a whole number: 25 frames give 40000, 30 give 33333. The stream
  // header below keeps the exact rate as rate over scale. The frame rate must not be zero.
  PutU32(static_cast<uint32_t>(1000000 / options_.framesPerSecond));
  PutU32(0);  // max bytes per second
  PutU32(0);  // padding granularity
  PutU32(AVIF_HASINDEX);
  avihFrames_ = Tell();
  PutU32(0);  // frames of the first part
  PutU32(0);  // initial frames
  PutU32(1);  // streams
  avihBuffer_ = Tell();
  PutU32(0);  // suggested buffer size
  PutU32(static_cast<uint32_t>(width_));
  PutU32(static_cast<uint32_t>(height_));
  for (int i = 0; i < 4; ++i) PutU32(0);

  const int64_t strl = Tell();
  PutFourCC("LIST");
  PutU32(0);
  PutFourCC("strl");
  PutFourCC("strh");
  PutU32(56);
  PutFourCC("vids");
  if (mjpeg)
    PutFourCC("MJPG");
  else
    PutU32(0);
  PutU32(0);  // flags
  PutU16(0);  // priority
  PutU16(0);  // language
  PutU32(0);  // initial frames
  PutU32(1);  // scale
  PutU32(static_cast<uint32_t>(options_.framesPerSecond));  // rate
  PutU32(0);  // start
  strhLength_ = Tell();
  PutU32(0);  // length in frames
  strhBuffer_ = Tell();
  PutU32(0);  // suggested buffer size
  PutU32(0xFFFFFFFFu);  // quality: default
  PutU32(0);  // sample size
  PutU16(0);
  PutU16(0);
  PutU16(static_cast<uint32_t>(width_));
  PutU16(static_cast<uint32_t>(height_));

  PutFourCC("strf");
  PutU32(40);
  PutU32(40);
  PutU32(static_cast<uint32_t>(width_));
  // A positive height declares the rows as stored bottom-up, which is the order EncodeFrame writes
  // them in.
  PutU32(static_cast<uint32_t>(height_));
  PutU16(1);
  PutU16(24);
  if (mjpeg)
    PutFourCC("MJPG");
  else
    PutU32(0);
  PutU32(static_cast<uint32_t>(FrameBytes(width_, height_)));
  for (int i = 0; i < 4; ++i) PutU32(0);

  indxStart_ = Tell();
  PutFourCC("indx");
  PutU32(kSuperIndexBytes);
  PutU16(4);  // longs per entry
  Put("\0\0", 2);  // sub-type 0, type 0: an index of indexes
  PutU32(0);  // entries in use
  PutFourCC(mjpeg ? "00dc" : "00db");
  for (int i = 0; i < 3; ++i) PutU32(0);
  // Room for every possible part is reserved now, because the header cannot grow once frames
  // follow it.
  const std::vector<uint8_t> empty(16 * AviMaxParts, 0);
  Put(empty.data(), empty.size());
  // The size field comes 4 bytes after the list's start and does not count the 8 bytes of code and
  // size.
  PatchU32(strl + 4, static_cast<uint32_t>(Tell() - strl - 8));

  PutFourCC("LIST");
  PutU32(4 + 8 + kDmlhBytes);
  PutFourCC("odml");
  PutFourCC("dmlh");
  PutU32(kDmlhBytes);
  dmlhFrames_ = Tell();
  const std::vector<uint8_t> dmlh(kDmlhBytes, 0);
  Put(dmlh.data(), dmlh.size());
  PatchU32(hdrl + 4, static_cast<uint32_t>(Tell() - hdrl - 8));
}

void TAviWriter::BeginPart()
{
  // Checked before any byte of the new part is written.
  if (static_cast<int32_t>(parts_.size()) >= AviMaxParts)
    Fail(TStatus::Failure("The movie is too long"));
  TPart part;
  // The first part starts at 0, since WriteHeaders has already written its RIFF header; only later
  // parts need one of their own.
  part.riffStart = parts_.empty() ? 0 : Tell();
  if (!parts_.empty()) {
    PutFourCC("RIFF");
    PutU32(0);
    PutFourCC("AVIX");
  }
  PutFourCC("LIST");
  PutU32(0);
  part.moviStart = Tell();
  PutFourCC("movi");
  parts_.push_back(part);
}

// Closes the last part. The order matters: the standard index counts towards the movi size, the
// classic index follows outside that list, and the RIFF size is patched last because it covers
// both.
void TAviWriter::EndPart(bool writeIdx1)
{
  TPart& part = parts_.back();
  const bool mjpeg = options_.codec == TAviCodec::MJPEG;
  const char* chunkId = mjpeg ? "00dc" : "00db";
  // The standard index of this part, inside its movi list.
  part.ixOffset = Tell();
  // 32 bytes of header and fields plus 8 per frame, so 10 frames give 112. The chunk's own size
  // field leaves out the first 8 and says 104.
  part.ixSize = static_cast<uint32_t>(32 + 8 * part.entries.size());
  const int64_t base = part.riffStart;
  PutFourCC("ix00");
  PutU32(part.ixSize - 8);
  PutU16(2);
  Put("\0\1", 2);  // sub-type 0, type 1: an index of chunks
  PutU32(static_cast<uint32_t>(part.entries.size()));
  PutFourCC(chunkId);
  PutU64(static_cast<uint64_t>(base));
  PutU32(0);
  for (const TIndexEntry& e : part.entries) {
    // Offsets are relative to the part's start to fit 32 bits; the 64-bit base above carries the
    // rest.
    PutU32(static_cast<uint32_t>(e.offset - base));
    PutU32(e.size);
  }
  PatchU32(part.moviStart - 4, static_cast<uint32_t>(Tell() - part.moviStart));
  if (writeIdx1) {
    PutFourCC("idx1");
    PutU32(static_cast<uint32_t>(16 * part.entries.size()));
    for (const TIndexEntry& e : part.entries) {
      PutFourCC(chunkId);
      PutU32(AVIIF_KEYFRAME);
      // The classic index points at the chunk header, counted from the "movi" code. The first
      // frame's data lies 12 bytes after that code, so its entry is 12 - 8 = 4.
      PutU32(static_cast<uint32_t>(e.offset - 8 - part.moviStart));
      PutU32(e.size);
    }
  }
  PatchU32(part.riffStart + 4, static_cast<uint32_t>(Tell() - part.riffStart - 8));
}

void TAviWriter::EncodeFrame(const Bitmap& frame)
{
  if (options_.codec == TAviCodec::MJPEG) {
    const std::string jpeg = EncodeJPEG(frame, options_.jpegQuality, false);
    buffer_.assign(jpeg.begin(), jpeg.end());
    return;
  }
  const int64_t stride = (int64_t(width_) * 3 + 3) / 4 * 4;
  // Filling with zeros also sets the padding at the end of each row.
  buffer_.assign(static_cast<size_t>(stride * height_), 0);
  for (int32_t y = 0; y < height_; ++y) {
    const uint32_t* src = frame.ScanLine(height_ - 1 - y);
    uint8_t* dst = buffer_.data() + y * stride;
    for (int32_t x = 0; x < width_; ++x) {
      const uint32_t p = src[x];
      dst[3 * x] = uint8_t(p);
      dst[3 * x + 1] = uint8_t(p >> 8);
      dst[3 * x + 2] = uint8_t(p >> 16);
    }
  }
}

void TAviWriter::AddFrame(const Bitmap& frame)
{
  RequireOpen();
  if (frame.Width() != width_ || frame.Height() != height_)
    Fail(TStatus::Failure("The frame size differs from the movie size"));
  // Encoding comes before the choice of part, because a JPEG's size is known only afterwards.
  try {
    EncodeFrame(frame);
  } catch (const std::exception& e) {
    Fail(TStatus::FromException(e));
  }
  const auto size = static_cast<uint32_t>(buffer_.size());
  // Chunks are padded to an even length: 101 bytes of data take 8 + 101 + 1 = 110.
  const int64_t chunkBytes = 8 + size + (size & 1);
  // Room for this part's own index (and the classic one in the first part) must remain.
  const TPart& part = parts_.back();
  const int64_t indexBytes = 32 + 8 * int64_t(part.entries.size() + 1) +
                             (parts_.size() == 1 ? 8 + 16 * int64_t(part.entries.size() + 1) : 0);
  // An empty part takes its frame whatever the size; a new part would offer no more room.
  if (!part.entries.empty() &&
      Tell() + chunkBytes + indexBytes - part.riffStart > options_.riffLimit) {
    EndPart(parts_.size() == 1);
    BeginPart();
  }
  PutFourCC(options_.codec == TAviCodec::MJPEG ? "00dc" : "00db");
  PutU32(size);
  // Tell() is now past the chunk header, so the entry points at the data. The part is fetched
  // again because BeginPart may have moved the vector's elements.
  parts_.back().entries.push_back({Tell(), size});
  Put(buffer_.data(), size);
  if (size & 1) Put("\0", 1);
  if (size > largestFrame_) largestFrame_ = size;
  ++frameCountTotal_;
}

void TAviWriter::Finish()
{
  RequireOpen();
  EndPart(parts_.size() == 1);
  // The main header counts the first part's frames only; the stream header and dmlh get the total.
  PatchU32(avihFrames_, static_cast<uint32_t>(parts_.front().entries.size()));
  PatchU32(avihBuffer_, largestFrame_ + 8);
  PatchU32(strhLength_, static_cast<uint32_t>(frameCountTotal_));
  PatchU32(strhBuffer_, largestFrame_ + 8);
  PatchU32(dmlhFrames_, static_cast<uint32_t>(frameCountTotal_));
  PatchU32(indxStart_ + 12, static_cast<uint32_t>(parts_.size()));
  for (size_t i = 0; i < parts_.size(); ++i) {
    // Entries begin after the 8-byte chunk header and 24 bytes of fields, so the second part's
    // entry is at indxStart_ + 48.
    const int64_t entry = indxStart_ + 32 + 16 * static_cast<int64_t>(i);
    PatchU64(entry, static_cast<uint64_t>(parts_[i].ixOffset));
    PatchU32(entry + 8, parts_[i].ixSize);
    PatchU32(entry + 12, static_cast<uint32_t>(parts_[i].entries.size()));
  }
  Flush();
  try {
    file_->Commit();
  } catch (const EStreamError& e) {
    Fail(TStatus::FromException(e));
  }
  file_.reset();
}
