/*
 * Covers the way from a file's bytes to an image record in a patient: choosing a reader by
 * extension, setting pixel size and window, taking over DICOM patient data, reporting on the
 * console and reloading. Fake DICOM and NNT readers are installed in the open patients' reader
 * set, so plain PGM bytes named .dcm are enough to reach them. Dialogs and messages go to
 * TFakeFileQuestions, which supplies the answers and records what was shown.
 */
#include "app/commands/image_open.h"

#include <filesystem>

#include "app/commands/patient_open.h"
#include "command_test_support.h"
#include "fake_file_questions.h"
#include "framework/text/date_time.h"
#include "image/record/raw_image.h"
#include "support/command_defaults.h"

namespace {

// A binary PGM of 2 x 2 grey pixels 10, 20, 30, 40.
const std::string kPgm = std::string("P5\n2 2\n255\n") + "\x0A\x14\x1E\x28";

// The tests change the global GeneralSettings, so the image defaults are restored both before and
// after each one; otherwise the result would depend on the order in which they run.
class ImageOpen : public CommandTest {
protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    ResetImageDefaults();
  }
  void TearDown() override
  {
    ResetImageDefaults();
    CommandTest::TearDown();
  }
  // A DICOM reader that counts its calls and reads a 4 x 3 grey image with a window of
  // centre 40 and width 400, a pixel spacing of 2.5 by 3 and the patient data below;
  // readsPixels false: it finds the patient data but no image.
  void InstallDicom(bool readsPixels)
  {
    // Installing again replaces both readers but leaves the call counts as they are.
    open.ImageReaders.dicom = [this, readsPixels](std::string_view, TRawImage& image,
                                                  TDicomImageInfo& info, int32_t) {
      ++dicomCalls;
      // Filled in before the pixels are refused, so a failed read still hands back patient data
      // that the caller must not use.
      info.patientDataRead = true;
      info.patient.nameFlag = info.patient.idFlag = info.patient.sexFlag = true;
      info.patient.name = "DOE^JANE";
      info.patient.id = "D-7";
      info.patient.female = true;
      if (!readsPixels) return false;
      image.width = 4;
      image.height = 3;
      image.SamplesPerPixel = 1;
      image.BitsPerSample = 8;
      // One byte for each pixel: 4 * 3 * 1 = 12.
      image.theBits = MemoryStream(std::string(12, '\x20'));
      info.hasWindow = true;
      info.windowCentre = 40;
      info.windowWidth = 400;
      info.hasPixelSpacing = true;
      info.spacingX = 2.5;
      info.spacingY = 3;
      return true;
    };
    // This reader refuses whatever it gets; only the fact that it was asked matters.
    open.ImageReaders.nnt = [this](std::string_view, TRawImage&) {
      ++nntCalls;
      return false;
    };
  }
  int dicomCalls = 0, nntCalls = 0;
  TFakeFileQuestions files;
};

TEST_F(ImageOpen, ExtensionChoosesTheReader)
{
  InstallDicom(true);
  // The bytes are nearly all the same PGM, so differing results come from the extension alone.
  // Width 2 means the PGM reader took them, width 4 the fake DICOM reader.
  struct Case {
    std::string bytes, ext;
    int width;  // 0: nothing read
    int dicom, nnt;  // calls of the fallbacks
  };
  const Case cases[] = {
      {kPgm, ".pgm", 2, 0, 0},
      {kPgm, ".PGM", 2, 0, 0},
      {kPgm, ".tif", 0, 0, 0},  // a TIFF its reader refuses is not tried as DICOM
      {kPgm, ".raw", 0, 0, 0},  // read only as an imaging-plate raw file
      {kPgm, ".dcm", 4, 1, 0},
      {kPgm, "", 4, 1, 0},
      {"not a picture", ".png", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Both counts start from zero for each case, as the expected numbers are per file.
    dicomCalls = nntCalls = 0;
    TErrorCode code = EC_NoError;
    auto image =
        CreateRawImageFromStream(open.ImageReaders, c.bytes, c.ext, code, nullptr, nullptr);
    EXPECT_EQ(image ? image->width : 0, c.width) << c.ext;
    EXPECT_EQ(dicomCalls, c.dicom) << c.ext;
    if (!image) {
      // Either code is accepted, because readers differ in how they refuse a file.
      EXPECT_TRUE(code == EC_UnrecognizedFormat || code == EC_Unknown) << c.ext;
    }
  }
  // DICOM refusing the file hands it to the NNT reader.
  InstallDicom(false);
  TErrorCode code = EC_NoError;
  EXPECT_EQ(CreateRawImageFromStream(open.ImageReaders, kPgm, ".dcm", code, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(code, EC_UnrecognizedFormat);
  EXPECT_EQ(nntCalls, 1);
}

TEST_F(ImageOpen, PixelSizeAndWindowLevelsFollowTheFileOrTheSettings)
{
  InstallDicom(true);
  TErrorCode code = EC_NoError;
  auto pgm = CreateRawImageFromStream(open.ImageReaders, kPgm, ".pgm", code, nullptr, nullptr);
  ASSERT_TRUE(pgm);
  // A PGM file holds no physical size, so the value comes from the settings, the same for both
  // axes.
  EXPECT_NEAR(pgm->PixelSize()[0], 1.693, 1e-6);
  EXPECT_NEAR(pgm->PixelSize()[1], 1.693, 1e-6);
  // 10 20 / 30 40 as grey samples, top row first.
  EXPECT_EQ(pgm->theBits.Bytes(), std::string("\x0A\x14\x1E\x28"));

  auto dicom = CreateRawImageFromStream(open.ImageReaders, kPgm, ".dcm", code, nullptr, nullptr);
  ASSERT_TRUE(dicom);
  EXPECT_NEAR(dicom->PixelSize()[0], 2.5, 1e-6);
  EXPECT_NEAR(dicom->PixelSize()[1], 3.0, 1e-6);
  // The window runs half its width to each side of the centre: 40 - 200 = -160 and 40 + 200 = 240.
  EXPECT_EQ(dicom->winMin, -160);
  EXPECT_EQ(dicom->winMax, 240);
  EXPECT_EQ(dicom->origWinMin, -160);
  // With the adjustment off, the window in the file is ignored and both limits stay 0.
  GeneralSettings.dicomWindowAdjust = false;
  dicom = CreateRawImageFromStream(open.ImageReaders, kPgm, ".dcm", code, nullptr, nullptr);
  EXPECT_EQ(dicom->winMin, 0);
  EXPECT_EQ(dicom->winMax, 0);

  auto png = CreateRawImageFromStream(
      open.ImageReaders, ReadFile(std::string(MORVANE_TEST_DATA) + "/app/commands/red_3x2.png"),
      ".png", code, nullptr, nullptr);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 3);
  EXPECT_EQ(png->height, 2);
  // The last pixel of the 3 x 2 picture; the mask drops alpha, so only the red is compared.
  EXPECT_EQ(png->RI_bitmap.Pixel(2, 1) & 0xFFFFFFu, 0xFF0000u);

  // A JPEG stored as RGB decodes as the red ImageMagick reads in it; no colour swap.
  auto jpeg = CreateRawImageFromStream(
      open.ImageReaders, ReadFile(std::string(MORVANE_TEST_DATA) + "/app/commands/red_rgb.jpg"),
      ".JPG", code, nullptr, nullptr);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->RI_bitmap.Pixel(1, 1) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(ImageOpen, DicomPatientDataIsTakenOnlyFromAReadImageAndByTheSetting)
{
  // Mode 0 leaves the patient alone, mode 2 takes the data without asking, and mode 1 asks. In
  // mode 1 a yes changes only the ID, giving "Ann" with "D-7", and a no changes nothing. When no
  // image was read, neither mode 1 nor mode 2 may change or ask anything.
  struct Case {
    bool readsPixels;
    int32_t mode;
    bool answer;  // the question's answer in mode 1 (it keeps only the ID)
    std::string name, id;
    bool asked;
  };
  const Case cases[] = {
      {true, 0, true, "Ann", "1", false},  {true, 2, true, "DOE^JANE", "D-7", false},
      {true, 1, false, "Ann", "1", true},  {true, 1, true, "Ann", "D-7", true},
      {false, 2, true, "Ann", "1", false}, {false, 1, true, "Ann", "1", false},
  };
  for (const Case& c : cases) {
    InstallDicom(c.readsPixels);
    GeneralSettings.dicomPatientData = c.mode;
    TQXPatient patient;
    patient.SetName("Ann");
    patient.SetID("1");
    // The fake data say female, so starting from false makes a taken-over sex visible.
    patient.Sex = false;
    bool asked = false;
    TErrorCode code = EC_NoError;
    auto image = CreateRawImageFromStream(open.ImageReaders, kPgm, ".dcm", code, &patient,
                                          [&](const TQXPatient&, TDicomPatientData& data) {
                                            asked = true;
                                            // The question can narrow what is taken by clearing
                                            // flags. It does so here even when the answer is no,
                                            // which must still leave the ID unchanged.
                                            data.nameFlag = data.sexFlag = false;
                                            return c.answer;
                                          });
    EXPECT_EQ(image != nullptr, c.readsPixels);
    EXPECT_EQ(patient.GetName(), c.name) << c.mode << c.readsPixels;
    EXPECT_EQ(patient.GetID(), c.id) << c.mode << c.readsPixels;
    EXPECT_EQ(patient.Sex, c.name == "DOE^JANE");
    EXPECT_EQ(asked, c.asked);
  }
}

TEST_F(ImageOpen, OpenImageReportsEachFileOnTheConsole)
{
  const std::string good = work.File("scan.pgm");
  const std::string bad = work.File("broken.PGM");
  const std::string missing = work.File("missing.png");
  Write(good, kPgm);
  // A proper PGM signature with a size of 0 x 0, so it is the contents and not the extension that
  // get refused.
  Write(bad, "P5\n0 0\n255\n");
  // One good file and four that fail in different ways: bad contents, a missing file, a path
  // ending in a separator, and the name DICOMDIR. No DICOMDIR is written here, yet it is expected
  // to be reported as an unrecognized format and not as a loading error.
  files.openFiles = {good, bad, missing, work.Str() + "/", work.File("DICOMDIR")};
  bool made = false;
  ASSERT_TRUE(LoadDigBitmap(
      open, files,
      [&] {
        made = true;
        return NewPatientByCommand(open, "9", "New") >= 0;
      },
      nullptr));
  EXPECT_TRUE(made);
  TQXPatient* p = open.CurrentPatient;
  // The four failures add no child, and do not stop the command from returning true.
  ASSERT_EQ(p->Children.size(), 1u);
  EXPECT_EQ(p->SelectedChild, p->Children[0].get());
  EXPECT_EQ(p->Children[0]->fileName, good);
  EXPECT_EQ(p->Children[0]->name, "Image 1");
  // One line for each chosen file, in the order chosen; the leading digit is 0 for the loaded
  // image and 2 for the failures.
  EXPECT_EQ(console.lines,
            (std::vector<std::string>{
                "0 Loaded image from file \"" + good + "\". Size:  2 x 2 pixels.",
                "2 Unrecognized image format in file " + bad, "2 Error loading file " + missing,
                "2 File name error. Could not find file \"" + work.Str() + "/\"",
                "2 Unrecognized image format in file " + work.File("DICOMDIR")}));
  EXPECT_EQ(files.asked, std::vector<std::string>{"Select file"});

  // Cancelled: nothing happens.
  files.openFiles.clear();
  // With nothing chosen the command must return before it needs a patient, so null callbacks will
  // do.
  EXPECT_FALSE(LoadDigBitmap(open, files, nullptr, nullptr));
}

TEST_F(ImageOpen, ReloadReplacesPixelsOrKeepsThemWithAMessage)
{
  const std::string file = work.File("scan.pgm");
  Write(file, kPgm);
  TQXPatient& p = Open("1", "A");
  ASSERT_EQ(LoadDigBitmapFileName(open, file, nullptr), EC_NoError);
  // The cast to a reference throws if the child is not a raw image, which fails the test at once.
  auto& image = dynamic_cast<TRawImage&>(*p.Children[0]);
  // A different size as well as different samples, so that keeping the old width would be noticed.
  Write(file, std::string("P5\n1 2\n255\n") + "\x05\x06");
  EXPECT_TRUE(LoadRawImageFromFile(open.ImageReaders, image, &files));
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.theBits.Bytes(), "\x05\x06");
  // The pixel size is the one set when the image was opened.
  EXPECT_NEAR(image.PixelSize()[0], 1.693, 1e-6);

  Write(file, "garbage");
  EXPECT_FALSE(LoadRawImageFromFile(open.ImageReaders, image, &files));
  // These are the samples of the first reload: a failed one must not clear or half replace them.
  EXPECT_EQ(image.theBits.Bytes(), "\x05\x06");
  // A single title for two reloads shows that the successful one reported nothing.
  EXPECT_EQ(files.asked, std::vector<std::string>{"Error loading image."});
  // Read under the wait cursor, which ends with the reload.
  EXPECT_EQ(files.boxUnderWaitCursor, std::vector<bool>{true});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
