#pragma once
// Stack of 4x4 Double matrices that stands in for the fixed-function matrix
// stacks of old OpenGL. Row-vector convention (p' = p*M); every operation
// multiplies its matrix on the left of the top, so it applies to a point before
// the transforms already on the stack. No operation calls OpenGL.

#include <vector>

#include "framework/vector_types.h"

class T3DMatrixStack {
public:
  // Three slots, pointer 0, bottom = identity.
  T3DMatrixStack();

  // Pointer + 1; the new top is a copy of the element below. Grows by one slot
  // when the new index lies beyond the storage.
  void PushMatrix();
  // Pointer - 1; does nothing at the bottom.
  void PopMatrix();

  TMatrix4d GetMatrix() const;
  TMatrix4f GetMatrixf() const;

  void LoadIdentity();
  void LoadMatrix(const TMatrix4d& aM);
  // top := aM * top
  void MultMatrix(const TMatrix4d& aM);
  // top := O * top, O the matrix of glOrtho; equal bounds divide by zero.
  void Ortho(double left, double right, double bottom, double top, double nearVal, double farVal);
  // top := T(-eye) * R * top, R the look-at rotation (side column unnormalised).
  void LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
              double upX, double upY, double upZ);
  void Translate(double x, double y, double z);
  void Scale(double sx, double sy, double sz);
  // Rotation by angle degrees about (x, y, z), right-handed; a zero axis does nothing.
  void Rotate(double angle, double x, double y, double z);

  // Storage length (grows, never shrinks) and index of the top.
  size_t Capacity() const { return FStack.size(); }
  int32_t StackPointer() const { return FStackPointer; }

private:
  std::vector<TMatrix4d> FStack;
  int32_t FStackPointer = 0;
};

// The orientation part of the view (camera look-at without translation).
extern T3DMatrixStack* CameraStack;
// Viewing transform followed by the model transforms of the drawing code.
extern T3DMatrixStack* ModelViewStack;
// The projection transform.
extern T3DMatrixStack* ProjectionStack;
