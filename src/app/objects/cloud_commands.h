#pragma once

#include <functional>
#include <string>

class TFileQuestions;
class TOpenPatients;
class TPointCloud;
class TQXPatient;

// The open dialog's offer of point-cloud files; the loader decides by the extension.
extern const char* const CloudOpenFilter;

// Reads a point-cloud file into a new cloud of the patient and selects it. A file that
// does not load leaves nothing behind: null.
TPointCloud* AddCloudFromFile(TOpenPatients& open, TQXPatient& patient,
                              const std::string& fileName);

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
