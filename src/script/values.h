#pragma once
// The values a script handles: TQXmObject and its plain value classes (nil, number,
// string, Boolean, 3- and 2-vector, type marker, object array). Wrappers of program
// objects derive from TQXmObject too and follow the same member-call contract:
//
// - CallFunctionGetProperty(name, params) answers a new object the caller owns, or null
//   for an unknown name, a wrong argument count or an unusable argument (the interpreter
//   then reports the failed call). Names arrive lower-cased; an empty name is indexing.
// - SetProperty(name, params, value) answers whether the member was written; it keeps no
//   reference to value.
// - A wrapper holds its program objects without owning them. Records are held through
//   record links (TRecordLink), which the program empties when a record is deleted or its
//   patient closes: a wrapper calls LiveRecord() before use and the script then stops
//   with "Object no longer exists" instead of touching freed memory.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "document/patient/record_link.h"
#include "framework/vector_types.h"

struct TFormatSettings;

// The kinds of a value; 8 to 11 are not used. A record wrapper's kind is two elements:
// qxmoPatientObject and its own.
enum tqxmObjType : uint8_t {
  qxmoNil = 0, qxmoNumber = 1, qxmoString = 2, qxmoBool = 3, qxmoVector = 4, qxmoVector2 = 5,
  qxmoObjectArray = 6, qxmoMeshVertex = 7, qxmoApp = 12, qxmoPatients = 13, qxmoPatient = 14,
  qxmoPatientObjects = 15, qxmoPatientObject = 16, qxmoDataset = 17, qxmoDigPoints = 18,
  qxmoDigPoint = 19, qxmoDerPoints = 20, qxmoDerPoint = 21, qxmoCurves = 22, qxmoCurve = 23,
  qxmoCurvePoint = 24, qxmoSlidingGroups = 25, qxmoSlidingGroup = 26, qxmoOrientations = 27,
  qxmoOrientation = 28, qxmoVariables = 29, qxmoVariable = 30, qxmoAreas = 31, qxmoArea = 32,
  qxmoPCAs = 33, qxmoPCA = 34, qxmoMesh = 35, qxmoMeshEdge = 36, qxmoImage = 37,
  qxmoVolume = 38, qxmoPointCloud = 39, qxmoSlice = 40,
};
using TQXmObjTypes = uint64_t;  // a set of tqxmObjType
constexpr TQXmObjTypes QXmKind(tqxmObjType t) { return TQXmObjTypes{1} << t; }

enum tqxmArrayType : uint8_t {
  qxmaNone, qxmaT1DIntegerArray, qxmaT2DIntegerArray, qxmaT1DDoubleVector, qxmaTVd3Array,
  qxmaTListVector, qxmaTStringArray, qxmaTMeshVertexArray, qxmaTMeshEdgeArray,
};

class TQXmObject;
using TQXmParams = std::vector<TQXmObject*>;  // evaluated arguments, lent to the callee
using TQXmObjectPtr = std::unique_ptr<TQXmObject>;

// One program object above a wrapped one (its patient, its record, its element list).
// A record is held through a link that empties when the record goes.
struct TQXmTreeEntry {
  TRecordLink<TRadChild> record;
  bool isRecord = false;
  void* object = nullptr;
  const std::type_info* type = nullptr;
};

class TQXmObject {
public:
  TQXmObject() = default;
  virtual ~TQXmObject() = default;
  // The plain values are made and freed for nearly every step of a run: blocks of their
  // size are kept for reuse.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;
  TQXmObject(const TQXmObject&) = delete;
  TQXmObject& operator=(const TQXmObject&) = delete;

  // A new empty object of this object's class (the parameterless constructor).
  virtual TQXmObjectPtr NewOfSameClass() const = 0;
  // The class name the value prints as.
  virtual const char* ClassName() const = 0;

  virtual vectord3 GetVector() const { return vect; }
  virtual vectord2 GetVector2() const { return {vect[0], vect[1]}; }
  // Copies kind, num, str, boolean, vect, objPointer, arrayType and the tree.
  virtual void CopyFrom(const TQXmObject& other);
  virtual TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params);
  virtual bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value);
  // The value as text (numbers with the user's locale); the base prints its class name.
  virtual std::string Print() const { return ClassName(); }

  // Number, string, Boolean or vector: copied when stored in a variable.
  bool IsAtom() const;
  bool Has(tqxmObjType t) const { return (objType & QXmKind(t)) != 0; }

  void SetAsNumber(double v);
  void SetAsBool(bool v);
  void SetAsVector(const vectord3& v);
  void SetAsVector2(const vectord2& v);  // z keeps its value

  // Adds a program object above this one to the tree (records are linked).
  template <class T>
  void AddToTree(T* object);
  // The nearest tree entry of class T, from the last entry back; null when none.
  template <class T>
  T* GetParent() const;
  // Raises EScriptError when a record this wrapper was made over has gone.
  void CheckRecordsPresent() const;

  double num = 0;
  std::string str;
  bool boolean = false;
  vectord3 vect{0, 0, 0};
  std::vector<TQXmTreeEntry> tree;
  tqxmArrayType arrayType = qxmaNone;
  TQXmObjTypes objType = 0;
  void* objPointer = nullptr;
  // The wrapped record, when the wrapper stands for one (emptied when the record goes).
  TRecordLink<TRadChild> objRecord;
  bool wrapsRecord = false;
  // A literal's shared value, lent to every evaluation: nothing may write into it.
  bool readOnly = false;
};

template <class T>
void TQXmObject::AddToTree(T* object)
{
  TQXmTreeEntry entry;
  if constexpr (std::is_base_of_v<TRadChild, T>) {
    entry.record = object;
    entry.isRecord = true;
  } else {
    entry.object = object;
    entry.type = &typeid(T);
  }
  tree.push_back(std::move(entry));
}

template <class T>
T* TQXmObject::GetParent() const
{
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    if constexpr (std::is_base_of_v<TRadChild, T>) {
      if (it->isRecord)
        if (T* found = dynamic_cast<T*>(it->record.get())) return found;
    } else {
      if (!it->isRecord && *it->type == typeid(T)) return static_cast<T*>(it->object);
    }
  }
  return nullptr;
}

class TQXmNil final : public TQXmObject {
public:
  TQXmNil() { objType = QXmKind(qxmoNil); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmNil>(); }
  const char* ClassName() const override { return "TQXmNil"; }
};

class TQXmNumber final : public TQXmObject {
public:
  TQXmNumber() = default;
  explicit TQXmNumber(double v) { SetAsNumber(v); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmNumber>(); }
  const char* ClassName() const override { return "TQXmNumber"; }
  std::string Print() const override;
};

class TQXmString final : public TQXmObject {
public:
  TQXmString() = default;
  explicit TQXmString(std::string v)
  {
    objType = QXmKind(qxmoString);
    str = std::move(v);
  }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmString>(); }
  const char* ClassName() const override { return "TQXmString"; }
  std::string Print() const override { return str; }
};

class TQXmBool final : public TQXmObject {
public:
  TQXmBool() = default;
  explicit TQXmBool(bool v) { SetAsBool(v); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmBool>(); }
  const char* ClassName() const override { return "TQXmBool"; }
  std::string Print() const override { return boolean ? "TRUE" : "FALSE"; }
};

// A 3-vector; v[i] reads and writes component i (0 x, 1 y, 2 z).
class TQXmVector final : public TQXmObject {
public:
  TQXmVector() = default;
  explicit TQXmVector(const vectord3& v) { SetAsVector(v); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmVector>(); }
  const char* ClassName() const override { return "TQXmVector"; }
  std::string Print() const override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
};

// A 2-vector (z = 0); v[i] reads and writes component 0 or 1.
class TQXmVector2 final : public TQXmObject {
public:
  TQXmVector2() = default;
  explicit TQXmVector2(const vectord2& v)
  {
    SetAsVector2(v);
    vect[2] = 0;
  }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmVector2>(); }
  const char* ClassName() const override { return "TQXmVector2"; }
  std::string Print() const override;
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  bool SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value) override;
};

// The value of a type word (NIL, MESH, ...): its kind is the one element the word names.
class TQXmObjClass final : public TQXmObject {
public:
  TQXmObjClass() = default;
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmObjClass>(); }
  const char* ClassName() const override { return "TQXmObjClass"; }
  std::string Print() const override { return "TQXmObjClass -- "; }
};

// An array: its own points or strings, or element storage of a program object (in
// objPointer, not owned). Members "count" and "length"; a[i] reads element i.
class TQXmObjectArray final : public TQXmObject {
public:
  TQXmObjectArray() { objType = QXmKind(qxmoObjectArray); }
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TQXmObjectArray>(); }
  const char* ClassName() const override { return "TQXmObjectArray"; }
  TQXmObjectPtr CallFunctionGetProperty(const std::string& name, const TQXmParams& params) override;
  int32_t Count() const;

  TVd3Array aTVd3Array;
  T1DStringVector aTStringArray;
  T1DIntegerArray aT1DIntegerArray;  // a T1DIntegerArray's own items (no objPointer)
};

// Fresh values of the basic kinds, as members and functions return them.
inline TQXmObjectPtr MakeNil()
{
  return std::make_unique<TQXmNil>();
}
inline TQXmObjectPtr MakeBool(bool v)
{
  return std::make_unique<TQXmBool>(v);
}
inline TQXmObjectPtr MakeNumber(double v)
{
  return std::make_unique<TQXmNumber>(v);
}
inline TQXmObjectPtr MakeText(const std::string& v)
{
  return std::make_unique<TQXmString>(v);
}
inline TQXmObjectPtr MakeVector(const vectord3& v)
{
  return std::make_unique<TQXmVector>(v);
}

// The length and the items of the arrays over a mesh's vertices and half-edges (the mesh
// is the last record of the array's tree), answered by the mesh wrappers.
int32_t MeshElementCount(const TQXmObjectArray& array);
TQXmObjectPtr MeshElementItem(const TQXmObjectArray& array, int32_t index);

// The length and the items of the array over a curve's active points (the curve and its
// dataset are in the array's tree), answered by the curve wrappers.
int32_t CurvePointCount(const TQXmObjectArray& array);
TQXmObjectPtr CurvePointItem(const TQXmObjectArray& array, int32_t index);

// The number and date format of script texts: the user's locale.
const TFormatSettings& ScriptFormatSettings();
// The number written as "%g" with an exponent of at least three digits (1E020), as
// vectors print their components.
std::string VectorComponentText(double v);
// An index argument rounded half to even; raises EScriptError beyond 32 bits.
int32_t RoundIndex(double v);
