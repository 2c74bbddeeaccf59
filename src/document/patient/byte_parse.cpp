/*
 * Runs patients files held in memory through the SAX reader and picks out either list rows or the
 * byte extents of chosen patients. ParseBytes wraps the bytes in a seekable stream, detects the
 * encoding, rewinds and parses, handing each tag to a callback. ListPatientRows and
 * GetPatientExtents supply those callbacks and tell elements apart by the path on the reader's
 * stack. Both find a patient's start with BeginsPatient, which keeps their counting in step.
 */
#include "document/patient/byte_parse.h"

#include <istream>
#include <stdexcept>
#include <streambuf>

#include "framework/xml/xml_lists.h"
#include "math/text/text_helpers.h"

namespace {

// A read-only stream over bytes held elsewhere.
class TBytesInBuf : public std::streambuf {
public:
  explicit TBytesInBuf(const std::string& bytes)
  {
    // setg takes non-const pointers, but with no put area set the bytes are only read. They are
    // not copied, so the string must outlive this buffer.
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }

protected:
  // The base class version always fails, and ParseBytes has to rewind. The end itself is a valid
  // target; anything outside fails and leaves the position alone. With 10 bytes, -3 from the end
  // gives 7.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
  {
    off_type base = dir == std::ios_base::beg   ? 0
                    : dir == std::ios_base::cur ? gptr() - eback()
                                                : egptr() - eback();
    const off_type target = base + off;
    if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode mode) override
  {
    return seekoff(off_type(pos), std::ios_base::beg, mode);
  }
};

}  // namespace

const TTextEncoding* ParseBytes(const std::string& bytes,
                                const std::function<void(TqxSAX&, const TqxSAXTag&)>& onTag)
{
  TBytesInBuf buf(bytes);
  std::istream in(&buf);
  TqxSAX sax(nullptr, nullptr, nullptr, nullptr, onTag);
  int bomLength = 0;
  if (!TqxSAX::GetEncoding(sax.GetEncodingFromStream(in, bomLength))) return nullptr;
  // The file's own character set, so that what is written into it is in that set too.
  const TTextEncoding* encoding = &sax.Encoding();
  // Detection may have run into the end of a short file, and seekg does nothing while the fail bit
  // is set.
  in.clear();
  in.seekg(0);
  sax.ParseStream(&in);
  return encoding;
}

// A start tag is already on the path when its callback runs, whereas an empty-element tag is not,
// hence the two different paths for the same element.
bool BeginsPatient(const std::string& path, const TqxSAXTag& tag)
{
  return (tag.TagType == tagStart && path == "patients patient") ||
         (tag.TagType == tagFull && path == "patients" && tag.Name == "patient");
}

bool EndsPatient(const std::string& path, const TqxSAXTag& tag)
{
  // By the time an end tag is reported its element has left the path, so both kinds of tag show
  // just "patients" here.
  return (tag.TagType == tagEnd || tag.TagType == tagFull) && path == "patients" &&
         tag.Name == "patient";
}

void RefuseForeignRoot(const TqxSAX& sax, const TqxSAXTag& tag)
{
  // The same difference in depth applies to the root: 1 for a start tag, 0 for an empty-element
  // tag.
  const size_t depth = sax.XMLStack.Count();
  const bool root = (tag.TagType == tagStart && depth == 1) || (tag.TagType == tagFull && depth == 0);
  if (root && tag.Name != "patients")
    throw std::runtime_error("the file is damaged: its first element is <" + tag.Name +
                             ">, where a patients file begins with <patients>");
}

const TTextEncoding* ListPatientRows(const std::string& bytes, std::vector<TPatientRow>& rows)
{
  rows.clear();
  bool rooted = false;
  const TTextEncoding* encoding = ParseBytes(bytes, [&](TqxSAX& sax, const TqxSAXTag& tag) {
    RefuseForeignRoot(sax, tag);
    const std::string& path = sax.XMLStack.DelimitedText();
    // RefuseForeignRoot has thrown by now for another root, so any element that gets here proves
    // that "patients" was seen.
    rooted = rooted || tag.TagType == tagStart || tag.TagType == tagFull;
    if (BeginsPatient(path, tag)) {
      rows.emplace_back();
    } else if (rows.empty()) {
      // Before the first patient there is no row to fill, and rows.back() would be undefined.
      return;
    } else if (tag.TagType == tagText) {
      // Whole paths are compared, so a name nested deeper, such as in a dataset, does not
      // overwrite the patient's.
      if (path == "patients patient ID")
        rows.back().id = Trim(XMLUnescape(tag.Name));
      else if (path == "patients patient name")
        rows.back().name = Trim(XMLUnescape(tag.Name));
      else if (path == "patients patient birthDate")
        rows.back().birthDate = Trim(tag.Name);
      else if (path == "patients patient sex")
        rows.back().female = Trim(tag.Name) != "male";
    } else if ((tag.TagType == tagStart || tag.TagType == tagFull) && tag.Attributes) {
      // The element's own name ends the path of a start tag; an empty-element tag, which
      // the reader loads all the same, is not on the path.
      const std::string element =
          tag.TagType == tagStart ? path : (path.empty() ? "" : path + " ") + tag.Name;
      if (element == "patients patient dataset")
        rows.back().datasets.push_back(XMLUnescape(tag.Attributes->Values("type")));
      else if (element == "patients patient linkedObject" ||
               element == "patients patient internalObject")
        rows.back().objects.push_back(tag.Attributes->Values("type"));
    }
  });
  if (encoding && !rooted)
    throw std::runtime_error("the file is damaged: it holds no <patients> element");
  return encoding;
}

const TTextEncoding* GetPatientExtents(const std::string& bytes,
                                       std::vector<TPatientExtent>& extents)
{
  // Patients are numbered from 1 in file order, as the requested numbers must be.
  int32_t counter = 0;
  TPatientExtent* current = nullptr;
  return ParseBytes(bytes, [&](TqxSAX& sax, const TqxSAXTag& tag) {
    const std::string& path = sax.XMLStack.DelimitedText();
    if (BeginsPatient(path, tag)) {
      ++counter;
      current = nullptr;
      // Entries must arrive with start at -1 to be filled. A repeated number, or one past the last
      // patient, keeps -1.
      for (TPatientExtent& e : extents)
        if (e.number == counter && e.start < 0) {
          e.start = sax.StreamPosition(qxsPrevious);
          current = &e;
          break;
        }
    }
    if (current && tag.TagType == tagText && path == "patients patient objectsFolder") {
      // This chain stands apart from the block above because a "<patient/>" tag opens and closes
      // its extent within one call.
      current->objectsFolder = Trim(XMLUnescape(tag.Name));
    } else if (current && EndsPatient(path, tag)) {
      // The start was taken before the start tag and the end is taken after the end tag, so the
      // block holds both tags whole.
      current->end = sax.StreamPosition(qxsCurrent);
      current = nullptr;
    }
  });
}
