#include "document/measure/shape_model_edits.h"

#include <exception>

#include "document/elements/edited_template.h"
#include "document/measure/shape_model_import.h"

void SetShapePoints(TEditedTemplate& t, TXRPCA& s, const std::vector<TXRayElement*>& points)
{
  s.SetDataValid(false);
  s.points = points;
  t.MarkEdited(d_ChangedPCA, s.name);
}

bool SetShapeDimensions(TEditedTemplate& t, TXRPCA& s, bool data3D)
{
  if (s.data3D == data3D) return false;
  s.data3D = data3D;
  t.MarkEdited(d_ChangedPCA, s.name);
  return true;
}

int32_t ReadShapeModel(TEditedTemplate& t, TXRPCA& s, const std::string& fileName)
{
  T2DRealArray scores;
  T1DIntegerArray groups;
  T1DStringVector names;
  T1DSingleVector x;
  int32_t result = kShapeImportModelFailed;
  try {
    result = LoadDataFromFileExtended(s, fileName, scores, groups, names, x, false);
  } catch (const std::exception&) {
    // A file that cannot be read leaves the model as it was: reported as a failed load.
  }
  // A text without every section of the model reads without error but holds no model.
  if (!s.dataValid()) result |= kShapeImportModelFailed;
  t.MarkEdited(d_ChangedPCA, s.name);
  return result;
}
