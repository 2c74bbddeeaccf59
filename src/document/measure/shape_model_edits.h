#pragma once

#include <cstdint>
#include <string>

#include "document/measure/shape_model.h"

class TEditedTemplate;

// The edits a user makes on the shapes (shape models) of a template; each marks the
// template d_ChangedPCA with the shape's name.

// The points the shape is built on, in order; its model data no longer apply.
void SetShapePoints(TEditedTemplate& t, TXRPCA& s, const std::vector<TXRayElement*>& points);
// Whether its data are 3D. False, marking nothing, when they already are as asked.
bool SetShapeDimensions(TEditedTemplate& t, TXRPCA& s, bool data3D);
// Reads the shape's model from a results file (LoadDataFromFileExtended, the model part
// only) and answers its result bits; a file that cannot be read is a failed model, the
// shape left as it was, and so is a text that lacks a section of the model (the shape
// then holds no valid model). Marks the template whatever the outcome.
int32_t ReadShapeModel(TEditedTemplate& t, TXRPCA& s, const std::string& fileName);
