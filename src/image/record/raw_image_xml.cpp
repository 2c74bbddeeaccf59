#include "document/patient/file_encoding.h"
#include "document/patient/linked_object_xml.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"

// The common children of a record with the visibility after the name; the colour and the
// samples are not written (the samples live in the linked file).
void TRawImage::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                               int32_t indent)
{
  const std::string in(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
  std::string text = LinkedObjectOpening(*this, in, "Image");
  text += in + "\t<grouping>" + IntToStr(lockGroup) + "</grouping>\n";
  text += in + "\t<transformMatrix>" + LinkedMatrixText(theMatrix) + "</transformMatrix>\n";
  text += in + "</linkedObject>\n";
  aStream += EncodeText(text, theEncoding);
}
