#pragma once

#include <cstdint>
#include <string>

#include "framework/shared_records.h"

class TMeshSurface;
class TRawImage;
class TOpenPatients;
class TQXPatient;

// The colour new meshes and point clouds are offered next steps through the six colours
// of new objects (DefaultObjectColors): the index moves on, after 5 back to 0, and the
// colour at the new index is returned.
tagRGBTRIPLE NextCreationColor();
// The colour offered now.
tagRGBTRIPLE CreationColor();

// "Create Shape": a new mesh of the patient named `name`, coloured `colour`, holding the
// primitive of shapeType (0 cube, 1 to 3 spheres of 80, 320, 1280 triangles, 4 torus),
// selected; the offered colour moves on. Null, nothing added, when it could not be built.
TMeshSurface* CreateShapeMesh(TOpenPatients& open, TQXPatient& patient, const std::string& name,
                              tagRGBTRIPLE colour, int32_t shapeType);

// "Create Mesh from Image": a new mesh of the patient named `name`, coloured `colour`,
// the height field of image's display picture (grey lifts the surface) at the image's
// pixel sizes, not placed by the image's matrix; selected, the offered colour moves on.
// Null, nothing added, for an image without pixels or pixel size.
TMeshSurface* CreateMeshFromImage(TOpenPatients& open, TQXPatient& patient, const TRawImage& image,
                                  const std::string& name, tagRGBTRIPLE colour);
