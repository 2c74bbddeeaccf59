#pragma once

#include <vector>

#include "document/elements/xray_element.h"

class TXRVariable;

// A named selection of the template's variables (points, in display order) and drawings
// (anGraphics, in drawing order) shown together on a tracing and in its text analysis.
// Neither list owns its elements.
class TXRAnalysis : public TXRPointElement {
public:
  TElementType ElementType() const override { return xrAnalysis; }

  // The drawings, then the variables, that aXR's current view allows: all without a
  // current view, else the drawings and the variables the view lists. Drawings are
  // drawn with their own pen whatever their draw option. deep and eye are not used.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;
  // As DrawHighlight for the drawings; the variables the view allows (all of them for a
  // view that lists none) are drawn with their values in theOthers for comparison. An
  // error while one variable draws is dropped so that the others still draw.
  void DrawHighlightAll(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                        const std::vector<TElementHost*>& theOthers);
  // The first variable, in display order, that the view allows as in DrawHighlightAll
  // and whose value text was last drawn around (X, Y); null when none.
  TXRVariable* VariableTextAt(double X, double Y, TElementHost* aXR);

  // From another analysis: both lists, not the name.
  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  std::vector<TXRayElement*> anGraphics;

protected:
  // The variables, then the drawings.
  TElementLinks Links() override;
};

// A named filter of what a tracing shows: the drawings (points) and the variables
// (viewVars) to show. Neither list owns its elements.
class TXRView : public TXRPointElement {
public:
  TElementType ElementType() const override { return xrView; }

  // Every drawing, whatever its draw option, then every variable.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;

  // From another view: both lists, not the name.
  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  std::vector<TXRayElement*> viewVars;

protected:
  // The drawings, then the variables.
  TElementLinks Links() override;
};
