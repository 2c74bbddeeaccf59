#pragma once

#include <string>

class TOpenPatients;
class TRadiograph;
class TTracingQuestions;

// Registers every visible dataset of the visible patients (not hidden, not the current,
// not being digitized) on the current dataset by the current template's superimposition
// of that name; a dataset locked to another tracing, or whose points do not allow it, is
// skipped with a console warning. Invalid reference points on the current dataset: a
// message box and nothing moves. An unknown name does nothing.
void SuperimposeOnCurrentDataset(TOpenPatients& open, TTracingQuestions& ask,
                                 const std::string& supimpName);
// The same for the datasets of the current patient (visible or not) on the reference
// dataset, by its template's first superimposition; messages go to the console only.
void SuperimposeOnReference(TOpenPatients& open);

// Applies the orientation of that name (empty: the last of the template that is not
// "<Align to Image>") to the tracing. An unknown name or invalid points post a console
// error; invalid points also show a message box unless silent.
void Orientate(TOpenPatients& open, TTracingQuestions& ask, TRadiograph* aRad,
               std::string aOrientName, bool silent);
// "Orientate...": the user picks one of the current template's orientations.
void OrientateSelect(TOpenPatients& open, TTracingQuestions& ask);
// "Orientate All": every tracing of the current patient, in order.
void OrientateAllDatasets(TOpenPatients& open, TTracingQuestions& ask);
// After a template is opened as a dataset: its first orientation, silently and without
// the soft-tissue movements; nothing when it cannot be applied.
void OrientateCurrent(TOpenPatients& open);
