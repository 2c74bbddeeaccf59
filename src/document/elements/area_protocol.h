#pragma once

#include <memory>

#include "document/elements/xray_element.h"

class TMarkerExtended;

// The shared part of areas and protocols: a list of landmark and curve members.
class TMemberListElement : public TXRPointElement {
protected:
  // The members: landmarks, derived points and curves.
  TElementLinks Links() override;

  // Takes the name and the members' text; true when the tag was one of them.
  bool ReadNameOrMembers(const std::string& Path, const TqxSAXTag& Tag);
};

// A named group of landmarks and curves selected and moved as one unit.
class TArea : public TMemberListElement {
public:
  TElementType ElementType() const override { return xrArea; }
  // True when a valid point member lies within r of (ax, ay) (tracing units) in x and in
  // y, r being 5 device pixels of the canvas in tracing units, rounded half to even.
  // Curves are skipped.
  bool Contains(double ax, double ay, const TShapeCanvas& aCanvas) const;
  // True when a valid point member lies within 12 x markerNormalSize of the point in
  // each of x, y and z.
  bool Contains3D(double ax, double ay, double az, double markerNormalSize) const;
  // The mean of the valid point members; false when there is none.
  bool AverageOfPoints(double& x, double& y, double& z) const;
  // With AreaHandleNames on, writes the name on aCanvas with the top-left corner of its
  // cell 10 logical units right of and below the mean of the valid point members, on a
  // white background unless FontTransparent is on. Nothing without a canvas or such a
  // member.
  void DrawHandle(TShapeCanvas* aCanvas) const;
  // The area's handle on the 2D display: a marker owned by the area at the mean of the
  // valid point members, in the "Marker Handle" shape, colours and size (5 x the size
  // setting); null when there is no valid point member.
  std::unique_ptr<TMarkerExtended> HandleMarker() const;

  void CopyFrom(TXRayElement* aElem) override;
  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;
};

// An ordered list of the landmarks and curves to digitize, with its options.
class TXRProtocol : public TMemberListElement {
public:
  TElementType ElementType() const override { return xrProtocol; }

  void CopyFrom(TXRayElement* aElem) override;
  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  bool AutoAdvance = true;
  bool Beep = true;
  // Allowed spread of repeated entries of one landmark, in millimetres.
  double ErrorMargin = 2.0;
};
