// Every option of the options dialog and every key of the settings file that holds one
// reaches the one value the program's code reads: a change through the dialog's control
// is seen there, written under its key as the text given, and that text read back from a
// file is seen there again.

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/objects/mesh_merge.h"
#include "app/options/option_controls.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_test_support.h"
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/measure/drawing.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/display_defaults.h"
#include "document/patient/rad_child.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "fake_options_host.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/program/program_folders.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "options_fixture.h"
#include "platform/ini_file.h"
#include "render/lookup_tables.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

namespace {

using TSet = std::function<void(TQXOptions&)>;

// One option: how the user changes it in the dialog (none for keys no control edits),
// the key and text the settings file keeps the changed value under (no key for the
// options the file does not keep), whether the value the program reads holds it, and any
// other lines a file needs for the key to be read.
struct TBinding {
  // Used as the trace label, so a failure inside the long loops tells which entry it belongs to.
  std::string name;
  // Left empty for a key that no control edits; the dialog test then skips the entry, and only the
  // reading test covers it.
  TSet set;
  // An empty key marks an option the file does not keep: the dialog test then checks the program's
  // value alone, and the reading test skips the entry. The text is compared character by
  // character, so it has to be written just as the settings writer formats it, for example "3.5"
  // for the CLAHE slider at 35.
  std::string section, key, text;
  // Has to be false with the built-in values and true after the change. Both tests assert the
  // false first, so an entry whose target equals the built-in value fails instead of passing
  // without having proved anything.
  std::function<bool()> seen;
  // Put in front of the entry's own section header, so it has to consist of whole lines with their
  // own header and a final line break. The default tablet uses it: its name is read together with
  // a list of tablets that contains it.
  std::string context = {};
};

// Finds a control by object name and type at any depth below the dialog. A missing name, or a
// control of another type, is recorded as a failure without ending the test, and null is returned,
// so the setters below test the pointer before using it.
template <class T>
T* Control(TQXOptions& dialog, const char* name)
{
  T* control = dialog.findChild<T*>(QLatin1String(name));
  if (!control) ADD_FAILURE() << "no control named " << name;
  return control;
}

// Clicks only when the box is not yet in the wanted state, because a click toggles. The dialog
// must therefore show the restored values first: a box still ticked from an earlier entry would
// not be clicked, and the option would stay unchanged. The setters keep the name as a bare
// pointer, which suits the string literals of the tables.
TSet Tick(const char* name, bool on)
{
  return [=](TQXOptions& t) {
    if (auto* box = Control<QCheckBox>(t, name); box && box->isChecked() != on) box->click();
  };
}
// A list item chosen as the user does (also for lists that listen to activation only).
TSet Pick(const char* name, int index)
{
  // Setting the index from code raises the change signal, and not even that when the index is
  // already current; the activation signal comes only from a user's choice. It is therefore sent
  // by hand, after the index is set, so that a handler reading the list finds the new row.
  return [=](TQXOptions& t) {
    if (auto* list = Control<QComboBox>(t, name)) {
      list->setCurrentIndex(index);
      Q_EMIT list->activated(index);
    }
  };
}
// Chooses by text where the row depends on what filled the list, as with the templates found in a
// folder. A text that is not in the list gives index -1, which deselects, so the entry's check
// then fails.
TSet PickText(const char* name, const char* text)
{
  return [=](TQXOptions& t) {
    if (auto* list = Control<QComboBox>(t, name))
      list->setCurrentIndex(list->findText(QLatin1String(text)));
  };
}
// The radio buttons of a group are named after the group and the row: row 1 of CheckUpdatesRG is
// CheckUpdatesRG_1. Rows count from 0 and are not the stored value; that row stands for an update
// period of 7.
TSet Choose(const char* name, int row)
{
  return [=](TQXOptions& t) {
    const std::string button = std::string(name) + "_" + std::to_string(row);
    if (auto* radio = Control<QRadioButton>(t, button.c_str())) radio->click();
  };
}
// Looks for the common button base class, so the same setter serves push buttons, radio buttons
// and the colour panels. Like a user's click, it has no effect on a disabled button.
TSet Click(const char* name)
{
  return [=](TQXOptions& t) {
    if (auto* button = Control<QAbstractButton>(t, name)) button->click();
  };
}
// Leaves the field after typing, so that an option taken over only when editing ends is reached as
// well as one that follows the text.
TSet Type(const char* name, QString text)
{
  return [=](TQXOptions& t) {
    if (auto* edit = Control<QLineEdit>(t, name)) {
      TypeInto(edit, text);
      LeaveEdit(edit);
    }
  };
}
// The position is in the slider's own units, which may differ from the option's: 35 on ClaheBar
// means a limit of 3.5, 20 on MorphTrack4 means 200, and 235 on MorphTrack3 is 23.5 in the program
// but stays 235 in the file. A position outside the slider's range is clamped to it, and the entry
// would then fail.
TSet Slide(const char* name, int position)
{
  return [=](TQXOptions& t) {
    if (auto* track = Control<QSlider>(t, name)) track->setValue(position);
  };
}
// The spin box clamps a value outside its range, so the numbers in the table have to lie within
// it.
TSet Spin(const char* name, int value)
{
  return [=](TQXOptions& t) {
    if (auto* spin = Control<QSpinBox>(t, name)) spin->setValue(value);
  };
}
// The colour dialog answers `colour` when the panel is clicked.
TSet Colour(const char* name, TColor colour)
{
  // The answer is installed when the setter runs, not when the table is built, because Restart
  // replaces the dialogs before each entry. It has to be in place before the click, which opens
  // the dialog and needs the answer at once. Returning true means accepted. The file keeps a
  // colour as a decimal number: 0x123456 is written as 1193046.
  return [=](TQXOptions& t) {
    TestOptionsHost().dialogs.PickColour = [colour](QWidget*, TColor& picked) {
      picked = colour;
      return true;
    };
    Click(name)(t);
  };
}
// The font dialog answers a family of `size` points.
TSet Font(const char* name, const char* family, int size)
{
  // Same order as for colours: first the answer, then the click. The entries using it look at the
  // family alone, so the size only completes the font that the dialog returns.
  return [=](TQXOptions& t) {
    TestOptionsHost().dialogs.PickFont = [=](QWidget*, QFont& font, bool) {
      font = QFont(QLatin1String(family), size);
      return true;
    };
    Click(name)(t);
  };
}
// For options where one control decides what the next one edits. The order matters: style 4 has to
// be chosen in DSColorsCB before the dash list is used, or another position style would be
// changed.
TSet Then(TSet first, TSet second)
{
  return [=](TQXOptions& t) {
    first(t);
    second(t);
  };
}
// The menu command of a button's drop-down menu.
TSet MenuCommand(const char* action)
{
  // Triggers the action itself, so the drop-down menu need not be opened. A disabled action
  // ignores the call.
  return [=](TQXOptions& t) {
    if (auto* item = Control<QAction>(t, action)) item->trigger();
  };
}
// The restart question of the OpenGL settings is answered No.
TSet DeclineRestart(TSet set)
{
  // The answer is prepared before the setter runs, since the question comes up while the setter is
  // still at work. The entries expect the new value to be kept although the restart is declined.
  return [=](TQXOptions& t) {
    AnswerNextMessage(7);
    set(t);
  };
}

// Some settings hold a colour as an RGB triple, others as a TColor. The triple is converted, so
// both kinds can be compared with the number the colour dialog answered.
bool Same(const tagRGBTRIPLE& a, TColor colour)
{
  return RGBTripleToColor(a) == colour;
}

// In pixels, of the primary screen. Divided by a diagonal in millimetres it gives the pixels per
// millimetre that the monitor size option sets.
double ScreenDiagonal()
{
  const QSize size = QGuiApplication::primaryScreen()->size();
  return std::hypot(double(size.width()), double(size.height()));
}

// The table is built once per test, before the first Restart, and whatever it reads directly is
// fixed at that moment. The target box entry reads DrawTargetBox that way and aims for the
// opposite, so its value at that time has to be the one Restart brings back. Entries for settings
// that exist once for 2D and once for 3D, such as the text outline, also check that the other one
// has not moved.
std::vector<TBinding> Bindings(const std::string& folder)
{
  // The folders end in a slash here because the stored text and the program's value are both
  // compared with these very strings. The templates folder typed in is not the one Restart sets,
  // so the option really changes.
  const std::string templates = folder + "/qxr/";
  const std::string data = folder + "/data/";
  const std::string images = folder + "/images/";
  const std::string rendering = folder + "/rendering/";
  // 20 inches of the screen's diagonal, as "ppmm" keeps it.
  const double ppmm = ScreenDiagonal() / (20 * 25.4);
  // Example: a screen of 1920 by 1080 has a diagonal of about 2202.91 pixels, and 20 inches are
  // 508 mm, which gives 4.33643 pixels per millimetre and the text "4.3364". Four decimals lose at
  // most 0.00005, so the entry accepts a difference below 0.0001 when the value has been read back
  // from the file.
  const std::string ppmmText = FormatFloat("0.####", ppmm);
  // List rows and stored values often differ: row 3 of the undo levels stores 5, row 0 of the grid
  // density 100, row 2 of the shadow map size 2048, row 4 of the shadow filter 5. A key that holds
  // several numbers also carries the built-in neighbours of the one changed: with x set to 100 the
  // printer box is "100 150 200", with y set to 90 it is "120 90 200". Changing such a built-in
  // value means changing these texts too.
  return {
      // General
      {"templates folder", Type("DirQXEd", QString::fromStdString(templates)), "General",
       "QXR Path", templates, [=] { return TemplatesFolderPath() == templates; }},
      {"patient files folder", Type("DirCSVEd", QString::fromStdString(data)), "General",
       "CSV Path", data, [=] { return DataFilePath == data; }},
      {"image folder", Type("DirImEd", QString::fromStdString(images)), "General", "BMP Path",
       images, [=] { return ImagePath == images; }},
      {"rendering folder", Type("DirTexEd", QString::fromStdString(rendering)), "General",
       "Rendering Path", rendering, [=] { return RenderingPath == rendering; }},
      {"update period", Choose("CheckUpdatesRG", 1), "General", "Update Period", "7",
       [] { return GeneralSettings.updatePeriod == 7; }},
      {"undo levels", Choose("ObjectUndoLevelsRG", 3), "General", "Object Undo Levels", "5",
       [] { return ObjectUndoLevels == 5; }},
      // Icon area
      {"patient title", Pick("PatTitleCB", 4), "General", "Patient Title", "4",
       [] { return PatientTitleMode == 4; }},
      {"dataset title", Pick("XRayTitleCB", 5), "Radiograph", "Title", "5",
       [] { return DatasetTitleMode == 5; }},
      {"object title", Pick("ObjectTitleCB", 3), "General", "Object Title", "3",
       [] { return ObjectTitleMode == 3; }},
      {"age format", Pick("AgeFormatCB", 4), "Radiograph", "Age Format", "4",
       [] { return AgeFormatMode == 4; }},
      // Patient
      {"linked volumes", Tick("LoadLinkedVolumesCB", false), "General", "Load Linked Volumes", "0",
       [] { return !GeneralSettings.loadLinkedVolumes; }},
      {"default name", Type("NameEd", "Jane Roe"), "Radiograph", "Default Name", "Jane Roe",
       [] { return RadiographSettings.defaultName == "Jane Roe"; }},
      {"default birth date", Type("DOBEd", "1990-05-06"), "Radiograph", "Default DOB", "1990-05-06",
       [] { return RadiographSettings.defaultDOB == "1990-05-06"; }},
      {"default ID", Type("IDEd", "P-17"), "Radiograph", "Default ID", "P-17",
       [] { return RadiographSettings.defaultID == "P-17"; }},
      {"default sex", Click("MaleRB"), "Radiograph", "Default Sex", "0",
       [] { return !RadiographSettings.defaultSex; }},
      {"default patients file",
       [](TQXOptions& t) {
         // Answers with a fixed path and ignores the filter and the other arguments, which the
         // test of the file buttons checks. The path is plain text here; the test creates no such
         // file.
         TestOptionsHost().dialogs.PickFile = [](QWidget*, const QString&, const std::string&,
                                                 const QString&, bool, std::string& file) {
           file = "/clinic/patients.xml";
           return true;
         };
         Click("ButDefFile")(t);
       },
       "Radiograph", "Default File", "/clinic/patients.xml",
       [] { return RadiographSettings.defaultFile == "/clinic/patients.xml"; }},
      {"remember entries", Tick("RemDefValuesCB", false), "Radiograph", "Default Remember", "0",
       [] { return !RadiographSettings.defaultRemember; }},
      // Dataset
      {"auto orientate", Tick("AutoOrientateCB", true), "Radiograph", "Auto Orientate", "1",
       [] { return RadiographSettings.autoOrientate; }},
      {"best fit on loading", Tick("BestFitOnLoading", false), "Radiograph", "Best Fit on Loading",
       "0", [] { return !RadiographSettings.bestFitOnLoading; }},
      {"best fit on selecting", Tick("BestFitOnSelecting", true), "Radiograph",
       "Best Fit on Selecting", "1", [] { return RadiographSettings.bestFitOnSelecting; }},
      {"life size", Tick("ShowLifeCB", true), "Radiograph", "Show Life Size", "1",
       [] { return ShowLifeSize; }},
      {"normal values", Tick("DetailedNormalCB", false), "Radiograph", "Text Format", "2",
       [] { return RadiographSettings.textFormat == 2; }},
      {"graph", Tick("DetailedGraphCB", false), "Radiograph", "Text Format", "1",
       [] { return RadiographSettings.textFormat == 1; }},
      {"word wrap", Tick("DetailedWrapCB", true), "Radiograph", "Text Word Wrap", "1",
       [] { return RadiographSettings.textWordWrap; }},
      {"style 4 dashes", Then(Pick("DSColorsCB", 4), Pick("LineStyleCB", 2)), "Radiograph",
       "Position Style 4", "65535 2 0", [] { return PositionStyles[4].dashStyle == 2; }},
      {"style 4 width", Then(Pick("DSColorsCB", 4), Pick("WidthCB", 3)), "Radiograph",
       "Position Style 4", "65535 0 3", [] { return PositionStyles[4].width == 3; }},
      {"style 4 colour", Then(Pick("DSColorsCB", 4), Colour("PosStyleColor", 0x123456)),
       "Radiograph", "Position Style 4", "1193046 0 0",
       [] { return PositionStyles[4].color == 0x123456u; }},
      {"date taken", Type("DateTakenEd", "2024-02-03"), "Radiograph", "Default Date Taken",
       "2024-02-03", [] { return RadiographSettings.defaultDateTaken == "2024-02-03"; }},
      {"comments", Type("CommentsEd", "recall"), "Radiograph", "Default Comments", "recall",
       [] { return RadiographSettings.defaultComments == "recall"; }},
      {"magnification", Type("MagnEd", "8"), "Radiograph", "Default Magnification", "8",
       [] { return RadiographSettings.defaultMagnification == "8"; }},
      {"default template", PickText("DefaultTypeCB", "Frontal"), "Radiograph", "Default Type",
       "Frontal", [] { return RadiographSettings.defaultType == "Frontal"; }},
      {"not available text", Type("NAEd", "--"), "General", "Not Available", "--",
       [] { return InvalidValueText == "--"; }},
      {"snap movements", Tick("SnapGridCB", true), "View", "Snap Movements", "1",
       [] { return ViewSettings.snapMovements; }},
      // Image
      {"pixel size x", Type("ImageScaleEdX", "2.5"), "General", "BMP Scale X", "2.5",
       [] { return GeneralSettings.bmpScaleX == 2.5; }},
      {"pixel size y", Type("ImageScaleEdY", "0.25"), "General", "BMP Scale Y", "0.25",
       [] { return GeneralSettings.bmpScaleY == 0.25; }},
      {"scanner resolution", Tick("ResAutoDetectCB", false), "General", "Auto Detect Resolution",
       "0", [] { return !GeneralSettings.autoDetectResolution; }},
      {"DICOM window", Tick("DicomAutoWinCB", false), "General", "DICOM Window Adjust", "0",
       [] { return !GeneralSettings.dicomWindowAdjust; }},
      {"DICOM patient data", Choose("DicomGetPatientInfoRG", 2), "General", "DICOM Patient Data",
       "2", [] { return GeneralSettings.dicomPatientData == 2; }},
      {"smooth pixels", Tick("InterpolateSlicesCB", true), "View", "Interpolate Pixels", "1",
       [] { return InterpolatePixels; }},
      {"adaptive size", Slide("AdaptiveSizeBar", 25), "General", "Adaptive Size", "25",
       [] { return GeneralSettings.adaptiveSize == 25; }},
      {"levels cut-off", Slide("ImageLevelsBar", 8), "General", "Levels Cutoff", "8",
       [] { return GeneralSettings.levelsCutoff == 8; }},
      {"CLAHE limit", Slide("ClaheBar", 35), "General", "CLAHE clip", "3.5",
       [] { return GeneralSettings.claheClip == 3.5; }},
      // Printing and export
      {"printed deviation", Choose("PrintDevMeanRG", 0), "Print", "Deviation from Mean", "0",
       [] { return PrintSettings.deviationFromMean == 0; }},
      {"results delimiter", Choose("ResDelimRG", 2), "General", "Results Delimiter", "2",
       [] { return GeneralSettings.resultsDelimiter == 2; }},
      {"Word names", Tick("WordVarNamesCB", false), "OLE", "Word Var Names", "0",
       [] { return !OfficeExportSettings.wordVarNames; }},
      {"Word normals", Tick("WordNormalsCB", false), "OLE", "Word Normals", "0",
       [] { return !OfficeExportSettings.wordNormals; }},
      {"Word labels", Tick("WordSkipLabelsCB", true), "OLE", "Word Skip Labels", "1",
       [] { return OfficeExportSettings.wordSkipLabels; }},
      {"Excel start", Click("ExcelNewWB"), "OLE", "Excel Start", "1",
       [] { return OfficeExportSettings.excelStart == 1; }},
      {"Excel file", Type("ExcelFileNameEd", "/x/book.xls"), "OLE", "Excel File", "/x/book.xls",
       [] { return OfficeExportSettings.excelFile == "/x/book.xls"; }},
      {"Excel names", Tick("ExcelVarNamesCB", false), "OLE", "Excel Var Names", "0",
       [] { return !OfficeExportSettings.excelVarNames; }},
      {"Excel normals", Tick("ExcelNormalsCB", false), "OLE", "Excel Normals", "0",
       [] { return !OfficeExportSettings.excelNormals; }},
      {"Excel labels", Tick("ExcelSkipLabelsCB", false), "OLE", "Excel Skip Labels", "0",
       [] { return !OfficeExportSettings.excelSkipLabels; }},
      {"Excel transpose", Tick("ExcelTransposeCB", true), "OLE", "Excel Transpose", "1",
       [] { return OfficeExportSettings.excelTranspose; }},
      {"Excel start cell", Click("ExcelStartSpecificCell"), "OLE", "Excel ActiveCell", "0",
       [] { return !OfficeExportSettings.excelActiveCell; }},
      {"Excel column", Spin("ExcelColEd", 5), "OLE", "Excel Col", "5",
       [] { return OfficeExportSettings.excelCol == 5; }},
      {"Excel row", Spin("ExcelRowEd", 7), "OLE", "Excel Row", "7",
       [] { return OfficeExportSettings.excelRow == 7; }},
      {"PowerPoint start", Click("PPTNewRB"), "OLE", "PPT Start", "1",
       [] { return OfficeExportSettings.pptStart == 1; }},
      {"PowerPoint file", Type("PPTFileNameEd", "/x/talk.ppt"), "OLE", "PPT File", "/x/talk.ppt",
       [] { return OfficeExportSettings.pptFile == "/x/talk.ppt"; }},
      {"PowerPoint slide", Then(Click("PPTSlideNumRB"), Spin("PPTSlideNumEd", 4)), "OLE",
       "PPT Slide", "4", [] { return OfficeExportSettings.pptSlide == 4; }},
      {"PowerPoint centre", Tick("PPTAlignMiddleCB", true), "OLE", "PPT Align Middle", "1",
       [] { return OfficeExportSettings.pptAlignMiddle; }},
      {"PowerPoint scale", Tick("PPTScaleCB", true), "OLE", "PPT Scale", "1",
       [] { return OfficeExportSettings.pptScale; }},
      // View
      {"deviation display", Choose("VarViewRG", 0), "View", "Deviation from Mean", "0",
       [] { return DeviationDisplayMode == 0; }},
      {"colour scheme", MenuCommand("MenuPalette1"), "View", "Deviation Color Scheme", "1",
       [] { return DeviationColorScheme == 1; }},
      {"custom scheme colour",
       [](TQXOptions& t) {
         // A setter of its own, because the colour is asked for by a menu command and not by a
         // panel. 0x0000AA is 170 in the file. The key's number is 3 while the value looked at has
         // index 6 in scheme 0, so the two numberings must not be mixed up.
         TestOptionsHost().dialogs.PickColour = [](QWidget*, TColor& picked) {
           picked = 0x0000AA;
           return true;
         };
         MenuCommand("MenuColS1")(t);
       },
       "View", "Deviation Color 3", "170", [] { return DeviationColors[0][6] == 0xAAu; }},
      {"handle names", Tick("AreaHandleNames", false), "View", "Handle Names", "0",
       [] { return !AreaHandleNames; }},
      {"measurement hints", Tick("VariableHints", false), "View", "Variable Hints", "0",
       [] { return !ViewSettings.variableHints; }},
      {"grid", Tick("ViewGrid", true), "View", "View Grid", "1",
       [] { return ViewSettings.viewGrid; }},
      {"grid density", Pick("GridDensityCB", 0), "View", "Grid Density", "100",
       [] { return ViewSettings.gridDensity == 100; }},
      {"grid colour", Colour("GridColorPanel", 0x123456), "View", "Grid Color", "1193046",
       [] { return ViewSettings.gridColor == 0x123456u; }},
      {"ruler colour", Colour("RulerColorPanel", 0x123456), "View", "Ruler Color", "1193046",
       [] { return ViewSettings.rulerColor == 0x123456u; }},
      {"ruler ticks", Tick("RulerTicksCB", false), "View", "Ruler Ticks", "0",
       [] { return !ViewSettings.rulerTicks; }},
      {"selection marker line", Colour("MarkNormalLinePanel", 0x123456), "View",
       "Marker Normal Line", "1193046", [] { return MarkerNormalLine == 0x123456u; }},
      {"selection marker fill", Colour("MarkNormalFillPanel", 0x123456), "View",
       "Marker Normal Fill", "1193046", [] { return MarkerNormalFill == 0x123456u; }},
      {"selection marker shape", Pick("MarkNormalShapeCB", 6), "View", "Marker Normal Shape", "Dot",
       [] { return MarkerNormalShape == 6; }},
      {"selection marker size", Type("MarkerNormalSizeEd", "4.5"), "View", "Marker Normal Size",
       "4.5", [] { return MarkerNormalSize == 4.5; }},
      {"handle marker line", Colour("MarkHandleLinePanel", 0x123456), "View", "Marker Handle Line",
       "1193046", [] { return MarkerHandleLine == 0x123456u; }},
      {"handle marker fill", Colour("MarkHandleFillPanel", 0x123456), "View", "Marker Handle Fill",
       "1193046", [] { return MarkerHandleFill == 0x123456u; }},
      {"handle marker shape", Pick("MarkHandleShapeCB", 4), "View", "Marker Handle Shape",
       "Triangle", [] { return MarkerHandleShape == 4; }},
      {"handle marker size", Type("MarkerHandleSizeEd", "1.5"), "View", "Marker Handle Size", "1.5",
       [] { return MarkerHandleSize == 1.5; }},
      {"curve marker line", Colour("MarkSnakeLinePanel", 0x123456), "View", "Marker Curve Line",
       "1193046", [] { return MarkerCurveLine == 0x123456u; }},
      {"curve marker fill", Colour("MarkSnakeFillPanel", 0x123456), "View", "Marker Curve Fill",
       "1193046", [] { return MarkerCurveFill == 0x123456u; }},
      {"curve marker shape", Pick("MarkSnakeShapeCB", 0), "View", "Marker Curve Shape", "Cross",
       [] { return MarkerCurveShape == 0; }},
      {"curve marker size", Type("MarkerCurveSizeEd", "7"), "View", "Marker Curve Size", "7",
       [] { return MarkerCurveSize == 7; }},
      {"flat 3D markers", Tick("Marker3DFlatCB", true), "View", "3D Marker Flat", "1",
       [] { return Marker3DFlat; }},
      {"3D markers in front", Tick("Marker3DInFrontCB", true), "View", "3D Marker In Front", "1",
       [] { return Marker3DInFront; }},
      {"transparent 3D markers", Tick("Marker3DTransparentCB", false), "View",
       "3D Marker Transparent", "0", [] { return !Marker3DTransparent; }},
      // 2D View
      {"transparent text", Tick("VarTransparentCB", false), "View", "Font Transparent", "0",
       [] { return !FontTransparent; }},
      {"2D text outline", Tick("OutlineFontsCB", false), "View", "Font Outline", "0",
       [] { return !FontOutline2D && FontOutline; }},
      {"2D outline colour", Colour("OutlineColorPanel", 0x123456), "View", "Font Outline Color",
       "1193046", [] { return FontOutlineColor2D == 0x123456u && FontOutlineColor != 0x123456; }},
      {"2D font", Font("ButFont", "DejaVu Serif", 17), "View", "Font Name", "DejaVu Serif",
       [] { return ViewSettings.font.name == "DejaVu Serif"; }},
      {"monitor size", Type("MonitorEd", "20"), "General", "ppmm", ppmmText,
       [=] { return std::abs(MonitorPixelsPerMM - ppmm) < 1e-4; }},
      {"2D background style", Click("Back2DGradientOptTwo"), "View", "Background Style", "1",
       [] { return ViewSettings.backgroundStyle == 1; }},
      {"2D background", Colour("Panel2DBackground", 0x123456), "View", "Background Color",
       "1193046", [] { return Same(ViewSettings.backgroundColors[0], 0x123456); }},
      {"2D gradient 1", Colour("Panel2DBackGrad1", 0x123456), "View", "Background Color Gradient 1",
       "1193046", [] { return Same(ViewSettings.backgroundColors[1], 0x123456); }},
      {"2D gradient 2", Colour("Panel2DBackGrad2", 0x123456), "View", "Background Color Gradient 2",
       "1193046", [] { return Same(ViewSettings.backgroundColors[2], 0x123456); }},
      {"2D gradient direction", Pick("Back2DStyle", 3), "View", "Background Gradient Style", "3",
       [] { return ViewSettings.backgroundGradientStyle == 3; }},
      // 3D View
      {"specular", Tick("RadAuxVolSpecularCB", false), "3D View", "Specular", "0",
       [] { return !SpecularLight; }},
      {"3D background style", Click("Back3DGradientOptTwo"), "3D View", "Background Style", "1",
       [] { return View3DSettings.backgroundStyle == 1; }},
      {"3D background", Colour("Panel3DBackground", 0x123456), "3D View", "Background Color",
       "1193046", [] { return Same(View3DSettings.backgroundColors[0], 0x123456); }},
      {"3D gradient 1", Colour("Panel3DBackGrad1", 0x123456), "3D View",
       "Background Color Gradient 1", "1193046",
       [] { return Same(View3DSettings.backgroundColors[1], 0x123456); }},
      {"3D gradient 2", Colour("Panel3DBackGrad2", 0x123456), "3D View",
       "Background Color Gradient 2", "1193046",
       [] { return Same(View3DSettings.backgroundColors[2], 0x123456); }},
      {"3D gradient direction", Pick("Back3DStyle", 5), "3D View", "Background Gradient Style", "5",
       [] { return View3DSettings.backgroundGradientStyle == 5; }},
      {"sphere quality", Pick("SphereQualityCB", 3), "3D View", "Sphere Quality", "3",
       [] { return SphereQuality == 3; }},
      {"axes", Pick("AxesOptionsCB", 1), "3D View", "Axes Style", "1",
       [] { return AxesStyle == 1; }},
      {"axes colour style", Click("AxesColorCustom"), "3D View", "Axes Color Style", "1",
       [] { return AxesColorStyle == 1; }},
      {"axes colour", Colour("AxesColorPanel", 0x123456), "3D View", "Axes Color", "1193046",
       [] { return Same(AxesColor, 0x123456); }},
      {"target box", Tick("TargetBoxCB", !DrawTargetBox), "3D View", "Draw Target Box",
       DrawTargetBox ? "0" : "1", [was = DrawTargetBox] { return DrawTargetBox != was; }},
      {"axis plane 0", Tick("AxisPlane0cb", true), "3D View", "Axis Plane 0", "1",
       [] { return View3DSettings.axisPlanes[0]; }},
      {"axis plane 1", Tick("AxisPlane1cb", true), "3D View", "Axis Plane 1", "1",
       [] { return View3DSettings.axisPlanes[1]; }},
      {"axis plane 2", Tick("AxisPlane2cb", true), "3D View", "Axis Plane 2", "1",
       [] { return View3DSettings.axisPlanes[2]; }},
      {"axis plane colour 0", Colour("AxisPlane0Col", 0x123456), "3D View", "Axis Plane Color 0",
       "1193046", [] { return View3DSettings.axisPlaneColors[0] == 0x123456u; }},
      {"axis plane colour 1", Colour("AxisPlane1Col", 0x123456), "3D View", "Axis Plane Color 1",
       "1193046", [] { return View3DSettings.axisPlaneColors[1] == 0x123456u; }},
      {"axis plane colour 2", Colour("AxisPlane2Col", 0x123456), "3D View", "Axis Plane Color 2",
       "1193046", [] { return View3DSettings.axisPlaneColors[2] == 0x123456u; }},
      {"printer box", Tick("DrawFloorCB", true), "3D View", "Draw Printer Box", "1",
       [] { return PrinterBoxSettings.drawPrinterBox; }},
      {"printer box colour", Colour("FloorColorPanel", 0x123456), "", "", "",
       [] { return PrinterBoxColor == 0x123456u; }},
      {"printer box x", Type("PBoxX", "100"), "3D View", "Printer Box Size", "100 150 200",
       [] { return PrinterBoxSettings.size[0] == 100; }},
      {"printer box y", Type("PBoxY", "90"), "3D View", "Printer Box Size", "120 90 200",
       [] { return PrinterBoxSettings.size[1] == 90; }},
      {"printer box z", Type("PBoxZ", "80"), "3D View", "Printer Box Size", "120 150 80",
       [] { return PrinterBoxSettings.size[2] == 80; }},
      {"printer box origin", Pick("PrinterBoxOriginCB", 1), "3D View", "Printer Box Origin",
       "-60 -75 0",
       [] {
         // Choice 1 puts the origin at minus half the box in x and y and leaves z at 0: the
         // built-in box of 120 by 150 by 200 gives -60, -75, 0. The entry thus depends on the
         // built-in size. Halves of whole numbers are exact in floating point, so plain equality
         // is enough.
         return PrinterBoxSettings.origin == vectord3{-60, -75, 0};
       }},
      {"analysis in front", Tick("FontDepthAlwaysCB", false), "3D View", "Analysis Always Front",
       "0", [] { return !AnalysisAlwaysFront; }},
      {"3D text outline", Tick("Font3DOutlineCB", false), "3D View", "Font Outline", "0",
       [] { return !FontOutline && FontOutline2D; }},
      {"3D outline colour", Colour("Outline3DColorPanel", 0x123456), "3D View",
       "Font Outline Color", "1193046",
       [] { return FontOutlineColor == 0x123456 && FontOutlineColor2D != 0x123456u; }},
      {"3D font", Font("But3DFont", "DejaVu Sans", 30), "3D View", "Font Name", "DejaVu Sans",
       [] { return View3DSettings.font.name == "DejaVu Sans"; }},
      {"shadows", Tick("ShowShadowsCB", false), "General", "ShowShadows", "0",
       [] { return !ShadowSettings.showShadows; }},
      {"shadow method", Pick("ShadowMappingMethodCB", 2), "General", "ShadowMethod", "2",
       [] { return ShadowSettings.shadowMethod == 2; }},
      {"shadow map size", Pick("ShadowMapSizeCB", 2), "General", "ShadowMapSize", "2048",
       [] { return ShadowSettings.shadowMapSize == 2048; }},
      {"shadow filter", Pick("PCFShadowFilterSizeCB", 4), "General", "ShadowPCFfilterSize", "5",
       [] { return ShadowSettings.shadowPCFfilterSize == 5; }},
      // Morphing
      {"warping function", Pick("MorphFadeCB", 1), "General", "Warp Function", "1",
       [] { return WarpFunction == 1; }},
      {"morph parameter 1", Slide("MorphTrack1", 50), "General", "Morph Param 1", "50",
       [] { return GeneralSettings.morphParam1 == 50; }},
      {"morph parameter 2", Slide("MorphTrack2", 60), "General", "Morph Param 2", "60",
       [] { return GeneralSettings.morphParam2 == 60; }},
      {"morph parameter 3", Slide("MorphTrack3", 235), "General", "Morph Param 3", "235",
       [] { return GeneralSettings.morphParam3 == 23.5; }},
      {"smoothness", Slide("MorphTrack4", 20), "General", "Morph Param 4", "200",
       [] { return GeneralSettings.morphParam4 == 200; }},
      {"morph block size", Slide("MorphBlock", 20), "General", "Morph Block Size", "20",
       [] { return GeneralSettings.morphBlockSize == 20; }},
      // Mesh
      {"mesh topology", Tick("MeshAutoCorrectTopologyCB", false), "General",
       "Auto Correct Mesh Topology", "0", [] { return !AutoCorrectMeshTopology; }},
      {"back faces as front", Click("MeshBackNoneRB"), "General", "Mesh Back Style", "0",
       [] { return MeshBackStyle == 0; }},
      {"back faces coloured", Click("MeshBackColorRB"), "General", "Mesh Back Style", "2",
       [] { return MeshBackStyle == 2; }},
      {"back face colour", Colour("MeshBackColorP", 0x123456), "General", "Mesh Back Color",
       "1193046", [] { return Same(MeshBackColor, 0x123456); }},
      {"marching cubes table", Choose("MeshMCTableOptionRG", 1), "", "", "",
       [] { return MCSplitsHighVoxels; }},
      {"mesh units", Choose("MeshUnitsRG", 2), "General", "Mesh Default Units", "2",
       [] { return MeshDefaultUnits == 2; }},
      {"transparency brightness", Slide("MeshTransparencyBrightnessTB", 50), "General",
       "Mesh Transparent Brightness", "50",
       [] { return std::abs(TransparencyFactor - std::sqrt(10.0)) < 1e-12; }},
      {"flat brush", Type("MeshFlatBrushAngleEd", "45"), "3D View", "Mesh Flat Brush Threshold",
       "45", [] { return MeshFlatBrushThreshold == 45; }},
      {"merge error range", Type("MeshMergeErrorEd", "0.8"), "", "", "",
       [] { return MeshMergeErrorRange == 0.8f; }},
      {"merge ramp", Type("MeshMergeRampEd", "2"), "", "", "", [] { return MeshMergeRamp == 2; }},
      // Volume
      {"ray sampling", Pick("RadAuxSamplingCB", 5), "3D View", "Voxel Sampling", "5",
       [] { return VoxelSampling == 5; }},
      {"stepwise rendering", Pick("VolDrawSpeedCB", 3), "3D View", "Render Steps", "3",
       [] { return RenderSteps == 3; }},
      {"ray jitter", Tick("RayJitterCB", false), "3D View", "Ray Jitter", "0",
       [] { return !RayJitter; }},
      {"adaptive ray step", Tick("AdaptiveRayStepCB", false), "3D View", "Adaptive Ray Step", "0",
       [] { return !AdaptiveRayStep; }},
      {"draft volumes", Tick("DraftVolumesCB", true), "3D View", "Draft Render Volume", "1",
       [] { return DraftRenderVolume; }},
      {"thresholds on loading", Tick("VolumeAutoThresholdsCB", false), "General",
       "Volume Threshold OnLoad Auto", "0",
       [] { return !GeneralSettings.volumeThresholdOnLoadAuto; }},
      {"threshold classes", Pick("VolumeClustersCB", 2), "General",
       "Volume Threshold OnLoad Classes", "4",
       [] { return GeneralSettings.volumeThresholdOnLoadClasses == 4; }},
      {"primary iso colour", Colour("Panel3DIsolinesCol0", 0x123456), "3D View",
       "Isolines Colors 0", "1193046", [] { return Same(IsolineColorSettings[0], 0x123456); }},
      {"secondary iso colour", Colour("Panel3DIsolinesCol1", 0x123456), "3D View",
       "Isolines Colors 1", "1193046", [] { return Same(IsolineColorSettings[1], 0x123456); }},
      {"adaptive iso colour", Colour("Panel3DIsolinesCol2", 0x123456), "3D View",
       "Isolines Colors 2", "1193046", [] { return Same(IsolineColorSettings[2], 0x123456); }},
      // Digitizing
      {"default tablet", Then(Pick("CBDigitizers", 2), Click("ButDigSetDef")), "Digitizer",
       "Digitizer", "Numonics JOE", [] { return DigitizerInUse == "Numonics JOE"; },
       "[Digitizers]\nHipad 114=FxxxxxxyyyyyyCL\nNumonics JOE=FXXYY\n"},
      {"auto centre", Tick("AutoCenterDigCB", false), "General", "Auto Center Digitizing", "0",
       [] { return !GeneralSettings.autoCenterDigitizing; }},
      {"hint graphic", Tick("ShowHintGraphicCB", false), "General", "Show Hint Graphic", "0",
       [] { return !GeneralSettings.showHintGraphic; }},
      {"positional adjustment", Tick("AskPositionalAdjustmentCB", true), "General",
       "Ask Positional Adjustment", "1", [] { return GeneralSettings.askPositionalAdjustment; }},
      {"input device", Pick("DigitizeOptionCB", 3), "General", "Input Device", "3",
       [] { return GeneralSettings.inputDevice == 3; }},
      {"digitizing cursor", Type("DigCurTxt", "Cross.cur"), "General", "DigitizeCursor",
       "Cross.cur", [] { return GeneralSettings.digitizeCursor == "Cross.cur"; }},
      // Text styles
      {"style 1 alignment", Pick("AlignmentCB", 2), "Styles", "Style 1",
       "\"Courier New\" 9 Default Normal 0 Center 0 0 0 1 1 0",
       [] { return TextStyles[0].Alignment == 2; }},
      // Hardware
      {"OpenGL version", DeclineRestart(Pick("OpenGLVersionCB", 6)), "General",
       "OpenGL Version Major", "4", [] { return GLVersionMajor == 4; }},
      {"OpenGL profile", DeclineRestart(Choose("OpenGLProfileRG", 1)), "General",
       "OpenGL Mode Core", "0", [] { return !GLCoreProfile; }},
      {"gamma in shaders", DeclineRestart(Tick("FallBackGammaCB", false)), "General",
       "NoSRGBFramebuffer", "0", [] { return !GeneralSettings.noSRGBFramebuffer; }},
      {"antialiasing", DeclineRestart(Tick("UseAntialiasingCB", true)), "General",
       "MultisampleAntialiasing", "1", [] { return GeneralSettings.multisampleAntialiasing; }},
      {"3D mouse speed", Choose("MultiaxisControllerRG", 2), "3D View",
       "Multi-axis Controller Speed", "2",
       [] { return View3DSettings.multiAxisControllerSpeed == 2; }},
      {"scans", Spin("MultiscanUD", 4), "General", "Multiscan", "4",
       [] { return GeneralSettings.multiscan == 4; }},
      {"noise reduction", Choose("NoiseReductionRG", 1), "General", "Noise Reduction", "1",
       [] { return MultiScanCombination == 1; }},
      // Dynamics
      {"centre of gravity", Choose("DynCGcalcRG", 2), "", "", "",
       [] { return DynamicsCentreOfGravityMethod == 2; }},
      {"contacts", Tick("CollisionShowContactsCB", false), "", "", "",
       [] { return !DynamicsShowContacts; }},
      {"contact normals", Tick("CollisionShowNormalsCB", true), "", "", "",
       [] { return DynamicsShowContactNormals; }},
      {"centre shown", Tick("CollisionShowCGCB", false), "", "", "",
       [] { return !DynamicsShowCentre; }},
      {"collision resolution", Slide("CollisionResTB", 200), "", "", "",
       [] { return DynamicsCollisionResolution == 200; }},
      {"penetration", Slide("PenetrationTB", 40), "", "", "",
       [] { return DynamicsPenetration == 40; }},
      {"velocity damping", Slide("VelocityDampingTB", 50), "", "", "",
       [] { return DynamicsVelocityDamping == 50; }},
      // Code editor
      {"show spaces", Tick("CodeEdShowSpaces", true), "Editor", "Show Space Character", "1",
       [] { return EditorShowSpaceCharacter; }},
      {"start-up script",
       [](TQXOptions& t) {
         // This dialog returns a list of files. The entry compares the complete list of scripts,
         // so it holds only if the list was empty before and the one file was added once; as the
         // first script it is stored under number 0.
         TestOptionsHost().dialogs.OpenFiles = [](QWidget*, const QString&, const std::string&,
                                                  const QString&, bool,
                                                  std::vector<std::string>& files) {
           files = {"/scripts/a.pas"};
           return true;
         };
         Click("ScriptAddBut")(t);
       },
       "Startup Scripts", "Script 0", "/scripts/a.pas",
       [] { return StartupScripts == std::vector<std::string>{"/scripts/a.pas"}; }},
      {"script font", Font("ScriptFontBut", "DejaVu Sans Mono", 13), "General", "Script Font Name",
       "DejaVu Sans Mono", [] { return ScriptFont.name == "DejaVu Sans Mono"; }},
      // Keys that no control of the dialog edits
      {"ambient bake views",
       {},
       "General",
       "Mesh Ambient Bake Views",
       "12",
       [] { return AmbientOcclusionViews == 12; }},
      {"ambient occlusion gamma",
       {},
       "3D View",
       "Ambient Occlusion Gamma",
       "-20",
       [] { return AmbientOcclusionGamma == -20; }},
      {"view scale",
       {},
       "3D View",
       "Default3DView",
       "0 0 1 0 1 0 1 0 0 0 0 500 0 0 0 500 250",
       [] { return Default3DViewScale == 250 && MainCamera->cameraPos.dist == 500; }},
  };
}

// Adds to the options fixture the folders and template files that the table refers to, a way back
// to the starting state between entries, and a look into the settings file. One test runs through
// many entries with the same dialog, so nothing may carry over from one entry to the next.
class OptionBindingsTest : public OptionsTest {
protected:
  void SetUp() override
  {
    // The base class goes first; the lines below already work inside its temporary folder.
    OptionsTest::SetUp();
    for (const char* sub : {"templates", "qxr", "data", "images", "rendering"})
      std::filesystem::create_directories(folder_.Path() / sub);
    // Two templates are written, each with its name as the first line of its file. "Frontal" is
    // the name that the default template entry looks up in the list. Each stream is a temporary
    // and closes at the end of its statement, so the files are complete when the dialog reads the
    // folder.
    for (auto [file, name] : {std::pair{"a.qxr", "Lateral ceph"}, std::pair{"b.qxr", "Frontal"}})
      std::ofstream(folder_.Path() / "templates" / file) << name << "\n";
  }
  // Everything back to the built-in values, the templates folder holding two templates.
  void Restart()
  {
    // The order counts. The built-in values come back first, then the template path is set, so
    // that restoring cannot overwrite it, and the dialog is activated last, so that its controls
    // show the restored values and the two templates. With controls left over from the previous
    // entry, setters such as Tick would find nothing to change.
    RestoreBuiltInSettings();
    RestoreSessionOptions();
    // Takes out the dialog answers that an earlier setter installed; with empty dialogs each
    // question counts as cancelled again.
    TestOptionsHost().dialogs = TOptionsDialogs();
    TemplatePath = folder_.Str() + "/templates/";
    Dialog().FormActivate();
  }
  // Writes the settings to a fresh file and returns the text under the entry's key, or an empty
  // string when the key is missing. The file goes through the real writer, so the text includes
  // its number formatting.
  std::string Written(const TBinding& b)
  {
    const std::string file = folder_.File("written.ini");
    // Without this, a key from the previous call could still be found although the writer had left
    // it out this time.
    std::filesystem::remove(file);
    // Has to be an EXPECT: an ASSERT returns without a value and does not compile in a function
    // that returns a string.
    EXPECT_EQ(WriteIniSettings(file, true), 0);
    return IniFile(file).ReadString(b.section, b.key, "");
  }
};

// Takes each entry with a setter from the built-in state through the control to the program's
// value and on to the file. For the undo levels, row 3 is clicked, ObjectUndoLevels has to become
// 5, and the file has to say "5" where it said something else before.
TEST_F(OptionBindingsTest, EachOptionReachesTheValueTheProgramReads)
{
  const std::vector<TBinding> bindings = Bindings(folder_.Str());
  for (const TBinding& b : bindings) {
    if (!b.set) continue;
    SCOPED_TRACE(b.name);
    Restart();
    // Taken before the change, so that the comparison below can tell a text written because of the
    // change from one that was there all along.
    const std::string before = b.key.empty() ? "" : Written(b);
    // An ASSERT leaves the whole test, not just this round: an entry that is already fulfilled
    // hides the results of the entries after it until it is corrected.
    ASSERT_FALSE(b.seen()) << "the built-in value already holds";
    b.set(Dialog());
    EXPECT_TRUE(b.seen());
    // Options without a key end here, with the program's value checked.
    if (b.key.empty()) continue;
    const std::string after = Written(b);
    // Both comparisons are needed: this one shows that the control moved the text, the next one
    // that it moved to the expected text.
    EXPECT_NE(after, before);
    EXPECT_EQ(after, b.text);
  }
}

// Each file button opens its dialog with its filter and default extension; the patients
// file may be new, the office files and the digitizing cursor must exist.
TEST_F(OptionBindingsTest, FileButtonsAskWithTheirFilterExtensionAndExistence)
{
  // One button with the arguments its file dialog has to receive and the setting its answer goes
  // to. The filter is compared by its beginning alone, since more file types may follow. The
  // suffix has no dot.
  struct TCase {
    const char* button;
    const char* filterStart;
    const char* suffix;
    bool mustExist;
    // Points at the program's own global setting, so the answer is looked up where the program
    // reads it and not in the dialog's edit field.
    const std::string* setting;
  };
  const TCase cases[] = {
      {"ButDefFile", "Patients (*.xml *.csv)", "csv", false, &RadiographSettings.defaultFile},
      {"ExcelBrowseBut", "Excel files (*.xls)", "xls", true, &OfficeExportSettings.excelFile},
      {"PPTBrowseBut", "PowerPoint files (*.ppt)", "ppt", true, &OfficeExportSettings.pptFile},
      {"CursorDigBut", "Cursors (*.cur *.ani)", "cur", true, &GeneralSettings.digitizeCursor},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.button);
    Restart();
    QString filter, suffix;
    // Starts as the opposite of what is expected. If the button never opened the dialog, the value
    // would stay wrong and the check would fail.
    bool mustExist = !c.mustExist;
    // Records the arguments and accepts. The function refers to variables of this round, so it is
    // meant for this round's click; Restart takes it out at the start of the next one.
    TestOptionsHost().dialogs.PickFile = [&](QWidget*, const QString& f, const std::string&,
                                             const QString& s, bool exist, std::string& file) {
      filter = f;
      suffix = s;
      mustExist = exist;
      // The same path for all four buttons, with an extension that none of the filters names: the
      // setting has to take the answer as it was given.
      file = "/office/chosen.file";
      return true;
    };
    Click(c.button)(Dialog());
    EXPECT_TRUE(filter.startsWith(QLatin1String(c.filterStart))) << filter.toStdString();
    EXPECT_EQ(suffix, QLatin1String(c.suffix));
    EXPECT_EQ(mustExist, c.mustExist);
    EXPECT_EQ(*c.setting, "/office/chosen.file");
  }
}

// The key's text read from a file is the value the program reads, and written back as it
// was.
TEST_F(OptionBindingsTest, EachKeyReadsIntoThatValueAndWritesItBack)
{
  // The opposite direction to the dialog test, and without the dialog: a file with one key is
  // read, the program's value is checked, and the writer has to produce the same text again. This
  // also covers the keys that have no control.
  const std::vector<TBinding> bindings = Bindings(folder_.Str());
  for (const TBinding& b : bindings) {
    if (b.key.empty()) continue;
    SCOPED_TRACE(b.name);
    Restart();
    const std::string& text = b.text;
    const std::string file = folder_.File("read.ini");
    // For the default tablet the file has the section Digitizers with two tablets first, then the
    // section Digitizer with "Digitizer=Numonics JOE". For most entries the context is empty and
    // the file is a single section with a single key. The temporary stream closes at the end of
    // the statement, so the file is complete before it is read.
    std::ofstream(file) << b.context << "[" << b.section << "]\n" << b.key << "=" << text << "\n";
    // Checked after the restart and before the reading, so that the value found afterwards can
    // only have come from the file.
    ASSERT_FALSE(b.seen()) << "the built-in value already holds";
    ReadIniSettings(file);
    EXPECT_TRUE(b.seen());
    // The round trip has to be exact: a number read as 2.5 must come out as "2.5", not with more
    // decimals, and a key with several numbers must keep their order and spacing.
    EXPECT_EQ(Written(b), text);
  }
}

}  // namespace

namespace {

// The units chosen in the dialog scale the numbers of a mesh file that names none: a
// coordinate 1 read as centimetres is 100 model units (tenths of a millimetre), as inches
// 254, as tenths of a millimetre 1.
TEST_F(OptionBindingsTest, MeshUnitsChosenInTheDialogScaleAMeshReadFromAFile)
{
  const std::string file = folder_.File("triangle.obj");
  // The three corners lie at 1, 2 and 3 on the x, y and z axes. The upper corner of the bounding
  // box is then (1, 2, 3) times the scale, so an axis that was left unscaled would show.
  std::ofstream(file) << "v 1 0 0\nv 0 2 0\nv 0 0 3\nf 1 2 3\n";
  // Row 0 comes last, after row 4 was chosen, so its click is a real change and the scale of 1 is
  // not just a leftover from the start.
  for (auto [row, scale] : {std::pair{2, 100.0}, std::pair{4, 254.0}, std::pair{0, 1.0}}) {
    SCOPED_TRACE(row);
    // Takes the buttons in the order in which the group created them, so the rows here have to
    // match that order.
    Find<TRadioGroup>("MeshUnitsRG")->findChildren<QRadioButton*>()[row]->click();
    TMeshSurface mesh;
    // Asserted together with the vertex count, because the bounding box checked below would say
    // nothing about a mesh that was not loaded.
    ASSERT_EQ(mesh.LoadFromFile(file, nullptr, true).returnType, rtOK);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    // The box is worked out from the vertices by this call, so it has to come before
    // boundingCoords is read. Index 1 is the upper corner: in centimetres it is (100, 200, 300),
    // in inches (254, 508, 762).
    mesh.CalculateBoundingCoords();
    EXPECT_NEAR(mesh.boundingCoords[1][0], scale, 1e-4);
    EXPECT_NEAR(mesh.boundingCoords[1][1], 2 * scale, 1e-4);
    EXPECT_NEAR(mesh.boundingCoords[1][2], 3 * scale, 1e-4);
  }
}

// The table chosen in the dialog decides an ambiguous face of an isosurface: of a cube
// whose two diagonally opposite corners of one face lie above the level, those corners
// are cut off one by one (two triangles) when the high voxels are split, and joined
// across the face by a band through the six crossed edges (four triangles) when the low
// ones are.
TEST_F(OptionBindingsTest, TheMarchingCubesTableChosenInTheDialogBuildsTheIsosurface)
{
  // A volume of 2 by 2 by 2 voxels, the smallest that holds one cube; the six voxels not set below
  // stay at 0.
  T3D16bitArray voxels(8, 0);
  voxels[0] = voxels[3] = 200;  // (0, 0, 0) and (1, 1, 0)
  // One table of index steps per axis. A voxel's index is the sum of its three entries, so (1, 1,
  // 0) is 1 + 2 + 0 = 3, the second voxel set above.
  const TAddrLUT lut{{0, 1}, {0, 2}, {0, 4}};
  // Row 1 splits the high voxels and row 0 the low ones. Row 1 is not the built-in choice, so
  // taking it first proves that the click reaches the mesh builder; row 0 then proves the way
  // back.
  for (auto [row, triangles] : {std::pair{1, 2}, std::pair{0, 4}}) {
    Find<TRadioGroup>("MeshMCTableOptionRG")->findChildren<QRadioButton*>()[row]->click();
    TMeshSurface mesh;
    // The level of 100 lies halfway between the voxel values 0 and 200, so there is no tie between
    // a voxel and the level. A separated corner has three crossed edges and gives one triangle;
    // the joined surface passes through six, and a ring of six points takes 6 - 2 = 4 triangles.
    ASSERT_EQ(mesh.ConstructMesh_TopologicalMC(100, voxels, lut, nullptr), 0);
    EXPECT_EQ(mesh.TriangleCount(), triangles) << "row " << row;
  }
}

}  // namespace

namespace {

// A deviation mode outside 0..2 in the settings file, of the views or of printing, is kept
// within it on reading, so a measurement is always marked and the dialog's choice always
// shows one row.
TEST_F(OptionBindingsTest, DeviationModeOutOfRangeIsReadWithinTheThreeChoices)
{
  // 3 is the first value above the range and 5 one further out; both have to end at 2. -1 has to
  // end at 0, which is not the built-in mode, so the value is really moved to the nearest end and
  // not replaced by the default.
  for (auto [text, mode] : {std::pair{"5", 2}, std::pair{"3", 2}, std::pair{"-1", 0}}) {
    SCOPED_TRACE(text);
    Restart();
    const std::string file = folder_.File("deviation.ini");
    // Views and printing use the same key name in different sections. Both are written to one
    // file, so that neither can be bounded while the other is forgotten.
    std::ofstream(file) << "[View]\nDeviation from Mean=" << text
                        << "\n[Print]\nDeviation from Mean=" << text << "\n";
    ReadIniSettings(file);
    EXPECT_EQ(DeviationDisplayMode, mode);
    EXPECT_EQ(PrintSettings.deviationFromMean, mode);
    // Reading the file changes the program's values, while the dialog's controls are filled on
    // activation; without this call the groups would still show the rows from Restart.
    Dialog().FormActivate();
    EXPECT_EQ(Find<TRadioGroup>("VarViewRG")->ItemIndex(), mode);
    EXPECT_EQ(Find<TRadioGroup>("PrintDevMeanRG")->ItemIndex(), mode);
  }
}

}  // namespace

namespace {

// One change in the dialog and whether it has to redraw the display. The number of redraws is left
// open, so a handler may redraw more than once.
struct TRedrawCase {
  const char* name;
  TSet set;
  bool redraws;
};

// A change of a setting the views show redraws the display at once; the settings that
// show only in later work (loading, merging, rendering steps, new isosurfaces) do not.
TEST_F(OptionBindingsTest, VisibleDisplaySettingsRedrawAtOnce)
{
  // Each value has to differ from the one Restart brings back. Otherwise a case that expects a
  // redraw would have nothing to react to, and one that expects none would pass without having
  // tested anything.
  const std::vector<TRedrawCase> cases{
      {"grid density", Pick("GridDensityCB", 4), true},
      {"scanner resolution", Tick("ResAutoDetectCB", false), true},
      {"DICOM window", Tick("DicomAutoWinCB", false), true},
      {"DICOM patient data", Choose("DicomGetPatientInfoRG", 2), true},
      {"smooth pixels", Tick("InterpolateSlicesCB", true), true},
      {"ruler ticks", Tick("RulerTicksCB", false), false},
      {"2D background style", Click("Back2DGradientOptTwo"), true},
      {"2D gradient direction", Pick("Back2DStyle", 3), true},
      {"3D gradient colour", Colour("Panel3DBackGrad2", 0x123456), true},
      {"axis plane", Tick("AxisPlane1cb", true), true},
      {"printer box size", Type("PBoxZ", "77"), true},
      // The origin choice lives for the session: the other one.
      {"printer box origin",
       [](TQXOptions& t) {
         auto* origin = Control<QComboBox>(t, "PrinterBoxOriginCB");
         // Switches between the two rows, 0 to 1 and 1 to 0. A fixed row could be the current one
         // already, and then no change signal would be sent. This works for a list of exactly two
         // entries.
         origin->setCurrentIndex(1 - origin->currentIndex());
       },
       true},
      {"PCF filter size", Pick("PCFShadowFilterSizeCB", 2), true},
      {"mesh back style", Click("MeshBackColorRB"), true},
      {"mesh default units", Choose("MeshUnitsRG", 2), true},
      {"mesh transparency", Slide("MeshTransparencyBrightnessTB", 20), true},
      {"flat brush threshold", Type("MeshFlatBrushAngleEd", "45"), false},
      {"mesh merge ramp", Type("MeshMergeRampEd", "2"), false},
      {"ray sampling", Pick("RadAuxSamplingCB", 4), false},
      {"ray jitter", Tick("RayJitterCB", false), false},
      {"draft volumes", Tick("DraftVolumesCB", true), true},
      {"isosurface colour", Colour("Panel3DIsolinesCol1", 0x654321), false},
  };
  for (const TRedrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Cleared after Restart, since restoring the values and filling the dialog may redraw too;
    // what counts is the redraws that the setter causes.
    redraws_ = 0;
    c.set(Dialog());
    // The event loop is not run between the change and this check, so a redraw put off until later
    // would not be counted. That is what makes the test one of redrawing at once.
    EXPECT_EQ(redraws_ > 0, c.redraws);
  }
}

}  // namespace
