/*
 * Runs one scanner acquisition as soon as the window is shown and closes the window when it
 * succeeds. Showing it queues Acquire, which hands theRawImage to TwainAcquire, prints the
 * progress lines and then builds the preview in theImage. The caller sets theRawImage and
 * imagesWanted before showing the window and reads the preview and resolution after it is
 * accepted.
 */
#include "ui/acquire/twain_form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "image/record/raw_image.h"
#include "ui/acquire/scanner_acquisition.h"

TTwainForm::TTwainForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("TwainForm"));
  setWindowTitle(QStringLiteral("Twain"));
  // A dialog frame without border icons: only Close ends the window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  AddHelpKey(this, HelpContext);
  auto* layout = new QVBoxLayout(this);
  Image1 = Named(new QLabel(this), "Image1");
  Image1->setFixedSize(84, 84);
  Image1->setAlignment(Qt::AlignCenter);
  layout->addWidget(Image1, 0, Qt::AlignHCenter);
  TwainMemo = Named(new QPlainTextEdit(this), "TwainMemo");
  TwainMemo->setReadOnly(true);
  TwainMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  TwainMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(TwainMemo);
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  layout->addWidget(CancelBut, 0, Qt::AlignRight);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

TTwainForm::~TTwainForm() = default;

void TTwainForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // After the window is on screen, so the progress lines show as they come.
  QTimer::singleShot(0, this, [this] { Acquire(); });
}

// Returns at once without theRawImage, leaving the window open with its Close button.
void TTwainForm::Acquire()
{
  // The acquisition is not re-entrant: a second activation while it runs is refused.
  if (acquiring_ || !theRawImage) return;
  acquiring_ = true;
  // The scan blocks the user-interface thread, so a click on Close could not be handled until it
  // ended.
  CancelBut->hide();
  Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(48, 48));
  TwainStatusMemo = [this](const std::string& line) {
    TwainMemo->appendPlainText(QString::fromStdString(line));
    // Paints at once; the event loop does not run during the scan, so an ordinary update would
    // show only afterwards.
    TwainMemo->repaint();
  };
  TwainMemo->clear();
  theImage.reset();
  TScanInfo info;
  const bool acquired = TwainAcquire(*theRawImage, info, imagesWanted);
  // The callback captures this window and must not stay behind in the global once the scan is
  // over.
  TwainStatusMemo = nullptr;
  acquiring_ = false;
  if (acquired) {
    if (theRawImage->HasData()) {
      // A preview that cannot be made leaves no image: the caller then adds none.
      try {
        theRawImage->SetLevelsToImageRange();
        theRawImage->gamma = 1.0;
        theImage = std::make_unique<Bitmap>(theRawImage->width, theRawImage->height);
        theRawImage->DrawToBitmap(theImage.get());
        // Fractions are cut off, so 299.9 becomes 299; 0 still means the device gave no
        // resolution.
        theResolutionX = int32_t(info.resolutionX);
        theResolutionY = int32_t(info.resolutionY);
        // Holds the bits of one sample: an RGB scan with 8-bit samples gives 8, not 24.
        bitsPerPixel = info.bitsPerSample;
      } catch (const std::exception&) {
        theImage.reset();
      }
    }
    // Accepted even when no preview exists, so the caller has to test theImage for null. Queued so
    // that Acquire returns before the dialog closes.
    QTimer::singleShot(0, this, &QDialog::accept);
    return;
  }
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
  TwainMemo->appendPlainText(QStringLiteral("TWAIN Error. Could not acquire image."));
  CancelBut->show();
  CancelBut->setFocus();
}
