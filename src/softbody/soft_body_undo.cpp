// Undo snapshots of a soft body: every particle with its rest state, the object matrix
// and the corner order of the tetrahedra (a mirroring freeze reorders them).

#include <cstring>

#include "softbody/soft_body.h"

namespace {

// Copies the raw bytes of the items, so T must be trivially copyable and hold no pointers to data
// it owns.
template <class T>
std::unique_ptr<MemoryStream> Hold(const std::vector<T>& items)
{
  return std::make_unique<MemoryStream>(
      std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T)));
}

// Reverses Hold and must be called with the same T, since the stream records neither type nor
// count.
template <class T>
std::vector<T> Items(const MemoryStream& stream)
{
  std::vector<T> items(stream.Bytes().size() / sizeof(T));
  // The data pointer of an empty vector may be null, which memcpy does not allow even for zero
  // bytes.
  if (!items.empty()) std::memcpy(items.data(), stream.Bytes().data(), items.size() * sizeof(T));
  return items;
}

}  // namespace

TReturnStruct TSoftBody::SnapshotForUndo(TUndoActionTypes theActions, const std::string& aCaption)
{
  return SnapshotWith(theActions, aCaption, [&](TObjectUndoStackStruct& entry) {
    entry.hold1 = Hold(vertices);
    // Wrapped in a vector of one to fit Hold; ObjectUndo checks for exactly one matrix.
    entry.hold2 = Hold(std::vector<TMatrix4d>{theMatrix});
    std::vector<std::array<int32_t, 4>> corners;
    corners.reserve(tetras.size());
    for (const TTetraSoft& t : tetras) corners.push_back(t.vIdx);
    entry.hold3 = Hold(corners);
  });
}

TReturnStruct TSoftBody::ObjectUndo()
{
  TReturnStruct result;
  if (undoStack.empty()) {
    result.returnType = rtWarning;
    result.errorCode = ECW_NothingToUndo;
    return result;
  }
  TObjectUndoStackStruct& entry = undoStack.back();
  std::vector<TSBParticle> particles = Items<TSBParticle>(*entry.hold1);
  const std::vector<TMatrix4d> matrix = Items<TMatrix4d>(*entry.hold2);
  const auto corners = Items<std::array<int32_t, 4>>(*entry.hold3);
  // A snapshot fits only a body with the same counts. On a mismatch nothing is changed and the
  // entry stays on the stack.
  if (particles.size() != vertices.size() || corners.size() != tetras.size() || matrix.size() != 1) {
    result.returnType = rtFatal;
    result.errorCode = EC_VertexNotValid;
    return result;
  }
  vertices = std::move(particles);
  for (size_t i = 0; i < tetras.size(); ++i) tetras[i].vIdx = corners[i];
  theMatrix = matrix[0];
  size_t bad = 0;
  // Rest forms and bounds follow the restored particles.
  for (TSBParticle& p : vertices) std::swap(p.pos, p.pos0);
  // Rest forms are computed from pos, so the rest positions in pos0 are swapped in for this call
  // and swapped back before the bounds are taken.
  InitializeElements(bad);
  for (TSBParticle& p : vertices) std::swap(p.pos, p.pos0);
  CalculateBoundingCoords();
  isReadyForFEM = false;
  // Must come after the last use of entry, which refers to the newest element of the stack.
  DropNewestUndo();
  SetLinkDirty(true, d_ObjectModified, "");
  return result;
}
