/*
 * Writes a movie on the GUI thread while its own window shows the progress. The caller fills in
 * the public fields and then shows the window; the first show queues MovieCreate, which picks the
 * AVI or the image writer. Both run the same frame loop, WriteFrames, and differ in the callback
 * that stores a frame. MovieWriting ties it together: the loop runs while it is set, Cancel clears
 * it, and closing is refused until it is clear. A small separate dialog asks for the AVI codec.
 */
#include "ui/export/movie_write_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/status.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/screen_placement.h"
#include "platform/bitmap.h"

TAviCodecDlg::TAviCodecDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("AviCodecDlg"));
  setWindowTitle(QStringLiteral("Video Compression"));
  auto* layout = new QVBoxLayout(this);
  // Radio buttons with the same parent exclude each other, so no button group is needed.
  MJPEGRB = new QRadioButton(QStringLiteral("Motion JPEG"), this);
  MJPEGRB->setObjectName(QStringLiteral("MJPEGRB"));
  MJPEGRB->setChecked(true);
  UncompressedRB = new QRadioButton(QStringLiteral("Full Frames (Uncompressed)"), this);
  UncompressedRB->setObjectName(QStringLiteral("UncompressedRB"));
  layout->addWidget(MJPEGRB);
  layout->addWidget(UncompressedRB);
  AddOkCancelRow(this, layout, OKBut, CancelBut);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
}

TAviCodec TAviCodecDlg::Codec() const
{
  return UncompressedRB->isChecked() ? TAviCodec::Uncompressed : TAviCodec::MJPEG;
}

// Runs the dialog modally; any way of leaving it other than accepting gives nullopt, so a caller
// can tell a cancel from the default codec.
std::optional<TAviCodec> AskAviCodec(QWidget* owner)
{
  TAviCodecDlg codec(owner);
  codec.AfterConstruction();
  if (codec.exec() != QDialog::Accepted) return std::nullopt;
  return codec.Codec();
}

TMovieWriteFrm::TMovieWriteFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MovieWriteFrm"));
  setWindowTitle(QStringLiteral("Write Movie"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PanelTop = new QLabel(this);
  PanelTop->setObjectName(QStringLiteral("PanelTop"));
  PanelTop->setFixedHeight(MulDivDPI(33));
  PanelTop->setAlignment(Qt::AlignCenter);
  PanelTop->setFrameShape(QFrame::StyledPanel);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  auto* bottom = new QFrame(this);
  bottom->setObjectName(QStringLiteral("PanelBottom"));
  bottom->setFixedHeight(MulDivDPI(58));
  bottom->setFrameShape(QFrame::StyledPanel);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, MulDivDPI(4), 0, 0);
  CancelBut = new QPushButton(QStringLiteral("Cancel"), bottom);
  CancelBut->setObjectName(QStringLiteral("CancelBut"));
  ProgressBar1 = new QProgressBar(bottom);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setFixedHeight(MulDivDPI(17));
  ProgressBar1->setTextVisible(false);
  bottomLayout->addWidget(CancelBut, 0, Qt::AlignHCenter);
  bottomLayout->addStretch();
  bottomLayout->addWidget(ProgressBar1);
  layout->addWidget(PanelTop);
  layout->addWidget(Image1, 1);
  layout->addWidget(bottom);
  setFixedSize(MulDivDPI(500), MulDivDPI(350));
  // Only clears the flag. The frame loop notices it at its next check, and the window closes once
  // MovieCreate has returned.
  connect(CancelBut, &QPushButton::clicked, this, [this] { MovieWriting = false; });
}

void TMovieWriteFrm::CenterOver(const QWidget& mainWindow)
{
  move(CenteredBounds(WindowBounds(&mainWindow), WindowBounds(this).size()).topLeft());
  MakeScreenVisible();
}

// Reads startFrame and endFrame, so both must be set before the window is shown.
void TMovieWriteFrm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  ProgressBar1->setRange(0, endFrame - startFrame);
  ProgressBar1->setValue(0);
  PanelTop->clear();
  // A window can be shown more than once, for example after being hidden; the writing starts only
  // the first time.
  if (started_) return;
  started_ = true;
  // The zero timer lets the show finish and the event loop resume before the long loop starts.
  // accept follows after a cancel or a reported error as well, so the dialog result does not tell
  // whether the movie is complete; FramesWritten gives the count.
  QTimer::singleShot(0, this, [this] {
    MovieCreate();
    accept();
  });
}

// The loop processes events between frames, so a close can arrive in the middle of it; it is
// refused because the loop still uses the widgets.
void TMovieWriteFrm::closeEvent(QCloseEvent* event)
{
  if (MovieWriting) {
    event->ignore();
    return;
  }
  TBaseForm::closeEvent(event);
}

void TMovieWriteFrm::reject()
{
  if (!MovieWriting) TBaseForm::reject();
}

void TMovieWriteFrm::MovieCreate()
{
  // Must be set before a writer starts, since WriteFrames leaves its loop as soon as it finds the
  // flag clear.
  MovieWriting = true;
  if (saveFormat == msfAVI)
    WriteAVI();
  else
    WriteImageFiles();
  MovieWriting = false;
}

void TMovieWriteFrm::WriteFrames(const std::function<void(const Bitmap&)>& output)
{
  Bitmap picture;
  // Both ends are included: frames 10 to 14 make 5. With endFrame below startFrame the loop does
  // not run at all.
  const int32_t total = endFrame - startFrame + 1;
  for (int32_t f = startFrame; f <= endFrame; ++f) {
    ProgressBar1->setValue(f - startFrame + 1);
    PanelTop->setText(QStringLiteral("Writing frame %1 of %2...").arg(f - startFrame + 1).arg(total));
    PanelTop->repaint();
    // Lets a click on Cancel be handled; the flag must be tested after this call, or the click
    // would take effect one frame late.
    QApplication::processEvents();
    if (!MovieWriting) break;
    if (!renderFrame || !renderFrame(f, picture)) break;
    // Wraps the pixels without copying. That is enough here, as the pixmap is made before the next
    // frame is rendered into the same bitmap.
    const QImage image(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                       picture.Height(), QImage::Format_ARGB32);
    Image1->setPixmap(QPixmap::fromImage(image).scaled(Image1->size(), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
    Image1->repaint();
    output(picture);
    // Reached only when output did not throw, so frames that failed to be stored are not counted.
    ++written_;
  }
}

void TMovieWriteFrm::WriteImageFiles()
{
  // Files are numbered from 0 whatever startFrame is: frames 10 to 12 become 0000, 0001 and 0002.
  int32_t n = -1;
  try {
    WriteFrames([this, &n](const Bitmap& picture) {
      char number[16];
      // At least four digits, padded with zeros; number 10000 simply takes five.
      std::snprintf(number, sizeof number, "%.4d", ++n);
      const std::string name = theFileName + number + theExt;
      ImageSaveOptions options;
      options.jpegQuality = jpegQuality;
      options.jpegGrayscale = jpegGray;
      options.keepAlpha = false;
      // The format follows saveFormat, not the extension in theExt.
      picture.SaveToFile(name, saveFormat == msfBitmap ? ImageFileFormat::BMP : ImageFileFormat::JPEG,
                         options);
    });
  } catch (const std::exception& e) {
    // An exception ends the loop at the failing frame; the image files written before it stay on
    // disk.
    if (showMessage) showMessage("Error writing image file. " + TStatus::FromException(e).Message(), true);
  }
}

void TMovieWriteFrm::WriteAVI()
{
  const std::string name = theFileName + theExt;
  // An older movie of the name that is not writable stays; the user is told.
  struct stat info {};
  // Refuses a file with no write bit at all, even for a user whom access would let through, and
  // one that this user may not write. If stat fails, as for a new name, the check is passed over.
  if (::stat(name.c_str(), &info) == 0 &&
      ((info.st_mode & 0222) == 0 || ::access(name.c_str(), W_OK) != 0)) {
    if (showMessage) showMessage("Could not overwrite file " + name, false);
    return;
  }
  try {
    TAviOptions options;
    options.codec = aviCodec;
    options.jpegQuality = jpegQuality;
    TAviWriter writer(name, movieWidth, movieHeight, options);
    WriteFrames([&writer](const Bitmap& picture) { writer.AddFrame(picture); });
    // Throwing here skips Finish and leads to the message below; the writer is destroyed before
    // the handler runs.
    if (writer.FrameCount() == 0) throw EAviError("No frame could be rendered");
    // Also reached after a cancel, so the frames added until then still make a finished movie.
    writer.Finish();
  } catch (const std::exception& e) {
    if (showMessage) showMessage(e.what(), true);
  }
}
