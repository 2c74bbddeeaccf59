#pragma once

#include <string>
#include <string_view>

#include "document/patient/rad_child.h"

// Pieces every linked object's element of the patients file writes alike.

// A number in the file's form; a negative zero is written as 0.
std::string LinkedNumberText(double v);
// The sixteen numbers of a placement matrix, separated by spaces.
std::string LinkedMatrixText(const TMatrix4d& matrix);
// The six numbers of a clip box, or six zeros when it is the whole bounding box.
std::string LinkedClipText(const TClipAr& clip, const TClipAr& bounds);
// The opening tag of a linked object of that type and its first children: link, name,
// visibility, date and opacity, each on its own line below `indent`.
std::string LinkedObjectOpening(const TRadChild& record, const std::string& indent,
                                std::string_view type);
