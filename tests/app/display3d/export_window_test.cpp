// The 3D export through the real window: a patient's mesh exported as a 3D PDF with its
// options dialog and its poster, a camera turn keyed in the Timeline window, the timeline saved,
// cleared and read back, and the movie written, each checked by outside tools.

#include <QCheckBox>
#include <QDesktopServices>
#include <QImage>
#include <QTreeWidget>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/display3d/views/captured_views.h"
#include "export/export_fixtures.h"
#include "export/pdf_file.h"
#include "export/pdf_views.h"
#include "export/u3d_reader.h"
#include "export_window_fixture.h"
#include "support/outside_tool.h"
#include "ui/export/custom3d_view_form.h"

namespace fs = std::filesystem;

// Takes the files the desktop is asked to open.
class DesktopStandIn : public QObject {
  Q_OBJECT
public:
  DesktopStandIn() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~DesktopStandIn() override { QDesktopServices::unsetUrlHandler("file"); }
  QList<QUrl> opened;

public Q_SLOTS:
  void Open(const QUrl& url) { opened << url; }
};

// An older file of the name that is read-only, as a write that fails finds it.
void ReadOnlyFile(const std::string& file, const std::string& bytes)
{
  std::ofstream(file, std::ios::binary) << bytes;
  fs::permissions(file, fs::perms::owner_read);
}

TEST_F(ExportWindow, MeshToPdfThenKeyedTurnSavedReloadedAndWrittenAsMovie)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/qpdf");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/ffprobe");
  AddBoxMesh();
  Show3DPage();

  // 3D PDF with the U3D file beside it; the PDF is not opened.
  const std::string pdf = folder_.File("scene.pdf");
  files_.saveFile = pdf;
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QCheckBox*>("OpenPDFCB")->setChecked(false);
    dialog->findChild<QCheckBox*>("SaveU3DFileCB")->setChecked(true);
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  Trigger(ActionId::ActionExportPDF3D);
  ASSERT_TRUE(fs::exists(pdf)) << (files_.asked.empty() ? "" : files_.asked.back());
  int code = 0;
  const std::string check = RunCommand("/usr/bin/qpdf --check " + Quote(pdf) + " 2>&1", code);
  EXPECT_EQ(code, 0) << check;
  const std::string stream = folder_.File("stream.u3d");
  RunCommand("/usr/bin/qpdf --show-object=5 --filtered-stream-data " + Quote(pdf) + " > " +
                 Quote(stream),
             code);
  const std::string u3d = ReadAll(stream);
  EXPECT_EQ(u3d, ReadAll(folder_.File("scene.u3d")));
  const TU3DReadResult scene = ReadU3D(u3d);
  int faces = 0;
  for (const auto& [name, mesh] : scene.meshes) faces += int(mesh.faces);
  EXPECT_EQ(faces, 12);  // the box's two triangles on each of six sides

  // The poster a reader without 3D shows (poppler draws no 3D): the frame the view
  // renders, over the annotation's rectangle, its middle (the box) and its corner (the
  // background) in the frame's colours.
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pdftoppm");
  Bitmap frame;
  ASSERT_TRUE(View().GetOpenGL3D_OffScreen(frame, 0, 0));
  RunCommand("/usr/bin/pdftoppm -r 72 -png -singlefile " + Quote(pdf) + " " +
                 Quote(folder_.File("page")) + " 2>&1",
             code);
  ASSERT_EQ(code, 0);
  Bitmap page;
  page.LoadFromFile(folder_.File("page.png"));
  const TPDFPageLayout l = PDFPageLayout();
  ASSERT_FALSE(PDFLandscape);
  ASSERT_EQ(page.Height(), l.mediaHeight);
  auto onPage = [&](double fx, double fy) {  // fractions of the rectangle from its top left
    return page.Pixel(int(l.x1 + fx * (l.x2 - l.x1)), int(l.mediaHeight - l.y2 + fy * (l.y2 - l.y1)));
  };
  auto inFrame = [&](double fx, double fy) {
    return frame.Pixel(int(fx * (frame.Width() - 1)), int(fy * (frame.Height() - 1)));
  };
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 3) return false;
    return true;
  };
  EXPECT_NE(inFrame(0.5, 0.5) & 0xFFFFFF, inFrame(0.02, 0.02) & 0xFFFFFF) << "box on background";
  for (const auto& [fx, fy] : {std::pair{0.5, 0.5}, std::pair{0.45, 0.55}, std::pair{0.02, 0.02},
                               std::pair{0.98, 0.97}})
    EXPECT_PRED2(near, onPage(fx, fy), inFrame(fx, fy)) << fx << ", " << fy;

  // Timeline: ten frames, the camera keyed at 0 and 9 from two preset views.
  Trigger(ActionId::ActionTimeLine);
  auto* timeline = Form().findChild<TTimeLineForm*>();
  ASSERT_NE(timeline, nullptr);
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QSpinBox*>("NumFramesEd")->setValue(10);
    dialog->findChild<QAbstractButton*>("AdjustMovieSize0")->click();
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  Press(*timeline, "MoviePropertiesBut");
  ASSERT_EQ(MovieLength, 10);
  Trigger(ActionId::Action3DView1);
  ClickCell(*timeline, 0, 1);
  Press(*timeline, "SetKeyBut");
  const TGLCameraPos first = CameraFrames().theFrames[0].cameraPosition;
  Trigger(ActionId::Action3DView3);
  ClickCell(*timeline, 9, 1);
  Press(*timeline, "SetKeyBut");
  auto& frames = CameraFrames().theFrames;
  ASSERT_EQ(frames[9].key, movFRec);
  EXPECT_EQ(frames[4].key, movFInter);
  const vector3 mid = frames[4].cameraPosition.eye;
  EXPECT_NEAR(std::hypot(mid[0], mid[1], mid[2]), 1, 1e-4);
  EXPECT_NE(mid, first.eye);
  EXPECT_NE(mid, frames[9].cameraPosition.eye);

  // Saved, every key deleted, read back.
  const std::string path = folder_.File("turn.qxmx");
  files_.saveFile = path;
  Press(*timeline, "FileSaveBut");
  ASSERT_TRUE(fs::exists(path));
  // Saving over the file asks first; No keeps it as it was, Yes replaces it.
  const std::string saved = ReadAll(path);
  std::ofstream(path, std::ios::binary) << "older";
  for (const bool replace : {false, true}) {
    files_.asked.clear();
    files_.yesAnswers = {replace};
    Press(*timeline, "FileSaveBut");
    EXPECT_EQ(files_.asked, (std::vector<std::string>{
                                "Save Timeline", path + " already exists.\r\nDo you want to replace it?"}));
    EXPECT_EQ(ReadAll(path), replace ? saved : "older");
  }
  files_.yesAnswers = {true};
  timeline->ActionDeleteAllKeys->trigger();
  EXPECT_EQ(frames[0].key, movFEmpty);
  files_.openFile = path;
  Press(*timeline, "FileOpenBut");
  auto& reread = CameraFrames().theFrames;
  ASSERT_EQ(reread.size(), 10u);
  EXPECT_EQ(reread[0].key, movFRec);
  EXPECT_EQ(reread[9].key, movFRec);
  EXPECT_EQ(reread[4].key, movFInter);
  EXPECT_NEAR(reread[4].cameraPosition.eye[0], mid[0], 1e-5);

  // The movie, Motion-JPEG, one frame per timeline frame at the view's size.
  const std::string movie = folder_.File("turn.avi");
  files_.saveFile = movie;
  ClickWhenShown("OKBut");
  Press(*timeline, "WriteMovieBut");
  ASSERT_TRUE(fs::exists(movie));
  const std::string probe = RunCommand(
      "/usr/bin/ffprobe -v error -count_frames -show_entries "
      "stream=width,height,r_frame_rate,nb_read_frames -of default=nw=1 " +
          Quote(movie) + " 2>&1",
      code);
  EXPECT_NE(probe.find("nb_read_frames=10"), std::string::npos) << probe;
  EXPECT_NE(probe.find("width=" + std::to_string(PaintBox()->width())), std::string::npos) << probe;
  EXPECT_NE(probe.find("r_frame_rate=25/1"), std::string::npos) << probe;
  RunCommand("/usr/bin/ffmpeg -v error -i " + Quote(movie) + " -f null - 2>&1", code);
  EXPECT_EQ(code, 0);
  timeline->close();
  MovieLength = 100;
}

// A 3D PDF that cannot be written (an older one of the name is read-only) is reported, and
// the older file is neither replaced nor opened as if it were the new one; the U3D file
// beside it is still written.
TEST_F(ExportWindow, APdfThatCannotBeWrittenIsReportedAndNotOpened)
{
  AddBoxMesh();
  Show3DPage();
  const std::string pdf = folder_.File("older.pdf");
  ReadOnlyFile(pdf, "%PDF-1.4 the older document");
  files_.saveFile = pdf;
  DesktopStandIn desktop;
  const auto answerOptions = [] {
    WhenModalShown([](QWidget* dialog) {
      dialog->findChild<QCheckBox*>("OpenPDFCB")->setChecked(true);
      dialog->findChild<QCheckBox*>("SaveU3DFileCB")->setChecked(true);
      dialog->findChild<QAbstractButton*>("OKBut")->click();
    });
  };
  // Not replacing the older file ends the command there.
  answerOptions();
  files_.yesAnswers = {false};
  Trigger(ActionId::ActionExportPDF3D);
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(), "Confirm Save As");
  EXPECT_EQ(files_.texts.back(), pdf + " already exists.\r\nDo you want to replace it?");
  EXPECT_FALSE(fs::exists(folder_.File("older.u3d")));

  answerOptions();
  files_.yesAnswers = {true};
  Trigger(ActionId::ActionExportPDF3D);
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(), "File error writing to " + pdf);
  // The U3D file is written all the same.
  EXPECT_EQ(ReadAll(folder_.File("older.u3d")).substr(0, 3), "U3D");
  EXPECT_EQ(Form().Action(ActionId::ActionExportPDF3D)->toolTip(),
            QStringLiteral("Export to 3D PDF File"));
  EXPECT_EQ(Form().Action(ActionId::ActionExportPDF3D)->statusTip(),
            QStringLiteral("Export objects to a 3D PDF file."));
  EXPECT_EQ(Form().Action(ActionId::ActionExport)->statusTip(),
            QStringLiteral("Analyze datasets from a file and export the results."));
  EXPECT_EQ(files_.messageTexts.back(),
            "Cannot create file \"" + pdf + "\". " + std::strerror(EACCES));
  EXPECT_TRUE(desktop.opened.isEmpty());
  EXPECT_EQ(ReadAll(pdf), "%PDF-1.4 the older document");
}

// The options dialog cancelled: no file is asked for and nothing is written. Then the
// 3D annotation's background is the 3D view's background, red first: red FF, green 80,
// blue 00 give /C [1.000 0.502 0.000].
TEST_F(ExportWindow, ACancelledPdfExportWritesNothingAndTheBackgroundIsTheViews)
{
  AddBoxMesh();
  Show3DPage();
  const std::string pdf = folder_.File("scene.pdf");
  files_.saveFile = pdf;
  files_.asked.clear();
  ClickWhenShown("CancelBut");
  Trigger(ActionId::ActionExportPDF3D);
  EXPECT_TRUE(files_.asked.empty());
  EXPECT_FALSE(fs::exists(pdf));

  const tagRGBTRIPLE savedBack = View3DSettings.backgroundColors[0];
  View3DSettings.backgroundColors[0] = ColorToRGBTriple(0x0080FF);
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QCheckBox*>("OpenPDFCB")->setChecked(false);
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  Trigger(ActionId::ActionExportPDF3D);
  View3DSettings.backgroundColors[0] = savedBack;
  ASSERT_EQ(files_.asked, std::vector<std::string>{"Export as 3D-PDF"});
  EXPECT_NE(ReadAll(pdf).find("/C [1.000 0.502 0.000]"), std::string::npos);
}

// A 3D PDF the writers refuse shows the command's title over what the writer said: an object
// renamed in the options dialog beyond what a U3D name holds, and a lighting scheme the PDF
// does not know (as a settings file may hold). Nothing is asked for or written.
TEST_F(ExportWindow, ThreeDPdfWriterErrorsShowTheirReason)
{
  AddBoxMesh();
  Show3DPage();
  files_.saveFile = folder_.File("never.pdf");
  WhenModalShown([](QWidget* dialog) {
    auto* objects = dialog->findChild<QTreeWidget*>("ObjectsTreeV");
    ASSERT_GT(objects->topLevelItemCount(), 0);
    objects->topLevelItem(0)->setText(0, QString(70000, QChar('n')));
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  Trigger(ActionId::ActionExportPDF3D);
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(), "Error creating U3D data.");
  EXPECT_EQ(files_.messageTexts.back(), "name longer than 65535 bytes");

  const TPDFView kept = PDFViews[0];
  WhenModalShown([](QWidget* dialog) {
    PDFViews[0].include = true;
    PDFViews[0].lightScheme = PDFLightSchemeCount + 3;
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  Trigger(ActionId::ActionExportPDF3D);
  PDFViews[0] = kept;
  EXPECT_EQ(files_.asked.back(), "Error creating PDF data.");
  EXPECT_EQ(files_.messageTexts.back(), "lighting scheme out of range");
  EXPECT_FALSE(fs::exists(folder_.File("never.pdf")));
}

// A mesh with a vertex that is not a number (an operation can leave one, though the readers
// refuse it) is not written into a 3D PDF: the message names the object, and nothing is
// asked for or written.
TEST_F(ExportWindow, AMeshWithANaNVertexIsRefusedNamingIt)
{
  auto mesh = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(mesh->CreateFromTriSoup(BoxSoup({-300, -200, -50}, {300, 200, 50})));
  mesh->vertices[3].y = std::nanf("");
  mesh->CalculateBoundingCoords();
  const std::string name = PlaceSelected(Form().OpenPatients(), std::move(mesh)).name;
  Show3DPage();
  files_.saveFile = folder_.File("never.pdf");
  WhenModalShown([](QWidget* dialog) { dialog->findChild<QAbstractButton*>("OKBut")->click(); });
  Trigger(ActionId::ActionExportPDF3D);
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(), "Error creating U3D data.");
  EXPECT_EQ(files_.messageTexts.back(), "The object \"" + name +
                                            " / Mesh\" has a vertex position that is not a "
                                            "finite number.");
  EXPECT_FALSE(fs::exists(folder_.File("never.pdf")));
}

// Numbered pictures into a folder that is not there: the message says which file and why.
TEST_F(ExportWindow, PicturesIntoAMissingFolderSayWhyTheyCannotBeWritten)
{
  AddBoxMesh();
  Show3DPage();
  TTimeLineForm& timeline = OpenTimeline();
  KeyCameraTurn(timeline, 2);
  files_.saveFile = folder_.File("gone/shot.bmp");
  Press(timeline, "WriteMovieBut");
  ASSERT_FALSE(files_.asked.empty());
  const std::string told = files_.asked.back();
  EXPECT_EQ(told.rfind("Error writing image file. ", 0), 0u) << told;
  EXPECT_NE(told.find(folder_.File("gone/shot0000.bmp")), std::string::npos) << told;
  EXPECT_NE(told.find("No such file or directory"), std::string::npos) << told;
  EXPECT_FALSE(fs::exists(folder_.File("gone")));
  timeline.close();
  MovieLength = 100;
}

// A movie over an older one that is read-only is refused before any frame, saying why; the
// older movie keeps its bytes.
TEST_F(ExportWindow, AMovieOverAReadOnlyFileIsRefusedAndTheFileKept)
{
  AddBoxMesh();
  Show3DPage();
  TTimeLineForm& timeline = OpenTimeline();
  KeyCameraTurn(timeline, 3);
  const std::string movie = folder_.File("older.avi");
  ReadOnlyFile(movie, "the older movie");
  files_.saveFile = movie;
  files_.yesAnswers = {true};  // replace it
  ClickWhenShown("OKBut");
  Press(timeline, "WriteMovieBut");
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(), "Could not overwrite file " + movie);
  EXPECT_FALSE(files_.messageErrors.back()) << "shown without an icon";
  EXPECT_EQ(ReadAll(movie), "the older movie");

  // The codec choice cancelled: said so, nothing written.
  const std::string fresh = folder_.File("fresh.avi");
  files_.saveFile = fresh;
  ClickWhenShown("CancelBut");
  Press(timeline, "WriteMovieBut");
  EXPECT_EQ(files_.asked.back(), "User aborted or could not use selected codec");
  EXPECT_TRUE(files_.messageErrors.back());
  EXPECT_FALSE(fs::exists(fresh));
  timeline.close();
  MovieLength = 100;
}

TEST_F(ExportWindow, CustomViewsWindowCapturesIntoTheNextSlotAndUnchecksItsAction)
{
  AddBoxMesh();
  Show3DPage();
  QAction* action = Form().Action(ActionId::Action3DViewCustomWin);
  action->trigger();
  ASSERT_TRUE(action->isChecked());
  auto* window = Form().findChild<TCustom3DViewForm*>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  window->findChild<QToolButton*>("Image2")->click();  // an empty slot: captured
  EXPECT_TRUE(CapturedView3D(2).set);
  window->ActionCapture->trigger();  // the lowest empty slot
  EXPECT_TRUE(CapturedView3D(1).set);
  EXPECT_FALSE(CapturedView3D(3).set);
  window->close();
  EXPECT_FALSE(action->isChecked());
}

TEST_F(ExportWindow, CustomViewsActionsCarryTheirCaptionsHintsSlotsAndPictures)
{
  Form().Action(ActionId::Action3DViewCustomWin)->trigger();
  auto* window = Form().findChild<TCustom3DViewForm*>();
  ASSERT_NE(window, nullptr);
  struct Row {
    QAction* action;
    const char* caption;
    const char* hint;  // short|long
    int tag;
    int image;  // -1: none
  };
  const Row rows[] = {
      {window->ActionCapture, "&Capture", "Capture|Capture current view and rendering parameters.",
       0, 105},
      {window->ActionRemove, "&Remove", "Remove|Delete stored view.", 0, 91},
      {window->ActionRemoveAll, "Yes", "Remove All|Delete all stored views.", 0, 114},
      {window->ActionReplace, "R&eplace", "Capture/Replace|Replace view with new capture.", 0, -1},
      {window->ActionOptionCamera, "Camera", "Camera|Restore camera only.", 0, 115},
      {window->ActionOptionRendering, "Rendering", "Rendering|Restore rendering only.", 1, 116},
      {window->ActionOptionBoth, "Camera && Rendering",
       "Camera & Rendering|Restore camera and rendering.", 2, 117},
  };
  for (const Row& row : rows) {
    const std::string name = row.action->objectName().toStdString();
    EXPECT_EQ(row.action->text(), row.caption) << name;
    EXPECT_EQ(row.action->toolTip() + "|" + row.action->statusTip(), row.hint) << name;
    EXPECT_EQ(row.action->data().toInt(), row.tag) << name;
    const QVariant image = row.action->property("ImageIndex");
    EXPECT_EQ(image.isValid() ? image.toInt() : -1, row.image) << name;
  }
  window->close();
}

// The pictures the scripts ask for: the 2D display at a resolution (nothing on the 3D
// page, nothing of an empty best fit, the whole 30 cm area at 254 dots per inch is 3000
// pixels square, a side of half pixels rounded to even) and the 3D view at its own size, with or
// without its alpha.
TEST_F(ExportWindow, PicturesOfTheDisplaysAtTheirSizesAndWithTheirAlpha)
{
  const std::string whole = folder_.File("whole.png"), fit = folder_.File("fit.png");
  EXPECT_FALSE(Form().Save2dAsImage(fit, 0, 150)) << "nothing visible: an empty best fit";
  EXPECT_FALSE(fs::exists(fit));
  EXPECT_FALSE(Form().Save2dAsImage(whole, 2, 0));
  ASSERT_TRUE(Form().Save2dAsImage(whole, 2, 254));
  EXPECT_EQ(QImage(QString::fromStdString(whole)).size(), QSize(3000, 3000));
  // 63.5 mm at one dot per inch is 2.5 pixels, 38.1 mm 1.5: both round to the even 2.
  const std::string halves = folder_.File("halves.png");
  ASSERT_TRUE(Form().Save2dRect(halves, TRect{0, 0, 635, 381}, 1));
  EXPECT_EQ(QImage(QString::fromStdString(halves)).size(), QSize(2, 2));
  const std::string early = folder_.File("early.png");
  Form().Save3dAsBitmap(early, false, 0, 0);
  EXPECT_FALSE(fs::exists(early)) << "the 3D picture only from the 3D page";

  AddBoxMesh();
  Show3DPage();
  EXPECT_FALSE(Form().Save2dAsImage(folder_.File("on3d.png"), 2, 254));
  const QSize panel = PaintBox()->size();
  const std::string opaque = folder_.File("opaque.png"), clear = folder_.File("clear.png"),
                    argb = folder_.File("argb.bmp");
  Form().Save3dAsBitmap(opaque, false, 0, 0);
  Form().Save3dAsBitmap(clear, true, 0, 0);
  Form().Save3dAsBitmap(argb, true, 320, 200);
  const QImage o(QString::fromStdString(opaque)), c(QString::fromStdString(clear)),
      b(QString::fromStdString(argb));
  EXPECT_EQ(o.size(), panel);
  EXPECT_FALSE(o.hasAlphaChannel());
  EXPECT_EQ(c.size(), panel);
  EXPECT_TRUE(c.hasAlphaChannel());
  EXPECT_EQ(qAlpha(c.pixel(1, 1)), 0) << "the background is transparent";
  EXPECT_EQ(qAlpha(c.pixel(c.width() / 2, c.height() / 2)), 255) << "the box is not";
  EXPECT_EQ(b.size(), QSize(320, 200));
  std::ifstream bmp(argb, std::ios::binary);
  char header[30] = {};
  bmp.read(header, sizeof header);
  EXPECT_EQ(int(header[28]), 32) << "a 32-bit BMP";
}

// An image alone, 400 pixels square and moved to (1000, 800): the best fit keeps the
// origin and reaches its far corner, so at 254 dots per inch the picture is 1400 x 1200.
TEST_F(ExportWindow, TheBestFitOfImagesAloneKeepsTheOrigin)
{
  TRawImage& image = AddRedImage(400);
  image.theMatrix[12] = 1000;
  image.theMatrix[13] = 800;
  const std::string file = folder_.File("images.png");
  ASSERT_TRUE(Form().Save2dAsImage(file, 0, 254));
  const QImage picture(QString::fromStdString(file));
  EXPECT_EQ(picture.size(), QSize(1400, 1200));
  EXPECT_FALSE(IsRed(picture.pixel(500, 400))) << "the origin's side is empty";
  EXPECT_TRUE(IsRed(picture.pixel(1200, 1000))) << "the image at its place";
}

#include "export_window_test.moc"
