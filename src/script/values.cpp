/*
 * Implements the plain script values: their storage, copying, printing and indexed access.
 * Indexing arrives as a member call with an empty name and one number, which is rounded and
 * checked against the length. An index outside the length gives null or false, whereas one beyond
 * 32 bits, or a vanished record, raises EScriptError. Plain values take their memory from a
 * per-thread list of freed blocks that operator new and operator delete share.
 */
#include "script/values.h"

#include <cmath>

#include "framework/text/format_settings.h"
#include "script/script_error.h"

namespace {

// The component index of v[i], or -1 when the call is no valid index of a vector of n.
int ComponentIndex(const std::string& name, const TQXmParams& params, int n)
{
  // The cast tests the argument's class, so a Boolean or a string is refused whatever its num
  // field holds.
  if (!name.empty() || params.size() != 1 || !dynamic_cast<const TQXmNumber*>(params[0])) return -1;
  const int32_t i = RoundIndex(params[0]->num);
  return i >= 0 && i < n ? i : -1;
}

}  // namespace

const TFormatSettings& ScriptFormatSettings()
{
  // Built on the first call and kept until the program ends, so a later change of locale does not
  // reach script texts.
  static const TFormatSettings settings = DefaultLocaleFormatSettings();
  return settings;
}

std::string VectorComponentText(double v)
{
  std::string text = FloatToStr(v, ScriptFormatSettings());
  const size_t e = text.find('E');
  if (e == std::string::npos) return text;
  // Points at the first exponent digit, past a minus sign. For 1E20, digits is 2 and two digits
  // follow, so one zero goes in: 1E020. For 1E-7, digits is 3 and one digit follows, giving
  // 1E-007.
  const size_t digits = e + 1 + (text[e + 1] == '-' ? 1 : 0);
  const size_t exponentDigits = text.size() - digits;
  if (exponentDigits < 3) text.insert(digits, 3 - exponentDigits, '0');
  return text;
}

int32_t RoundIndex(double v)
{
  // In the default rounding mode ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give
  // 2.
  const double r = std::nearbyint(v);
  // The negated form also catches NaN, which fails both comparisons. The test must precede the
  // cast, as converting an out-of-range double to int32_t is undefined.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw EScriptError("Index out of range");
  return static_cast<int32_t>(r);
}

namespace {

// Freed blocks of the size of a plain value, linked through their first bytes; each
// thread keeps its own (scripts run on the user-interface thread).
struct TFreeBlocks {
  void* first = nullptr;
  size_t count = 0;
  // Runs when the thread ends and returns the kept blocks to the heap.
  ~TFreeBlocks()
  {
    while (first) {
      // The link lies inside the block, so it has to be read before the block is freed.
      void* next = *static_cast<void**>(first);
      ::operator delete(first);
      first = next;
    }
  }
};
// Being per thread, the list needs no lock; a block freed on another thread simply joins that
// thread's list.
thread_local TFreeBlocks freeBlocks;
// Upper limit of the list; blocks freed beyond it go straight back to the heap.
constexpr size_t kKeptBlocks = 4096;

}  // namespace

void* TQXmObject::operator new(size_t size)
{
  // The size test serves derived classes that add no fields, such as TQXmNumber. A larger one such
  // as TQXmObjectArray goes to the heap, since a kept block would be too small for it.
  if (size == sizeof(TQXmObject) && freeBlocks.first) {
    void* block = freeBlocks.first;
    freeBlocks.first = *static_cast<void**>(block);
    --freeBlocks.count;
    return block;
  }
  return ::operator new(size);
}

// The virtual destructor makes size that of the actual class, so this test mirrors the one in
// operator new. The object is already destroyed here, which leaves its first bytes free to hold
// the link.
void TQXmObject::operator delete(void* block, size_t size) noexcept
{
  if (size == sizeof(TQXmObject) && freeBlocks.count < kKeptBlocks) {
    *static_cast<void**>(block) = freeBlocks.first;
    freeBlocks.first = block;
    ++freeBlocks.count;
    return;
  }
  ::operator delete(block);
}

// readOnly is left alone, so a copy of a literal's shared value can be written to. wrapsRecord is
// copied beside the link, so a copy of a wrapper whose record has gone still raises in
// CheckRecordsPresent.
void TQXmObject::CopyFrom(const TQXmObject& other)
{
  objType = other.objType;
  num = other.num;
  str = other.str;
  boolean = other.boolean;
  vect = other.vect;
  objPointer = other.objPointer;
  objRecord = other.objRecord.get();
  wrapsRecord = other.wrapsRecord;
  arrayType = other.arrayType;
  tree = other.tree;
}

TQXmObjectPtr TQXmObject::CallFunctionGetProperty(const std::string&, const TQXmParams&)
{
  return nullptr;
}

bool TQXmObject::SetProperty(const std::string&, const TQXmParams&, const TQXmObject&)
{
  return false;
}

bool TQXmObject::IsAtom() const
{
  // objType is a set of bits, so any overlap counts. The mask is 2 + 4 + 8 + 16 + 32 = 62; nil is
  // bit 0 with value 1 and falls outside it, as does an empty set.
  constexpr TQXmObjTypes atoms = QXmKind(qxmoNumber) | QXmKind(qxmoString) | QXmKind(qxmoBool) |
                                 QXmKind(qxmoVector) | QXmKind(qxmoVector2);
  return (objType & atoms) != 0;
}

void TQXmObject::SetAsNumber(double v)
{
  // Replaces the whole kind set; the fields of the former kind keep their contents and simply stop
  // counting.
  objType = QXmKind(qxmoNumber);
  num = v;
}

void TQXmObject::SetAsBool(bool v)
{
  objType = QXmKind(qxmoBool);
  boolean = v;
}

void TQXmObject::SetAsVector(const vectord3& v)
{
  objType = QXmKind(qxmoVector);
  vect = v;
}

void TQXmObject::SetAsVector2(const vectord2& v)
{
  objType = QXmKind(qxmoVector2);
  vect[0] = v[0];
  vect[1] = v[1];
}

void TQXmObject::CheckRecordsPresent() const
{
  // An empty link alone proves nothing, as values that wrap no record have one too; wrapsRecord,
  // like isRecord in the tree entries, tells the two cases apart.
  bool gone = wrapsRecord && !objRecord;
  for (const TQXmTreeEntry& entry : tree) gone = gone || (entry.isRecord && !entry.record);
  if (gone) throw EScriptError(std::string("Object no longer exists: ") + ClassName());
}

std::string TQXmNumber::Print() const
{
  return FloatToStr(num, ScriptFormatSettings());
}

std::string TQXmVector::Print() const
{
  return "(" + VectorComponentText(vect[0]) + ", " + VectorComponentText(vect[1]) + ", " +
         VectorComponentText(vect[2]) + ")";
}

TQXmObjectPtr TQXmVector::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  const int i = ComponentIndex(name, params, 3);
  return i < 0 ? nullptr : std::make_unique<TQXmNumber>(vect[static_cast<size_t>(i)]);
}

bool TQXmVector::SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value)
{
  const int i = ComponentIndex(name, params, 3);
  // The value's class is checked before anything is written, so a refused assignment leaves the
  // vector unchanged.
  if (i < 0 || !dynamic_cast<const TQXmNumber*>(&value)) return false;
  vect[static_cast<size_t>(i)] = value.num;
  return true;
}

std::string TQXmVector2::Print() const
{
  return "(" + VectorComponentText(vect[0]) + ", " + VectorComponentText(vect[1]) + ")";
}

TQXmObjectPtr TQXmVector2::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  // With a length of 2, index 2 is refused although vect has a third component.
  const int i = ComponentIndex(name, params, 2);
  return i < 0 ? nullptr : std::make_unique<TQXmNumber>(vect[static_cast<size_t>(i)]);
}

bool TQXmVector2::SetProperty(const std::string& name, const TQXmParams& params, const TQXmObject& value)
{
  const int i = ComponentIndex(name, params, 2);
  if (i < 0 || !dynamic_cast<const TQXmNumber*>(&value)) return false;
  vect[static_cast<size_t>(i)] = value.num;
  return true;
}

int32_t TQXmObjectArray::Count() const
{
  // The answer is also the bound for reading elements. Kinds that need objPointer count 0 without
  // it, and kinds that hold only their own items count 0 when it is set, so the reading code
  // cannot pick the wrong storage.
  switch (arrayType) {
    case qxmaT1DIntegerArray:
      return static_cast<int32_t>(objPointer ? static_cast<const T1DIntegerArray*>(objPointer)->size()
                                             : aT1DIntegerArray.size());
    case qxmaT2DIntegerArray:
      return objPointer ? static_cast<int32_t>(static_cast<const T2DIntegerArray*>(objPointer)->size()) : 0;
    case qxmaT1DDoubleVector:
      return objPointer ? static_cast<int32_t>(static_cast<const T1DDoubleVector*>(objPointer)->size()) : 0;
    case qxmaTVd3Array:
      return objPointer ? 0 : static_cast<int32_t>(aTVd3Array.size());
    case qxmaTStringArray:
      return objPointer ? 0 : static_cast<int32_t>(aTStringArray.size());
    case qxmaTMeshVertexArray:
    case qxmaTMeshEdgeArray:
      return MeshElementCount(*this);
    case qxmaTListVector:
      return CurvePointCount(*this);
    default:
      return 0;
  }
}

TQXmObjectPtr TQXmObjectArray::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  // Comes first because objPointer may lead into storage of a program object, which Count would
  // already touch.
  CheckRecordsPresent();
  if (name == "count" || name == "length") return std::make_unique<TQXmNumber>(Count());
  if (!name.empty() || params.size() != 1 || !dynamic_cast<const TQXmNumber*>(params[0])) return nullptr;
  const int32_t i = RoundIndex(params[0]->num);
  // Count() gives 0 for a null objPointer in the cases below that dereference it unchecked, so
  // this test guards them too.
  if (i < 0 || i >= Count()) return nullptr;
  const size_t k = static_cast<size_t>(i);
  switch (arrayType) {
    case qxmaT1DIntegerArray:
      return std::make_unique<TQXmNumber>(
          objPointer ? (*static_cast<const T1DIntegerArray*>(objPointer))[k] : aT1DIntegerArray[k]);
    case qxmaT2DIntegerArray: {
      // A copy of the row: the rows may be rebuilt while the script holds it.
      auto row = std::make_unique<TQXmObjectArray>();
      row->arrayType = qxmaT1DIntegerArray;
      row->aT1DIntegerArray = (*static_cast<const T2DIntegerArray*>(objPointer))[k];
      // With the tree copied, the row also raises an error once a record above it has gone.
      row->tree = tree;
      return row;
    }
    case qxmaT1DDoubleVector:
      return std::make_unique<TQXmNumber>((*static_cast<const T1DDoubleVector*>(objPointer))[k]);
    case qxmaTVd3Array:
      return std::make_unique<TQXmVector>(aTVd3Array[k]);
    case qxmaTStringArray:
      return std::make_unique<TQXmString>(aTStringArray[k]);
    case qxmaTMeshVertexArray:
    case qxmaTMeshEdgeArray:
      return MeshElementItem(*this, i);
    case qxmaTListVector:
      return CurvePointItem(*this, i);
    default:
      return nullptr;
  }
}
