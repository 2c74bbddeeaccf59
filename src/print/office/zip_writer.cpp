#include "print/office/zip_writer.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace {

// 1980-01-01 00:00, the first date the format can hold.
constexpr uint16_t DosTime = 0;
constexpr uint16_t DosDate = (1 << 5) | 1;

void Put16(std::string& out, uint32_t v)
{
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v)
{
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Put64(std::string& out, uint64_t v)
{
  Put32(out, uint32_t(v));
  Put32(out, uint32_t(v >> 32));
}

// Counts and places the classic records cannot hold: from these on, the Zip64 records carry
// them and the classic fields hold the marker.
constexpr uint64_t Max16 = 0xFFFF, Max32 = 0xFFFFFFFF;

// Raw deflate (no zlib header), as ZIP entries hold it. One compressor per thread, reset for
// each entry: starting one anew costs more than deflating a small part.
class TDeflater {
public:
  TDeflater()
  {
    ok_ = deflateInit2(&s_, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) ==
          Z_OK;
  }
  ~TDeflater()
  {
    if (ok_) deflateEnd(&s_);
  }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  std::string Deflate(std::string_view data)
  {
    if (!ok_ || deflateReset(&s_) != Z_OK)
      throw std::runtime_error("The compressor could not be started.");
    std::string out(deflateBound(&s_, uLong(data.size())), '\0');
    s_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s_.avail_in = uInt(data.size());
    s_.next_out = reinterpret_cast<Bytef*>(out.data());
    s_.avail_out = uInt(out.size());
    const int result = deflate(&s_, Z_FINISH);
    out.resize(s_.total_out);
    if (result != Z_STREAM_END)
      throw std::runtime_error("A document part could not be compressed.");
    return out;
  }

private:
  z_stream s_{};
  bool ok_ = false;
};

std::string Deflate(std::string_view data)
{
  thread_local TDeflater deflater;
  return deflater.Deflate(data);
}

}  // namespace

void TZipWriter::Add(std::string_view name, std::string_view data)
{
  if (data.size() > 0xFFFFFFF0u) throw std::length_error("A document part is too large.");
  if (!names_.emplace(name).second)
    throw std::invalid_argument("The document part \"" + std::string(name) + "\" is added twice.");
  TEntry entry;
  entry.name = name;
  entry.size = uint32_t(data.size());
  entry.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
  std::string packed = Deflate(data);
  if (packed.size() < data.size()) {
    entry.packed = std::move(packed);
    entry.method = 8;
  } else {
    entry.packed = data;
  }
  entries_.push_back(std::move(entry));
}

std::string TZipWriter::Finish() const
{
  std::string out, directory;
  for (const TEntry& e : entries_) {
    const uint64_t offset = out.size();
    Put32(out, 0x04034B50);
    Put16(out, 20);  // version needed: 2.0
    Put16(out, 0x0800);  // names in UTF-8
    Put16(out, e.method);
    Put16(out, DosTime);
    Put16(out, DosDate);
    Put32(out, e.crc);
    Put32(out, uint32_t(e.packed.size()));
    Put32(out, e.size);
    Put16(out, uint32_t(e.name.size()));
    Put16(out, 0);
    out += e.name;
    out += e.packed;

    // An entry beyond 4 GB gives its place in a Zip64 extra field (version 4.5).
    const bool far = offset >= Max32;
    Put32(directory, 0x02014B50);
    Put16(directory, far ? 45 : 20);  // made by
    Put16(directory, far ? 45 : 20);  // needed
    Put16(directory, 0x0800);
    Put16(directory, e.method);
    Put16(directory, DosTime);
    Put16(directory, DosDate);
    Put32(directory, e.crc);
    Put32(directory, uint32_t(e.packed.size()));
    Put32(directory, e.size);
    Put16(directory, uint32_t(e.name.size()));
    Put16(directory, far ? 12 : 0);  // extra field
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, far ? uint32_t(Max32) : uint32_t(offset));
    directory += e.name;
    if (far) {
      Put16(directory, 0x0001);
      Put16(directory, 8);
      Put64(directory, offset);
    }
  }
  const uint64_t directoryOffset = out.size(), count = entries_.size();
  out += directory;
  if (count >= Max16 || directory.size() >= Max32 || directoryOffset >= Max32) {
    const uint64_t record = out.size();
    Put32(out, 0x06064B50);  // Zip64 end of central directory
    Put64(out, 44);  // the record's size after this field
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, count);
    Put64(out, count);
    Put64(out, directory.size());
    Put64(out, directoryOffset);
    Put32(out, 0x07064B50);  // its locator
    Put32(out, 0);
    Put64(out, record);
    Put32(out, 1);
  }
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, uint32_t(std::min(count, Max16)));
  Put16(out, uint32_t(std::min(count, Max16)));
  Put32(out, uint32_t(std::min<uint64_t>(directory.size(), Max32)));
  Put32(out, uint32_t(std::min(directoryOffset, Max32)));
  Put16(out, 0);
  return out;
}
