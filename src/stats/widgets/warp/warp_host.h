#pragma once
// What the warping and TPS grid windows ask of the main window: the current records, the
// reference, the undo list, the warp of the other records and new datasets.

#include <functional>

#include "framework/vector_types.h"

class TMovement;
class TQXPatient;
class TRadChild;
class TRadiograph;
class TXRay;

struct TWarpHost {
  std::function<TRadiograph*()> currentRecord;  // CurrentRadiograph
  std::function<TQXPatient*()> currentPatient;
  std::function<TRadChild*()> selectedRecord;  // the current patient's selected record
  std::function<TRadiograph*()> referenceDataset;  // theReference (a template reads null)
  std::function<TRadChild*()> referenceObject;
  // Records a movement already applied on the record's undo list.
  std::function<void(TMovement& aMov, TRadChild& aChild)> keepMovement;
  // Warps every record of every open patient but the current record and the reference
  // dataset by the spline (WarpAll).
  std::function<void(const T2DRealArray& Xinit, const T2DRealArray& Wmatrix, double amount)>
      warpAll;
  // Appends a new dataset record to the current patient; null when there is none.
  std::function<TXRay*()> newDataset;
  // The object tree and actions after records were added.
  std::function<void()> refreshTree;
  // Makes the record of the current patient its selected one (SetSelected), the views
  // following.
  std::function<void(TRadChild* record)> selectRecord;
};
