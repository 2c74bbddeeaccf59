// Saving an image, scanning one, pasting one from the clipboard, the scanner source and
// "Save Object"; the Image menu's commands are registered in commands/image_menu_commands.cpp.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <memory>

#include "app/commands/file_dialogs.h"
#include "app/commands/image_commands.h"
#include "app/commands/image_menu_commands.h"
#include "app/commands/image_open.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "ui/acquire/scanner_acquisition.h"
#include "ui/acquire/twain_form.h"

// Null stands both for no current patient and for a selected image that is not a TRawImage, so a
// caller has to test the result before using it.
TRawImage* TMainForm::SelectedImage() const
{
  TQXPatient* patient = openPatients_->CurrentPatient;
  return patient ? dynamic_cast<TRawImage*>(patient->GetSelectedImage()) : nullptr;
}

void TMainForm::RefreshAfterImageCommand()
{
  UpdateIconArea();
  UpdateActionsAndMenus();
  DrawDisplay();
}

// True comes back only once the file is written. Cancelling the file dialog or the JPEG options
// gives false without a message, while a failed write gives false after the console line and the
// error box, so the result alone does not tell the two apart.
bool TMainForm::DoImageSave(TRawImage& image)
{
  QString selectedFilter;
  const QString filter = QtFileFilter(ImageSaveFilter());
  const QString proposed = image.fileName.empty() ? Q(ImagePath) : Q(image.fileName);
  const QString chosen =
      QFileDialog::getSaveFileName(this, QString(), proposed, filter, &selectedFilter);
  if (chosen.isEmpty()) return false;
  std::string fileName = chosen.toStdString();
  // The position of the chosen filter goes along with the name. The filter string is cut at ";;",
  // so the second entry gives 1, and a filter that is not in the list gives -1.
  const TImageFileKind kind =
      ImageSaveKind(fileName, int32_t(filter.split(QStringLiteral(";;")).indexOf(selectedFilter)));
  // These values are passed to SaveImageAs for every kind; only the JPEG options dialog replaces
  // them.
  int quality = 90;
  bool grayscale = false;
  if (kind == TImageFileKind::JPEG) {
    std::unique_ptr<TJPGOptionsDlg> options(CreateForm<TJPGOptionsDlg>(this));
    const auto choice = options->Execute();
    if (!choice) return false;
    quality = choice->quality;
    grayscale = choice->grayscale;
  }
  // Zero means success here; any other result falls through to the error report below.
  if (SaveImageAs(image, fileName, kind, quality, grayscale) == 0) {
    RefreshAfterImageCommand();
    return true;
  }
  const std::string title = "Could not save object: " + image.name;
  const std::string reason = kind == TImageFileKind::Unknown
                                 ? "Images are saved as .jpg, .bmp, .png or .pgm files."
                                 : "The file " + fileName + " could not be written.";
  PostToConsole(title, 2);
  ShowTaskMessage(this, Q(title), Q(reason), tdiError, tcbClose, tcbClose);
  return false;
}

void TMainForm::ScannerCapture()
{
  auto record = std::make_unique<TRawImage>();
  int32_t dpiX = 0, dpiY = 0;
  {
    TWaitCursor wait;
    std::unique_ptr<TTwainForm> window(CreateForm<TTwainForm>(this));
    // The window only borrows the record. The unique_ptr outside the block keeps it alive past the
    // window, whichever way the block is left.
    window->theRawImage = record.get();
    window->TwainMemo->clear();
    window->CancelBut->hide();
    window->exec();
    // Leaving here, before a patient is created, means that a scan without a result does not leave
    // an empty patient behind; the unused record is freed on return.
    if (!window->theImage) return;
    // The resolution is copied out because the window is destroyed at the end of this block. At
    // 300 dpi the factor used below is 254 / 300, about 0.847; a zero on either axis selects the
    // scale from the settings for both.
    dpiX = window->theResolutionX;
    dpiY = window->theResolutionY;
  }
  if (!openPatients_->CurrentPatient) CreateNewPatient(false);
  // Read again, since CreateNewPatient may have set it. If there is still no patient, the scan is
  // dropped.
  TQXPatient* patient = openPatients_->CurrentPatient;
  if (!patient) return;
  // Taken before the move below, which leaves the unique_ptr empty; from then on the patient owns
  // the image and this pointer only refers to it.
  TRawImage* image = record.get();
  patient->InsertChildLastPos(std::move(record));
  openPatients_->SetSelected(patient, image);
  image->DrawToBitmap(&image->RI_bitmap);
  image->PrepareTexture();
  // A scanned inch is 254 data units when the scanner tells its resolution.
  if (GeneralSettings.autoDetectResolution && dpiX != 0 && dpiY != 0)
    image->Resize(254.0f / float(dpiX), 254.0f / float(dpiY), 1.0f);
  else
    image->Resize(float(GeneralSettings.bmpScaleX), float(GeneralSettings.bmpScaleY), 1.0f);
  image->SetDirty(true, d_ImageScanned, "");
  UpdateActionsAndMenus();
  UpdateIconArea();
  DrawDisplay();
}

void TMainForm::ActionImagePasteExecute()
{
  // Unlike a scan, a paste does not create a patient: without one, or without an image on the
  // clipboard, the command does nothing.
  TQXPatient* patient = openPatients_->CurrentPatient;
  const QImage picture = QApplication::clipboard()->image();
  if (!patient || picture.isNull()) return;
  // ARGB32 fixes four bytes per pixel, which the copy below counts on: a row of 100 pixels is 400
  // bytes. Copying row by row keeps it independent of any padding at the row ends of either
  // picture.
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  Bitmap pixels(argb.width(), argb.height());
  for (int row = 0; row < argb.height(); ++row)
    std::memcpy(pixels.ScanLine(row), argb.constScanLine(row), size_t(argb.width()) * 4);
  auto record = std::make_unique<TRawImage>();
  record->GetBitsFromBitmap(&pixels);
  TRawImage* image = record.get();
  patient->InsertChildLastPos(std::move(record));
  image->Resize(float(GeneralSettings.bmpScaleX), float(GeneralSettings.bmpScaleY), 1.0f);
  image->DrawToBitmap(&image->RI_bitmap);
  image->PrepareTexture();
  image->SetDirty(true, d_ImageFromClipboard, "");
  openPatients_->SetSelected(patient, image);
  RefreshAfterImageCommand();
}

void TMainForm::InstallImageCommands()
{
  OnAction(ActionId::ActionImagePaste, [this] { ActionImagePasteExecute(); });
  OnAction(ActionId::ActionAcquire, [this] { ScannerCapture(); });
  OnAction(ActionId::ActionTwainSource, [this] {
    TWaitCursor wait;
    if (!TwainDSMAvailable()) {
      ShowTaskMessage(this, QStringLiteral("Could not load TWAIN Library."), {}, tdiError, tcbClose,
                      tcbClose);
      return;
    }
    // The callback answers with the position of the picked name in the list it was given, or -1
    // when the dialog is cancelled.
    TwainSelectSource([this](const std::vector<std::string>& names) {
      QStringList items;
      for (const std::string& name : names) items << Q(name);
      bool ok = false;
      const QString chosen = QInputDialog::getItem(this, QStringLiteral("Select Source"),
                                                   QStringLiteral("Source:"), items, 0, false, &ok);
      return ok ? int(items.indexOf(chosen)) : -1;
    });
  });
  OnAction(ActionId::ActionObjectSave, [this] {
    const TQXPatient* patient = openPatients_->CurrentPatient;
    SaveLinkedObject(patient ? patient->SelectedChild : nullptr);
  });
}
