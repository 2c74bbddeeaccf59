#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/vector_types.h"

class TMovement;
class TOpenPatients;
class TRadChild;
class TRadiograph;

// Placement of records: every change is a movement applied and recorded on the record's
// undo list. The caller keeps and frees its own movement.

// The movements aRad's template's soft-tissue relationships derive from aMov for the
// dataset's selection; none unless AutoVTO is on.
std::vector<std::unique_ptr<TMovement>> SoftTissueMovements(TRadiograph& aRad, TMovement& aMov);
// Applies aMov to aChild and records it for undo. When aChild is the current dataset, its
// soft-tissue movements are applied and recorded after it.
void CommitMovement(TMovement& aMov, TRadChild& aChild, TRadiograph* currentRadiograph);
// CommitMovement, then the actions and the object tree are refreshed.
void DoTheMovement(TOpenPatients& open, TMovement& aMov, TRadChild& aChild);
// Records a movement already applied (a coordinate snapshot) on the record's undo list
// and marks the record changed; its text analysis, the movements window while shown and
// the actions are refreshed. No soft-tissue movements, no redraw.
void KeepTheMovement(TMovement& aMov, TRadChild& aChild);

// Moves, turns or scales the record so that its position (world units), Euler angles
// (radians, about its own origin) or scale factors become these; nothing is recorded
// when nothing would change. Nothing for a null record.
void TranslateObject(TOpenPatients& open, TRadChild* aChild, float x, float y, float z);
void RotateObject(TOpenPatients& open, TRadChild* aChild, double x, double y, double z);
void ScaleObject(TOpenPatients& open, TRadChild* aChild, double x, double y, double z);
// Scales a record by (sx, sy, sz), recorded for undo: a dataset about the mean of its
// template's valid landmarks (the origin when none is valid), any other record about its
// clip centre, which keeps its place. Nothing for a null record.
void ScaleAnyChild(TOpenPatients& open, TRadChild* aChild, double sx, double sy, double sz);
// Back to the origin, unturned and (images excepted, which keep their scale) unscaled.
void SetZero(TOpenPatients& open, TRadChild* aChild, bool isImage);

// Shows one frame of an animated turn: the display is redrawn and about 11 ms pass.
using TAnimationFrame = std::function<void()>;
// Turns the current patient's selected object about its clip centre so that the 3D
// ruler (x1, y1, z1, x2, y2, z2) lies along x, y or z (tag 0..2), or, by tag 0..5, so
// that a turn about one axis brings the ruler into a plane (Z to Z-X, Z to Z-Y, X to
// X-Z, X to X-Y, Y to Y-Z, Y to Y-X). The ruler points follow. Before the one recorded
// movement, frame is shown once per whole 7 degrees of the turn, the object turned by
// 0, 7, 14 ... degrees and put back after each. False, nothing changed, without a
// selected object or when the ruler points coincide.
bool AlignAxis(TOpenPatients& open, int32_t tag, std::array<float, 6>& ruler,
               const TAnimationFrame& frame = {});
bool AlignAxisToPlane(TOpenPatients& open, int32_t tag, std::array<float, 6>& ruler,
                      const TAnimationFrame& frame = {});

// Pivot commands: to the world axes (the point stays); to the selected object's origin
// (tag 0) or its centre (tag 1), keeping its rotation; along a rotation axis through its
// midpoint. False when there is nothing to align to.
void PivotReset();
bool PivotAlignObject(TOpenPatients& open, int32_t tag);
bool PivotAlignRotAxis(const vector3& first, const vector3& second);
