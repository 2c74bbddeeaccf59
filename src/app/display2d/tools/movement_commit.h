#pragma once

#include <memory>
#include <vector>

class TMovement;
class TRadChild;
class TRadiograph;
class TXRPoint;

// A snapshot of every coordinate of one tracing record: the template's landmarks in list
// order, then each curve's vertices in use. It remembers the record it was taken of, so
// that it is never written into another record.
struct TRevertList {
  TRadiograph* owner = nullptr;
  std::vector<std::unique_ptr<TXRPoint>> points;

  // Forgets the points and the record (the record is going away or the drag ended).
  void Clear();
};

// Takes a snapshot of aRad's coordinates into aL, replacing what it held.
void BuildRevertList(TRadiograph& aRad, TRevertList& aL);
// Writes aL back into aRad. False, changing nothing, when aL was not taken of aRad or
// no longer matches its point counts.
bool ResetFromRevertList(TRadiograph& aRad, const TRevertList& aL);

// Applies the soft-tissue movements that the relationships of aRad's template derive from
// aM, without recording them; nothing unless AutoVTO is on.
void AddHardSoftMoves(TMovement& aM, TRadiograph& aRad);
