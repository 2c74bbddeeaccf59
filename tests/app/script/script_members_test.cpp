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
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "app/display2d/display_2d.h"
#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/script/script_run.h"
#include "app/settings/settings_values.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/main_window_fixture.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/elements/xray_point.h"
#include "document/patient/movie_frames.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "image/processing/colour_maps.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "support/exchange_template.h"
#include "ui/export/timeline_form.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

const std::string kCube = std::string(MORVANE_TEST_DATA) + "/mesh/cube_with_cavity.off";
const std::string kBlob = std::string(MORVANE_TEST_DATA) + "/mesh/compare/blob.off";

class ScriptMembersTest : public ScriptOverRecordsTest {
protected:
  bool InstallTemplate() override { return InstallExchangeTemplate() != nullptr; }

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

// A script's "patients" is the packed list of the open patients in slot order, read afresh:
// patients placed without a refresh of the list are there.
TEST_F(ScriptMembersTest, PatientsAreTheOccupiedSlotsInOrder)
{
  TOpenPatients& open = Form().OpenPatients();
  for (const char* id : {"A", "B", "C"}) {
    auto patient = std::make_unique<TQXPatient>();
    patient->SetID(id);
    ASSERT_TRUE(open.PlacePatient(open.EmptyPlaceAtBelow(0), patient));
  }
  ASSERT_TRUE(open.MovePatient(2, 0));
  auto late = std::make_unique<TQXPatient>();
  late->SetID("D");
  ASSERT_TRUE(open.PlacePatient(3, late));
  ASSERT_EQ(open.PatientsList.size(), 3u) << "placing alone leaves the list as it was";

  const TRun run =
      Run("begin\nwriteln(patients.count, ' ', patients[0].id, patients[1].id, "
          "patients[2].id, patients[3].id)\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "4 CABD\n");
  const std::vector<TQXPatient*> slots{open.Slot(0), open.Slot(1), open.Slot(2), open.Slot(3)};
  EXPECT_EQ(open.PatientsList, slots);
}

// A patient closed by a script takes the current tool's work with it, as "Close" does.
TEST_F(ScriptMembersTest, ClosingAPatientLeavesNoToolAtWork)
{
  ASSERT_EQ(Run("begin p := app.createpatient('1', 'Case', '2000-01-02', true) end.").error, "");
  Form().Action(ActionId::ActionRuler)->trigger();
  ASSERT_TRUE(Form().Action(ActionId::ActionRuler)->isChecked());
  EXPECT_EQ(Run("begin patients[0].close(false) end.").error, "");
  EXPECT_EQ(Form().OpenPatients().NumberOfPatients(), 0);
  // "None", which the action rules turn into Orbit while Orbit can be used.
  EXPECT_FALSE(Form().Action(ActionId::ActionRuler)->isChecked());
  EXPECT_TRUE(Form().Action(ActionId::ActionNone)->isChecked() ||
              Form().Action(ActionId::Action3DOrbit)->isChecked());
}

// The display switches a script sets on the selected mesh show on its page at once.
TEST_F(ScriptMembersTest, MeshDisplaySwitchesSetByAScriptShowOnTheMeshPage)
{
  ASSERT_EQ(Run(WithMesh(kCube, "")).error, "");
  auto& mesh = dynamic_cast<TMeshSurface&>(Record(0));
  Patient().SelectedChild = &mesh;
  Form().UpdateRadAuxPages();
  TMeshPage& page = *Form().Properties().Pages().TabMesh;
  ASSERT_FALSE(page.MeshRenderTransBut->isChecked());
  ASSERT_EQ(Run("begin m := patients[0].objects[0];\nm.fillmode := 2; m.shademode := 1;\n"
                "m.transparent := true; m.normalsvisible := true; m.isolinesvisible := true end.")
                .error,
            "");
  EXPECT_EQ(mesh.fillMode(), 2);
  EXPECT_EQ(page.MeshRenderBut->text(), QStringLiteral("Wireframe"));
  EXPECT_EQ(page.MeshRenderShadeBut->text(), QStringLiteral("Faceted (face)"));
  EXPECT_TRUE(page.MeshRenderTransBut->isChecked());
  EXPECT_TRUE(page.MeshRenderNormalsBut->isChecked());
  EXPECT_TRUE(page.MeshRenderIsolinesBut->isChecked());
  EXPECT_DOUBLE_EQ(mesh.opacity(), 0.5) << "filling the page wrote nothing back";
  ASSERT_EQ(
      Run("begin m := patients[0].objects[0]; m.fillmode := 7; m.transparent := false end.").error,
      "");
  EXPECT_EQ(page.MeshRenderBut->text(), QStringLiteral("Fill"));
  EXPECT_FALSE(page.MeshRenderTransBut->isChecked());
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
  EXPECT_EQ(Run("begin o := patients[0].objects; writeln(o[0].reference, o[1].reference) end.").output,
            "TRUEFALSE\n");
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
  const std::vector<std::string> console = ConsoleLines(Form());
  EXPECT_EQ(run.output, "TRUE\n0 5000\n") << (console.empty() ? "" : console.back());
  EXPECT_NE(Run("begin d := patients[0].objects[0]; x := d.orientate(d.digpoints(0)) end.").error, "")
      << "a point is no orientation";
}

TEST_F(ScriptMembersTest, TwoDatasetsOfOneTemplateKeepTheirOwnPointCoordinates)
{
  // Both datasets lend their coordinates to the one template: each write lands in its own
  // dataset, in tenths of the millimetres the script gives.
  std::ofstream(TemplatesFolderPath() + "every_kind.qxrx", std::ios::binary) << ReadWholeFile(
      std::string(MORVANE_TEST_DATA) + "/document/tracing/every_kind_template.qxrx");
  const std::string name = "Every kind & <co>";
  const TRun run =
      Run("begin\np := app.createpatient('1', 'Case', '2000-01-02', true);\n"
          "a := p.createdataset('" +
          name + "'); b := p.createdataset('" + name +
          "');\n"
          "a.digpoints('S').setxyz(1, 2); b.digpoints('S').x := 2.5;\n"
          "c := a.digpoints('S').coords;\n"
          "writeln(round(c[0] * 10), ' ', round(c[1] * 10), ' ',"
          " round(b.digpoints('S').x * 10), ' ', round(b.digpoints('S').y * 10))\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "10 20 25 0\n");
  auto stored = [this](size_t record) {
    auto& dataset = dynamic_cast<TXRay&>(Record(record));
    dataset.TransferTo();
    for (const auto& element : dataset.xRType->DigPoints)
      if (element->name == "S") {
        auto& point = dynamic_cast<TXRPoint&>(*element);
        return vectord2{point.GetX(), point.GetY()};
      }
    return vectord2{-1, -1};
  };
  EXPECT_EQ(stored(0), (vectord2{10, 20}));
  EXPECT_EQ(stored(1), (vectord2{25, 0}));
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
  // The move and the two turns, all whole-object transforms, join into one step.
  EXPECT_EQ(slice.TotalUndo.size(), 1u);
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

// "invert" and "threshold" on images: the level is rounded halves to even, so 100.5 is 100
// and grey 101, above it, turns black while grey 100 turns white. A new slice's axes are
// the unit axes and its origin is the world's; a point cloud has the common members only.
TEST_F(ScriptMembersTest, ImagesInvertAndThresholdSlicesGiveTheirAxesCloudsTheCommonMembers)
{
  ASSERT_EQ(Run("begin p := app.createpatient('1', 'Case', '2000-01-02', true) end.").error, "");
  for (const auto& [left, right] :
       {std::pair{0xFF000000u, 0xFFFFFFFFu}, std::pair{0xFF646464u, 0xFF656565u}}) {
    auto* image = static_cast<TRawImage*>(Patient().AddChild(&NewRecord<TRawImage>));
    image->RI_bitmap = Bitmap(2, 1);
    image->RI_bitmap.SetPixel(0, 0, left);
    image->RI_bitmap.SetPixel(1, 0, right);
    image->theMatrix = MatrixIdentity4x4D();
    image->PrepareTexture();
  }
  Patient().AddChild(&NewRecord<TPointCloud>)->name = "cloud";
  const TRun run =
      Run("begin o := patients[0].objects;\n"
          "writeln(o[0].invert, o[1].threshold(100.5), ' ', o[2].name);\n"
          "s := patients[0].createslice; writeln(s.normalx, s.normaly, s.normalz, s.normal);\n"
          "writeln(s.origin, s.closesttopoint(vector3(1, 2, 3), 2))\nend.");
  EXPECT_EQ(run.error, "");
  // The point 3 mm above the new slice's plane through the origin lands straight below it.
  EXPECT_EQ(run.output,
            "TRUETRUE cloud\n(1, 0, 0)(0, 1, 0)(0, 0, 1)(0, 0, 1)\n(0, 0, 0)(1, 2, 0)\n");
  const auto pixel = [this](size_t k, int x) {
    return dynamic_cast<TRawImage&>(Record(k)).RI_bitmap.Pixel(x, 0);
  };
  EXPECT_EQ(pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(0, 1), 0xFF000000u);
  EXPECT_EQ(pixel(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(1, 1), 0xFF000000u);
  for (const char* wrong :
       {"patients[0].objects[0].invert(1)", "patients[0].objects[0].threshold('a')",
        "patients[0].objects[2].render", "patients[0].objects[2].invert"})
    EXPECT_NE(Run(std::string("begin x := ") + wrong + " end.").error, "") << wrong;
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

// The normal of triangle t from its corners (a half-edge's v is the vertex it ends at).
vectord3 FaceNormal(const TMeshSurface& mesh, size_t t)
{
  std::array<vectord3, 3> p;
  for (size_t k = 0; k < 3; ++k) {
    const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[3 * t + k].v)];
    p[k] = {v.x, v.y, v.z};
  }
  const vectord3 a{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
  const vectord3 b{p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

bool SameMesh(const TMeshSurface& a, const TMeshSurface& b)
{
  if (a.vertices.size() != b.vertices.size() || a.edges.size() != b.edges.size()) return false;
  for (size_t k = 0; k < a.vertices.size(); ++k) {
    const TMeshVertex &u = a.vertices[k], &w = b.vertices[k];
    if (u.x != w.x || u.y != w.y || u.z != w.z || u.nx != w.nx || u.ny != w.ny || u.nz != w.nz) return false;
  }
  for (size_t k = 0; k < a.edges.size(); ++k)
    if (a.edges[k].v != b.edges[k].v || a.edges[k].e != b.edges[k].e) return false;
  return true;
}

TEST_F(ScriptMembersTest, TheMeshCommandsGiveTheirMenuCommandsResultsWithOneUndoStepEach)
{
  const std::string shared = std::string(MORVANE_TEST_DATA) + "/mesh/cubes_sharing_edge.off";
  struct TCase {
    const char* member;
    const char* action;
    std::string file;
    bool changes;
  };
  const TCase cases[] = {
      {"flipnormals", "ActionMeshFlipNormals", kCube, true},
      {"repair", "ActionMeshManifold", shared, false},
      {"calculatenormals", "ActionMeshCalcNormals", kCube, false},
      {"smoothnormals", "ActionMeshSmoothNormals", kCube, true},
      {"optimizeedges", "ActionMeshOptimizeEdges", kBlob, false},
  };
  for (const TCase& c : cases) {
    // m by the script, n by the menu command, o as loaded.
    const TRun run = Run(WithMesh(c.file, "n := p.loadmesh('" + c.file + "'); o := p.loadmesh('" + c.file +
                                              "');\nwriteln(m." + c.member + "); n.setactive"));
    ASSERT_EQ(run.error, "") << c.member;
    EXPECT_EQ(run.output, "TRUE\n") << c.member;
    Form().UpdateActionsAndMenus();
    QAction* action = Form().Action(ActionNamed(c.action));
    ASSERT_TRUE(action->isEnabled()) << c.action;
    action->trigger();
    const auto& m = dynamic_cast<TMeshSurface&>(Record(0));
    const auto& n = dynamic_cast<TMeshSurface&>(Record(1));
    const auto& o = dynamic_cast<TMeshSurface&>(Record(2));
    EXPECT_TRUE(SameMesh(m, n)) << c.member;
    EXPECT_EQ(m.undoStack.size(), 1u) << c.member;
    EXPECT_EQ(m.undoStack.size(), n.undoStack.size()) << c.member;
    if (c.changes) {
      EXPECT_FALSE(SameMesh(m, o)) << c.member;
    }
    if (std::string(c.member) == "flipnormals") {
      // Every face normal turned over, every vertex normal negated.
      ASSERT_EQ(m.edges.size(), o.edges.size());
      for (size_t t = 0; t < m.edges.size() / 3; ++t) {
        const vectord3 turned = FaceNormal(m, t), before = FaceNormal(o, t);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(turned[k], -before[k], 1e-9) << "triangle " << t;
      }
      for (size_t v = 0; v < m.vertices.size(); ++v) EXPECT_EQ(m.vertices[v].nz, -o.vertices[v].nz);
    }
    while (TQXPatient* open = Form().OpenPatients().Slot(0)) Form().OpenPatients().RemovePatient(open);
  }
}

// "remesh" with its last argument true takes the edge length in millimetres: 1.5 mm asks
// the remesher for edges of 15 scene units, and the remeshed cube's edges come out near it.
TEST_F(ScriptMembersTest, RemeshTakesAnEdgeLengthInMillimetres)
{
  const TRun run = Run(WithMesh(kCube,
                                "a := m.averageedgelength; m.remesh(false, false, 5, 1.5, true);\n"
                                "writeln(a > 4, ' ', m.averageedgelength)"));
  ASSERT_EQ(run.error, "");
  ASSERT_EQ(run.output.substr(0, 5), "TRUE ") << run.output;
  EXPECT_NEAR(std::stod(run.output.substr(5)), 1.5, 0.15) << "millimetres";
  const auto& mesh = dynamic_cast<TMeshSurface&>(Record(0));
  EXPECT_NEAR(mesh.AverageEdgeLength(), 15, 1.5) << "scene units";
  EXPECT_EQ(mesh.GetObjectUndoCaption(), "Remeshing");
}

TEST_F(ScriptMembersTest, NormalsFromFacesPointOutOfEveryAdjacentTriangle)
{
  // The normals wiped, then computed from the faces: unit vectors on the side of each
  // triangle around the vertex (at the cube's corners, between three square faces).
  ASSERT_EQ(Run(WithMesh(kCube, "m.flipnormals")).error, "");
  auto& mesh = dynamic_cast<TMeshSurface&>(Record(0));
  for (TMeshVertex& v : mesh.vertices) v.nx = v.ny = v.nz = 0;
  const TRun run = Run("begin m := patients[0].objects[0]; writeln(m.calculatenormals, m.redraw, "
                       "m.calculateboundingbox); x := m.flipnormals(1, 2) end.");
  EXPECT_NE(run.error, "") << "two arguments";
  EXPECT_EQ(run.output, "TRUETRUETRUE\n");
  EXPECT_EQ(mesh.undoStack.size(), 2u);
  for (size_t t = 0; t < mesh.edges.size() / 3; ++t) {
    const vectord3 face = FaceNormal(mesh, t);
    for (size_t k = 0; k < 3; ++k) {
      const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[3 * t + k].v)];
      EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1, 1e-5);
      EXPECT_GT(v.nx * face[0] + v.ny * face[1] + v.nz * face[2], 0) << "triangle " << t;
    }
  }
}

TEST_F(ScriptMembersTest, AWorldNormalOfAStretchedMeshStaysPerpendicularToItsSurface)
{
  // Stretched twice along x and moved: a surface with normal (1, 1, 0) / sqrt 2 becomes
  // the plane x / 2 + y = c, whose unit normal is (1, 2, 0) / sqrt 5; the stored normal
  // stays as it was.
  ASSERT_EQ(Run(WithMesh(kCube, "")).error, "");
  auto& mesh = dynamic_cast<TMeshSurface&>(Record(0));
  mesh.theMatrix = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  TMeshVertex& v = mesh.vertices[0];
  v.nx = v.ny = float(std::sqrt(0.5));
  v.nz = 0;
  const TRun run =
      Run("begin v := patients[0].objects[0].vertices[0]; w := v.wnormal; n := v.normal;\n"
          "writeln(round(w[0] * 1e6), ' ', round(w[1] * 1e6), ' ', round(w[2] * 1e6));\n"
          "writeln(round(n[0] * 1e6), ' ', round(n[1] * 1e6), ' ', round(n[2] * 1e6)) end.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "447214 894427 0\n707107 707107 0\n");
}

TEST_F(ScriptMembersTest, CentroidSizeScalesTheMeshAboutItsCentreAndTransparencySwitches)
{
  // The cube [-10, 10]^3 mm scaled about its centre to twice its centroid size reaches
  // [-20, 20]^3 in the world, in one undoable movement.
  const TRun run = Run(WithMesh(kCube, "c := m.centroidsize; m.centroidsize := 2 * c;\n"
                                       "writeln(abs(m.centroidsize - 2 * c) < 1e-6);\n"
                                       "m.centroidsize := 'x'; writeln(abs(m.centroidsize - 2 * c) < 1e-6);\n"
                                       "m.transparent := true; write(m.transparent); m.transparent := 3;"
                                       " write(m.transparent); m.transparent := false; writeln(m.transparent)"));
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "TRUE\nTRUE\nTRUETRUEFALSE\n");
  const auto& mesh = dynamic_cast<TMeshSurface&>(Record(0));
  EXPECT_EQ(mesh.TotalUndo.size(), 1u);
  EXPECT_EQ(mesh.opacity(), 1);
  double lowest = 1e9, highest = -1e9;
  for (const TMeshVertex& v : mesh.vertices) {
    const vectord3 world = MatrixTransformPoint3D({v.x, v.y, v.z}, mesh.theMatrix);
    lowest = std::min(lowest, world[0]);
    highest = std::max(highest, world[0]);
  }
  EXPECT_NEAR(lowest, -200, 1e-3) << "tenths";
  EXPECT_NEAR(highest, 200, 1e-3);
}

TEST_F(ScriptMembersTest, DisplaySwitchesTakeTheMeshPagesRanges)
{
  // Modes outside the page's lists fall back to "Fill" and "Smooth (vertex)", as on the page.
  const TRun run = Run(WithMesh(kCube, "m.fillmode := 2; m.shademode := 1; write(m.fillmode, m.shademode, ' ');\n"
                                       "m.fillmode := 7; m.shademode := -1; write(m.fillmode, m.shademode, ' ');\n"
                                       "m.fillmode := 'x'; m.normalsvisible := true; m.isolinesvisible := true;\n"
                                       "writeln(m.fillmode, m.normalsvisible)"));
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "21 10 1TRUE\n");
  const auto& mesh = dynamic_cast<TMeshSurface&>(Record(0));
  EXPECT_TRUE(mesh.showNormals);
  EXPECT_TRUE(mesh.showIsolines);
}

TEST_F(ScriptMembersTest, TheApplicationTellsItsDisplaySizeAndFolders)
{
  const std::string savedFile = RadiographSettings.defaultFile, savedPath = DataFilePath;
  RadiographSettings.defaultFile = "cases.csv";
  DataFilePath = folder_.Str() + "/data/";
  // This test's own configuration folder names the documents folder.
  const std::string documents = folder_.Str() + "/my papers";
  std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs")
      << "XDG_DOCUMENTS_DIR=\"" << documents << "\"\n";
  const TRun run = Run("begin\napp.display := '2d'; writeln(app.displaywidth, ' ', app.displayheight);\n"
                       "app.display := '3d'; writeln(app.displaywidth, ' ', app.displayheight);\n"
                       "writeln(app.patientfilename); writeln(app.patientfilepath);\n"
                       "writeln(app.renderingpath); writeln(app.mydocumentspath)\nend.");
  RadiographSettings.defaultFile = savedFile;
  DataFilePath = savedPath;
  EXPECT_EQ(run.error, "");
  const auto size = [](const QWidget* w) { return std::to_string(w->width()) + " " + std::to_string(w->height()); };
  EXPECT_EQ(run.output, size(Form().Display2D) + "\n" + size(Form().OpenGLPanel3D) + "\ncases.csv\n" +
                            folder_.Str() + "/data/\n" + RenderingFolder + "\n" + documents + "\n");
  EXPECT_GT(Form().OpenGLPanel3D->width(), 0);
}

TEST_F(ScriptMembersTest, SuperimposeDatasetsRegistersTheOtherDatasetOnTheCurrentOne)
{
  // "On S-N at S", a centred angle of S, N and S: the other tracing's S (10, 0) goes onto
  // the current S (1, 1), and S-N turns by the mean of the angles at S (here 53.13 degrees
  // and 0) less their difference, so it ends half-way towards the current direction
  // (3, 4) / 5: at 26.57 degrees, whose tangent is 1/2. N lands 5 mm on along (2, 1) / sqrt 5,
  // at (1 + 2 sqrt 5, 1 + sqrt 5) = (5.472, 3.236).
  std::ofstream(TemplatesFolderPath() + "every_kind.qxrx", std::ios::binary)
      << ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/document/tracing/every_kind_template.qxrx");
  const std::string name = "Every kind & <co>";
  const TRun run = Run("begin\np := app.createpatient('1', 'Case', '2000-01-02', true);\n"
                       "e := p.createdataset('" + name + "'); e.digpoints('S').setxyz(10, 0);"
                       " e.digpoints('N').setxyz(15, 0); e.digpoints('S').valid := true; e.digpoints('N').valid := true;\n"
                       "d := p.createdataset('" + name + "'); d.digpoints('S').setxyz(1, 1);"
                       " d.digpoints('N').setxyz(4, 5); d.digpoints('S').valid := true; d.digpoints('N').valid := true;\n"
                       "d.setactive; writeln(app.superimposedatasets);\n"
                       "s := e.digpoints('S'); n := e.digpoints('N');\n"
                       "writeln(round(s.x * 1000), ' ', round(s.y * 1000), ' ', round(n.x * 1000), ' ', round(n.y * 1000))"
                       "\nend.");
  EXPECT_EQ(run.error, "");
  const std::vector<std::string> console = ConsoleLines(Form());
  EXPECT_EQ(run.output, "TRUE\n1000 1000 5472 3236\n")
      << Form().SupimpCB->currentText().toStdString() << " | " << (console.empty() ? "" : console.back());
}

// "key value" lines of a fixture.
std::map<std::string, double> Figures(const std::string& file)
{
  std::map<std::string, double> figures;
  std::ifstream in(file);
  std::string key;
  for (double value; in >> key >> value;) figures[key] = value;
  return figures;
}

const std::string kScriptData = std::string(MORVANE_TEST_DATA) + "/script/";

TEST_F(ScriptMembersTest, HistogramClipsLeaveOnePercentOutsideTheWindowAndDownsampleHalves)
{
  // Each value 0..999 once: numpy's count puts the ends at 990 and 9.
  const auto figures = Figures(kScriptData + "volumes.txt");
  const TRun run = Run("begin\np := app.createpatient('1', 'Case', '2000-01-02', true);\n"
                       "v := p.loadvolume('" + kScriptData + "shuffled_ramp.nii.gz');\n"
                       "writeln(v.histogramclipmax(0.01), v.histogramclipmin(0.01))\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "TRUETRUE\n");
  auto& volume = dynamic_cast<TRawVolume&>(Record(0));
  EXPECT_EQ(volume.winMax, figures.at("clipmax"));
  EXPECT_EQ(volume.winMin, figures.at("clipmin"));
  // The grey lookup is that of the window 9..990 (factor 255 / 981), not of the loaded one.
  for (const auto& [value, grey] : {std::pair{9, 0}, {11, 1}, {500, 128}, {988, 254}, {990, 255}})
    EXPECT_EQ(volume.Win16bitLUT[size_t(value)], grey) << value;

  EXPECT_EQ(Run("begin writeln(patients[0].objects[0].downsample(3)) end.").output, "TRUE\n");
  EXPECT_EQ(volume.xnum, 5);
  EXPECT_EQ(volume.ynum, 5);
  EXPECT_EQ(volume.znum, 5);
  EXPECT_NE(Run("begin x := patients[0].objects[0].downsample('a') end.").error, "");
  EXPECT_NE(Run("begin x := patients[0].objects[0].downsample(2, 2) end.").error, "");
  EXPECT_EQ(volume.xnum, 5);
}

TEST_F(ScriptMembersTest, NonLocalMeansKeepsFlatSlicesAndLowersTheNoise)
{
  // Slices of one grey stay as they are; slices with Gaussian noise of deviation 50 keep
  // their mean and lose over 40 % of their deviation.
  const auto figures = Figures(kScriptData + "volumes.txt");
  ASSERT_EQ(Run("begin\np := app.createpatient('1', 'Case', '2000-01-02', true);\n"
                "v := p.loadvolume('" + kScriptData + "noisy_slices.nii.gz')\nend.").error, "");
  auto& volume = dynamic_cast<TRawVolume&>(Record(0));
  ASSERT_EQ(volume.znum, 4);
  const auto statistics = [&volume](int32_t z) {
    double sum = 0, squares = 0;
    const double count = double(volume.xnum) * volume.ynum;
    for (int32_t y = 0; y < volume.ynum; ++y)
      for (int32_t x = 0; x < volume.xnum; ++x) {
        const double value = volume.theVoxels16[volume.VoxelAddress(x, y, z)];
        sum += value;
        squares += value * value;
      }
    const double mean = sum / count;
    return std::pair{mean, std::sqrt(squares / count - mean * mean)};
  };
  std::vector<int32_t> flat, noisy;
  double noisySum = 0, noisySquares = 0;
  for (int32_t z = 0; z < 4; ++z) {
    const auto [mean, deviation] = statistics(z);
    (deviation == 0 ? flat : noisy).push_back(z);
    if (deviation != 0) {
      noisySum += mean;
      noisySquares += deviation * deviation + mean * mean;
    }
  }
  ASSERT_EQ(flat.size(), 2u);
  ASSERT_EQ(noisy.size(), 2u);
  const double before = std::sqrt(noisySquares / 2 - (noisySum / 2) * (noisySum / 2));
  EXPECT_NEAR(noisySum / 2, figures.at("noisymean"), 1e-6);
  EXPECT_NEAR(before, figures.at("noisystd"), 1e-4);

  EXPECT_EQ(Run("begin writeln(patients[0].objects[0].nlmdenoise) end.").output, "TRUE\n");
  for (int32_t z : flat) {
    const auto [mean, deviation] = statistics(z);
    EXPECT_EQ(mean, 1000) << z;
    EXPECT_EQ(deviation, 0) << z;
  }
  for (int32_t z : noisy) {
    const auto [mean, deviation] = statistics(z);
    EXPECT_NEAR(mean, figures.at("noisymean"), 10) << z;
    EXPECT_LT(deviation, 0.6 * figures.at("noisystd")) << z;
  }
}

}  // namespace
