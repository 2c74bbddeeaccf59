#pragma once

#include <vector>

#include "document/elements/xray_element.h"

// A named selection of the template's variables (points, in display order) and drawings
// (anGraphics, in drawing order) shown together on a tracing and in its text analysis.
// Neither list owns its elements.
class TXRAnalysis : public TXRPointElement {
public:
  TElementType ElementType() const override { return xrAnalysis; }

  // From another analysis: both lists, not the name.
  void CopyFrom(TXRayElement* aElem) override;
  bool ContainsElem(const TXRayElement* aElem) const override;
  // The variables, then the drawings.
  TXRayElemArray ChildElements() const override;
  void ToChildElements(const TXRayElemArray& theChildren) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void UpdateXMLPointers(const TElementReadArray& readArray) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  std::vector<TXRayElement*> anGraphics;

private:
  std::vector<int32_t> rawGraphics_;
};

// A named filter of what a tracing shows: the drawings (points) and the variables
// (viewVars) to show. Neither list owns its elements.
class TXRView : public TXRPointElement {
public:
  TElementType ElementType() const override { return xrView; }

  // From another view: both lists, not the name.
  void CopyFrom(TXRayElement* aElem) override;
  bool ContainsElem(const TXRayElement* aElem) const override;
  // The drawings, then the variables.
  TXRayElemArray ChildElements() const override;
  void ToChildElements(const TXRayElemArray& theChildren) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void UpdateXMLPointers(const TElementReadArray& readArray) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  std::vector<TXRayElement*> viewVars;

private:
  std::vector<int32_t> rawVars_;
};
