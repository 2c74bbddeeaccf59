#pragma once
// Recorder of 3D scenes for export. While vdRecording is on, the drawing code
// that supports export sends its geometry to vdCanvas as well as to OpenGL; the
// export then calls CloseAll and reads DrawObjects. Operations on primitives
// forward to the current object and do nothing when there is none.

#include <memory>
#include <string>
#include <vector>

#include "render/draw_pass.h"
#include "render/recorder/draw_object.h"

class VDrawCanvas {
public:
  VDrawCanvas();
  ~VDrawCanvas();
  VDrawCanvas(const VDrawCanvas&) = delete;
  VDrawCanvas& operator=(const VDrawCanvas&) = delete;

  // Closes the current object and opens a new one nested under the parent
  // object, starting with the last colour of the previous object.
  void AddObject(const std::string& aName, const TMatrix4d& aMatrix);
  // Closes the current object; none is current afterwards.
  void Close();
  // Closes, splits every object holding several kinds into one part per kind
  // (after it, the source left as their empty parent), drops empty objects that
  // parent nothing, and makes all names unique with "[n]".
  void CloseAll();
  // The current object becomes the parent of the objects added next / the
  // parent level goes back up one.
  void BeginChild();
  void EndChild();

  void BeginPoints();
  void BeginLines();
  void BeginLineStrip();
  void BeginLineLoop();
  void BeginTriangles();
  void BeginQuads();
  void Vertex(float x, float y, float z);
  void EndDraw();
  void Color(float r, float g, float b, float a);
  void ColorUB(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  void Normal(float x, float y, float z);
  void TextureVertex(float s, float t);
  void TriangleList(const TV3Array& positions, const TV3Array& normals, const TV2Array& texCoords,
                    const std::vector<vdFace>& faces);
  void TextureResource(const MemoryStream& aTex, vdTextureType aTexType, const vectori2& aTexDims);
  void AddLabel(const TColorStringArray& aCStringAr, const vector3& origin, const vector3& extents);

  TDrawObject* Current() const { return currentObj; }

  std::vector<std::unique_ptr<TDrawObject>> DrawObjects;

private:
  TDrawObject* currentObj = nullptr;
  TDrawObject* parentObj = nullptr;
};

// JPEG quality (1..100) and grey-scale switch of recorded image and mesh textures.
extern int32_t vdJPEGQuality;
extern bool vdJPEGGrayscale;
// Writing and up directions of recorded labels.
extern vector3 vdLabelXDir;
extern vector3 vdLabelYDir;

// Clears DrawPass.vdRecording and vdCanvas and sets the four settings above to
// their start values.
void InitSceneRecorder();
