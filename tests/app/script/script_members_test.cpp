// The application's, patients' and records' members run from the Code Editor in the real
// main window: the window's frame and pictures, its tool windows, new datasets, slices
// and copies, and the Object menu's commands on one record with their undo steps.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/patient/movie_frames.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "app/shell/main_window_fixture.h"
#include "ui/export/timeline_form.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"
#include "image/processing/colour_maps.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"
#include "support/exchange_template.h"

namespace {

const std::string kCube = std::string(MORVANE_TEST_DATA) + "/mesh/cube_with_cavity.off";
const std::string kBlob = std::string(MORVANE_TEST_DATA) + "/mesh/compare/blob.off";

class ScriptMembersTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    savedTemplatePath_ = TemplatePath;
    savedDatasetClass_ = PatientDatasetClass;
    MainWindowTest::SetUp();
    TemplatePath = folder_.Str() + "/templates";
    RegisterDatasetRecordKind();
    ASSERT_NE(InstallExchangeTemplate(), nullptr);
    Form().UpdateActionsAndMenus();
    Form().Action(ActionNamed("ActionShowScripter"))->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Form().ScriptWindow().isVisible());
  }

  void TearDown() override
  {
    MainWindowTest::TearDown();
    ActiveSelection = 1;
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath_;
    PatientDatasetClass = savedDatasetClass_;
  }

  struct TRun {
    std::string output;
    std::string error;  // the text of the message the run ended with; empty when none
  };

  // Pastes the script over the active tab's text and runs it, answering the message it
  // ends with.
  TRun Run(const std::string& text)
  {
    TScriptForm& window = Form().ScriptWindow();
    TSyntaxEdit& editor = window.ActiveCombo().Editor();
    editor.SelectAllText();
    editor.InsertText(text, false);
    TRun run;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&run] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      if (auto* content = dialog->findChild<QLabel*>(QStringLiteral("Content")))
        run.error = content->text().toStdString();
      if (auto* button = dialog->findChild<QPushButton*>()) button->click();
    });
    poll.start(20);
    window.ActionRunMacro->trigger();
    run.output = window.Output().toPlainText().toStdString();
    return run;
  }

  // A script that starts with a new patient p (ID 1) holding a mesh m loaded from file.
  static std::string WithMesh(const std::string& file, const std::string& body)
  {
    return "begin\np := app.createpatient('1', 'Case', '2000-01-02', true);\nm := p.loadmesh('" + file +
           "');\n" + body + "\nend.";
  }

  TQXPatient& Patient()
  {
    TQXPatient* patient = Form().OpenPatients().Slot(0);
    EXPECT_NE(patient, nullptr);
    return *patient;
  }
  TRadChild& Record(size_t k) { return *Patient().Children.at(k); }

  std::string savedTemplatePath_;
  TRadChildClass savedDatasetClass_;
};

TEST_F(ScriptMembersTest, TheApplicationMovesTheWindowAndWritesTheTwoDimensionalPicture)
{
  const std::string picture = folder_.File("display.png");
  const TRun run = Run("begin\napp.left := 40; app.top := 30; app.width := 700.4; app.height := 500;\n"
                       "writeln(app.left, ' ', app.top, ' ', app.width, ' ', app.height);\n"
                       "writeln(app.export2dimage('" + picture + "', 0, nil));\n"
                       "writeln(app.export2dimage('" + picture + "', 2, 25.4));\n"
                       "writeln(app.export2dimage('" + picture + "', 2, 0));\n"
                       "app.activeselection := 0; write(app.activeselection, ' '); app.activeselection := 99;"
                       " write(app.activeselection, ' '); app.activeselection := 4.6; writeln(app.activeselection)\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "40 30 700 500\nFALSE\nTRUE\nFALSE\n1 20 5\n");
  EXPECT_EQ(Form().width(), 700);
  EXPECT_EQ(Form().height(), 500);
  // The whole 300 mm display at 25.4 dots per inch: a dot per millimetre. An empty display
  // has no best-fit rectangle, and no resolution gives no picture.
  const QImage written(QString::fromStdString(picture));
  EXPECT_EQ(written.size(), QSize(300, 300));

  EXPECT_NE(Run("begin x := app.export2dimage(5, 0, 150) end.").error, "") << "a number for the file name";
  EXPECT_NE(Run("begin x := app.export3dimage('" + picture + "', false, 10) end.").error, "")
      << "three arguments";
}

TEST_F(ScriptMembersTest, TimelineKeysAndTheAlignButtonNeedTheirWindowsShown)
{
  const std::string keyed = WithMesh(kCube, "writeln(app.timeline_setkeyframe(m, 3, 1))");
  EXPECT_NE(Run(keyed).error.find("timeline_setkeyframe"), std::string::npos) << "the Timeline is closed";
  EXPECT_NE(Run("begin x := app.alignmesh_autoalign_click end.").error.find("alignmesh_autoalign_click"),
            std::string::npos)
      << "the Align Meshes window is closed";

  Form().Action(ActionNamed("ActionTimeLine"))->trigger();
  ASSERT_NE(Form().TimelineWindow(), nullptr);
  ASSERT_TRUE(Form().TimelineWindow()->isVisible());
  const TRun run = Run("begin\nm := patients[0].objects[0];\nwriteln(app.timeline_setkeyframe(m, 3, 1));\n"
                       "writeln(app.timeline_setkeyframe(m, nil, 1))\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "TRUE\nTRUE\n");
  // Frame 3 counted from 1 is frame 2 of the visibility channel; nil keys the current one.
  TRadChild& mesh = Record(0);
  const auto& visible = dynamic_cast<TMovieFrameArrayBoolean&>(
      *mesh.theMovieFrames.at(static_cast<size_t>(mesh.theMovieStructure.at(1).framesIdx)));
  EXPECT_EQ(visible.theFrames.at(2).key, movFRec);
  EXPECT_EQ(visible.theFrames.at(static_cast<size_t>(CurrentFrame)).key, movFRec);
  EXPECT_NE(Run("begin x := app.timeline_setkeyframe(3, 1, 1) end.").error, "") << "a number for the record";

  Form().Action(ActionNamed("ActionMeshAlign"))->trigger();
  const TRun pressed = Run("begin writeln(app.alignmesh_autoalign_click) end.");
  EXPECT_EQ(pressed.output, "TRUE\n");
}

TEST_F(ScriptMembersTest, APatientMakesDatasetsSlicesAndCopies)
{
  // A template name that no file holds gives a dataset of a new, empty template, as the
  // program's own command does.
  const TRun run = Run("begin\np := app.createpatient('1', 'Case', '2000-01-02', true);\n"
                       "d := p.createdataset('Ceph Exchange');\n"
                       "writeln(d.class, ' ', d.digpoints.count, ' ', p.objects.count);\n"
                       "q := p.createdataset('No Such Template'); writeln(q.class, ' ', q.digpoints.count);\n"
                       "s := p.createslice;\nwriteln(s.class, ' ', s.active, ' ', p.objects.count);\n"
                       "c := p.duplicateobject(s);\nwriteln(c.class, ' ', c.active, ' ', c.name = s.name);\n"
                       "e := p.duplicateobject(d);\nwriteln(e.class, ' ', e.digpoints.count, ' ', p.objects.count)\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "1 3 1\n1 0\n6 TRUE 3\n6 FALSE FALSE\n1 3 5\n");
  EXPECT_NE(dynamic_cast<TVolSlice*>(&Record(2)), nullptr);
  EXPECT_NE(dynamic_cast<TVolSlice*>(&Record(3)), nullptr);
  EXPECT_NE(Run("begin x := patients[0].duplicateobject(1) end.").error, "") << "a number for the record";
  EXPECT_NE(Run("begin x := patients[0].createdataset(1) end.").error, "") << "a number for the template";
}

TEST_F(ScriptMembersTest, TheObjectCommandsMoveTheRecordWithOneUndoStepEach)
{
  // The cube [-10, 10]^3 mm: translated by 5 mm along x, turned a quarter about z, back.
  ASSERT_EQ(Run(WithMesh(kCube, "m.translateto(5, 0, 0)")).error, "");
  auto& mesh = dynamic_cast<TMeshSurface&>(Record(0));
  EXPECT_EQ(mesh.TotalUndo.size(), 1u);
  ASSERT_EQ(Run("begin m := patients[0].objects[0]; m.rotateto(0, 0, 90) end.").error, "");
  EXPECT_EQ(mesh.TotalUndo.size(), 2u);
  while (TQXPatient* open = Form().OpenPatients().Slot(0)) Form().OpenPatients().RemovePatient(open);
  const TRun run = Run(WithMesh(kCube, "m.translateto(5, 0, 0); writeln(m.position);\n"
                                       "m.rotateto(0, 0, 90); r := m.rotation; writeln(round(r[2]));\n"
                                       "m.resetposition; writeln(m.position, m.rotation);\n"
                                       "m.translateto(0, -7, 0); m.settoorigin; writeln(m.position);\n"
                                       "m.translateto(2, 0, 0); m.freezetransform; writeln(m.position)"));
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "(5, 0, 0)\n90\n(0, 0, 0)(0, 0, 0)\n(0, 0, 0)\n(0, 0, 0)\n");
  // The frozen transform took a snapshot; the coordinates took the last 2 mm.
  auto& moved = dynamic_cast<TMeshSurface&>(Record(0));
  EXPECT_EQ(moved.undoStack.size(), 1u);
  double minX = 1e9;
  for (const TMeshVertex& v : moved.vertices) minX = std::min(minX, double(v.x));
  EXPECT_NEAR(minX, -80, 1e-3) << "-10 mm + 2 mm in tenths";

  for (const char* wrong : {"m.mirror(3)", "m.translateto(1, 2)", "m.rotateto(1, 2, 'x')", "m.lookat()",
                            "m.lockabove(1)"}) {
    const TRun failed = Run(WithMesh(kCube, std::string("x := ") + wrong));
    EXPECT_NE(failed.error, "") << wrong;
    while (TQXPatient* open = Form().OpenPatients().Slot(0)) Form().OpenPatients().RemovePatient(open);
  }
}

TEST_F(ScriptMembersTest, MirrorAndAlignmentToTheReferenceMesh)
{
  // The copy of the blob moved away and turned, then aligned by its principal axes onto the
  // original (the reference): the same vertices, so the same axes and centre.
  const TRun run = Run(WithMesh(kBlob, "b := p.loadmesh('" + kBlob + "'); m.reference := true;\n"
                                       "b.translateto(5, 10, 15); b.rotateto(10, 20, 30);\n"
                                       "writeln(b.aligntoreference);\nq := b.position;\n"
                                       "writeln(abs(q[0]) + abs(q[1]) + abs(q[2]) < 0.01);\n"
                                       "m.translateto(3, 0, 0); m.mirror(0.4); writeln(m.position)"));
  EXPECT_EQ(run.error, "");
  // The mirror about the middle of the box along x keeps the box where it is.
  const auto& mesh = dynamic_cast<TMeshSurface&>(Record(0));
  EXPECT_EQ(run.output.substr(0, 10), "TRUE\nTRUE\n");
  EXPECT_LT(mesh.theMatrix[0], 0) << "x is mirrored";
}

TEST_F(ScriptMembersTest, IconIndexOrdersTheRecordsAndLocksJoinNeighbours)
{
  const TRun run = Run(WithMesh(kCube, "a := p.loadmesh('" + kCube + "'); b := p.loadmesh('" + kCube + "');\n"
                                       "m.name := 'm'; a.name := 'a'; b.name := 'b';\n"
                                       "writeln(m.iconindex, a.iconindex, b.iconindex);\n"
                                       "m.iconindex := 2; writeln(m.iconindex, a.iconindex, b.iconindex);\n"
                                       "m.iconindex := m.iconindex; writeln(m.iconindex);\n"
                                       "m.iconindex := 0; writeln(m.iconindex, a.iconindex, b.iconindex);\n"
                                       "writeln(m.lockabove(true), ' ', m.lockbelow(true))"));
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "012\n201\n2\n012\nTRUE TRUE\n");
  EXPECT_EQ(Record(0).name, "m");
  EXPECT_NE(Record(0).lockGroup, 0);
  EXPECT_EQ(Record(0).lockGroup, Record(1).lockGroup);
  EXPECT_NE(Record(2).lockGroup, Record(0).lockGroup);

  EXPECT_EQ(Run("begin writeln(patients[0].objects[1].lockabove(false)) end.").output, "TRUE\n");
  EXPECT_NE(Record(0).lockGroup, Record(1).lockGroup);
  EXPECT_NE(Run("begin patients[0].objects[0].iconindex := -1 end.").error, "") << "negative: moved, but failed";
  EXPECT_EQ(Record(0).name, "m");
}

TEST_F(ScriptMembersTest, ADatasetIsOrientatedByItsTemplatesOrientation)
{
  // "S-N horizontal" turns the tracing so that S-N lies along x; S-N keeps its 5 mm. The
  // template is found by its name in the templates folder.
  std::ofstream(TemplatesFolderPath() + "every_kind.qxrx", std::ios::binary)
      << ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/document/tracing/every_kind_template.qxrx");
  const std::string name = "Every kind & <co>";
  const TRun run = Run("begin\np := app.createpatient('1', 'Case', '2000-01-02', true);\n"
                       "d := p.createdataset('" + name + "');\n"
                       "s := d.digpoints('S'); n := d.digpoints('N'); s.setxyz(1, 1); n.setxyz(4, 5);\n"
                       "s.valid := true; n.valid := true;\n"
                       "writeln(d.orientate(d.orientations('S-N horizontal')));\n"
                       "writeln(round((n.y - s.y) * 1000), ' ', round(abs(n.x - s.x) * 1000))\nend.");
  EXPECT_EQ(run.error, "");
  const std::vector<std::string> console = Form().ConsoleLines();
  EXPECT_EQ(run.output, "TRUE\n0 5000\n") << (console.empty() ? "" : console.back());
  EXPECT_NE(Run("begin d := patients[0].objects[0]; x := d.orientate(d.digpoints(0)) end.").error, "")
      << "a point is no orientation";
}

TEST_F(ScriptMembersTest, SlicesTakeOriginNormalPixelSizeAndAttachments)
{
  const TRun run = Run(WithMesh(kCube, "s := p.createslice;\n"
                                       "s.origin := vector3(10, 0, 0); writeln(s.origin);\n"
                                       "s.normal := vector3(0, 2, 0); n := s.normal;\n"
                                       "writeln(round(n[0] * 1e6), round(n[1] * 1e6), round(n[2] * 1e6), s.origin);\n"
                                       "s.normal := vector3(0, -1, 0); n := s.normal; writeln(round(n[1] * 1e6));\n"
                                       "s.pixelsize := vector3(0.5, 0.25, 2); writeln(s.pixelsize);\n"
                                       "s.origin := 5; writeln(s.origin);\n"
                                       "writeln(s.attach(m, true), s.attach(m, true))"));
  EXPECT_EQ(run.error, "");
  // The origin stays where it was put while the slice turns about it.
  EXPECT_EQ(run.output, "(10, 0, 0)\n010000000(10, 0, 0)\n-1000000\n(0.5, 0.25, 2)\n(10, 0, 0)\nTRUETRUE\n");
  auto& slice = dynamic_cast<TVolSlice&>(Record(1));
  EXPECT_EQ(slice.theAttachedAr().size(), 1u) << "attached once";
  // A move, and the two turns about the same axis through the origin, which join into one.
  EXPECT_EQ(slice.TotalUndo.size(), 2u);
  EXPECT_EQ(Run("begin s := patients[0].objects[1]; writeln(s.attach(patients[0].objects[0], false)) end.").output,
            "TRUE\n");
  EXPECT_TRUE(slice.theAttachedAr().empty());
  EXPECT_NE(Run("begin x := patients[0].objects[1].attach(patients[0].objects[1], true) end.").error, "")
      << "a slice attaches meshes and volumes only";
}

TEST_F(ScriptMembersTest, ImagesTakeColourMapsByNumberTextOrFile)
{
  // A file map that sends grey level g to red 255 - g and green g: black turns red and
  // white green.
  const std::string lut = folder_.File("ramp.lut");
  {
    std::string bytes(768, '\0');
    for (int g = 0; g < 256; ++g) {
      bytes[size_t(g)] = char(255 - g);
      bytes[size_t(256 + g)] = char(g);
    }
    std::ofstream(lut, std::ios::binary) << bytes;
  }
  ASSERT_EQ(Run("begin p := app.createpatient('1', 'Case', '2000-01-02', true) end.").error, "");
  for (int k = 0; k < 5; ++k) {
    auto* image = static_cast<TRawImage*>(Patient().AddChild(&NewRecord<TRawImage>));
    image->RI_bitmap = Bitmap(2, 1);
    image->RI_bitmap.SetPixel(0, 0, 0xFF000000u);
    image->RI_bitmap.SetPixel(1, 0, 0xFFFFFFFFu);
    image->theMatrix = MatrixIdentity4x4D();
    image->PrepareTexture();
  }
  const TRun run = Run("begin o := patients[0].objects;\n"
                       "writeln(o[0].setcolormap('" + lut + "'), o[1].setcolormap(3), o[2].setcolormap('3'),"
                       " o[3].setcolormap(3.5), o[4].setcolormap(true));\n"
                       "writeln(o[0].setcolormap('" + folder_.File("missing.lut") + "'))\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "TRUETRUETRUETRUETRUE\nFALSE\n");
  auto image = [this](size_t k) -> Bitmap& { return dynamic_cast<TRawImage&>(Record(k)).RI_bitmap; };
  EXPECT_EQ(image(0).Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image(0).Pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(image(1).Pixel(1, 0), image(2).Pixel(1, 0)) << "3 and '3' name the same map";
  // 3.5 rounds to map 4, a Boolean is map 0: each differs from map 3 at white.
  TLutArray map4{}, map0{};
  ASSERT_TRUE(IncludedColorMap(4, map4));
  ASSERT_TRUE(IncludedColorMap(0, map0));
  EXPECT_EQ(image(3).Pixel(1, 0) & 0xFFFFFFu,
            (uint32_t{map4[255].rgbtRed} << 16) | (uint32_t{map4[255].rgbtGreen} << 8) | map4[255].rgbtBlue);
  EXPECT_EQ(image(4).Pixel(1, 0) & 0xFFFFFFu,
            (uint32_t{map0[255].rgbtRed} << 16) | (uint32_t{map0[255].rgbtGreen} << 8) | map0[255].rgbtBlue);
}

TEST_F(ScriptMembersTest, VolumesSwitchRenderingAndModeAndClipTheirWindow)
{
  const std::string volume = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
  const TRun run = Run("begin\np := app.createpatient('1', 'Case', '2000-01-02', true);\n"
                       "v := p.loadvolume('" + volume + "');\n"
                       "v.rendermode := 2; write(v.rendermode, ' '); v.rendermode := 9; write(v.rendermode, ' ');\n"
                       "v.rendermode := 'x'; writeln(v.rendermode);\n"
                       "v.render := true; write(v.render); v.render := false; writeln(v.render);\n"
                       "writeln(v.histogramclipmax(0.01), v.histogramclipmin(0.01))\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "2 3 3\nTRUEFALSE\nTRUETRUE\n");
  EXPECT_NE(Run("begin x := patients[0].objects[0].histogramclipmax('a') end.").error, "");
}

}  // namespace
