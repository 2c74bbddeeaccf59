#pragma once
// A one-page PDF 1.7 document whose page carries one 3D annotation: the U3D file
// (deflated when PDFCompressU3D is on) with the included views of PDFViews, each with
// its camera, lighting scheme and visible objects (pdf_views.h). Built as text lines with
// placeholder lines, then turned into bytes with the 3D data, object offsets and the
// cross-reference table.

#include <string>
#include <vector>

#include "framework/vector_types.h"

class Bitmap;

class TPDFFile {
public:
  // Keeps a reference to the U3D bytes (which must outlive CreateStream) and deflates
  // them when PDFCompressU3D is on.
  void SetU3DDataStream(const std::string& u3d);
  // The picture a reader without 3D shows in the annotation's place (its normal
  // appearance): the frame, deflated, drawn over the whole rectangle and upright on a
  // landscape page. An empty picture leaves the annotation without appearance.
  void SetPoster(const Bitmap& frame);
  // The PDF lines from the page settings and views. Raises std::out_of_range for a
  // lighting scheme outside 0..11 or a view's visibility list shorter than
  // PDFObjectNames, std::logic_error when no U3D data was set or it is empty.
  void CreateStrings();
  void CreateStream();
  // Writes the whole document, complete or not at all; file errors propagate.
  void SaveToFile(const std::string& fileName) const;

  const std::string& Bytes() const { return out_; }
  const std::vector<std::string>& Lines() const { return theLines; }

  vector3 backColor{};  // red, green, blue 0..1

private:
  const std::string* u3dStream = nullptr;
  std::string Zu3dStream;
  std::string Zposter;  // deflated RGB rows, top first
  int posterWidth = 0, posterHeight = 0;
  std::vector<std::string> theLines;
  std::string out_;
};

// Page rectangle of the 3D annotation in points: x1, y1, x2, y2, and the page size.
struct TPDFPageLayout {
  int mediaWidth, mediaHeight;
  double x1, y1, x2, y2;
};
TPDFPageLayout PDFPageLayout();
// The text as a PDF hex string of its UTF-16 big-endian bytes with the byte-order mark.
std::string PDFHexString(const std::string& utf8);
