#include "document/patient/record_types.h"

#include "document/patient/patient_file.h"
#include "framework/xml/qx_sax.h"

namespace {

std::vector<TPatientRecordType>& Table()
{
  static std::vector<TPatientRecordType> table;
  return table;
}

// Children of a record element that the base writer writes itself.
bool IsCommonChild(std::string_view name)
{
  return name == "link" || name == "name" || name == "date" || name == "opacity" ||
         name == "grouping" || name == "transformMatrix";
}

}  // namespace

TRadChildClass PatientDatasetClass = nullptr;

const std::vector<TPatientRecordType>& PatientRecordTypes()
{
  return Table();
}

void RegisterPatientRecordType(const std::string& typeName, TRadChildClass recordClass)
{
  for (TPatientRecordType& entry : Table())
    if (entry.typeName == typeName) {
      entry.recordClass = recordClass;
      return;
    }
  Table().push_back({typeName, recordClass});
}

TRadChildClass FindPatientRecordType(const std::string& typeName)
{
  for (const TPatientRecordType& entry : Table())
    if (entry.typeName == typeName) return entry.recordClass;
  return nullptr;
}

void TGenericRecord::SaveCapturedView(int32_t Idx)
{
  if (Idx < 1 || Idx > 8) return;
  CapturedViewFlags[Idx] = true;
  capturedVisible[Idx] = FVisible;
}

void TGenericRecord::RestoreCapturedView(int32_t Idx)
{
  if (Idx < 1 || Idx > 8 || !CapturedViewFlags[Idx]) return;
  SetVisible(capturedVisible[Idx]);
}

void TGenericRecord::ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag)
{
  if (Path == "object" && Tag.TagType == tagStart) return;
  // The child a token belongs to: the second name of its path, or for tokens directly
  // inside the element (an empty child, a child's end tag) the token's own name.
  std::string child;
  const size_t first = Path.find(' ');
  if (first == std::string::npos) {
    child = Tag.Name;
  } else {
    const size_t second = Path.find(' ', first + 1);
    child = Path.substr(first + 1,
                        second == std::string::npos ? std::string::npos : second - first - 1);
  }
  if (IsCommonChild(child)) {
    TRadChild::ReadXMLStream(Path, Tag);
    return;
  }
  if (Tag.TagType == tagStart || Tag.TagType == tagEnd || Tag.TagType == tagFull ||
      Tag.TagType == tagText || Tag.TagType == tagComment)
    keptChildren += Tag.XML;
  // Kept children still count for the record where the base understands them.
  TRadChild::ReadXMLStream(Path, Tag);
}

void TGenericRecord::XMLElement_ReadRadiograph(TqxSAX&, const TqxSAXTag& Tag)
{
  verbatim = true;
  elementName = "dataset";
  keptChildren += Tag.XML;
}

void TGenericRecord::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                                    int32_t indent)
{
  if (!verbatim) {
    TRadChild::WriteXMLStream(aStream, theEncoding, indent);
    return;
  }
  aStream += EncodeText(KeptXMLLines(keptChildren), theEncoding);
}

std::string TGenericRecord::WriteXMLExtraChildren(const std::string& indent) const
{
  // The first child's own indentation came with it; later lines keep theirs. White space
  // after the last child is not kept: the closing tag brings its own, so a save never
  // adds a line.
  const std::string text = KeptXMLLines(keptChildren);
  if (text.empty() || text.front() == '\t' || text.front() == ' ') return text;
  return indent + text;
}
