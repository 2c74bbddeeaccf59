/*
 * Appends lines, polygons and labels to one float buffer in the token layout that the EPS writer
 * parses. Line and Polygon write their token and then send the corners through Vertex, which
 * projects them; Label projects its anchor itself because its values travel as pass-through pairs.
 * Finish hands out the buffer by reference, so later additions change what the caller sees.
 */
#include "render/eps/feedback_builder.h"

#include "render/eps/feedback_eps.h"
#include "render/gl_projection.h"

TFeedbackBuilder::TFeedbackBuilder(const TMatrix4d& modelView, const TMatrix4d& projection,
                                   const std::array<int32_t, 4>& viewport)
    : modelView_(modelView), projection_(projection), viewport_(viewport)
{}

void TFeedbackBuilder::Vertex(const vector3& p, const vector4& color)
{
  double x = 0, y = 0, z = 0;
  GLProject(p[0], p[1], p[2], modelView_, projection_, viewport_, x, y, z);
  buffer_.insert(buffer_.end(),
                 {float(x), float(y), float(z), color[0], color[1], color[2], color[3]});
}

void TFeedbackBuilder::Line(const vector3& p1, const vector4& c1, const vector3& p2,
                            const vector4& c2)
{
  buffer_.push_back(float(FB_Line));
  Vertex(p1, c1);
  Vertex(p2, c2);
}

void TFeedbackBuilder::Polygon(const TV3Array& corners, const TV4Array& colors)
{
  // Checked before the first push, so a rejected polygon leaves no half-written token behind.
  if (corners.size() < 3 || colors.size() < corners.size()) return;
  buffer_.push_back(float(FB_Polygon));
  buffer_.push_back(float(corners.size()));
  for (size_t k = 0; k < corners.size(); ++k) Vertex(corners[k], colors[k]);
}

void TFeedbackBuilder::Label(const vector3& p, const vector3& rgb, const std::string& text)
{
  double x = 0, y = 0, z = 0;
  GLProject(p[0], p[1], p[2], modelView_, projection_, viewport_, x, y, z);
  buffer_.insert(buffer_.end(), {float(FB_PassThrough), float(FB_LabelMarker)});
  for (double value : {x, y, z, double(rgb[0]), double(rgb[1]), double(rgb[2])})
    buffer_.insert(buffer_.end(), {float(FB_PassThrough), float(value)});
  // A zero character would end the label early, since 0 is its terminator.
  for (char c : text)
    if (c != 0) buffer_.insert(buffer_.end(), {float(FB_PassThrough), float(uint8_t(c))});
  buffer_.insert(buffer_.end(), {float(FB_PassThrough), 0.0f});
}

const std::vector<float>& TFeedbackBuilder::Finish()
{
  if (EPSViewport == std::array<int32_t, 4>{0, 0, 0, 0}) EPSViewport = viewport_;
  return buffer_;
}
