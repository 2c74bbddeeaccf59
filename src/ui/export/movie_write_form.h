#pragma once
// "Write Movie": renders the frames of the timeline one after the other and writes them
// as numbered BMP or JPEG files or as one AVI movie, showing each frame and the progress;
// Cancel stops after the frame in progress. An AVI that cannot be finished is removed.

#include <functional>
#include <optional>
#include <string>

#include "export/avi_writer.h"
#include "framework/widgets/base_form.h"

class Bitmap;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

enum TMovieSaveFormat { msfBitmap, msfJPEG, msfAVI };

// The codec choice of an AVI movie: Motion-JPEG or uncompressed frames.
class TAviCodecDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TAviCodecDlg(QWidget* owner = nullptr);
  TAviCodec Codec() const;
  QRadioButton* MJPEGRB;
  QRadioButton* UncompressedRB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
};

// The codec the user chooses for an AVI movie; nothing when the choice was cancelled.
std::optional<TAviCodec> AskAviCodec(QWidget* owner);

class TMovieWriteFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TMovieWriteFrm(QWidget* owner = nullptr);

  int32_t jpegQuality = 90;
  bool jpegGray = false;
  TMovieSaveFormat saveFormat = msfAVI;
  TAviCodec aviCodec = TAviCodec::MJPEG;
  std::string theFileName;  // without the extension
  std::string theExt;  // with its dot, as typed
  int32_t movieWidth = 0, movieHeight = 0;
  int32_t startFrame = 0, endFrame = 0;
  // Sets the scene to the frame and renders it; false ends the writing silently.
  std::function<bool(int32_t frame, Bitmap& picture)> renderFrame;
  // Shows a message of the writer: its title, with the error icon or none.
  std::function<void(const std::string& title, bool isError)> showMessage;

  // Places the window, at its fixed size, centred over the program's main window.
  void CenterOver(const QWidget& mainWindow);
  // Writes every frame; runs when the window is first shown.
  void MovieCreate();
  int32_t FramesWritten() const { return written_; }

  QLabel* PanelTop;
  QLabel* Image1;
  QProgressBar* ProgressBar1;
  QPushButton* CancelBut;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes the window only when no frame is being written.
  void reject() override;

private:
  // The frame loop; output writes one rendered frame.
  void WriteFrames(const std::function<void(const Bitmap&)>& output);
  void WriteImageFiles();
  void WriteAVI();

  bool MovieWriting = false;
  bool started_ = false;
  int32_t written_ = 0;
};
