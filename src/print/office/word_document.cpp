/*
 * Builds a small word-processor document in memory. WordParagraph picks the fields of a
 * measurement to keep; WordDocumentPackage turns finished paragraphs into XML and zips them with
 * two fixed parts that lead a reader to the body. The two share nothing but plain strings, in
 * which tabs and line breaks are still characters until Paragraph makes elements of them.
 */
#include "print/office/word_document.h"

#include "framework/xml/xml_escape.h"
#include "math/text/text_helpers.h"
#include "print/office/office_text.h"
#include "print/office/sheet_export.h"
#include "print/office/zip_writer.h"

namespace {

// The Override is needed because the default for xml is a generic type. Its PartName, the
// relationship's Target and the name of the ZIP entry must stay the same path, or the body is not
// found.
const char* const ContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";

const char* const PackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// One paragraph: its runs of text between tabs, its line breaks as manual breaks.
std::string Paragraph(const std::string& text)
{
  std::string xml = "<w:p><w:r>";
  const std::vector<std::string> lines = OfficeTextLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) xml += "<w:br/>";
    const std::string& line = lines[i];
    size_t start = 0;
    for (;;) {
      const size_t tab = line.find('\t', start);
      const std::string run = line.substr(start, tab == std::string::npos ? tab : tab - start);
      // Without xml:space, spaces at the ends of a piece could be lost. An empty piece writes no
      // text but its tab stays, so two tabs in a row keep their columns.
      if (!run.empty()) xml += R"(<w:t xml:space="preserve">)" + XMLEscape(run) + "</w:t>";
      if (tab == std::string::npos) break;
      xml += "<w:tab/>";
      start = tab + 1;
    }
  }
  return xml + "</w:r></w:p>";
}

}  // namespace

std::string WordParagraph(const TMeasurementLine& measurement, const TWordLayout& layout)
{
  const std::vector<std::string> fields = SplitQuoted(measurement.line, '\t');
  if (fields.size() < 2 || (layout.varNames && layout.normals)) return measurement.line;
  // At least two fields from here on, so fields[1] and begin() + 2 are valid; with exactly two the
  // norm range is empty. Fields "A:", "3.5", "2.0", "1.5" give "3.5", "2.0", "1.5" without the
  // name, and "A:", "3.5" without the norm.
  std::vector<std::string> kept;
  if (layout.varNames) kept.push_back(fields[0]);
  kept.push_back(fields[1]);
  if (layout.normals) kept.insert(kept.end(), fields.begin() + 2, fields.end());
  std::string paragraph;
  for (size_t i = 0; i < kept.size(); ++i) paragraph += (i ? "\t" : "") + kept[i];
  return paragraph;
}

std::string WordDocumentPackage(const std::vector<std::string>& paragraphs)
{
  std::string body =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
  for (const std::string& p : paragraphs) body += Paragraph(p);
  // The section properties must come last in the body. Sizes are in twentieths of a point: 11906
  // by 16838 is an upright A4 sheet.
  body += R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
          R"(<w:pgMar w:top="1417" w:right="1417" w:bottom="1134" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>)"
          R"(</w:sectPr></w:body></w:document>)";
  TZipWriter zip;
  zip.Add("[Content_Types].xml", ContentTypes);
  zip.Add("_rels/.rels", PackageRelationships);
  zip.Add("word/document.xml", body);
  return zip.Finish();
}
