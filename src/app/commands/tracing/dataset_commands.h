#pragma once

#include <cstdint>
#include <string>

class TOpenPatients;
class TRadChild;
class TRadiograph;
class TTabletDigitizing;
class TTracingQuestions;

// Commands on the current dataset as a whole. Each checks what it relies on and does
// nothing without it; coordinate changes are recorded as one undo step.

// "New Dataset...": the dataset dialog, a dataset of the chosen template for the current
// patient made current, and digitizing started (or the reason it cannot start).
void ActionNewExecute(TOpenPatients& open, TTracingQuestions& ask, TTabletDigitizing& tablet);
// Starts digitizing a new dataset: its input source, then the digitize window; without
// protocols in its template a message box and a console error instead.
void StartDigitizingNewDataset(TOpenPatients& open, TTracingQuestions& ask,
                               TTabletDigitizing& tablet);
// "Digitize...": digitizes the current dataset again, asking about positional
// adjustment when it holds valid points and "Ask Positional Adjustment" is set.
void ActionRedigitizeExecute(TOpenPatients& open, TTracingQuestions& ask,
                             TTabletDigitizing& tablet);
// The input source of the current dataset: the remembered "Input Device", or asked;
// then started (the tablet through `tablet`).
void AutoAskForImage(TOpenPatients& open, TTracingQuestions& ask, TTabletDigitizing& tablet);

void ActionDatasetRecalcPointsExecute(TOpenPatients& open);
void ActionDatasetsAllRecalcPointsExecute(TOpenPatients& open);
void ActionDatasetSymmetryRelabelExecute(TOpenPatients& open);

// Selection of the current dataset; the status bar shows the selection's name.
void SelectAllOrNone(TOpenPatients& open, TTracingQuestions& ask, bool all);
void ActionSelectInverseExecute(TOpenPatients& open, TTracingQuestions& ask);
// "Select Area...": the areas, points and curves chosen by name become the selection
// (a name of both a point and a curve selects both; unknown names are skipped).
void ActionSelectAreaExecute(TOpenPatients& open, TTracingQuestions& ask);
// "Edit Point Coordinates...": kept as one undo step on OK, put back exactly otherwise.
// mesh: the mesh the window may distribute points on, or null.
void ActionDigCoordsExecute(TOpenPatients& open, TTracingQuestions& ask, TRadChild* mesh);
// The mesh that window works on: the current patient's selected record when it is a
// surface mesh, else the reference object when it is one; null otherwise.
TRadChild* CoordinatesMesh(const TOpenPatients& open);

// "Project Points / Curves": the selected points and curves moved onto the reference
// object (chosen automatically when only one candidate is shown): the closest surface
// point of a mesh or a volume's isosurface, or orthogonally onto an image's plane. One
// undo step; invalid points stay.
void ActionCoordsProjectExecute(TOpenPatients& open, TTracingQuestions& ask);

// "Relocate Points / Curves": the selected points, in 20 passes, then the selected curves
// relocated onto the reference object by their definitions. One undo step.
void ActionDigCoordsRelocateOnObjExecute(TOpenPatients& open, TTracingQuestions& ask);

// Coordinates from the reference dataset (selected points and curves), from the
// template (all), or placed by thin-plate-spline warping from either.
void ActionGetCoordsExecute(TOpenPatients& open, TTracingQuestions& ask);
void ActionGetFromTypeExecute(TOpenPatients& open);
void ActionGetFromTypeTPSExecute(TOpenPatients& open, TTracingQuestions& ask);
// Places the missing coordinates of aRad by warping from aRefRad (null: the template's
// defaults); mode as TXRay::AutoDigitizeTPSWithCurves. Nothing for a null aRad.
void GetFromTypeTPS(TRadiograph* aRad, TRadiograph* aRefRad, uint8_t mode);

// The analysis chosen in the analysis selector becomes the current dataset's; analyses
// are switched on when hidden. Returns whether the analysis switch must be toggled.
bool AnalysisChosen(TOpenPatients& open, const std::string& analysisName);
