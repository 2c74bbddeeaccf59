#pragma once

#include <string>

#include "document/traced/dig_point.h"

class TEditedTemplate;

// The edits a user makes on the landmarks of a template. Each writes the fields, marks the
// template changed (d_ChangedPoint with the landmark's name unless said otherwise) and
// makes what is computed from the landmark be computed afresh where the edit moves it.

void SetDigPointKind(TEditedTemplate& t, TDigPoint& p, TDigPointKind kind);
// Sets reference `slot` (0..4) of the kind. False, with the slot emptied, when the landmark
// would then be computed from itself; else a computed landmark is recomputed at once and
// the derived points and variables afresh.
bool SetDigPointReference(TEditedTemplate& t, TDigPoint& p, int slot, TXRayElement* ref);
// Auxiliary number `index` (0..2) in template units; the landmark is recomputed when read.
void SetDigPointAux(TEditedTemplate& t, TDigPoint& p, int index, double value);
void SetDigPointIs3D(TEditedTemplate& t, TDigPoint& p, bool is3D);
// Every landmark takes p's 2D / 3D setting (d_ChangedAllPoints with p's name).
void SetAllDigPointsIs3D(TEditedTemplate& t, const TDigPoint& p);

// Edge lock: the search range in template units (kept in 0..200), the search angle in
// degrees (kept in 0..360, stored in radians), the lock bias (kept in -100..100).
void SetDigPointSearchRange(TEditedTemplate& t, TDigPoint& p, double units);
void SetDigPointSearchAngle(TEditedTemplate& t, TDigPoint& p, double degrees);
void SetDigPointLockBias(TEditedTemplate& t, TDigPoint& p, int bias);
// False, marking nothing, when the landmark already has that setting.
bool SetDigPointTransition(TEditedTemplate& t, TDigPoint& p, int transition);
bool SetDigPointCursorOnly(TEditedTemplate& t, TDigPoint& p, bool cursorOnly);
// Edge direction point `which` (0: from, 1: to; null: none, the digitizer for the second).
void SetDigPointEdgePoint(TEditedTemplate& t, TDigPoint& p, int which, TXRPoint* point);

// Relocation kind (0..5) and its reference `which` (0 or 1).
void SetDigPointRelocation(TEditedTemplate& t, TDigPoint& p, int kind);
void SetDigPointRelocationRef(TEditedTemplate& t, TDigPoint& p, int which, TXRayElement* ref);

void SetDigPointHintDrawing(TEditedTemplate& t, TDigPoint& p, TXRayElement* drawing);
// Pairs p with partner both ways (null: no partner); their former partners are left
// unpaired.
void SetDigPointSymmetryPair(TEditedTemplate& t, TDigPoint& p, TDigPoint* partner);
// Surface direction point `which` (0: from, 1: to).
void SetDigPointSurfaceDir(TEditedTemplate& t, TDigPoint& p, int which, TXRayElement* point);
// False, marking nothing, when the description is unchanged.
bool SetDigPointDescription(TEditedTemplate& t, TDigPoint& p, const std::string& text);

// Recomputes a computed landmark, then the derived points, variables, markers and bounds.
void RecalculateDigPoint(TEditedTemplate& t, TDigPoint& p);
// Notes that landmarks were moved onto a mesh while p was the one edited.
void NoteDigPointsRelocated(TEditedTemplate& t, const TDigPoint& p);
// Empties the surface direction of every landmark (d_ChangedAllPoints, no name).
void ClearAllSurfaceDirections(TEditedTemplate& t);
