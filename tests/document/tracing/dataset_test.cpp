#include <algorithm>

#include <gtest/gtest.h>

#include "../patient/file_test_support.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/shape_canvas.h"
#include "tracing_samples.h"

namespace {

TEST(Dataset, BindsToItsTemplateWithInvalidPointsAndEmptyCurves)
{
  auto t = MakeSampleTemplate();
  TXRay d;
  d.xRType = t.get();
  d.InitializeType();
  ASSERT_EQ(d.Points.size(), 3u);
  ASSERT_EQ(d.Snakes.size(), 1u);
  EXPECT_FALSE(d.Points[1]->GetValid());
  EXPECT_TRUE(d.Points[1]->is3D);
  EXPECT_FALSE(d.Points[0]->is3D);
  EXPECT_TRUE(d.Snakes[0]->activePoints.empty());
  EXPECT_EQ(d.Snakes[0]->name, "Profile");
}

TEST(Dataset, LendsCoordinatesAndTakesChangesBack)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t, 100, 200);
  d->DateTaken = EncodeDate(2020, 5, 6);
  d->TransferTo();
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 100);
  EXPECT_FALSE(Landmark(*t, 2).GetValid());
  EXPECT_EQ(Curve(*t, 0).activePoints.size(), 3u);
  EXPECT_EQ(t->DateTaken, d->DateTaken);
  Landmark(*t, 0).SetXYZ(7, 8, 0);
  d->TransferFrom();
  EXPECT_DOUBLE_EQ(d->Points[0]->GetY(), 8);

  // A dataset bound before the template grew keeps its length; the new point is invalid.
  t->AddElement("Go", xrDigPoint);
  Landmark(*t, 3).SetXYZ(1, 1, 1);
  d->TransferTo();
  EXPECT_FALSE(Landmark(*t, 3).GetValid());
  EXPECT_EQ(d->Points.size(), 3u);
  // A curve the dataset has no counterpart for keeps what the template holds.
  t->AddElement("Chin", xrDigSnake);
  Curve(*t, 1).AddPoint(5, 6, 0, 0);
  d->TransferTo();
  ASSERT_EQ(Curve(*t, 1).activePoints.size(), 1u);
  EXPECT_DOUBLE_EQ(Curve(*t, 1).activePoints[0]->GetY(), 6);
  EXPECT_EQ(d->Snakes.size(), 1u);
}

TEST(Dataset, SelectionIsTheDatasetsOwnAndMovesOnlyItsPoints)
{
  auto t = MakeSampleTemplate();
  auto a = MakeSampleDataset(*t, 100, 200);
  auto b = MakeSampleDataset(*t, 50, 50);
  a->SelectAll();
  EXPECT_EQ(a->currentArea.size(), 4u);
  EXPECT_TRUE(t->currentArea.empty());
  EXPECT_TRUE(b->currentArea.empty());
  EXPECT_EQ(a->theMarkers.size(), 5u);  // S and N (Me is invalid), the three curve vertices
  a->currentArea = {&Landmark(*t, 0)};
  TMatrix4d m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  a->Transform(m, false);
  EXPECT_DOUBLE_EQ(a->Points[0]->GetX(), 110);
  EXPECT_DOUBLE_EQ(a->Points[1]->GetX(), 1);  // not selected
  b->Transform(m, true);  // whole dataset, selection empty
  EXPECT_DOUBLE_EQ(b->Points[0]->GetX(), 60);
  EXPECT_DOUBLE_EQ(b->Snakes[0]->activePoints[2]->GetX(), 12);
  EXPECT_DOUBLE_EQ(a->Points[0]->GetX(), 110);
}

TEST(Dataset, LifeSizeFollowsTheMagnification)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t, 110, 220);
  d->Magn = 10;
  d->ScaleLife(100.0 / 110.0);
  d->lifeSize = true;
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 100);
  d->Dirty = false;
  d->SetMagn(10);  // same value: coordinates stay, still marked modified
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 100);
  EXPECT_TRUE(d->Dirty);
  d->SetMagn(20);
  EXPECT_NEAR(d->Points[0]->GetX(), 110 * 100.0 / 120.0, 1e-9);
  EXPECT_FALSE(d->Points[2]->GetValid());

  d->Digitize(0);
  EXPECT_FALSE(d->lifeSize);
  EXPECT_NEAR(d->Points[0]->GetX(), 110, 1e-9);
  ShowLifeSize = true;
  d->EndDigitize();
  ShowLifeSize = false;
  EXPECT_TRUE(d->lifeSize);
  EXPECT_FALSE(d->Digitizing);
}

TEST(Dataset, PropertiesApplyAllFieldsOrNone)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t);
  d->Magn = 10;
  d->Comments = "before";
  const TDateTime before = d->DateTaken;
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  const std::string goodDate =
      FormatDateTime(locale.ShortDateFormat, EncodeDate(2021, 2, 3), locale);
  EXPECT_THROW(d->ApplyProperties({goodDate, "abc", "after"}), EConvertError);
  EXPECT_THROW(d->ApplyProperties({"31 Febtember", "12", "after"}), EConvertError);
  EXPECT_EQ(d->DateTaken, before);
  EXPECT_EQ(d->Magn, 10);
  EXPECT_EQ(d->Comments, "before");
  d->ApplyProperties({goodDate, "12", "after"});
  EXPECT_EQ(d->DateTaken, EncodeDate(2021, 2, 3));
  EXPECT_EQ(d->Magn, 12);
  EXPECT_EQ(d->Comments, "after");
  // A date the dataset dialog accepts in its digit positions, with another separator.
  std::string otherSeparator = goodDate;
  std::replace(otherSeparator.begin(), otherSeparator.end(), locale.DateSeparator,
               locale.DateSeparator == '.' ? '/' : '.');
  TDateTime accepted = 0;
  ASSERT_TRUE(TryParseDateTakenText(otherSeparator, accepted));
  d->DateTaken = before;
  d->ApplyProperties({otherSeparator, "12", "after"});
  EXPECT_EQ(d->DateTaken, EncodeDate(2021, 2, 3));
  EXPECT_FALSE(d->Properties());  // no dialog installed: nothing changes
}

TEST(Dataset, TitleModes)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t);
  d->Comments = "note";
  const int32_t saved = DatasetTitleMode;
  DatasetTitleMode = 0;
  EXPECT_EQ(d->Title(), "Ceph & <Test>");
  DatasetTitleMode = 4;
  EXPECT_EQ(d->Title(), " - note");  // no patient, no age
  DatasetTitleMode = 3;
  EXPECT_EQ(d->Title(), "note");

  // With a patient: the age in days (a hand count: 2020 is a leap year, so 1 January
  // to 1 March is 31 + 29 = 60 days) and the date in the user's short format.
  TQXPatient patient;
  patient.DateOfBirth = EncodeDate(2020, 1, 1);
  d->parent = &patient;
  d->DateTaken = EncodeDate(2020, 3, 1);
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  const std::string date = FormatDateTime(locale.ShortDateFormat, d->DateTaken, locale);
  const int32_t savedAge = AgeFormatMode;
  AgeFormatMode = 4;
  const struct {
    int32_t mode;
    std::string title;
  } cases[] = {{1, date}, {2, "60"}, {4, "60 - note"}, {5, date + " - note"}, {9, "note"}};
  for (const auto& c : cases) {
    DatasetTitleMode = c.mode;
    EXPECT_EQ(d->Title(), c.title) << "mode " << c.mode;
  }
  d->parent = nullptr;
  AgeFormatMode = savedAge;
  DatasetTitleMode = saved;
}

TEST(Dataset, CopiesAndTakesCoordinatesFromOtherRecords)
{
  auto t = MakeSampleTemplate();
  auto a = MakeSampleDataset(*t, 100, 200);
  TXRay copy;
  copy.CopyXRay(*a, false);
  EXPECT_DOUBLE_EQ(copy.Points[0]->GetX(), 100);
  EXPECT_TRUE(copy.Snakes[0]->activePoints.empty());
  TXRay full;
  full.CopyXRay(*a, true);
  EXPECT_EQ(full.Snakes[0]->activePoints.size(), 3u);
  // Bounds are those of what was copied: the landmarks S and N, and the curve with them.
  EXPECT_EQ(copy.boundingCoords, (TClipAr{{{1, 2, 0}, {100, 200, 3}}}));
  EXPECT_EQ(full.boundingCoords, (TClipAr{{{0, 0, 0}, {100, 200, 3}}}));

  auto b = MakeSampleDataset(*t, 1, 1);
  b->currentArea = {&Landmark(*t, 0)};
  b->TransferFromR(*a);
  EXPECT_DOUBLE_EQ(b->Points[0]->GetX(), 100);
  EXPECT_DOUBLE_EQ(b->Points[1]->GetX(), 1);  // not selected
  b->TransferFromType();
  EXPECT_DOUBLE_EQ(b->Points[0]->GetX(), 10);
  EXPECT_TRUE(b->Snakes[0]->isDirty);
  EXPECT_EQ(b->Snakes[0]->activePoints.size(), 3u);

  // A default curve without points still counts as digitized once taken.
  t->AddElement("Chin", xrDigSnake);
  t->RebuildWorkingCopies();
  auto c = MakeSampleDataset(*t);
  ASSERT_FALSE(c->Snakes[1]->isDirty);
  c->TransferFromType();
  EXPECT_TRUE(c->Snakes[1]->isDirty);
  EXPECT_TRUE(c->Snakes[1]->activePoints.empty());
}

TEST(Dataset, ViewAndAnalysisByName)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t);
  d->SetCurrentView("<none>");
  ASSERT_NE(d->currentView, nullptr);
  EXPECT_EQ(d->currentView->name, "<none>");
  d->SetCurrentView("unknown");
  EXPECT_EQ(d->currentView, nullptr);
  TXRayElement marker;
  d->currentAnalysis = &marker;
  d->SetCurrentAnalysis("unknown");
  EXPECT_EQ(d->currentAnalysis, &marker);
}

}  // namespace

namespace {

TEST(TracingRecord, CapturedViewsDemographicTextsAndRangeChecks)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t);
  d->name = "Dataset 4";
  d->SetVisible(false);
  d->RestoreCapturedView(3);  // nothing saved: unchanged
  EXPECT_FALSE(d->visible());
  d->SaveCapturedView(3);
  d->SetVisible(true);
  d->RestoreCapturedView(3);
  EXPECT_FALSE(d->visible());
  EXPECT_THROW(d->SaveCapturedView(9), std::out_of_range);
  EXPECT_THROW(d->RestoreCapturedView(0), std::out_of_range);

  EXPECT_EQ(d->DemographicData(0), "Dataset 4");
  EXPECT_EQ(d->DemographicData(9), "Dataset 4");
  d->Comments = "c";
  EXPECT_EQ(d->DemographicData(7), "c");
  EXPECT_EQ(d->DemographicData(6), "");  // no patient, no age

  d->Points[0]->SetXYZ(3e9, 0, 0);
  EXPECT_THROW(d->BoundsRect(), std::range_error);
  EXPECT_EQ(d->ValidDigPoints(), 2);
  TXRay unbound;
  const TRect r = unbound.BoundsRect();
  EXPECT_EQ((std::array<int, 4>{r.Left, r.Top, r.Right, r.Bottom}),
            (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace

namespace {

TEST(TracingRecord, IconIsTheTemplatePictureStretchedIntoTheRectangle)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t);
  Bitmap picture(60, 60, 0xFFFFFFFFu);
  TGPGraphics graphics(picture);
  const TShapeCanvas canvas{&graphics, &picture, 1.0, {}};
  d->DrawMainIcon(canvas, 10, 10, 20, 20);  // empty picture: nothing drawn
  EXPECT_EQ(picture.Pixel(15, 15), 0xFFFFFFFFu);
  Bitmap icon(2, 2, 0xFF0000FFu);
  icon.SetPixel(1, 1, 0xFF00FF00u);
  t->SetIcon(icon);
  EXPECT_FALSE(t->ImageType);
  d->DrawMainIcon(canvas, 10, 10, 20, 20);
  EXPECT_EQ(picture.Pixel(12, 12), 0xFF0000FFu);
  EXPECT_EQ(picture.Pixel(27, 27), 0xFF00FF00u);
  EXPECT_EQ(picture.Pixel(31, 31), 0xFFFFFFFFu);
}

// A 2 x 2 icon file as Windows stores one: a 32-bit colour image (top row red, bottom
// row green and, on the right, transparent) followed by its AND mask, rows bottom-up.
std::vector<uint8_t> TinyIcon()
{
  auto le = [](std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  std::vector<uint8_t> f;
  le(f, 0, 2), le(f, 1, 2), le(f, 1, 2);  // icon directory of one image
  f.insert(f.end(), {2, 2, 0, 0});
  le(f, 1, 2), le(f, 32, 2), le(f, 64, 4), le(f, 22, 4);
  le(f, 40, 4), le(f, 2, 4), le(f, 4, 4), le(f, 1, 2), le(f, 32, 2);  // colours over mask
  for (int i = 0; i < 6; ++i) le(f, 0, 4);
  f.insert(f.end(), {0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255});  // B G R A
  f.insert(f.end(), {0x40, 0, 0, 0, 0, 0, 0, 0});
  return f;
}

TEST(TracingRecord, IconPictureIsDrawnWithItsTransparency)
{
  auto t = MakeSampleTemplate();
  t->SetIconData(TinyIcon(), true);
  Bitmap picture(60, 60, 0xFFFFFFFFu);
  TGPGraphics graphics(picture);
  t->DrawMainIcon(TShapeCanvas{&graphics, &picture, 1.0, {}}, 10, 10, 20, 20);
  EXPECT_EQ(picture.Pixel(12, 12), 0xFFFF0000u);
  EXPECT_EQ(picture.Pixel(12, 27), 0xFF00FF00u);
  EXPECT_EQ(picture.Pixel(27, 27), 0xFFFFFFFFu);
  EXPECT_EQ(picture.Pixel(5, 5), 0xFFFFFFFFu);

  t->SetIconData(TinyIcon(), false);  // not a bitmap: nothing drawn
  Bitmap untouched(60, 60, 0xFFFFFFFFu);
  TGPGraphics other(untouched);
  t->DrawMainIcon(TShapeCanvas{&other, &untouched, 1.0, {}}, 10, 10, 20, 20);
  EXPECT_EQ(untouched, Bitmap(60, 60, 0xFFFFFFFFu));
}

// A new template has a picture of its own, a 32 by 32 bitmap with something drawn on
// white, so that it does not show as a blank icon.
TEST(TracingRecord, NewTemplateHasADrawnBitmapPicture)
{
  TXRayType t;
  ASSERT_FALSE(t.ImageData.empty());
  EXPECT_FALSE(t.ImageType);
  Bitmap stored;
  stored.LoadFromMemory(t.ImageData.data(), t.ImageData.size());
  EXPECT_EQ(stored.Width(), 32);
  EXPECT_EQ(stored.Height(), 32);
  Bitmap icon(32, 32, 0xFFFFFFFFu);
  TGPGraphics graphics(icon);
  t.DrawMainIcon(TShapeCanvas{&graphics, &icon, 1.0, {}}, 0, 0, 32, 32);
  int drawn = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) drawn += icon.Pixel(x, y) != 0xFFFFFFFFu;
  EXPECT_GT(drawn, 20);
  EXPECT_LT(drawn, 32 * 32 / 2);
}

}  // namespace

namespace {

TEST(TracingRecord, ComputedLandmarksAreRecalculatedIntoTheDataset)
{
  auto t = MakeSampleTemplate();
  Landmark(*t, 2).SetKind(dk_Duplicate);
  Landmark(*t, 2).points[0] = &Landmark(*t, 1);
  auto d = MakeSampleDataset(*t);
  d->RecalcPointsNotDigitized();
  ASSERT_TRUE(d->Points[2]->GetValid());
  EXPECT_DOUBLE_EQ(d->Points[2]->GetX(), 1);
  EXPECT_DOUBLE_EQ(d->Points[2]->GetZ(), 0);  // a 2D landmark holds z at 0
  EXPECT_EQ(d->DirtyArray.back().token, d_ChangedAllPoints);
  d->Points[1]->SetXYZ(9, 9, 9);
  d->RecalcPointNotDigitized(&Landmark(*t, 0));  // not computed: nothing happens
  EXPECT_DOUBLE_EQ(d->Points[2]->GetX(), 1);
  d->RecalcPointNotDigitized(&Landmark(*t, 2));
  EXPECT_DOUBLE_EQ(d->Points[2]->GetX(), 9);
}

// All computed landmarks are marked before any is placed, so one that copies a computed
// landmark listed after it takes that landmark's new place, not its old one.
TEST(TracingRecord, ARecalculatedLandmarkTakesTheNewPlaceOfALaterOneItCopies)
{
  auto t = MakeSampleTemplate();
  Landmark(*t, 2).SetKind(dk_Duplicate);
  Landmark(*t, 2).points[0] = &Landmark(*t, 1);  // Me copies N
  Landmark(*t, 0).SetKind(dk_Duplicate);
  Landmark(*t, 0).points[0] = &Landmark(*t, 2);  // S copies Me
  auto d = MakeSampleDataset(*t);
  d->RecalcPointsNotDigitized();
  EXPECT_DOUBLE_EQ(d->Points[0]->GetX(), 1);
  EXPECT_DOUBLE_EQ(d->Points[0]->GetY(), 2);
}

}  // namespace

namespace {

struct DialogAnswers : TRecordDialogs {
  bool EditDatasetProperties(TRadChild&, std::string& date, std::string& magn,
                             std::string& comments) override
  {
    shownMagn = magn;
    date = newDate;
    magn = "15";
    comments = "edited";
    return true;
  }
  bool EditTemplateProperties(TRadChild&, std::string& name, std::vector<uint8_t>& picture,
                              bool& isIcon) override
  {
    name = "Renamed";
    picture = {1, 2, 3};
    isIcon = true;
    return true;
  }
  std::string newDate;
  std::string shownMagn;
};

TEST(TracingRecord, PropertiesDialogsEditDatasetsAndTemplates)
{
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  DialogAnswers answers;
  answers.newDate = FormatDateTime(locale.ShortDateFormat, EncodeDate(2022, 8, 9), locale);
  InstallTracingWindows({.dialogs = &answers});
  auto patient = MakePatient("1", "Template owner");
  auto* t = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  auto d = std::make_unique<TXRay>();
  d->xRType = t;
  d->InitializeType();
  d->Magn = 10;
  EXPECT_TRUE(d->Properties());
  EXPECT_EQ(answers.shownMagn, "10");
  EXPECT_EQ(d->DateTaken, EncodeDate(2022, 8, 9));
  EXPECT_EQ(d->Magn, 15);
  EXPECT_EQ(d->Comments, "edited");
  EXPECT_TRUE(t->Properties());
  EXPECT_EQ(t->name, "Renamed");
  EXPECT_EQ(patient->GetName(), "Renamed");
  EXPECT_EQ(t->ImageData, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(t->ImageType);
  InstallTracingWindows({});
}

}  // namespace
