#pragma once

#include <string>
#include <vector>

#include "document/patient/rad_child.h"

// The table that maps the type attribute of a record element of the patients file to
// the record kind made when reading. Names must match exactly (case included); the
// table is searched in registration order. Each record kind registers its name at
// program start (and in its tests).
struct TPatientRecordType {
  std::string typeName;
  TRadChildClass recordClass;
};

const std::vector<TPatientRecordType>& PatientRecordTypes();
// Adds a kind, or replaces the class of a name already present.
void RegisterPatientRecordType(const std::string& typeName, TRadChildClass recordClass);
// The class registered for typeName; nullptr when none.
TRadChildClass FindPatientRecordType(const std::string& typeName);

// The dataset kind made for "dataset" elements; until the tracing code sets it, datasets
// are kept verbatim by TGenericRecord.
extern TRadChildClass PatientDatasetClass;

// A record element whose type no registered kind reads (the "Generic" element of older
// files, or a kind this build does not know). It keeps the element name, the type and
// every child it does not itself understand, and writes them back unchanged, so that
// saving a patient never drops a record it read.
class TGenericRecord : public TRadChild {
public:
  std::string NameTemplate() const override { return "Object %d"; }
  void SaveCapturedView(int32_t Idx) override;
  void RestoreCapturedView(int32_t Idx) override;
  void ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag) override;
  void XMLElement_ReadRadiograph(TqxSAX& theSAX, const TqxSAXTag& Tag) override;
  void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                      int32_t indent) override;
  std::string XMLElementName() const override { return elementName; }
  std::string XMLTypeName() const override { return typeName; }

  std::string elementName = "linkedObject";
  std::string typeName = "Generic";
  // Raw XML (UTF-8, still escaped) of the children kept as read.
  std::string keptChildren;
  // The whole element is kept as read (a dataset with no dataset kind to read it).
  bool verbatim = false;

protected:
  std::string WriteXMLExtraChildren(const std::string& indent) const override;

private:
  std::array<bool, 9> capturedVisible{};
};
