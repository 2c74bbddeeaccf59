/*
 * Reads a DICOM directory file into a flat list of nodes linked by parent index, and maps the file
 * IDs it names to paths on the medium. The loader first lists the record items in file order,
 * which serves to choose the starting record and to count those the walk misses. It then follows
 * the next and lower offsets from record to record, parsing each one from its own bytes. A walk
 * that breaks off keeps the nodes gathered so far and leaves a reason in walkStopReason.
 */
#include "image/formats/dicom_dir.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "framework/files/streams.h"
#include "image/formats/dicom_elements.h"

namespace {


// One directory record as read.
struct TDDIRStruct {
  // Length of the item's content in bytes, including the delimiter when the item has one.
  uint32_t recordLength = 0;
  // Cleared only when the elements end exactly at the end of the record's bytes.
  bool unfinished = true;
  int32_t typeCode = -1;
  std::string typeName;
  // Offsets count from the start of the file; 0 means there is no such record.
  uint32_t nextOffset = 0;
  uint32_t lowerOffset = 0;
  std::string fileID;
  std::string patientName;
  std::string patientID;
  std::string seriesNumber;
  std::string instanceNumber;
  std::string seriesDescription;
  std::string studyDescription;
};

// Returns the position in the list, or -1 for other types; such records still become nodes. The
// order matters because the code is compared with dcmImage.
int32_t TypeCode(const std::string& name)
{
  static const char* const names[] = {"PATIENT", "STUDY", "SERIES", "IMAGE"};
  for (int32_t i = 0; i < 4; ++i)
    if (name == names[i]) return i;
  return -1;
}

// Reads the elements of one record from its own bytes.
void ReadRecordElements(std::string_view bytes, TDDIRStruct& r)
{
  // Confined to the record's bytes, so an oversized element length cannot draw on the next record.
  TDicomCursor cur(bytes);
  // Applies until a character set element replaces it, so it affects only the text elements read
  // after that one.
  std::string charset = "ISO_IR 6";
  std::vector<std::string> strings;
  std::vector<int32_t> integers;
  TDicomHeader h;
  while (!cur.AtEnd()) {
    if (!DICOMReadNormalisedHeader(true, true, cur, h)) return;
    const uint32_t tag = h.Tag();
    // Runs one reader on the element's value, then moves to start + length however much the reader
    // consumed. A value that is malformed but has a usable length thus costs only its own field;
    // false ends the record.
    auto value = [&](auto read) {
      uint32_t length = 0;
      if (!DICOMValueLength(true, true, cur, h, length)) return false;
      const uint64_t start = cur.Position();
      read(length);
      cur.SetPosition(start);
      return cur.Skip(length);
    };
    bool read = true;
    switch (tag) {
      case DicomTag(0x0004, 0x1400):
        read = value([&](uint32_t l) { DICOMReadUL(true, cur, l, r.nextOffset); });
        break;
      case DicomTag(0x0004, 0x1420):
        read = value([&](uint32_t l) { DICOMReadUL(true, cur, l, r.lowerOffset); });
        break;
      case DicomTag(0x0004, 0x1430):
        read = value([&](uint32_t l) {
          if (DICOMReadStrings(cur, l, 200, strings)) {
            r.typeName = strings[0];
            r.typeCode = TypeCode(strings[0]);
          }
        });
        break;
      case DicomTag(0x0004, 0x1500):
        read = value([&](uint32_t l) {
          // Relies on the record type having been read already, which the ascending tag order of
          // DICOM data provides.
          if (r.typeCode != dcmImage || !DICOMReadStrings(cur, l, 200, strings)) return;
          r.fileID.clear();
          // Joins the components again with backslashes, the form ResolveDicomFileID splits: "A"
          // and "B" become "A\B".
          for (size_t i = 0; i < strings.size(); ++i) r.fileID += (i ? "\\" : "") + strings[i];
        });
        break;
      case DicomTag(0x0008, 0x0005):
        read = value([&](uint32_t l) {
          if (DICOMReadStrings(cur, l, 200, strings)) charset = strings[0];
        });
        break;
      case DicomTag(0x0008, 0x1030):
        read = value([&](uint32_t l) { DICOMReadText(cur, l, charset, r.studyDescription); });
        break;
      case DicomTag(0x0008, 0x103E):
        read = value([&](uint32_t l) { DICOMReadText(cur, l, charset, r.seriesDescription); });
        break;
      case DicomTag(0x0010, 0x0020):
        read = value([&](uint32_t l) { DICOMReadText(cur, l, charset, r.patientID); });
        break;
      case DicomTag(0x0010, 0x0010):
        read = value([&](uint32_t l) { DICOMReadPersonName(cur, l, charset, r.patientName); });
        break;
      case DicomTag(0x0020, 0x0011):
      case DicomTag(0x0020, 0x0013):
        read = value([&](uint32_t l) {
          // Only the first integer is kept, and it is rewritten in plain decimal: "007" becomes
          // "7".
          if (!DICOMReadIntegers(cur, l, integers)) return;
          (tag == DicomTag(0x0020, 0x0011) ? r.seriesNumber : r.instanceNumber) =
              std::to_string(integers[0]);
        });
        break;
      default: DICOMSkipElement(true, true, cur, h); break;
    }
    if (!read) return;
  }
  // Every early return above leaves the record marked unfinished.
  if (cur.Position() == cur.Size()) r.unfinished = false;
}

// Parses the record whose item starts at offset; unfinished when it cannot be read.
void ReadRecord(std::string_view data, uint64_t offset, TDDIRStruct& r)
{
  // Must be reset before parsing, because the file ID branch consults it.
  r.typeCode = -1;
  r.nextOffset = r.lowerOffset = 0;
  // Stays true on the early returns below, which is how callers learn of a failure.
  r.unfinished = true;
  r.fileID.clear();
  r.patientName.clear();
  r.patientID.clear();
  r.seriesNumber.clear();
  r.instanceNumber.clear();
  r.seriesDescription.clear();
  TDicomCursor cur(data);
  cur.SetPosition(offset);
  TDicomHeader item;
  if (!DICOMReadNormalisedHeader(true, true, cur, item) || item.Tag() != DicomTag(0xFFFE, 0xE000))
    return;
  const uint64_t first = cur.Position();
  uint64_t length = item.length32;
  uint64_t contentLength = length;
  // Without a stated length, the end is found by stepping over elements until the item delimiter.
  if (length == DicomUndefinedLength) {
    TDicomHeader h;
    bool delimited = false;
    while (!cur.AtEnd() && DICOMReadNormalisedHeader(true, true, cur, h)) {
      if (h.Tag() == ItemDelimitationTag) {
        delimited = true;
        break;
      }
      DICOMSkipElement(true, true, cur, h);
    }
    // A record cut off by the end of the file without its delimiter is read as far as it goes.
    length = std::min<uint64_t>(cur.Position(), data.size()) - first;
    // The delimiter takes 8 bytes, which belong to the record but not to its elements: a length of
    // 208 leaves 200 bytes of content.
    contentLength = delimited ? length - 8 : length;
  }
  if (first + contentLength > data.size()) return;
  ReadRecordElements(data.substr(first, contentLength), r);
  r.recordLength = static_cast<uint32_t>(length);
}

TDCMInfoStruct NodeData(const TDDIRStruct& r)
{
  TDCMInfoStruct info;
  info.RecordType = r.typeCode;
  info.RecordTypeName = r.typeName;
  info.FileName = r.fileID;
  info.StudyDescription = r.studyDescription;
  info.SeriesDescription = r.seriesDescription;
  info.PatientName = r.patientName;
  info.PatientID = r.patientID;
  info.SeriesNumber = r.seriesNumber;
  // The string is either empty or the output of std::to_string on an int32_t, so stoi can neither
  // reject it nor overflow.
  info.InstanceNumber = r.instanceNumber.empty() ? 0 : std::stoi(r.instanceNumber);
  // The walk reads this again when it climbs back from the node's children.
  info.NextRecord = r.nextOffset;
  return info;
}

// Looks up an element of group 0004 and reads it as a 32-bit number. The loader calls it in
// ascending tag order on one cursor and then looks for the record sequence.
bool FindUL(TDicomCursor& cur, uint16_t element, uint32_t& value)
{
  return DICOMFindTag(true, true, cur, 0x0004, element) && DICOMReadULElement(true, cur, value);
}

// The offsets of the items of the directory record sequence (0004,1220), in file order;
// empty when the sequence cannot be found.
std::vector<uint32_t> RecordOffsets(TDicomCursor& cur)
{
  std::vector<uint32_t> offsets;
  TDicomHeader h;
  uint32_t length = 0;
  if (!DICOMFindTag(true, true, cur, 0x0004, 0x1220) || !DICOMReadNormalisedHeader(true, true, cur, h) ||
      !DICOMValueLength(true, true, cur, h, length))
    return offsets;
  // With an undefined length the loop stops at the first header that is not an item, such as the
  // sequence delimiter.
  const uint64_t end = length == DicomUndefinedLength ? cur.Size() : cur.Position() + length;
  while (cur.Position() < end && cur.Position() <= UINT32_MAX) {
    // Taken before the header is read, because record links point to the start of an item.
    const uint64_t at = cur.Position();
    if (!DICOMReadNormalisedHeader(true, true, cur, h) || h.Tag() != DicomTag(0xFFFE, 0xE000)) break;
    offsets.push_back(static_cast<uint32_t>(at));
    DICOMSkipItem(true, true, cur, h);
    // Without progress the loop would never end.
    if (cur.Position() <= at) break;
  }
  return offsets;
}

// Where the walk starts: the first root record the file names, unless another record
// links to it (it then lies lower in the tree); the first record that no record links to
// is then the first root record.
uint32_t FirstRootRecord(std::string_view data, uint32_t named, const std::vector<uint32_t>& records)
{
  std::set<uint32_t> linked;
  TDDIRStruct r;
  for (uint32_t offset : records) {
    ReadRecord(data, offset, r);
    if (r.unfinished) continue;
    // A missing link enters the set as 0, so a named offset of 0 then leads to the search below.
    linked.insert(r.nextOffset);
    linked.insert(r.lowerOffset);
  }
  // With records at 400, 600 and 800, a named offset of 600 and a link from 400 to 600, the walk
  // starts at 400, provided nothing links to 400.
  if (!linked.contains(named)) return named;
  for (uint32_t offset : records)
    if (!linked.contains(offset)) return offset;
  // Every record is linked, so the links contain a loop; the caller's visited set ends the walk.
  return named;
}

}  // namespace

// Returns false when the stream cannot be read or the leading elements are missing. A walk that
// stops early still returns true, so callers need walkStopReason to tell a complete tree from a
// partial one. Nodes are appended to whatever theTree already holds.
bool TDICOMDir::LoadFromStream(Stream& aMS)
{
  walkStopReason.clear();
  MemoryStream whole;
  try {
    aMS.SetPosition(0);
    whole.LoadFromStream(aMS);
  } catch (const std::exception&) {
    return false;
  }
  const std::string_view data = whole.Bytes();
  TDicomCursor cur(data);
  char magic[4] = {0, 0, 0, 0};
  // The signature follows a 128-byte preamble; without it the elements are taken to start at byte
  // 0.
  cur.SetPosition(128);
  if (!cur.Read(magic, 4) || std::string_view(magic, 4) != "DICM") cur.SetPosition(0);
  uint32_t groupLength = 0, first = 0, last = 0;
  if (!DICOMFindTag(true, true, cur, 0x0002, 0x0000) || !DICOMReadULElement(true, cur, groupLength))
    return false;
  // The group length leads straight past group 0002 to the directory's own elements.
  cur.Skip(groupLength);
  if (!FindUL(cur, 0x1200, first) || !FindUL(cur, 0x1202, last)) return false;
  const std::vector<uint32_t> records = RecordOffsets(cur);

  TDDIRStruct record;
  const size_t nodesBefore = theTree.size();
  std::set<uint32_t> visited;
  int32_t current = -1;
  bool childMode = false;
  uint32_t offset = FirstRootRecord(data, first, records);
  while (offset != 0) {
    // Each offset is read once at most, so links that form a loop cannot keep the walk going.
    if (!visited.insert(offset).second) {
      walkStopReason =
          "The directory's record offsets lead back to record " + std::to_string(offset);
      break;
    }
    ReadRecord(data, offset, record);
    if (record.unfinished) {
      walkStopReason =
          "The directory record at offset " + std::to_string(offset) + " cannot be read";
      break;
    }
    // After a lower link the previous node is the parent. After a next link the new node is its
    // sibling and shares its parent, which is -1 at the root.
    const int32_t parent = childMode ? current : (current >= 0 ? theTree[current].parent : -1);
    theTree.push_back({NodeData(record), parent});
    current = static_cast<int32_t>(theTree.size()) - 1;
    // Children come before siblings; the next offset is not lost, as the node has stored it.
    if (record.lowerOffset != 0) {
      childMode = true;
      offset = record.lowerOffset;
    } else if (record.nextOffset != 0) {
      childMode = false;
      offset = record.nextOffset;
    } else {
      // Climbs to the nearest ancestor with a sibling still to visit. If patient A links to
      // patient B, the last image below A climbs past its series and study to A, and B then gets
      // A's parent. Reaching -1 ends the walk.
      while (current >= 0 && theTree[current].info.NextRecord == 0)
        current = theTree[current].parent;
      childMode = false;
      offset = current >= 0 ? theTree[current].info.NextRecord : 0;
    }
  }
  const size_t read = theTree.size() - nodesBefore;
  // Reported only when nothing stopped the walk earlier; 8 nodes read from 10 records give "2 of
  // 10". The comparison also keeps the unsigned subtraction from wrapping.
  if (walkStopReason.empty() && read < records.size())
    walkStopReason = std::to_string(records.size() - read) + " of " +
                     std::to_string(records.size()) +
                     " directory records are not linked below the root records";
  return true;
}

// Follows the file ID one component at a time from the medium's folder, accepting names that
// differ only in case. Returns nothing when the ID is empty, a component is refused or not found,
// or the result is not a regular file.
std::optional<std::string> ResolveDicomFileID(const std::string& mediumFolder,
                                              const std::string& fileID)
{
  namespace fs = std::filesystem;
  auto lower = [](std::string s) {
    // The unsigned char parameter matters because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  fs::path path(mediumFolder);
  std::string_view rest(fileID);
  if (rest.empty()) return std::nullopt;
  std::error_code error;
  for (;;) {
    const size_t at = rest.find('\\');
    const std::string component(rest.substr(0, at));
    // An empty component arises from a leading, doubled or trailing backslash. The explicit length
    // of 2 makes the search include the NUL character, at which a C string would end.
    if (component.empty() || component == "." || component == ".." ||
        component.find_first_of("/\0", 0, 2) != std::string::npos)
      return std::nullopt;
    fs::path next = path / component;
    // The exact name wins; the folder is listed only when that name does not exist.
    if (!fs::exists(next, error)) {
      const std::string wanted = lower(component);
      bool found = false;
      // If the folder cannot be opened, the error code overload yields an empty range, and the
      // component counts as not found.
      for (const fs::directory_entry& e : fs::directory_iterator(path, error)) {
        if (lower(e.path().filename().string()) == wanted) {
          next = e.path();
          found = true;
          break;
        }
      }
      if (!found) return std::nullopt;
    }
    path = next;
    // No further backslash means that the component just resolved was the last.
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
  }
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  return path.string();
}
