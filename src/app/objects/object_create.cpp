/*
 * Adds new meshes to a patient, built from a primitive or from an image, and steps the colour
 * offered for new objects. Both creators add the record first, fill it, and delete it again on
 * failure; only success moves DefaultObjectColorIndex on and selects the mesh.
 */
#include "app/objects/object_create.h"

#include <algorithm>

#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

tagRGBTRIPLE CreationColor()
{
  // The clamp keeps the lookup within entries 0 to 5 even if the stored index is out of range; the
  // index itself is not changed.
  return DefaultObjectColors[size_t(std::clamp(DefaultObjectColorIndex, 0, 5))];
}

tagRGBTRIPLE NextCreationColor()
{
  DefaultObjectColorIndex = DefaultObjectColorIndex >= 5 ? 0 : DefaultObjectColorIndex + 1;
  return CreationColor();
}

TMeshSurface* CreateShapeMesh(TOpenPatients& open, TQXPatient& patient, const std::string& name,
                              tagRGBTRIPLE colour, int32_t shapeType)
{
  auto* mesh = static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  mesh->name = name;
  mesh->SetColor(colour);
  if (!mesh->CreateShape(shapeType)) {
    patient.DeleteChildbyRef(mesh);
    return nullptr;
  }
  NextCreationColor();
  open.SetSelected(&patient, mesh);
  return mesh;
}

TMeshSurface* CreateMeshFromImage(TOpenPatients& open, TQXPatient& patient, const TRawImage& image,
                                  const std::string& name, tagRGBTRIPLE colour)
{
  auto* mesh = static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  mesh->name = name;
  mesh->SetColor(colour);
  const vector3 size = image.PixelSize();
  // Zero means success here, unlike the bool of CreateShape.
  if (mesh->CreateFromBitmap(image.RI_bitmap, size[0], size[1]) != 0) {
    patient.DeleteChildbyRef(mesh);
    return nullptr;
  }
  NextCreationColor();
  open.SetSelected(&patient, mesh);
  return mesh;
}
