#pragma once

#include <functional>
#include <string>

#include "framework/shared_records.h"

class TFileQuestions;
class TOpenPatients;
class TPointCloud;
class TQXPatient;
class TRadChild;
class TStatus;

// The open dialog's offer of point-cloud files; the loader decides by the extension.
extern const char* const CloudOpenFilter;

// Reads a point-cloud file into a new cloud of the patient under the cancel window and
// selects it. A file that does not load (why says what was wrong), or whose load the user
// stopped (stopped), leaves nothing behind: null.
TPointCloud* AddCloudFromFile(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                              bool& stopped, TStatus& why);

// "Open Point Cloud...": one file chosen (the dialog starts where meshes are opened from),
// a patient made first when none is current (newPatient; false when it made none), the
// file read into a new selected cloud and reported on the console, a failure too. False
// when cancelled or not loaded.
bool OpenPointCloud(TOpenPatients& open, TFileQuestions& ask,
                    const std::function<bool()>& newPatient);

// "Crop": after the user agrees, keeps the points inside the clip box and reports the
// counts before and after. False when declined.
bool CropPointCloud(TPointCloud& cloud, TFileQuestions& ask);

// The cloud's points through their matrix into the cloud itself, the matrix then the
// identity; its file needs saving.
void FreezeCloudTransform(TPointCloud& cloud);

// Tells on the console why the cloud's last construction or append stopped short, when
// it did (the cloud keeps the points made until then).
void ReportCloudBuild(const TPointCloud& cloud);

// "Create Point Cloud": a new cloud of the patient named `name` and coloured `colour`
// from a volume (threshold 0 or 1: one point per boundary cell at the primary or
// secondary threshold; 2: one point per labelled voxel), from a mesh (one point per
// vertex, taking its threshold) or from a dataset (one point per digitized landmark of
// its selection, areas' landmarks included, taken after the dataset's coordinates went to
// its template), placed as its source and selected; the offered colour moves on. A
// construction that yields no point leaves an empty cloud. Null, nothing added, for a
// source of another kind. A construction that stops short is told (ReportCloudBuild).
TPointCloud* CreateCloudFrom(TOpenPatients& open, TQXPatient& patient, TRadChild& source,
                             int32_t threshold, const std::string& name, tagRGBTRIPLE colour);
