#include "print/office/presentation_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/shared_records.h"
#include "framework/xml/xml_escape.h"
#include "print/office/office_text.h"
#include "print/office/zip_writer.h"

namespace {

constexpr double EmuPerPoint = 12700;
constexpr double Pi = 3.14159265358979323846;

const char* const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const Namespaces =
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";
const char* const RelationshipBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string Emu(double points)
{
  return std::to_string(std::llround(points * EmuPerPoint));
}

std::string Hex(uint32_t presentationColor)
{
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", presentationColor & 0xFF,
                (presentationColor >> 8) & 0xFF, (presentationColor >> 16) & 0xFF);
  return text;
}

std::string Solid(uint32_t color)
{
  return "<a:solidFill><a:srgbClr val=\"" + Hex(color) + "\"/></a:solidFill>";
}

const char* DashName(int32_t dash)
{
  switch (dash) {
    case msoLineSquareDot: return "sysDot";
    case msoLineDash: return "dash";
    case msoLineDashDot: return "dashDot";
    case msoLineDashDotDot: return "sysDashDotDot";
    default: return "solid";
  }
}

const char* PatternName(int32_t pattern)
{
  switch (pattern) {
    case msoPatternHorizontal: return "horz";
    case msoPatternVertical: return "vert";
    case msoPatternCross: return "cross";
    case msoPatternDownwardDiagonal: return "dnDiag";
    case msoPatternUpwardDiagonal: return "upDiag";
    case msoPatternDiagonalCross: return "diagCross";
    default: return "pct50";
  }
}

const char* PresetName(int32_t type)
{
  switch (type) {
    case msoShapeDiamond: return "diamond";
    case msoShapeIsoscelesTriangle: return "triangle";
    case msoShapeOval: return "ellipse";
    case msoShapeArc: return "arc";
    case msoShapePie: return "pie";
    case msoShapeChord: return "chord";
    default: return "rect";
  }
}

std::string LineXml(const TSlideLineFormat& line)
{
  if (!line.Visible) return "<a:ln><a:noFill/></a:ln>";
  return "<a:ln w=\"" + Emu(line.Weight) + "\">" + Solid(line.ForeColorRGB) +
         "<a:prstDash val=\"" + DashName(line.DashStyle) + "\"/></a:ln>";
}

std::string FillXml(const std::optional<TSlideFillFormat>& fill)
{
  if (!fill || !fill->Visible || fill->Type == TSlideFillFormat::ftBackground)
    return "<a:noFill/>";
  if (fill->Type == TSlideFillFormat::ftPatterned)
    return std::string("<a:pattFill prst=\"") + PatternName(fill->Pattern) + "\"><a:fgClr><a:srgbClr val=\"" +
           Hex(fill->ForeColorRGB) + "\"/></a:fgClr><a:bgClr><a:srgbClr val=\"" +
           Hex(fill->BackColorRGB) + "\"/></a:bgClr></a:pattFill>";
  return Solid(fill->ForeColorRGB);
}

// A group whose children keep their own coordinates: its child box is its box.
std::string GroupTransform(const TSlideBounds& b)
{
  const std::string off = "x=\"" + Emu(b.left) + "\" y=\"" + Emu(b.top) + "\"";
  const std::string ext =
      "cx=\"" + Emu(b.right - b.left) + "\" cy=\"" + Emu(b.bottom - b.top) + "\"";
  return "<a:xfrm><a:off " + off + "/><a:ext " + ext + "/><a:chOff " + off + "/><a:chExt " +
         ext + "/></a:xfrm>";
}

std::string Transform(double left, double top, double width, double height,
                      const std::string& attributes = {})
{
  return "<a:xfrm" + attributes + "><a:off x=\"" + Emu(left) + "\" y=\"" + Emu(top) +
         "\"/><a:ext cx=\"" + Emu(std::max(0.0, width)) + "\" cy=\"" +
         Emu(std::max(0.0, height)) + "\"/></a:xfrm>";
}

// Writes the shapes of one slide, numbering them from id and collecting its pictures.
class TSlideWriter {
public:
  TSlideWriter(std::vector<std::string>& media, std::vector<std::string>& pictureTargets)
      : media_(media), pictureTargets_(pictureTargets)
  {}

  std::string Drawing(const TSlideDrawing& drawing)
  {
    if (drawing.shapes.size() == 1) return Shape(drawing.shapes.front());
    const int32_t id = ++id_;
    const std::string box = GroupTransform(ShapesBounds(drawing.shapes));
    std::string xml = "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"" + std::to_string(id) +
                      "\" name=\"Group " + std::to_string(id) +
                      "\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>" + box +
                      "</p:grpSpPr>";
    for (const TSlideEntry& e : drawing.shapes) xml += Shape(e);
    return xml + "</p:grpSp>";
  }

private:
  std::string Name(const char* kind, int32_t id)
  {
    return "<p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + kind + " " + std::to_string(id) + "\"/>";
  }

  std::string Shape(const TSlideEntry& e)
  {
    if (!e.picture.empty()) return Picture(e);
    if (e.shape.Kind == TSlideShape::skTextBox) return TextBox(e);
    if (e.shape.Kind == TSlideShape::skLine && e.shape.Points.size() == 2) return Line(e);
    if (e.autoShapeType != 0) return Preset(e);
    return Freeform(e);
  }

  std::string Line(const TSlideEntry& e)
  {
    const int32_t id = ++id_;
    const TFloatPoint a = e.shape.Points[0], b = e.shape.Points[1];
    std::string flips;
    if (b.x < a.x) flips += " flipH=\"1\"";
    if (b.y < a.y) flips += " flipV=\"1\"";
    return "<p:cxnSp><p:nvCxnSpPr>" + Name("Line", id) +
           "<p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr><p:spPr>" +
           Transform(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                     std::abs(b.y - a.y), flips) +
           "<a:prstGeom prst=\"line\"><a:avLst/></a:prstGeom>" + LineXml(e.shape.Line) +
           "</p:spPr></p:cxnSp>";
  }

  std::string Freeform(const TSlideEntry& e)
  {
    const int32_t id = ++id_;
    const std::vector<TFloatPoint>& pts = e.shape.Points;
    double l = 0, t = 0, r = 0, btm = 0;
    if (!pts.empty()) {
      l = r = pts[0].x;
      t = btm = pts[0].y;
      for (const TFloatPoint& p : pts) {
        l = std::min<double>(l, p.x), r = std::max<double>(r, p.x);
        t = std::min<double>(t, p.y), btm = std::max<double>(btm, p.y);
      }
    }
    std::string path = "<a:path w=\"" + Emu(r - l) + "\" h=\"" + Emu(btm - t) + "\">";
    for (size_t i = 0; i < pts.size(); ++i)
      path += std::string(i ? "<a:lnTo>" : "<a:moveTo>") + "<a:pt x=\"" + Emu(pts[i].x - l) +
              "\" y=\"" + Emu(pts[i].y - t) + "\"/>" + (i ? "</a:lnTo>" : "</a:moveTo>");
    const bool closed = pts.size() > 2 && pts.front().x == pts.back().x && pts.front().y == pts.back().y;
    if (closed) path += "<a:close/>";
    path += "</a:path>";
    return "<p:sp><p:nvSpPr>" + Name("Freeform", id) + "<p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" +
           Transform(l, t, r - l, btm - t) +
           "<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/>"
           "<a:pathLst>" + path + "</a:pathLst></a:custGeom>" +
           (closed ? FillXml(e.shape.Fill) : std::string("<a:noFill/>")) + LineXml(e.shape.Line) +
           "</p:spPr></p:sp>";
  }

  std::string Preset(const TSlideEntry& e)
  {
    const int32_t id = ++id_;
    std::string guides;
    for (const auto& [index, value] : e.adjustments) {
      // Angles of arcs, pies and chords count in 60000ths of a degree; other figures take
      // proportions of their size in 100000ths.
      const bool angle = e.autoShapeType == msoShapeArc || e.autoShapeType == msoShapePie ||
                         e.autoShapeType == msoShapeChord;
      const double v = angle ? std::fmod(std::fmod(value, 360.0) + 360.0, 360.0) * 60000 : value * 100000;
      guides += "<a:gd name=\"adj" + std::to_string(index) + "\" fmla=\"val " +
                std::to_string(std::llround(v)) + "\"/>";
    }
    return "<p:sp><p:nvSpPr>" + Name("Shape", id) + "<p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" +
           Transform(e.left, e.top, e.width, e.height, e.flippedVertically ? " flipV=\"1\"" : "") +
           "<a:prstGeom prst=\"" + PresetName(e.autoShapeType) + "\"><a:avLst>" + guides +
           "</a:avLst></a:prstGeom>" + FillXml(e.shape.Fill) + LineXml(e.shape.Line) +
           "</p:spPr></p:sp>";
  }

  std::string TextBox(const TSlideEntry& e)
  {
    const int32_t id = ++id_;
    const TSlideTextFrame& f = *e.shape.TextFrame;
    std::string run = "<a:rPr lang=\"en-US\" sz=\"" + std::to_string(std::clamp(std::lround(f.Font.Size * 100), 100L, 400000L)) +
                      "\" b=\"" + (f.Font.Bold ? "1" : "0") + "\" i=\"" + (f.Font.Italic ? "1" : "0") +
                      "\" dirty=\"0\">" + Solid(f.Font.ColorRGB);
    if (!f.Font.Name.empty())
      run += "<a:latin typeface=\"" + XMLEscapeAttribute(XmlCharacters(f.Font.Name)) + "\"/>";
    run += "</a:rPr>";
    // A paragraph per line; a manual break within one (U+000B, a lone CR) is a line break.
    std::string paragraphs;
    size_t start = 0;
    for (;;) {
      const size_t end = f.Text.find('\n', start);
      std::string line = f.Text.substr(start, end == std::string::npos ? end : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      paragraphs += "<a:p>";
      const std::vector<std::string> parts = OfficeTextLines(line);
      for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) paragraphs += "<a:br>" + run + "</a:br>";
        paragraphs += "<a:r>" + run + "<a:t>" + XMLEscape(parts[i]) + "</a:t></a:r>";
      }
      paragraphs += "</a:p>";
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return "<p:sp><p:nvSpPr>" + Name("TextBox", id) +
           "<p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" +
           Transform(e.left, e.top, e.width, e.height) +
           "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>" + FillXml(e.shape.Fill) +
           LineXml(e.shape.Line) + "</p:spPr><p:txBody><a:bodyPr wrap=\"" +
           (f.WordWrap ? "square" : "none") + "\" lIns=\"" + Emu(f.MarginLeft) + "\" tIns=\"" +
           Emu(f.MarginTop) + "\" rIns=\"" + Emu(f.MarginRight) + "\" bIns=\"" +
           Emu(f.MarginBottom) + "\" rtlCol=\"0\">" +
           (f.AutoSize == ppAutoSizeShapeToFitText ? "<a:spAutoFit/>" : "<a:noAutofit/>") +
           "</a:bodyPr><a:lstStyle/>" + paragraphs + "</p:txBody></p:sp>";
  }

  std::string Picture(const TSlideEntry& e)
  {
    const int32_t id = ++id_;
    media_.push_back(e.picture);
    const std::string target = "../media/image" + std::to_string(media_.size()) + ".png";
    pictureTargets_.push_back(target);
    const std::string rel = "rId" + std::to_string(pictureTargets_.size() + 1);
    const std::string rotation =
        e.rotation == 0 ? std::string()
                        : " rot=\"" + std::to_string(std::llround(double(e.rotation) * 60000)) + "\"";
    return "<p:pic><p:nvPicPr>" + Name("Picture", id) +
           "<p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
           "<p:blipFill><a:blip r:embed=\"" + rel + "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
           "<p:spPr>" + Transform(e.left, e.top, e.width, e.height, rotation) +
           "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
  }

  std::vector<std::string>& media_;
  std::vector<std::string>& pictureTargets_;
  int32_t id_ = 1;  // 1 is the slide's shape tree
};

const char* const ShapeTreeStart =
    R"(<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>)"
    R"(<p:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/><a:chOff x="0" y="0"/><a:chExt cx="0" cy="0"/></a:xfrm></p:grpSpPr>)";

std::string Relationships(const std::vector<std::pair<std::string, std::string>>& typeAndTarget)
{
  std::string xml = std::string(XmlHead) +
                    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (size_t i = 0; i < typeAndTarget.size(); ++i) {
    const std::string& type = typeAndTarget[i].first;
    xml += "<Relationship Id=\"rId" + std::to_string(i + 1) + "\" Type=\"" +
           (type.find("://") == std::string::npos ? RelationshipBase + type : type) +
           "\" Target=\"" + typeAndTarget[i].second + "\"/>";
  }
  return xml + "</Relationships>";
}

const char* const Theme =
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office Theme"><a:themeElements>)"
    R"(<a:clrScheme name="Office"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>)"
    R"(<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/></a:accent1>)"
    R"(<a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4>)"
    R"(<a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6><a:hlink><a:srgbClr val="0000FF"/></a:hlink>)"
    R"(<a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme>)"
    R"(<a:fontScheme name="Office"><a:majorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont>)"
    R"(<a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>)"
    R"(<a:fmtScheme name="Office"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
    R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>)"
    R"(<a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)"
    R"(<a:ln w="25400"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)"
    R"(<a:ln w="38100"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>)"
    R"(<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>)"
    R"(<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>)"
    R"(<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
    R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements>)"
    R"(<a:objectDefaults/><a:extraClrSchemeLst/></a:theme>)";

const char* const ColorMap =
    R"(bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" )"
    R"(accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink")";

}  // namespace

TSlideBounds ShapesBounds(const std::deque<TSlideEntry>& shapes)
{
  TSlideBounds b;
  const auto add = [&](double x, double y) {
    if (b.empty) {
      b.left = b.right = float(x);
      b.top = b.bottom = float(y);
      b.empty = false;
      return;
    }
    b.left = std::min(b.left, float(x));
    b.right = std::max(b.right, float(x));
    b.top = std::min(b.top, float(y));
    b.bottom = std::max(b.bottom, float(y));
  };
  for (const TSlideEntry& e : shapes) {
    if (!e.shape.Points.empty() && e.picture.empty() && e.autoShapeType == 0 &&
        e.shape.Kind != TSlideShape::skTextBox) {
      for (const TFloatPoint& p : e.shape.Points) add(p.x, p.y);
      continue;
    }
    const double cx = e.left + e.width / 2.0, cy = e.top + e.height / 2.0;
    const double a = e.rotation * Pi / 180, c = std::cos(a), s = std::sin(a);
    for (const double dx : {-e.width / 2.0, e.width / 2.0})
      for (const double dy : {-e.height / 2.0, e.height / 2.0}) add(cx + dx * c - dy * s, cy + dx * s + dy * c);
  }
  return b;
}

void PlaceDrawing(std::deque<TSlideEntry>& shapes, float slideWidth, float slideHeight,
                  bool scale, bool alignMiddle)
{
  TSlideBounds b = ShapesBounds(shapes);
  if (b.empty) return;
  const auto apply = [&](double f, double dx, double dy, double ox, double oy) {
    const auto x = [&](double v) { return float(ox + (v - ox) / f + dx); };
    const auto y = [&](double v) { return float(oy + (v - oy) / f + dy); };
    for (TSlideEntry& e : shapes) {
      for (TFloatPoint& p : e.shape.Points) p = MakeFloatPoint(x(p.x), y(p.y));
      // A box scales about its centre's place so that a turned picture stays in place.
      const double cx = x(e.left + e.width / 2.0), cy = y(e.top + e.height / 2.0);
      e.width = float(e.width / f);
      e.height = float(e.height / f);
      e.left = float(cx - e.width / 2.0);
      e.top = float(cy - e.height / 2.0);
    }
  };
  if (scale) {
    const double w = b.right - b.left, h = b.bottom - b.top;
    const double f = std::max(w / (slideWidth * 0.95), h / (slideHeight * 0.95));
    if (f > 0 && std::isfinite(f)) {
      apply(f, 0, 0, b.left, b.top);
      if (shapes.size() == 1 && shapes.front().shape.TextFrame)
        shapes.front().shape.TextFrame->Font.Size = float(shapes.front().shape.TextFrame->Font.Size / f);
    }
  }
  if (alignMiddle) {
    b = ShapesBounds(shapes);
    apply(1, (slideWidth - (b.right - b.left)) / 2 - b.left, (slideHeight - (b.bottom - b.top)) / 2 - b.top, 0, 0);
  }
}

std::string PresentationPackage(const TPresentationContent& presentation)
{
  TZipWriter zip;
  const size_t slideCount = presentation.slides.size();
  std::vector<std::string> media;
  std::vector<std::string> slideXml;
  std::vector<std::vector<std::string>> slidePictures;
  for (const TSlideContent& slide : presentation.slides) {
    std::vector<std::string> pictures;
    TSlideWriter writer(media, pictures);
    std::string xml = std::string(XmlHead) + "<p:sld" + Namespaces + ">" + ShapeTreeStart;
    for (const TSlideDrawing& d : slide.drawings) xml += writer.Drawing(d);
    xml += R"(</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>)";
    slideXml.push_back(std::move(xml));
    slidePictures.push_back(std::move(pictures));
  }

  std::string types = std::string(XmlHead) +
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Default Extension="png" ContentType="image/png"/>)"
      R"(<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>)"
      R"(<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>)"
      R"(<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>)"
      R"(<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>)";
  for (size_t i = 1; i <= slideCount; ++i)
    types += "<Override PartName=\"/ppt/slides/slide" + std::to_string(i) +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>";
  types += "</Types>";
  zip.Add("[Content_Types].xml", types);
  zip.Add("_rels/.rels", Relationships({{"officeDocument", "ppt/presentation.xml"}}));

  std::vector<std::pair<std::string, std::string>> presentationRels{
      {"slideMaster", "slideMasters/slideMaster1.xml"}, {"theme", "theme/theme1.xml"}};
  std::string slideIds;
  for (size_t i = 1; i <= slideCount; ++i) {
    presentationRels.push_back({"slide", "slides/slide" + std::to_string(i) + ".xml"});
    slideIds += "<p:sldId id=\"" + std::to_string(255 + i) + "\" r:id=\"rId" +
                std::to_string(presentationRels.size()) + "\"/>";
  }
  zip.Add("ppt/presentation.xml",
          std::string(XmlHead) + "<p:presentation" + Namespaces +
              R"(><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>)" +
              (slideIds.empty() ? std::string() : "<p:sldIdLst>" + slideIds + "</p:sldIdLst>") +
              "<p:sldSz cx=\"" + Emu(presentation.slideWidth) + "\" cy=\"" +
              Emu(presentation.slideHeight) + R"("/><p:notesSz cx="6858000" cy="9144000"/></p:presentation>)");
  zip.Add("ppt/_rels/presentation.xml.rels", Relationships(presentationRels));

  zip.Add("ppt/slideMasters/slideMaster1.xml",
          std::string(XmlHead) + "<p:sldMaster" + Namespaces + ">" + ShapeTreeStart +
              "</p:spTree></p:cSld><p:clrMap " + ColorMap +
              R"(/><p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst></p:sldMaster>)");
  zip.Add("ppt/slideMasters/_rels/slideMaster1.xml.rels",
          Relationships({{"slideLayout", "../slideLayouts/slideLayout1.xml"}, {"theme", "../theme/theme1.xml"}}));
  zip.Add("ppt/slideLayouts/slideLayout1.xml",
          std::string(XmlHead) + "<p:sldLayout" + Namespaces + R"( type="blank" preserve="1">)" +
              R"(<p:cSld name="Blank">)" + std::string(ShapeTreeStart).substr(std::string("<p:cSld>").size()) +
              R"(</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>)");
  zip.Add("ppt/slideLayouts/_rels/slideLayout1.xml.rels",
          Relationships({{"slideMaster", "../slideMasters/slideMaster1.xml"}}));
  zip.Add("ppt/theme/theme1.xml", std::string(XmlHead) + Theme);

  for (size_t i = 0; i < slideCount; ++i) {
    const std::string n = std::to_string(i + 1);
    zip.Add("ppt/slides/slide" + n + ".xml", slideXml[i]);
    std::vector<std::pair<std::string, std::string>> rels{{"slideLayout", "../slideLayouts/slideLayout1.xml"}};
    for (const std::string& target : slidePictures[i]) rels.push_back({"image", target});
    zip.Add("ppt/slides/_rels/slide" + n + ".xml.rels", Relationships(rels));
  }
  for (size_t i = 0; i < media.size(); ++i)
    zip.Add("ppt/media/image" + std::to_string(i + 1) + ".png", media[i]);
  return zip.Finish();
}
