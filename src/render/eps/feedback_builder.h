#pragma once
// Builds the feedback token buffer of the EPS writer on the processor, in place
// of an OpenGL feedback pass (which a core-profile context does not offer):
// primitives given in object coordinates are mapped to window coordinates with
// the view's model-view and projection matrices and viewport (GLProject).

#include <array>
#include <string>
#include <vector>

#include "framework/vector_types.h"

class TFeedbackBuilder {
public:
  // viewport: x, y, width, height in window pixels.
  TFeedbackBuilder(const TMatrix4d& modelView, const TMatrix4d& projection,
                   const std::array<int32_t, 4>& viewport);

  // Colours are red, green, blue, alpha in 0..1.
  void Line(const vector3& p1, const vector4& c1, const vector3& p2, const vector4& c2);
  // At least three corners with one colour each; fewer are ignored.
  void Polygon(const TV3Array& corners, const TV4Array& colors);
  // A text label anchored at p (characters are written as single bytes).
  void Label(const vector3& p, const vector3& rgb, const std::string& text);

  // The tokens so far. Stores the viewport in EPSViewport when that was never set.
  const std::vector<float>& Finish();
  const std::vector<float>& Buffer() const { return buffer_; }

private:
  void Vertex(const vector3& p, const vector4& color);
  TMatrix4d modelView_;
  TMatrix4d projection_;
  std::array<int32_t, 4> viewport_;
  std::vector<float> buffer_;
};
