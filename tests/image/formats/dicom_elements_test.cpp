/*
 * Feeds hand-built byte strings to the DICOM element layer through a cursor and checks both the
 * decoded values and where the cursor ends up. The value readers expect the cursor on a value
 * whose length the caller passes in, usually taken from a header read just before. The walking
 * functions read, skip and search whole elements. Two flags select the encoding, first
 * little-endian byte order, then explicit VR. Small helpers build elements in either byte order.
 */
#include "image/formats/dicom_elements.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text/date_time.h"

namespace {

TEST(DicomValueReaders, StringsAreSplitAtBackslashesAndTrimmed)
{
  // A UID padded to even length with a zero byte.
  std::string uid("1.2.840.10008.1.2\0", 18);
  TDicomCursor cursor(uid);
  std::vector<std::string> values;
  ASSERT_TRUE(DICOMReadStrings(cursor, 18, 500, values));
  EXPECT_EQ(values, std::vector<std::string>{"1.2.840.10008.1.2"});
  EXPECT_EQ(cursor.Position(), 18u);

  // These nine characters split into " a b ", "" and "c ". Trimming touches the ends alone, so the
  // inner space stays, and the empty middle entry is kept so later entries hold their positions.
  const std::string parts = " a b \\\\c ";
  TDicomCursor c2(parts);
  ASSERT_TRUE(DICOMReadStrings(c2, 9, 200, values));
  EXPECT_EQ(values, (std::vector<std::string>{"a b", "", "c"}));

  // An empty value has no entries: every array reader fails and leaves its array empty.
  TDicomCursor empty(parts);
  // The arrays start with an entry so that the check below proves a failed read clears old
  // content.
  std::vector<double> decimals{1.0};
  std::vector<int32_t> integers{1};
  EXPECT_FALSE(DICOMReadStrings(empty, 0, 200, values));
  EXPECT_FALSE(DICOMReadDecimals(empty, 0, decimals));
  EXPECT_FALSE(DICOMReadIntegers(empty, 0, integers));
  EXPECT_TRUE(values.empty() && decimals.empty() && integers.empty());
}

TEST(DicomValueReaders, LengthsOutsideTheLimitConsumeNothing)
{
  const std::string bytes(300, 'x');
  struct Case {
    const char* what;
    std::function<bool(TDicomCursor&)> read;
  };
  std::vector<int32_t> shorts;
  std::vector<std::string> strings;
  std::string text;
  // With 300 bytes available, the first five cases fail on the length itself. The last has an
  // acceptable length of 60 but just 20 bytes to read from.
  const Case cases[] = {
      {"ushorts 0", [&](TDicomCursor& c) { return DICOMReadUShorts(true, c, 0, shorts); }},
      {"ushorts 22", [&](TDicomCursor& c) { return DICOMReadUShorts(true, c, 22, shorts); }},
      {"strings 201 of 200",
       [&](TDicomCursor& c) { return DICOMReadStrings(c, 201, 200, strings); }},
      {"text 65", [&](TDicomCursor& c) { return DICOMReadText(c, 65, "ISO_IR 6", text); }},
      {"name 193", [&](TDicomCursor& c) { return DICOMReadPersonName(c, 193, "", text); }},
      {"past the end", [&](TDicomCursor& c) { return DICOMReadText(c, 60, "", text); }},
  };
  for (const Case& k : cases) {
    TDicomCursor cursor(
        std::string_view(bytes).substr(0, std::string(k.what) == "past the end" ? 20 : 300));
    EXPECT_FALSE(k.read(cursor)) << k.what;
    // A refused length must leave the cursor at the start of the value, so a caller can still step
    // over it.
    EXPECT_EQ(cursor.Position(), 0u) << k.what;
  }
  const std::string four("\x01\x00\x02\x00", 4);
  TDicomCursor cursor(four);
  ASSERT_TRUE(DICOMReadUShorts(true, cursor, 4, shorts));
  EXPECT_EQ(shorts, (std::vector<int32_t>{1, 2}));
  // The same four bytes read with the other byte order: 01 00 becomes 0x0100, which is 256, and 02
  // 00 becomes 512.
  TDicomCursor big(four);
  ASSERT_TRUE(DICOMReadUShorts(false, big, 4, shorts));
  EXPECT_EQ(shorts, (std::vector<int32_t>{256, 512}));
}

TEST(DicomValueReaders, NumbersTextNamesAndDates)
{
  std::vector<double> decimals;
  // Entries that are not numbers become 0 instead of failing the read or being dropped, so the
  // count stays five. "1,5" is one of them, since a comma is no decimal point here.
  const std::string ds = "0.5\\abc\\+2 \\1,5\\-1e2";
  TDicomCursor c1(ds);
  ASSERT_TRUE(DICOMReadDecimals(c1, static_cast<uint32_t>(ds.size()), decimals));
  EXPECT_EQ(decimals, (std::vector<double>{0.5, 0, 2, 0, -100}));

  std::vector<int32_t> integers;
  const std::string is = " 12\\x\\-3";
  TDicomCursor c2(is);
  ASSERT_TRUE(DICOMReadIntegers(c2, static_cast<uint32_t>(is.size()), integers));
  EXPECT_EQ(integers, (std::vector<int32_t>{12, 0, -3}));

  std::string text;
  TDicomCursor c3("ABCDE ");
  ASSERT_TRUE(DICOMReadText(c3, 6, "ISO_IR 6", text));
  // Unlike the string list reader, the text reader keeps the trailing space.
  EXPECT_EQ(text, "ABCDE ");

  struct NameCase {
    std::string bytes, charset, expected;
  };
  const NameCase names[] = {
      {"F^G^M^P^S", "", "P G M F, S"},
      {"F^G", "", "G F"},
      {"M\xFCller^Hans", "ISO_IR 100", "Hans M\xC3\xBCller"},
      {"M\xC3\xBCller", "ISO_IR 192", "M\xC3\xBCller"},
  };
  for (const NameCase& n : names) {
    TDicomCursor c(n.bytes);
    ASSERT_TRUE(DICOMReadPersonName(c, static_cast<uint32_t>(n.bytes.size()), n.charset, text));
    EXPECT_EQ(text, n.expected);
  }

  struct DateCase {
    std::string text;
    bool ok;
    int y, m, d;
  };
  // Eight plain digits and the ten-character dotted form are accepted. The day must exist in the
  // calendar: 29 February passes for 2024, a leap year, and fails for 2023. The zeros in failing
  // rows are never compared.
  const DateCase dates[] = {{"20240229", true, 2024, 2, 29},
                            {"2024.02.29", true, 2024, 2, 29},
                            {"2024.02.30", false, 0, 0, 0},
                            {"2024022", false, 0, 0, 0},
                            {"20230229", false, 0, 0, 0}};
  for (const DateCase& k : dates) {
    TDicomCursor c(k.text);
    TDateTime date = 0;
    EXPECT_EQ(DICOMReadDate(c, static_cast<uint32_t>(k.text.size()), date), k.ok) << k.text;
    if (k.ok) {
      EXPECT_EQ(date, EncodeDate(k.y, k.m, k.d)) << k.text;
    }
  }
}

// Explicit VR little endian element bytes.
std::string UnpaddedElement(uint16_t group, uint16_t element, const char* vr,
                            const std::string& value)
{
  std::string e;
  auto put16 = [&](uint16_t v) {
    e += static_cast<char>(v & 0xFF), e += static_cast<char>(v >> 8);
  };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  put16(group), put16(element);
  e += vr;
  const std::string v(vr);
  // These VRs carry two reserved bytes and a 32-bit length, a 12-byte header in all. Other VRs get
  // a 16-bit length and an 8-byte header, so their values must stay below 65536 bytes.
  if (v == "SQ" || v == "OB" || v == "UN") {
    put16(0);
    put32(static_cast<uint32_t>(value.size()));
  } else {
    put16(static_cast<uint16_t>(value.size()));
  }
  return e + value;
}

// Builds a tag followed directly by a 32-bit length, without a VR. Items and delimiters have this
// form even in explicit VR data.
std::string Raw32(uint16_t group, uint16_t element, uint32_t length)
{
  std::string e(8, '\0');
  e[0] = static_cast<char>(group & 0xFF), e[1] = static_cast<char>(group >> 8);
  e[2] = static_cast<char>(element & 0xFF), e[3] = static_cast<char>(element >> 8);
  for (int i = 0; i < 4; ++i) e[4 + i] = static_cast<char>(length >> (8 * i));
  return e;
}

TEST(DicomElements, UndefinedLengthSequencesAreSkippedWhole)
{
  // SQ of undefined length holding an item of undefined length that holds another SQ.
  std::string inner = Raw32(0xFFFE, 0xE000, 0xFFFFFFFF) +
                      UnpaddedElement(0x0008, 0x0100, "SH", "AB") + Raw32(0xFFFE, 0xE00D, 0);
  std::string nested = UnpaddedElement(0x0040, 0x0001, "SQ", "");
  // With an empty value the length is the last four bytes of the element, so it can be overwritten
  // with the undefined-length mark before content is appended.
  nested.replace(nested.size() - 4, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  nested += inner + Raw32(0xFFFE, 0xE0DD, 0);
  std::string outerItem = Raw32(0xFFFE, 0xE000, 0xFFFFFFFF) + nested + Raw32(0xFFFE, 0xE00D, 0);
  std::string seq = UnpaddedElement(0x0008, 0x1115, "SQ", "");
  seq.replace(seq.size() - 4, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  const std::string data =
      seq + outerItem + Raw32(0xFFFE, 0xE0DD, 0) + UnpaddedElement(0x0010, 0x0010, "PN", "X^Y ");
  TDicomCursor cursor(data);
  TDicomHeader header;
  ASSERT_TRUE(DICOMReadNormalisedHeader(true, true, cursor, header));
  // Skipping starts after the header has been read and must track nesting. Stopping at the first
  // sequence delimiter would end inside the outer item, and the next header would be FFFE,E00D
  // instead of the patient name.
  DICOMSkipElement(true, true, cursor, header);
  ASSERT_TRUE(DICOMReadNormalisedHeader(true, true, cursor, header));
  EXPECT_EQ(header.Tag(), DicomTag(0x0010, 0x0010));
}

TEST(DicomElements, FindTagStopsAtTheFirstTagAbove)
{
  const std::string data = UnpaddedElement(0x0002, 0x0001, "OB", std::string("\0\1", 2)) +
                           UnpaddedElement(0x0002, 0x0012, "UI", "1.2") +
                           UnpaddedElement(0x0002, 0x0013, "SH", "X ");
  TDicomCursor cursor(data);
  // Tags are expected in ascending order, so meeting 0002,0012 proves 0002,0010 absent. The cursor
  // stays in front of that larger element, whose header can then be read normally.
  EXPECT_FALSE(DICOMFindTag(true, true, cursor, 0x0002, 0x0010));
  TDicomHeader header;
  ASSERT_TRUE(DICOMReadNormalisedHeader(true, true, cursor, header));
  EXPECT_EQ(header.Tag(), DicomTag(0x0002, 0x0012));
  TDicomCursor again(data);
  EXPECT_TRUE(DICOMFindTag(true, true, again, 0x0002, 0x0013));
  // The search resumes from the element found before, passes it and runs out of data, which also
  // counts as not found.
  EXPECT_FALSE(DICOMFindTag(true, true, again, 0x0004, 0x0000));
}

// Bytes written most significant first, as a big-endian data set stores its numbers.
std::string Big16(uint16_t v)
{
  return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

std::string Big32(uint32_t v)
{
  return Big16(static_cast<uint16_t>(v >> 16)) + Big16(static_cast<uint16_t>(v & 0xFFFF));
}

std::string BigTag(uint16_t group, uint16_t element)
{
  return Big16(group) + Big16(element);
}

// A big-endian explicit-VR data set: a defined-length sequence whose item has an undefined
// length (OB with its 4-byte length inside), then US and UL values and a text. Every
// header, length and number is swapped; the walk and the readers see the right values.
TEST(DicomElements, BigEndianHeadersLengthsAndNumbersAreSwapped)
{
  const std::string ob = BigTag(0x0009, 0x0010) + "OB" + std::string(2, '\0') + Big32(2) + "ab";
  const std::string item =
      BigTag(0xFFFE, 0xE000) + Big32(0xFFFFFFFF) + ob + BigTag(0xFFFE, 0xE00D) + Big32(0);
  const std::string data =
      BigTag(0x0008, 0x1115) + "SQ" + std::string(2, '\0') + Big32(uint32_t(item.size())) + item +
      BigTag(0x0018, 0x0010) + "SQ" + std::string(2, '\0') + Big32(0xFFFFFFFF) + item +
      BigTag(0xFFFE, 0xE0DD) + Big32(0) + BigTag(0x0028, 0x0010) + "US" + Big16(4) + Big16(512) +
      Big16(0x0102) + BigTag(0x0028, 0x0100) + "UL" + Big16(4) + Big32(0x01020304) +
      BigTag(0x0028, 0x0200) + "SH" + Big16(4) + "AB\\C";
  TDicomCursor cursor(data);
  // Both sequences, one of defined and one of undefined length, must be skipped whole. Their item
  // tag FFFE,E000 is above 0028,0010 and would end the search if the walk stepped inside.
  ASSERT_TRUE(DICOMFindTag(false, true, cursor, 0x0028, 0x0010));
  TDicomHeader header;
  ASSERT_TRUE(DICOMReadNormalisedHeader(false, true, cursor, header));
  EXPECT_EQ(header.Tag(), DicomTag(0x0028, 0x0010));
  // Read without swapping, the length bytes 00 04 would give 1024.
  EXPECT_EQ(header.length16, 4);
  std::vector<int32_t> shorts;
  ASSERT_TRUE(DICOMReadUShorts(false, cursor, header.length16, shorts));
  EXPECT_EQ(shorts, (std::vector<int32_t>{512, 0x0102}));
  ASSERT_TRUE(DICOMReadNormalisedHeader(false, true, cursor, header));
  uint32_t ul = 0;
  ASSERT_TRUE(DICOMReadUL(false, cursor, header.length16, ul));
  EXPECT_EQ(ul, 0x01020304u);
  std::vector<std::string> strings;
  // This reader takes the element's header itself, so no header is read beforehand as for the two
  // values above.
  ASSERT_TRUE(DICOMReadStringsElement(false, cursor, strings));
  EXPECT_EQ(strings, (std::vector<std::string>{"AB", "C"}));
  EXPECT_TRUE(cursor.AtEnd());

  // Implicit VR: the 32-bit length in bytes 4 to 7 is swapped for every tag.
  const std::string implicitData =
      BigTag(0x0010, 0x0010) + Big32(3) + "X^Y" + BigTag(0x0010, 0x0020) + Big32(2) + "42";
  TDicomCursor implicitCursor(implicitData);
  ASSERT_TRUE(DICOMFindTag(false, false, implicitCursor, 0x0010, 0x0020));
  ASSERT_TRUE(DICOMReadNormalisedHeader(false, false, implicitCursor, header));
  // Implicit VR elements have no 16-bit length, so the value reader below is given length32.
  EXPECT_EQ(header.length32, 2u);
  std::vector<int32_t> integers;
  ASSERT_TRUE(DICOMReadIntegers(implicitCursor, header.length32, integers));
  EXPECT_EQ(integers, std::vector<int32_t>{42});
}

}  // namespace
