#pragma once
// DICOM data elements read from a byte buffer: element headers in explicit or implicit
// value representation and either byte order, skipping of elements, items and
// sequences, a forward tag search, and typed value readers with fixed length limits.
// The routines know nothing of which tags matter; the readers above them decide.
// No routine raises: readers return false, skips stop where the data ends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/format_settings.h"

// A read position over the bytes of a data set. Positions past the end are allowed
// (a seek may land there); reads there fail.
class TDicomCursor {
public:
  explicit TDicomCursor(std::string_view data) : data_(data) {}

  uint64_t Position() const { return position_; }
  uint64_t Size() const { return data_.size(); }
  uint64_t Remaining() const { return position_ < data_.size() ? data_.size() - position_ : 0; }
  bool AtEnd() const { return position_ >= data_.size(); }
  void SetPosition(uint64_t position) { position_ = position; }
  // Moves forward by count; false (staying put) when that leaves the 64-bit range.
  bool Skip(uint64_t count);
  // Exactly count bytes, or false with nothing consumed.
  bool Read(void* buffer, uint64_t count);
  std::string_view Bytes(uint64_t from, uint64_t count) const;

private:
  std::string_view data_;
  uint64_t position_ = 0;
};

constexpr uint32_t DicomUndefinedLength = 0xFFFFFFFFu;

constexpr uint32_t DicomTag(uint16_t group, uint16_t element)
{
  return (static_cast<uint32_t>(group) << 16) | element;
}

// The item and delimitation tags of sequences and encapsulated pixel data.
constexpr uint32_t ItemTag = DicomTag(0xFFFE, 0xE000);
constexpr uint32_t ItemDelimitationTag = DicomTag(0xFFFE, 0xE00D);
constexpr uint32_t SequenceDelimitationTag = DicomTag(0xFFFE, 0xE0DD);

// The 8 bytes of an element header as stored, with its views in both VR modes.
struct TDicomHeader {
  uint16_t group = 0;
  uint16_t element = 0;
  char vr[2] = {0, 0};
  uint16_t length16 = 0;  // explicit VR: the short value length
  uint32_t length32 = 0;  // implicit VR and items: the 32-bit value length

  uint32_t Tag() const { return DicomTag(group, element); }
  // OB, OW, OF, SQ, UT and UN (and the later long VRs OD, OL, OV, UC, UR) keep their
  // length in the 4 bytes after the header.
  bool HasLongVR() const;
  bool IsSequenceVR() const { return vr[0] == 'S' && vr[1] == 'Q'; }
};

// Reads 8 header bytes as stored (little-endian view); false at the end of the data.
bool DICOMReadHeader(TDicomCursor& cursor, TDicomHeader& header);
// Swaps group, element and length in place for a big-endian data set.
void DICOMNormaliseHeader(bool littleEndian, bool explicitVR, TDicomHeader& header);
// Reads and normalises a header.
bool DICOMReadNormalisedHeader(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                               TDicomHeader& header);
// The value length of an element whose header has just been read: the short length
// of explicit VR, the 4 bytes after the header for a long VR (consumed), the 32-bit
// length of implicit VR and of items and delimiters. False when the data end.
bool DICOMValueLength(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                      const TDicomHeader& header, uint32_t& length);

// From just after the header, past the element's whole value (sequences of undefined
// length walked item by item).
void DICOMSkipElement(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                      const TDicomHeader& header);
// Skips a value with a 32-bit length (after a long VR, or the implicit length).
void DICOMSkipValue(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                    const TDicomHeader& header);
// Skips the content of one item whose header has just been read.
void DICOMSkipItem(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                   const TDicomHeader& item);
// Reads forward to the first header whose tag is at or above (group, element), leaves
// the cursor at that header's first byte and tells whether it is the wanted one.
bool DICOMFindTag(bool littleEndian, bool explicitVR, TDicomCursor& cursor, uint16_t group,
                  uint16_t element);

// Value readers. Each starts at the value's first byte (after its header, and after
// the 4-byte length of a long VR), refuses a length outside its limit without reading,
// and returns true on success. The array readers succeed only with at least one entry.
bool DICOMReadULElement(bool littleEndian, TDicomCursor& cursor, uint32_t& value);
bool DICOMReadUL(bool littleEndian, TDicomCursor& cursor, uint32_t length, uint32_t& value);
bool DICOMReadUShorts(bool littleEndian, TDicomCursor& cursor, uint32_t length,
                      std::vector<int32_t>& values);
bool DICOMReadStringsElement(bool littleEndian, TDicomCursor& cursor,
                             std::vector<std::string>& values);
bool DICOMReadStrings(TDicomCursor& cursor, uint32_t length, uint32_t limit,
                      std::vector<std::string>& values);
bool DICOMReadDecimals(TDicomCursor& cursor, uint32_t length, std::vector<double>& values);
bool DICOMReadIntegers(TDicomCursor& cursor, uint32_t length, std::vector<int32_t>& values);
bool DICOMReadText(TDicomCursor& cursor, uint32_t length, const std::string& charset,
                   std::string& text);
bool DICOMReadPersonName(TDicomCursor& cursor, uint32_t length, const std::string& charset,
                         std::string& name);
bool DICOMReadDate(TDicomCursor& cursor, uint32_t length, TDateTime& date);

// Bytes of text in the named character set ("ISO_IR 100" single-byte Western, all
// others UTF-8) as UTF-8.
std::string DICOMDecodeText(std::string_view bytes, const std::string& charset);
