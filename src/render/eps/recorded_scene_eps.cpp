#include "render/eps/recorded_scene_eps.h"

#include <algorithm>
#include <cmath>

#include "render/eps/feedback_builder.h"
#include "render/eps/feedback_eps.h"
#include "render/recorder/draw_object.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

// Scene units each object lies nearer the viewer than the one recorded before it.
constexpr float kObjectBias = 0.05f;

// p placed by a row-vector transform (translation in elements 12..14); an unset
// transform (all zero) leaves it.
vector3 Placed(const vector3& p, const TMatrix4d& m)
{
  if (m[15] == 0) return p;
  vector3 q{};
  for (size_t c = 0; c < 3; ++c)
    q[c] = float(p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c]);
  return q;
}

vector3 Turned(const vector3& n, const TMatrix4d& m)
{
  if (m[15] == 0) return n;
  vector3 q{};
  for (size_t c = 0; c < 3; ++c) q[c] = float(n[0] * m[c] + n[1] * m[4 + c] + n[2] * m[8 + c]);
  return q;
}

vector4 ColorAt(const TV4Array& colors, int32_t i)
{
  return i >= 0 && size_t(i) < colors.size() ? colors[size_t(i)] : vector4{0, 0, 0, 1};
}

// bias: moves the object towards the viewer, so that of two coinciding objects the later
// one is painted over the earlier as the depth test (less or equal) shows it.
int32_t AppendObject(const TDrawObject& o, const vector3& eye, const vector3& bias,
                     TFeedbackBuilder& fb)
{
  int32_t added = 0;
  TMatrix4d m = o.transformMatrix;
  if (m[15] == 0) m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (size_t c = 0; c < 3; ++c) m[12 + c] += bias[c];
  for (size_t i = 1; i < o.linesArray.size(); ++i) {
    const vdLine& b = o.linesArray[i];
    if (!b.drawLine) continue;
    const vdLine& a = o.linesArray[i - 1];
    fb.Line(Placed(a.pt, m), ColorAt(o.colorsArray, a.color), Placed(b.pt, m),
            ColorAt(o.colorsArray, b.color));
    ++added;
  }
  if (o.HasTexture()) return added;
  const float el = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
  // A surface takes the object's last colour, as the 3D PDF's material does.
  const vector4 surface = o.LastColor();
  for (const vdFace& f : o.trisArray) {
    TV3Array corners;
    TV4Array colors;
    for (size_t c = 0; c < 3; ++c) {
      const int32_t k = f.pt[c];
      if (k < 0 || size_t(k) >= o.triPosAr.size()) break;
      corners.push_back(Placed(o.triPosAr[size_t(k)], m));
      vector4 color = surface;
      const int32_t n = f.normal[c];
      if (n >= 0 && size_t(n) < o.triNormAr.size() && el > 0) {
        const vector3 d = Turned(o.triNormAr[size_t(n)], m);
        const float dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (dl > 0) {
          const float facing =
              0.4f + 0.6f * std::fabs((d[0] * eye[0] + d[1] * eye[1] + d[2] * eye[2]) / (dl * el));
          for (size_t k3 = 0; k3 < 3; ++k3) color[k3] *= facing;
        }
      }
      colors.push_back(color);
    }
    if (corners.size() < 3) continue;
    fb.Polygon(corners, colors);
    ++added;
  }
  return added;
}

}  // namespace

int32_t AppendRecordedScene(const VDrawCanvas& canvas, const vector3& eye, TFeedbackBuilder& fb)
{
  int32_t added = 0;
  const float el = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
  const vector3 towards = el > 0 ? vector3{eye[0] / el, eye[1] / el, eye[2] / el} : vector3{};
  float order = 0;
  for (const auto& o : canvas.DrawObjects) {
    if (!o) continue;
    const vector3 bias{towards[0] * kObjectBias * order, towards[1] * kObjectBias * order,
                       towards[2] * kObjectBias * order};
    added += AppendObject(*o, eye, bias, fb);
    ++order;
  }
  return added;
}

void WriteRecordedEPS(TFeedbackBuilder& fb, const std::array<int32_t, 4>& viewport,
                      const vector3& background, const std::string& fileName)
{
  const std::array<int32_t, 4> savedViewport = EPSViewport;
  const vector3 savedBackground = EPSBackgroundColor;
  EPSViewport = viewport;
  EPSBackgroundColor = background;
  struct TRestore {
    std::array<int32_t, 4> viewport;
    vector3 background;
    ~TRestore()
    {
      EPSViewport = viewport;
      EPSBackgroundColor = background;
    }
  } restore{savedViewport, savedBackground};
  WriteFeedbackEPS(fb.Finish(), fileName);
}
