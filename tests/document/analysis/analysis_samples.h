#pragma once

#include <memory>

#include "document/tracing/xray_type.h"

class TArea;
class TDigPoint;
class TXRAnalysis;
class TXRGraphic;
class TXROrient;
class TXRSupimp;
class TXRVariable;
class TXRView;

// A template "Analyses" holding every kind of analysis, view, superimposition and
// orientation with references to its landmarks A, B, C, D (valid, 2D), the curve
// Profile, the area Jaw {A, B}, the drawings Line {A, B} and Triangle {A, B, C}, the
// variables AB and BC, and the shape model Shape {A, B, C}:
//   analyses "Main & <co>" (AB, BC; Triangle, Line) and "Empty" (no entries);
//   views "Lines only" (Line; no variables) and "Both" (Triangle; BC);
//   superimpositions "Sup k" for k = 0..5 with references of their kind, and
//   "Sup open" (kind 1, slot 2 empty);
//   orientations "Ori k" for k = 0..5, "Ori 2" at aux1 = 12.5 moving the selection,
//   "Ori 5" with the hot zone aux2 = 3.25 moving the area Jaw.
std::unique_ptr<TXRayType> MakeAnalysisTemplate();

// Typed access to the elements of a template by name; raises when absent.
TDigPoint& PointNamed(TXRayType& t, const std::string& name);
TXRGraphic& DrawingNamed(TXRayType& t, const std::string& name);
TXRVariable& VariableNamed(TXRayType& t, const std::string& name);
TXRAnalysis& AnalysisNamed(TXRayType& t, const std::string& name);
TXRView& ViewNamed(TXRayType& t, const std::string& name);
TXRSupimp& SupimpNamed(TXRayType& t, const std::string& name);
TXROrient& OrientNamed(TXRayType& t, const std::string& name);
TArea& AreaNamed(TXRayType& t, const std::string& name);
