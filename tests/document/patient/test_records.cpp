/*
 * Makes mesh and image test records creatable by type name.
 */
#include "test_records.h"

#include "document/patient/record_types.h"

void RegisterTestRecordTypes()
{
  RegisterPatientRecordType("Mesh", &NewRecord<TTestMesh>);
  RegisterPatientRecordType("Image", &NewRecord<TTestImage>);
}
