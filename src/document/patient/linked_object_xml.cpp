/*
 * Builds the text that linked objects share in the patients file. Numbers go through
 * LinkedNumberText with FileFormatSettings, so matrices, clip boxes and opacity are all written in
 * one form.
 */
#include "document/patient/linked_object_xml.h"

#include <algorithm>
#include <cmath>

#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/xml/xml_escape.h"

namespace {

// The tolerance is relative, with an absolute floor of 1e-12 for values up to 1: around 1000 it is
// 1e-9.
bool NearlyEqual(double a, double b)
{
  return std::fabs(a - b) <= std::max(1e-12, 1e-12 * std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace

std::string LinkedNumberText(double v)
{
  // Placement matrices are mostly zeros and ones, whose text is taken once.
  static const std::string zero = FloatToStr(0.0, FileFormatSettings);
  static const std::string one = FloatToStr(1.0, FileFormatSettings);
  if (v == 0.0) return zero;
  if (v == 1.0) return one;
  return FloatToStr(v, FileFormatSettings);
}

std::string LinkedMatrixText(const TMatrix4d& matrix)
{
  std::string text;
  for (size_t i = 0; i < 16; ++i) text += (i ? " " : "") + LinkedNumberText(matrix[i]);
  return text;
}

std::string LinkedClipText(const TClipAr& clip, const TClipAr& bounds)
{
  // All six numbers must be compared before any is written, because six zeros stand for the whole
  // box and a partial match needs its real values.
  bool wholeBox = true;
  for (size_t c = 0; c < 2; ++c)
    for (size_t a = 0; a < 3; ++a) wholeBox = wholeBox && NearlyEqual(clip[c][a], bounds[c][a]);
  std::string text;
  // The index runs through one corner and then the other: i = 4 is clip[1][1].
  for (size_t i = 0; i < 6; ++i)
    text += (i ? " " : "") + (wholeBox ? std::string("0") : LinkedNumberText(clip[i / 3][i % 3]));
  return text;
}

// The element is left open, so the caller adds the remaining children and the closing tag. The
// type is written unescaped and must be fit for an attribute value.
std::string LinkedObjectOpening(const TRadChild& record, const std::string& indent,
                                std::string_view type)
{
  std::string text = indent + "<linkedObject type=\"" + std::string(type) + "\">\n";
  text += indent + "\t<link>" + XMLEscape(record.fileName) + "</link>\n";
  text += indent + "\t<name>" + XMLEscape(record.name) + "</name>\n";
  text += indent + "\t<visible>" + (record.visible() ? "1" : "0") + "</visible>\n";
  text += indent + "\t<date>" + FormatDateTime(FileFormatSettings.ShortDateFormat, record.DateTaken) +
          "</date>\n";
  text += indent + "\t<opacity>" + LinkedNumberText(record.opacity()) + "</opacity>\n";
  return text;
}
