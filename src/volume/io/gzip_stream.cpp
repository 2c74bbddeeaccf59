/*
 * Packs and unpacks gzip data through zlib. The three free functions work on a buffer that is
 * already in memory, while TFileByteStream pulls a file through one reused block and inflates it
 * when its first two bytes are the gzip mark. For that class Open comes first and once, then Read
 * until got is 0 or the caller has enough, then ReadToEnd if the checksum matters. Success on
 * compressed data means zlib reached the end of the stream, where it checks the trailer.
 */
#include "volume/io/gzip_stream.h"

#include <algorithm>
#include <cstring>

bool GzipBytes(const std::string& data, std::string& out, int level)
{
  // Window bits of 31 are 15 for the largest window plus 16 for a gzip wrapper instead of a zlib
  // one.
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // deflateBound gives the worst-case size, so one deflate call with Z_FINISH has room to
  // complete; the resize after it cuts the string to what was written.
  out.assign(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return rc == Z_STREAM_END;
}

bool GunzipBytes(const std::string& data, std::string& out)
{
  z_stream zs{};
  if (inflateInit2(&zs, 31) != Z_OK) return false;
  // The stated length (modulo 2^32) sizes the output, within the largest ratio deflate
  // can reach and at most 64 MiB ahead of the data, so a damaged length cannot ask for
  // much more than the data hold; a short guess grows as the output does.
  uint64_t size = uint64_t{1} << 20;
  if (data.size() >= 4) {
    uint32_t stated;
    std::memcpy(&stated, data.data() + data.size() - 4, 4);
    // For 10,000 bytes of input, a stated length of 4,000,000,000 is cut to 1032 * 10,000 =
    // 10,320,000; a stated length of 500 is raised to the 1 MiB floor.
    size = std::max<uint64_t>(
        size, std::min<uint64_t>({stated, uint64_t{1032} * data.size(), uint64_t{64} << 20}));
  }
  out.resize(size);
  // zlib counts in 32-bit uInt, so larger buffers go through in steps of at most 1 GiB.
  constexpr uint64_t Chunk = uint64_t{1} << 30;
  const auto* in = reinterpret_cast<const Bytef*>(data.data());
  uint64_t inLeft = data.size(), done = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    // The size starts at 1 MiB or more, so doubling does make room. The pointer into out is taken
    // afresh below, since the resize may move the string.
    if (done == out.size()) out.resize(out.size() * 2);
    if (zs.avail_in == 0 && inLeft > 0) {
      zs.next_in = const_cast<Bytef*>(in);
      zs.avail_in = static_cast<uInt>(std::min(inLeft, Chunk));
      in += zs.avail_in;
      inLeft -= zs.avail_in;
    }
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + done);
    zs.avail_out = static_cast<uInt>(std::min(out.size() - done, Chunk));
    const uInt room = zs.avail_out;
    rc = inflate(&zs, Z_NO_FLUSH);
    done += room - zs.avail_out;
    if (rc == Z_BUF_ERROR && zs.avail_in == 0 && inLeft == 0) break;  // truncated
    // Z_BUF_ERROR only means that this call made no progress; the next round supplies more input
    // or output room. Other codes are fatal.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
  }
  inflateEnd(&zs);
  out.resize(done);
  return rc == Z_STREAM_END;
}

// True says that the stream ended properly, not that it held enough: out is shorter than needed
// when the stream is, so the caller must compare sizes.
bool GunzipPrefix(std::string_view data, size_t needed, std::string& out)
{
  z_stream zs{};
  if (inflateInit2(&zs, 31) != Z_OK) return false;
  constexpr size_t Piece = size_t{1} << 24;
  out.clear();
  // Takes the bytes beyond needed, overwritten each round, so that inflate can run on to the
  // trailer without out growing.
  std::string rest(size_t{1} << 16, '\0');
  size_t fed = 0;
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (zs.avail_in == 0 && fed < data.size()) {
      const size_t n = std::min(data.size() - fed, Piece);
      zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
      zs.avail_in = static_cast<uInt>(n);
      fed += n;
    }
    if (out.size() < needed) {
      const size_t at = out.size(), chunk = std::min(needed - at, Piece);
      out.resize(at + chunk);
      zs.next_out = reinterpret_cast<Bytef*>(out.data() + at);
      zs.avail_out = static_cast<uInt>(chunk);
      rc = inflate(&zs, Z_NO_FLUSH);
      // Cut back to the bytes really produced, because out.size() is the write position of the
      // next round.
      out.resize(at + chunk - zs.avail_out);
    } else {
      zs.next_out = reinterpret_cast<Bytef*>(rest.data());
      zs.avail_out = static_cast<uInt>(rest.size());
      rc = inflate(&zs, Z_NO_FLUSH);
    }
  }
  inflateEnd(&zs);
  // Z_BUF_ERROR: the data end before the stream does.
  return rc == Z_STREAM_END;
}

TFileByteStream::~TFileByteStream()
{
  // zipped_ doubles as the record that zs_ was initialised, which is why Open clears it when
  // inflateInit2 fails.
  if (zipped_) inflateEnd(&zs_);
  if (file_) std::fclose(file_);
}

bool TFileByteStream::Open(const std::string& fileName)
{
  file_ = std::fopen(fileName.c_str(), "rb");
  if (!file_ || !Refill()) return false;
  zipped_ = blockHave_ >= 2 && uint8_t(block_[0]) == 0x1F && uint8_t(block_[1]) == 0x8B;
  if (zipped_ && inflateInit2(&zs_, 31) != Z_OK) {
    zipped_ = false;
    return false;
  }
  return true;
}

// A true result with got below room means the end was reached. A plain file first hands out the
// block that Open read to look for the gzip mark.
bool TFileByteStream::Read(char* out, size_t room, size_t& got)
{
  got = 0;
  if (!zipped_) {
    while (got < room && !ended_) {
      if (blockUsed_ == blockHave_) {
        // Once the block is used up, a plain file is read straight into the caller's room.
        const size_t n = std::fread(out + got, 1, room - got, file_);
        if (std::ferror(file_)) return false;
        if (n == 0) ended_ = true;
        got += n;
        continue;
      }
      const size_t n = std::min(room - got, blockHave_ - blockUsed_);
      std::memcpy(out + got, block_.data() + blockUsed_, n);
      blockUsed_ += n;
      got += n;
    }
    return true;
  }
  while (got < room && !ended_) {
    // zs_.next_in points into block_, so the block may be refilled only once zlib has used all of
    // it.
    if (zs_.avail_in == 0) {
      if (blockUsed_ == blockHave_ && !Refill()) return false;
      if (blockHave_ == 0) return false;  // the compressed stream stops short
      zs_.next_in = reinterpret_cast<Bytef*>(block_.data() + blockUsed_);
      zs_.avail_in = static_cast<uInt>(blockHave_ - blockUsed_);
      blockUsed_ = blockHave_;
    }
    zs_.next_out = reinterpret_cast<Bytef*>(out + got);
    zs_.avail_out = static_cast<uInt>(room - got);
    const int rc = inflate(&zs_, Z_NO_FLUSH);
    got = room - zs_.avail_out;
    if (rc == Z_STREAM_END)
      ended_ = true;
    else if (rc != Z_OK)
      return false;
  }
  return true;
}

bool TFileByteStream::ReadToEnd()
{
  // Read stops as soon as the caller's room is full, which can be before the trailer; reading
  // until nothing more comes makes zlib check it.
  if (!zipped_) return true;
  std::string rest(size_t{1} << 20, '\0');
  size_t got = 0;
  do {
    if (!Read(rest.data(), rest.size(), got)) return false;
  } while (got > 0);
  return ended_;
}

// The next block of the file; at its end an empty block (and, unzipped, the end).
bool TFileByteStream::Refill()
{
  block_.resize(size_t{4} << 20);
  blockHave_ = std::fread(block_.data(), 1, block_.size(), file_);
  blockUsed_ = 0;
  if (std::ferror(file_)) return false;
  // For a gzip file the end is set by Z_STREAM_END alone, so that Read can tell an empty block
  // there as a stream cut short.
  if (blockHave_ == 0 && !zipped_) ended_ = true;
  return true;
}
