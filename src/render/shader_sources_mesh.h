#pragma once
// Texts of the mesh shading program and its shadow-map vertex stage, assembled
// with the gamma choice of ShaderGammaCorrection (LF line ends).

#include <string>

std::string MeshVertexSource();
std::string MeshFragmentSource();
std::string MeshShadowVertexSource();
