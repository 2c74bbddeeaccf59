#include <cmath>

#include "document/patient/file_encoding.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/xml/xml_escape.h"
#include "image/record/raw_image.h"

namespace {

// A negative zero is written as 0.
std::string NumberText(double v)
{
  return FloatToStr(v == 0.0 ? 0.0 : v, FileFormatSettings);
}

}  // namespace

// The common children of a record with the visibility after the name; the colour and the
// samples are not written (the samples live in the linked file).
void TRawImage::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                               int32_t indent)
{
  const std::string in(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
  std::string matrix;
  for (size_t i = 0; i < 16; ++i) matrix += (i ? " " : "") + NumberText(theMatrix[i]);
  std::string text = in + "<linkedObject type=\"Image\">\n";
  text += in + "\t<link>" + XMLEscape(fileName) + "</link>\n";
  text += in + "\t<name>" + XMLEscape(name) + "</name>\n";
  text += in + "\t<visible>" + (FVisible ? "1" : "0") + "</visible>\n";
  text +=
      in + "\t<date>" + FormatDateTime(FileFormatSettings.ShortDateFormat, DateTaken) + "</date>\n";
  text += in + "\t<opacity>" + NumberText(FOpacity) + "</opacity>\n";
  text += in + "\t<grouping>" + IntToStr(lockGroup) + "</grouping>\n";
  text += in + "\t<transformMatrix>" + matrix + "</transformMatrix>\n";
  text += in + "</linkedObject>\n";
  aStream += EncodeText(text, theEncoding);
}
