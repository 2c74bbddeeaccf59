/*
 * Builds DICOM bytes in memory and returns them as strings; writing them to disk is left to the
 * caller. Numbers first become little-endian bytes or decimal text, Element wraps each value in
 * its tag, type and length, and Head supplies what comes before the data set. A slice is then a
 * run of elements appended in rising tag order. A directory takes three passes: flatten the record
 * tree, compute where each record will start, then write the records with those offsets, so
 * computed and written sizes must agree to the byte.
 */
#include "support/dicom_test_files.h"

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace {

// Low byte first whatever the machine's own byte order: 0x7FE0 becomes E0 7F.
void Put16(std::string& out, uint16_t v)
{
  out += char(v & 0xFF);
  out += char(v >> 8);
}

void Put32(std::string& out, uint32_t v)
{
  Put16(out, uint16_t(v & 0xFFFF));
  Put16(out, uint16_t(v >> 16));
}

std::string US(uint16_t v)
{
  std::string s;
  Put16(s, v);
  return s;
}

std::string UL(uint32_t v)
{
  std::string s;
  Put32(s, v);
  return s;
}

// Joins the values with the backslash that separates multiple DICOM values. Ten significant digits
// keep a number such as -1.234567891e-05 within the 16 characters a DS value may have.
std::string Decimals(std::initializer_list<double> values)
{
  std::string s;
  for (double v : values) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    s += (s.empty() ? "" : "\\") + std::string(text);
  }
  return s;
}

// One explicit VR little-endian element, its value padded to an even length.
std::string Element(uint16_t group, uint16_t element, const std::string& vr, std::string value)
{
  // UIDs and raw bytes are padded with a NUL, text with a space: instance number "1" is stored as
  // "1 " with length 2. The length below is taken after padding.
  if (value.size() % 2) value += vr == "UI" || vr == "OB" ? '\0' : ' ';
  std::string out;
  Put16(out, group);
  Put16(out, element);
  out += vr;
  // These types have two reserved bytes and a 32-bit length, so their header takes 12 bytes. The
  // others take 8 with a 16-bit length, which limits their value to less than 65536 bytes.
  if (vr == "OB" || vr == "OW" || vr == "SQ" || vr == "UN" || vr == "UT") {
    Put16(out, 0);
    Put32(out, uint32_t(value.size()));
  } else {
    Put16(out, uint16_t(value.size()));
  }
  return out + value;
}

// The preamble, the marker and the file meta information.
std::string Head(const std::string& sopClass, const std::string& instance)
{
  const std::string meta = Element(0x0002, 0x0001, "OB", std::string("\0\1", 2)) +
                           Element(0x0002, 0x0002, "UI", sopClass) +
                           Element(0x0002, 0x0003, "UI", instance) +
                           Element(0x0002, 0x0010, "UI", "1.2.840.10008.1.2.1");
  std::string head(128, '\0');
  head += "DICM";
  // The group length counts the bytes after its own element, so the rest of the meta information
  // is built first and measured.
  head += Element(0x0002, 0x0000, "UL", UL(uint32_t(meta.size())));
  head += meta;
  return head;
}

}  // namespace

std::string TestDicomFile(const TTestDicom& d)
{
  const std::string sopClass = "1.2.840.10008.5.1.4.1.1.2";
  // The same instance UID goes into the meta information and the data set. Slices of one series
  // differ in it as long as their instance numbers differ.
  const std::string instance = d.seriesUID + "." + std::to_string(d.instance);
  const auto& p = d.position;
  const auto& o = d.orientation;
  std::string body = Element(0x0008, 0x0016, "UI", sopClass) +
                     Element(0x0008, 0x0018, "UI", instance) + Element(0x0008, 0x0060, "CS", "CT") +
                     Element(0x0008, 0x103E, "LO", d.seriesDescription);
  // Group 0009 has to stand between 0008 and 0010 to keep the tags rising. The filler is OB, whose
  // 32-bit length lets it exceed 64 KB.
  if (d.privateBytes > 0)
    body += Element(0x0009, 0x0010, "LO", "MORVANE TEST") +
            Element(0x0009, 0x1010, "OB", std::string(d.privateBytes, '\x5A'));
  body += Element(0x0010, 0x0010, "PN", d.patientName) +
          Element(0x0010, 0x0020, "LO", d.patientID) +
          Element(0x0018, 0x0050, "DS", Decimals({d.thickness})) +
          Element(0x0020, 0x000D, "UI", d.studyUID) + Element(0x0020, 0x000E, "UI", d.seriesUID) +
          Element(0x0020, 0x0013, "IS", std::to_string(d.instance)) +
          Element(0x0020, 0x0032, "DS", Decimals({p[0], p[1], p[2]})) +
          Element(0x0020, 0x0037, "DS", Decimals({o[0], o[1], o[2], o[3], o[4], o[5]})) +
          Element(0x0028, 0x0002, "US", US(uint16_t(d.samplesPerPixel))) +
          Element(0x0028, 0x0004, "CS", d.photometric);
  // Planar configuration 0 means interleaved samples (RGBRGB), and the element belongs only to
  // images with more than one sample per pixel.
  if (d.samplesPerPixel > 1) body += Element(0x0028, 0x0006, "US", US(0));
  if (d.frames > 1) body += Element(0x0028, 0x0008, "IS", std::to_string(d.frames));
  body += Element(0x0028, 0x0010, "US", US(uint16_t(d.rows))) +
          Element(0x0028, 0x0011, "US", US(uint16_t(d.columns))) +
          Element(0x0028, 0x0030, "DS", Decimals({d.spacing[0], d.spacing[1]})) +
          Element(0x0028, 0x0100, "US", US(uint16_t(d.bitsAllocated))) +
          Element(0x0028, 0x0101, "US", US(uint16_t(d.bitsStored))) +
          Element(0x0028, 0x0102, "US", US(uint16_t(d.highBit))) +
          Element(0x0028, 0x0103, "US", US(uint16_t(d.pixelRepresentation)));
  if (d.window)
    body += Element(0x0028, 0x1050, "DS", Decimals({(*d.window)[0]})) +
            Element(0x0028, 0x1051, "DS", Decimals({(*d.window)[1]}));
  // The slope is fixed at 1, so the intercept is a plain shift: a stored 1000 with intercept -1024
  // reads as -24.
  body += Element(0x0028, 0x1052, "DS", Decimals({d.intercept})) +
          Element(0x0028, 0x1053, "DS", Decimals({1}));
  // The pixels go in as given, without a check against rows, columns, frames or bits, so the
  // caller must supply the matching number of bytes.
  body += Element(0x7FE0, 0x0010, d.bitsAllocated == 8 ? "OB" : "OW", d.pixels);
  return Head(sopClass, instance) + body;
}

std::string TestDicomDirFile(const std::vector<TTestDirRecord>& roots, bool withPreamble)
{
  // The records depth first, each with the elements that follow its three offsets.
  struct TFlat {
    std::string tail;
    // Indexes into flat, not file offsets; -1 means there is no such record.
    int32_t next = -1, lower = -1;
  };
  std::vector<TFlat> flat;
  // Counted over the whole tree, so image numbers run on from one series to the next.
  int32_t images = 0;
  // Each call links the siblings of one level through its own previous. Root A with children B and
  // C, followed by root D, gives A0 B1 C2 D3: A.next is 3, A.lower is 1 and B.next is 2.
  const std::function<void(const std::vector<TTestDirRecord>&)> add = [&](const auto& records) {
    int32_t previous = -1;
    for (const TTestDirRecord& r : records) {
      const auto index = int32_t(flat.size());
      if (previous >= 0) flat[size_t(previous)].next = index;
      previous = index;
      std::string tail = Element(0x0004, 0x1430, "CS", r.type);
      if (r.type == "PATIENT")
        tail += Element(0x0010, 0x0010, "PN", r.text) + Element(0x0010, 0x0020, "LO", "T1");
      else if (r.type == "STUDY")
        tail += Element(0x0008, 0x1030, "LO", r.text) +
                Element(0x0020, 0x000D, "UI", "1.2.826.0.1.3680043.2.1");
      else if (r.type == "SERIES")
        tail += Element(0x0008, 0x103E, "LO", r.text) +
                Element(0x0020, 0x000E, "UI", "1.2.826.0.1.3680043.2.1.1") +
                Element(0x0020, 0x0011, "IS", "1");
      else
        tail += Element(0x0004, 0x1500, "CS", r.fileID) +
                Element(0x0020, 0x0013, "IS", std::to_string(++images));
      flat.push_back({tail});
      if (!r.children.empty()) {
        // The first child is the next record to be pushed, so the current size is its index. The
        // record is reached by index because pushing children may move the vector's storage.
        flat[size_t(index)].lower = int32_t(flat.size());
        add(r.children);
      }
    }
  };
  add(roots);

  std::string head = Head("1.2.840.10008.1.3.10", "1.2.826.0.1.3680043.2.9");
  // Must happen before the positions are computed, as they start from head.size().
  if (!withPreamble) head.erase(0, 128 + 4);
  constexpr size_t RootOffsets = 12 + 12 + 10;  // (0004,1200), (0004,1202), (0004,1212)
  constexpr size_t SequenceHeader = 12;  // (0004,1220) of undefined length
  constexpr size_t OffsetElements = 8 + 12 + 10 + 12;  // item header, 1400, 1410, 1420
  std::vector<uint32_t> at(flat.size());
  // The first record starts 34 + 12 = 46 bytes after the head. If its tail has 50 bytes, the
  // second starts 42 + 50 = 92 bytes later, at head + 138.
  size_t position = head.size() + RootOffsets + SequenceHeader;
  for (size_t i = 0; i < flat.size(); ++i) {
    at[i] = uint32_t(position);
    position += OffsetElements + flat[i].tail.size();
  }
  const auto offset = [&](int32_t i) { return i < 0 ? 0u : at[size_t(i)]; };
  std::string out = head + Element(0x0004, 0x1200, "UL", UL(at.empty() ? 0 : at[0]));
  out += Element(0x0004, 0x1202, "UL", UL(at.empty() ? 0 : at.back())) +
         Element(0x0004, 0x1212, "US", US(0));
  // Written by hand because Element would give a definite length. The explicit count of 12 keeps
  // the NUL bytes in the string.
  out += std::string("\x04\x00\x20\x12SQ\0\0\xFF\xFF\xFF\xFF", 12);
  for (const TFlat& f : flat) {
    // The offset elements have the same size whatever they hold, which is why the positions could
    // be computed before the values were known.
    const std::string elements = Element(0x0004, 0x1400, "UL", UL(offset(f.next))) +
                                 Element(0x0004, 0x1410, "US", US(0xFFFF)) +
                                 Element(0x0004, 0x1420, "UL", UL(offset(f.lower))) + f.tail;
    out += std::string("\xFE\xFF\x00\xE0", 4) + UL(uint32_t(elements.size())) + elements;
  }
  // The sequence delimiter, needed because the sequence has no length of its own; the items have
  // one and need no delimiter.
  return out + std::string("\xFE\xFF\xDD\xE0\0\0\0\0", 8);
}
