#include "render/recorder/vdraw_canvas.h"

#include <algorithm>
#include <string>

int32_t vdJPEGQuality = 50;
bool vdJPEGGrayscale = false;
vector3 vdLabelXDir{1, 0, 0};
vector3 vdLabelYDir{0, 1, 0};

void InitSceneRecorder()
{
  DrawPass.vdCanvas = nullptr;
  DrawPass.vdRecording = false;
  vdJPEGQuality = 50;
  vdJPEGGrayscale = false;
  vdLabelXDir = {1, 0, 0};
  vdLabelYDir = {0, 1, 0};
}

VDrawCanvas::VDrawCanvas() = default;
VDrawCanvas::~VDrawCanvas() = default;

void VDrawCanvas::AddObject(const std::string& aName, const TMatrix4d& aMatrix)
{
  Close();
  auto object = std::make_unique<TDrawObject>();
  object->parent = parentObj;
  object->name = aName;
  const vector4 first = DrawObjects.empty() ? vector4{0, 0, 0, 1} : DrawObjects.back()->LastColor();
  object->Color(first[0], first[1], first[2], first[3]);
  object->transformMatrix = aMatrix;
  currentObj = object.get();
  DrawObjects.push_back(std::move(object));
}

void VDrawCanvas::Close()
{
  if (currentObj) currentObj->Close();
  currentObj = nullptr;
}

void VDrawCanvas::BeginChild()
{
  if (currentObj) parentObj = currentObj;
}

void VDrawCanvas::EndChild()
{
  if (parentObj) parentObj = parentObj->parent;
}

namespace {

// Split: every object holding several kinds is followed by one part per kind.
void SplitObjects(std::vector<std::unique_ptr<TDrawObject>>& objects)
{
  std::vector<std::unique_ptr<TDrawObject>> result;
  result.reserve(objects.size());
  for (std::unique_ptr<TDrawObject>& object : objects) {
    TDrawObject& source = *object;
    result.push_back(std::move(object));
    if (source.NumOfChildren() <= 1) continue;
    for (int32_t kind = 0; kind < 3; ++kind) {
      if (!source.SubObjExists(kind)) continue;
      auto part = std::make_unique<TDrawObject>();
      part->TransferFrom(source, kind);
      result.push_back(std::move(part));
    }
    source.EmptyObject();
  }
  objects = std::move(result);
}

// Prune: empty objects that no later object names as parent, until none is left.
void PruneObjects(std::vector<std::unique_ptr<TDrawObject>>& objects)
{
  bool removed = true;
  while (removed) {
    removed = false;
    for (size_t i = 0; i < objects.size(); ++i) {
      if (!objects[i] || !objects[i]->Empty()) continue;
      const TDrawObject* candidate = objects[i].get();
      const bool isParent =
          std::any_of(objects.begin() + std::ptrdiff_t(i) + 1, objects.end(),
                      [&](const auto& later) { return later && later->parent == candidate; });
      if (isParent) continue;
      objects[i].reset();
      removed = true;
    }
  }
  std::erase(objects, nullptr);
}

bool NameTaken(const std::vector<std::unique_ptr<TDrawObject>>& objects, const std::string& name,
               size_t before)
{
  return std::any_of(objects.begin(), objects.begin() + std::ptrdiff_t(before),
                     [&](const auto& o) { return o->name == name; });
}

void MakeNamesUnique(std::vector<std::unique_ptr<TDrawObject>>& objects)
{
  for (size_t i = 1; i < objects.size(); ++i) {
    if (!NameTaken(objects, objects[i]->name, i)) continue;
    const std::string base = objects[i]->name;
    for (int32_t n = 2;; ++n) {
      const std::string candidate = base + "[" + std::to_string(n) + "]";
      if (!NameTaken(objects, candidate, objects.size())) {
        objects[i]->name = candidate;
        break;
      }
    }
  }
}

}  // namespace

void VDrawCanvas::CloseAll()
{
  Close();
  parentObj = nullptr;
  SplitObjects(DrawObjects);
  PruneObjects(DrawObjects);
  MakeNamesUnique(DrawObjects);
}

#define FORWARD(call) \
  if (currentObj) currentObj->call

void VDrawCanvas::BeginPoints()
{
  FORWARD(BeginPoints());
}
void VDrawCanvas::BeginLines()
{
  FORWARD(BeginLines());
}
void VDrawCanvas::BeginLineStrip()
{
  FORWARD(BeginLineStrip());
}
void VDrawCanvas::BeginLineLoop()
{
  FORWARD(BeginLineLoop());
}
void VDrawCanvas::BeginTriangles()
{
  FORWARD(BeginTriangles());
}
void VDrawCanvas::BeginQuads()
{
  FORWARD(BeginQuads());
}
void VDrawCanvas::Vertex(float x, float y, float z)
{
  FORWARD(Vertex(x, y, z));
}
void VDrawCanvas::EndDraw()
{
  FORWARD(EndDraw());
}
void VDrawCanvas::Color(float r, float g, float b, float a)
{
  FORWARD(Color(r, g, b, a));
}
void VDrawCanvas::ColorUB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
  FORWARD(Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f));
}
void VDrawCanvas::Normal(float x, float y, float z)
{
  FORWARD(Normal(x, y, z));
}
void VDrawCanvas::TextureVertex(float s, float t)
{
  FORWARD(TextureVertex(s, t));
}
void VDrawCanvas::TriangleList(const TV3Array& positions, const TV3Array& normals,
                               const TV2Array& texCoords, const std::vector<vdFace>& faces)
{
  FORWARD(TriangleList(positions, normals, texCoords, faces));
}
void VDrawCanvas::TextureResource(const MemoryStream& aTex, vdTextureType aTexType,
                                  const vectori2& aTexDims)
{
  FORWARD(Texture(aTex, aTexType, aTexDims));
}
void VDrawCanvas::AddLabel(const TColorStringArray& aCStringAr, const vector3& origin,
                           const vector3& extents)
{
  FORWARD(AddLabel(aCStringAr, origin, extents));
}

#undef FORWARD
