// The Timeline window's playback, its ruler and its numbered picture files, through the
// real main window: a box whose camera turns between two keyed views, played, stopped,
// rewound, picked on the ruler and written as BMP and JPEG files read back by QImage.

#include <QImageReader>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>
#include <QWheelEvent>
#include <chrono>
#include <filesystem>

#include "document/patient/patient.h"
#include "export/timeline_interp.h"
#include "export_window_fixture.h"
#include "framework/widgets/dpi_scale.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "ui/export/movie_write_form.h"

namespace fs = std::filesystem;

namespace {

class TimelineWindow : public ExportWindow {
protected:
  void SetUp() override
  {
    ExportWindow::SetUp();
    AddBoxMesh();
    Show3DPage();
    ScreenPixelsPerInchOverride = screenPPI_;
    timeline_ = &OpenTimeline();
    ScreenPixelsPerInchOverride = 0;
  }
  void TearDown() override
  {
    timeline_->close();
    MovieLength = 100;
    CurrentFrame = 0;
    ExportWindow::TearDown();
  }
  QWidget* Ruler() { return timeline_->findChild<QWidget*>("PaintBox1"); }
  QWidget* Grid() { return timeline_->findChild<QWidget*>("DrawGrid1"); }
  QScrollBar* GridScroll() { return timeline_->findChild<QScrollArea*>("GridScroll")->horizontalScrollBar(); }
  // Where x of the grid (column c spans 10c .. 10c + 9) lies on the ruler.
  int RulerX(int gridX) { return Ruler()->mapFromGlobal(Grid()->mapToGlobal(QPoint(gridX, 0))).x(); }
  // A click on the ruler over the middle of a frame's column (the ruler picks the column
  // two pixels left of the click).
  void PickOnRuler(int frame)
  {
    QTest::mouseClick(Ruler(), Qt::LeftButton, {}, QPoint(RulerX(frame * 10 + 5) + 2, 10));
  }
  // Plays from the current frame; watch runs after every frame the loop shows.
  void Play(const std::function<void()>& watch)
  {
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (MovieRunning) watch();
    });
    watcher.start();
    Press(*timeline_, "PlayStopBut");
  }

  // The centres of the runs of dark pixels on the ruler right of the grid's view's left
  // edge: the labels, whose digits lie closer together than two labels' five columns.
  std::vector<int> LabelCentres()
  {
    QWidget* gridView = timeline_->findChild<QScrollArea*>("GridScroll")->viewport();
    const QImage ruler = Ruler()->grab().toImage();
    const int viewLeft = Ruler()->mapFromGlobal(gridView->mapToGlobal(QPoint(0, 0))).x();
    std::vector<int> centres;
    int runStart = -1, gap = 0;
    for (int x = viewLeft; x < ruler.width(); ++x) {
      bool dark = false;
      for (int y = 0; y < ruler.height(); ++y) dark = dark || qGray(ruler.pixel(x, y)) < 100;
      if (dark && runStart < 0) runStart = x;
      gap = dark ? 0 : gap + 1;
      if (runStart >= 0 && gap == 6) {
        centres.push_back((runStart + x - 6) / 2);
        runStart = -1;
      }
    }
    return centres;
  }

  TTimeLineForm* timeline_ = nullptr;
  int screenPPI_ = 0;  // the screen resolution the window is made for; 0 the screen's
};

// The window made for a screen of 144 pixels per inch.
class TimelineWindowAt144Dpi : public TimelineWindow {
protected:
  TimelineWindowAt144Dpi() { screenPPI_ = 144; }
};

// Mean absolute difference of the red, green and blue values of two same-sized images.
double MeanDifference(const QImage& a, const QImage& b)
{
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

std::string Numbered(TempFolder& folder, const char* base, int n, const char* ext)
{
  char number[8];
  std::snprintf(number, sizeof number, "%04d", n);
  return folder.File(std::string(base) + number + ext);
}

TEST_F(TimelineWindow, PlayShowsFrameAfterFrameStopHaltsAndRewindReturnsToTheStart)
{
  KeyCameraTurn(*timeline_, 60);
  Press(*timeline_, "RewindBut");
  ASSERT_EQ(CurrentFrame, 0);

  // Stopped at frame 20; a ruler click while playing is ignored.
  std::vector<int> seen;
  bool cameraFollows = true, controlsSwitched = true;
  int stoppedAt = -1;
  std::chrono::steady_clock::time_point stopClicked;
  Play([&] {
    if (!seen.empty() && seen.back() == CurrentFrame) return;
    seen.push_back(CurrentFrame);
    cameraFollows = cameraFollows && ViewEye() == FrameEye(CurrentFrame);
    controlsSwitched = controlsSwitched && !timeline_->ActionPlay->isEnabled() &&
                       !timeline_->ActionRewind->isEnabled() && timeline_->ActionStop->isEnabled() &&
                       timeline_->PlayStopBut->defaultAction() == timeline_->ActionStop;
    if (CurrentFrame >= 10 && CurrentFrame < 20) PickOnRuler(45);
    if (CurrentFrame >= 20 && stoppedAt < 0) {
      stoppedAt = CurrentFrame;
      stopClicked = std::chrono::steady_clock::now();
      Press(*timeline_, "PlayStopBut");  // the play button stops while playing
    }
  });
  EXPECT_LT(std::chrono::steady_clock::now() - stopClicked, std::chrono::seconds(1));
  ASSERT_GE(stoppedAt, 20);
  EXPECT_EQ(CurrentFrame, stoppedAt);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), stoppedAt);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()) &&
              std::adjacent_find(seen.begin(), seen.end()) == seen.end());
  EXPECT_TRUE(cameraFollows);
  EXPECT_TRUE(controlsSwitched);
  EXPECT_FALSE(MovieRunning);
  EXPECT_TRUE(timeline_->ActionPlay->isEnabled());
  EXPECT_FALSE(timeline_->ActionStop->isEnabled());
  EXPECT_EQ(timeline_->PlayStopBut->defaultAction(), timeline_->ActionPlay);

  // Play again: on from where it stopped to the last frame, where the view then is.
  seen.clear();
  Play([&] { seen.push_back(CurrentFrame); });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), stoppedAt);
  EXPECT_EQ(CurrentFrame, 59);
  EXPECT_EQ(ViewEye(), FrameEye(59));

  // At the last frame Play starts over from frame 0.
  seen.clear();
  Play([&] { seen.push_back(CurrentFrame); });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(CurrentFrame, 59);

  Press(*timeline_, "RewindBut");
  EXPECT_EQ(CurrentFrame, 0);
  EXPECT_EQ(ViewEye(), FrameEye(0));
  EXPECT_NE(FrameEye(0), FrameEye(59));
}

TEST_F(TimelineWindow, RulerPicksTheFrameOfTheColumnUnderTheClickAlsoWhenScrolled)
{
  KeyCameraTurn(*timeline_, 100);  // 1000 pixels of columns, wider than the grid's view
  ASSERT_GE(GridScroll()->maximum(), 300);
  const QColor skyBlue(166, 202, 240);

  // The column under the point two pixels left of the click; columns are 10 pixels wide.
  struct Case {
    int scroll;
    int gridX;  // of the point the ruler looks at
    int frame;
  };
  for (const Case& c : {Case{0, 75, 7}, Case{0, 70, 7}, Case{0, 79, 7}, Case{0, 80, 8}, Case{0, 69, 6},
                        Case{300, 455, 45}, Case{300, 300, 30}, Case{300, 704, 70}}) {
    GridScroll()->setValue(c.scroll);
    QApplication::processEvents();
    QTest::mouseClick(Ruler(), Qt::LeftButton, {}, QPoint(RulerX(c.gridX) + 2, 10));
    EXPECT_EQ(CurrentFrame, c.frame) << "scroll " << c.scroll << ", grid x " << c.gridX;
    EXPECT_EQ(ViewEye(), FrameEye(c.frame));
    // The ruler marks the frame over its column (from two pixels right of its left edge),
    // above the labels.
    const QImage ruler = Ruler()->grab().toImage();
    EXPECT_EQ(ruler.pixelColor(RulerX(c.frame * 10) + 3, 1), skyBlue) << c.frame;
  }

  // A drag with the button held follows the mouse.
  GridScroll()->setValue(0);
  QApplication::processEvents();
  QTest::mousePress(Ruler(), Qt::LeftButton, {}, QPoint(RulerX(35) + 2, 10));
  const QPoint to(RulerX(65) + 2, 10);
  QMouseEvent drag(QEvent::MouseMove, QPointF(to), Ruler()->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(Ruler(), &drag);
  QTest::mouseRelease(Ruler(), Qt::LeftButton, {}, to);
  EXPECT_EQ(CurrentFrame, 6);
  EXPECT_EQ(ViewEye(), FrameEye(6));

  // Left of the grid's view (over the tree) and right of the last column: frame 0.
  QWidget* gridView = timeline_->findChild<QScrollArea*>("GridScroll")->viewport();
  QTest::mouseClick(Ruler(), Qt::LeftButton, {},
                    QPoint(Ruler()->mapFromGlobal(gridView->mapToGlobal(QPoint(0, 0))).x() - 20, 10));
  EXPECT_EQ(CurrentFrame, 0);
  KeyCameraTurn(*timeline_, 10);
  PickOnRuler(5);
  ASSERT_EQ(CurrentFrame, 5);
  QTest::mouseClick(Ruler(), Qt::LeftButton, {}, QPoint(RulerX(150) + 2, 10));
  EXPECT_EQ(CurrentFrame, 0);
  EXPECT_EQ(ViewEye(), FrameEye(0));
}

TEST_F(TimelineWindow, NumberedBmpAndJpegFilesHoldEveryFrameAsTheViewShowsIt)
{
  KeyCameraTurn(*timeline_, 4);
  const int w = PaintBox()->width(), h = PaintBox()->height();

  files_.saveFile = folder_.File("shot.bmp");
  Press(*timeline_, "WriteMovieBut");
  // 24-bit rows padded to four bytes behind the 14 + 40 bytes of headers.
  const uintmax_t bmpBytes = 54 + uintmax_t((w * 3 + 3) / 4 * 4) * uintmax_t(h);
  std::vector<QImage> shots;
  for (int k = 0; k < 4; ++k) {
    const std::string name = Numbered(folder_, "shot", k, ".bmp");
    ASSERT_TRUE(fs::exists(name)) << name;
    EXPECT_EQ(fs::file_size(name), bmpBytes);
    QImage shot(QString::fromStdString(name));
    ASSERT_FALSE(shot.isNull()) << name;
    ASSERT_EQ(shot.size(), QSize(w, h));
    shots.push_back(shot.convertToFormat(QImage::Format_RGB32));
  }
  EXPECT_FALSE(fs::exists(Numbered(folder_, "shot", 4, ".bmp")));
  // Each file is the view at its frame, and the turn makes the frames differ.
  for (int k = 0; k < 4; ++k) {
    PickOnRuler(k);
    ASSERT_EQ(CurrentFrame, k);
    const QImage view = Frame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(view.size(), QSize(w, h));
    EXPECT_LT(MeanDifference(shots[size_t(k)], view), 0.25) << "frame " << k;
  }
  EXPECT_GT(MeanDifference(shots[0], shots[3]), 1.5);

  // JPEG, the extension in capitals, in grey at quality 95.
  files_.saveFile = folder_.File("grey.JPEG");
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QSlider*>("CompressionTrackBar")->setValue(95);
    dialog->findChild<QAbstractButton*>("GrayscaleCB")->setChecked(true);
    dialog->findChild<QAbstractButton*>("OKBtn")->click();
  });
  Press(*timeline_, "WriteMovieBut");
  for (int k = 0; k < 4; ++k) {
    const std::string name = Numbered(folder_, "grey", k, ".JPEG");
    QImageReader reader(QString::fromStdString(name));
    EXPECT_EQ(reader.format(), "jpeg") << name;
    const QImage grey = reader.read();
    ASSERT_FALSE(grey.isNull()) << name;
    ASSERT_EQ(grey.size(), QSize(w, h));
    EXPECT_TRUE(grey.isGrayscale());
    QImage expected = shots[size_t(k)].convertToFormat(QImage::Format_Grayscale8);
    EXPECT_LT(MeanDifference(grey.convertToFormat(QImage::Format_RGB32),
                             expected.convertToFormat(QImage::Format_RGB32)),
              2.0)
        << "frame " << k;
  }
  EXPECT_FALSE(fs::exists(Numbered(folder_, "grey", 4, ".JPEG")));

  // The program has one JPEG dialog: the next JPEG movie is offered the choices left.
  int shownQuality = 0;
  bool shownGrey = false;
  WhenModalShown([&](QWidget* dialog) {
    shownQuality = dialog->findChild<QSlider*>("CompressionTrackBar")->value();
    shownGrey = dialog->findChild<QAbstractButton*>("GrayscaleCB")->isChecked();
    dialog->findChild<QAbstractButton*>("CancelBtn")->click();
  });
  files_.saveFile = folder_.File("again.jpg");
  Press(*timeline_, "WriteMovieBut");
  EXPECT_EQ(shownQuality, 95);
  EXPECT_TRUE(shownGrey);
  EXPECT_FALSE(fs::exists(Numbered(folder_, "again", 0, ".jpg")));
}

TEST_F(TimelineWindow, CancelKeepsTheFilesWrittenAndWritesNoMore)
{
  KeyCameraTurn(*timeline_, 6);
  files_.saveFile = folder_.File("part.bmp");
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [this] {
    auto* writer = timeline_->findChild<TMovieWriteFrm*>();
    if (writer && writer->FramesWritten() == 2) writer->CancelBut->click();
  });
  watcher.start();
  Press(*timeline_, "WriteMovieBut");
  EXPECT_TRUE(fs::exists(Numbered(folder_, "part", 0, ".bmp")));
  EXPECT_TRUE(fs::exists(Numbered(folder_, "part", 1, ".bmp")));
  EXPECT_FALSE(fs::exists(Numbered(folder_, "part", 2, ".bmp")));
  EXPECT_EQ(timeline_->findChild<TMovieWriteFrm*>(), nullptr);
}

// While frames are written the window cannot be closed: Escape and the close button leave it
// open, and every frame is written.
TEST_F(TimelineWindow, TheWriterStaysOpenWhileItWrites)
{
  KeyCameraTurn(*timeline_, 4);
  files_.saveFile = folder_.File("kept.bmp");
  bool tried = false, stayed = false;
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* writer = timeline_->findChild<TMovieWriteFrm*>();
    if (tried || !writer || writer->FramesWritten() != 1) return;
    tried = true;
    QTest::keyClick(writer, Qt::Key_Escape);
    writer->close();
    stayed = writer->isVisible();
  });
  watcher.start();
  Press(*timeline_, "WriteMovieBut");
  EXPECT_TRUE(tried);
  EXPECT_TRUE(stayed);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(fs::exists(Numbered(folder_, "kept", k, ".bmp"))) << k;
  EXPECT_EQ(timeline_->findChild<TMovieWriteFrm*>(), nullptr);
}

// A movie of one frame: the "Write Movie" window, of fixed size and centred on the main
// window, says "Writing frame 1 of 1..." and writes the one file numbered 0000.
TEST_F(TimelineWindow, AOneFrameMovieIsOneFileNumberedFromZero)
{
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QSpinBox*>("NumFramesEd")->setValue(1);
    dialog->findChild<QAbstractButton*>("AdjustMovieSize0")->click();
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  Press(*timeline_, "MoviePropertiesBut");
  ASSERT_EQ(MovieLength, 1);
  files_.saveFile = folder_.File("walk.bmp");
  QString progress;
  QPoint offCentre(1000, 1000);
  bool fixed = false;
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* writer = timeline_->findChild<TMovieWriteFrm*>();
    if (!writer || !writer->isVisible() || !progress.isEmpty()) return;
    progress = writer->PanelTop->text();
    offCentre = writer->frameGeometry().center() - Form().frameGeometry().center();
    fixed = writer->minimumSize() == writer->maximumSize();
  });
  watcher.start();
  Press(*timeline_, "WriteMovieBut");
  EXPECT_EQ(progress, QStringLiteral("Writing frame 1 of 1..."));
  EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << ", " << offCentre.y();
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(fs::exists(Numbered(folder_, "walk", 0, ".bmp")));
  EXPECT_FALSE(fs::exists(Numbered(folder_, "walk", 1, ".bmp")));
}

// A record read from a file has its movie channels like one made by the program: an
// opened image shows its "Visible" row in the timeline, and its cell picked beside that
// row and Set Key key the image's visibility.
TEST_F(TimelineWindow, AnOpenedImageHasItsVisibilityChannel)
{
  files_.openFiles = {folder_.File("scan.pgm")};
  std::ofstream(files_.openFiles[0], std::ios::binary) << std::string("P5\n2 2\n255\n") + "\x01\x02\x03\x04";
  Trigger(ActionId::ActionImageOpen);
  auto* image = dynamic_cast<TRawImage*>(Form().OpenPatients().CurrentPatient->SelectedChild);
  ASSERT_NE(image, nullptr);
  Form().UpdateIconArea();
  QApplication::processEvents();
  ASSERT_EQ(image->MovieStructure().size(), 2u);
  EXPECT_EQ(image->MovieStructure()[1].title, "Visible");
  int row = -1;
  const auto nodes = timeline_->VisibleNodes();
  for (size_t i = 0; i < nodes.size(); ++i)
    if (timeline_->RowChannel(int(i)) == &image->MovieStructure()[1]) row = int(i);
  ASSERT_GE(row, 0) << "the image's Visible row is listed";
  EXPECT_EQ(nodes.at(size_t(row))->text(0), "Visible");
  EXPECT_EQ(nodes.at(size_t(row - 1))->text(0), QString::fromStdString(image->name));
  timeline_->TreeView1->scrollToItem(nodes.at(size_t(row)));
  QApplication::processEvents();
  ClickCell(*timeline_, 7, row);
  Press(*timeline_, "SetKeyBut");
  EXPECT_EQ(timeline_->KeyState(image->MovieStructure()[1], 7), movFRec);
  const auto& frames = dynamic_cast<TMovieFrameArrayBoolean&>(*image->theMovieFrames[0]).theFrames;
  ASSERT_EQ(frames.size(), size_t(MovieLength));
  EXPECT_EQ(frames[7].key, movFRec);
}

// The grid's rows scroll with the channel tree: a click beside a tree row, with the tree
// scrolled down and the columns scrolled right, keys that row's channel at the clicked
// frame; the wheel over the grid and its keys scroll the tree, and a collapsed node takes
// its rows out of the grid.
TEST_F(TimelineWindow, AClickBesideARowKeysThatRowAtTheClickedFrameWhateverTheScroll)
{
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  ASSERT_NE(patient, nullptr);
  std::vector<TMeshSurface*> meshes;
  for (int i = 0; i < 3; ++i) {
    auto* mesh = static_cast<TMeshSurface*>(patient->AddChild(&NewRecord<TMeshSurface>));
    ASSERT_TRUE(mesh->CreateFromTriSoup(BoxSoup({-300, -200, -50}, {300, 200, 50})));
    mesh->CalculateBoundingCoords();
    meshes.push_back(mesh);
  }
  Form().UpdateIconArea();
  timeline_->resize(640, 220);
  QApplication::processEvents();
  QTreeWidget* tree = timeline_->TreeView1;
  QScrollBar* rows = tree->verticalScrollBar();
  ASSERT_GT(rows->maximum(), 0) << "more rows than the tree shows";
  TMeshSurface& last = *meshes.back();
  // The visible row of a channel of the last mesh (1 Visible, 3 Normals Visible,
  // 4 Position) and its key at a frame.
  const auto rowOf = [this, &last](int channel) {
    const auto nodes = timeline_->VisibleNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
      if (timeline_->RowChannel(int(i)) == &last.MovieStructure()[size_t(channel)]) return int(i);
    return -1;
  };
  const auto key = [this](TMeshSurface& mesh, int channel, int frame) {
    return timeline_->KeyState(mesh.MovieStructure()[size_t(channel)], frame);
  };
  const auto keysSet = [this, &meshes] {
    int count = 0;
    for (TMeshSurface* mesh : meshes)
      for (const TMovieAttrRec& channel : mesh->MovieStructure())
        for (int f = 0; f < MovieLength; ++f) count += timeline_->KeyState(channel, f) == movFRec;
    return count;
  };
  // Where the grid shows a row: the height of its tree node on screen.
  const auto besideY = [this, tree](int row) {
    const QRect node = tree->visualItemRect(timeline_->VisibleNodes().at(size_t(row)));
    return Grid()->mapFromGlobal(tree->viewport()->mapToGlobal(node.center())).y();
  };
  const auto shown = [tree, this](int row) {
    const QRect node = tree->visualItemRect(timeline_->VisibleNodes().at(size_t(row)));
    return tree->viewport()->rect().contains(node.center());
  };

  const int normals = rowOf(3);
  ASSERT_GE(normals, 0);
  EXPECT_FALSE(shown(normals));
  rows->setValue(rows->maximum());
  GridScroll()->setValue(300);
  QApplication::processEvents();
  ASSERT_TRUE(shown(normals));
  // Frame 45 lies 155 pixels into the scrolled view.
  ClickCell(*timeline_, 45, normals);
  Press(*timeline_, "SetKeyBut");
  EXPECT_EQ(key(last, 3, 45), movFRec);
  EXPECT_EQ(keysSet(), 1);
  QImage cells = Grid()->grab().toImage();
  EXPECT_EQ(cells.pixelColor(455, besideY(normals)), QColor(Qt::red)) << "drawn beside its row";

  // The wheel over the grid turns the tree's rows; the key stays beside its row.
  const int scrolled = rows->value();
  const QPointF at(455, besideY(normals));
  QWheelEvent wheel(at, Grid()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(Grid(), &wheel);
  QApplication::processEvents();
  EXPECT_LT(rows->value(), scrolled);
  if (shown(normals)) {
    cells = Grid()->grab().toImage();
    EXPECT_EQ(cells.pixelColor(455, besideY(normals)), QColor(Qt::red));
  }

  // Keys in the grid: from the top row down to the last one, the tree following.
  rows->setValue(0);
  QApplication::processEvents();
  ClickCell(*timeline_, 45, 0);
  const int lastRow = int(timeline_->VisibleNodes().size()) - 1;
  ASSERT_EQ(rowOf(4), lastRow);
  for (int i = 0; i < lastRow; ++i) QTest::keyClick(Grid(), Qt::Key_Down);
  EXPECT_EQ(rows->value(), rows->maximum());
  Press(*timeline_, "SetKeyBut");
  EXPECT_EQ(key(last, 4, 45), movFRec);
  EXPECT_EQ(keysSet(), 2);

  // The first mesh folded: its rows leave the grid, and a double click beside the last
  // mesh's Visible row keys that row.
  QTreeWidgetItem* firstMesh = nullptr;
  const auto nodes = timeline_->VisibleNodes();
  for (size_t i = 0; i < nodes.size(); ++i)
    if (timeline_->RowChannel(int(i)) == &meshes.front()->MovieStructure()[0]) firstMesh = nodes[i];
  ASSERT_NE(firstMesh, nullptr);
  const size_t before = timeline_->VisibleNodes().size();
  firstMesh->setExpanded(false);
  QApplication::processEvents();
  EXPECT_EQ(timeline_->VisibleNodes().size(), before - 4);
  const int visible = rowOf(1);
  tree->scrollToItem(timeline_->VisibleNodes().at(size_t(visible)));
  QApplication::processEvents();
  GridScroll()->setValue(0);
  QApplication::processEvents();
  QTest::mouseDClick(Grid(), Qt::LeftButton, {}, QPoint(7 * 10 + 5, besideY(visible)));
  EXPECT_EQ(key(last, 1, 7), movFRec);
  EXPECT_EQ(keysSet(), 3);
}

// Keys go only where a channel is: not on the heading, the patient or the record's own
// row; a script's key at frame -2 lands on the current frame and one past the end on the
// last; Delete All asks first; a shorter movie drops the keys beyond its end.
TEST_F(TimelineWindow, KeysOnlyOnChannelsScriptKeysClampedAndShorteningDropsKeys)
{
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  ASSERT_NE(patient, nullptr);
  auto* mesh = static_cast<TMeshSurface*>(patient->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(mesh->CreateFromTriSoup(BoxSoup({-300, -200, -50}, {300, 200, 50})));
  Form().UpdateIconArea();
  ASSERT_GE(mesh->MovieStructure().size(), 2u);
  const auto keyCount = [this, mesh] {
    int count = 0;
    for (const TMovieAttrRec& channel : mesh->MovieStructure())
      for (int f = 0; f < MovieLength; ++f) count += timeline_->KeyState(channel, f) == movFRec;
    for (const TMovieAttrRec& channel : Form().MovieChannels().MainMovieStructure)
      for (int f = 0; f < MovieLength; ++f) count += timeline_->KeyState(channel, f) == movFRec;
    return count;
  };
  const auto nodes = timeline_->VisibleNodes();
  int visibleRow = -1;
  for (size_t i = 0; i < nodes.size(); ++i) {
    TMovieAttrRec* row = timeline_->RowChannel(int(i));
    ASSERT_NE(row, nullptr);
    if (row->kind == mfObject || row->kind == mfLabel) {  // General, the patient, the mesh
      timeline_->SelectCell(3, int(i));
      Press(*timeline_, "SetKeyBut");
    }
    if (row == &mesh->MovieStructure()[1]) visibleRow = int(i);
  }
  EXPECT_EQ(keyCount(), 0);
  ASSERT_GE(visibleRow, 0);

  CurrentFrame = 7;
  timeline_->SetKeyframe(mesh, -2, 1);
  EXPECT_EQ(timeline_->KeyState(mesh->MovieStructure()[1], 7), movFRec);
  timeline_->SetKeyframe(mesh, 500, 1);
  EXPECT_EQ(timeline_->KeyState(mesh->MovieStructure()[1], MovieLength - 1), movFRec);
  timeline_->SetKeyframe(mesh, 20, 99);  // no such channel
  timeline_->SetKeyframe(nullptr, 20, 1);
  EXPECT_EQ(keyCount(), 2);

  timeline_->SelectCell(0, visibleRow);
  files_.yesAnswers = {false};
  timeline_->ActionDeleteAllKeys->trigger();
  EXPECT_EQ(keyCount(), 2) << "No keeps the keys";

  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QSpinBox*>("NumFramesEd")->setValue(50);
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  Press(*timeline_, "MoviePropertiesBut");
  ASSERT_EQ(MovieLength, 50);
  EXPECT_EQ(keyCount(), 1) << "the key at frame 99 is gone, the one at 7 kept";
  EXPECT_EQ(timeline_->KeyState(mesh->MovieStructure()[1], 7), movFRec);

  // Deleting the only key empties the channel.
  timeline_->SelectCell(7, visibleRow);
  Press(*timeline_, "DeleteKeyBut");
  EXPECT_EQ(keyCount(), 0);

  // Delete All, answered Yes, empties every frame of a placement channel, those
  // interpolated between its keys included.
  int32_t positionRow = -1, position = -1;
  const auto rows = timeline_->VisibleNodes();
  for (size_t i = 0; i < rows.size(); ++i) {
    TMovieAttrRec* row = timeline_->RowChannel(int(i));
    if (row && row->theObject == mesh && row->kind == mfMatrix) positionRow = int32_t(i), position = row->idx;
  }
  ASSERT_GE(positionRow, 0);
  timeline_->SetKeyframe(mesh, 2, position);
  timeline_->SetKeyframe(mesh, 9, position);
  const TMovieAttrRec& placement = mesh->MovieStructure()[size_t(position)];
  ASSERT_EQ(timeline_->KeyState(placement, 5), movFInter);
  timeline_->SelectCell(0, positionRow);
  files_.yesAnswers = {true};
  timeline_->ActionDeleteAllKeys->trigger();
  for (int f = 0; f < MovieLength; ++f) EXPECT_EQ(timeline_->KeyState(placement, f), movFEmpty) << f;
}

// The motion buttons recompute the channels at once: the light intensity keyed 0, 10, 0
// at frames 0, 10, 20 is 7 at frames 5 and 15 along the natural spline (6.875) and 5 when
// jagged.
TEST_F(TimelineWindow, SmoothAndJaggedMotionRecomputeTheFramesAtOnce)
{
  auto& channels = Form().MovieChannels();
  TMovieFrameArrayInteger* light = nullptr;
  for (const TMovieAttrRec& row : channels.MainMovieStructure)
    if (row.kind == mfInteger && row.framesIdx >= 0 && !light)
      light = dynamic_cast<TMovieFrameArrayInteger*>(channels.MainFrameArrays.at(size_t(row.framesIdx)).get());
  ASSERT_NE(light, nullptr);
  auto& frames = light->theFrames;
  ASSERT_GE(frames.size(), 21u);
  for (auto [f, v] : {std::pair{0, 0}, std::pair{10, 10}, std::pair{20, 0}}) frames[size_t(f)] = {movFRec, v};
  Press(*timeline_, "SmoothBut");
  EXPECT_TRUE(SmoothMotion);
  EXPECT_EQ(frames[5].vInteger, 7);
  EXPECT_EQ(frames[15].vInteger, 7);
  EXPECT_EQ(frames[5].key, movFInter);
  EXPECT_EQ(frames[21].key, movFEmpty);
  Press(*timeline_, "NotSmoothBut");
  EXPECT_FALSE(SmoothMotion);
  EXPECT_TRUE(timeline_->ActionNotInterpolation->isChecked());
  EXPECT_FALSE(timeline_->ActionInterpolation->isChecked());
  EXPECT_EQ(frames[5].vInteger, 5);
  EXPECT_EQ(frames[15].vInteger, 5);
  EXPECT_EQ(timeline_->ActionInterpolation->property("ImageIndex").toInt(), 180);
  EXPECT_EQ(timeline_->ActionNotInterpolation->property("ImageIndex").toInt(), 181);
}

// Movie Properties opens centred on the main window at a fixed size, shows the 3D view's
// size, takes 1000 frames, and with "Multiple of 16" widens a 1001-pixel view by 7 pixels
// to 1008 (and its height to the next multiple).
TEST_F(TimelineWindow, MoviePropertiesTakeTheLengthAndGrowTheViewToTheChosenMultiple)
{
  QWidget& main = Form();
  main.resize(main.width() + 1001 - PaintBox()->width(), main.height());
  ASSERT_TRUE(WaitUntil([this] { return PaintBox()->width() == 1001; }));
  const int mainWidth = main.width(), h = PaintBox()->height();
  const int grownHeight = h % 16 ? h + 16 - h % 16 : h;
  // The dialog opens centred on the main window, not on the timeline moved aside.
  timeline_->move(main.geometry().topLeft());
  QString shownSize;
  QPoint offCentre;
  bool fixedSize = false;
  WhenModalShown([&](QWidget* dialog) {
    offCentre = dialog->geometry().center() - main.geometry().center();
    fixedSize = dialog->minimumSize() == dialog->maximumSize();
    shownSize = dialog->findChild<QLabel*>("MovieSizeLbl")->text();
    dialog->findChild<QSpinBox*>("NumFramesEd")->setValue(1000);
    dialog->findChild<QAbstractButton*>("AdjustMovieSize4")->click();
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  Press(*timeline_, "MoviePropertiesBut");
  EXPECT_LE(offCentre.manhattanLength(), 2);
  EXPECT_TRUE(fixedSize);
  EXPECT_EQ(shownSize, QStringLiteral("Current Size: 1001 x %1").arg(h));
  EXPECT_EQ(MovieLength, 1000);
  EXPECT_EQ(CurrentFrame, 0);
  ASSERT_TRUE(WaitUntil(
      [&] { return PaintBox()->width() == 1008 && PaintBox()->height() == grownHeight; }));
  EXPECT_EQ(main.width(), mainWidth + 7);

  // The spin box holds no more than 1000 frames; Cancel changes nothing.
  WhenModalShown([](QWidget* dialog) {
    auto* frames = dialog->findChild<QSpinBox*>("NumFramesEd");
    frames->setValue(1001);
    EXPECT_EQ(frames->value(), 1000);
    frames->setValue(5);
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  Press(*timeline_, "MoviePropertiesBut");
  EXPECT_EQ(MovieLength, 1000);
}

// The window first opens over the middle of the main window. The ruler numbers every fifth
// frame from 1, each label centred over its frame's column: with the grid scrolled to its
// column 3 the first label is 5 (over index 4), with column 10 it is 15 (over index 14).
TEST_F(TimelineWindow, OpensOverTheMainWindowAndLabelsEveryFifthFrameOverItsColumn)
{
  const QPoint offCentre = timeline_->frameGeometry().center() - Form().frameGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << ", " << offCentre.y();

  KeyCameraTurn(*timeline_, 100);
  struct Case {
    int scroll;
    int firstFrameIndex;  // of the first label, numbered one more
  };
  for (const Case& c : {Case{30, 4}, Case{100, 14}}) {
    GridScroll()->setValue(c.scroll);
    QApplication::processEvents();
    const std::vector<int> centres = LabelCentres();
    ASSERT_GE(centres.size(), 3u) << c.scroll;
    for (size_t k = 0; k < 3; ++k) {
      const int column = c.firstFrameIndex + 5 * int(k);
      EXPECT_NEAR(centres[k], RulerX(column * 10 + 5), 2)
          << "scroll " << c.scroll << ", label " << k;
    }
  }
}

// On a screen of 144 pixels per inch a frame's column is 15 pixels wide: the grid, the
// ruler's picking and its labels all follow.
TEST_F(TimelineWindowAt144Dpi, FrameColumnsAreTenDesignPixelsWide)
{
  KeyCameraTurn(*timeline_, 100);  // keys frames 0 and 99 by clicks on their cells
  EXPECT_EQ(Grid()->width(), 1500);
  EXPECT_EQ(timeline_->TreeView1->width(), MulDivRound(121, 144, 96));
  EXPECT_EQ(Ruler()->height(), MulDivRound(21, 144, 96));
  for (const auto& [gridX, frame] : {std::pair{15 * 7, 7}, {15 * 7 + 14, 7}, {15 * 7 - 1, 6}}) {
    QTest::mouseClick(Ruler(), Qt::LeftButton, {}, QPoint(RulerX(gridX) + 2, 10));
    EXPECT_EQ(CurrentFrame, frame) << gridX;
  }
  const std::vector<int> centres = LabelCentres();
  ASSERT_GE(centres.size(), 2u);
  EXPECT_NEAR(centres[0], RulerX(4 * 15 + 7), 2);
  EXPECT_NEAR(centres[1], RulerX(9 * 15 + 7), 2);
}

// A movie chosen over an existing file is written only when the user agrees to replace
// it; declined, the older file keeps its bytes and no codec is asked for.
TEST_F(TimelineWindow, AnExistingMovieIsReplacedOnlyWhenTheUserAgrees)
{
  KeyCameraTurn(*timeline_, 3);
  const std::string movie = folder_.File("older.avi");
  std::ofstream(movie) << "the older movie";
  files_.saveFile = movie;
  const std::string question = movie + " already exists.\r\nDo you want to replace it?";

  files_.asked.clear();
  files_.yesAnswers = {false};
  QStringList shown;  // dialogs that should not have come
  AnswerModals([this] { Press(*timeline_, "WriteMovieBut"); },
               [&shown](QWidget* dialog) {
                 shown << dialog->windowTitle();
                 QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
               });
  EXPECT_EQ(files_.asked, (std::vector<std::string>{"Create Movie", question}));
  EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
  EXPECT_EQ(ReadAll(movie), "the older movie");

  files_.asked.clear();
  files_.yesAnswers = {true};
  ClickWhenShown("OKBut");  // the codec choice
  Press(*timeline_, "WriteMovieBut");
  EXPECT_EQ(files_.asked, (std::vector<std::string>{"Create Movie", question}));
  EXPECT_EQ(ReadAll(movie).substr(0, 4), "RIFF");

  // A name not yet taken is not asked about.
  files_.asked.clear();
  files_.saveFile = folder_.File("new.bmp");
  Press(*timeline_, "WriteMovieBut");
  EXPECT_EQ(files_.asked, (std::vector<std::string>{"Create Movie"}));
  EXPECT_TRUE(fs::exists(Numbered(folder_, "new", 0, ".bmp")));
}

// Create Movie away from the 3D display tells the user and asks for no file.
TEST_F(TimelineWindow, CreateMovieOutsideThe3DDisplayOnlyTellsWhy)
{
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  ASSERT_TRUE(WaitUntil([this] { return !PaintBox()->isVisible(); }));
  files_.asked.clear();
  Press(*timeline_, "WriteMovieBut");
  ASSERT_EQ(files_.asked.size(), 1u);
  EXPECT_EQ(files_.asked[0], "Movies are rendered from the 3D Display. Please switch to 3D.");
  EXPECT_FALSE(files_.messageErrors.back());
}

}  // namespace
