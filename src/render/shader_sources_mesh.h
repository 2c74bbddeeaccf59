#pragma once
// Texts of the mesh shading program and its shadow-map vertex stage, assembled
// with the gamma choice of ShaderGammaCorrection (LF line ends).

#include <cstdint>
#include <string>

// The integer uniforms of the mesh program that choose its branches. A software
// rasteriser runs every branch of a shader for every fragment, taken or not; a program
// with the switches fixed as constants keeps only the taken branches and draws the same
// picture for a fraction of the work.
struct TMeshShaderSwitches {
  int32_t shadowMethod = 0;  // 1 basic, 2 bilinear, 3 filtered; any other value none
  bool isTransparent = false;
  bool applyTex = false;
  bool applyAlphaTex = false;
  bool applyAO = false;
  bool applyVertexCols = false;
  bool applyBC = false;
  bool vertexMode = false;
  // Fragments can be discarded by the clip box (narrower than the mesh) or by a
  // selection group drawn in a colour of alpha 0. The program reading its switches as
  // uniforms always tests both; without either, a fixed program discards nothing of
  // the surface and depth can be tested before shading.
  bool clipBox = true;
  bool hiddenGroups = true;
  // Drawn through shared vertices: the face normal comes from the plane of the pixels'
  // positions rather than from the corners (only in a fixed program).
  bool sharedVertices = false;
  // The shadow method as the fixed program has it: 0 for none.
  int32_t ShadowTest() const { return shadowMethod >= 1 && shadowMethod <= 3 ? shadowMethod : 0; }
  // Equal for switches that draw alike, distinct otherwise.
  uint32_t Key() const;
};

std::string MeshVertexSource();
// The vertex stage of the program with sharedVertices: no face normal of the corners.
std::string MeshSharedVertexSource();
// With the switches as uniforms, or fixed to those given.
std::string MeshFragmentSource(const TMeshShaderSwitches* fixed = nullptr);
std::string MeshShadowVertexSource();
// The depth (and depth moments) of the shadow map, with or without the clip-box test.
std::string MeshShadowFragmentSource(bool clipBox);
