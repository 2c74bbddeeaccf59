// The image's entry in the patients file: its exact text and a round trip through a
// real patients file.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "framework/program/silent_abort.h"
#include "framework/text/date_time.h"
#include "framework/xml/text_encoding.h"
#include "image/record/raw_image.h"
#include "support/temp_folder.h"

namespace {

// Binary mode keeps every byte as stored, which the PNG signature check and the file comparison
// below rely on. A file that can't be opened gives an empty string.
std::string ReadAll(const std::string& fileName)
{
  std::ifstream in(fileName, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ImageEntry, ExactText)
{
  TRawImage im;
  im.name = "Lateral <1>";
  // The angle brackets in the name and the ampersand here must come out as entities in the
  // expected text.
  im.fileName = "x&y.png";
  im.DateTaken = EncodeDate(2024, 2, 29);
  im.SetOpacity(0.5);
  im.lockGroup = 3;
  im.SetVisible(false);
  std::string text;
  // With 2 as the last argument the element is indented by two tabs and its children by three. The
  // matrix was never set, so the identity is written.
  im.WriteXMLStream(text, TTextEncoding::UTF8(), 2);
  EXPECT_EQ(text,
            "\t\t<linkedObject type=\"Image\">\n"
            "\t\t\t<link>x&amp;y.png</link>\n"
            "\t\t\t<name>Lateral &lt;1&gt;</name>\n"
            "\t\t\t<visible>0</visible>\n"
            "\t\t\t<date>2024-02-29</date>\n"
            "\t\t\t<opacity>0.5</opacity>\n"
            "\t\t\t<grouping>3</grouping>\n"
            "\t\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
            "\t\t</linkedObject>\n");
}

TEST(ImageEntry, RoundTripThroughAPatientsFile)
{
  RegisterImageRecordType();
  TempFolder folder;
  TQXPatient patient;
  patient.SetID("42");
  patient.SetName("Image Patient");
  auto* im = static_cast<TRawImage*>(patient.AddChild(&NewRecord<TRawImage>));
  // No picture is ever written at this path: the entry holds only the link, and loading must still
  // return 0.
  im->fileName = folder.File("lateral.png");
  im->DateTaken = EncodeDate(2023, 11, 5);
  im->SetOpacity(0.75);
  im->lockGroup = 2;
  im->SetVisible(false);
  // 0.1 has no exact binary form, and the matrices are compared for exact equality below, so the
  // text must carry enough digits to restore the same double.
  im->theMatrix[0] = 0.1;
  im->theMatrix[5] = -0.1;
  im->theMatrix[12] = 1234.5678901234;
  const std::string file = folder.File("patients.xml");
  ASSERT_TRUE(patient.SaveToXMLFileAppend(file));

  TQXPatient back;
  ASSERT_EQ(back.LoadFromXMLFile(file, 1), 0) << back.LastReadError;
  ASSERT_EQ(back.ChildCount(), 1);
  auto* read = dynamic_cast<TRawImage*>(back.Child(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name, im->name);
  EXPECT_EQ(read->fileName, im->fileName);
  EXPECT_EQ(read->DateTaken, im->DateTaken);
  EXPECT_EQ(read->opacity(), 0.75);
  EXPECT_EQ(read->lockGroup, 2);
  EXPECT_FALSE(read->visible());
  EXPECT_EQ(read->theMatrix, im->theMatrix);
  EXPECT_TRUE(read->IsImageRecord());

  // Saving what was read writes the same file again.
  const std::string again = folder.File("again.xml");
  ASSERT_TRUE(back.SaveToXMLFileAppend(again));
  // Comparing whole files also catches differences in fields that the checks above don't name.
  EXPECT_EQ(ReadAll(again), ReadAll(file));
}

TEST(ImageEntry, DefaultSaveWritesAPngBesideTheGivenName)
{
  TempFolder folder;
  TRawImage im;
  im.RI_bitmap = Bitmap(3, 2, 0xFF102030u);
  im.SaveDefault(folder.File("lateral.jpg"));
  EXPECT_EQ(im.fileName, folder.File("lateral.png"));
  EXPECT_EQ(ReadAll(im.fileName).substr(0, 8), "\x89PNG\r\n\x1A\n");
  // A write that fails ends the caller's save silently.
  EXPECT_THROW(im.SaveDefault(folder.File("missing/x.bmp")), EAbort);
  // The new name is set even though the write failed, unlike the refusal tested below, which
  // leaves the name alone.
  EXPECT_EQ(im.fileName, folder.File("missing/x.png"));
}

class Console : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t, int32_t) override { text_ += text + "\n"; }
  std::string text_;
};

// Samples a PNG cannot keep at their depth (32 bits here) are not written as an 8-bit
// copy: nothing is written, the record keeps its file and the console says why.
TEST(ImageEntry, DefaultSaveRefusesSamplesAPngCannotKeep)
{
  Console console;
  InstallMainServices(&console);
  TempFolder folder;
  TRawImage im;
  im.name = "CT";
  im.fileName = "ct.tif";
  im.width = 2;
  im.height = 1;
  im.SamplesPerPixel = 1;
  im.BitsPerSample = 32;
  // Two pixels of one 4-byte sample, values 1 and 2, low byte first. The explicit length 8 is
  // needed because the string would otherwise end at its first zero byte.
  im.theBits = MemoryStream(std::string("\x01\0\0\0\x02\0\0\0", 8));
  im.DrawToBitmap(&im.RI_bitmap);
  EXPECT_THROW(im.SaveDefault(folder.File("Obj001.tif")), EAbort);
  // The console is a local object, so it is uninstalled before it goes out of scope. EXPECT_THROW
  // doesn't leave the test on failure, so this line is still reached.
  InstallMainServices(nullptr);
  EXPECT_EQ(im.fileName, "ct.tif");
  EXPECT_FALSE(std::filesystem::exists(folder.File("Obj001.png")));
  EXPECT_EQ(console.text_,
            "The image \"CT\" is not saved: a PNG file cannot keep its samples (32 bits, 1 per "
            "pixel) at their depth. It stays linked to its file.\n");
}

}  // namespace
