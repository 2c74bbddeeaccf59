/*
 * Drives the template commands through the main window: making and opening template files in the
 * XML and the older text format, then browsing, pasting, flipping and switching options. Each test
 * sets the answers on ask, fires an action by name with Trigger, and reads the outcome from open,
 * the console lines, the global option variables or the bytes on disk. ask->file answers both the
 * save and the open question, so it has to be set before the action that asks. The files the tests
 * write or damage lie in temporary folders, so the fixtures under the test data folder are only
 * read.
 */
#include <QAction>
#include <QImage>
#include <QMenu>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/settings/settings_values.h"
#include "app/shell/shell_links.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/hard_soft.h"
#include "document/elements/movement.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/patient_template_file.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "image/record/raw_image.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"
#include "tracing_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Splits at the line feed alone, so a file with CR LF line ends keeps its "\r" in the result. A
// file that cannot be opened gives an empty string.
std::string FirstLine(const std::string& file)
{
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Read as binary so that the CR LF line ends survive on every platform: the old-template test
// searches for texts that end in "\r\n" and cuts by their exact length.
std::string EveryKindTextTemplate()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/tracing/every_kind_template.qxr",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The image record of a patient; null without patient or image.
TRawImage* ImageRecordOf(const TQXPatient* patient)
{
  if (!patient) return nullptr;
  // The first child that is an image wins; later images are not looked at.
  for (const auto& child : patient->Children)
    if (auto* image = dynamic_cast<TRawImage*>(child.get())) return image;
  return nullptr;
}

TEST_F(TracingCommandTest, NewTemplateWritesTheFormatOfItsExtensionAndBecomesCurrent)
{
  // start is what the first line of the written file must begin with, which tells the two formats
  // apart.
  struct TCase {
    const char* name;
    const char* start;
  };
  // XML for ".qxrx" in any case; the older text format, led by the template name, else.
  for (const TCase& c : {TCase{"Mine.QXRX", "<?xml"}, TCase{"Old.qxr", "Old\r"}}) {
    SCOPED_TRACE(c.name);
    ask->file = work.File(c.name);
    Trigger("ActionNewType");
    auto* type = dynamic_cast<TXRayType*>(open->CurrentRadiograph);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(open->CurrentPatient->isTemplate);
    // The template takes its name from the file without folder and extension: "Mine.QXRX" gives
    // "Mine".
    EXPECT_EQ(type->name, std::filesystem::path(c.name).stem().string());
    // Compares only as many characters as start has. For "Old\r" that is four, so the carriage
    // return must follow the name directly, which shows that the name stands alone on its line.
    EXPECT_EQ(FirstLine(*ask->file).substr(0, std::string(c.start).size()), c.start);
    EXPECT_FALSE(open->CurrentPatient->GetDeepDirty()) << "saved as made";
  }
  // Each pass took a slot of its own; the second template did not replace the first.
  EXPECT_EQ(open->NumberOfPatients(), 2);
}

TEST_F(TracingCommandTest, ANewTemplateThatCannotBeWrittenSaysWhyInBothFormats)
{
  for (const char* name : {"Mine.qxrx", "Old.qxr"}) {
    // The folder is never created, so opening the file for writing fails whatever the format. The
    // slash belongs to the folder part; the name is appended after it.
    ask->file = work.File("no such folder/") + name;
    Trigger("ActionNewType");
    // The path is expected twice: once from the command's own words and once inside the file error
    // that it passes on.
    const std::string line = "Could not write the template file " + *ask->file +
                             ". Cannot create file \"" + *ask->file +
                             "\". No such file or directory";
    EXPECT_TRUE(ConsoleHas(line)) << line;
    // The new template is current in spite of the failed write, and it stays dirty because its
    // content is not on disk.
    EXPECT_TRUE(open->CurrentPatient->GetDeepDirty()) << "nothing was saved";
  }
}

TEST_F(TracingCommandTest, NewTemplateOverAFileAsksAndWithoutAFreeSlotDoesNothing)
{
  ask->file = work.File("Taken.qxrx");
  // The temporary stream is closed at the end of this statement, so "keep" is on disk before the
  // command looks at the file.
  std::ofstream(*ask->file) << "keep";
  ask->yes = false;
  Trigger("ActionNewType");
  // The question for the file name was recorded before this one, so the last entry is the one to
  // compare.
  EXPECT_EQ(ask->shown.back(), "File already exists and will be erased\r\nAre you sure?");
  EXPECT_EQ(FirstLine(*ask->file), "keep");
  EXPECT_EQ(open->NumberOfPatients(), 0);

  // The refused template left every slot free, so exactly SlotCount patients fit and none is left
  // for a template.
  for (int i = 0; i < TOpenPatients::SlotCount; ++i) NewPatient(std::to_string(i));
  ask->shown.clear();
  Trigger("ActionNewType");
  Trigger("ActionOpenType");
  // Not even the file question was asked, for the new template or for the opened one.
  EXPECT_TRUE(ask->shown.empty());
}

TEST_F(TracingCommandTest, OpenTemplateReadsBothFormatsAndAnUnreadableFileOpensNothing)
{
  // The fixture setup supplies only the XML templates, so the text one is written here, in binary
  // to keep its line ends.
  std::ofstream(work.File("every.qxr"), std::ios::binary) << EveryKindTextTemplate();
  for (const std::string& file : {templates.File("every.qxrx"), work.File("every.qxr")}) {
    SCOPED_TRACE(file);
    ask->file = file;
    Trigger("ActionOpenType");
    auto* type = dynamic_cast<TXRayType*>(open->CurrentRadiograph);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, EveryKind);
    // The same four points from either format, counting the one that is invalid.
    EXPECT_EQ(type->DigPoints.size(), 4u);
    EXPECT_TRUE(open->CurrentPatient->isTemplate);
    EXPECT_FALSE(open->CurrentPatient->GetDeepDirty());
  }
  ask->file = work.File("broken.qxrx");
  std::ofstream(*ask->file) << "<patientTemplate";
  Trigger("ActionOpenType");
  // Still the two templates opened in the loop; the cut-off XML added no third patient.
  EXPECT_EQ(open->NumberOfPatients(), 2);
}

// A template patient's linked image that moved is looked for in the templates folder, then
// in the images folder, and read from where it was found.
TEST_F(TracingCommandTest, OpenTemplateReadsItsLinkedObjectsFromWhereTheyAreFound)
{
  RegisterImageRecordType();
  TempFolder images;
  // ImagePath is a global. It is pointed at a folder that belongs to this test, with a closing
  // slash, and put back at the end.
  const std::string savedImagePath = ImagePath;
  ImagePath = images.Path().string() + "/";
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(images.File("pic.png"))));
  {
    // The inner block destroys this patient before the file is opened, so whatever is checked
    // later can only have come from the file.
    TQXPatient made;
    made.isTemplate = true;
    made.SetName(EveryKind);
    auto* type = static_cast<TXRayType*>(made.AddChild(&NewRecord<TXRayType>));
    ASSERT_TRUE(type->ReadFromFile(templates.File("every.qxrx")));
    made.CurrentRad = type;
    TRadChild* image = made.AddChild(&NewRecord<TRawImage>);
    // No such folder exists, and the picture was saved to the images folder alone. The search
    // therefore fails at the stored path and in the templates folder, and succeeds in the images
    // folder by the file name "pic.png".
    image->fileName = work.File("moved away/pic.png");
    ASSERT_EQ(SavePatientTemplateXml(made, work.File("linked.qxrx")), 0);
  }
  ask->file = work.File("linked.qxrx");
  Trigger("ActionOpenType");
  TRawImage* image = ImageRecordOf(open->CurrentPatient);
  ASSERT_NE(image, nullptr);
  // The width of the saved 6 by 4 picture shows that the pixels were read, not just the path put
  // right.
  EXPECT_EQ(image->RI_bitmap.Width(), 6);
  // The record now carries the place where the image was found instead of the stored one.
  EXPECT_EQ(image->fileName, images.File("pic.png"));
  EXPECT_TRUE(ConsoleHas("Object not found in original folder and loaded from: " + images.File("pic.png")));
  ImagePath = savedImagePath;
}

// An old text template naming a background image opens with that image, found beside the
// template when named without a folder (old files write folders with backslashes), scaled
// and moved as its line says.
TEST_F(TracingCommandTest, OpenOldTemplateAddsTheBackgroundImageItNames)
{
  RegisterImageRecordType();
  std::filesystem::create_directories(work.File("sub"));
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // named is what the template's line says, found is the path the image record must end up with.
  struct TCase {
    std::string named;
    std::string found;
  };
  // The same path as the second case's found, written with backslashes: the reader has to turn
  // them back before it can open the file.
  std::string backslashed = work.File("sub/pic.png");
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  for (const TCase& c :
       {TCase{"pic.png", work.File("pic.png")}, TCase{backslashed, work.File("sub/pic.png")}}) {
    SCOPED_TRACE(c.named);
    ASSERT_TRUE(picture.save(QString::fromStdString(c.found)));
    std::string text = EveryKindTextTemplate();
    // The 13 characters are the 11 of "Version 4.0" plus CR LF, so the whole line goes and no
    // blank line stays behind. The text must be present: erase throws when find returns npos.
    text.erase(text.find("Version 4.0\r\n"), 13);
    // The line goes in directly before the "Image" line. Of its numbers, 30 40 is the offset and 2
    // 3 the scale, as the matrix checks below show.
    text.insert(text.find("Image\r\n"), "ImageFile \"" + c.named + "\" 30 40 2 3 0 0 0 0\r\n");
    // Both cases write the same file name, so the second pass replaces the template of the first.
    std::ofstream(work.File("old.qxr"), std::ios::binary) << text;

    ask->file = work.File("old.qxr");
    Trigger("ActionOpenType");
    TRawImage* image = ImageRecordOf(open->CurrentPatient);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->fileName, c.found);
    EXPECT_EQ(image->RI_bitmap.Width(), 6);
    // Pixel (1, 1) lands at (1 * 2 + 30, 1 * 3 + 40).
    const TMatrix4d& m = image->theMatrix;
    // The translation sits at indexes 12 and 13, so adding m[0], m[4] and m[12] gives the x of
    // point (1, 1, 0): 2 + 0 + 30 = 32. The next line does the same for y: 0 + 3 + 40 = 43.
    EXPECT_DOUBLE_EQ(m[0] + m[4] + m[12], 32.0);
    EXPECT_DOUBLE_EQ(m[1] + m[5] + m[13], 43.0);
    // Adding the image belongs to opening the file and does not count as a change by the user.
    EXPECT_FALSE(open->CurrentPatient->GetDeepDirty());
  }
}

// An element block inside another element's block (its end tag lost, or moved down a
// line) used to open without a word: the inner element was dropped, or the outer one took
// its name and coordinates, and saving the template wrote the file back without it. Now
// the template is not opened, the console names the byte where reading stopped (312, the
// start of the line after the inner start tag), and the file stays as it was.
TEST_F(TracingCommandTest, OpenTemplateRefusesAnElementBlockInsideAnother)
{
  for (const std::string name :
       {"template_element_nested_in_element.qxrx", "template_end_tag_line_moved.qxrx"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/patient/" + name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The command gets a copy with the same name, so a write by mistake would hit the copy and
    // show in the byte comparison below.
    ask->file = work.File(name);
    std::ofstream(*ask->file, std::ios::binary) << bytes.str();
    Trigger("ActionOpenType");
    // Nothing stays open after a refusal, so the second file also starts from zero patients.
    EXPECT_EQ(open->NumberOfPatients(), 0);
    EXPECT_TRUE(ConsoleHas("Could not read the template file \"" + *ask->file +
                           "\", near byte 312: an element block inside the block of another "
                           "element"));
    // Read again from disk and compared byte for byte; binary mode on both sides keeps line ends
    // from being converted.
    std::ifstream after(*ask->file, std::ios::binary);
    std::ostringstream kept;
    kept << after.rdbuf();
    EXPECT_EQ(kept.str(), bytes.str());
  }
}

TEST_F(TracingCommandTest, TemplateBrowserListsEachTemplateInUseOnce)
{
  TQXPatient& patient = NewPatient("1");
  Trigger("ActionTypeBrowser");
  EXPECT_TRUE(ask->browsed.empty()) << "no template in use: no window";
  TXRay& first = NewDataset(patient, EveryKind, {});
  // A second dataset of the template already in use; it must not add a second entry.
  NewDataset(patient, EveryKind, {});
  TXRay& ceph = NewDataset(NewPatient("2"), Ceph, {});
  Trigger("ActionTypeBrowser");
  // One entry per template across both patients, in the order in which they were first met. The
  // entries are the very type objects the datasets point to.
  EXPECT_THAT(ask->browsed, ElementsAre(first.xRType, ceph.xRType));
}

TEST_F(TracingCommandTest, ElementEditorsOpenForTheCurrentTemplateSomeStartingDigitizing)
{
  // digitizing is the state the template must be in once its editor is open: the point and
  // variable editors start it, the other two do not.
  struct TCase {
    const char* action;
    TElementType kind;
    bool digitizing;
  };
  const TCase cases[] = {{"ActionDigPoints", xrDigPoint, true},
                         {"ActionVariables", xrVariable, true},
                         {"ActionAreas", xrArea, false},
                         {"ActionSlidingGroups", xrSlidingGroup, false}};
  ask->file = templates.File("every.qxrx");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.action);
    Trigger("ActionOpenType");
    auto& type = dynamic_cast<TXRayType&>(*open->CurrentRadiograph);
    // windows records for the whole test, so the list is emptied to see just the editor that this
    // action opens.
    windows.editors.clear();
    Trigger(c.action);
    EXPECT_THAT(windows.editors, ElementsAre(c.kind));
    EXPECT_EQ(type.Digitizing, c.digitizing);
    // The template holds on to the editor that the factory made, and finds it again by its kind.
    EXPECT_NE(type.Editor(c.kind), nullptr);
    // Closes the template so that the next pass opens a fresh one, with no editor and with
    // Digitizing not carried over. The reference type is no longer valid after this.
    open->RemovePatient(open->CurrentPatient);
  }
}

TEST_F(TracingCommandTest, PasteCopiesTheElementPutAsideWithWhatItRefersTo)
{
  ask->file = templates.File("every.qxrx");
  Trigger("ActionOpenType");
  auto* every = dynamic_cast<TXRayType*>(open->CurrentRadiograph);
  ask->file = templates.File("ceph.qxrx");
  Trigger("ActionOpenType");
  auto* ceph = dynamic_cast<TXRayType*>(open->CurrentRadiograph);
  ASSERT_TRUE(every && ceph && every != ceph);
  // Sets directly the two globals that hold an element put aside. Both are plain pointers into the
  // open source template.
  CopiedElementTemplate = every;
  CopiedElement = every->FindElement("Mid S-N", xrDerPoint);
  Trigger("ActionTemplatePaste");
  EXPECT_NE(ceph->FindElement("Mid S-N", xrDerPoint), nullptr);

  // A reference whose element cannot be made in the target is reported and left empty.
  every->FindElement("N", xrDigPoint)->name = "[N]";
  CopiedElement = every->FindElement("Mid S-N", xrDerPoint);
  ask->shown.clear();
  Trigger("ActionTemplatePaste");
  // Exactly one message is required before shown[0] is read; with none, the next lines would read
  // past the end.
  ASSERT_EQ(ask->shown.size(), 1u);
  EXPECT_THAT(ask->shown[0], HasSubstr("could not be pasted"));
  EXPECT_THAT(ask->shown[0], HasSubstr("Point \"[N]\""));

  // Closing the source template forgets the element instead of reaching a freed one.
  CopiedElement = every->FindElement("Fixed", xrDerPoint);
  // The source patient takes its template and elements with it, so every dangles from here on and
  // only ceph may be used.
  open->RemovePatient(every->parent);
  Trigger("ActionTemplatePaste");
  EXPECT_EQ(ceph->FindElement("Fixed", xrDerPoint), nullptr);
  EXPECT_EQ(CopiedElementTemplate, nullptr);
  EXPECT_EQ(CopiedElement, nullptr);
}

TEST_F(TracingCommandTest, OptionSwitchesFlipTheirStateAndTheirCheckMark)
{
  // value points at the global behind the switch, so one loop can read each state before and after
  // its action.
  struct TCase {
    const char* action;
    bool* value;
  };
  const TCase cases[] = {{"ActionAutoVTO", &AutoVTO},
                         {"ActionDigDots", &ShowDigitizedDots},
                         {"ActionDigitizerLock", &LockOnObjects},
                         {"ActionAnalysisToggle", &GeneralSettings.analysisOn},
                         {"ActionSnakeIcons", &CurveIconsIn2D},
                         {"ActionPivotAutoObject", &PivotAutoObject},
                         {"ActionDatasetLockMove", &LockedDatasetSelectedArea},
                         {"ActionAxisPlaneY", &View3DSettings.axisPlanes[1]}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.action);
    // Compared with the state found, not with a fixed default, so a changed default does not break
    // the test. The second trigger restores the value for the tests and cases that follow.
    const bool before = *c.value;
    Trigger(c.action);
    EXPECT_EQ(*c.value, !before);
    EXPECT_EQ(form->Action(ActionNamed(c.action))->isChecked(), !before);
    Trigger(c.action);
    EXPECT_EQ(*c.value, before);
  }
  // Unlike the switches above, these actions set a fixed value, whatever it was before.
  struct TChoice {
    const char* action;
    int32_t* value;
    int32_t expected;
  };
  // Rows that share a variable expect different values, so an action that did nothing fails:
  // analysisMode must go to 2 and then to 1.
  const TChoice choices[] = {{"ActionAnalModeAll", &GeneralSettings.analysisMode, 2},
                             {"ActionAnalModeCompare", &GeneralSettings.analysisMode, 1},
                             {"ActionEdgeNone", &GeneralSettings.autoEdgeLock, 0},
                             {"ActionEdgeOrient", &GeneralSettings.autoEdgeLock, 1},
                             {"ActionMovePageText", &PageAreaToMove, 1},
                             {"ActionMovePageExt", &PageAreaToMove, 2}};
  for (const TChoice& c : choices) {
    Trigger(c.action);
    EXPECT_EQ(*c.value, c.expected) << c.action;
  }
  // The translate tool button's menu: the chosen constraint is checked and the tool's own.
  QMenu* constraints = form->findChild<QMenu*>(QStringLiteral("PopupMenuTrans"));
  ASSERT_NE(constraints, nullptr);
  // The position in the menu is also the constraint value: entry 2 sets TranslateConstraint to 2,
  // and entry 0 takes the constraint away again.
  QAction* alongY = constraints->actions().at(2);
  EXPECT_EQ(alongY->text(), QStringLiteral("Constrain along &Y-axis"));
  alongY->trigger();
  EXPECT_EQ(form->Tools2D().Tools().Selection.TranslateConstraint, 2);
  EXPECT_TRUE(alongY->isChecked());
  EXPECT_FALSE(constraints->actions().at(0)->isChecked());
  // The tool's button shows the constraint (its image, and the axis after its name).
  QAction* translate = form->Action(ActionId::ActionTranslate);
  // The button has image 60 while the Y constraint holds and goes back to image 1 without it. The
  // axis is added to iconText alone, so text stays as it was.
  EXPECT_EQ(translate->property("ImageIndex").toInt(), 60);
  EXPECT_EQ(translate->iconText(), QStringLiteral("Translate Y"));
  EXPECT_EQ(translate->text(), QStringLiteral("Translate")) << "the menus keep the caption";
  constraints->actions().at(0)->trigger();
  EXPECT_EQ(translate->property("ImageIndex").toInt(), 1);
  EXPECT_EQ(translate->iconText(), QStringLiteral("Translate"));
}

TEST_F(TracingCommandTest, OptionSwitchesStartCheckedAsTheSettingsSay)
{
  // The check marks are wanted as they stand right after start, so the window from SetUp has to go
  // first. The fake questions belonged to that window, so ask must not be used in the rest of this
  // test.
  form.reset();
  // Installed before the new window is made, because its start is when the settings are read.
  TestShellLinks().onReadIniSettings = [] {
    AutoVTO = true;
    GeneralSettings.analysisOn = false;
  };
  form = std::make_unique<TMainForm>();
  // open pointed into the destroyed window. It is fetched again because TearDown walks its slots.
  open = &form->OpenPatients();
  EXPECT_TRUE(form->Action(ActionId::ActionAutoVTO)->isChecked());
  EXPECT_FALSE(form->Action(ActionId::ActionAnalysisToggle)->isChecked());
}

TEST_F(TracingCommandTest, ClearingTheOutlineKeepsTheLastOneToBringBack)
{
  const std::vector<vector3> first{{1, 2, 3}, {4, 5, 6}};
  AreaOutline = first;
  Trigger("ActionAreaSelectClear");
  EXPECT_TRUE(AreaOutline.empty());
  // Clearing an outline that is already empty must not replace the kept one with nothing; the next
  // step still brings back first.
  Trigger("ActionAreaSelectClear");
  Trigger("ActionAreaSelectPrevious");
  EXPECT_EQ(AreaOutline, first);
  Trigger("ActionAreaSelectClear");
  // Works again after another clear, so bringing the outline back does not use it up.
  Trigger("ActionAreaSelectPrevious");
  EXPECT_EQ(AreaOutline, first);
}

TEST_F(TracingCommandTest, FlipMirrorsTheTemplateAboutTheMiddleOfItsPointsAndTwiceRestoresIt)
{
  ask->file = templates.File("every.qxrx");
  Trigger("ActionOpenType");
  auto& type = dynamic_cast<TXRayType&>(*open->CurrentRadiograph);
  // The flip changes the elements in place, so these references stay good through both flips.
  auto& s = dynamic_cast<TDigPoint&>(*type.FindElement("S", xrDigPoint));
  auto& me = dynamic_cast<TDigPoint&>(*type.FindElement("Me \"menton\"", xrDigPoint));
  auto& profile = dynamic_cast<TDigSnake&>(*type.FindElement("Profile", xrDigSnake));
  auto& chin = dynamic_cast<TXRHardSoft&>(*type.FindElement("Soft chin", xrHardSoft));
  ASSERT_FALSE(open->CurrentPatient->GetDeepDirty());

  // The valid points span x 10 (S) .. 75 (the curve's second point): mirrored about 42.5.
  Trigger("ActionFlipTemplate");
  // Mirroring about 42.5 means new x = 85 - x: S goes from 10 to 75, Me from 40 to 45, and the
  // curve's points from 70 and 75 to 15 and 10. The y and z values stay as they are.
  EXPECT_DOUBLE_EQ(s.GetX(), 75);
  EXPECT_DOUBLE_EQ(s.GetY(), 20);
  EXPECT_DOUBLE_EQ(me.GetX(), 45);
  EXPECT_DOUBLE_EQ(me.GetZ(), 2.5);
  EXPECT_DOUBLE_EQ(profile.activePoints[0]->GetX(), 15);
  EXPECT_DOUBLE_EQ(profile.activePoints[1]->GetX(), 10);
  // Left and right change places, so the factors for the two x directions are swapped: 0.9 moves
  // from XPlus to XMinus.
  EXPECT_DOUBLE_EQ(chin.XPlus, 0);
  EXPECT_DOUBLE_EQ(chin.XMinus, 0.9);
  EXPECT_TRUE(type.currentArea.empty());
  EXPECT_TRUE(open->CurrentPatient->GetDeepDirty());

  // The mirrored points span 10 to 75 again, so the second flip has the same middle and takes each
  // point back to where it was.
  Trigger("ActionFlipTemplate");
  EXPECT_DOUBLE_EQ(s.GetX(), 10);
  EXPECT_DOUBLE_EQ(profile.activePoints[1]->GetX(), 75);
  EXPECT_DOUBLE_EQ(chin.XPlus, 0.9);
}

}  // namespace
