#pragma once

#include <string>

// Writes the vertex and fragment source of every shader program to `folder` as
// "Shader<n>.vert" and "Shader<n>.frag" (n = the program's index), each the source text
// followed by one CR LF, replacing files of those names. Stops at the first file that
// cannot be written, keeping those written before, and answers its error; empty when
// all were written.
std::string ExportShaders(const std::string& folder);
