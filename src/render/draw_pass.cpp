/*
 * Holds the shared draw pass; a scope's end restores all but ShapeCount.
 */
#include "render/draw_pass.h"

TDrawPass DrawPass;

TDrawPassScope::~TDrawPassScope()
{
  saved_.ShapeCount = DrawPass.ShapeCount;
  DrawPass = saved_;
}
