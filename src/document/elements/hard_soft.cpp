#include "document/elements/hard_soft.h"

#include "document/elements/element_io.h"
#include "document/elements/xray_point.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

TXRPoint* PointAt(const TElementReadArray& readArray, int32_t n)
{
  return dynamic_cast<TXRPoint*>(readArray.ResolveAs(n, xrAllPoints));
}

TXRPoint* PointAt(const TElementList& all, const std::string& field)
{
  return dynamic_cast<TXRPoint*>(ElementFromNumber(all, StrToInt(field), xrAllPoints));
}

}  // namespace

void TXRHardSoft::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRHardSoft*>(aElem);
  if (!src)
    return;
  points = src->points;
  XPlus = src->XPlus;
  XMinus = src->XMinus;
  YPlus = src->YPlus;
  YMinus = src->YMinus;
  Rotation = src->Rotation;
  Master = src->Master;
  X1Point = src->X1Point;
  X2Point = src->X2Point;
  RotAsTrans = src->RotAsTrans;
}

bool TXRHardSoft::ContainsElem(const TXRayElement* aElem) const
{
  if (!aElem)
    return false;
  for (TXRayElement* e : points)
    if (e == aElem)
      return true;
  return aElem == Master || aElem == X1Point || aElem == X2Point;
}

TXRayElemArray TXRHardSoft::ChildElements() const
{
  TXRayElemArray result = points;
  for (TXRayElement* e : {static_cast<TXRayElement*>(Master), static_cast<TXRayElement*>(X1Point),
                          static_cast<TXRayElement*>(X2Point)})
    if (e)
      result.push_back(e);
  return result;
}

void TXRHardSoft::ToChildElements(const TXRayElemArray& theChildren)
{
  size_t k = 0;
  for (TXRayElement*& e : points)
    e = theChildren.at(k++);
  for (TXRPoint** p : {&Master, &X1Point, &X2Point})
    if (*p)
      *p = dynamic_cast<TXRPoint*>(theChildren.at(k++));
}

void TXRHardSoft::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  s += Tabs(indent + 1) +
       Format("<params master=\"%d\" pt1=\"%d\" pt2=\"%d\" x1=\"%g\" x2=\"%g\" y1=\"%g\" y2=\"%g\" "
              "rotOption=\"%d\" rotation=\"%g\"/>\n",
              {ElementNumber(readList, Master), ElementNumber(readList, X1Point),
               ElementNumber(readList, X2Point), XPlus, XMinus, YPlus, YMinus, RotAsTrans ? 1 : 0,
               Rotation});
  s += FormatPointsForStreamWrite(readList, points, "points", indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRHardSoft::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  if (Tag.TagType == tagText) {
    if (Path == "template element name")
      name = XMLUnescape(Tag.Name);
    else if (Path == "template element points") {
      try {
        rawPoints_ = ReadPointsFromString(Tag.Name);
      } catch (const EConvertError&) {
      }
    }
    return;
  }
  if (Tag.TagType != tagFull || Path != "template element" || Tag.Name != "params" ||
      !Tag.Attributes)
    return;
  const TAttributes& a = *Tag.Attributes;
  double v = 0;
  for (auto [key, field] : {std::pair{"x1", &XPlus}, std::pair{"x2", &XMinus}, std::pair{"y1", &YPlus},
                            std::pair{"y2", &YMinus}, std::pair{"rotation", &Rotation}})
    if (TryStrToFloat(a.Values(key), v))
      *field = v;
  RotAsTrans = a.Values("rotOption") == "1";
  int32_t n = 0;
  for (auto [key, raw] : {std::pair{"master", &rawMaster_}, std::pair{"pt1", &rawX1_},
                          std::pair{"pt2", &rawX2_}})
    if (TryStrToInt(a.Values(key), n) && n > 0)
      *raw = n;
}

void TXRHardSoft::UpdateXMLPointers(const TElementReadArray& readArray)
{
  ResolvePoints(readArray, IsPoint);
  if (rawMaster_ > 0)
    Master = PointAt(readArray, rawMaster_);
  if (rawX1_ > 0)
    X1Point = PointAt(readArray, rawX1_);
  if (rawX2_ > 0)
    X2Point = PointAt(readArray, rawX2_);
  rawMaster_ = rawX1_ = rawX2_ = 0;
}

void TXRHardSoft::WriteToFile(std::string& file, const TElementList& all)
{
  file += " Relationship " + QuoteField(name) +
          Format(" %d %d %d ", {ElementNumber(all, Master), ElementNumber(all, X1Point),
                                ElementNumber(all, X2Point)});
  for (double v : {XPlus, XMinus, YPlus, YMinus})
    file += FormatFloat("0.#", v) + " ";
  file += std::to_string(RotAsTrans ? 1 : 0) + " " + FormatFloat("0.#", Rotation) + "\r\n";
  WritePointsToFile(file, all, points);
}

void TXRHardSoft::ReadFromFile(TTextLineReader& file, const TElementList& all,
                               const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() < 12)
    throw EElementRead("A relationship line lacks some of its fields.");
  name = f[2];
  Master = PointAt(all, f[3]);
  X1Point = PointAt(all, f[4]);
  X2Point = PointAt(all, f[5]);
  XPlus = StrToFloat(f[6]);
  XMinus = StrToFloat(f[7]);
  YPlus = StrToFloat(f[8]);
  YMinus = StrToFloat(f[9]);
  RotAsTrans = f[10] == "1";
  Rotation = StrToFloat(f[11]);
  points.clear();
  ReadPointsFromFile(file, all, points, IsPoint);
}

void TXRHardSoft::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                                const vector3& eye)
{
  if (Master)
    Master->DrawHighlight(aCanvas, aXR, false, eye);
  TXRPointElement::DrawHighlight(aCanvas, aXR, deep, eye);
}
