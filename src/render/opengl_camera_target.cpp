// Axes and target marker of the camera.

#include "math/geometry/matrix_ops.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"

int32_t AxesStyle = 0;
int32_t AxesColorStyle = 0;
tagRGBTRIPLE AxesColor{};
bool DrawTargetBox = true;
bool AxesIntegrated = true;

namespace {

constexpr float kUnitColors[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// RecordAxisColor makes the same choice for the recorder, so the two must change together.
void SetAxisColor(int axis)
{
  if (AxesColorStyle == 0)
    SetCurrentColor4f(kUnitColors[axis][0], kUnitColors[axis][1], kUnitColors[axis][2], 1);
  else
    SetCurrentColor4ub(AxesColor.rgbtRed, AxesColor.rgbtGreen, AxesColor.rgbtBlue, 255);
}

void RecordAxisColor(int axis)
{
  if (AxesColorStyle == 0)
    DrawPass.vdCanvas->Color(kUnitColors[axis][0], kUnitColors[axis][1], kUnitColors[axis][2], 1);
  else
    DrawPass.vdCanvas->ColorUB(AxesColor.rgbtRed, AxesColor.rgbtGreen, AxesColor.rgbtBlue, 255);
}

// End points of axis i for style 0 (origin to 2000) or 1 (-2000 to 2000).
void AxisEnds(int axis, vector3& from, vector3& to)
{
  from = {0, 0, 0};
  to = {0, 0, 0};
  to[axis] = 2000;
  if (AxesStyle == 1) from[axis] = -2000;
}

}  // namespace

// Draws the axes in world coordinates, then a cross and two boxes around the target, and repeats
// the lines on the canvas when one is recording.
void TOpenGlCamera::DrawTarget()
{
  const bool recording = DrawPass.vdRecording && DrawPass.vdCanvas;
  // Without integration the axes pass every depth test and write no depth, so they cover what is
  // already drawn and hide nothing drawn later. Both settings are put back after the loop.
  if (!AxesIntegrated) {
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
  }
  if (AxesStyle == 0 || AxesStyle == 1)
    for (int axis = 0; axis < 3; ++axis) {
      vector3 from, to;
      AxisEnds(axis, from, to);
      SetAxisColor(axis);
      GLDrawArrowLine3D(from[0], from[1], from[2], to[0], to[1], to[2],
                        AxesStyle == 0 ? 100.0f : 0.0f, cameraPos.eye, false);
    }
  if (!AxesIntegrated) {
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
  }
  if (recording) {
    // Added even when AxesStyle selects no axes; the object then has no vertices. The identity
    // fits because the end points are world coordinates.
    DrawPass.vdCanvas->AddObject("Axes", MatrixIdentity4x4D());
    DrawPass.vdCanvas->BeginLines();
    if (AxesStyle == 0 || AxesStyle == 1)
      for (int axis = 0; axis < 3; ++axis) {
        vector3 from, to;
        AxisEnds(axis, from, to);
        RecordAxisColor(axis);
        DrawPass.vdCanvas->Vertex(from[0], from[1], from[2]);
        DrawPass.vdCanvas->Vertex(to[0], to[1], to[2]);
      }
    DrawPass.vdCanvas->EndDraw();
    DrawPass.vdCanvas->Close();
  }
  if (!DrawTargetBox) return;
  const vector3& pos = cameraPos.pos;
  // Each path from here on reaches PopMatrix; until then coordinates are relative to the target.
  ModelViewStack->PushMatrix();
  ModelViewStack->Translate(pos[0], pos[1], pos[2]);
  const TV3Array ends{{-100, 0, 0}, {100, 0, 0},  {0, -100, 0},
                      {0, 100, 0},  {0, 0, -100}, {0, 0, 100}};
  // One colour per entry of ends, so two per axis. AxesColor fills them all and is replaced when
  // the colour style is 0.
  TV4ByteArray colors(6, v4Byte{AxesColor.rgbtRed, AxesColor.rgbtGreen, AxesColor.rgbtBlue, 255});
  if (AxesColorStyle == 0)
    colors = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255},
              {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
  GLDrawColoredVertices(GL_LINES, ends, colors);
  if (recording) {
    TMatrix4d translation = MatrixIdentity4x4D();
    // Elements 12 to 14 are the translation row of the row-vector convention, which puts the
    // recorded cross where Translate puts the drawn one.
    translation[12] = pos[0];
    translation[13] = pos[1];
    translation[14] = pos[2];
    DrawPass.vdCanvas->AddObject("Camera Target", translation);
    DrawPass.vdCanvas->BeginLines();
    for (int axis = 0; axis < 3; ++axis) {
      DrawPass.vdCanvas->Color(kUnitColors[axis][0], kUnitColors[axis][1], kUnitColors[axis][2], 1);
      // Axis i owns ends 2i and 2i + 1: axis 1 runs from (0, -100, 0) to (0, 100, 0).
      DrawPass.vdCanvas->Vertex(ends[2 * axis][0], ends[2 * axis][1], ends[2 * axis][2]);
      DrawPass.vdCanvas->Vertex(ends[2 * axis + 1][0], ends[2 * axis + 1][1],
                                ends[2 * axis + 1][2]);
    }
    DrawPass.vdCanvas->EndDraw();
    // The object stays open during both GLDrawWireBox calls below and is closed only after them,
    // with their orange already set on the canvas.
    DrawPass.vdCanvas->Color(1, 0.5f, 0, 1);
  }
  SetCurrentColor4f(1, 0.5f, 0, 1);
  GLDrawWireBox(0, 0, 0, TargetBoxSize, TargetBoxSize, TargetBoxSize);
  GLDrawWireBox(0, 0, 0, TargetBoxSize / 10.0f, TargetBoxSize / 10.0f, TargetBoxSize / 10.0f);
  if (recording) DrawPass.vdCanvas->Close();
  ModelViewStack->PopMatrix();
}
