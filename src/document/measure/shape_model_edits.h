#pragma once

#include "document/measure/shape_model.h"

class TEditedTemplate;

// The edits a user makes on the shapes (shape models) of a template; each marks the
// template d_ChangedPCA with the shape's name.

// The points the shape is built on, in order; its model data no longer apply.
void SetShapePoints(TEditedTemplate& t, TXRPCA& s, const std::vector<TXRayElement*>& points);
// Whether its data are 3D. False, marking nothing, when they already are as asked.
bool SetShapeDimensions(TEditedTemplate& t, TXRPCA& s, bool data3D);
// Notes that model data were read into the shape (or a read of them was tried).
void NoteShapeDataRead(TEditedTemplate& t, const TXRPCA& s);
