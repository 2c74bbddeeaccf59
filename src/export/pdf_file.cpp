/*
 * Builds a one-page PDF that shows a U3D model in an annotation, with an optional still picture.
 * CreateStrings lays the document out as lines of text, where lines starting with % markers stand
 * for object starts, binary streams and cross-reference data; CreateStream then turns them into
 * bytes and fills in the offsets. The 3D data, and the poster if there is one, must be set before
 * CreateStrings, and CreateStream must run before SaveToFile. Page, view and compression settings
 * are shared values read at each step, so they must not change in between.
 */
#include "export/pdf_file.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "export/pdf_views.h"
#include "framework/files/streams.h"
#include "framework/text/format_settings.h"
#include "platform/bitmap.h"

namespace {

double MmToPoints(double mm)
{
  // 25.4 mm make an inch of 72 points, so 210 mm become about 595.276.
  return mm / 25.4 * 72;
}

std::string F3(double v)
{
  // Fixed notation, because PDF numbers may not have an exponent; 0.00001 comes out as 0.000.
  return Format("%.3f", {v});
}

std::string Deflate(const std::string& data)
{
  // The bound covers the worst case, so one call is enough; compress2 then sets size to the length
  // really used.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib could not compress the 3D data");
  out.resize(size);
  return out;
}

// Appends the code point as UTF-16 big-endian hex digits.
void AppendUtf16Hex(std::string& out, uint32_t cp)
{
  auto unit = [&out](uint32_t u) { out += Format("%.2x%.2x", {(u >> 8) & 0xFF, u & 0xFF}); };
  if (cp >= 0x10000) {
    // Beyond 16 bits a surrogate pair is needed: 1F600 less 10000 is F600, whose upper ten bits
    // give D83D and lower ten DE00.
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  } else {
    unit(cp);
  }
}

}  // namespace

std::string PDFHexString(const std::string& utf8)
{
  // FEFF marks the text as UTF-16. As hex digits, names need no escaping of brackets or other
  // characters: the UTF-8 bytes C3 A9 give <FEFF00E9>.
  std::string out = "<FEFF";
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = b;
    int extra = 0;
    if (b >= 0xF0) cp = b & 0x07, extra = 3;
    else if (b >= 0xE0) cp = b & 0x0F, extra = 2;
    else if (b >= 0xC0) cp = b & 0x1F, extra = 1;
    ++i;
    // The second condition ends a sequence cut off at the end of the text without reading past it.
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    AppendUtf16Hex(out, cp);
  }
  std::transform(out.begin(), out.end(), out.begin(), ::toupper);
  return out + ">";
}

TPDFPageLayout PDFPageLayout()
{
  const double W = MmToPoints(PDFPageWidth);
  const double H = MmToPoints(PDFPageHeight);
  double m = PDFPageMargin;
  // Margins that would leave no room are replaced by a tenth of the shorter side, 21 mm on a page
  // 210 mm wide.
  if (2 * m >= PDFPageWidth || 2 * m >= PDFPageHeight)
    m = std::min(PDFPageWidth, PDFPageHeight) / 10;
  const double p = MmToPoints(m);
  // Landscape is a portrait page shown turned, so in page coordinates the aspect is inverted: 1.6
  // becomes 0.625.
  const double a = PDFLandscape ? 1 / PDFAspectRatio : PDFAspectRatio;
  const double aw = W - 2 * p, ah = H - 2 * p;
  TPDFPageLayout l{static_cast<int>(std::nearbyint(W)), static_cast<int>(std::nearbyint(H)), 0, 0,
                   0, 0};
  // The box is the largest of this aspect within the margins: a wider aspect than the free area is
  // limited by the width, any other by the height.
  if (a > aw / ah) {
    const double h = aw / a;
    l.x1 = p;
    l.x2 = p + aw;
    // PDF's y axis points up, so in portrait this sets the box against the top margin; in
    // landscape it is centred along this side.
    l.y1 = PDFLandscape ? (H - h) / 2 : H - h - p;
    l.y2 = l.y1 + h;
  } else {
    const double w = ah * a;
    l.y1 = p;
    l.y2 = p + ah;
    // With the page turned clockwise its left edge is on top of the screen, so landscape starts at
    // the left margin.
    l.x1 = PDFLandscape ? p : (W - w) / 2;
    l.x2 = l.x1 + w;
  }
  return l;
}

void TPDFFile::SetU3DDataStream(const std::string& u3d)
{
  // Only the address is kept: the caller's string must stay alive and unchanged until CreateStream
  // has run.
  u3dStream = &u3d;
  Zu3dStream = PDFCompressU3D ? Deflate(u3d) : std::string();
}

void TPDFFile::SetPoster(const Bitmap& frame)
{
  std::string rgb;
  rgb.reserve(size_t(frame.Width()) * size_t(frame.Height()) * 3);
  for (int y = 0; y < frame.Height(); ++y) {
    const uint32_t* row = frame.ScanLine(y);
    for (int x = 0; x < frame.Width(); ++x) {
      rgb += char((row[x] >> 16) & 0xFF);
      rgb += char((row[x] >> 8) & 0xFF);
      rgb += char(row[x] & 0xFF);
    }
  }
  Zposter = frame.Empty() ? std::string() : Deflate(rgb);
  // A width of 0 is how CreateStrings knows that there is no poster.
  posterWidth = frame.Empty() ? 0 : frame.Width();
  posterHeight = frame.Empty() ? 0 : frame.Height();
}

// Objects must be added in the order of their numbers, without gaps, because CreateStream records
// offsets in the order met and the cross-reference table identifies an object by its place.
void TPDFFile::CreateStrings()
{
  if (!u3dStream || u3dStream->empty()) throw std::logic_error("no 3D data to embed");
  std::vector<int> included;
  // Only included views are checked and numbered, so the object numbers below follow the place in
  // this list and not the index in PDFViews.
  for (int v = 0; v < PDFViewCount; ++v) {
    const TPDFView& view = PDFViews[v];
    if (!view.include) continue;
    if (view.lightScheme < 0 || view.lightScheme >= PDFLightSchemeCount)
      throw std::out_of_range("lighting scheme out of range");
    if (view.objectVisibility.size() < PDFObjectNames.size())
      throw std::out_of_range("view visibility shorter than the object list");
    included.push_back(v);
  }
  const int c = static_cast<int>(included.size());
  const TPDFPageLayout l = PDFPageLayout();
  const double a = PDFLandscape ? 1 / PDFAspectRatio : PDFAspectRatio;
  auto& L = theLines;
  L.clear();
  auto add = [&L](std::initializer_list<std::string> lines) { L.insert(L.end(), lines); };
  add({"%PDF-1.7"});
  add({"%obj", "1 0 obj", " <<", "  /Type /Catalog", "  /Pages 2 0 R", " >>", "endobj"});
  add({"%obj", "2 0 obj", " <<", "  /Type /Pages", "  /Kids [3 0 R]", "  /Count 1", " >>",
       "endobj"});
  add({"%obj", "3 0 obj", " <<", "  /Type /Page", "  /Parent 2 0 R",
       Format("  /MediaBox [0 0 %d %d]", {l.mediaWidth, l.mediaHeight}),
       PDFLandscape ? "  /Rotate 90" : "  /Rotate 0", "  /Annots [4 0 R]", " >>", "endobj"});
  const bool poster = posterWidth > 0;
  // Views, node lists and projections take c numbers each from 7 on. With two views they are 7-8,
  // 9-10 and 11-12, the form is 13 and the image 14.
  const int form = 7 + 3 * c, image = form + 1;
  add({"%obj", "4 0 obj", " <<", "  /Type /Annot", "  /Subtype /3D",
       "  /Rect [" + F3(l.x1) + " " + F3(l.y1) + " " + F3(l.x2) + " " + F3(l.y2) + "]",
       "  /Contents (3D Object)", "  /P 3 0 R", "  /3DD 5 0 R", "  /F 4",
       "  /3DA << /A/PV /AIS/I /D/PI /DIS/I /TB true >>", "  /3DI true", "  /3DV /F"});
  if (poster) add({"  /AP << /N " + std::to_string(form) + " 0 R >>"});
  add({" >>", "endobj"});
  std::string va = "  /VA [";
  for (int k = 0; k < c; ++k) va += std::to_string(7 + k) + " 0 R ";
  va += "]";
  // Must equal the bytes CreateStream puts in for the marker; the empty line after the marker adds
  // a line break that is not counted.
  const size_t length = PDFCompressU3D ? Zu3dStream.size() : u3dStream->size();
  add({"%obj", "5 0 obj", " <<", "  /Subtype /U3D", "  /Length " + std::to_string(length)});
  if (PDFCompressU3D) add({"  /Filter /FlateDecode"});
  add({va, " >>", "stream", "%U3DStream", "", "endstream", "endobj"});
  add({"%obj", "6 0 obj", " <<", "  /Subtype /SC",
       "  /C [" + F3(backColor[0]) + " " + F3(backColor[1]) + " " + F3(backColor[2]) + "]",
       "  /EA true", " >>", "endobj"});
  const double c2wBack = PDFOrbitDistance - PDFCameraDistance;
  for (int k = 0; k < c; ++k) {
    const TPDFView& view = PDFViews[included[k]];
    const TMatrix4d& M = view.matrix;
    // Three axes, then the camera position, moved back along the third axis. With an orbit
    // distance of 100 and a camera distance of 80 it moves 20, matching the orbit distance given
    // as /CO.
    const double c2w[12] = {M[0], M[1], M[2], M[4], M[5], M[6], M[8], M[9], M[10],
                            M[12] - c2wBack * M[8], M[13] - c2wBack * M[9],
                            M[14] - c2wBack * M[10]};
    std::string numbers;
    for (int i = 0; i < 12; ++i) {
      if (i > 0) numbers += i % 3 == 0 ? "  " : " ";
      numbers += F3(c2w[i]);
    }
    add({"%obj", std::to_string(7 + k) + " 0 obj", " <<", "  /Type /3DView",
         "  /XN " + PDFHexString(view.name), "  /BG 6 0 R",
         "  /P " + std::to_string(7 + 2 * c + k) + " 0 R", "  /MS /M",
         "  /NA " + std::to_string(7 + c + k) + " 0 R", "  /C2W [" + numbers + "]",
         "  /CO " + Format("%.2f", {PDFOrbitDistance}),
         std::string("  /LS << /Subtype /") + PDFLightSchemeNames[view.lightScheme] + " >>", " >>",
         "endobj"});
  }
  for (int k = 0; k < c; ++k) {
    const TPDFView& view = PDFViews[included[k]];
    add({"%obj", std::to_string(7 + c + k) + " 0 obj", "  ["});
    for (size_t j = 0; j < PDFObjectNames.size(); ++j)
      add({"  <</Type /3DNode", "    /N " + PDFHexString(PDFObjectNames[j]), "    /O 1",
           view.objectVisibility[j] ? "    /V true >>" : "    /V false >>"});
    add({"  ]", "endobj"});
  }
  for (int k = 0; k < c; ++k) {
    const TPDFView& view = PDFViews[included[k]];
    // Scales by the shorter side of the box: 400 points at a zoom of 50 give 400 / 100 = 4.
    const double os = a > 1 ? (l.y2 - l.y1) / (2 * view.zoom) : (l.x2 - l.x1) / (2 * view.zoom);
    add({"%obj", std::to_string(7 + 2 * c + k) + " 0 obj", " <<", "  /Subtype /O", "  /CS /XNF",
         "  /OS " + F3(os), " >>", "endobj"});
  }
  if (poster) {
    // The frame over the form's box; on a page shown turned a quarter clockwise it is
    // turned a quarter back, so that it stands upright on screen as the 3D view does.
    const double w = l.x2 - l.x1, h = l.y2 - l.y1;
    // For a box of 300 by 200 the turned matrix is 0 200 -300 0 300 0: the picture's lower left
    // corner goes to (300, 0) and its upper right to (0, 200).
    const std::string place = PDFLandscape ? "0 " + F3(h) + " " + F3(-w) + " 0 " + F3(w) + " 0"
                                           : F3(w) + " 0 0 " + F3(h) + " 0 0";
    const std::string content = "q " + place + " cm /Im0 Do Q";
    add({"%obj", std::to_string(form) + " 0 obj", " <<", "  /Type /XObject", "  /Subtype /Form",
         "  /BBox [0 0 " + F3(w) + " " + F3(h) + "]",
         "  /Resources << /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>",
         "  /Length " + std::to_string(content.size()), " >>", "stream", content, "endstream",
         "endobj"});
    add({"%obj", std::to_string(image) + " 0 obj", " <<", "  /Type /XObject", "  /Subtype /Image",
         "  /Width " + std::to_string(posterWidth), "  /Height " + std::to_string(posterHeight),
         "  /ColorSpace /DeviceRGB", "  /BitsPerComponent 8", "  /Filter /FlateDecode",
         "  /Length " + std::to_string(Zposter.size()), " >>", "stream", "%PosterStream", "",
         "endstream", "endobj"});
  }
  // One more than the number of objects, for the free entry 0: two views make 12 objects and 13
  // entries, or 15 with the form and image.
  const std::string size = std::to_string(6 + 3 * c + (poster ? 3 : 1));
  add({"%xrefOffset", "xref", "0 " + size, "0000000000 65535 f", "%xrefEntries", "", "trailer",
       " <<", "  /Size " + size, "  /Root 1 0 R", " >>", "startxref", "%xrefStart", "%%EOF"});
}

void TPDFFile::CreateStream()
{
  out_.clear();
  std::vector<size_t> offsets;
  size_t xrefOffset = 0;
  for (const std::string& line : theLines) {
    if (line == "%obj") {
      // The marker itself writes nothing, so this is where the object's number line begins.
      offsets.push_back(out_.size());
    } else if (line == "%U3DStream") {
      // Binary data goes in untouched, without the line break and the character replacement that
      // text lines get.
      if (u3dStream) out_ += PDFCompressU3D ? Zu3dStream : *u3dStream;
    } else if (line == "%PosterStream") {
      out_ += Zposter;
    } else if (line == "%xrefOffset") {
      xrefOffset = out_.size();
    } else if (line == "%xrefEntries") {
      // Each entry must be exactly 20 bytes including the line break, hence the ten padded digits.
      for (size_t offset : offsets) out_ += Format("%.10d 00000 n\r\n", {static_cast<long long>(offset)});
      out_ += "\r\n";
    } else {
      std::string text = line;
      // The offset is known by now, because the "%xrefOffset" line comes earlier in the list.
      for (size_t at; (at = text.find("%xrefStart")) != std::string::npos;)
        text.replace(at, 10, std::to_string(xrefOffset));
      // Bytes outside ASCII become "?", one for one, so the line keeps its length.
      for (char& ch : text)
        if (static_cast<unsigned char>(ch) > 127) ch = '?';
      out_ += text + "\r\n";
    }
  }
}

void TPDFFile::SaveToFile(const std::string& fileName) const
{
  // Writes the bytes of the last CreateStream call; nothing is built here.
  MemoryStream(out_).SaveToFile(fileName);
}
