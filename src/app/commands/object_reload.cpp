/*
 * Loads the selected record again from its file and then refreshes the window. The checks that can
 * stop the reload come first, so the record is not loaded into until its file has been found.
 * Images go through LoadRawImageFromFile, and other kinds go to the caller's reloadRecord.
 */
#include "app/commands/object_reload.h"

#include "app/commands/file_questions.h"
#include "app/commands/image_open.h"
#include "app/commands/linked_files.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "image/record/raw_image.h"

uint8_t ObjTransformMode = 0;
bool ObjTransformIntegrate = true;

bool ActionObjectReloadExecute(TOpenPatients& open, TFileQuestions& ask,
                               const std::function<bool(TRadChild&)>& reloadRecord)
{
  TQXPatient* patient = open.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  if (!record) return false;
  if (record->fileName.empty()) {
    ask.Message("No file name. Close object and re-open it.", "", true);
    return false;
  }
  // The file dialog opens where the last one of the record's kind was left.
  TOpenFolders& folders = open.OpenFolders;
  std::string& dialogFolder = record->IsImageRecord()             ? folders.images
                              : record->XMLTypeName() == "Volume" ? folders.volumes
                                                                  : folders.meshes;
  if (!CheckGetLinkedFileName(*record, ask, dialogFolder)) {
    ask.Message("File could not be found.", "", true);
    return false;
  }
  bool loaded = false;
  if (auto* image = dynamic_cast<TRawImage*>(record)) {
    // A reload never takes the file's patient data; the setting comes back however the
    // load ends.
    struct TKeepSetting {
      // Read when keep is constructed, which has to happen before the setting is put to 0 below;
      // otherwise 0 would be what the destructor restores.
      int32_t saved = GeneralSettings.dicomPatientData;
      ~TKeepSetting() { GeneralSettings.dicomPatientData = saved; }
    } keep;
    GeneralSettings.dicomPatientData = 0;
    loaded = LoadRawImageFromFile(open.ImageReaders, *image, &ask);
  } else {
    loaded = reloadRecord(*record);
  }
  // The steps from here on run after a failed load too, so the display matches whatever the record
  // now holds. Only the result tells the caller which it was.
  record->ClipReset(0);
  MainServices().UpdateIconArea();
  MainServices().UpdateActionsAndMenus();
  MainServices().DrawDisplay();
  return loaded;
}
