// "Mesh Similarity..." through the real window: the checks refuse what cannot run, a run
// compares the groups in a patient of its own that is gone afterwards, the text and
// worksheet exports hold both tables, Stop ends a run with the unmeasured cells empty, and
// a run whose patient is closed meanwhile stops cleanly.

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "framework/files/file_io.h"
#include "framework/widgets/kz_expand_panel.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "object_window_fixture.h"
#include "render/primitives/draw_settings.h"
#include "ui/mesh/mesh_similarity_form.h"

namespace {

const std::string Meshes = std::string(MORVANE_TEST_DATA) + "/mesh/analysis/";

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

class MeshSimilarityWindowTest : public ObjectWindowTest {
protected:
  // Opens the window from the Tools menu, lets act work in it, then closes it. Message
  // boxes are answered Yes and their titles kept.
  void InWindow(const std::function<void(TMeshSimilarityForm&)>& act)
  {
    bool shown = false;
    WhenModalShown([&](QWidget* dialog) {
      auto* form = qobject_cast<TMeshSimilarityForm*>(dialog);
      ASSERT_NE(form, nullptr);
      shown = true;
      form->showMessage = [this](const QString& title, const QString&, TTaskDialogIcon,
                                 TTaskDialogCommonButtons) {
        messages_.push_back(title.toStdString());
        return int(mrYes);
      };
      form->openDocument = [this](const std::string& file) {
        opened_.push_back(file);
        return true;
      };
      act(*form);
      form->close();
    });
    FromMenu("MenuTools", "ActionMeshSimilarity");
    EXPECT_TRUE(shown);
  }
  // Chooses the groups through their buttons, a quick alignment and the text file.
  void Prepare(TMeshSimilarityForm& form, std::vector<std::string> group1,
               std::vector<std::string> group2)
  {
    form.chooseMeshes = [&group1] { return group1; };
    form.MeshFolderBut->click();
    form.chooseMeshes = [&group2] { return group2; };
    form.ReferenceMeshBut->click();
    form.RandomPositionsTB->setValue(1);
    // Every vertex in the rough stage too, so that the run does not depend on a random draw.
    form.PtSamplingCB->setCurrentIndex(5);
    form.IterationsTB->setValue(10);
    form.IterationsTBFinal->setValue(30);
    form.SendFileRB->click();
    form.chooseOutputFile = [this] { return folder_.File("similarity.txt"); };
    form.FileOutBut->click();
  }
  std::vector<std::string> messages_, opened_;
};

// A moved copy of the torus lies on it after alignment (distance near 0 both ways: it may
// settle turned about the torus's own axis by part of a facet, about 0.04 mm apart where
// the facets do not coincide); the torus against itself is skipped and written empty.
TEST_F(MeshSimilarityWindowTest, ComparesTheGroupsInItsOwnPatientAndWritesBothTables)
{
  const int32_t patients = Open().NumberOfPatients();
  InWindow([&](TMeshSimilarityForm& form) {
    form.OKBtn->click();
    Prepare(form, {Meshes + "torus.off"}, {Meshes + "torus_moved.off", Meshes + "torus.off"});
    EXPECT_EQ(form.MeshFolderEd->text(), QStringLiteral("Meshes selected: 1"));
    EXPECT_EQ(form.ReferenceMeshEd->text(), QStringLiteral("Meshes selected: 2. Total tests: 2"));
    form.DelimCommaRB->click();
    form.DecimalCommaRB->click();
    form.OKBtn->click();
    form.DelimTabRB->click();
    form.OKBtn->click();
    EXPECT_EQ(form.OKBtn->text(), QStringLiteral("Calculate"));
    EXPECT_TRUE(form.MeshFolderBut->isEnabled());
  });
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           "No meshes have been selected",
                           "The delimiter character is the same as the decimal separator"}));
  EXPECT_EQ(Open().NumberOfPatients(), patients);
  EXPECT_TRUE(opened_.empty());
  const std::vector<std::string> lines = Lines(ReadWholeFile(folder_.File("similarity.txt")));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\ttorus.off\ttorus_moved.off");
  for (size_t row : {1u, 2u}) {
    ASSERT_EQ(lines[row].size(), std::string("torus.off\t\t").size() + 23) << lines[row];
    EXPECT_EQ(lines[row].substr(0, 11), "torus.off\t\t");
    std::string value = lines[row].substr(11);
    EXPECT_EQ(value[2], ',');
    value[2] = '.';
    EXPECT_LT(std::stod(value), 0.1) << lines[row];
  }
}

// Calculate refuses, starting nothing: a text export without a file, an existing file the
// user keeps (No), no free patient place, and an alignments file that cannot be made (a
// folder of that name), for which the comparison patient is closed again.
TEST_F(MeshSimilarityWindowTest, RefusalsLeaveTheFilesAndThePatientsAsTheyWere)
{
  const std::string existing = folder_.File("similarity.txt");
  std::ofstream(existing) << "keep";
  const std::string blocked = folder_.File("meshes/aligned.xml");
  std::filesystem::create_directories(blocked);
  for (const char* name : {"torus.off", "torus_moved.off"})
    std::filesystem::copy_file(Meshes + name, folder_.File("meshes/") + name);
  const int32_t patients = Open().NumberOfPatients();
  InWindow([&](TMeshSimilarityForm& form) {
    Prepare(form, {folder_.File("meshes/torus.off")}, {folder_.File("meshes/torus_moved.off")});
    form.FileOutEd->clear();
    form.OKBtn->click();
    form.FileOutBut->click();
    form.showMessage = [this](const QString& title, const QString&, TTaskDialogIcon,
                              TTaskDialogCommonButtons buttons) {
      messages_.push_back(title.toStdString());
      return int(buttons == (tcbYes | tcbNo) ? mrNo : mrClose);
    };
    form.OKBtn->click();
    EXPECT_EQ(Open().NumberOfPatients(), patients);

    form.SendExcelRB->click();
    for (int32_t slot; (slot = Open().EmptyPlaceAtBelow(0)) >= 0;) {
      auto filler = std::make_unique<TQXPatient>();
      ASSERT_TRUE(Open().PlacePatient(slot, filler));
    }
    form.OKBtn->click();
    for (int32_t slot = TOpenPatients::SlotCount - 1; slot >= 0; --slot)
      if (TQXPatient* p = Open().Slot(slot); p && Open().NumberOfPatients() > patients)
        Open().RemovePatient(p);
    ASSERT_EQ(Open().NumberOfPatients(), patients);

    form.XMLOutRB->click();
    form.chooseAlignmentsFile = [&blocked] { return blocked; };
    form.XMLFileOutBut->click();
    form.OKBtn->click();
    EXPECT_FALSE(form.MeshSimilarityRunning);
    EXPECT_EQ(form.OKBtn->text(), QStringLiteral("Calculate"));
  });
  EXPECT_EQ(messages_,
            (std::vector<std::string>{
                "No output file has been selected", "Output file already exists. Overwrite it?",
                "No available place for creating patient", "Could not create output file"}));
  EXPECT_EQ(ReadWholeFile(existing), "keep");
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_EQ(Open().NumberOfPatients(), patients);
  EXPECT_TRUE(opened_.empty()) << "no worksheet was written";
}

// With the mirror test each group-1 mesh gives two rows, the mirrored pass named "**";
// the worksheet goes to a new file opened for the user, caption in A1.
TEST_F(MeshSimilarityWindowTest, TheMirrorTestAddsRowsAndTheWorksheetIsOpenedForTheUser)
{
  InWindow([&](TMeshSimilarityForm& form) {
    Prepare(form, {Meshes + "torus.off"}, {Meshes + "torus_moved.off"});
    form.MirrorCB->click();
    EXPECT_EQ(form.ReferenceMeshEd->text(), QStringLiteral("Meshes selected: 1. Total tests: 2"));
    form.SendExcelRB->click();
    form.OutputAverageRB->click();
    form.OKBtn->click();
  });
  EXPECT_TRUE(messages_.empty());
  ASSERT_EQ(opened_.size(), 1u);
  const std::string sheet = opened_[0];
  ASSERT_TRUE(std::filesystem::exists(sheet));
  const std::string unzip = "unzip -p '" + sheet + "' xl/sharedStrings.xml";
  std::string strings;
  if (FILE* pipe = popen(unzip.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) strings.append(buffer, n);
    pclose(pipe);
  }
  for (const char* text : {"Average distance", "torus_moved.off", "**torus.off"})
    EXPECT_NE(strings.find(text), std::string::npos) << text << " in " << strings;
  std::filesystem::remove(sheet);
}

vectord3 Minus(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Distance of p to triangle t by the region tests of Ericson's closest-point routine.
double PointTriangleDistance(const vectord3& p, const std::array<vectord3, 3>& t)
{
  const vectord3 &a = t[0], &b = t[1], &c = t[2];
  const vectord3 ab = Minus(b, a), ac = Minus(c, a), ap = Minus(p, a);
  const auto at = [&p](double u, const vectord3& o, const vectord3& d1, double v,
                       const vectord3& d2) {
    const vectord3 q{o[0] + u * d1[0] + v * d2[0], o[1] + u * d1[1] + v * d2[1],
                     o[2] + u * d1[2] + v * d2[2]};
    return std::sqrt(Dot(Minus(p, q), Minus(p, q)));
  };
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return at(0, a, ab, 0, ac);
  const vectord3 bp = Minus(p, b);
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return at(1, a, ab, 0, ac);
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return at(d1 / (d1 - d3), a, ab, 0, ac);
  const vectord3 cp = Minus(p, c);
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return at(0, a, ab, 1, ac);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return at(0, a, ab, d2 / (d2 - d6), ac);
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return at(1 - w, a, ab, w, ac);
  }
  const double denom = 1 / (va + vb + vc);
  return at(vb * denom, a, ab, vc * denom, ac);
}

// Mean distance of the world vertices of a to the surface of b (world), by brute force over
// b's triangles, independent of the program's own distance code.
double MeanSurfaceDistance(const TMeshSurface& a, const TMeshSurface& b)
{
  std::vector<vectord3> corners;
  for (const TMeshVertex& v : b.vertices)
    corners.push_back(MatrixTransformPoint3D({v.x, v.y, v.z}, b.theMatrix));
  std::vector<std::array<vectord3, 3>> triangles;
  for (size_t k = 0; k + 2 < b.edges.size(); k += 3)
    triangles.push_back({corners[size_t(b.edges[k].v)], corners[size_t(b.edges[k + 1].v)],
                         corners[size_t(b.edges[k + 2].v)]});
  double sum = 0;
  for (const TMeshVertex& v : a.vertices) {
    const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, a.theMatrix);
    double best = std::numeric_limits<double>::infinity();
    for (const auto& t : triangles) best = std::min(best, PointTriangleDistance(p, t));
    sum += best;
  }
  return sum / double(a.vertices.size());
}

// "Save Alignments:" refuses a missing file, any but an XML file (in any case) and a file
// outside the meshes' folder, where the saved patients would not find their meshes. The
// file written holds the pair's patient: it opens back with both meshes read whole, and
// one of the two moved so that the copy of the torus lies on the torus (the copy was made
// turned by 40 degrees and moved by 37 units).
TEST_F(MeshSimilarityWindowTest, SavedAlignmentsOpenBackAsThePairsPatientWithTheCopyOnTheTorus)
{
  const std::string meshes = folder_.File("meshes");
  std::filesystem::create_directory(meshes);
  for (const char* name : {"torus.off", "torus_moved.off"})
    std::filesystem::copy_file(Meshes + name, meshes + "/" + name);
  const std::string alignments = folder_.File("aligned.XML");
  InWindow([&](TMeshSimilarityForm& form) {
    Prepare(form, {Meshes + "torus.off"}, {Meshes + "torus_moved.off"});
    form.XMLOutRB->click();
    form.OKBtn->click();
    form.chooseAlignmentsFile = [this] { return folder_.File("aligned.csv"); };
    form.XMLFileOutBut->click();
    EXPECT_EQ(form.XMLFileOutEd->text().toStdString(), folder_.File("aligned.csv"));
    form.OKBtn->click();
    form.chooseAlignmentsFile = [&alignments] { return alignments; };
    form.XMLFileOutBut->click();
    form.OKBtn->click();
    EXPECT_FALSE(std::filesystem::exists(alignments));
    Prepare(form, {meshes + "/torus.off"}, {meshes + "/torus_moved.off"});
    form.OKBtn->click();
  });
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           "No file for saving alignments has been selected",
                           "Alignments can only be saved in XML files",
                           "The meshes must lie in the folder of the alignments file"}));
  ASSERT_TRUE(std::filesystem::exists(alignments));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("aligned.csv")));

  int32_t opened = 0;
  for (const char* name : {"torus_moved.off - torus.off", "torus.off - torus_moved.off"})
    opened += OpenPatientByData(Open(), alignments, name, "", true, false);
  ASSERT_EQ(opened, 1);
  ASSERT_NE(Patient(), nullptr);
  ASSERT_EQ(Patient()->ChildCount(), 2);
  TMeshSurface* torus = nullptr;
  TMeshSurface* copy = nullptr;
  for (int32_t i = 0; i < 2; ++i) {
    auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->Child(i));
    ASSERT_NE(mesh, nullptr);
    (mesh->name == "torus.off" ? torus : copy) = mesh;
  }
  ASSERT_NE(torus, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "torus_moved.off");
  EXPECT_FALSE(MatrixIsIdentity4x4D(torus->theMatrix) && MatrixIsIdentity4x4D(copy->theMatrix));
  for (TMeshSurface* mesh : {torus, copy}) {
    EXPECT_EQ(mesh->vertices.size(), 2048u) << mesh->name;
    EXPECT_EQ(mesh->edges.size(), 3u * 4096u) << mesh->name;
  }
  // As the files stand the copy lies about 1.5 mm from the torus (numpy and scipy give a
  // mean nearest-vertex distance of 15.8 units); reopened, within 0.01 mm of each other.
  TMeshSurface fileTorus, fileMoved;
  ASSERT_NE(fileTorus.LoadFromFile(meshes + "/torus.off", nullptr, true).returnType, rtFatal);
  ASSERT_NE(fileMoved.LoadFromFile(meshes + "/torus_moved.off", nullptr, true).returnType, rtFatal);
  EXPECT_GT(MeanSurfaceDistance(fileMoved, fileTorus), 10.0);
  const double units = 0.01 * SceneUnitsPerMM;
  EXPECT_LT(MeanSurfaceDistance(*copy, *torus), units);
  EXPECT_LT(MeanSurfaceDistance(*torus, *copy), units);
}

TEST_F(MeshSimilarityWindowTest, StopEndsTheRunAndExportsTheUnmeasuredCellsEmpty)
{
  const int32_t patients = Open().NumberOfPatients();
  InWindow([&](TMeshSimilarityForm& form) {
    Prepare(form, {Meshes + "torus.off"}, {Meshes + "torus_scaled.off"});
    form.RandomPositionsTB->setValue(100);
    bool wasRunning = false;
    QTimer::singleShot(300, &form, [&] {
      wasRunning = form.MeshSimilarityRunning;
      EXPECT_EQ(form.OKBtn->text(), QStringLiteral("Stop"));
      EXPECT_FALSE(form.MeshFolderBut->isEnabled());
      EXPECT_EQ(Open().NumberOfPatients(), patients + 1);
      // The options stay foldable while their controls are greyed; folding shortens the window.
      EXPECT_FALSE(form.RandomPositionsTB->isEnabled());
      ASSERT_TRUE(form.OptionsPanel->HeaderButton()->isEnabled());
      const int tall = form.height();
      QTest::mouseClick(form.OptionsPanel->HeaderButton(), Qt::LeftButton);
      EXPECT_FALSE(form.OptionsPanel->Expand());
      EXPECT_FALSE(form.RandomPositionsTB->isVisible());
      EXPECT_LT(form.height(), tall);
      QTest::mouseClick(form.OptionsPanel->HeaderButton(), Qt::LeftButton);
      EXPECT_TRUE(form.RandomPositionsTB->isVisible());
      EXPECT_EQ(form.height(), tall);
      form.OKBtn->click();
    });
    form.OKBtn->click();
    EXPECT_TRUE(wasRunning);
    EXPECT_FALSE(form.MeshSimilarityRunning);
    EXPECT_TRUE(form.MeshFolderBut->isEnabled());
  });
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Open().NumberOfPatients(), patients);
  EXPECT_EQ(ReadWholeFile(folder_.File("similarity.txt")),
            "\ttorus_scaled.off\r\ntorus.off\t\r\ntorus.off\t\r\n");
}

// The comparison patient closed by the user during a run: the run stops, says so and
// exports what it has; nothing of the closed patient is touched.
TEST_F(MeshSimilarityWindowTest, ClosingTheComparisonPatientStopsTheRunCleanly)
{
  const int32_t patients = Open().NumberOfPatients();
  InWindow([&](TMeshSimilarityForm& form) {
    Prepare(form, {Meshes + "torus.off"}, {Meshes + "torus_scaled.off"});
    form.RandomPositionsTB->setValue(100);
    bool closed = false;
    QTimer::singleShot(300, &form, [&] {
      TQXPatient* comparison = Patient();
      ASSERT_NE(comparison, nullptr);
      comparison->Dirty = false;
      for (const auto& child : comparison->Children) child->Dirty = child->DirtyLink = false;
      closed = Trigger("ActionClose");
    });
    form.OKBtn->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form.MeshSimilarityRunning);
    EXPECT_EQ(form.OKBtn->text(), QStringLiteral("Calculate"));
  });
  EXPECT_EQ(messages_, std::vector<std::string>{"The meshes being compared were closed"});
  EXPECT_EQ(Open().NumberOfPatients(), patients);
  EXPECT_EQ(ReadWholeFile(folder_.File("similarity.txt")),
            "\ttorus_scaled.off\r\ntorus.off\t\r\ntorus.off\t\r\n");
}

// A worksheet wider than a sheet holds asks first; No writes and opens nothing.
TEST_F(MeshSimilarityWindowTest, AWorksheetWiderThanASheetAsksFirst)
{
  std::vector<std::string> many;
  for (int i = 0; i < TMeshSimilarityForm::SheetColumnLimit / 2; ++i)
    many.push_back(folder_.File("missing" + std::to_string(i) + ".off"));
  InWindow([&](TMeshSimilarityForm& form) {
    Prepare(form, {Meshes + "torus.off"}, many);
    form.SendExcelRB->click();
    form.showMessage = [this](const QString& title, const QString&, TTaskDialogIcon icon,
                              TTaskDialogCommonButtons buttons) {
      messages_.push_back(title.toStdString());
      EXPECT_EQ(icon, tdiWarning);
      EXPECT_EQ(buttons, tcbYes | tcbNo);
      return int(mrNo);
    };
    form.OKBtn->click();
  });
  EXPECT_EQ(messages_, std::vector<std::string>{
                           "You are exporting 16387 columns. This exceeds the limit of your Excel "
                           "version.\r\nContinue anyway?"});
  EXPECT_TRUE(opened_.empty());
}

// A text file that cannot be opened (a folder of that name, which Calculate asks to
// overwrite) asks to retry as often as the user asks; one that
// fails while it is written (a full disk) is reported once and left as it was, and so is a
// worksheet, with no icon; a worksheet that no application takes is said to be so, the file
// kept for the user.
TEST_F(MeshSimilarityWindowTest, ExportFailuresAreToldAndLoseNothing)
{
  const std::string text = folder_.File("similarity.txt");
  std::vector<TTaskDialogIcon> icons;
  std::string sheet;
  InWindow([&](TMeshSimilarityForm& form) {
    Prepare(form, {Meshes + "torus.off"}, {Meshes + "torus_moved.off"});
    int retries = 1;
    form.showMessage = [&](const QString& title, const QString&, TTaskDialogIcon icon,
                           TTaskDialogCommonButtons buttons) {
      messages_.push_back(title.toStdString());
      icons.push_back(icon);
      if (buttons == (tcbYes | tcbNo)) return int(mrYes);
      if (buttons == (tcbRetry | tcbCancel)) return int(retries-- > 0 ? mrRetry : mrCancel);
      return int(mrClose);
    };
    std::filesystem::create_directories(text);
    form.OKBtn->click();
    EXPECT_TRUE(std::filesystem::is_directory(text));
    std::filesystem::remove(text);

    IgnoreFileSizeLimitSignal();
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full{16, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    form.OKBtn->click();
    // A worksheet that cannot be written whole is told as a plain message, and the file
    // reserved for it is gone (reserved in a folder of this test's own).
    const std::string sheets = folder_.File("sheets");
    std::filesystem::create_directories(sheets);
    const QByteArray tempBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(sheets));
    form.SendExcelRB->click();
    form.OKBtn->click();
    if (tempBefore.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tempBefore);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_FALSE(std::filesystem::exists(text));
    EXPECT_TRUE(form.SheetFile.empty());
    EXPECT_TRUE(std::filesystem::is_empty(sheets));
    form.SendFileRB->click();

    form.openDocument = [](const std::string&) { return false; };
    form.SendExcelRB->click();
    form.OKBtn->click();
    sheet = form.SheetFile;
  });
  const std::string retry = "Could not write to file " + text + ". Retry?";
  EXPECT_EQ(messages_, (std::vector<std::string>{"Output file already exists. Overwrite it?", retry,
                                                 retry, "Sorry, an unexpected error occurred",
                                                 "Could not create new Worksheet in Excel.",
                                                 "Microsoft Excel could not be started."}));
  EXPECT_EQ(icons,
            (std::vector<TTaskDialogIcon>{tdiNone, tdiNone, tdiNone, tdiError, tdiNone, tdiNone}));
  EXPECT_TRUE(opened_.empty());
  ASSERT_FALSE(sheet.empty());
  EXPECT_GT(std::filesystem::file_size(sheet), 0u);
  std::filesystem::remove(sheet);
}

}  // namespace
