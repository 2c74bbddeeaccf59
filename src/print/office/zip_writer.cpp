#include "print/office/zip_writer.h"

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

// Raw deflate (no zlib header), as ZIP entries hold it.
std::string Deflate(std::string_view data)
{
  z_stream s{};
  if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("The compressor could not be started.");
  std::string out(deflateBound(&s, uLong(data.size())), '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = uInt(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = uInt(out.size());
  const int result = deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  if (result != Z_STREAM_END) throw std::runtime_error("A document part could not be compressed.");
  return out;
}

}  // namespace

void TZipWriter::Add(std::string_view name, std::string_view data)
{
  if (data.size() > 0xFFFFFFF0u) throw std::length_error("A document part is too large.");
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
    const uint32_t offset = uint32_t(out.size());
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

    Put32(directory, 0x02014B50);
    Put16(directory, 20);  // made by: 2.0
    Put16(directory, 20);
    Put16(directory, 0x0800);
    Put16(directory, e.method);
    Put16(directory, DosTime);
    Put16(directory, DosDate);
    Put32(directory, e.crc);
    Put32(directory, uint32_t(e.packed.size()));
    Put32(directory, e.size);
    Put16(directory, uint32_t(e.name.size()));
    Put16(directory, 0);  // extra field
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += e.name;
  }
  const uint32_t directoryOffset = uint32_t(out.size());
  out += directory;
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, uint32_t(entries_.size()));
  Put16(out, uint32_t(entries_.size()));
  Put32(out, uint32_t(directory.size()));
  Put32(out, directoryOffset);
  Put16(out, 0);
  return out;
}
