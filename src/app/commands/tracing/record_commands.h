#pragma once

#include <cstdint>
#include <string>

class TCommandContext;
class TCommandRegistry;
class TOpenPatients;
class TPatientQuestions;
class TRadChild;
class TRadiograph;
class TRawImage;

// Commands on one record of a patient whatever its kind, and the removals batch
// processing runs on the current patient. Each leaves the refresh of the window to the
// caller.

// Closes the record: a modified dataset asks "Remove the dataset?", any other modified
// record shows the save prompt for it alone; No or Cancel keeps it. The current dataset
// and the references let go of it, a tracing alignment it is the image of is closed,
// its patient is marked changed and the record is freed. True when it was removed.
bool ObjectClose(TOpenPatients& open, TPatientQuestions& ask, TRadChild* aChild);

// Mirrors the record across the middle plane of its box along flipAxis (0 x, 1 y, any
// other value z), one undo step: a dataset the points of its selected areas (their box)
// or, without a selection, all its points; any other record as a whole (its bounding box
// in world coordinates). Nothing for a null record.
void ObjectFlip(TOpenPatients& open, TRadChild* aChild, int32_t flipAxis);
// Mirrors the image's pixels left to right (flipAxis 0) or top to bottom (any other
// value); its place is kept and no undo step is recorded.
void ImageFlipResample(TRawImage& image, int32_t flipAxis);

// The removals of the current patient's records (nothing without one). Each removed
// record is let go of as a closed one and marks its patient changed. They return how
// many records were removed.
// Every dataset but the first in record order.
int32_t RemoveDatasetsExceptFirst(TOpenPatients& open);
// Every record that is not a dataset.
int32_t RemoveObjectsExceptDatasets(TOpenPatients& open);
// Every dataset whose template is named otherwise than the reference dataset's
// (case counts); nothing without a reference dataset.
int32_t RemoveDatasetsOfOtherTemplates(TOpenPatients& open);

// The commands on the selected record whatever its kind ("Close", "In View",
// "Reference", "Warped by TPS", Mirror X/Y/Z, Flip X/Y of an image's pixels), the current patient's
// "In View" and the three removals of records batch processing offers.
void RegisterRecordCommands(TCommandRegistry& commands, TCommandContext& window);
