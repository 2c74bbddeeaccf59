#pragma once

#include <string>

// Writes the vertex and fragment source of every shader program to `folder` as
// "Shader<n>.vert" and "Shader<n>.frag": n = 0..17 the programs of the rendering
// foundation, then n = 18..24 the seven programs of the volume renderer. Each file holds
// the source text followed by one CR LF and replaces a file of that name. Stops at the
// first file that cannot be written, keeping those written before, and answers its error;
// empty when all were written.
std::string ExportShaders(const std::string& folder);
