// Flat-shaded primitives against a picture rasterised analytically by
// tests/tools/render_prims_reference.py.

#include "primitive_test_fixture.h"
#include "render/draw_color.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/primitives/round_shapes.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "render/render_foundation.h"

namespace {

using ReferenceImages = PrimitiveTest;

TEST_F(ReferenceImages, FlatShapesMatchTheirExactOutlines)
{
  {
    TDrawPassScope pass;
    // Lighting would shade the colours away from the plain ones in the picture.
    pass->ShadingMode = 1;
    SphereQuality = 3;
    SetCurrentColor4f(1, 0, 0, 1);
    GLDrawBox(40, 64, 0, 20, 30, 5);
    SetCurrentColor4f(0, 1, 0, 1);
    GLDrawSphere(110, 64, 0, 30);
    SetCurrentColor4f(0, 0, 1, 1);
    GLDrawTetra(180, 40, 0, 15);
    SetCurrentColor4f(1, 1, 0, 1);
    // GLDrawArc takes no centre, so the matrix places it at (210, 90).
    ModelViewStack->Translate(210, 90, 0);
    GLDrawArc(20, 35, 30, 120, false);
    // Without this reset the thick line would be moved by (210, 90) too.
    ModelViewStack->LoadIdentity();
    SetCurrentColor4f(1, 1, 1, 1);
    GLDrawThickLine2D(20, 110, 120, 120, 6);
  }
  // The comparison uses the last frame read, so Read has to come after all the drawing.
  Read();
  ExpectMatchesReference("flat_shapes");
}

}  // namespace
