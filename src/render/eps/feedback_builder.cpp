#include "render/eps/feedback_builder.h"

#include "math/geometry/matrix_ops.h"
#include "render/eps/feedback_eps.h"
#include "render/gl_projection.h"
#include "render/recorder/vdraw_canvas.h"

TFeedbackBuilder::TFeedbackBuilder(const TMatrix4d& modelView, const TMatrix4d& projection,
                                   const std::array<int32_t, 4>& viewport)
    : modelView_(modelView), projection_(projection), viewport_(viewport)
{}

void TFeedbackBuilder::Vertex(const vector3& p, const vector4& color, const TMatrix4d& model)
{
  double x = 0, y = 0, z = 0;
  GLProject(p[0], p[1], p[2], model, projection_, viewport_, x, y, z);
  buffer_.insert(buffer_.end(),
                 {float(x), float(y), float(z), color[0], color[1], color[2], color[3]});
}

void TFeedbackBuilder::Point(const vector3& p, const vector4& color)
{
  buffer_.push_back(float(FB_Point));
  Vertex(p, color, modelView_);
}

void TFeedbackBuilder::Line(const vector3& p1, const vector4& c1, const vector3& p2,
                            const vector4& c2)
{
  buffer_.push_back(float(FB_Line));
  Vertex(p1, c1, modelView_);
  Vertex(p2, c2, modelView_);
}

void TFeedbackBuilder::Polygon(const TV3Array& corners, const TV4Array& colors)
{
  if (corners.size() < 3 || colors.size() < corners.size()) return;
  buffer_.push_back(float(FB_Polygon));
  buffer_.push_back(float(corners.size()));
  for (size_t k = 0; k < corners.size(); ++k) Vertex(corners[k], colors[k], modelView_);
}

void TFeedbackBuilder::Label(const vector3& p, const vector3& rgb, const std::string& text)
{
  double x = 0, y = 0, z = 0;
  GLProject(p[0], p[1], p[2], modelView_, projection_, viewport_, x, y, z);
  buffer_.insert(buffer_.end(), {float(FB_PassThrough), float(FB_LabelMarker)});
  for (double value : {x, y, z, double(rgb[0]), double(rgb[1]), double(rgb[2])})
    buffer_.insert(buffer_.end(), {float(FB_PassThrough), float(value)});
  for (char c : text)
    if (c != 0) buffer_.insert(buffer_.end(), {float(FB_PassThrough), float(uint8_t(c))});
  buffer_.insert(buffer_.end(), {float(FB_PassThrough), 0.0f});
}

void TFeedbackBuilder::Polyline(const TV3Array& points, const TV4Array& colors)
{
  if (colors.size() < points.size()) return;
  buffer_.insert(buffer_.end(), {float(FB_PassThrough), float(FB_PolylineMarker)});
  for (size_t k = 0; k < points.size(); ++k) {
    buffer_.push_back(float(FB_Point));
    Vertex(points[k], colors[k], modelView_);
  }
  buffer_.insert(buffer_.end(), {float(FB_PassThrough), 0.0f});
}

void TFeedbackBuilder::AddRecordedScene(const VDrawCanvas& canvas)
{
  for (const auto& object : canvas.DrawObjects) {
    const TDrawObject& o = *object;
    const TMatrix4d model = MatrixMultiply4x4D(o.transformMatrix, modelView_);
    auto colour = [&](int32_t index, const TV4Array& table) {
      return index >= 0 && size_t(index) < table.size() ? table[size_t(index)]
                                                        : vector4{0, 0, 0, 1};
    };
    for (int32_t k = 0; k < o.ptN; ++k) {
      buffer_.push_back(float(FB_Point));
      Vertex(o.pointsArray[size_t(k)].pt, colour(o.pointsArray[size_t(k)].color, o.colorsArray),
             model);
    }
    for (int32_t k = 1; k < o.lnNPos; ++k) {
      const vdLine &a = o.linesArray[size_t(k - 1)], &b = o.linesArray[size_t(k)];
      if (!b.drawLine) continue;
      buffer_.push_back(float(FB_Line));
      Vertex(a.pt, colour(a.color, o.colorsArray), model);
      Vertex(b.pt, colour(b.color, o.colorsArray), model);
    }
    if (o.HasTexture()) continue;  // images and labels have no flat-colour form
    const TV4Array& faceColours = o.triColorAr.empty() ? o.colorsArray : o.triColorAr;
    for (int32_t k = 0; k < o.trN; ++k) {
      const vdFace& f = o.trisArray[size_t(k)];
      buffer_.insert(buffer_.end(), {float(FB_Polygon), 3.0f});
      for (size_t c = 0; c < 3; ++c)
        Vertex(o.triPosAr.at(size_t(f.pt[c])), colour(f.color[c], faceColours), model);
    }
  }
}

const std::vector<float>& TFeedbackBuilder::Finish()
{
  if (EPSViewport == std::array<int32_t, 4>{0, 0, 0, 0}) EPSViewport = viewport_;
  return buffer_;
}
