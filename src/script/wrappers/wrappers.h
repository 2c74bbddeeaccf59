#pragma once
// Script wrappers of the program's objects: the application, the open patients, a
// patient, its records and their tracing elements. Every wrapper is made anew for each
// access and holds its objects without owning them: records through record links (a
// closed record stops the script with a run-time error, see values.h), patients by
// pointer checked against the open patients before each use. Arguments are checked by
// class: a value of the wrong class makes the call fail, never a cast.

#include <string>

#include "script/values.h"

class TQXPatient;
class TRadChild;
class TXRayElement;

// Positions exchanged with scripts are in millimetres; records store tenths.
inline constexpr double kScriptUnitsPerMM = 10.0;

class TQXmApp final : public TQXmObject {
public:
  TQXmApp() { objType = QXmKind(qxmoApp); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmApp>(); }
  const char* ClassName() const override { return "TQXmApp"; }
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
};

// The open patients as they were when the wrapper was made.
class TQXmPatients final : public TQXmObject {
public:
  TQXmPatients() { objType = QXmKind(qxmoPatients); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmPatients>(); }
  const char* ClassName() const override { return "TQXmPatients"; }
  void CopyFrom(const TQXmObject& other) override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  std::vector<TQXPatient*> list;
};

class TQXmPatient final : public TQXmObject {
public:
  TQXmPatient() { objType = QXmKind(qxmoPatient); }
  explicit TQXmPatient(TQXPatient* patient);
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmPatient>(); }
  const char* ClassName() const override { return "TQXmPatient"; }
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
  // The patient while it is open; raises EScriptError once it was closed.
  TQXPatient& LivePatient() const;

private:
  // This wrapper's tree followed by its patient: the tree of the wrappers it makes.
  std::vector<TQXmTreeEntry> TreeWithPatient() const;
};

// A patient's records as they were when the wrapper was made.
class TQXmPatientObjects final : public TQXmObject {
public:
  TQXmPatientObjects() { objType = QXmKind(qxmoPatientObjects); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmPatientObjects>(); }
  const char* ClassName() const override { return "TQXmPatientObjects"; }
  void CopyFrom(const TQXmObject& other) override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  std::vector<TRecordLink<TRadChild>> records;
};

// The members every record shares; the base of the record wrappers of each kind.
class TQXmPatientObject : public TQXmObject {
public:
  TQXmPatientObject() { objType = QXmKind(qxmoPatientObject); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmPatientObject>(); }
  const char* ClassName() const override { return "TQXmPatientObject"; }
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
  // The record while it exists (null once it went).
  TRadChild* Record() const { return objRecord.get(); }

protected:
  // The kind's own members, asked when the common ones give nothing.
  virtual TQXmObjectPtr OwnMember(const std::string&, const TQXmParams&) { return nullptr; }
  virtual bool SetOwnProperty(const std::string&, const TQXmObject&) { return false; }
};

#define MORVANE_RECORD_WRAPPER(Class, kind)                                                        \
  class Class final : public TQXmPatientObject {                                                  \
  public:                                                                                         \
    Class() { objType = QXmKind(qxmoPatientObject) | QXmKind(kind); }                             \
    TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<Class>(); }           \
    const char* ClassName() const override { return #Class; }                                     \
                                                                                                  \
  protected:                                                                                      \
    TQXmObjectPtr OwnMember(const std::string& name, const TQXmParams& params) override;          \
    bool SetOwnProperty(const std::string& name, const TQXmObject& value) override;               \
  };

MORVANE_RECORD_WRAPPER(TQXmDataset, qxmoDataset)
MORVANE_RECORD_WRAPPER(TQXmImage, qxmoImage)
MORVANE_RECORD_WRAPPER(TQXmMesh, qxmoMesh)
MORVANE_RECORD_WRAPPER(TQXmVolume, qxmoVolume)
MORVANE_RECORD_WRAPPER(TQXmPointCloud, qxmoPointCloud)
MORVANE_RECORD_WRAPPER(TQXmSlice, qxmoSlice)
#undef MORVANE_RECORD_WRAPPER

// The record kind's number of "class": 1 dataset, 2 image, 3 volume, 4 mesh, 5 point
// cloud, 6 slice, 0 any other.
int RecordClass(const TRadChild& record);

// The wrapper of a record chosen by its class (dataset, image, mesh, volume, point cloud,
// slice, else the common one) with that tree; TQXmNil for no record.
TQXmObjectPtr WrapRecord(TRadChild* record, std::vector<TQXmTreeEntry> tree);
// As WrapRecord for a patient's selected record or a copy: any tracing (a template
// included) as a dataset, a volume slice as a plain record.
TQXmObjectPtr WrapSelectedRecord(TRadChild* record, std::vector<TQXmTreeEntry> tree);

// A collection of one kind of a dataset's template elements, and one element of it.
class TQXmElements final : public TQXmObject {
public:
  TQXmElements() = default;
  TQXmElements(tqxmObjType kind, tqxmObjType elementKind);
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmElements>(); }
  const char* ClassName() const override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  tqxmObjType elementKind = qxmoNil;
};

class TQXmElement final : public TQXmObject {
public:
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmElement>(); }
  const char* ClassName() const override;
  vectord3 GetVector() const override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
  TXRayElement* Element() const { return static_cast<TXRayElement*>(objPointer); }
};

// One vertex and one half-edge of a mesh, by index; the mesh is the last record of the
// tree. Every access checks the index against the mesh's arrays as they are then, so a
// wrapper kept across a rebuild of the mesh stops the script instead of reading outside.
class TQXmMeshVertex final : public TQXmObject {
public:
  TQXmMeshVertex() { objType = QXmKind(qxmoMeshVertex); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmMeshVertex>(); }
  const char* ClassName() const override { return "TQXmMeshVertex"; }
  void CopyFrom(const TQXmObject& other) override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
  int32_t index = 0;
};

class TQXmMeshEdge final : public TQXmObject {
public:
  TQXmMeshEdge() { objType = QXmKind(qxmoMeshEdge); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmMeshEdge>(); }
  const char* ClassName() const override { return "TQXmMeshEdge"; }
  void CopyFrom(const TQXmObject& other) override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
  int32_t index = 0;
};

// One active point of a curve, by index; the curve is the tree's TDigSnake and its dataset
// the tree's TRadiograph. Every access checks the index against the curve's points as
// that dataset has them then; a point no longer there stops the script (its "name" is
// then empty).
class TQXmCurvePoint final : public TQXmObject {
public:
  TQXmCurvePoint() { objType = QXmKind(qxmoCurvePoint); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmCurvePoint>(); }
  const char* ClassName() const override { return "TQXmCurvePoint"; }
  void CopyFrom(const TQXmObject& other) override;
  vectord3 GetVector() const override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
  int32_t index = 0;
};

// A nil argument, standing for a default: the nil value or the word NIL.
inline bool IsNilArgument(const TQXmObject& value)
{
  return dynamic_cast<const TQXmNil*>(&value) ||
         (dynamic_cast<const TQXmObjClass*>(&value) && value.objType == QXmKind(qxmoNil));
}

// Argument checks shared by the wrappers: the argument of that class, else null.
template <class T>
const T* ArgumentOf(const TQXmParams& params, size_t k)
{
  return k < params.size() ? dynamic_cast<const T*>(params[k]) : nullptr;
}
